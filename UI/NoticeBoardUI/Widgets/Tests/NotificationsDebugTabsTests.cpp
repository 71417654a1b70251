/*
 * Drives the Storage, Modal and Apps tabs of the debug console, its JSON editor, its folder dialog
 * and its factory through clicks, keystrokes and direct model changes on an offscreen application.
 * The tab tests make a model from a harness, put a widget over it, and compare what the widget
 * shows with what the model, the storage file or the harness's scripted core, picker and workspace
 * recorded. Changes run both ways between widget and model. Where a drain stands between an action
 * and its check, it lets queued updates run first, so moving a check above its drain may read the
 * old state.
 */
#include <NoticeBoardUI/Common/Sources/DebugConsole/NotificationsDebugController.hpp>
#include <NoticeBoardUI/Common/Sources/DebugConsole/ShowNotificationsDebugMenu.hpp>
#include <NoticeBoardUI/Common/Sources/DebugConsole/StorageTabContent.hpp>
#include <NoticeBoardUI/Common/Sources/DebugConsole/Widgets/AppTargetingTab.hpp>
#include <NoticeBoardUI/Common/Sources/DebugConsole/Widgets/AutoModalSection.hpp>
#include <NoticeBoardUI/Common/Sources/DebugConsole/Widgets/CodeTextEditor.hpp>
#include <NoticeBoardUI/Common/Sources/DebugConsole/Widgets/DebugStyle.hpp>
#include <NoticeBoardUI/Common/Sources/DebugConsole/Widgets/FileDialogFolderPicker.hpp>
#include <NoticeBoardUI/Common/Sources/DebugConsole/Widgets/ModalOverrideTab.hpp>
#include <NoticeBoardUI/Common/Sources/DebugConsole/Widgets/NotificationsDebugWindow.hpp>
#include <NoticeBoardUI/Common/Sources/DebugConsole/Widgets/StatusBadge.hpp>
#include <NoticeBoardUI/Common/Sources/DebugConsole/Widgets/StatusBar.hpp>
#include <NoticeBoardUI/Common/Sources/DebugConsole/Widgets/StorageTab.hpp>

#include <NoticeBoardUI/Testing/DebugConsoleHarness.hpp>

#include <Platform/Pasteboard/Testing/RecordingPasteboard.hpp>
#include <Platform/Pasteboard/Widgets/ClipboardPasteboard.hpp>
#include <Platform/Preferences/CommonSettingsKeys.hpp>
#include <Platform/Publishers/NotificationCenter.hpp>
#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace NoticeBoardUI;
using Platform::Views::OffscreenApplication;
using Testing::debugNotification;
using Keys = Platform::Preferences::CommonSettingsKeys::Notifications;

// QLabel::text() returns a copy, so the removal leaves the label itself untouched. The result is
// UTF-8 and can be compared with a plain path or literal.
std::string text(const QLabel& label) {
    // Paths carry zero-width spaces where they may wrap.
    return label.text().remove(QChar(0x200B)).toStdString();
}

// Goes through the widget's foreground role, so it finds the colour whether a widget was given
// another role or another palette entry for its usual one.
QColor textColor(const QWidget& widget) {
    return widget.palette().color(widget.foregroundRole());
}

// Binary mode keeps line endings as stored, which the byte-for-byte comparisons need. A file that
// cannot be opened gives an empty string, just as an empty file does, so absence has to be checked
// with exists().
std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

/// A tab over a fresh console, shown.
template <typename Tab> struct Shown {
    // The model must exist before the tab, whose constructor takes it. Extra arguments bind as
    // lvalue references, so callers pass named objects and an ordinary temporary does not compile.
    template <typename... Extra> explicit Shown(Extra&... extra) {
        harness.make();
        OffscreenApplication::drain();
        tab = std::make_unique<Tab>(harness.model, extra...);
        tab->resize(700, 560);
        OffscreenApplication::show(*tab);
    }
    [[nodiscard]] NotificationsDebugViewModel& model() const { return *harness.model; }

    // Declared before the tab because members are destroyed in reverse order: the tab goes first,
    // while the model and the harness under it are still alive.
    Testing::DebugConsoleHarness harness;
    std::unique_ptr<Tab> tab;
};

