/*
 * Drives the text editor with key, mouse, paste and focus events in an offscreen window and checks
 * what reaches its owner. EditorScene plays that owner: it holds the text, the suggestion and the
 * flags, hands them over as a new NSTextEditor value, and records what the callbacks report. A
 * test changes a member and updates the host, or sends an event to the view, and then compares the
 * two sides. The view's whole string is the typed text followed by the suggestion, while the
 * binding holds the typed text alone. Some reports come late, so whether a test drains the event
 * loop before a check matters.
 */
#include <RuvoDesignKit/Input/QueryInputStyle.hpp>
#include <RuvoDesignKit/Input/Widgets/NSTextEditor.hpp>
#include <RuvoDesignKit/Input/Widgets/NSTextEditorView.hpp>
#include <RuvoDesignKit/Tokens/AppColor.hpp>
#include <RuvoDesignKit/Widgets/Tokens/QtConversions.hpp>

#include <RuvoUIExtensions/Widgets/Hosting/CommandShortcutHostingView.hpp>

#include <Platform/Pasteboard/Testing/RecordingPasteboard.hpp>
#include <Platform/Views/BuiltInEnvironment.hpp>
#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>
#include <Platform/Views/Widgets/WidgetEnvironment.hpp>

#include <RuvoDesignKit/Widgets/Tests/ProcessUntil.hpp>

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace RuvoDesignKit {
namespace {

using Platform::Foundation::Data;
using Platform::Foundation::URL;
using Platform::Pasteboard::PasteboardType;
using Platform::Pasteboard::RecordingPasteboard;
using Platform::Views::Binding;
using Platform::Views::OffscreenApplication;

/// An editor bound to `text` in a window whose first focus goes to another field.
struct EditorScene {
    // The closures made by value() reach these members through `this`, so the scene has to stay at
    // one address for as long as the host lives.
    std::string text;
    bool focused = false;
    std::string suggestion;
    bool enabled = true;
    std::vector<std::string> changes;
    // The tests look at the last entry alone, which leaves open how many selection reports a
    // single edit makes.
    std::vector<std::size_t> selections;
    std::vector<std::vector<URL>> pasted;
    int emptyBackspaces = 0;
    NSTextEditor::FocusRequests::Parts focus = NSTextEditor::FocusRequests::makeStream();
    // Declared before the window and the host, so it is destroyed after both and the view never
    // outlives the pasteboard it was given.
    RecordingPasteboard pasteboard;
    QWidget window;
    // A child of the window, which deletes it. It takes the first focus, so a test decides when
    // the editor gets the keyboard.
    QLineEdit* other = new QLineEdit(&window);
    std::unique_ptr<NSTextEditorHost> host;

    explicit EditorScene(std::string initial = "", std::string initialSuggestion = "")
        : text(std::move(initial)), suggestion(std::move(initialSuggestion)) {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(other);
        host = std::make_unique<NSTextEditorHost>(value(), &window);
        layout->addWidget(&view());
        layout->addStretch();
        view().setPasteboard(pasteboard);
        window.resize(300, 300);
        OffscreenApplication::show(window);
        other->setFocus();
        // Lets the late report of the initial text arrive. `changes` therefore holds one entry
        // when a test begins, and tests that count later reports clear it first.
        OffscreenApplication::drain();
    }
    ~EditorScene() {
        // The order matters: the stream ends first, then the host goes while the window and the
        // members its callbacks write to are still alive.
        focus.continuation.finish();
        host.reset();
    }

    // Takes a snapshot of the suggestion and the enabled flag, but passes the text and the focus
    // as bindings that read the members when asked. A new suggestion or flag thus reaches the view
    // only with another value. The revision stays 0 throughout, so a replaced text has to be
    // noticed without it.
    NSTextEditor value() {
        return NSTextEditor{
            .text = Binding<std::string>([this] { return text; }, [this](std::string value) { text = value; }),
            .inlineAutocompletionText = suggestion,
            .textRevision = 0,
            .textFont = QueryInputStyle::defaultStyle().textFont,
            .textColor = AppColor::Text::primary(),
            .inlineAutocompletionTextColor = AppColor::Text::secondary(),
            .caretColor = std::nullopt,
            .onFilePasted = [this](std::vector<URL> files) { pasted.push_back(std::move(files)); },
            .onEmptyBackspace = [this] { ++emptyBackspaces; },
            .onCompositionChange = {},
            .onTextChange = [this](const std::string& value) { changes.push_back(value); },
            .onSelectionChange = [this](std::size_t location) { selections.push_back(location); },
            .isFocused = Binding<bool>([this] { return focused; }, [this](bool value) { focused = value; }),
            .focus = focus.stream,
            .isEnabled = enabled,
            .accessibilityIdentifier = std::string("editor"),
        };
    }
    /// A new value from the owner.
    void update() {
        host->update(value());
        OffscreenApplication::drain();
    }
    NSTextEditorView& view() const { return host->view(); }
    /// Where the view draws the character at `position`.
    QPoint pointAt(int position) const {
        // A cursor of its own on the document leaves the view's caret alone. The rectangle marks
        // the place before the character, and one pixel to the right falls on the character
        // itself. The result is in viewport coordinates, so mouse events built from it go to the
        // viewport.
        QTextCursor cursor(view().document());
        cursor.setPosition(position);
        return view().cursorRect(cursor).center() + QPoint(1, 0);
    }
};

TEST(NSTextEditor, ANewEditorShowsItsBoundTextAndReportsItOnceLater) {
    EditorScene scene("hi", " there");
    EXPECT_EQ(scene.view().wholeString(), "hi there");
    // A range is a location and a length: the caret stands at 2, after "hi", and not at 8, the end
    // of the whole string.
    EXPECT_EQ(scene.view().selectedRange(), (TextRange{2, 0}));
    EXPECT_EQ(scene.changes, std::vector<std::string>{"hi"});
    EXPECT_EQ(scene.view().objectName(), "editor");
    EXPECT_FALSE(scene.view().acceptRichText());
}

TEST(NSTextEditor, TypingGoesBeforeTheSuggestionAndIsReportedAtOnce) {
    EditorScene scene("hi", " there");
    scene.changes.clear();
    scene.view().setFocus();
    OffscreenApplication::keyClicks(scene.view(), "x");
    EXPECT_EQ(scene.view().wholeString(), "hix there");
    EXPECT_EQ(scene.text, "hix");
    // The view's own `text` also leaves the suggestion out; only wholeString() includes it.
    EXPECT_EQ(scene.view().text, "hix");
    EXPECT_EQ(scene.changes, std::vector<std::string>{"hix"});
    ASSERT_FALSE(scene.selections.empty());
    EXPECT_EQ(scene.selections.back(), 3U);
    OffscreenApplication::drain();
    EXPECT_EQ(scene.changes.size(), 1U); // no second, late report of the same text
}

TEST(NSTextEditor, TheFirstCharacterBeforeASuggestionTakesTheTypedLook) {
    // With no text typed yet, the new character has no typed neighbour to take its format from;
    // the only format next to it is the suggestion's.
    EditorScene scene("", "suggested");
    scene.view().setFocus();
    OffscreenApplication::keyClicks(scene.view(), "a");
    EXPECT_EQ(scene.text, "a");
    QTextCursor cursor(scene.view().document());
    // QTextCursor::charFormat() describes the character before the cursor, so position 1 reads the
    // typed "a" and position 2 the "s" of the suggestion.
    cursor.setPosition(1);
    const QColor typed = cursor.charFormat().foreground().color();
    cursor.setPosition(2);
    const QColor suggested = cursor.charFormat().foreground().color();
    EXPECT_NE(typed, suggested);
}

TEST(NSTextEditor, TheTextTakesTheColoursOfTheSchemeTheEditorSeesWhenItChanges) {
    using Platform::Views::BuiltInEnvironment;
    using Platform::Views::ColorScheme;
    EditorScene scene("hi", " there");
    const auto colourAt = [&](int position) {
        QTextCursor cursor(scene.view().document());
        cursor.setPosition(position);
        return cursor.charFormat().foreground().color();
    };
    // Going back to dark at the end shows that the colours follow later changes too, and not just
    // the first one.
    for (const auto scheme : {ColorScheme::dark, ColorScheme::light, ColorScheme::dark}) {
        Platform::Views::setEnvironmentValue(scene.window, BuiltInEnvironment::colorScheme, scheme);
        // The format read is that of the character before the position: 2 gives the "i", the last
        // typed one, 3 the blank that opens the suggestion, and 8 its final letter.
        EXPECT_EQ(colourAt(2), toQColor(AppColor::Text::primary(), scheme));
        EXPECT_EQ(colourAt(3), toQColor(AppColor::Text::secondary(), scheme));
        EXPECT_EQ(colourAt(8), toQColor(AppColor::Text::secondary(), scheme));
    }
    // Gives the loop its meaning: if both schemes had the same primary colour, its checks on the
    // typed text could pass without any recolouring.
    EXPECT_NE(toQColor(AppColor::Text::primary(), ColorScheme::dark),
              toQColor(AppColor::Text::primary(), ColorScheme::light));
    EXPECT_EQ(scene.view().wholeString(), "hi there");
    EXPECT_EQ(scene.changes, std::vector<std::string>{"hi"}); // a change of colour is no edit
}

TEST(NSTextEditor, TheCaretAndTheSelectionStayOutOfTheSuggestion) {
    EditorScene scene("hi", " there");
    scene.view().setFocus();
    // Position 5 lies inside " there", so an unrestrained caret would land there; it goes to 2,
    // where the typed text ends.
    OffscreenApplication::click(*scene.view().viewport(), scene.pointAt(5));
    EXPECT_EQ(scene.view().selectedRange(), (TextRange{2, 0}));
    EXPECT_EQ(scene.selections.back(), 2U);

    // The caret already stands at the boundary, and the key must not step over it.
    OffscreenApplication::keyClick(scene.view(), Qt::Key_Right);
    EXPECT_EQ(scene.view().selectedRange(), (TextRange{2, 0}));

    // A drag from the first character into the suggestion: moved back by the overlap, cut to the text.
    QTest::mousePress(scene.view().viewport(), Qt::LeftButton, {}, scene.pointAt(1));
    QTest::mouseMove(scene.view().viewport(), scene.pointAt(5));
    QTest::mouseRelease(scene.view().viewport(), Qt::LeftButton, {}, scene.pointAt(5));
    // The drag covers 1 to 5, which is three past the end of the text at 2. Moving it back by
    // three stops at 0, and cutting its length of 4 to the text leaves {0, 2}. So the "h" is
    // selected although the drag began behind it.
    EXPECT_EQ(scene.view().selectedRange(), (TextRange{0, 2}));
    EXPECT_EQ(scene.view().wholeString(), "hi there");
}

TEST(NSTextEditor, ASuggestionOnlyChangeKeepsTheSelectionAndReportsNothing) {
    EditorScene scene("hello", " world");
    scene.changes.clear();
    // Selects "ell", a range away from both ends, so a refresh that collapsed the selection or
    // sent the caret to the end would show.
    scene.view().setSelectedRange({1, 3});
    scene.suggestion = " folks!";
    scene.update();
    EXPECT_EQ(scene.view().wholeString(), "hello folks!");
    EXPECT_EQ(scene.view().selectedRange(), (TextRange{1, 3}));
    EXPECT_TRUE(scene.changes.empty());
    EXPECT_EQ(scene.text, "hello");
}

TEST(NSTextEditor, AnOutsideReplacementIsReportedOnceAndLater) {
    EditorScene scene("draft", " and more");
    scene.changes.clear();
    scene.text = ""; // the owner clears the field after a submit
    // Goes to the host directly, because scene.update() also drains the event loop, and then a
    // late report could not be told from an immediate one.
    scene.host->update(scene.value());
    EXPECT_TRUE(scene.changes.empty()); // not yet
    // The caret stood at 5, after "draft"; with the text gone, the only place left outside the
    // suggestion is 0.
    EXPECT_EQ(scene.view().selectedRange(), (TextRange{0, 0}));
    EXPECT_EQ(scene.view().wholeString(), " and more");
    OffscreenApplication::drain();
    EXPECT_EQ(scene.changes, std::vector<std::string>{""});

    scene.suggestion = " again";
    scene.update(); // the same text again
    EXPECT_EQ(scene.changes.size(), 1U);
    // A refresh is no undoable step.
    EXPECT_FALSE(scene.view().canUndo());

    // A key typed before the late report is reported at once, and the report of the text it built on stays away.
    scene.changes.clear();
    scene.text = "sent";
    scene.host->update(scene.value());
    scene.view().setFocus();
    OffscreenApplication::keyClicks(scene.view(), "!");
    OffscreenApplication::drain();
    EXPECT_EQ(scene.changes, std::vector<std::string>{"sent!"});
}

TEST(NSTextEditor, TypingStaysUndoableAcrossSuggestionAndSchemeChangesUntilTheOwnerReplacesTheText) {
    using Platform::Views::BuiltInEnvironment;
    using Platform::Views::ColorScheme;
    EditorScene scene("", " there");
    scene.view().setFocus();
    OffscreenApplication::keyClicks(scene.view(), "hello");
    // The owner follows the text with a new suggestion; the window turns dark.
    scene.suggestion = " world";
    scene.update();
    Platform::Views::setEnvironmentValue(scene.window, BuiltInEnvironment::colorScheme, ColorScheme::dark);
    OffscreenApplication::drain();
    ASSERT_EQ(scene.view().wholeString(), "hello world");

    // The five letters were typed in one run, so a single undo removes them all. The suggestion is
    // no part of the history: it stays " world", although " there" was showing while the letters
    // went in.
    OffscreenApplication::keyClick(scene.view(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(scene.view().wholeString(), " world");
    EXPECT_EQ(scene.text, "");
    EXPECT_EQ(scene.changes.back(), "");
    EXPECT_EQ(scene.view().selectedRange(), (TextRange{0, 0}));
    // Redo must write the text back through the binding as well, and put the caret at 5, before
    // the suggestion.
    OffscreenApplication::keyClick(scene.view(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(scene.view().wholeString(), "hello world");
    EXPECT_EQ(scene.text, "hello");
    EXPECT_EQ(scene.view().selectedRange(), (TextRange{5, 0}));

    // Backspaces undo as one run; the typing before them stays.
    OffscreenApplication::keyClick(scene.view(), Qt::Key_Backspace);
    OffscreenApplication::keyClick(scene.view(), Qt::Key_Backspace);
    EXPECT_EQ(scene.text, "hel");
    OffscreenApplication::keyClick(scene.view(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(scene.text, "hello");

    // The owner replacing the text (a submit clears it) starts the history over.
    scene.text = "";
    scene.update();
    // Had the old history survived, this key would bring "hello" back into a field the owner has
    // just emptied.
    OffscreenApplication::keyClick(scene.view(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(scene.view().wholeString(), " world");
    EXPECT_FALSE(scene.view().canUndo());
}

TEST(NSTextEditor, TheContextMenusUndoAndRedoGoToTheViewsHistory) {
    EditorScene scene("", " there");
    scene.view().setFocus();
    OffscreenApplication::keyClicks(scene.view(), "hi");
    const auto menuAction = [&](const char* name) -> QAction* {
        // The event goes to the viewport, and the menu it opens is then picked up as the active
        // popup. The action is a child of that menu, so callers trigger it before they close the
        // popup.
        QContextMenuEvent press(QContextMenuEvent::Mouse, QPoint(2, 2),
                                scene.view().viewport()->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(scene.view().viewport(), &press);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // A gtest ASSERT returns without a value, which a lambda with a result cannot do. A
        // missing menu is noted here, and the null handed back stops the test at the caller's
        // ASSERT_NE.
        EXPECT_NE(menu, nullptr);
        QAction* found = menu ? menu->findChild<QAction*>(name) : nullptr;
        return found;
    };
    QAction* undo = menuAction("edit-undo");
    ASSERT_NE(undo, nullptr);
    EXPECT_TRUE(undo->isEnabled());
    undo->trigger();
    QApplication::activePopupWidget()->close();
    EXPECT_EQ(scene.text, "");
    QAction* redo = menuAction("edit-redo");
    ASSERT_NE(redo, nullptr);
    EXPECT_TRUE(redo->isEnabled());
    redo->trigger();
    QApplication::activePopupWidget()->close();
    EXPECT_EQ(scene.text, "hi");
}

TEST(NSTextEditor, AHostsUndoCommandTakesTheViewsHistory) {
    // There is no NSTextEditorHost in this test: the view's members are set by hand, and
    // refreshTextStorage() is what brings them into the document.
    auto* view = new NSTextEditorView;
    view->inlineAutocompletionText = " there";
    view->refreshTextStorage();
    RuvoUIExtensions::CommandShortcutHostingView hosting(view);
    hosting.resize(300, 100);
    OffscreenApplication::show(hosting);
    view->setFocus();
    OffscreenApplication::keyClicks(*view, "hello");
    // What the owner does after the typing: the text is taken over, the suggestion follows it.
    view->text = "hello";
    view->inlineAutocompletionText = " world";
    view->refreshTextStorage();

    OffscreenApplication::keyClick(*view, Qt::Key_Z, Qt::ControlModifier);
    // Without this check, the undo below might have come from the view's own key handling and
    // would prove nothing about the hosting view.
    ASSERT_NE(hosting.undoHandler(), nullptr) << "the host took the command";
    EXPECT_EQ(view->wholeString(), " world");
    OffscreenApplication::keyClick(*view, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(view->wholeString(), "hello world");
}

TEST(NSTextEditor, PasteHandsFilesToTheOwnerAndInsertsEverythingElseAsPlainText) {
    EditorScene scene("ab");
    scene.view().setFocus();
    scene.pasteboard.setData(Data::fromString("file:///tmp/one.txt\r\nfile:///tmp/two.png\r\n"),
                             PasteboardType::fileURL());
    // The same copy also offers a string. If it were inserted besides the files being handed over,
    // the text would read "abone.txt".
    scene.pasteboard.setData(Data::fromString("one.txt"), PasteboardType::string());
    OffscreenApplication::keyClick(scene.view(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(scene.pasted.size(), 1U);
    ASSERT_EQ(scene.pasted[0].size(), 2U);
    EXPECT_EQ(scene.pasted[0][0].path(), "/tmp/one.txt");
    EXPECT_EQ(scene.pasted[0][1].path(), "/tmp/two.png");
    EXPECT_EQ(scene.view().wholeString(), "ab");

    scene.pasteboard.clearContents();
    // The type says file URL but the address is not a file's, so it has to go in as text and leave
    // `pasted` at one entry.
    scene.pasteboard.setData(Data::fromString("https://example.com/\r\n"), PasteboardType::fileURL());
    scene.pasteboard.setData(Data::fromString("https://example.com/"), PasteboardType::string());
    OffscreenApplication::keyClick(scene.view(), Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(scene.text, "abhttps://example.com/");
    EXPECT_EQ(scene.pasted.size(), 1U);

    // The context menu's Paste goes the same way, whatever the toolkit's clipboard holds.
    scene.pasteboard.clearContents();
    // Both forms are offered; the plain string has to win, with no markup or bold format going in.
    scene.pasteboard.setData(Data::fromString("<b>bold</b>"), PasteboardType::html());
    scene.pasteboard.setData(Data::fromString("bold"), PasteboardType::string());
    QGuiApplication::clipboard()->setText("clipboard");
    // Selects "ab", so the paste replaces it and the rest of the text stays behind "bold".
    scene.view().setSelectedRange({0, 2});
    // Calling through the base type picks QTextEdit's own paste(), even if the view declares one
    // of the same name.
    static_cast<QTextEdit&>(scene.view()).paste();
    EXPECT_EQ(scene.text, "boldhttps://example.com/");
}

TEST(NSTextEditor, EveryCharacterTypedOrPastedIsReadAsItWentIn) {
    // A no-break space, a narrow one, and an emoji joined by a zero-width joiner.
    const std::string special = "10\u00A0Go\u202F!\U0001F469\u200D\U0001F4BB";
    EditorScene scene;
    scene.view().setFocus();
    // Typed one code point a key, as a layout that has them types them.
    for (const char32_t codePoint : QString::fromStdString(special).toUcs4()) {
        // The key text is built from a whole code point, since an emoji such as U+1F469 takes two
        // UTF-16 units and one key per unit would send halves of a pair.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUcs4(&codePoint, 1));
        QCoreApplication::sendEvent(&scene.view(), &press);
    }
    // QTextDocument::toPlainText() turns a no-break space into an ordinary one, so a text read
    // that way would not match here.
    EXPECT_EQ(scene.text, special);
    EXPECT_EQ(scene.view().wholeString(), special);

    // A line break typed with Shift and the line feeds of a paste are line feeds; a pasted line separator stays.
    OffscreenApplication::keyClick(scene.view(), Qt::Key_Return, Qt::ShiftModifier);
    scene.pasteboard.setData(Data::fromString(special + "\n\u2028x"), PasteboardType::string());
    OffscreenApplication::keyClick(scene.view(), Qt::Key_V, Qt::ControlModifier);
    // Qt's usual handling of Shift+Return puts in U+2028, the same character that is pasted here.
    // The two have to be told apart: the typed break reads as a line feed, the pasted separator as
    // itself.
    EXPECT_EQ(scene.text, special + "\n" + special + "\n\u2028x");
    EXPECT_EQ(scene.changes.back(), scene.text);
}

TEST(NSTextEditor, BackspaceReportsAnEmptyFieldOnlyWithoutASuggestion) {
    EditorScene scene;
    scene.view().setFocus();
    OffscreenApplication::keyClick(scene.view(), Qt::Key_Backspace);
    EXPECT_EQ(scene.emptyBackspaces, 1);
    scene.suggestion = " suggestion";
    scene.update();
    // The typed text is empty this time too; the suggestion alone makes the difference, and the
    // key must not delete any of it.
    OffscreenApplication::keyClick(scene.view(), Qt::Key_Backspace);
    EXPECT_EQ(scene.emptyBackspaces, 1);
    EXPECT_EQ(scene.view().wholeString(), " suggestion");
}

TEST(NSTextEditor, ADisabledEditorIsNeitherEditableNorSelectableAndShowsTheArrow) {
    EditorScene scene("text");
    EXPECT_EQ(scene.view().viewport()->cursor().shape(), Qt::IBeamCursor);
    scene.enabled = false;
    // The flag is copied into the value, so the view learns of it only through this update.
    scene.update();
    EXPECT_TRUE(scene.view().isReadOnly());
    EXPECT_EQ(scene.view().textInteractionFlags(), Qt::NoTextInteraction);
    EXPECT_FALSE(scene.view().isCursorEnabled());
    // The pointer shape is read from the viewport, the child widget that covers a text edit's
    // contents and receives its mouse events.
    EXPECT_EQ(scene.view().viewport()->cursor().shape(), Qt::ArrowCursor);
    scene.enabled = true;
    scene.update();
    EXPECT_FALSE(scene.view().isReadOnly());
    EXPECT_TRUE(scene.view().textInteractionFlags() & Qt::TextSelectableByMouse);
    EXPECT_EQ(scene.view().viewport()->cursor().shape(), Qt::IBeamCursor);
}

TEST(NSTextEditor, OnlyAFocusRequestTakesKeyboardFocusAndPutsTheCaretAtTheEnd) {
    EditorScene scene("hello", " world");
    ASSERT_TRUE(scene.other->hasFocus());
    scene.focused = true; // the binding alone moves nothing
    scene.update();
    EXPECT_FALSE(scene.view().hasFocus());

    // Moves the caret off the end, so that finding it at 5 later can only be the work of the focus
    // request.
    scene.view().setSelectedRange({1, 0});
    scene.focus.continuation.yield({});
    // A task takes the request from the stream, so focus arrives some event loop rounds after the
    // yield and has to be waited for.
    ASSERT_TRUE(processUntil([&] { return scene.view().hasFocus(); }));
    EXPECT_TRUE(scene.focused);
    EXPECT_EQ(scene.view().selectedRange(), (TextRange{5, 0}));

    scene.other->setFocus();
    OffscreenApplication::drain();
    EXPECT_FALSE(scene.focused); // the end of editing
    // Nothing calls update() after this line, so the new text has to be read through the binding
    // when the focus request is served. The caret then goes to 6, the end of "hello!", and not to
    // the old end at 5.
    scene.text = "hello!";
    scene.focus.continuation.yield({});
    ASSERT_TRUE(processUntil([&] { return scene.view().hasFocus(); }));
    EXPECT_EQ(scene.view().wholeString(), "hello! world");
    EXPECT_EQ(scene.view().selectedRange(), (TextRange{6, 0}));
}

TEST(NSTextEditor, TheHeightFollowsTheLaidOutLines) {
    EditorScene scene("one\ntwo");
    const int lineHeight = QFontMetrics(scene.view().document()->defaultFont()).lineSpacing();
    const int two = scene.view().height();
    EXPECT_EQ(two, scene.view().heightForWidth(scene.view().width()));
    // The few pixels of tolerance allow for line heights that differ slightly from the font's line
    // spacing; they are far less than a line, so a missing line would still show.
    EXPECT_NEAR(two, 2 * lineHeight, 3);
    EXPECT_EQ(scene.view().sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    EXPECT_EQ(scene.view().sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);

    scene.text = "1\n2\n3\n4\n5";
    scene.update();
    EXPECT_NEAR(scene.view().height(), 5 * lineHeight, 5);
    EXPECT_EQ(scene.view().height(), scene.view().heightForWidth(scene.view().width()));
}

TEST(NSTextEditor, APastedLongTextIsLaidOutOnlyAtTheViewsWidthWhileAShortOneIsMeasuredAtAnyWidth) {
    EditorScene scene("one two three four five six seven eight nine ten");
    const int own = scene.view().width();
    // This short text is really laid out again for the question: at 60 pixels it wraps into more
    // lines than at the view's own width.
    EXPECT_GT(scene.view().heightForWidth(60), scene.view().heightForWidth(own));

    // A paste of a long reply with emoji: a second layout at a width the view does not have would cost the paste's
    // event as much again, for a height the view's resize answers anyway.
    std::string reply;
    while (reply.size() < 70000) {
        // The loop counts UTF-8 bytes, the document UTF-16 units. A row has 39 bytes but 35 units,
        // so 1795 rows make 70005 bytes and 62825 units.
        reply += "| a row of words in a cell | \U0001F9F9\u2728 |\n";
    }
    scene.view().setFocus();
    scene.pasteboard.setData(Data::fromString(reply), PasteboardType::string());
    OffscreenApplication::keyClick(scene.view(), Qt::Key_V, Qt::ControlModifier);
    // The rest of the test means something only at or above the limit, so it stops here if the
    // pasted text falls short of it.
    ASSERT_GE(scene.view().document()->characterCount(), NSTextEditorView::measuredCopyLimit);
    const int height = scene.view().heightForWidth(own);
    EXPECT_GT(height, 100 * QFontMetrics(scene.view().document()->defaultFont()).lineSpacing());
    // Unlike the short text above, the long one gets the same answer for 60 pixels as for its own
    // width: the height of the layout it already has.
    EXPECT_EQ(scene.view().heightForWidth(60), height);

    // At the width asked, the text is laid out there, once.
    scene.view().setFixedWidth(120);
    OffscreenApplication::drain();
    EXPECT_GT(scene.view().heightForWidth(120), height);
    // Once the view has the width asked about, the answer is the document's own height, rounded up
    // so that no part of the last line is cut off.
    EXPECT_EQ(scene.view().heightForWidth(120), static_cast<int>(std::ceil(scene.view().document()->size().height())));
}

} // namespace
} // namespace RuvoDesignKit
