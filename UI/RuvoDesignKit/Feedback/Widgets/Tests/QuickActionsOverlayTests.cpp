/*
 * Checks quick-action rows and single buttons on an offscreen application, with hover and clicks
 * sent by helpers. The overlay tests cover the corner, the click-through while hidden, the
 * one-button-per-kind rule, the forced state and the accessibility tree; the view tests cover the
 * hover caption and the colours of a rating button. Overlays get a manual clock that no test
 * advances, so what they expect must hold without time passing.
 */
#include <RuvoDesignKit/Buttons/Widgets/ButtonWidgets.hpp>
#include <RuvoDesignKit/Feedback/Widgets/QuickActionView.hpp>
#include <RuvoDesignKit/Feedback/Widgets/QuickActionsOverlay.hpp>
#include <RuvoDesignKit/Tokens/AppColor.hpp>
#include <RuvoDesignKit/Tokens/RuvoDesignKitStrings.hpp>
#include <RuvoDesignKit/Widgets/Tokens/SFImage.hpp>

#include <Platform/Concurrency/ManualClock.hpp>
#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>
#include <Platform/Views/Widgets/Testing/PointerPlacement.hpp>
#include <Platform/Views/Widgets/Tests/StillAnimations.hpp>

#include <gtest/gtest.h>

#include <QLabel>
#include <QMouseEvent>

#include <memory>
#include <string>

