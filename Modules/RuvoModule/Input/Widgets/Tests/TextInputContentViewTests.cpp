/*
 * Drives the real input bar in an offscreen window and checks what it shows, sends and reads out.
 * Each test makes a Bar, which joins a recording store, a manual clock, a session and the view.
 * Input goes in as key, mouse and input method events or as published states, and results are read
 * from the view, the session's text and the recorded action names. Queued work runs only when the
 * event loop turns, so helpers drain it after each step, and tests that need events to arrive in
 * one batch leave the drain out on purpose.
 */
#include <RuvoModule/Input/DynamicInputViewModel.hpp>
#include <RuvoModule/Input/Widgets/TextInputContentView.hpp>
#include <RuvoModule/Testing/RecordingAssistantStore.hpp>
#include <RuvoModule/Voice/Widgets/VoiceInputButton.hpp>
#include <RuvoModule/Widgets/Tests/AccessibilityReading.hpp>

#include <RuvoApplication/Store/AssistantStore.hpp>

#include <RuvoDesignKit/Input/Widgets/InputBorderGlow.hpp>
#include <RuvoDesignKit/Input/Widgets/NSTextEditorView.hpp>
#include <RuvoDesignKit/Input/Widgets/QueryInput.hpp>
#include <RuvoDesignKit/Tokens/AppColor.hpp>
#include <RuvoDesignKit/Tokens/ReduceMotion.hpp>
#include <RuvoDesignKit/Widgets/Tokens/QtConversions.hpp>

#include <RuvoUIExtensions/InputTracking/InputFocusTrackable.hpp>

#include <Platform/Concurrency/ManualClock.hpp>
#include <Platform/Views/BuiltInEnvironment.hpp>
#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>
#include <Platform/Views/Widgets/Tests/StillAnimations.hpp>
#include <Platform/Views/Widgets/WidgetEnvironment.hpp>

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <chrono>
#include <functional>

#include <memory>

namespace RuvoModule {
namespace {

using ActionButton = DynamicInputViewModel::ActionButton;
using Platform::Concurrency::Duration;
using Platform::Views::OffscreenApplication;
using Platform::Views::Testing::StillAnimations;

/// Runs the event loop until `done`, for a bounded wall time, as work lands from other threads.
void waitUntil(const std::function<bool()>& done) {
    // This is real time, not the manual clock, which moves only when a test advances it. The long
    // limit matters only when a test fails; a condition that holds ends the wait at once.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    // `done` is called once more here, so it must have no side effects. A failed assertion leaves
    // only this helper, and the calling test goes on.
    ASSERT_TRUE(done());
    OffscreenApplication::drain();
}

/// Notes the input identifiers of the fields that appear.
class AppearedInputs final : public RuvoUIExtensions::InputFocusTrackable {
public:
    void inputFocusChanged(const std::string&, bool, const Platform::Views::Rect&) override {}
    void inputFrameChanged(const std::string&, const Platform::Views::Rect&) override {}
    void inputAppeared(const std::string& inputID) override { appeared.push_back(inputID); }
    void inputDisappeared(const std::string&) override {}
    void inputValueChanged(const std::string&, const Platform::Views::Rect&) override {}
    std::vector<std::string> appeared;
};

/// An input bar over a scripted store in a 600-point window.
struct Bar {
    /// `text` is in the session before the bar is made.
    explicit Bar(std::optional<bool> reduceMotion = false, const std::string& text = "") {
        // The environment is complete before the view is made, so the view finds the motion
        // setting and the focus tracker from its first moment. An empty `reduceMotion` leaves the
        // window's own value in place.
        Platform::Views::EnvironmentValues values = Platform::Views::ownEnvironment(window);
        if (reduceMotion) {
            RuvoDesignKit::setAccessibilityReduceMotion(values, *reduceMotion);
        }
        values.set(RuvoUIExtensions::inputFocusTracker, std::shared_ptr<RuvoUIExtensions::InputFocusTrackable>(inputs));
        Platform::Views::setOwnEnvironment(window, values);
        model = DynamicInputViewModel::make(store, DynamicInputViewModel::ChatID(Platform::Foundation::UUID()),
                                            Duration::milliseconds(200), clock);
        // With the default empty text this is a no-op, as the state starts out empty.
        model->queryInputState()->setText(text);
        auto* column = new QVBoxLayout(&window);
        view = new TextInputContentView(model);
        column->addWidget(view);
        column->addStretch();
        window.resize(600, 600);
        OffscreenApplication::show(window);
        OffscreenApplication::drain();
    }
    ~Bar() {
        // The order matters: the view goes first, while its session is still there. After the
        // fixture lets go of the session, the clock moves an hour on, far past the 200 ms delay,
        // so that pending sleeps end. The drain then runs what they queued, before the members are
        // destroyed.
        delete view; // none when a test took it down
        model.reset();
        clock->advance(Duration::seconds(std::int64_t{3600}));
        OffscreenApplication::drain();
    }

