/*
 * Checks the personalization screen, its name and about inputs, the settings rows and the memories
 * panel, with models whose storage callbacks are replaced by recorders. Saves and deletions may
 * run on task threads, so the tests trigger them through the widgets, spin the event loop with
 * `eventually` until the model or view reports the result, and only then read a Recorder. The
 * Screen fixture holds a loaded screen for the focus and saving tests. The layout tests measure
 * single widgets at fixed sizes, and the memories tests supply the confirmation question or let
 * the view ask it.
 */
#include <RuvoComponents/Personalization/Widgets/ManageMemoriesView.hpp>
#include <RuvoComponents/Personalization/Widgets/PersonalizationAboutField.hpp>
#include <RuvoComponents/Personalization/Widgets/PersonalizationNameField.hpp>
#include <RuvoComponents/Personalization/Widgets/PersonalizationView.hpp>
#include <RuvoComponents/Personalization/Widgets/SettingsDisclosureButton.hpp>
#include <RuvoComponents/Personalization/Widgets/SettingsItem.hpp>

#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>

#include <cmath>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace RuvoComponents {
namespace {

using Platform::Views::OffscreenApplication;
using RuvoDesignKit::KeyPressResult;
using RuvoDesignKit::ModifierFlags;

/// Runs the event loop until `done()` holds, for at most ten seconds.
bool eventually(const std::function<bool()>& done) {
    // `done` is called again after each pass of the loop, so it should only look at state and not
    // change it. Processing events here also lets results posted by task threads reach this one.
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 10'000) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    // Asks once more, so a condition met during the last pass still counts after the time is up.
    return done();
}

/// Saves that answer at once, recorded from the task threads.
struct Recorder {
    void add(const std::string& value) {
        std::lock_guard lock(mutex);
        values.push_back(value);
    }
    // Returns a copy made under the lock and leaves the list as it is, so later calls see the
    // earlier values again.
    std::vector<std::string> taken() {
        std::lock_guard lock(mutex);
        return values;
    }
    std::mutex mutex;
    std::vector<std::string> values; // guarded by mutex
};

// A shown and loaded screen with recorded saves. The report callbacks capture `this`, so an
// instance must stay where it was built.
struct Screen {
    Screen() {
        // The stored values equal the initial ones, so the load changes no text. The save
        // callbacks copy the recorder pointers instead of capturing `this`, which keeps the
        // recorders alive for a save that is still running on a task thread.
        model = PersonalizationViewModel::make(
            "Ada", "About", false,
            [] {
                return PersonalizationViewModel::StoredValues{"Ada", "About"};
            },
            [names = names](const std::string& value) { names->add(value); },
            [abouts = abouts](const std::string& value) { abouts->add(value); }, [this](bool) { ++nameReports; },
            [this](bool) { ++aboutReports; }, [](bool) {});
        view = std::make_unique<PersonalizationView>(model, [this] { ++taps; });
        view->resize(400, 480);
        OffscreenApplication::show(*view);
        // A widget has keyboard focus only in the active window, and the tests check hasFocus().
        view->activateWindow();
        // The first load answers at once with what the model was made with.
        if (const auto& load = model->loadStoredValuesTask()) {
            (void)load->result();
        }
        OffscreenApplication::drain();
    }

    // Drains after the change so that the editor has taken the focus before the test types into
    // it.
    void focus(PersonalizationFocusField field) {
        view->setFocusedField(field);
        OffscreenApplication::drain();
    }