namespace RuvoDesignKit {
namespace {

using Platform::Views::OffscreenApplication;

// Counts the presses that reach the host. Qt passes a press that a child ignores on to its parent,
// so a click the row fails to take would show up here.
class Host final : public QWidget {
public:
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent* event) override {
        ++presses;
        QWidget::mousePressEvent(event);
    }
};

// The default action is an empty function; no test here presses a button built by this helper.
std::shared_ptr<QuickActionViewModel> model(QuickActionKind kind, bool selected = false,
                                            std::function<void()> action = {}) {
    return std::make_shared<QuickActionViewModel>(kind, selected, std::move(action));
}

TEST(QuickActionsOverlay, TheCloseButtonSitsOutsideTheTopTrailingCornerAndIsClickThroughUntilHovered) {
    // The pointer over the window as it comes up fades the row in and lays it out; held still, the leave below finds
    // it unfaded.
    const Platform::Views::Testing::StillAnimations still;
    Host host;
    host.setGeometry(100, 100, 300, 100);
    // Inside the host, which covers 100 to 399 across and 100 to 199 down.
    const Platform::Views::PointerPlacement pointer(QPoint(250, 150));
    int closes = 0;
    auto& overlay = attachCloseButton(
        host, false, [&] { ++closes; }, std::make_shared<Platform::Concurrency::ManualClock>());
    OffscreenApplication::show(host);
    OffscreenApplication::hoverLeave(host);

    ASSERT_EQ(overlay.buttons().size(), 1U);
    auto* glass = dynamic_cast<GlassButton*>(overlay.buttons()[0]->control());
    ASSERT_NE(glass, nullptr);
    EXPECT_EQ(glass->symbolSize(), SFSymbol::Size::medium);
    // The host has no parent, so the row is its child and its geometry is in the host's own
    // coordinates: the host's place at 100, 100 plays no part.
    EXPECT_EQ(overlay.geometry().right() + 1, 300 + 5) << "5 outward";
    EXPECT_EQ(overlay.geometry().top(), -5) << "5 up";

    EXPECT_FALSE(overlay.visibility().isVisible());
    EXPECT_EQ(overlay.currentOpacity(), 0);
    // The toolkit routes a click to the widget `childAt` finds: while hidden that is the host itself.
    const QPoint onButton = glass->mapTo(&host, glass->rect().center());
    // The row begins 5 above the host, so its upper part lies outside. The probed point must be
    // inside, or `childAt` would answer null whether the row is hidden or not.
    ASSERT_GT(onButton.y(), 0);
    EXPECT_EQ(host.childAt(onButton), nullptr) << "the hidden row lets the click through to the host";

    OffscreenApplication::hoverEnter(host);
    EXPECT_TRUE(overlay.visibility().isVisible()) << "no debounce: at once";
    EXPECT_FALSE(overlay.testAttribute(Qt::WA_TransparentForMouseEvents));
    ASSERT_NE(host.childAt(onButton), nullptr);
    // The point may hit the button itself or a widget within it; both bring the click to the
    // button.
    EXPECT_TRUE(glass == host.childAt(onButton) || glass->isAncestorOf(host.childAt(onButton)));
    OffscreenApplication::click(*glass);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(host.presses, 0);

    OffscreenApplication::hoverLeave(host);
    EXPECT_FALSE(overlay.visibility().isVisible());
    // `childAt` skips widgets that are transparent to the mouse as well as hidden ones, so this
    // holds from the start of the hiding, however far the fade has come.
    EXPECT_EQ(host.childAt(onButton), nullptr);
}

TEST(QuickActionsOverlay, OnlyTrailingTakesTheTrailingCornerAndARowHoldsEachKindOnce) {
    // None of the three equals exactly `Qt::AlignTrailing`, so all must land at the leading
    // corner, even the one that contains the trailing flag.
    for (const auto alignment :
         {Qt::Alignment(Qt::AlignLeading), Qt::AlignTop | Qt::AlignTrailing, Qt::Alignment(Qt::AlignCenter)}) {
        QWidget window;
        window.resize(400, 200);
        auto* host = new QWidget(&window);
        host->setGeometry(50, 40, 300, 100);
        QuickActionsConfiguration configuration;
        configuration.quickActions = {model(QuickActionKind::like), model(QuickActionKind::like, true),
                                      model(QuickActionKind::divider), model(QuickActionKind::groupedCloseButton)};
        configuration.alignment = alignment;
        configuration.forceShow = true;
        auto& overlay =
            attachQuickActions(*host, configuration, std::make_shared<Platform::Concurrency::ManualClock>());
        OffscreenApplication::show(window);
        EXPECT_EQ(overlay.parentWidget(), &window) << "beside the host, so it can stand out of it";
        // In the window's coordinates, since the row is the host's sibling: 45, 35.
        EXPECT_EQ(overlay.pos(), QPoint(50 - 5, 40 - 5));
        // Four models go in and the second like is dropped, which leaves like, divider and close.
        ASSERT_EQ(overlay.buttons().size(), 3U);
        EXPECT_FALSE(overlay.buttons()[0]->model().isSelected()) << "the first like stands for both";
        EXPECT_EQ(overlay.currentOpacity(), 1) << "forced: visible without hover";
    }
}

TEST(QuickActionsOverlay, WithoutHoverTrackingOnlyForceShowShowsTheRow) {
    QWidget host;
    host.resize(300, 100);
    QuickActionsConfiguration configuration;
    configuration.quickActions = {model(QuickActionKind::groupedCloseButton)};
    // With this off the overlay ignores enter and leave events, so the visibility is never told of
    // the hover below.
    configuration.showOnHover = false;
    auto& overlay = attachQuickActions(host, configuration, std::make_shared<Platform::Concurrency::ManualClock>());
    OffscreenApplication::show(host);
    OffscreenApplication::hoverEnter(host);
    EXPECT_FALSE(overlay.visibility().isHovered());
    EXPECT_EQ(overlay.currentOpacity(), 0);
    EXPECT_TRUE(overlay.testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST(QuickActionView, TheCancelCaptionShowsOnlyWhileHovered) {
    QWidget window;
    auto* view = new QuickActionView(model(QuickActionKind::closeButtonWithCancel), nullptr, &window);
    window.resize(200, 60);
    OffscreenApplication::show(window);
    auto* button = dynamic_cast<TitledGlassButton*>(view->control());
    ASSERT_NE(button, nullptr);
    // The label exists from the start with its text set; hover only changes whether it is visible.
    ASSERT_NE(button->titleLabel(), nullptr);
    EXPECT_EQ(button->titleLabel()->text().toStdString(), RuvoDesignKitStrings::Generic::Button::cancel());
    OffscreenApplication::hoverLeave(*view); // wherever an earlier test left the pointer
    EXPECT_FALSE(button->titleLabel()->isVisible());
    OffscreenApplication::hoverEnter(*view);
    EXPECT_TRUE(button->titleLabel()->isVisible());
    OffscreenApplication::hoverLeave(*view);
    EXPECT_FALSE(button->titleLabel()->isVisible());
    EXPECT_TRUE(button->accessibleName().isEmpty()) << "no tooltip";
}

TEST(QuickActionView, ASelectedLikeIsFilledAndSecondaryHoveredOrNot) {
    auto like = model(QuickActionKind::like, true);
    QWidget window;
    auto* view = new QuickActionView(like, nullptr, &window);
    window.resize(100, 40);
    OffscreenApplication::show(window);
    auto* button = dynamic_cast<RateOrCloseButton*>(view->control());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->label()->symbol(), SFSymbol::handThumbsUpFill);
    EXPECT_EQ(button->label()->size(), 11);
    EXPECT_EQ(button->labelColor(), AppColor::Text::secondary());
    // Selection wins over hover: a selected button stays secondary, where an unselected one would
    // turn primary.
    OffscreenApplication::hoverEnter(*button);
    EXPECT_EQ(button->labelColor(), AppColor::Text::secondary()) << "hovered";

    like->deselect();
    // Queued work runs before the symbol is read, so the test does not require the view to follow
    // within `deselect` itself.
    OffscreenApplication::drain();
    EXPECT_EQ(button->label()->symbol(), SFSymbol::handThumbsUp);
    // The pointer has not left since the enter above, so dropping the selection alone turns the
    // colour primary.
    EXPECT_EQ(button->labelColor(), AppColor::Text::primary()) << "unselected and hovered";
    OffscreenApplication::hoverLeave(*button);
    // The token is back at once, although the drawn hover takes 0.3 s to ease out.
    EXPECT_EQ(button->labelColor(), AppColor::Text::secondary());
    // A second change shows that the view goes on observing after the first one.
    like->select();
    OffscreenApplication::drain();
    EXPECT_EQ(button->label()->symbol(), SFSymbol::handThumbsUpFill) << "follows every change";
}

TEST(QuickActionsOverlay, IdentifiersAndTooltipsReachTheAccessibilityTree) {
    QWidget host;
    host.resize(300, 100);
    QuickActionsConfiguration configuration;
    configuration.quickActions = {model(QuickActionKind::like), model(QuickActionKind::dislike),
                                  model(QuickActionKind::divider), model(QuickActionKind::groupedMuteButton)};
    configuration.backgroundStyle = QuickActionsBackgroundStyle::groupedContainer;
    // Forced, so that the row is shown without any hover when the tree is read.
    configuration.forceShow = true;
    attachQuickActions(host, configuration, std::make_shared<Platform::Concurrency::ManualClock>());
    OffscreenApplication::show(host);
    const std::string tree = OffscreenApplication::accessibleTree(host);
    namespace Strings = RuvoDesignKitStrings::Feedback;
    // The `id=` prefix keeps like from matching inside dislike, and the quotes make each tooltip
    // match as a whole string.
    for (const std::string& expected :
         {std::string("id=like"), std::string("id=dislike"), std::string("id=divider"),
          std::string("id=groupedMuteButton"), "\"" + Strings::LikeButton::tooltip() + "\"",
          "\"" + Strings::DislikeButton::tooltip() + "\"", "\"" + Strings::MuteButton::tooltip() + "\""}) {
        EXPECT_NE(tree.find(expected), std::string::npos) << expected << " in\n" << tree;
    }
}

} // namespace
} // namespace RuvoDesignKit
