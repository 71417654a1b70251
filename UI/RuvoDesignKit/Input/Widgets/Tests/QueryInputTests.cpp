/*
 * Uses the query input as an owner would, with typing, composing, pasting, submitting and resizing
 * in an offscreen window. QueryScene keeps the owner's state and gives the input bindings,
 * callbacks and a focus stream; the tests send events to the inner editor and look at the bound
 * text, the prompt, the measured size or the number of submits. Text travels both ways: an edit
 * reaches the binding by itself, while a change made by the owner is announced with textChanged().
 * Focus, measuring and tracking settle later, so those checks first drain the event loop or wait
 * for a condition.
 */
#include <RuvoDesignKit/Input/Widgets/NSTextEditorView.hpp>
#include <RuvoDesignKit/Input/Widgets/QueryInput.hpp>

#include <RuvoUIExtensions/InputTracking/InputFocusTrackable.hpp>

#include <Platform/Pasteboard/Testing/RecordingPasteboard.hpp>
#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>
#include <Platform/Views/Widgets/WidgetEnvironment.hpp>

#include <RuvoDesignKit/Widgets/Tests/ProcessUntil.hpp>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <memory>
#include <string>
#include <vector>

namespace RuvoDesignKit {
namespace {

using Platform::Views::Binding;
using Platform::Views::OffscreenApplication;
using Platform::Views::Size;

/// A query input with the full initialiser in a window whose first focus goes to another field.
struct QueryScene {
    // The input's closures reach these members through `this`, so the scene must not move once it
    // is built.
    std::string text;
    Size size;
    int submits = 0;
    bool shouldHandle = true;
    NSTextEditor::FocusRequests::Parts focus = NSTextEditor::FocusRequests::makeStream();
    Platform::Pasteboard::RecordingPasteboard pasteboard;
    QWidget window;
    QLineEdit* other = new QLineEdit(&window);
    // Belongs to the window as its child, so the scene never deletes it.
    QueryInput* input = nullptr;

    explicit QueryScene(std::optional<std::string> hint = std::nullopt, std::string prompt = "Ask anything",
                        std::string initial = "")
        : text(std::move(initial)) {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(other);
        // "query" is the name under which input tracking hears of this field, while "query-editor"
        // becomes the object name of the inner editor.
        input = new QueryInput(
            Binding<std::string>([this] { return text; }, [this](std::string value) { text = value; }), 3, "query", "",
            Binding<Size>([this] { return size; }, [this](Size value) { size = value; }), std::move(prompt),
            std::move(hint), focus.stream, [this] { return shouldHandle; }, {}, {}, {}, QueryInputStyle::defaultStyle(),
            std::string("query-editor"), [this] { ++submits; }, &window);
        input->setPasteboard(pasteboard);
        layout->addWidget(input);
        layout->addStretch();
        window.resize(320, 240);
    }
    // Runs before any member is destroyed, so the focus stream ends while the window and the input
    // still exist.
    ~QueryScene() { focus.continuation.finish(); }