    // The recorders are created by these initializers before the constructor body runs, which is
    // what lets the lambdas there copy them.
    std::shared_ptr<Recorder> names = std::make_shared<Recorder>();
    std::shared_ptr<Recorder> abouts = std::make_shared<Recorder>();
    int nameReports = 0;
    int aboutReports = 0;
    int taps = 0;
    std::shared_ptr<PersonalizationViewModel> model;
    // Declared last and so destroyed first, while the model and the counters its callbacks touch
    // still exist.
    std::unique_ptr<PersonalizationView> view;
};

TEST(PersonalizationView, TabMovesBetweenTheInputsSavingTheOneLeft) {
    Screen screen;
    screen.focus(PersonalizationFocusField::name);
    EXPECT_TRUE(screen.view->nameField()->editor()->hasFocus());
    // The typed text lands behind the existing one: "Ada" becomes "Ada Grace" in the model with
    // each key, before any save.
    OffscreenApplication::keyClicks(*screen.view->nameField()->editor(), " Grace");
    EXPECT_EQ(screen.model->userName(), "Ada Grace");
    OffscreenApplication::keyClick(*screen.view->nameField()->editor(), Qt::Key_Tab);
    EXPECT_EQ(screen.view->focusedField(), PersonalizationFocusField::about);
    EXPECT_TRUE(screen.view->aboutField()->editor()->hasFocus());
    // The report marks the end of the save, so the recorder is read only after it.
    ASSERT_TRUE(eventually([&] { return screen.nameReports == 1; }));
    EXPECT_EQ(screen.names->taken(), std::vector<std::string>{"Ada Grace"});

    // A plain text editor starts with its cursor at the beginning; without this the result would
    // be " meAbout".
    screen.view->aboutField()->editor()->moveCursor(QTextCursor::End);
    OffscreenApplication::keyClicks(*screen.view->aboutField()->editor(), " me");
    // Shift+Tab reaches a Qt widget as Key_Backtab with the shift modifier, not as Key_Tab.
    OffscreenApplication::keyClick(*screen.view->aboutField()->editor(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(screen.view->focusedField(), PersonalizationFocusField::name);
    ASSERT_TRUE(eventually([&] { return screen.aboutReports == 1; }));
    EXPECT_EQ(screen.abouts->taken(), std::vector<std::string>{"About me"});
    // The name has not changed since its save, so coming back to it must not save it again.
    EXPECT_EQ(screen.names->taken().size(), 1u);
}

TEST(PersonalizationView, TabIsHandledOnlyWhileAnInputHasFocusAndNotWithControlAlone) {
    Screen screen;
    struct Case {
        const char* name;
        // Empty means that neither input has the focus.
        std::optional<PersonalizationFocusField> focused;
        std::uint32_t flags;
        KeyPressResult result;
    };
    const Case cases[] = {
        {"no input", std::nullopt, 0, KeyPressResult::ignored},
        {"plain", PersonalizationFocusField::name, 0, KeyPressResult::handled},
        {"shift", PersonalizationFocusField::about, ModifierFlags::shift, KeyPressResult::handled},
        {"shift and control", PersonalizationFocusField::name, ModifierFlags::shift | ModifierFlags::control,
         KeyPressResult::handled},
        {"control", PersonalizationFocusField::name, ModifierFlags::control, KeyPressResult::ignored},
        {"command", PersonalizationFocusField::about, ModifierFlags::command, KeyPressResult::ignored},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // Set anew for each case, because a handled Tab moves the focus and would change the start
        // of the next one.
        screen.view->setFocusedField(test.focused);
        EXPECT_EQ(screen.view->handleTab({test.flags}), test.result);
    }
    screen.focus(PersonalizationFocusField::name);
    // The cases above call handleTab directly; this sends Control+Tab through the editor as a real
    // key event and expects the focus to stay.
    OffscreenApplication::keyClick(*screen.view->nameField()->editor(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(screen.view->focusedField(), PersonalizationFocusField::name);
}

TEST(PersonalizationView, ReturnInTheNameInputClearsTheFocusAndSaves) {
    Screen screen;
    screen.focus(PersonalizationFocusField::name);
    OffscreenApplication::keyClicks(*screen.view->nameField()->editor(), "!");
    OffscreenApplication::keyClick(*screen.view->nameField()->editor(), Qt::Key_Return);
    // Return leaves no field focused, unlike Tab, which moves on to the other input.
    EXPECT_EQ(screen.view->focusedField(), std::nullopt);
    EXPECT_FALSE(screen.view->nameField()->editor()->hasFocus());
    ASSERT_TRUE(eventually([&] { return screen.nameReports == 1; }));
    EXPECT_EQ(screen.names->taken(), std::vector<std::string>{"Ada!"});
}

TEST(PersonalizationView, ClosingTheScreenSavesBothChangedFields) {
    Screen screen;
    screen.focus(PersonalizationFocusField::name);
    OffscreenApplication::keyClicks(*screen.view->nameField()->editor(), "x");
    screen.focus(PersonalizationFocusField::about);
    // Waits for the save caused by leaving the name field, so that "Adax" and "Bea" are recorded
    // as two saves in a known order.
    ASSERT_TRUE(eventually([&] { return screen.nameReports == 1; }));
    // Changes the name through the model while the about field has the focus. No focus change will
    // save it, so only closing the screen can.
    screen.model->setUserName("Bea");
    screen.view->aboutField()->editor()->moveCursor(QTextCursor::End);
    OffscreenApplication::keyClicks(*screen.view->aboutField()->editor(), "y");
    screen.view->close();
    // The name counter includes the earlier save: one report for "Adax" and one for "Bea".
    ASSERT_TRUE(eventually([&] { return screen.nameReports == 2 && screen.aboutReports == 1; }));
    EXPECT_EQ(screen.names->taken(), (std::vector<std::string>{"Adax", "Bea"}));
    // Losing focus and going away may both start a save of the about text; the second supersedes the first.
    EXPECT_EQ(screen.abouts->taken().back(), "Abouty");
}

/// The text a label shows, whatever format it is drawn in.
std::string shownText(const QLabel& label) {
    QTextDocument document;
    document.setHtml(label.text());
    return (label.textFormat() == Qt::PlainText ? label.text() : document.toPlainText()).toStdString();
}

TEST(PersonalizationAboutField, TheBoxShowsWholeLinesOnlyAndTheRestScrolls) {
    std::string text = "I keep my photos on an external disk and clean my downloads every month.";
    std::optional<PersonalizationFocusField> focused;
    // The bindings read and write the locals above, which are declared first so that they outlive
    // the field.
    PersonalizationAboutField field(
        Platform::Views::Binding<std::string>([&text] { return text; }, [&text](std::string value) { text = value; }),
        "About",
        PersonalizationFocusBinding([&focused] { return focused; }, [&focused](auto value) { focused = value; }));
    field.resize(368, 74);
    OffscreenApplication::show(field);
    EXPECT_EQ(field.height(), 74);
    const QPlainTextEdit& editor = *field.editor();
    const QTextLayout* layout = editor.document()->firstBlock().layout();
    // With fewer lines everything would fit, and the check for a cut-off line would prove nothing.
    ASSERT_GE(layout->lineCount(), 3) << "more lines than the box holds";
    const double line = layout->lineAt(0).height();
    const int shown = editor.viewport()->height();
    EXPECT_GE(shown, int(line)) << "at least one line";
    // The viewport ends on a line's bottom.
    const double lines = shown / line;
    // The height divided by the line height must be close to a whole number. With lines of 17, a
    // viewport of 51 gives 3.0 and passes, while 60 gives about 3.53 and fails by 0.47.
    EXPECT_NEAR(lines, std::round(lines), 0.05) << shown << " / " << line;
}

TEST(PersonalizationAboutField, APasteOfDataWithoutAFormatPastesNothing) {
    std::string text = "About";
    std::optional<PersonalizationFocusField> focused;
    PersonalizationAboutField field(
        Platform::Views::Binding<std::string>([&text] { return text; }, [&text](std::string value) { text = value; }),
        "About you",
        PersonalizationFocusBinding([&focused] { return focused; }, [&focused](auto value) { focused = value; }));
    QPlainTextEdit& editor = *field.editor();
    editor.moveCursor(QTextCursor::End);
    // What the clipboard hands over when nobody owns it.
    QGuiApplication::clipboard()->setMimeData(new QMimeData);
    // The mime data is present but lists no formats, so the paste must leave the text alone.
    editor.paste();
    EXPECT_EQ(editor.toPlainText(), QStringLiteral("About"));
    // A paste with real text still works afterwards. This time the bound string is checked, so the
    // edit must also have reached the binding.
    QGuiApplication::clipboard()->setText(QStringLiteral(" me"));
    editor.paste();
    EXPECT_EQ(text, "About me");
    // The clipboard belongs to the whole application, so it is emptied for the tests that follow.
    QGuiApplication::clipboard()->clear();
}

TEST(SettingsItem, TextsStartAtTheInsetAndFurtherWithAnImage) {
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::red);
    struct Case {
        const char* name;
        std::optional<QIcon> image;
        int titleX;
    };
    const Case cases[] = {{"without image", std::nullopt, 10}, {"with image", QIcon(pixmap), 40}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // The last argument is a function that makes the control; the item calls it and exposes
        // the result through control().
        SettingsItem item(test.image, "Title", std::nullopt, [] { return new QLabel("control"); });
        item.resize(300, 60);
        OffscreenApplication::show(item);
        EXPECT_EQ(item.titleLabel()->mapTo(&item, QPoint(0, 0)).x(), test.titleX);
        EXPECT_EQ(shownText(*item.titleLabel()), "Title");
        EXPECT_EQ(item.descriptionLabel(), nullptr);
        ASSERT_NE(item.control(), nullptr);
        // QRect::right() is x + width - 1, so a control that ends 10 before the edge of a 300 wide
        // item has its right at 289.
        EXPECT_EQ(item.control()->geometry().right(), 300 - 10 - 1);
    }
    // An empty function stands for no control here. The text holds a tag and two spaces in a row,
    // both of which would be lost if the label read it as markup.
    SettingsItem described(std::nullopt, "Title", "A <b>long</b>  description", {});
    ASSERT_NE(described.descriptionLabel(), nullptr);
    EXPECT_EQ(shownText(*described.descriptionLabel()), "A <b>long</b>  description") << "no markup read, spaces kept";
    EXPECT_TRUE(described.descriptionLabel()->wordWrap());
}

TEST(SettingsItem, TheTitleHasLineSpacingFiveAndTheDescriptionThree) {
    struct Case {
        const char* name;
        // A pointer to the getter lets the same arithmetic run for the title and the description.
        QLabel* (SettingsItem::*label)() const;
        int spacing;
        int inset; // above and below
    };
    const Case cases[] = {{"title", &SettingsItem::titleLabel, 5, 3},
                          {"description", &SettingsItem::descriptionLabel, 3, 2}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // Title and description get the same text, so either label can be measured from the same
        // pair of items.
        SettingsItem one(std::nullopt, "First", "First", {});
        SettingsItem two(std::nullopt, "First\nSecond", "First\nSecond", {});
        const int oneLine = (one.*test.label)()->heightForWidth(300);
        const int twoLines = (two.*test.label)()->heightForWidth(300);
        // Takes the space above and below off a single line. For a title with lines of 16, one
        // line measures 16 + 2 * 3 = 22 and two measure 16 + 5 + 16 + 6 = 43, so 43 - 22 - 16
        // leaves the spacing of 5.
        const int lineHeight = oneLine - 2 * test.inset;
        EXPECT_EQ(twoLines - oneLine - lineHeight, test.spacing);
    }
}

TEST(SettingsDisclosureButton, AClickBetweenTitleAndChevronRunsTheAction) {
    int runs = 0;
    SettingsDisclosureButton button("Manage", [&] { ++runs; });
    button.resize(300, 30);
    OffscreenApplication::show(button);
    // The middle of the empty stretch between title and chevron, where neither child widget would
    // take the click.
    const int gap = (button.titleLabel()->geometry().right() + button.chevron()->geometry().left()) / 2;
    // Makes sure that there is such a stretch at this width, otherwise the click would land on the
    // title.
    ASSERT_GT(gap, button.titleLabel()->geometry().right());
    // Goes to the button itself, halfway down its height of 30; the next click goes to the title
    // label, and both have to run the action.
    OffscreenApplication::click(button, QPoint(gap, 15));
    OffscreenApplication::click(*button.titleLabel());
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(button.height(), 30);
}

TEST(ManageMemoriesView, DeletesOnlyAfterTheUserConfirms) {
    using Memory = RuvoDomain::Memory;
    const std::vector<Memory> memories{Memory("First", "a", Memory::Value(true), {}),
                                       Memory("Second", "b", Memory::Value(true), {})};
    // Shared by both removal callbacks: a single deletion adds the memory's id, and deleting
    // everything adds "all".
    auto removed = std::make_shared<Recorder>();
    auto model = ManageMemoriesViewModel::make(
        true, [memories] { return memories; }, [removed](const Memory& memory) { removed->add(memory.id()); },
        [removed] { removed->add("all"); }, [](const Memory&) {}, [] {});
    std::vector<std::string> asked;
    bool answer = false;
    // The question is replaced by a function that notes the title and returns `answer`. It
    // captures by reference, so the test can switch from no to yes between clicks.
    ManageMemoriesView view(
        model, [] {},
        [&](QWidget&, const std::string& title, const std::string&, const std::string&, const std::string&) {
            asked.push_back(title);
            return answer;
        });
    view.resize(360, 400);
    OffscreenApplication::show(view);
    // Waits for the rows as well as the model, because the buttons are indexed below.
    ASSERT_TRUE(eventually([&] { return model->hasLoadedMemories() && view.deleteButtons().size() == 2; }));
    EXPECT_TRUE(view.deleteAllButton()->isVisible());
    EXPECT_FALSE(view.emptyState()->isVisible());

    // Index 1 is the second memory, whose id is "b". The answer is still false, so the question is
    // asked but no deletion starts.
    OffscreenApplication::click(*view.deleteButtons().at(1));
    EXPECT_EQ(asked, std::vector<std::string>{model->deleteConfirmationTitle});
    EXPECT_FALSE(model->isDeletionInProgress());
    answer = true;
    OffscreenApplication::click(*view.deleteButtons().at(1));
    // Waits for both the row to go and the deletion to end, so the recorder already holds the id
    // when it is read.
    ASSERT_TRUE(eventually([&] { return view.deleteButtons().size() == 1 && !model->isDeletionInProgress(); }));
    EXPECT_EQ(removed->taken(), std::vector<std::string>{"b"});

    // `answer` is still true from before, so this deletion is confirmed at once.
    OffscreenApplication::click(*view.deleteAllButton());
    EXPECT_EQ(asked.back(), model->deleteAllConfirmationTitle);
    // With the last memory gone the empty state takes the place of the rows, and the delete-all
    // button is hidden.
    ASSERT_TRUE(eventually([&] { return view.emptyState()->isVisible(); }));
    EXPECT_TRUE(view.deleteButtons().empty());
    EXPECT_FALSE(view.deleteAllButton()->isVisible());
}

TEST(ManageMemoriesView, ThePanelMayCloseWhileItAsks) {
    // The host closes the panel while the delete question is up; a confirmed deletion still happens, and the
    // message box of its own goes with the panel as unanswered.
    using Memory = RuvoDomain::Memory;
    struct Case {
        const char* name;
        bool all;           // the delete-all button, else the second memory's
        bool ownMessageBox; // the view's own question, else one that answers yes
        std::vector<std::string> removed;
    };
    const Case cases[] = {
        {"one memory, confirmed", false, false, {"b"}},
        {"every memory, confirmed", true, false, {"all"}},
        {"one memory, asked by the message box", false, true, {}},
        {"every memory, asked by the message box", true, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Memory> memories{Memory("First", "a", Memory::Value(true), {}),
                                           Memory("Second", "b", Memory::Value(true), {})};
        auto removed = std::make_shared<Recorder>();
        auto model = ManageMemoriesViewModel::make(
            true, [memories] { return memories; }, [removed](const Memory& memory) { removed->add(memory.id()); },
            [removed] { removed->add("all"); }, [](const Memory&) {}, [] {});
        QPointer<ManageMemoriesView> view;
        // Deletes the panel from inside its own question and then says yes, so the code that asked
        // continues after its view is gone and must still start the deletion.
        ManageMemoriesView::Confirm answersYes = [&](QWidget&, const std::string&, const std::string&,
                                                     const std::string&, const std::string&) {
            delete view.data();
            return true;
        };
        view = new ManageMemoriesView(
            model, [] {}, c.ownMessageBox ? nullptr : answersYes);
        view->resize(360, 400);
        OffscreenApplication::show(*view);
        ASSERT_TRUE(eventually([&] { return model->hasLoadedMemories() && view->deleteButtons().size() == 2; }));
        // The message box blocks the click below until it closes, so the deletion of the panel has
        // to be queued beforehand; the box's own event loop then runs it. With the view as
        // context, the timer is dropped if the view goes first.
        if (c.ownMessageBox) {
            QTimer::singleShot(0, view.data(), [&] { delete view.data(); });
        }
        // The two buttons are cast to their common base so that both branches of the conditional
        // have one type.
        QAbstractButton* button = c.all ? static_cast<QAbstractButton*>(view->deleteAllButton())
                                        : static_cast<QAbstractButton*>(view->deleteButtons().at(1));
        button->click();
        // The panel is already gone when click() returns, without any drain.
        EXPECT_FALSE(view);
        // Only the model is left to ask now; the local pointer keeps it alive while a confirmed
        // deletion finishes. In the message box cases nothing was confirmed, so the list must stay
        // empty.
        ASSERT_TRUE(eventually([&] { return !model->isDeletionInProgress(); }));
        EXPECT_EQ(removed->taken(), c.removed);
    }
}

} // namespace
} // namespace RuvoComponents