// Follows one payload from the button to the editor, from there to the file and back to an empty
// array. The load button's enabled state is checked at each stage, since it depends on the text
// and not on whether a file exists.
TEST(StorageTab, LoadTestDataIsEnabledOnlyForABlankEditorAndThePayloadSavesAsTyped) {
    Platform::Pasteboard::RecordingPasteboard pasteboard;
    Testing::DebugConsoleHarness harness;
    harness.make();
    OffscreenApplication::drain();
    StorageTab tab(harness.model, pasteboard);
    tab.resize(700, 560);
    OffscreenApplication::show(tab);
    auto& model = *harness.model;
    auto& load = tab.loadTestDataButton();

    // No file: the two placeholder lines are not blank.
    EXPECT_FALSE(load.isEnabled());
    EXPECT_EQ(load.toolTip(), QStringLiteral("Clear the field to do that"));
    // Blank covers an empty array with or without whitespace inside it, and also text that is
    // nothing but whitespace.
    for (const char* blank : {"[]", "[ \n ]", "  \n"}) {
        model.setJsonText(blank);
        OffscreenApplication::drain();
        EXPECT_TRUE(load.isEnabled()) << blank;
        EXPECT_EQ(load.toolTip(), QStringLiteral("Load test data into the field"));
    }
    // An empty object counts as content, so the button must not offer to overwrite it.
    model.setJsonText("{}");
    OffscreenApplication::drain();
    EXPECT_FALSE(load.isEnabled());

    // Makes the text blank again so that the button is enabled; a click on a disabled button would
    // do nothing and the rest of the test would have no payload.
    model.setJsonText("[\n]");
    OffscreenApplication::drain();
    OffscreenApplication::click(load);
    OffscreenApplication::drain();
    EXPECT_EQ(tab.editor().toPlainText().toStdString(), StorageTabContent::testPayload);
    EXPECT_EQ(model.statusMessage().get(), "Loaded test data. Save to persist.");
    EXPECT_FALSE(load.isEnabled());
    // Loading stops at the editor and the model. The storage file is still absent until Save is
    // clicked.
    EXPECT_FALSE(std::filesystem::exists(harness.storageFile));

    OffscreenApplication::click(tab.saveButton());
    OffscreenApplication::drain();
    // The file must equal the payload byte for byte, which rules out a save that parses the JSON
    // and writes it out reformatted.
    EXPECT_EQ(readFile(harness.storageFile), StorageTabContent::testPayload);
    EXPECT_FALSE(tab.errorLine().isVisible());

    // Clearing leaves an empty array, which is blank again.
    OffscreenApplication::click(tab.clearButton());
    OffscreenApplication::drain();
    EXPECT_EQ(readFile(harness.storageFile), "[]");
    EXPECT_TRUE(load.isEnabled());
    // The first check shows that the button's text is drawn with the ButtonText entry, the second
    // that this entry holds red. Red in an entry the button does not draw with would fail the
    // first one.
    EXPECT_EQ(textColor(tab.clearButton()), tab.clearButton().palette().color(QPalette::ButtonText));
    EXPECT_EQ(tab.clearButton().palette().color(QPalette::ButtonText), debugColor(DebugColor::red, tab.clearButton()));
}