    // Kept apart from the constructor so that a test can set a tracker, a callback or a height
    // limit before the field first appears.
    void show() {
        OffscreenApplication::show(window);
        other->setFocus();
        OffscreenApplication::drain();
    }
    NSTextEditorView& editor() const { return input->editorView(); }
    void setTextByOwner(std::string value) {
        text = std::move(value);
        // The binding is just a pair of closures and cannot announce a change made behind it, so
        // the input has to be told.
        input->textChanged();
    }
    void send(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool autoRepeat = false) {
        // The event goes straight to the editor, so a key can be pressed while another widget has
        // the keyboard. Return carries "\r" as its text, and the other keys carry none.
        QKeyEvent press(QEvent::KeyPress, key, modifiers, key == Qt::Key_Return ? QStringLiteral("\r") : QString(),
                        autoRepeat);
        QCoreApplication::sendEvent(&editor(), &press);
    }
};

TEST(QueryInput, IsFocusedOnceShownWhileTheEditorLacksKeyboardFocus) {
    QueryScene scene;
    EXPECT_FALSE(scene.input->inputIsFocused());
    scene.show();
    // The field counts as focused although the line edit holds the keyboard. inputIsFocused() is
    // therefore not the same as the editor's hasFocus(), and a test must not swap one for the
    // other.
    EXPECT_TRUE(scene.input->inputIsFocused());
    EXPECT_FALSE(scene.editor().hasFocus());
    EXPECT_EQ(scene.editor().objectName(), "query-editor");
    EXPECT_EQ(OffscreenApplication::findByIdentifier(scene.window, "Placeholder Text"), &scene.input->placeholder());
    EXPECT_EQ(OffscreenApplication::findByIdentifier(scene.window, "User's Text"), &scene.input->measuringText());

    scene.focus.continuation.yield({});
    ASSERT_TRUE(processUntil([&] { return scene.editor().hasFocus(); }));
}

TEST(QueryInput, ThePromptShowsExactlyWhileTheTextIsEmpty) {
    QueryScene scene;
    scene.show();
    QWidget& placeholder = scene.input->placeholder();
    EXPECT_TRUE(placeholder.isVisible());
    // The prompt lies over the editor, so clicks have to pass through it to place the caret.
    EXPECT_TRUE(placeholder.testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(placeholder.findChild<QLabel*>()->text(), "Ask anything");

    OffscreenApplication::keyClicks(scene.editor(), "h");
    EXPECT_EQ(scene.text, "h");
    EXPECT_FALSE(placeholder.isVisible());
    OffscreenApplication::keyClick(scene.editor(), Qt::Key_Backspace);
    EXPECT_TRUE(placeholder.isVisible());

    OffscreenApplication::keyClicks(scene.editor(), "hey");
    EXPECT_FALSE(placeholder.isVisible());
    // The second way to an empty text: no key event takes part, so the prompt has to come back
    // through textChanged() alone.
    scene.text = ""; // the owner clears it after a submit
    scene.input->textChanged();
    OffscreenApplication::drain();
    EXPECT_TRUE(placeholder.isVisible());
    EXPECT_EQ(scene.editor().wholeString(), "");
}

/// What an input method sends the editor: the text it composes, or the text it commits.
void compose(QWidget& editor, const QString& preedit) {
    // Carries no commit string, so nothing is entered for good; an empty preedit drops the
    // composition in progress.
    QInputMethodEvent event(preedit, {});
    QCoreApplication::sendEvent(&editor, &event);
}
void commit(QWidget& editor, const QString& text) {
    QInputMethodEvent event;
    // The event has an empty preedit, so the commit also ends whatever was being composed.
    event.setCommitString(text);
    QCoreApplication::sendEvent(&editor, &event);
}

TEST(QueryInput, ACompositionCountsAsTextAndIsCommittedWholeOnceBeforeTheTextIsRead) {
    QueryScene scene;
    std::vector<bool> reports;
    scene.input->setOnCompositionChange([&](bool composing) { reports.push_back(composing); });
    scene.show();
    scene.editor().setFocus();
    QWidget& placeholder = scene.input->placeholder();

    // Into the empty field: the prompt goes while the composition shows, and comes back when it is dropped.
    compose(scene.editor(), QStringLiteral("\u314E"));
    EXPECT_TRUE(scene.input->isComposing());
    EXPECT_FALSE(placeholder.isVisible());
    // The syllable shows in the editor but is not part of the bound text until it is committed.
    EXPECT_EQ(scene.text, "");
    compose(scene.editor(), QString());
    EXPECT_TRUE(placeholder.isVisible());
    EXPECT_EQ(reports, (std::vector<bool>{true, false}));

    commit(scene.editor(), QStringLiteral("\uC548\uB155"));
    compose(scene.editor(), QStringLiteral("\uD55C"));
    EXPECT_EQ(scene.text, "\uC548\uB155");
    scene.input->commitComposition();
    EXPECT_FALSE(scene.input->isComposing());
    // The two syllables committed before and the one still being composed now all stand in the
    // binding, in that order.
    EXPECT_EQ(scene.text, "\uC548\uB155\uD55C");
    EXPECT_EQ(scene.editor().composition(), QString());

    // An input method told to start afresh may commit the composition again: it goes in once.
    commit(scene.editor(), QStringLiteral("\uD55C"));
    EXPECT_EQ(scene.text, "\uC548\uB155\uD55C");
    // A new composition of the same syllable is the user's own.
    compose(scene.editor(), QStringLiteral("\uD55C"));
    // This is the same commit that was ignored above. What differs is the compose() before it,
    // which starts a new composition, so the syllable goes in a second time.
    commit(scene.editor(), QStringLiteral("\uD55C"));
    EXPECT_EQ(scene.text, "\uC548\uB155\uD55C\uD55C");

    // Return that reaches the field mid-composition submits the whole text.
    compose(scene.editor(), QStringLiteral("\uAE00"));
    scene.send(Qt::Key_Return);
    EXPECT_EQ(scene.submits, 1);
    EXPECT_EQ(scene.text, "\uC548\uB155\uD55C\uD55C\uAE00");
}

TEST(QueryInput, AKeyHintKeepsThePromptOnOneLineAtTheSameHeight) {
    const std::string longPrompt = "Ask about anything on this computer, its files, its settings and its programs";
    QueryScene plain(std::nullopt, "Ask");
    QueryScene hinted("⌘K", longPrompt);
    QueryScene wrapped(std::nullopt, longPrompt);
    plain.show();
    hinted.show();
    wrapped.show();
    // The one-word prompt gives the height of a single line. The long prompt has to match it when
    // there is a key hint and exceed it when there is none.
    const int oneLine = plain.input->placeholder().height();
    EXPECT_EQ(hinted.input->placeholder().height(), oneLine);
    EXPECT_GT(wrapped.input->placeholder().height(), oneLine);

    QWidget* badge = hinted.input->keyHintBadge();
    ASSERT_TRUE(badge);
    EXPECT_FALSE(plain.input->keyHintBadge());
    EXPECT_TRUE(badge->isVisible());
    EXPECT_GE(badge->height(), 20);
    auto* prompt = hinted.input->placeholder().findChild<QLabel*>();
    const int promptRight = prompt->mapTo(hinted.input, QPoint(0, 0)).x() +
                            prompt->fontMetrics().horizontalAdvance(QString::fromStdString(longPrompt));
    // The badge is placed by where the prompt's full text ends, five pixels further on, and not by
    // the edge of the label, which may be wider or narrower.
    EXPECT_EQ(badge->x(), promptRight + 5);
    // Centred on the row.
    const QRect row(prompt->mapTo(hinted.input, QPoint(0, 0)), prompt->size());
    // Centres are whole pixels, so heights of different parity can put them one apart.
    EXPECT_NEAR(badge->geometry().center().y(), row.center().y(), 1);

    OffscreenApplication::keyClicks(hinted.editor(), "x");
    EXPECT_FALSE(badge->isVisible());
}

TEST(QueryInput, TheMeasuredSizeFollowsTheTextAndTheSuggestion) {
    QueryScene scene;
    scene.show();
    OffscreenApplication::keyClicks(scene.editor(), "abc");
    OffscreenApplication::drain();
    const QLabel& measuring = scene.input->measuringText();
    EXPECT_EQ(measuring.text(), "abc");
    EXPECT_GT(scene.size.width, 0);
    // The size reported to the owner is that of the measuring label, so the two must agree exactly
    // once the event loop has been drained.
    EXPECT_EQ(scene.size, (Size{static_cast<double>(measuring.width()), static_cast<double>(measuring.height())}));
    const double typedWidth = scene.size.width;

    scene.input->setInlineAutocompletionText("def and more");
    OffscreenApplication::drain();
    EXPECT_EQ(measuring.text(), "abcdef and more");
    // Asks for clearly more than the typed width, so a difference from rounding would not pass for
    // growth.
    EXPECT_GT(scene.size.width, typedWidth + 10);
    // The suggestion counts towards the measured size and the editor's whole string, but must not
    // leak into the bound text.
    EXPECT_EQ(scene.text, "abc");
    EXPECT_EQ(scene.editor().wholeString(), "abcdef and more");
}

TEST(QueryInput, IsAsHighAsItsTextLaidOutAtTheWidthItIsGiven) {
    // The height the owner lays the field out at.
    const auto wanted = [](const QueryScene& scene) { return scene.input->sizeHint().height(); };
    const std::string line = "Empty the trash";
    QueryScene early(std::nullopt, "Ask anything", line); // the text given before the field was ever laid out
    early.show();
    QueryScene late;
    late.show();
    late.setTextByOwner(line);
    OffscreenApplication::drain();
    const int oneLine = wanted(late);
    // Less than two line spacings leaves room for just one line, which makes this height a fair
    // yardstick for the checks below.
    EXPECT_LT(oneLine, 2 * late.editor().fontMetrics().lineSpacing());
    // A field that kept a height measured before it had its real width could still count wrapped
    // lines here; text given early or late must come to the same.
    EXPECT_EQ(wanted(early), oneLine);

    // Narrowed, the text wraps and the field grows; widened again, it is one line high once more.
    early.window.resize(80, 240);
    OffscreenApplication::drain();
    EXPECT_GT(wanted(early), oneLine);
    early.window.resize(320, 240);
    OffscreenApplication::drain();
    EXPECT_EQ(wanted(early), oneLine);
}

TEST(QueryInput, TheShortFormDropsItsSizeAndUsesTheDefaultStyle) {
    // The text is declared before the window and so outlives the input, whose closures hold a
    // reference to it.
    std::string text;
    auto focus = NSTextEditor::FocusRequests::makeStream();
    QWidget window;
    auto* input = new QueryInput(
        Binding<std::string>([&] { return text; }, [&](std::string value) { text = value; }), "short", "", "Ask",
        std::nullopt, focus.stream, [] { return true; }, {}, {}, {}, [] {}, &window);
    window.resize(300, 100);
    // The window has no layout here, so the input gets its size by hand.
    input->resize(300, 60);
    OffscreenApplication::show(window);
    OffscreenApplication::keyClicks(input->editorView(), "hello");
    OffscreenApplication::drain();
    EXPECT_EQ(text, "hello");
    // By now text has been typed and laid out, yet the size still has its default value: this form
    // takes no size binding and keeps no measurement.
    EXPECT_EQ(input->querySize().get(), Size{});
    EXPECT_EQ(input->style(), QueryInputStyle::defaultStyle());
    focus.continuation.finish();
}

/// Counts what input tracking hears of each field.
class CountingTracker final : public RuvoUIExtensions::InputFocusTrackable {
public:
    void inputFocusChanged(const std::string&, bool isFocused, const Platform::Views::Rect&) override {
        // Keeps just the flag, in order of arrival, so a test can follow the focus as it comes and
        // goes.
        focus.push_back(isFocused);
    }
    void inputFrameChanged(const std::string&, const Platform::Views::Rect&) override {}
    void inputAppeared(const std::string& inputID) override { appeared.push_back(inputID); }
    void inputDisappeared(const std::string&) override {}
    void inputValueChanged(const std::string& inputID, const Platform::Views::Rect&) override {
        changed.push_back(inputID);
    }
    std::vector<std::string> appeared;
    std::vector<std::string> changed;
    std::vector<bool> focus;
};

TEST(QueryInput, TellsInputTrackingOfEachTextChangeAndOfTheEditorsFocus) {
    QueryScene scene;
    auto tracker = std::make_shared<CountingTracker>();
    // Has to come before show(); otherwise the report that the field appeared would find no
    // tracker to go to.
    Platform::Views::setEnvironmentValue(scene.window, RuvoUIExtensions::inputFocusTracker,
                                         std::shared_ptr<RuvoUIExtensions::InputFocusTrackable>(tracker));
    scene.show();
    EXPECT_EQ(tracker->appeared, std::vector<std::string>{"query"});
    OffscreenApplication::keyClicks(scene.editor(), "a");
    // The first report is awaited before the next change is made, so one report cannot stand for
    // both changes.
    ASSERT_TRUE(processUntil([&] { return tracker->changed.size() >= 1; }));
    scene.setTextByOwner("");
    ASSERT_TRUE(processUntil([&] { return tracker->changed.size() >= 2; }));
    EXPECT_EQ(tracker->changed.front(), "query");

    // The editor's focus is the field's.
    scene.focus.continuation.yield({});
    ASSERT_TRUE(processUntil([&] { return !tracker->focus.empty(); }));
    EXPECT_EQ(tracker->focus.back(), true);
    scene.other->setFocus();
    ASSERT_TRUE(processUntil([&] { return tracker->focus.size() >= 2; }));
    EXPECT_EQ(tracker->focus.back(), false);
}

TEST(QueryInput, ReturnSubmitsOnlyPlainAndFocusedAndOncePerRepeat) {
    QueryScene scene;
    scene.show();
    // The editor does not have the keyboard yet; the field counts as focused from being shown, and
    // that is enough for Return to submit.
    scene.send(Qt::Key_Return);
    EXPECT_EQ(scene.submits, 1);
    scene.shouldHandle = false;
    // With the owner declining, the key is swallowed: it neither submits nor falls through to the
    // editor as a line break. Enter on the keypad is treated the same.
    scene.send(Qt::Key_Return);
    scene.send(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(scene.submits, 1);
    EXPECT_EQ(scene.text, ""); // consumed: no line went in

    scene.shouldHandle = true;
    for (int repeat = 0; repeat < 3; ++repeat) {
        scene.send(Qt::Key_Return, Qt::NoModifier, true);
    }
    // One submit from before and one for each of the three repeats: a held key is not reduced to a
    // single submit.
    EXPECT_EQ(scene.submits, 4);

    scene.send(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(scene.submits, 4);
    EXPECT_EQ(scene.text, "\n"); // the editor inserted the line

    // Focus gone from the editor: Return is the editor's own again.
    scene.focus.continuation.yield({});
    ASSERT_TRUE(processUntil([&] { return scene.editor().hasFocus(); }));
    scene.other->setFocus();
    OffscreenApplication::drain();
    // The other field had the keyboard at the start as well, and the input still counted as
    // focused. It is the editor gaining focus and then losing it that turns the state off.
    EXPECT_FALSE(scene.input->inputIsFocused());
    scene.send(Qt::Key_Return);
    EXPECT_EQ(scene.submits, 4);
    // The first line feed came from Shift+Return, the second from this plain Return, which the
    // unfocused field left to the editor.
    EXPECT_EQ(scene.text, "\n\n");
}

TEST(QueryInput, ATextThatOverflowsTheFieldShowsItsCaretAfterAPasteATypedLineOrAMove) {
    const auto caretInSight = [](QueryScene& scene) {
        auto* area = scene.input->findChild<QScrollArea*>();
        NSTextEditorView& editor = scene.editor();
        // The caret's rectangle is relative to the editor's viewport, so it is mapped into the
        // scroll area's viewport before the two are compared. The scroll bar's maximum must be
        // above 0, or a text that fits would pass without any scrolling.
        const QRect caret = editor.cursorRect().translated(editor.viewport()->mapTo(area->viewport(), QPoint()));
        return area->verticalScrollBar()->maximum() > 0 && area->viewport()->rect().contains(caret);
    };
    const std::string lines = "The caches\nThe logs\nThe trash\nThe downloads\nThe mail\nThe photos\n";
    {
        SCOPED_TRACE("pasted");
        QueryScene scene;
        scene.input->setMaximumHeight(60); // the owner's layout stops it
        scene.show();
        scene.editor().setFocus();
        // Twice six lines and a last one make 13, far more than 60 pixels can show.
        scene.pasteboard.setData(Platform::Foundation::Data::fromString(lines + lines + "And the rest"),
                                 Platform::Pasteboard::PasteboardType::string());
        OffscreenApplication::keyClick(scene.editor(), Qt::Key_V, Qt::ControlModifier);
        OffscreenApplication::drain();
        EXPECT_TRUE(caretInSight(scene));
        // Back to the start and up from the end: the caret is scrolled to, and what is typed there shows.
        OffscreenApplication::keyClick(scene.editor(), Qt::Key_Home, Qt::ControlModifier);
        OffscreenApplication::drain();
        EXPECT_TRUE(caretInSight(scene)) << "at the start";
        OffscreenApplication::keyClick(scene.editor(), Qt::Key_End, Qt::ControlModifier);
        // Six up from the last of 13 lines is the seventh, in the middle of the text, so being
        // scrolled to either end would not bring it into sight.
        for (int line = 0; line < 6; ++line) {
            OffscreenApplication::keyClick(scene.editor(), Qt::Key_Up);
        }
        OffscreenApplication::drain();
        EXPECT_TRUE(caretInSight(scene)) << "six lines up";
    }
    {
        SCOPED_TRACE("typed");
        QueryScene scene;
        scene.input->setMaximumHeight(60);
        scene.show();
        scene.editor().setFocus();
        // Leaves eight lines of text with the caret on an empty ninth. Draining in each round lets
        // the field grow and scroll line by line, as it does under a person's typing.
        for (int line = 0; line < 8; ++line) {
            OffscreenApplication::keyClicks(scene.editor(), "line");
            scene.send(Qt::Key_Return, Qt::ShiftModifier);
            OffscreenApplication::drain();
        }
        EXPECT_TRUE(caretInSight(scene));
    }
}

} // namespace
} // namespace RuvoDesignKit
