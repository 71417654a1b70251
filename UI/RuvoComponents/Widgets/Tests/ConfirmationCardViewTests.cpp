/*
 * Shows confirmation cards in offscreen windows and checks their look, their accessibility texts
 * and what they report to their host. A CardSpec describes the card, its model() gives the view
 * model, and a CardWindow shows the view built on that model. Input goes in as clicks, keys or
 * direct model calls, and comes out through callbacks set on the model. Many steps need a drain()
 * after the input, because the view follows its model only once pending events have run.
 */
#include <RuvoComponents/Cards/Widgets/ActionCardButton.hpp>
#include <RuvoComponents/Cards/Widgets/CardCheckbox.hpp>
#include <RuvoComponents/Cards/Widgets/CardLabels.hpp>
#include <RuvoComponents/Cards/Widgets/CaseRowView.hpp>
#include <RuvoComponents/Cards/Widgets/CleanupCaseCardView.hpp>
#include <RuvoComponents/Cards/Widgets/ConfirmationCardView.hpp>
#include <RuvoComponents/Cards/Widgets/OptionsCardView.hpp>
#include <RuvoComponents/Cards/Widgets/PermissionCardViews.hpp>

#include "CardFixtures.hpp"

#include <RuvoDesignKit/Buttons/Widgets/ButtonWidgets.hpp>
#include <RuvoDesignKit/Controls/Widgets/FocusStop.hpp>
#include <RuvoDesignKit/Tokens/PlaySound.hpp>