// Checks the line's visibility together with the editor's position, because a line that turned
// invisible but kept its place in the layout would pass the first check alone.
TEST(StorageTab, TheErrorLineStandsOnlyWhileTheModelHoldsAnError) {
    Platform::Pasteboard::RecordingPasteboard pasteboard;
    Testing::DebugConsoleHarness harness;
    harness.make();
    StorageTab tab(harness.model, pasteboard);
    OffscreenApplication::show(tab);
    EXPECT_FALSE(tab.errorLine().isVisible());
    // Holds the top of the editor while no error shows. The later positions are measured against
    // it.
    const int hintTop = tab.editor().y();

    // A bare true is well-formed JSON but not an array, and saving it is still reported under the
    // "Invalid JSON: " prefix. The words after the prefix are left open.
    harness.model->setJsonText("true");
    OffscreenApplication::click(tab.saveButton());
    OffscreenApplication::drain();
    EXPECT_TRUE(tab.errorLine().isVisible());
    EXPECT_TRUE(text(tab.errorLabel()).starts_with("Invalid JSON: "));
    EXPECT_EQ(textColor(tab.errorLabel()), debugColor(DebugColor::red, tab.errorLabel()));
    EXPECT_GT(tab.editor().y(), hintTop);

    // Reloading replaces the rejected text and clears the error, so the editor moves back up to
    // where it started.
    OffscreenApplication::click(tab.reloadButton());
    OffscreenApplication::drain();
    EXPECT_FALSE(tab.errorLine().isVisible());
    EXPECT_EQ(tab.editor().y(), hintTop) << "no gap is left";
}

TEST(CodeTextEditor, TypingWritesTheWholeTextAndKeepsTheCaret) {
    Platform::Pasteboard::RecordingPasteboard pasteboard;
    Testing::DebugConsoleHarness harness;
    harness.make();
    StorageTab tab(harness.model, pasteboard);
    OffscreenApplication::show(tab);
    harness.model->setJsonText("[\n  {}\n]");
    OffscreenApplication::drain();
    auto& editor = tab.editor();
    ASSERT_EQ(editor.toPlainText(), QStringLiteral("[\n  {}\n]"));

    QTextCursor cursor = editor.textCursor();
    // Position 5 in "[\n  {}\n]" lies between the braces: the bracket, the newline, two spaces and
    // the opening brace come before it. Five typed characters then move the caret to 10. An editor
    // that reset its text after each write to the model would lose that place.
    cursor.setPosition(5);
    editor.setTextCursor(cursor);
    editor.setFocus();
    OffscreenApplication::keyClicks(editor, QStringLiteral("\"a\":1"));
    OffscreenApplication::drain();
    EXPECT_EQ(harness.model->jsonText().get(), "[\n  {\"a\":1}\n]");
    EXPECT_EQ(editor.textCursor().position(), 10);
    // Undo stays available only if the keystrokes remain in the document's history; setting the
    // whole text anew would clear it.
    EXPECT_TRUE(editor.document()->isUndoAvailable());
    EXPECT_EQ(editor.lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_EQ(QFontInfo(editor.font()).family(), QStringLiteral("DejaVu Sans Mono"));

    // A change from elsewhere replaces the text.
    harness.model->reloadStorageFile();
    // The reload changes the model without passing through the editor, so this is the direction
    // from model to widget.
    OffscreenApplication::drain();
    EXPECT_EQ(editor.toPlainText().toStdString(), harness.model->jsonText().get());
}

// Qt's toPlainText() turns a no-break space into a plain space and U+2028 into a newline. An
// editor that wrote or compared through it would alter these characters in storage, or take an
// equal text for a changed one.
TEST(CodeTextEditor, WritesTheTextAsTypedAndKeepsTheCaretOnAnEqualText) {
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"no-break space", "{\"a\": \"x\u00A0y\"}"},
        {"line separator", "{\"a\": \"x\u2028y\"}"},
        {"both, over lines", "[\n  \"\u00A0\u2028\",\n  \"\u00A0\"\n]"},
        {"plain", "[\n  {}\n]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string stored = c.text;
        // The binding reads and writes the local string by reference, so the string is declared
        // before the editor and outlives it.
        CodeTextEditor editor(Platform::Views::Binding<std::string>(
            [&stored] { return stored; }, [&stored](std::string text) { stored = std::move(text); }));
        OffscreenApplication::show(editor);
        // A change of the model before the first keystroke, the text still the same.
        QTextCursor cursor = editor.textCursor();
        // Position 3 is neither the start nor the end of these texts, so a caret thrown to either
        // side by a reset would be noticed.
        cursor.setPosition(3);
        editor.setTextCursor(cursor);
        // Called by hand because a bare binding has no model to announce a change. With an equal
        // text it must leave the document alone, as setting the text again would send the caret to
        // the start.
        editor.updateFromBinding();
        EXPECT_EQ(editor.textCursor().position(), 3);

        cursor.movePosition(QTextCursor::End);
        editor.setTextCursor(cursor);
        editor.setFocus();
        OffscreenApplication::keyClicks(editor, QStringLiteral("!"));
        // One keystroke makes the editor write the whole text back. The special characters must
        // come through unchanged, with the mark added at the end.
        EXPECT_EQ(stored, c.text + "!");
    }
}