    void type(const QString& text) {
        OffscreenApplication::keyClicks(view->field()->editorView(), text);
        OffscreenApplication::drain();
    }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        OffscreenApplication::keyClick(view->field()->editorView(), key, modifiers);
        OffscreenApplication::drain();
    }

    std::shared_ptr<AppearedInputs> inputs = std::make_shared<AppearedInputs>();
    std::shared_ptr<Platform::Concurrency::ManualClock> clock = std::make_shared<Platform::Concurrency::ManualClock>();
    std::shared_ptr<Testing::RecordingAssistantStore> scripted = std::make_shared<Testing::RecordingAssistantStore>();
    // Built from `scripted`, which must therefore be declared above it. The view talks to this
    // store, and tests publish states and read actions through `scripted`.
    std::shared_ptr<RuvoApplication::AssistantStore> store =
        std::make_shared<RuvoApplication::AssistantStore>(scripted);
    std::shared_ptr<DynamicInputViewModel> model;
    QWidget window;
    TextInputContentView* view = nullptr;
};

TEST(TextInputContentView, TheSlotShowsMicThenSendWhileTypingAndMicAgainWhenCleared) {
    Bar bar;
    EXPECT_EQ(bar.view->shownActionButton(), ActionButton::mic);
    EXPECT_EQ(bar.view->actionButtonView()->objectName(), "Ruvo.Input.mic");
    EXPECT_EQ(bar.view->actionSlot()->size(), QSize(24, 24));
    bar.type("Scan");
    EXPECT_EQ(bar.view->shownActionButton(), ActionButton::send);
    EXPECT_EQ(bar.view->actionButtonView()->objectName(), "Ruvo.Input.send");
    // One BackSpace for each letter of "Scan"; the microphone returns only once the field is
    // empty.
    for (int i = 0; i < 4; ++i) {
        bar.key(Qt::Key_Backspace);
    }
    EXPECT_EQ(bar.view->shownActionButton(), ActionButton::mic);

    RuvoApplication::AssistantState dictating;
    dictating.voiceInput.isRunning = true;
    bar.scripted->publish(dictating);
    // The count is 2 because the session's initial state is the first one applied and the
    // published one is the second.
    waitUntil([&] { return bar.model->appliedStates() == 2; });
    EXPECT_EQ(bar.view->actionButtonView()->objectName(), "Ruvo.Input.listening");
    auto* listening = static_cast<VoiceInputButton*>(bar.view->actionButtonView());
    ASSERT_TRUE(listening->isShowingListeningForm());

    // No state that ends the dictation has been published, so the stop square also shows that
    // sending ranks above listening.
    bar.model->beginSending();
    OffscreenApplication::drain();
    EXPECT_EQ(bar.view->actionButtonView()->objectName(), "Ruvo.Input.stop");
    EXPECT_EQ(OffscreenApplication::findByIdentifier(bar.window, "Ruvo.Input.field") != nullptr, true);
}

TEST(TextInputContentView, AReplacedButtonFadesOutOverItsSuccessorWhichTakesClicksAtOnce) {
    // Animations stand still and move only when the test sets their time, so each stage of a fade
    // can be read without a race. Declared before the bar, it outlives the bar's animations.
    const StillAnimations still;
    Bar bar;
    EXPECT_EQ(bar.view->outgoingButton(), nullptr); // the first button comes without a fade
    bar.type("Scan");
    const QWidget* outgoing = bar.view->outgoingButton();
    ASSERT_NE(outgoing, nullptr);
    EXPECT_TRUE(outgoing->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(outgoing->geometry(), bar.view->actionSlot()->rect());
    // The name carries the number of the switch. Here 1 is microphone to send, 2 is back to the
    // microphone after the BackSpaces, 3 is send again after "S", and 4 is send to stop after the
    // click. The letters after the first in "Scan" switch nothing.
    auto* fade = bar.view->animations().running(QStringLiteral("slot fade 1"));
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->duration(), 120);
    // Halfway through the 120 ms. The test asks only for an opacity strictly between 0 and 1, so
    // it does not depend on the shape of the curve.
    fade->setCurrentTime(60);
    EXPECT_GT(bar.view->outgoingButtonOpacity(), 0);
    EXPECT_LT(bar.view->outgoingButtonOpacity(), 1);

    // A switch during the fade takes the slot's look as it is then.
    for (int i = 0; i < 4; ++i) {
        bar.key(Qt::Key_Backspace);
    }
    EXPECT_EQ(bar.view->shownActionButton(), ActionButton::mic);
    EXPECT_EQ(bar.view->animations().running(QStringLiteral("slot fade 2"))->currentTime(), 0);
    bar.type("S");
    EXPECT_EQ(bar.view->shownActionButton(), ActionButton::send);
    ASSERT_NE(bar.view->outgoingButton(), nullptr);
    EXPECT_EQ(bar.view->outgoingButtonOpacity(), 1);
    // Fade 3 still stands at its start, so the old button is drawn at full strength over the slot.
    // The click must reach the send button beneath it all the same.
    OffscreenApplication::click(*bar.view->actionButtonView());
    EXPECT_EQ(bar.scripted->actionNames(), (std::vector<std::string>{"submit S"}));
    // Sent, the field is empty and the request on its way: the send button fades out over the stop square.
    OffscreenApplication::drain();
    EXPECT_EQ(bar.view->shownActionButton(), ActionButton::stop);
    auto* last = bar.view->animations().running(QStringLiteral("slot fade 4"));
    ASSERT_NE(last, nullptr);
    // Setting the time to the full duration finishes the animation, and the drain runs what its
    // end has queued.
    last->setCurrentTime(last->duration());
    OffscreenApplication::drain();
    EXPECT_EQ(bar.view->outgoingButton(), nullptr);
}

TEST(TextInputContentView, APressAnywhereInThePanelPutsTheFocusInTheTextAndKeysTypeThere) {
    /// Where in the panel the press lands.
    enum class Part { nearTheBottomEdge, topLeftPadding, fieldMargin, besideTheButton, editor };
    for (const auto part :
         {Part::nearTheBottomEdge, Part::topLeftPadding, Part::fieldMargin, Part::besideTheButton, Part::editor}) {
        SCOPED_TRACE(int(part));
        // A new bar for each spot, so that focus gained by an earlier press cannot make a later
        // one pass.
        Bar bar;
        // Stands for a control elsewhere in the window that had the focus, such as the header's clear control.
        auto* other = new QPushButton(QStringLiteral("Clear"));
        int pressed = 0;
        QObject::connect(other, &QPushButton::clicked, [&] { ++pressed; });
        bar.window.layout()->addWidget(other);
        OffscreenApplication::drain();
        QWidget& editor = bar.view->field()->editorView();
        const auto inPanel = [&](const QWidget& widget) {
            // Puts a widget's rectangle into the panel's coordinates, so that all the spots below
            // are given in one system.
            return QRect(widget.mapTo(bar.view, QPoint()), widget.size());
        };
        const QRect panel = bar.view->rect();
        const QRect field = inPanel(*bar.view->field());
        const QRect slot = inPanel(*bar.view->actionSlot());
        const QPoint at = part == Part::nearTheBottomEdge ? QPoint(panel.center().x(), panel.bottom() - 5)
                          : part == Part::topLeftPadding  ? QPoint(4, 4)
                          : part == Part::fieldMargin     ? QPoint(field.center().x(), field.top())
                          : part == Part::besideTheButton ? QPoint(slot.left() - 3, slot.center().y())
                                                          : inPanel(editor).center();
        // The focus is moved away first; otherwise the editor might have had it already and the
        // press would prove nothing.
        other->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(other->hasFocus());
        const QPoint inWindow = bar.view->mapTo(&bar.window, at);
        // The deepest widget under the point gets the click, as with a real press. Sending it
        // straight to the panel would miss a child that swallows the press.
        QWidget* target = bar.window.childAt(inWindow);
        ASSERT_NE(target, nullptr);
        ASSERT_TRUE(target == bar.view || bar.view->isAncestorOf(target));
        OffscreenApplication::click(*target, target->mapFrom(&bar.window, inWindow));
        EXPECT_TRUE(editor.hasFocus());
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        // The keys go to whichever widget has the focus, not to the editor by name. The space in
        // the text matters: a focused button takes it as a click, which `pressed` would count.
        OffscreenApplication::keyClicks(*QApplication::focusWidget(), QStringLiteral("ab cd"));
        OffscreenApplication::drain();
        EXPECT_EQ(bar.model->queryInputState()->text(), "ab cd");
        EXPECT_EQ(pressed, 0);
    }
}

TEST(TextInputContentView, ReturnSendsAndReturnWithAModifierDoesNot) {
    // Only the absence of a submit is checked here, not what the modified key does to the text.
    // Each modifier starts from a fresh "Scan".
    for (const auto modifier : {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier, Qt::MetaModifier}) {
        Bar bar;
        bar.type("Scan");
        bar.key(Qt::Key_Return, modifier);
        EXPECT_TRUE(bar.scripted->actionNames().empty()) << modifier;
    }
    Bar bar;
    bar.type("Scan");
    bar.key(Qt::Key_Return);
    EXPECT_EQ(bar.scripted->actionNames(), (std::vector<std::string>{"submit Scan"}));
    EXPECT_EQ(bar.model->queryInputState()->text(), "");
}

TEST(TextInputContentView, KeysRightAfterASendGoIntoAnEmptyFieldAndTheSentTextNeverComesBack) {
    struct Key {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    };
    // `keys` are pressed straight after the send, and `wanted` is the text they should leave. In
    // the first case a line break and a space go in and the two BackSpaces take them out again,
    // which leaves an empty text. A sent text that came back late would show up in any of the
    // cases.
    struct Case {
        const char* name;
        bool byButton;
        std::vector<Key> keys;
        const char* wanted;
    };
    const std::vector<Case> cases{
        {"Shift+Return, space, two BackSpaces",
         false,
         {{Qt::Key_Return, Qt::ShiftModifier}, {Qt::Key_Space}, {Qt::Key_Backspace}, {Qt::Key_Backspace}},
         ""},
        {"a BackSpace", false, {{Qt::Key_Backspace}}, ""},
        {"a word", false, {{Qt::Key_O}, {Qt::Key_K}}, "ok"},
        {"a word after the send button", true, {{Qt::Key_O}, {Qt::Key_K}}, "ok"},
        // The sent text is no edit of the user's to take back.
        {"a word taken back", false, {{Qt::Key_O}, {Qt::Key_K}, {Qt::Key_Z, Qt::ControlModifier}}, ""},
        {"an undo", false, {{Qt::Key_Z, Qt::ControlModifier}}, ""},
    };
    for (const auto& c : cases) {
        Bar bar;
        auto& editor = bar.view->field()->editorView();
        editor.setFocus();
        bar.type("Scan the caches");
        // The keys come before the event loop runs again, as a fast typist's do when the window system hands
        // them over in one batch with the Return.
        if (c.byButton) {
            OffscreenApplication::click(*bar.view->actionButtonView());
        } else {
            OffscreenApplication::keyClick(editor, Qt::Key_Return);
        }
        // There is no drain between the send and these keys. One here would let the send's queued
        // work finish first and hide the overlap under test.
        for (const auto& key : c.keys) {
            OffscreenApplication::keyClick(editor, key.key, key.modifiers);
        }
        OffscreenApplication::drain();
        // The session's text, the editor's text and the prompt are checked one by one, since each
        // could lag behind the others. `!*c.wanted` is true for an empty string, the one case
        // where the prompt shows.
        EXPECT_EQ(bar.model->queryInputState()->text(), c.wanted) << c.name;
        EXPECT_EQ(bar.view->field()->editorView().wholeString(), c.wanted) << c.name;
        EXPECT_EQ(bar.view->field()->placeholder().isVisible(), !*c.wanted) << c.name;
        // The next Return sends only what was typed after the send.
        bar.key(Qt::Key_Return);
        std::vector<std::string> sent{"submit Scan the caches"};
        // Return on an empty field sends nothing, so the list keeps its single entry. For "ok" it
        // becomes "submit Scan the caches", "submit ok".
        if (*c.wanted) {
            sent.push_back(std::string("submit ") + c.wanted);
        }
        EXPECT_EQ(bar.scripted->actionNames(), sent) << c.name;
    }
}

/// What an input method sends the field's editor: the text it composes, or the text it commits.
void inputMethodEvent(QWidget& editor, const QString& preedit, const QString& committed = {}) {
    // The event is delivered directly to the editor. With both strings empty it ends the
    // composition and leaves no text behind.
    QInputMethodEvent event(preedit, {});
    event.setCommitString(committed);
    QCoreApplication::sendEvent(&editor, &event);
    OffscreenApplication::drain();
}

TEST(TextInputContentView, SendMidCompositionSendsTheWholeTextOnceAndLeavesTheFieldEmpty) {
    Bar bar;
    auto& editor = bar.view->field()->editorView();
    editor.setFocus();
    // A composition alone is text: the prompt goes and the send button takes the microphone's place.
    inputMethodEvent(editor, QStringLiteral("\u314E"));
    EXPECT_FALSE(bar.view->field()->placeholder().isVisible());
    EXPECT_EQ(bar.view->shownActionButton(), ActionButton::send);
    // The composition is given up without a commit, so the field counts as empty again and the
    // microphone returns.
    inputMethodEvent(editor, QString());
    EXPECT_EQ(bar.view->shownActionButton(), ActionButton::mic);

    // Two characters are committed and a third is still being composed when the button is clicked.
    // The submit must hold all three, and the third must not be committed into the cleared field
    // afterwards.
    inputMethodEvent(editor, QString(), QStringLiteral("\uC548\uB155"));
    inputMethodEvent(editor, QStringLiteral("\uD55C"));
    OffscreenApplication::click(*bar.view->actionButtonView());
    OffscreenApplication::drain();
    EXPECT_EQ(bar.scripted->actionNames(), (std::vector<std::string>{"submit \uC548\uB155\uD55C"}));
    EXPECT_EQ(bar.model->queryInputState()->text(), "");
    EXPECT_EQ(editor.wholeString(), "");
    EXPECT_EQ(editor.composition(), QString());
    EXPECT_TRUE(bar.view->field()->placeholder().isVisible());
}

TEST(TextInputContentView, InputMethodTextIntoAnEmptyFieldIsInTheTextColour) {
    const QColor wanted =
        RuvoDesignKit::toQColor(RuvoDesignKit::AppColor::Text::primary(), Platform::Views::ColorScheme::dark);
    Bar bar;
    auto& editor = bar.view->field()->editorView();
    editor.setFocus();
    inputMethodEvent(editor, QStringLiteral("e"));
    EXPECT_EQ(editor.textCursor().block().charFormat().foreground().color(), wanted); // how the composition shows
    inputMethodEvent(editor, QString(), QStringLiteral("\u00E9t\u00E9"));
    EXPECT_EQ(bar.model->queryInputState()->text(), "\u00E9t\u00E9");
    QTextCursor cursor(editor.document());
    // charFormat describes the character before the cursor, so positions 1 and 3 read the first
    // and the last of the three characters.
    for (const int position : {1, 3}) {
        cursor.setPosition(position);
        EXPECT_EQ(cursor.charFormat().foreground().color(), wanted) << position;
    }
}

TEST(TextInputContentView, ThePanelStaysBetween48And380PointsHigh) {
    Bar bar;
    EXPECT_GE(bar.view->height(), 48);
    QString lines;
    // Forty lines are more than the panel may show, so its height is set by the upper limit and
    // not by the text.
    for (int line = 0; line < 40; ++line) {
        lines += QString("Line %1\n").arg(line);
    }
    bar.model->queryInputState()->setText(lines.toStdString());
    // The text came in through the session and not through the editor, so the field is told of the
    // change by hand.
    bar.view->field()->textChanged();
    OffscreenApplication::drain();
    EXPECT_LE(bar.view->height(), 380);
    // Shows that the panel has grown; without this a panel stuck at its least height would meet
    // the upper limit too.
    EXPECT_GE(bar.view->height(), 300);
    EXPECT_LE(bar.view->width(), 728);
}

TEST(TextInputContentView, AOneLineTextGivenBeforeTheBarIsMadeKeepsItOneLineHigh) {
    // The empty bar is the measure for one line, so the comparison holds whatever the font. The
    // fixed limit of 60 at the end catches the case where both bars are too high.
    Bar empty;
    Bar typed(false, "How much space do the caches take?");
    EXPECT_EQ(typed.view->field()->editorView().toPlainText(), "How much space do the caches take?");
    EXPECT_EQ(typed.view->height(), empty.view->height());
    EXPECT_LT(typed.view->height(), 60);
}

TEST(TextInputContentView, TheTextIsInTheDarkSchemesPrimaryColourInEitherAppearance) {
    using Platform::Views::ColorScheme;
    const QColor wanted = RuvoDesignKit::toQColor(RuvoDesignKit::AppColor::Text::primary(), ColorScheme::dark);
    for (const auto scheme : {ColorScheme::light, ColorScheme::dark}) {
        // A text in the session before the bar is made, and one typed after it.
        Bar bar(false, "Scan");
        // The scheme changes after the bar is up, so the text already there has to keep its colour
        // through the change.
        Platform::Views::setEnvironmentValue(bar.window, Platform::Views::BuiltInEnvironment::colorScheme, scheme);
        // Typing must go on after "Scan" for the joined text below to come out.
        bar.view->field()->editorView().moveCursor(QTextCursor::End);
        bar.type(" my disk");
        EXPECT_EQ(bar.model->queryInputState()->text(), "Scan my disk");
        QTextCursor cursor(bar.view->field()->editorView().document());
        // Position 1 reads the "S" that was given beforehand and position 12 the final "k" that
        // was typed, as "Scan my disk" has 12 characters.
        for (const int position : {1, 12}) {
            cursor.setPosition(position);
            EXPECT_EQ(cursor.charFormat().foreground().color(), wanted) << int(scheme) << " at " << position;
        }
    }
}

TEST(TextInputContentView, TheGlowShowsOnlyWhileIdleWithMotionAndPlaysOnShow) {
    {
        const StillAnimations still; // the drain after sending must not end the fade before the test reads it
        Bar bar;
        ASSERT_NE(bar.view->borderGlow(), nullptr);
        EXPECT_TRUE(bar.view->borderGlow()->testAttribute(Qt::WA_TransparentForMouseEvents));
        // Shown: the glow plays after the session's delay.
        bar.clock->waitForSleepers(1);
        // The clock moves only after the session has begun its sleep. Moved earlier, the 200 ms
        // would pass before the sleep was set, and the trigger would never reach 1.
        bar.clock->advance(Duration::milliseconds(200));
        waitUntil([&] { return bar.model->borderAnimationTrigger().get() == 1; });
        bar.model->beginSending();
        OffscreenApplication::drain();
        EXPECT_EQ(bar.view->borderGlow(), nullptr);
        // It goes with a 0.2-second fade over the panel that takes no clicks.
        const QWidget* fading = bar.view->fadingGlow();
        ASSERT_NE(fading, nullptr);
        EXPECT_TRUE(fading->testAttribute(Qt::WA_TransparentForMouseEvents));
        EXPECT_EQ(fading->geometry(), bar.view->rect());
        auto* fade = bar.view->animations().running(QStringLiteral("glow fade 1"));
        ASSERT_NE(fade, nullptr);
        EXPECT_EQ(fade->duration(), 200);
        fade->setCurrentTime(fade->duration());
        OffscreenApplication::drain();
        EXPECT_EQ(bar.view->fadingGlow(), nullptr);
    }
    Bar reduced(true);
    EXPECT_EQ(reduced.view->borderGlow(), nullptr);
    // Under reduce motion there was no glow to begin with, so sending must not bring up a fading
    // one either.
    reduced.model->beginSending();
    OffscreenApplication::drain();
    EXPECT_EQ(reduced.view->fadingGlow(), nullptr);
}

TEST(TextInputContentView, ASuggestionFillsAnEmptyFieldOnRightArrowOrTab) {
    Bar bar;
    RuvoApplication::AssistantState state;
    RuvoDomain::Chat chat(bar.model->chatID());
    const RuvoDomain::Phantom<RuvoDomain::TurnEvent, Platform::Foundation::UUID> turn{Platform::Foundation::UUID()};
    // Both events belong to the same turn and to the session's own chat. They are applied in the
    // order a turn has: first the suggestion, then the end of the turn.
    const auto event = [&](RuvoDomain::TurnEvent::Kind kind) {
        return RuvoDomain::TurnEvent(turn, bar.model->chatID(), std::move(kind), Platform::Foundation::Date(0));
    };
    chat.apply(
        event(RuvoDomain::TurnEvent::Kind::replySuggested(*RuvoDomain::ReplySuggestion::make("Empty the trash"))));
    chat.apply(event(RuvoDomain::TurnEvent::Kind::turnCompleted()));
    // Filed under the session's chat id, by which the session can find its chat in the published
    // state.
    state.chatStates.emplace(bar.model->chatID(), chat);
    bar.scripted->publish(state);
    waitUntil([&] { return bar.model->appliedStates() == 2; });
    EXPECT_EQ(bar.view->field()->prompt(), "Empty the trash");
    ASSERT_NE(bar.view->field()->keyHintBadge(), nullptr);
    // A reader meets the editor named by the prompt, with the offered suggestion as its hint.
    QAccessibleInterface* editor = QAccessible::queryAccessibleInterface(&bar.view->field()->editorView());
    EXPECT_EQ(editor->text(QAccessible::Name), "Empty the trash");
    EXPECT_EQ(editor->text(QAccessible::Description), "Suggested reply: Empty the trash");

    bar.key(Qt::Key_Right, Qt::ShiftModifier); // goes on to the field
    EXPECT_EQ(bar.model->queryInputState()->text(), "");
    // A key right after the Tab, before the event loop runs again, goes on after the suggestion.
    auto& editorView = bar.view->field()->editorView();
    OffscreenApplication::keyClick(editorView, Qt::Key_Tab);
    OffscreenApplication::keyClicks(editorView, "!");
    OffscreenApplication::drain();
    EXPECT_EQ(bar.model->queryInputState()->text(), "Empty the trash!");
    // The editor must agree with the session: the "!" was typed before the loop ran, and a late
    // write of the suggestion alone would wipe it out.
    EXPECT_EQ(editorView.wholeString(), "Empty the trash!");
}

TEST(TextInputContentView, GoingAwayStopsDictation) {
    Bar bar;
    delete bar.view;
    // The destructor of Bar deletes this pointer too, and deleting null does nothing.
    bar.view = nullptr;
    // Dictation was never started here, so the stop is sent whenever the view goes, and it is the
    // only action recorded.
    EXPECT_EQ(bar.scripted->actionNames(), (std::vector<std::string>{"voice stop"}));
}

} // namespace
} // namespace RuvoModule