#include <Platform/Views/Widgets/Testing/AccessibilityRecorder.hpp>
#include <Platform/Views/Widgets/WidgetEnvironment.hpp>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace RuvoComponents {
namespace {

using Platform::Views::OffscreenApplication;
using RuvoDesignKit::WindowForm;
using Testing::Card;
using Testing::cardRow;
using Testing::CardSpec;

// The texts are positional, so their order must follow the fields of Card::Presentation. Without
// an outcome the card has no "View log" label, which is how the log button's test takes that
// condition away.
Card::Presentation presentation(bool withOutcome = true) {
    Card::Presentation value{"heapView", "Junk",  "Clear caches", "They rebuild", "Clearing",
                             "Cleared",  "Clear", std::nullopt,   std::nullopt};
    if (withOutcome) {
        value.outcome = Card::Presentation::Outcome{"Freed it", "Could not clear", "View log", "Stopped", "Details"};
    }
    return value;
}

// Gives null both when no widget has the identifier and when the widget found is not a button, so
// a test can use it to prove absence. Callers that dereference the result at once rely on the
// button being there.
QAbstractButton* button(QWidget& root, const char* identifier) {
    return qobject_cast<QAbstractButton*>(OffscreenApplication::findByIdentifier(root, identifier));
}

// A footer without an opacity effect counts as fully opaque, so an expected 1.0 holds whether the
// view sets no effect or one at full strength.
double footerOpacity(const QWidget* footer) {
    const auto* effect = qobject_cast<const QGraphicsOpacityEffect*>(footer->graphicsEffect());
    return effect ? effect->opacity() : 1.0;
}

// The route is checked together with the type of the card inside, so a view that names one look
// and builds another fails.
TEST(ConfirmationCardView, EachKindTakesItsLook) {
    struct Case {
        const char* name;
        CardSpec spec;
        ConfirmationCardRoute route;
    };
    // The rows fix the precedence: the kind decides first, then the presentation, then the plain
    // look. "options with a case card" has a presentation and still routes to options, while the
    // same presentation on a card of the default kind routes to cleanupCase, with or without rows.
    const std::vector<Case> table = {
        {"access", {.kind = Card::Kind::fullDiskAccess}, ConfirmationCardRoute::fullDiskAccess},
        {"access with a case card and rows",
         {.kind = Card::Kind::fullDiskAccess, .rows = {cardRow("a", "A")}, .presentation = presentation()},
         ConfirmationCardRoute::fullDiskAccess},
        {"options", {.kind = Card::Kind::options, .rows = {cardRow("a", "A")}}, ConfirmationCardRoute::options},
        {"options with a case card",
         {.kind = Card::Kind::options, .presentation = presentation()},
         ConfirmationCardRoute::options},
        {"case card",
         {.rows = {cardRow("a", "A")}, .presentation = presentation()},
         ConfirmationCardRoute::cleanupCase},
        {"case card without rows", {.presentation = presentation()}, ConfirmationCardRoute::cleanupCase},
        {"plain with rows", {.rows = {cardRow("a", "A")}}, ConfirmationCardRoute::plain},
        {"plain", {}, ConfirmationCardRoute::plain},
    };
    for (const auto& c : table) {
        Testing::CardWindow window(WindowForm::companion());
        auto* view = window.show(new ConfirmationCardView(c.spec.model()));
        EXPECT_EQ(view->route(), c.route) << c.name;
        switch (c.route) {
        case ConfirmationCardRoute::fullDiskAccess:
            EXPECT_NE(dynamic_cast<FullDiskAccessCardView*>(view->card()), nullptr) << c.name;
            break;
        case ConfirmationCardRoute::options:
            EXPECT_NE(dynamic_cast<OptionsCardView*>(view->card()), nullptr) << c.name;
            break;
        case ConfirmationCardRoute::cleanupCase:
            EXPECT_NE(dynamic_cast<CleanupCaseCardView*>(view->card()), nullptr) << c.name;
            break;
        case ConfirmationCardRoute::plain:
            // Text and rows exclude each other in the plain look. With one row, rows.empty() is
            // false, so bodyText() must be null and one row view must exist; with no rows, the
            // text must exist and the list of row views must be empty.
            EXPECT_EQ(view->bodyText() != nullptr, c.spec.rows.empty()) << c.name << ": text only without rows";
            EXPECT_EQ(view->rowViews().size(), c.spec.rows.size()) << c.name;
            break;
        }
        EXPECT_EQ(view->objectName(), "Ruvo.ConfirmationCard") << c.name;
    }
}

// Covers the layout of nested rows and the moment at which their boxes start to report toggles.
TEST(ConfirmationCardView, PlainRowsInsetByIndentAndActOnlyWhenToggleable) {
    auto nested = cardRow("deep", "Library/Caches/com.example.some.very.long.bundle.identifier/Cache", "12 MB");
    // Three levels of indent must move the checkbox 60 pixels to the right of the top row's, which
    // is 20 per level.
    nested.indent = 3;
    const auto model = CardSpec{.rows = {cardRow("top", "Top"), nested}}.model();
    Testing::CardWindow window(WindowForm::companion());
    auto* view = window.show(new ConfirmationCardView(model));
    ASSERT_EQ(view->rowViews().size(), 2U);
    EXPECT_EQ(view->rowViews()[1]->checkbox()->x() - view->rowViews()[0]->checkbox()->x(), 60);
    EXPECT_EQ(view->rowViews()[1]->objectName(), "Ruvo.ConfirmationCard.row.deep");
    // The long path must be shortened in the middle: its start and its end stay readable, with the
    // ellipsis character U+2026 between them. Cutting it at the end would lose "Cache" and fail.
    const QString shown = view->rowViews()[1]->titleLabel()->shownText();
    EXPECT_TRUE(shown.startsWith("Library/") && shown.endsWith("Cache") && shown.contains(QChar(0x2026)))
        << shown.toStdString();

    int toggles = 0;
    // The handler is set after the view is shown, so the view has to reach it through the model at
    // the time of the click.
    model->onToggle = [&](const auto&, const auto&, bool) { ++toggles; };
    OffscreenApplication::click(*view->rowViews()[0]->checkbox());
    EXPECT_EQ(toggles, 0) << "not toggleable before review";
    // Reviewing on the model is what unlocks the boxes. The drain lets the view take up the new
    // state before the box is looked up again and clicked; without it the click could still meet
    // the locked row.
    model->review(std::nullopt);
    OffscreenApplication::drain();
    OffscreenApplication::click(*view->rowViews()[0]->checkbox());
    EXPECT_EQ(toggles, 1);
}

// Runs through the plain footer's variants: which buttons exist, which are enabled, how strongly
// the footer is dimmed and what the progress bar shows.
TEST(ConfirmationCardView, PlainFootersByCase) {
    {
        Testing::CardWindow window(WindowForm::companion());
        // With neither confirming nor reviewing allowed, the confirm button is still drawn but
        // disabled, whereas skip and review are left out altogether.
        auto* view = window.show(new ConfirmationCardView(CardSpec{.canConfirm = false, .canReview = false}.model()));
        EXPECT_EQ(button(*view, "Ruvo.ConfirmationCard.skip"), nullptr);
        EXPECT_EQ(button(*view, "Ruvo.ConfirmationCard.review"), nullptr);
        ASSERT_NE(button(*view, "Ruvo.ConfirmationCard.confirm"), nullptr);
        EXPECT_FALSE(button(*view, "Ruvo.ConfirmationCard.confirm")->isEnabled());
    }
    {
        const auto model = CardSpec{.rows = {cardRow("a", "A")}}.model();
        Testing::CardWindow window(WindowForm::companion());
        auto* view = window.show(new ConfirmationCardView(model));
        EXPECT_TRUE(button(*view, "Ruvo.ConfirmationCard.confirm")->isEnabled());
        EXPECT_TRUE(view->isReportingFrame());
        // Kept as a copy, because the frame is read again after the answer. Reporting has stopped
        // by then, and the view must still hold the last measured value instead of an empty one.
        const auto measured = view->screenFrame();
        EXPECT_GT(measured.width(), 0) << "measured once shown while waiting";
        model->answer(false);
        OffscreenApplication::drain();
        EXPECT_EQ(view->screenFrame(), measured) << "the last frame stays";
        for (const char* id : {"Ruvo.ConfirmationCard.review", "Ruvo.ConfirmationCard.confirm"}) {
            ASSERT_NE(button(*view, id), nullptr) << id;
            // isEnabledTo(view) looks at the button and its parents below the view. It therefore
            // notices a footer switched off as a whole, and leaves aside whether the view itself
            // is enabled.
            EXPECT_FALSE(button(*view, id)->isEnabledTo(view)) << id << ": the answered footer is off";
        }
        EXPECT_FALSE(view->isReportingFrame());
    }
    {
        Testing::CardWindow window(WindowForm::companion());
        auto* view =
            window.show(new ConfirmationCardView(CardSpec{.rows = {cardRow("a", "A")}, .canConfirm = false}.model()));
        // A card with rows that cannot be confirmed differs from the empty one above: its confirm
        // button is gone rather than disabled, and review takes the prominent RuvoCTAButton form.
        EXPECT_EQ(button(*view, "Ruvo.ConfirmationCard.confirm"), nullptr) << "pick never confirms";
        EXPECT_NE(dynamic_cast<RuvoDesignKit::RuvoCTAButton*>(button(*view, "Ruvo.ConfirmationCard.review")), nullptr);
    }
    // The disabled state dims the whole footer to 0.4, while the pending and cleaned states keep
    // it at full strength.
    struct Dimming {
        const char* name;
        Card::State state;
        double opacity;
    };
    for (const auto& c : {Dimming{"disabled buttons", Card::State::disabled(), 0.4},
                          Dimming{"pending buttons", Card::State::pending(), 1.0},
                          Dimming{"cleaned", Card::State::cleaned("1 GB"), 1.0}}) {
        Testing::CardWindow window(WindowForm::companion());
        auto* view = window.show(new ConfirmationCardView(CardSpec{.state = c.state}.model()));
        ASSERT_NE(view->footerView(), nullptr) << c.name;
        EXPECT_DOUBLE_EQ(footerOpacity(view->footerView()), c.opacity) << c.name;
    }
    // Without a progress value the bar's maximum is 0, which Qt draws as a busy bar. With 0.5 the
    // value is 500, and twice that must equal the maximum, so the bar runs to 1000. The 0 in the
    // first tuple is not compared with anything.
    for (const auto& [progress, indeterminate, value] :
         {std::tuple{std::optional<double>(), true, 0}, std::tuple{std::optional<double>(0.5), false, 500}}) {
        Testing::CardWindow window(WindowForm::companion());
        auto* view = window.show(
            new ConfirmationCardView(CardSpec{.state = Card::State::confirmed(), .progress = progress}.model()));
        ASSERT_NE(view->progressBar(), nullptr);
        EXPECT_EQ(view->progressBar()->objectName(), "Ruvo.ConfirmationCard.progress");
        EXPECT_EQ(view->progressBar()->maximum() == 0, indeterminate);
        if (!indeterminate) {
            EXPECT_EQ(view->progressBar()->value() * 2, view->progressBar()->maximum()) << "half full";
            EXPECT_EQ(view->progressBar()->value(), value);
        }
    }
}

// The window's form sets the card's width, and the log button depends on the card's state, its
// outcome texts and its rows together.
TEST(CleanupCaseCardView, WidthByFormAndTheViewLogButtonsConditions) {
    for (const auto& [form, width] :
         {std::pair{WindowForm::companion(), 380}, std::pair{WindowForm::classic(false), 480}}) {
        Testing::CardWindow window(form);
        auto* card = window.show(new CleanupCaseCardView(CardSpec{.presentation = presentation()}.model()));
        EXPECT_EQ(card->width(), width);
    }
    struct Case {
        const char* name;
        CardSpec spec;
        bool shows;
    };
    const auto rows = std::vector<Card::Row>{cardRow("a", "A")};
    // The first entry meets all conditions and each later one takes a single condition away: the
    // state, the outcome or the rows. A button shown too freely therefore fails under the name of
    // the condition it ignored.
    const std::vector<Case> table = {
        {"log", {.state = Card::State::cleaned("1 GB"), .rows = rows, .presentation = presentation()}, true},
        {"no log", {.state = Card::State::failed(), .rows = rows, .presentation = presentation()}, false},
        {"no label", {.state = Card::State::cleaned("1 GB"), .rows = rows, .presentation = presentation(false)}, false},
        {"no rows", {.state = Card::State::cleaned("1 GB"), .presentation = presentation()}, false},
    };
    for (const auto& c : table) {
        const auto model = c.spec.model();
        Testing::CardWindow window(WindowForm::companion());
        auto* card = window.show(new CleanupCaseCardView(model));
        auto* viewLog = button(*card, "Ruvo.ConfirmationCard.viewLog");
        EXPECT_EQ(viewLog != nullptr, c.shows) << c.name;
        // Clicked where it exists, the button must both open the log on the model and bring up the
        // card's one row; the drain gives the card time to redraw in between.
        if (viewLog) {
            OffscreenApplication::click(*viewLog);
            OffscreenApplication::drain();
            EXPECT_TRUE(model->isLogOpen().get()) << c.name;
            EXPECT_EQ(card->rowViews().size(), 1U) << c.name << ": the rows show";
        }
    }
}

/// The texts inside `card` as assistive tools read them, each with the name of the element it lies in.
std::vector<std::pair<QString, QString>> textsIn(QWidget& card) {
    // Walks the accessibility tree depth first, so the texts come out in tree order. Each pair is
    // the text and the name of its direct parent, not of a more distant group.
    std::vector<std::pair<QString, QString>> texts;
    const std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* node) {
        for (int index = 0; index < node->childCount(); ++index) {
            QAccessibleInterface* child = node->child(index);
            // Texts with an empty name are left out, but their children are still walked, since
            // the descent below does not depend on this test.
            if (child->role() == QAccessible::StaticText && !child->text(QAccessible::Name).isEmpty()) {
                texts.emplace_back(child->text(QAccessible::Name), node->text(QAccessible::Name));
            }
            walk(child);
        }
    };
    walk(QAccessible::queryAccessibleInterface(&card));
    return texts;
}