// Pastes twice: first data that offers no format, which must leave the text as it is, then real
// text, which shows that the same editor does accept a paste.
TEST(CodeTextEditor, APasteOfDataWithoutAFormatPastesNothing) {
    std::string stored = "[]";
    CodeTextEditor editor(Platform::Views::Binding<std::string>(
        [&stored] { return stored; }, [&stored](std::string text) { stored = std::move(text); }));
    // The caret starts at 0, so without this step the second paste would land in front of the
    // array instead of after it.
    editor.moveCursor(QTextCursor::End);
    // What the clipboard hands over when nobody owns it.
    QGuiApplication::clipboard()->setMimeData(new QMimeData);
    // The clipboard has taken ownership of the mime data, so the test does not delete it.
    editor.paste();
    EXPECT_EQ(editor.toPlainText(), QStringLiteral("[]"));
    QGuiApplication::clipboard()->setText(QStringLiteral("\n{}"));
    editor.paste();
    EXPECT_EQ(stored, "[]\n{}");
    // The clipboard belongs to the whole application, so it is emptied here to keep this text from
    // reaching a later test.
    QGuiApplication::clipboard()->clear();
}

TEST(StorageTab, ThePathRowCopiesThePlainPathAndShowsTheFile) {
    Platform::Pasteboard::RecordingPasteboard pasteboard;
    Testing::DebugConsoleHarness harness;
    harness.make();
    StorageTab tab(harness.model, pasteboard);
    OffscreenApplication::show(tab);
    // The helper strips the wrapping marks from the label before comparing. The pasteboard string
    // below is compared as it is, so a copy taken from the label's text would fail there.
    EXPECT_EQ(text(tab.pathLabel()), harness.storageFile.string());
    // Leaves room for at most two lines of the label's own font, however long the path is.
    EXPECT_LE(tab.pathLabel().maximumHeight(), 2 * QFontMetrics(tab.pathLabel().font()).lineSpacing());
    EXPECT_EQ(tab.copyPathButton().iconSize().width(), 12);

    OffscreenApplication::click(tab.copyPathButton());
    EXPECT_EQ(pasteboard.string(), harness.storageFile.string());
    OffscreenApplication::click(tab.showFileButton());
    ASSERT_EQ(harness.workspace->revealedSelections().size(), 1U);
    // The first index picks the reveal request, the second the file within it.
    EXPECT_EQ(harness.workspace->revealedSelections()[0][0].path(), harness.storageFile.string());
    OffscreenApplication::drain();
    // Neither copying nor revealing reports anything in the status line.
    EXPECT_EQ(harness.model->statusMessage().get(), std::nullopt);

    // Through the application's clipboard too.
    StorageTab general(harness.model, Platform::Pasteboard::general());
    // A second tab over the same model writes to the general pasteboard this time, and the result
    // is read back through Qt's clipboard to cover the real route.
    OffscreenApplication::show(general);
    OffscreenApplication::click(general.copyPathButton());
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), harness.storageFile.string());
}

