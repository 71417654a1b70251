/*
 * Tests the feedback form by itself and inside the container that opens it in a panel, along with
 * the colours of its suggestion chips. FormScene joins a model, a view and a manual clock and
 * records the actions the model sends out, so a test can act on the view and then read the model,
 * the list or the view's geometry. The container test works one level higher and follows a dislike
 * from opening the panel to closing it. Changes made by input are drained before the view is
 * measured.
 */
#include <RuvoComponents/Feedback/ReplyFeedbackViewModel.hpp>
#include <RuvoComponents/Feedback/Widgets/FeedbackContainerModifier.hpp>
#include <RuvoComponents/Feedback/Widgets/FeedbackFormView.hpp>
#include <RuvoComponents/Feedback/Widgets/SuggestionButtonStyle.hpp>

#include "../../Tests/FeedbackRecording.hpp"

#include <RuvoDesignKit/Buttons/Widgets/ButtonWidgets.hpp>
#include <RuvoDesignKit/Feedback/Widgets/QuickActionView.hpp>
#include <RuvoDesignKit/Feedback/Widgets/QuickActionsOverlay.hpp>
#include <RuvoDesignKit/Input/Widgets/NSTextEditorView.hpp>
#include <RuvoDesignKit/Input/Widgets/QueryInput.hpp>
#include <RuvoDesignKit/Tokens/AppColor.hpp>
#include <RuvoDesignKit/Tokens/RuvoDesignKitStrings.hpp>
#include <RuvoDesignKit/Tokens/Typography.hpp>
#include <RuvoDesignKit/Widgets/Tokens/QtConversions.hpp>
#include <RuvoDesignKit/Windows/Widgets/OverlayWindow.hpp>
#include <RuvoDesignKit/Windows/Widgets/OverlayWindowViewModifier.hpp>

#include <RuvoUIExtensions/Widgets/Geometry/TextWidth.hpp>

#include <Platform/Concurrency/ManualClock.hpp>
#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>
#include <Platform/Views/Widgets/Tests/StillAnimations.hpp>

#include <gtest/gtest.h>

#include <QLabel>
#include <QVariantAnimation>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace RuvoComponents {
namespace {

using Platform::Concurrency::ManualClock;
using Platform::Views::OffscreenApplication;
namespace FeedbackStrings = RuvoDesignKit::RuvoDesignKitStrings::Feedback;

// Holds one form and the actions it reports. The model's callback keeps a pointer to the scene, so
// a scene must not be copied or moved while its model lives.
struct FormScene {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    // The tests look for the user's own action at index 1 of a list of two; the entry at index 0
    // is not compared.
    std::vector<Feedback::FeedbackFormAction> actions;
    std::shared_ptr<FeedbackFormViewModel> model;
    std::unique_ptr<FeedbackFormView> view;