namespace RuvoModule {
namespace {

TEST(TextInputContentView, WhatAssistiveToolsReadInEachStateMatchesItsGolden) {
    std::string read;
    // Adds one section to `read`: a "# " line with the state's name, then the tree below the view.
    // The drain comes first, so that the reading shows the settled bar.
    const auto note = [&](const char* state, Bar& bar) {
        OffscreenApplication::drain();
        read += std::string("# ") + state + "\n" + Testing::readTree(*bar.view);
    };
    {
        Bar bar;
        // The field must have announced itself exactly once, under this identifier.
        ASSERT_EQ(bar.inputs->appeared, std::vector<std::string>{"ruvo-lite-input"});
        note("empty", bar);
        bar.type("Scan");
        note("typed", bar);
    }
    {
        // Each state gets a block of its own, so the previous bar is gone before the next one is
        // made.
        Bar bar;
        bar.model->beginSending();
        note("sending", bar);
    }
    {
        Bar bar;
        RuvoApplication::AssistantState dictating;
        dictating.voiceInput.isRunning = true;
        bar.scripted->publish(dictating);
        waitUntil([&] { return bar.model->appliedStates() == 2; });
        note("listening", bar);
    }
    // All four sections are compared as one text, so their order and their headings are part of
    // the golden file.
    EXPECT_EQ(read, Testing::readGolden("InputBarAccessibility.txt"));
}

} // namespace
} // namespace RuvoModule