// Starts without a folder, picks one through the scripted picker and then enables the override.
// The inspector box needs no folder, so it is enabled from the start.
TEST(ModalOverrideTab, ControlsThatNeedAFolderWaitForOne) {
    Shown<ModalOverrideTab> shown;
    auto& tab = *shown.tab;
    EXPECT_EQ(text(tab.folderLabel()), "No folder selected");
    EXPECT_FALSE(tab.revealButton().isVisible());
    EXPECT_FALSE(tab.validateButton().isEnabled());
    EXPECT_FALSE(tab.enableOverrideBox().isEnabled());
    EXPECT_TRUE(tab.chooseFolderButton().isEnabled());
    EXPECT_EQ(tab.chooseFolderButton().text(), QStringLiteral("Choose Folder\u2026"));
    EXPECT_TRUE(tab.inspectorBox().isEnabled());
    EXPECT_TRUE(text(tab.inspectorExplanation()).starts_with("Lets the Inspect entry of a modal's context menu"));

    // The answer must be set before the click, because the picker is asked while the click is
    // handled.
    shown.harness.picker->answer = Platform::Foundation::URL::fileURL(shown.harness.folder / "package", true);
    OffscreenApplication::click(tab.chooseFolderButton());
    OffscreenApplication::drain();
    // Comparing the whole list shows that the picker was asked once, and with this prompt.
    EXPECT_EQ(shown.harness.picker->prompts(), std::vector<std::string>{"Choose"});
    EXPECT_EQ(text(tab.folderLabel()), (shown.harness.folder / "package").string());
    EXPECT_TRUE(tab.revealButton().isVisible());
    EXPECT_TRUE(tab.validateButton().isEnabled());
    EXPECT_TRUE(tab.enableOverrideBox().isEnabled());

    OffscreenApplication::click(tab.enableOverrideBox());
    OffscreenApplication::drain();
    EXPECT_TRUE(shown.model().modalOverrideEnabled().get());
    EXPECT_TRUE(tab.enableOverrideBox().isChecked());
    EXPECT_EQ(shown.model().statusMessage().get(), "Modal override enabled.");
    EXPECT_TRUE(tab.statusBar().isVisible());
    // The status bar lies outside the scrolled content and so stays in view while the section list
    // scrolls. The auto modal section lies inside it.
    EXPECT_FALSE(tab.scrollArea().widget()->isAncestorOf(&tab.statusBar()));
    EXPECT_TRUE(tab.scrollArea().widget()->isAncestorOf(&tab.autoModalSection()));
}