/// What a reader says on entering `card`: its name, then each text inside it that neither the name nor the group it
/// lies in already says (a text named like its group is that group's own), then its description.
std::vector<QString> spokenOnEntering(QWidget& card) {
    // The name is placed first and the description last, even if one of them is empty. Callers
    // count entries, so a line that stands both as a text and as the description is counted twice.
    QAccessibleInterface* root = QAccessible::queryAccessibleInterface(&card);
    std::vector<QString> spoken{root->text(QAccessible::Name)};
    // A text is dropped when it equals its group's name or occurs anywhere within the card's name.
    // With a card named "Clear caches, Freed it", the text "Freed it" would be skipped while "1
    // GB" would be added.
    for (const auto& [text, group] : textsIn(card)) {
        if (text != group && !spoken.front().contains(text)) {
            spoken.push_back(text);
        }
    }
    spoken.push_back(root->text(QAccessible::Description));
    return spoken;
}

// Covers four finished states with one rule: the closing line is the card's description, is spoken
// a single time, and is still present as a text element.
TEST(CleanupCaseCardView, AFinishedCardSaysItsLastLineOnceAndStillDrawsItAsText) {
    Platform::Views::AccessibilityRecorder reader;
    const std::vector<Card::Row> rows = {cardRow("a", "A")};
    const struct Case {
        const char* name;
        Card::State state;
    } cases[] = {
        {"cleaned", Card::State::cleaned("586.0 MB")},
        {"stopped", Card::State::stopped("1.3 GB")},
        {"failed", Card::State::failed()},
        {"skipped", Card::State::cancelled()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built finished, as a card read back from the history is.
        Testing::CardWindow window(WindowForm::classic(false));
        auto* card = window.show(
            new CleanupCaseCardView(CardSpec{.state = c.state, .rows = rows, .presentation = presentation()}.model()));
        const QString line = card->accessibleDescription();
        ASSERT_FALSE(line.isEmpty());
        // The description is always appended last and here equals the line, so a count of 1 leaves
        // no room for a second entry from the drawn text. That text must be covered by the card's
        // name or by a group with the same name.
        const auto spoken = spokenOnEntering(*card);
        EXPECT_EQ(std::ranges::count(spoken, line), 1) << line.toStdString();
        // A review of the screen still finds the line as a text where it is drawn.
        const auto texts = textsIn(*card);
        // The other half of the rule: removing the text from the accessibility tree would also
        // bring the count to 1, but would fail here.
        EXPECT_TRUE(std::ranges::any_of(texts, [&](const auto& text) { return text.first == line; }));
    }

    // A card waiting for an answer is entered by its buttons, where a reader tells the texts it lies in and not its
    // description: the line under its title stays one of them.
    Testing::CardWindow window(WindowForm::classic(false));
    auto* card = window.show(new CleanupCaseCardView(CardSpec{.rows = rows, .presentation = presentation()}.model()));
    const auto spoken = spokenOnEntering(*card);
    // Unlike in the finished cards, the doubling is wanted: one entry comes from the drawn text
    // and one from the description.
    EXPECT_EQ(std::ranges::count(spoken, "They rebuild"), 2) << "the text and the description";
}

// Three callbacks write to one list, so the test checks their order and not just that they were
// called: the cue, then the alert, then the answer.
TEST(CleanupCaseCardView, ConfirmPlaysItsCueFirstEvenWhenNothingIsConfirmed) {
    for (const bool agrees : {true, false}) {
        CardSpec spec{.rows = {cardRow("a", "A")}, .presentation = presentation()};
        // The spec's card supplies just its identifier. The card is then built again with the full
        // constructor, in order to give it the "Sure?" alert that confirming has to pass.
        auto card = spec.card();
        card = Card(card.identifier(), "2 GB", "", Card::State::pending(), spec.rows, {}, true, std::nullopt,
                    presentation(), 0, Card::Kind::cleanup, true, std::nullopt, {}, {{"Sure?", "", "Yes", "No", {}}});
        const auto model =
            ConfirmationCardViewModel::make(ChatUIMessage::confirmationCardMessage(Testing::turnA(), card));
        std::vector<std::string> events;
        model->confirmAlert = [&](const auto&) {
            events.emplace_back("alert");
            return agrees;
        };
        model->onAnswer = [&](const auto&, bool) { events.emplace_back("answer"); };
        Testing::CardWindow window(WindowForm::companion());
        // The sound action is set on the window before the card is shown in it, so the card finds
        // the recorder in its environment when the button is pressed.
        Platform::Views::setEnvironmentValue(
            window.window, RuvoDesignKit::playSound,
            RuvoDesignKit::PlaySoundAction([&](RuvoDesignKit::SoundEffect effect) {
                events.emplace_back(effect == RuvoDesignKit::SoundEffect::confirmation ? "confirmation" : "other");
            }));
        auto* view = window.show(new CleanupCaseCardView(model));
        OffscreenApplication::click(*button(*view, "Ruvo.ConfirmationCard.confirm"));
        // When the alert is refused, the cue has already played and no answer follows, so the list
        // ends after "alert".
        const auto expected = agrees ? std::vector<std::string>{"confirmation", "alert", "answer"}
                                     : std::vector<std::string>{"confirmation", "alert"};
        EXPECT_EQ(events, expected) << agrees;
    }
}

// Contrasts a model that has an onReview handler, where the press goes to the host, with one that
// has none, where the card opens its rows itself.
TEST(CleanupCaseCardView, ReviewPassesTheZeroFrameBeforeAnyMeasureAndTheReviewButtonFollowsTheFooter) {
    const auto model = CardSpec{.rows = {cardRow("a", "A")}, .presentation = presentation()}.model();
    std::vector<std::optional<Platform::Views::Rect>> frames;
    model->onReview = [&](const auto&, std::optional<Platform::Views::Rect> frame) { frames.push_back(frame); };
    model->refresh();
    // This card is not shown in a window, so its position has not been measured and its frame is
    // still the default Rect.
    CleanupCaseCardView card(model);
    EXPECT_EQ(card.screenFrame(), Platform::Views::Rect());
    auto* review = button(card, "Ruvo.ConfirmationCard.review");
    ASSERT_NE(review, nullptr);
    review->click();
    // The host gets one call with an empty optional and not the default Rect, so it can tell "not
    // measured" from a real frame at the origin.
    EXPECT_EQ(frames, (std::vector<std::optional<Platform::Views::Rect>>{std::nullopt}));

    // Reviewing in place: the buttons footer drops its review button.
    const auto inPlace = CardSpec{.rows = {cardRow("a", "A")}, .presentation = presentation()}.model();
    // No onReview is set on this model, so the press is handled inside the card: after the drain
    // the review button is gone and the row is drawn.
    Testing::CardWindow window(WindowForm::companion());
    auto* view = window.show(new CleanupCaseCardView(inPlace));
    OffscreenApplication::click(*button(*view, "Ruvo.ConfirmationCard.review"));
    OffscreenApplication::drain();
    EXPECT_EQ(button(*view, "Ruvo.ConfirmationCard.review"), nullptr);
    EXPECT_EQ(view->rowViews().size(), 1U);
}

// Checks the height limit of a long list, its scroll position while the card is working, and that
// a short list needs no scrolling.
TEST(CleanupCaseCardView, FourRowsScrollAndFollowTheRunningRow) {
    std::vector<Card::Row> rows;
    for (int index = 0; index < 5; ++index) {
        rows.push_back(cardRow("r" + std::to_string(index), "Row"));
    }
    // Five rows at full progress put the running row at the end of the list.
    CardSpec spec{.state = Card::State::confirmed(), .rows = rows, .progress = 1.0, .presentation = presentation()};
    Testing::CardWindow window(WindowForm::companion());
    auto* card = window.show(new CleanupCaseCardView(spec.model()));
    ASSERT_NE(card->scrollArea(), nullptr);
    // The height of 192 is three rows of 64, so two of the five rows lie outside the view. The
    // furthest scroll position is 5 * 64 - 192 = 128, which the next check expects.
    EXPECT_EQ(card->scrollArea()->height(), 192);
    // The last row centred as far as the list allows: the view's end.
    EXPECT_EQ(card->scrollArea()->verticalScrollBar()->value(), 5 * 64 - 192);

    // Three rows need 3 * 64 = 192 and fit exactly, so no scroll area is made.
    spec.rows.resize(3);
    Testing::CardWindow shortWindow(WindowForm::companion());
    EXPECT_EQ(shortWindow.show(new CleanupCaseCardView(spec.model()))->scrollArea(), nullptr);
}

// MARK: - The keyboard

/// What a card model told its host, one line per call.
struct HeardCard {
    // The handlers hold a pointer to this object, so it must stay in place and outlive the calls
    // of the model. onReview is left unset on purpose of the tests that use it: reviewing then
    // happens inside the card.
    explicit HeardCard(ConfirmationCardViewModel& model) {
        model.onAnswer = [this](const auto&, bool confirmed) { lines.push_back(confirmed ? "confirm" : "decline"); };
        model.onToggle = [this](const auto&, const std::string& node, bool on) {
            lines.push_back("toggle " + node + (on ? " on" : " off"));
        };
        model.onAllowAccess = [this] { lines.emplace_back("allow"); };
        model.onPick = [this](const std::string& title, const auto&) { lines.push_back("pick " + title); };
    }
    std::vector<std::string> lines;
};

QWidget* focusWidget() {
    return QApplication::focusWidget();
}

/// Presses `key` on whatever holds the focus (the window when nothing does) and lets the card follow.
void pressKey(QWidget& window, Qt::Key key) {
    // The focus is read at the time of the press, so the key goes where the previous step left it.
    // The drain matters because a press can make the card redraw and move the focus.
    OffscreenApplication::keyClick(focusWidget() ? *focusWidget() : window, key);
    OffscreenApplication::drain();
}

/// Tabs until `target` holds the focus, at most 20 times.
bool tabTo(QWidget& window, const QWidget* target) {
    // The focus is checked before each press, so a target that already holds it costs no Tab. The
    // limit keeps a target outside the tab order from looping forever; the result is then false.
    for (int step = 0; step < 20 && focusWidget() != target; ++step) {
        pressKey(window, Qt::Key_Tab);
    }
    return focusWidget() == target;
}

// Plays the same story by pointer and by keyboard and compares what the host heard, so both ways
// must lead to the same calls.
TEST(CleanupCaseCardView, TheKeysReviewTickAndConfirmInPlaceAsThePointerDoes) {
    std::vector<Card::Row> rows;
    for (int index = 0; index < 5; ++index) {
        rows.push_back(cardRow("r" + std::to_string(index), "Row"));
    }
    const CardSpec spec{.rows = rows, .presentation = presentation()};
    // Reviews, then unticks the last row or leaves the rows as they are, then confirms.
    const auto answer = [&](bool byKeys, bool untick) {
        // Model, recorder and window are new for each run, so no tick or answer carries over. The
        // window is declared last and thus goes first, while the recorder and the model still
        // exist.
        const auto model = spec.model();
        HeardCard heard(*model);
        Testing::CardWindow window(WindowForm::companion());
        auto* card = window.show(new CleanupCaseCardView(model));
        // Looks the box up at each use instead of keeping a pointer, because the review draws the
        // card anew and an earlier box may be gone.
        const auto box = [&](std::size_t row) { return card->rowViews().at(row)->checkbox(); };
        if (!byKeys) {
            OffscreenApplication::click(*button(*card, "Ruvo.ConfirmationCard.review"));
            OffscreenApplication::drain();
            if (untick) {
                OffscreenApplication::click(*box(4));
                OffscreenApplication::drain();
            }
            OffscreenApplication::click(*button(*card, "Ruvo.ConfirmationCard.confirm"));
            OffscreenApplication::drain();
            return heard.lines;
        }
        EXPECT_TRUE(tabTo(window.window, button(*card, "Ruvo.ConfirmationCard.review")));
        pressKey(window.window, Qt::Key_Space);
        // The card drawn anew keeps the focus, on its first box; Tab runs down the boxes, each scrolled into view.
        EXPECT_EQ(focusWidget(), box(0)) << "the focus left the card it pressed";
        for (std::size_t row = 1; row < 5; ++row) {
            pressKey(window.window, Qt::Key_Tab);
            EXPECT_EQ(focusWidget(), box(row));
            const QWidget* viewport = card->scrollArea()->viewport();
            // The box is mapped into the viewport's coordinates and must lie wholly inside it; a
            // box cut off at the edge fails too.
            EXPECT_TRUE(viewport->rect().contains(QRect(box(row)->mapTo(viewport, QPoint(0, 0)), box(row)->size())))
                << "row " << row << " is out of view";
        }
        // The loop above ends on row 4, so Space unticks the same row that the pointer run clicks.
        if (untick) {
            pressKey(window.window, Qt::Key_Space);
        }
        EXPECT_TRUE(tabTo(window.window, button(*card, "Ruvo.ConfirmationCard.confirm")));
        pressKey(window.window, Qt::Key_Return);
        return heard.lines;
    };
    for (const bool untick : {false, true}) {
        SCOPED_TRACE(untick ? "untick" : "as they are");
        // The pointer run is checked against the literal calls first and then serves as the
        // yardstick for the keyboard run.
        const auto byPointer = answer(false, untick);
        // An untick waits for the card's next version before the confirmation goes out.
        EXPECT_EQ(byPointer, untick ? std::vector<std::string>{"toggle r4 off"} : std::vector<std::string>{"confirm"});
        EXPECT_EQ(answer(true, untick), byPointer);
    }
}

/// The buttons of `view` the pointer can press now.
std::vector<QAbstractButton*> pressableButtons(QWidget& view) {
    // isVisible() and isEnabled() also take the parents into account, so buttons in a hidden or
    // disabled footer drop out. The view must be on screen, or the list is empty.
    std::vector<QAbstractButton*> buttons;
    for (auto* candidate : view.findChildren<QAbstractButton*>()) {
        if (candidate->isVisible() && candidate->isEnabled() &&
            !candidate->testAttribute(Qt::WA_TransparentForMouseEvents)) {
            buttons.push_back(candidate);
        }
    }
    return buttons;
}

// Each button of the four looks must be reachable by Tab, draw a focus ring while focused, and
// turn one key press into one click.
TEST(ConfirmationCardView, EveryButtonOfEachLookIsAStopThatRingsAndPressesAsAClick) {
    const std::vector<std::pair<const char*, CardSpec>> table = {
        {"access", {.kind = Card::Kind::fullDiskAccess}},
        {"options", {.kind = Card::Kind::options, .rows = {cardRow("a", "Trash", "1 MB", std::nullopt)}}},
        {"case card", {.rows = {cardRow("a", "A")}, .presentation = presentation()}},
        {"plain with rows", {.rows = {cardRow("a", "A"), cardRow("b", "B")}}},
    };
    for (const auto& [name, spec] : table) {
        SCOPED_TRACE(name);
        // Starts at 1 to let the loop run once; the real number is known after the first card is
        // shown. With three buttons, index 0 sets the count to 3 and the loop goes on to index 2.
        std::size_t count = 1;
        // A press may answer the card, so each button is tried on a card of its own.
        for (std::size_t index = 0; index < count; ++index) {
            Testing::CardWindow window(WindowForm::companion());
            auto* view = window.show(new ConfirmationCardView(spec.model()));
            const auto buttons = pressableButtons(*view);
            count = buttons.size();
            // Guards the access below, and also fails a look that offers no pressable button at
            // all.
            ASSERT_GT(count, index);
            QAbstractButton* target = buttons[index];
            SCOPED_TRACE(target->objectName().toStdString());
            ASSERT_TRUE(tabTo(window.window, target)) << "Tab never reaches it";
            auto* ring = RuvoDesignKit::FocusRing::of(*target);
            ASSERT_NE(ring, nullptr);
            (void)target->grab();
            // The grab paints the button on the spot, so drawn() reflects the present focus and
            // not an earlier paint.
            ASSERT_TRUE(ring->drawn().has_value()) << "no ring drawn while it holds the focus";
            EXPECT_TRUE(QRectF(target->rect()).contains(ring->drawn()->bounds));
            // The last button in the list skips this part. For the others the focus is put back
            // afterwards, so that the key press below meets a focused button.
            if (index + 1 < count) {
                // Away from it, the ring goes.
                pressKey(window.window, Qt::Key_Tab);
                (void)target->grab();
                EXPECT_FALSE(ring->drawn().has_value()) << "a ring without the focus";
                target->setFocus(Qt::TabFocusReason);
            }
            int clicks = 0;
            // Listens to the clicked signal, which a mouse press also emits, so the key must go
            // through the button's normal click path.
            QObject::connect(target, &QAbstractButton::clicked, [&] { ++clicks; });
            // Even positions are pressed with Space and odd ones with Return, so a look with two
            // or more buttons covers both keys, though each button gets just one of them.
            const Qt::Key key = index % 2 == 0 ? Qt::Key_Space : Qt::Key_Return;
            OffscreenApplication::keyClick(*target, key);
            EXPECT_EQ(clicks, 1) << "key " << key;
        }
    }
}

} // namespace
} // namespace RuvoComponents