    explicit FormScene(std::vector<Feedback::Suggestion> suggestions, bool showsTextInput = true) {
        model = std::make_shared<FeedbackFormViewModel>(
            std::move(suggestions), showsTextInput,
            [this](const Feedback::FeedbackFormAction& action) { actions.push_back(action); }, clock);
        // The model is shown before the view is made, so the view starts out on a form that is
        // already open.
        model->show();
        view = std::make_unique<FeedbackFormView>(model);
        OffscreenApplication::show(*view);
    }
    ~FormScene() {
        // The order matters: the view lets go of the model, then the scene does, and after that
        // the clock is asked to have no sleepers left. Waiting first could hang on a sleep the
        // form still holds. The final drain runs what is still queued before the clock and the
        // list go away.
        view.reset();
        model.reset();
        clock->waitForSleeperCount(0);
        OffscreenApplication::drain();
    }
};

// A file that cannot be opened gives an empty string and no error of its own, so it shows up as a
// mismatch in the comparison.
std::string readGolden(const std::string& name) {
    std::ifstream file(std::string(RUVO_TEST_DIR) + "/Golden/" + name);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// At rest the chip's colour depends on the scheme; once hovered, it is the same in both.
TEST(SuggestionButtonStyle, ARestingChipShowsOnTheWhiteFormOfTheLightScheme) {
    namespace AppColor = RuvoDesignKit::AppColor;
    using Platform::Views::ColorScheme;
    SuggestionButtonStyle style;
    EXPECT_EQ(style.backgroundColor(ColorScheme::light), AppColor::Button::default_());
    EXPECT_EQ(style.backgroundColor(ColorScheme::dark), AppColor::Window::thin());
    style.setHovered(true);
    for (const auto scheme : {ColorScheme::light, ColorScheme::dark}) {
        EXPECT_EQ(style.backgroundColor(scheme), AppColor::Button::hover());
    }
}

// Follows a click on a chip through to the final size of the card that replaces the form, with the
// animation moved forward by hand.
TEST(FeedbackFormView, TheThankYouCardShrinksToItsLineWhenNarrowerThanTheForm) {
    const Platform::Views::Testing::StillAnimations still; // the drain must not end the move before it is read
    FormScene scene({{"Too long", 0, std::nullopt}, {"Not helpful", 1, std::nullopt}});
    EXPECT_EQ(scene.view->currentContentWidth(), FeedbackFormView::contentWidth);
    // The view is 40 pixels wider than its content. The same 40 returns below for the thank-you
    // card, there in both width and height.
    EXPECT_EQ(scene.view->width(), FeedbackFormView::contentWidth + 40);
    const int editingHeight = scene.view->height();

    OffscreenApplication::click(*scene.view->suggestionViews()[1]);
    OffscreenApplication::drain();
    auto* move = scene.view->geometryAnimation();
    ASSERT_NE(move, nullptr) << "the card's edges move to the thank-you line";
    EXPECT_EQ(move->duration(), 350);
    // Jumps to the animation's end, so the final geometry can be read without waiting 350
    // milliseconds.
    move->setCurrentTime(move->duration());
    ASSERT_EQ(scene.actions.size(), 2U);
    EXPECT_EQ(scene.actions[1],
              Feedback::FeedbackFormAction::submit(Feedback::Kind::suggestion({"Not helpful", 1, std::nullopt})));
    // Measures the message in the font the card should use and rounds up to whole pixels: 120.3
    // would become 121, since rounding down could cut off the last letter.
    const int lineWidth = int(std::ceil(RuvoUIExtensions::calculateWidth(
        FeedbackStrings::Complete::message(), RuvoDesignKit::toQFont(RuvoDesignKit::Typography::nsBody1()))));
    // The shrinking can be seen only if the line is narrower than the form, so the test stops here
    // when a longer message or larger font breaks that.
    ASSERT_LT(lineWidth, FeedbackFormView::contentWidth);
    EXPECT_EQ(scene.view->currentContentWidth(), lineWidth);
    EXPECT_EQ(scene.view->width(), lineWidth + 40);
    EXPECT_EQ(scene.view->titleLabel().text().toStdString(), FeedbackStrings::Complete::message());
    const int lineHeight = QFontMetrics(scene.view->titleLabel().font()).height();
    EXPECT_EQ(scene.view->titleLabel().height(), lineHeight) << "one line";
    EXPECT_EQ(scene.view->height(), lineHeight + 40);
    EXPECT_LT(scene.view->height(), editingHeight);
    EXPECT_FALSE(scene.view->closeButton().isVisible());
}

// The spaces around the letter are the point: the text must reach the action as " a ", untrimmed,
// and the button must follow the input in both directions.
TEST(FeedbackFormView, TheSendButtonWaitsForTextAndSendsItUnchanged) {
    FormScene scene({{"Too long", 0, std::nullopt}});
    ASSERT_NE(scene.view->queryInput(), nullptr);
    auto& send = *scene.view->sendButton();
    EXPECT_FALSE(send.isEnabled());

    OffscreenApplication::keyClicks(scene.view->queryInput()->editorView(), " a ");
    OffscreenApplication::drain();
    EXPECT_EQ(scene.model->feedbackText(), " a ");
    EXPECT_TRUE(send.isEnabled());
    OffscreenApplication::click(send);
    OffscreenApplication::drain();
    ASSERT_EQ(scene.actions.size(), 2U);
    EXPECT_EQ(scene.actions[1], Feedback::FeedbackFormAction::submit(Feedback::Kind::text(" a ")));

    // A new show empties the input again.
    scene.model->show();
    OffscreenApplication::drain();
    EXPECT_EQ(scene.view->queryInput()->text(), "");
    EXPECT_FALSE(send.isEnabled());
}

// Built without a text input, so queryInput() must be null while the chips and the close button
// are still there.
TEST(FeedbackFormView, TheCloseButtonClosesAndAChipWithoutIdentifierHasTheEmptyOne) {
    FormScene scene({{"Too long", 0, std::nullopt}, {"Slow", 1, std::string("Ruvo.Test.slow")}}, false);
    EXPECT_EQ(scene.view->queryInput(), nullptr);
    EXPECT_EQ(scene.view->suggestionViews()[0]->objectName(), "");
    EXPECT_EQ(scene.view->suggestionViews()[1]->objectName(), "Ruvo.Test.slow");
    EXPECT_EQ(scene.view->closeButton().objectName(), "Ruvo.FeedbackForm.close");
    OffscreenApplication::click(scene.view->closeButton());
    ASSERT_EQ(scene.actions.size(), 2U);
    EXPECT_EQ(scene.actions[1], Feedback::FeedbackFormAction::closeFeedback(false, true));
    // Closing must both report the action and hide the model; neither check waits for a drain, so
    // both happen during the click itself.
    EXPECT_FALSE(scene.model->isShown());
}

TEST(FeedbackFormView, TheReasonFormsAccessibilityTreeMatchesItsGolden) {
    auto reply = std::make_shared<ReplyFeedbackViewModel>(
        std::nullopt, [](const RuvoDomain::ReplyFeedback&) {}, std::make_shared<ManualClock>());
    // The vote comes before the form is handed to the view, so the view is built on the form in
    // its state after a dislike.
    reply->voteDown();
    FeedbackFormView view(reply->sharedForm());
    OffscreenApplication::show(view);
    EXPECT_EQ(OffscreenApplication::accessibleTree(view), readGolden("ReasonFormAccessibility.txt"));
}

// Drives the whole path: the dislike opens a panel with the form, and closing that form must leave
// the vote in place.
TEST(FeedbackContainerModifier, ADislikeOpensTheFormPanelAndItsCloseReportsBack) {
    auto clock = std::make_shared<ManualClock>();
    std::vector<Feedback::CombinedAction> actions;
    QWidget window;
    window.setGeometry(100, 100, 500, 300);
    auto* host = new QWidget(&window);
    host->setGeometry(40, 60, 300, 80);
    int closes = 0;
    auto& container = closableFeedbackContainer(
        *host, {"Too long", "Not helpful"}, [&] { ++closes; },
        [&](const Feedback::CombinedAction& action) { actions.push_back(action); }, clock);
    OffscreenApplication::show(window);
    OffscreenApplication::drain();
    auto& row = container.quickActions();
    ASSERT_EQ(row.buttons().size(), 4U);
    EXPECT_FALSE(row.visibility().isVisible());

    // The row is still hidden at this point, so the button's action is fetched from its model and
    // called directly. Index 1 is the dislike button, as the recorded actions below confirm, with
    // the opening reported before the vote.
    row.buttons()[1]->model().action()();
    OffscreenApplication::drain();
    EXPECT_EQ(actions, (std::vector<Feedback::CombinedAction>{Feedback::CombinedAction::openFeedback(),
                                                              Feedback::CombinedAction::dislike()}));
    EXPECT_TRUE(row.visibility().isVisible()) << "pinned while the form is open";
    auto* panel = container.overlayWindow()->window();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->level(), 103);
    EXPECT_TRUE(panel->hasShadow());
    FeedbackFormView* form = nullptr;
    // Searches by dynamic_cast among all widgets in the panel and keeps the first form found; the
    // later ones do not replace it.
    for (auto* widget : panel->findChildren<QWidget*>()) {
        form = form ? form : dynamic_cast<FeedbackFormView*>(widget);
    }
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->parentWidget()->minimumSize(), QSize(FeedbackFormView::contentWidth, 300));

    // Pressed without a pointer event: the test's synthetic press would not move the pointer into the panel, so
    // the panel's outside-click rule would close it first.
    form->closeButton().click();
    OffscreenApplication::drain();
    ASSERT_FALSE(actions.empty());
    EXPECT_EQ(Testing::describe(actions.back()), "closeFeedback(false, true)");
    EXPECT_FALSE(container.viewModel().isFeedbackFormVisible());
    // The panel may be either destroyed or just hidden after closing. The null check comes first,
    // so a destroyed panel is not dereferenced.
    EXPECT_TRUE(!container.overlayWindow()->window() || !container.overlayWindow()->window()->isVisible());
    EXPECT_TRUE(container.viewModel().dislikeAction()->isSelected());
    // The container's own close callback is separate from the form's close button and must stay
    // silent here.
    EXPECT_EQ(closes, 0);
}

} // namespace
} // namespace RuvoComponents