// Checks the section first with nothing published and then with two notifications, one of them the
// candidate. The candidate and the eligibilities come from the scripted core, so the test is about
// how they are shown, not how they are worked out.
TEST(AutoModalSection, PresentNowWaitsForACandidateAndTheRowsFollowTheModel) {
    Shown<ModalOverrideTab> shown;
    auto& section = shown.tab->autoModalSection();
    EXPECT_FALSE(section.presentNowButton().isEnabled());
    EXPECT_TRUE(section.resetButton().isEnabled());
    EXPECT_EQ(text(section.candidateLabel()), "none");
    EXPECT_EQ(textColor(section.candidateLabel()), section.palette().color(QPalette::PlaceholderText));
    // The empty text exists as a widget while there are no rows and is a null pointer once there
    // are some, hence the pointer checks here and below.
    ASSERT_NE(section.emptyText(), nullptr);
    EXPECT_TRUE(text(*section.emptyText()).starts_with("No notification carries \"autoModal\": true."));
    EXPECT_TRUE(section.rows().empty());

    auto newer = debugNotification("newer", "Newer", "M");
    newer.autoModal = true;
    newer.timestamp = Platform::Foundation::Date(200);
    auto older = debugNotification("older", "Older", "M");
    older.autoModal = true;
    // Set ahead of publish(), so that the candidate and the reasons are in place when the model
    // takes in the publication.
    shown.harness.core->candidateID = "newer";
    shown.harness.core->eligibilities = {{"newer", AutoModalEligibility::eligible},
                                         {"older", AutoModalEligibility::alreadyPresented}};
    // Published with the older one first, while the rows below expect the newer one on top. Rows
    // kept in published order would fail.
    shown.harness.core->publish({older, newer});
    OffscreenApplication::drain();

    EXPECT_TRUE(section.presentNowButton().isEnabled());
    EXPECT_EQ(text(section.candidateLabel()), "newer");
    EXPECT_EQ(textColor(section.candidateLabel()), section.palette().color(QPalette::WindowText));
    EXPECT_EQ(section.emptyText(), nullptr);
    ASSERT_EQ(section.rows().size(), 2U);
    EXPECT_EQ(text(section.rows()[0]->idLabel()), "newer");
    EXPECT_EQ(section.rows()[0]->glyph().symbol(), DebugSymbol::arrowTriangleRightFill);
    EXPECT_EQ(section.rows()[0]->glyph().color(), DebugColor::accent);
    EXPECT_EQ(text(section.rows()[0]->reasonLabel()), "eligible");
    EXPECT_EQ(section.rows()[1]->glyph().symbol(), DebugSymbol::circle);
    EXPECT_EQ(text(section.rows()[1]->reasonLabel()), "already presented");
    EXPECT_EQ(section.rows()[0]->glyph().sizeHint(), QSize(8, 8));
    // Counts UTF-8 bytes, not characters, so a multi-byte character adds more than one. A change
    // to the help text that alters its length needs a new number here.
    EXPECT_EQ(section.helpLabel().text().toUtf8().size(), 568);

    OffscreenApplication::click(section.presentNowButton());
    // The button takes the core's route that ignores the gate, and one click makes one request.
    EXPECT_EQ(shown.harness.core->ignoringGateRequests(), 1);
}

// Separates two stages: typing updates the model's text, and Return turns that text into the
// stored number.
TEST(AutoModalSection, TheReadinessFieldWritesAsTypedAndAppliesOnReturn) {
    Shown<ModalOverrideTab> shown;
    auto& field = shown.tab->autoModalSection().readinessField();
    EXPECT_EQ(field.placeholderText(), QStringLiteral("10"));
    EXPECT_EQ(field.width(), 44);
    EXPECT_EQ(field.text(), QStringLiteral("10.0"));
    // Selects the old "10.0" so that typing replaces it; otherwise the digits would be added to
    // it.
    field.selectAll();
    OffscreenApplication::keyClicks(field, QStringLiteral("25"));
    OffscreenApplication::drain();
    EXPECT_EQ(shown.model().readinessTimeoutText().get(), "25");
    EXPECT_EQ(Keys::autoModalReadinessTimeout.asProperty().value(), 10.0) << "typing stores nothing";

    OffscreenApplication::keyClick(field, Qt::Key_Return);
    OffscreenApplication::drain();
    EXPECT_EQ(Keys::autoModalReadinessTimeout.asProperty().value(), 25.0);
    EXPECT_EQ(shown.model().statusMessage().get(), "Readiness window set to 25.0s (clamped to 1…60 when used).");
    // The field keeps the text as typed, while the message formats the same value as 25.0s.
    EXPECT_EQ(field.text(), QStringLiteral("25"));
}

TEST(AppTargetingTab, CountButtonsNeedSomeTextAndOverridesListInCodePointOrder) {
    Shown<AppTargetingTab> shown;
    auto& tab = *shown.tab;
    EXPECT_EQ(tab.bundleField().placeholderText(), QStringLiteral("com.dravix.glimvard"));
    EXPECT_FALSE(tab.countInstalledButton().isEnabled());
    EXPECT_FALSE(tab.countMissingButton().isEnabled());
    ASSERT_NE(tab.noOverridesText(), nullptr);
    EXPECT_EQ(text(*tab.noOverridesText()), "None — every bundle ID is checked on disk.");
    ASSERT_NE(tab.noStoredText(), nullptr);
    EXPECT_EQ(text(*tab.noStoredText()), "No stored notification carries includedApps or excludedApps.");

    // A single space is enough to enable both buttons: the text is tested for being empty, without
    // trimming.
    OffscreenApplication::keyClicks(tab.bundleField(), QStringLiteral(" "));
    OffscreenApplication::drain();
    EXPECT_TRUE(tab.countInstalledButton().isEnabled());
    EXPECT_TRUE(tab.countMissingButton().isEnabled());

    // The identifiers are entered out of order and two differ in case alone, so both the sorting
    // and the case-sensitive keys are put to the test.
    for (const auto& [identifier, installed] :
         std::vector<std::pair<QString, bool>>{{"com.b", true}, {"Com.a", false}, {"com.a", true}}) {
        tab.bundleField().selectAll();
        OffscreenApplication::keyClicks(tab.bundleField(), identifier);
        OffscreenApplication::drain();
        OffscreenApplication::click(installed ? tab.countInstalledButton() : tab.countMissingButton());
        OffscreenApplication::drain();
    }
    // Counting clears the field, and an empty field disables the buttons again.
    EXPECT_TRUE(tab.bundleField().text().isEmpty());
    EXPECT_FALSE(tab.countInstalledButton().isEnabled());
    ASSERT_EQ(tab.overrideRows().size(), 3U);
    std::vector<std::string> order;
    for (auto* row : tab.overrideRows()) {
        order.push_back(text(row->bundleLabel()));
    }
    // Capital C is 0x43 and small c is 0x63, so "Com.a" comes before "com.a". An order that
    // ignores case could not tell the two apart.
    EXPECT_EQ(order, (std::vector<std::string>{"Com.a", "com.a", "com.b"}));
    EXPECT_EQ(tab.overrideRows()[0]->badge().text(), QStringLiteral("Missing"));
    EXPECT_EQ(tab.overrideRows()[0]->badge().badge().color, DebugColor::orange);
    EXPECT_EQ(tab.overrideRows()[1]->badge().text(), QStringLiteral("Installed"));
    EXPECT_EQ(tab.noOverridesText(), nullptr);

    // Row 1 is "com.a". Removing it drops that override and keeps "Com.a", so the removal matches
    // case too.
    OffscreenApplication::click(tab.overrideRows()[1]->removeButton());
    OffscreenApplication::drain();
    EXPECT_EQ(shown.model().appInstallOverrides().get(),
              (std::map<std::string, bool>{{"Com.a", false}, {"com.b", true}}));
    EXPECT_EQ(shown.model().statusMessage().get(), "'com.a' is checked on disk again.");
    EXPECT_TRUE(tab.statusBar().isVisible());
}

TEST(AppTargetingTab, StoredNotificationsShowTheirListsVerdictAndReason) {
    Shown<AppTargetingTab> shown;
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the reload reads it. The identifiers and the included apps are written out of order
    // on purpose of the checks below.
    std::ofstream(shown.harness.storageFile)
        << R"([{"notification":{"id":"b-hidden","title":{"localizations":{"en":"T"}},"message":{"localizations":{"en":"M"}},)"
           R"("timestamp":1,"image":"generic","presentations":[],"includedApps":["com.y","com.x"],"excludedApps":["com.z"]},"isRead":false},)"
           R"({"notification":{"id":"a-ignored","title":{"localizations":{"en":"T"}},"message":{"localizations":{"en":"M"}},)"
           R"("timestamp":1,"image":"generic","presentations":[],"excludedApps":[]},"isRead":false}])";
    shown.model().reloadStorageFile();
    OffscreenApplication::drain();
    auto& tab = *shown.tab;
    ASSERT_EQ(tab.targetingRows().size(), 2U);
    EXPECT_EQ(tab.noStoredText(), nullptr);

    // Stored second but listed first, since "a-ignored" sorts before "b-hidden".
    const auto* ignored = tab.targetingRows()[0];
    EXPECT_EQ(ignored->row().id, "a-ignored");
    EXPECT_EQ(ignored->verdictBadge().text(), QStringLiteral("Ignored"));
    // An empty exclusion list adds no line of its own, so the reason is the single line, drawn in
    // red.
    ASSERT_EQ(ignored->lineLabels().size(), 1U);
    EXPECT_EQ(text(*ignored->lineLabels()[0]), "Ignored: 'excludedApps' is empty.");
    EXPECT_EQ(textColor(*ignored->lineLabels()[0]), debugColor(DebugColor::red, *ignored->lineLabels()[0]));

    const auto* hidden = tab.targetingRows()[1];
    EXPECT_EQ(hidden->verdictBadge().text(), QStringLiteral("Hidden"));
    // Two lists and the reason make three lines. The included apps are stored as y, x and shown as
    // x, y; the reason is orange here, where the ignored one is red.
    ASSERT_EQ(hidden->lineLabels().size(), 3U);
    EXPECT_EQ(text(*hidden->lineLabels()[0]), "Included: com.x, com.y");
    EXPECT_EQ(text(*hidden->lineLabels()[1]), "Excluded: com.z");
    EXPECT_EQ(text(*hidden->lineLabels()[2]), "Hidden: none of the included apps is installed.");
    EXPECT_EQ(textColor(*hidden->lineLabels()[2]), debugColor(DebugColor::orange, *hidden->lineLabels()[2]));
}

// Inspects the dialog as built, without running it, so nothing blocks waiting for a user.
TEST(FileDialogFolderPicker, AsksForOneExistingDirectoryWithThePrompt) {
    const auto dialog = FileDialogFolderPicker::makeDialog("Choose");
    EXPECT_EQ(dialog->fileMode(), QFileDialog::Directory);
    EXPECT_TRUE(dialog->testOption(QFileDialog::ShowDirsOnly));
    EXPECT_EQ(dialog->labelText(QFileDialog::Accept), QStringLiteral("Choose"));
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);
}

TEST(NotificationsDebugConsoleFactory, MakesAControllerThatOpensTheWindowOnTheCommand) {
    Testing::DebugConsoleHarness harness;
    // The same core serves as the source of notifications and as the debug support. The two
    // callbacks are minimal: one verdict for every targeting, and a listener that does nothing.
    const auto console = notificationsDebugConsoleFactory()(NotificationsDebugConsoleContext{
        .notificationsCore = harness.core,
        .debugSupport = harness.core,
        .storageFileURL = Platform::Foundation::URL::fileURL(harness.storageFile),
        .appTargetingVerdict =
            [](const NotificationAppTargeting&) { return NotificationAppEligibility::Verdict::eligible(); },
        .showExpiredChanged = [](bool) {},
    });
    // The factory hands back the console's interface; the cast reaches the concrete controller,
    // which gives access to its window.
    const auto controller = std::dynamic_pointer_cast<NotificationsDebugController>(console);
    ASSERT_NE(controller, nullptr);
    EXPECT_FALSE(console->showExpiredNotifications());
    // The factory is given no notification center, so the command goes to the default one. Nothing
    // else in the test asks for the window to open.
    Platform::Publishers::NotificationCenter::defaultCenter().post(showNotificationsDebugMenu());
    OffscreenApplication::drain();
    auto* window = dynamic_cast<NotificationsDebugWindow*>(controller->windowController());
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
}

} // namespace
