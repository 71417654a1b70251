/*
 * Drives real widgets offscreen and has each one call back into its host, where the callback
 * changes, disables or destroys the widget that is still in the middle of the call. A table of
 * named cases feeds one test; a case builds its widget, sends a click, key press or state change,
 * then checks counters and guarded pointers. Callbacks touch their own captures after the
 * destructive step, so a widget that lets its handler die with it would make them read released
 * memory. Because of that, what is checked afterwards lives in the test's locals or in shared
 * counters, not in the widget.
 */
#include <RuvoDesignKit/Attachments/AttachmentWorkspace.hpp>
#include <RuvoDesignKit/Attachments/Widgets/AttachmentItemView.hpp>
#include <RuvoDesignKit/Attachments/Widgets/AttachmentThumbnailLoader.hpp>
#include <RuvoDesignKit/Attachments/Widgets/FileAttachmentView.hpp>
#include <RuvoDesignKit/Buttons/Widgets/ButtonWidgets.hpp>
#include <RuvoDesignKit/Controls/Widgets/Switch.hpp>
#include <RuvoDesignKit/Dropdown/Widgets/DropdownOptionCell.hpp>
#include <RuvoDesignKit/Dropdown/Widgets/DropdownOptions.hpp>
#include <RuvoDesignKit/Forms/Widgets/KeyValueListEditor.hpp>
#include <RuvoDesignKit/Forms/Widgets/TextTypingView.hpp>
#include <RuvoDesignKit/Input/Widgets/NSTextEditorView.hpp>
#include <RuvoDesignKit/Input/Widgets/QueryInput.hpp>
#include <RuvoDesignKit/Markdown/MarkdownContentLayout.hpp>
#include <RuvoDesignKit/Markdown/OpenURLAction.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownContentHostView.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownContentView.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownTextView.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownView.hpp>
#include <RuvoDesignKit/Swipe/Widgets/SwipeActionButton.hpp>
#include <RuvoDesignKit/Swipe/Widgets/SwipeListCell.hpp>
#include <RuvoDesignKit/Swipe/Widgets/SwipeListContextMenuButton.hpp>
#include <RuvoDesignKit/Testing/CountingSystemBeep.hpp>
#include <RuvoDesignKit/Tokens/Typography.hpp>
#include <RuvoDesignKit/Widgets/Tests/ProcessUntil.hpp>
#include <RuvoDesignKit/Windows/Widgets/OverlayWindow.hpp>
#include <RuvoDesignKit/Windows/Widgets/OverlayWindowViewModifier.hpp>
#include <RuvoDesignKit/Windows/Widgets/WindowSegmentedControlView.hpp>

#include <Platform/Concurrency/MainActor.hpp>
#include <Platform/Concurrency/ManualClock.hpp>
#include <Platform/Links/Workspace.hpp>
#include <Platform/Pasteboard/Testing/RecordingPasteboard.hpp>
#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>
#include <Platform/Views/Widgets/WidgetEnvironment.hpp>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace RuvoDesignKit::OwnCallbackTests {
namespace {

using Platform::Foundation::URL;
using Platform::Views::OffscreenApplication;

/// A desktop whose `open` runs the host's reaction to it.
class ReactingWorkspace final : public Platform::Links::Workspace {
public:
    // May stay empty, in which case `open` just counts. Cases assign it only after the list it
    // deletes has been created.
    std::function<void()> onOpen;
    int opened = 0;

    // Counts before reacting, so the count stands even though the reaction destroys the view that
    // made this call. The workspace itself outlives the reaction because the case holds a shared
    // pointer to it.
    bool open(const URL&) override {
        ++opened;
        if (onOpen) {
            onOpen();
        }
        return true;
    }
    void activateFileViewerSelectingURLs(const std::vector<URL>&) override {}
    bool selectFile(const std::optional<std::string>&, const std::string&) override { return true; }
};

/// A window with a column, where a host puts the view under test.
struct Host {
    // The layout is parented to the window, which is a plain member, so destroying the host also
    // deletes whatever view is still inside. A view that was deleted earlier has already left its
    // parent, so it isn't deleted twice.
    Host() {
        new QVBoxLayout(&window);
        window.resize(420, 300);
    }
    // Adding the view to the layout makes the window its parent and therefore its owner; callers
    // create views without a parent and rely on this. Events queued by showing are drained before
    // the caller sends input.
    void show(QWidget* view) {
        window.layout()->addWidget(view);
        OffscreenApplication::show(window);
        OffscreenApplication::drain();
    }
    QWidget window;
};

/// A point inside the first character of `needle` in the text view's layout.
QPoint pointInText(const MarkdownTextView& view, const std::string& needle) {
    const auto& layout = *view.layout();
    const auto& offsets = layout.textSystem()->offsets();
    // `find` gives a byte position in the UTF-8 string, while the text system and hit testing
    // count UTF-16 units, hence the conversion below. If the laid out text is "Read the guide
    // first.", the needle "guide" starts at byte 9, which is also unit 9 as the text is ASCII, and
    // the range becomes {9, 5}.
    const std::size_t byte = layout.string().find(needle);
    EXPECT_NE(byte, std::string::npos) << needle;
    const std::size_t start = offsets.utf16Offset(byte);
    const MarkdownTextRange range{start, offsets.utf16Offset(byte + needle.size()) - start};
    const auto line = layout.textSystem()->rect(range).value();
    // Walks the needle's line pixel by pixel from the left and takes the first x whose offset is
    // one past the needle's start. For a range starting at 9 that is the leftmost x reported as
    // 10.
    for (int x = 0; x < view.width(); ++x) {
        const auto offset = view.textOffsetAt(QPointF(x, line.midY()), true);
        if (offset && *offset == range.location + 1) {
            return {x, static_cast<int>(line.midY())};
        }
    }
    // Fatal assertions need a function returning void, so this records a failure and hands back
    // the point (0, 0); the caller still goes on to click there.
    ADD_FAILURE() << "no point inside " << needle;
    return {};
}

// Each call makes a fresh clock that no test keeps a handle to, so the cases don't depend on
// moving its time forward.
MarkdownContentViewDependencies markdownDependencies() {
    return {std::make_shared<Platform::Concurrency::ManualClock>(), nullptr, [] { return false; }, false};
}

/// Clicks the link of a markdown view whose opener does `reaction` to the view, then checks what it should.
void clickMarkdownLink(const std::function<void(MarkdownView&)>& reaction) {
    Host host;
    // Declared ahead of the opener, which captures it by reference and dereferences it. It is null
    // until the view is constructed below, so the opener must not run before then.
    MarkdownView* view = nullptr;
    // The opener's own state, read after the reaction: it must still be there.
    auto clicks = std::make_shared<int>(0);
    // Set on the window rather than on the view, and before the view is shown in it, so the opener
    // is in place by the time the link is clicked.
    Platform::Views::setEnvironmentValue(host.window, openURL, OpenURLAction([&view, &reaction, clicks](const URL&) {
                                             reaction(*view);
                                             ++*clicks;
                                         }));
    view = new MarkdownView({.content = "Read [the guide](https://example.com/guide) first."}, nullptr,
                            markdownDependencies());
    host.show(view);
    // The text view isn't assumed to exist as soon as the view is shown, so events are processed
    // until it does. On failure the assertion returns here, before the pointer is used.
    ASSERT_TRUE(processUntil([&] { return view->contentView()->host().textView() != nullptr; }));
    MarkdownTextView* text = view->contentView()->host().textView();
    // After this click both `view` and `text` may dangle, since one reaction deletes the view.
    // Only the counter is read from here on.
    OffscreenApplication::click(*text, pointInText(*text, "guide"));
    EXPECT_EQ(*clicks, 1);
    // Lets work queued by the reaction run while the host window still exists.
    OffscreenApplication::drain();
}

// Builds the list without handing it a parent; the caller passes it to the host's `show`, which
// gives it an owner. The selection handler is moved in, so the list holds the closure that may
// delete it.
template <typename Option>
DropdownOptions<Option>* dropdown(std::vector<Option> options, std::function<void(const Option&)> onSelect) {
    return new DropdownOptions<Option>(std::nullopt, std::move(options), std::nullopt, DropdownOptionsWidth::fixed(240),
                                       std::nullopt, true, 10, std::move(onSelect));
}

using Strings = std::vector<StringDropdownOption>;

/// What the user does to a composer that runs one of its host's handlers.
enum class ComposerGesture { returnKey, emptyBackspace, pasteFiles };

/// A composer whose handler for `gesture` does `reaction` to it; the handler reads its own captures after it.
void composer(ComposerGesture gesture, const std::function<void(QPointer<QueryInput>&)>& reaction) {
    Host host;
    // The Backspace handler under test is the one for an empty composer, so that gesture starts
    // with no text; the other two start with a draft.
    std::string text = gesture == ComposerGesture::emptyBackspace ? "" : "Clear my caches";
    Platform::Views::Size size;
    auto focus = NSTextEditor::FocusRequests::makeStream();
    Platform::Pasteboard::RecordingPasteboard pasteboard;
    // One file URL ended by CRLF, the line ending of a URI list. It is put on the pasteboard for
    // all gestures but matters only when Ctrl+V is sent.
    pasteboard.setData(Platform::Foundation::Data::fromString("file:///tmp/one.txt\r\n"),
                       Platform::Pasteboard::PasteboardType::fileURL());
    // Becomes null when the composer is destroyed. The handler takes it by reference, so it sees
    // the composer assigned further down.
    QPointer<QueryInput> input;
    auto calls = std::make_shared<int>(0);
    const std::function<void()> handler = [&input, &reaction, calls] {
        reaction(input);
        ++*calls;
    };
    // Yields the handler for the gesture being tested and an empty function for the other two, so
    // a count of 1 can only come from the intended slot.
    const auto when = [&](ComposerGesture wanted) { return gesture == wanted ? handler : nullptr; };
    // The paste slot is filled with a wrapper in every case, and calling an empty function inside
    // it would throw. That is fine as long as files are pasted only when the gesture is
    // `pasteFiles`.
    input = new QueryInput(
        Platform::Views::Binding<std::string>([&] { return text; }, [&](std::string value) { text = value; }), 3,
        "query", "",
        Platform::Views::Binding<Platform::Views::Size>([&] { return size; }, [&](auto value) { size = value; }),
        "Ask anything", std::nullopt, focus.stream, [] { return true; },
        [pasted = when(ComposerGesture::pasteFiles)](const std::vector<URL>&) { pasted(); },
        when(ComposerGesture::emptyBackspace), {}, QueryInputStyle::defaultStyle(), std::string("query-editor"),
        when(ComposerGesture::returnKey));
    input->setPasteboard(pasteboard);
    host.show(input);
    input->editorView().setFocus();
    // Indexed by the enum's numeric value, so the rows must keep the order of `ComposerGesture`.
    // For example `pasteFiles` is 2 and picks Ctrl+V, whose text is the control character 0x16. A
    // new gesture needs its row at the same position.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString text;
    } keys[] = {{Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")},
                {Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b")},
                {Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16")}};
    const auto& pressed = keys[static_cast<int>(gesture)];
    QKeyEvent press(QEvent::KeyPress, pressed.key, pressed.modifiers, pressed.text);
    // Delivered synchronously to the inner editor, so the handler has finished when this returns.
    // In the deleting cases the editor is destroyed while it is still handling this very event;
    // the event itself lives on the stack here.
    QCoreApplication::sendEvent(&input->editorView(), &press);
    EXPECT_EQ(*calls, 1);
    focus.continuation.finish();
}

/// A presented overlay panel that closes by itself in `close`; its host drops the presenter when told and reads
/// its own captures after.
void overlayClosesItself(const std::function<void(QWidget& window, OverlayWindowViewModifier& modifier)>& close) {
    QWidget window;
    window.setGeometry(100, 100, 400, 300);
    // A guarded pointer, because the host's binding deletes the presenter during closing and the
    // final check needs to see it become null.
    QPointer<QWidget> presenter = new QWidget(&window);
    presenter->setGeometry(20, 30, 100, 40);
    bool presenting = false;
    auto told = std::make_shared<int>(0);
    auto* modifier = new OverlayWindowViewModifier(
        *presenter,
        Platform::Views::Binding<bool>([&] { return presenting; },
                                       [&presenting, &presenter, told](bool value) {
                                           // The new value is stored first, then the presenter is
                                           // deleted from inside the modifier's own write, and
                                           // only then is `told` reached through the closure's
                                           // capture. The modifier must therefore keep this setter
                                           // alive until it returns.
                                           presenting = value;
                                           if (!value) {
                                               delete presenter.data();
                                               ++*told;
                                           }
                                       }),
        {},
        [] {
            auto* label = new QLabel("Overlay");
            label->setFixedSize(120, 50);
            return label;
        },
        std::make_shared<Platform::Concurrency::ManualClock>());
    OffscreenApplication::show(window);
    // Changes the variable directly instead of going through the binding, so the modifier has to
    // be told by the next call before it presents anything.
    presenting = true;
    modifier->presentingChanged();
    OffscreenApplication::drain();
    ASSERT_NE(modifier->window(), nullptr);
    // The modifier isn't touched after this call, since closing has by then deleted the presenter
    // it was built on.
    close(window, *modifier);
    OffscreenApplication::drain();
    // Exactly one report is expected: a panel that wrote false twice while closing would give 2.
    EXPECT_EQ(*told, 1);
    EXPECT_FALSE(presenter);
}

/// A list row whose swipe action, by its button or from the row's menu, removes the row from inside its work.
void swipeWorkRemovesItsRow(bool fromMenu) {
    Host host;
    QPointer<SwipeListCell> cell;
    // Atomic because `work` may run off the main thread; it hops to the main actor only for the
    // deletion and increments wherever it was started.
    std::atomic<int> runs = 0;
    // Widgets may be destroyed only on the GUI thread, hence the hop. The increment comes after
    // the row is gone and uses captured references to this function's locals, so the function has
    // to wait for it before returning.
    const auto work = [&] {
        Platform::Concurrency::MainActor::run([&] { delete cell.data(); });
        ++runs;
        return true;
    };
    auto beep = std::make_shared<Testing::CountingSystemBeep>();
    auto* label = new QLabel("A row of the list");
    label->setFixedHeight(60);
    // The same work is reachable in two ways: through the delete button in the trailing column and
    // through the pin action in the row's context menu. The leading side gets no column builder.
    cell = new SwipeListCell(
        label, {},
        [&](const SwipeContext&) -> QWidget* {
            auto* column = new QWidget;
            new SwipeActionButton(SwipeListAction::delete_(work), column, beep);
            return column;
        },
        SwipeCellConfiguration().contextMenuActions({SwipeListAction::pin(work)}).onTap([] {}), nullptr, beep);
    host.show(cell);
    if (fromMenu) {
        // The pointer is made to enter the row before its menu button is used, as a user would do.
        OffscreenApplication::hoverEnter(*cell);
        cell->contextMenuButton()->button()->click();
        OverlayWindow* window = cell->contextMenuButton()->menu()->window();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(processUntil([&] { return window->isVisible(); }));
        DropdownOptionCell* row = nullptr;
        // Takes the first option cell found in the menu's window. One is enough, as the row is
        // configured with a single menu action.
        for (QWidget* child : window->findChildren<QWidget*>()) {
            if (auto* option = dynamic_cast<DropdownOptionCell*>(child); option && !row) {
                row = option;
            }
        }
        ASSERT_NE(row, nullptr);
        OffscreenApplication::click(*row);
    } else {
        // Relies on the button being the column's first child, as the builder above creates it;
        // adding a layout or another child before it would break this. With no children,
        // `value(0)` is null and the assertion below stops the case.
        auto* button = dynamic_cast<SwipeActionButton*>(cell->column(SwipeSide::trailing)->children().value(0));
        ASSERT_NE(button, nullptr);
        button->click();
    }
    // Both conditions are needed: between the deletion and the increment the row is already gone
    // but `runs` is still 0, and leaving then would let the work write to a dead local.
    ASSERT_TRUE(processUntil([&] { return !cell && runs == 1; }));
    OffscreenApplication::drain();
}

// The name is what a failure report shows, so it should say which gesture leads to which reaction.
struct Case {
    const char* name;
    std::function<void()> run;
};

const Case cases[] = {
    {"a markdown link's opener sets a new text",
     [] { clickMarkdownLink([](MarkdownView& view) { view.setValue({.content = "A reply arrived."}); }); }},
    {"a markdown link's opener switches the view to scrolling",
     [] {
         clickMarkdownLink([](MarkdownView& view) {
             view.setValue({.content = "A reply arrived.", .layout = MarkdownLayout::scrollable});
         });
     }},
    {"a markdown link's opener deletes the view", [] { clickMarkdownLink([](MarkdownView& view) { delete &view; }); }},
    {"a segment's action sets the same items again",
     [] {
         Host host;
         WindowSegmentedControlView* strip = nullptr;
         auto runs = std::make_shared<int>(0);
         std::function<void()> action;
         // The action refers to itself by reference, so it must be declared before it is assigned.
         // Each item list holds copies of it; replacing the items may destroy the copy now
         // running, and `runs` is read from that copy afterwards.
         action = [&strip, &action, runs] {
             strip->setItems({{"clear", SFSymbol::chevronDown, "Clear chat", action}});
             ++*runs;
         };
         strip = new WindowSegmentedControlView({{"clear", SFSymbol::chevronDown, "Clear chat", action}});
         host.show(strip);
         auto* button = OffscreenApplication::findByIdentifier(*strip, "clear");
         ASSERT_NE(button, nullptr);
         OffscreenApplication::click(*button);
         EXPECT_EQ(*runs, 1);
     }},
    {"a typing view's link opener closes the view",
     [] {
         Host host;
         QPointer<TextTypingView> view = new TextTypingView("https://example.com/x", 0.03, 380, Typography::nsBody1());
         int opened = 0;
         Platform::Views::setEnvironmentValue(host.window, openURL, OpenURLAction([&](const URL& url) {
                                                  // The view goes first and the URL is read after it,
                                                  // so the URL passed in must not be a reference to
                                                  // something the view owned.
                                                  delete view.data();
                                                  EXPECT_EQ(url.absoluteString(), "https://example.com/x");
                                                  ++opened;
                                              }));
         host.show(view);
         // The whole text is a link, so a point 5 pixels from the left at mid height falls on it.
         OffscreenApplication::click(*view, QPoint(5, view->height() / 2));
         EXPECT_EQ(opened, 1);
         EXPECT_FALSE(view);
     }},
    {"a file row's opener closes the list it was opened from",
     [] {
         Host host;
         auto desktop = std::make_shared<ReactingWorkspace>();
         // The value type is spelled out because `desktop` points to the derived class, while the
         // environment entry is stored as a pointer to the base.
         Platform::Views::setEnvironmentValue<std::shared_ptr<Platform::Links::Workspace>>(host.window, workspace,
                                                                                           desktop);
         auto* list = new QWidget;
         auto* row =
             new FileAttachmentView(URL::fileURL("/nonexistent/report.pdf"), true, Platform::Views::Size{40, 40}, list);
         new QVBoxLayout(list);
         list->layout()->addWidget(row);
         // Deleting the list also deletes its child row, which is still handling the click that
         // led here.
         desktop->onOpen = [list] { delete list; };
         host.show(list);
         OffscreenApplication::click(*row->nameButton());
         EXPECT_EQ(desktop->opened, 1);
         // The loader is reached through static calls and so is shared between cases; waiting
         // keeps a thumbnail load begun here from running on into the next one.
         AttachmentThumbnailLoader::waitUntilIdle();
     }},
    {"an attachment chip's opener closes the list it was opened from",
     [] {
         Host host;
         auto desktop = std::make_shared<ReactingWorkspace>();
         Platform::Views::setEnvironmentValue<std::shared_ptr<Platform::Links::Workspace>>(host.window, workspace,
                                                                                           desktop);
         auto* list = new QWidget;
         auto* chip =
             new AttachmentItemView(URL::fileURL("/nonexistent/photo.png"), Platform::Views::Size{50, 50}, true, list);
         new QVBoxLayout(list);
         list->layout()->addWidget(chip);
         desktop->onOpen = [list] { delete list; };
         host.show(list);
         // The chip itself is the target here, unlike the file row, where the name button is
         // clicked.
         OffscreenApplication::click(*chip);
         EXPECT_EQ(desktop->opened, 1);
         AttachmentThumbnailLoader::waitUntilIdle();
     }},
    {"a dropdown's choice adds an option",
     [] {
         Host host;
         DropdownOptions<StringDropdownOption>* list = nullptr;
         std::vector<std::string> chosen;
         list = dropdown<StringDropdownOption>(
             Strings{"Today", "This week", "This month"}, [&](const StringDropdownOption& option) {
                 // The id is copied out before the options are replaced. `option` may refer into
                 // the old list, so it must not be read after `setOptions`.
                 chosen.push_back(option.id());
                 list->setOptions(Strings{"Today", "This week", "This month", "Ever"});
             });
         host.show(list);
         OffscreenApplication::click(*list->cell(1));
         EXPECT_EQ(chosen, std::vector<std::string>{"This week"});
         OffscreenApplication::drain();
         // Checked fatally because the next line asks for the cell at index 3, which exists only
         // if the added "Ever" has got its row.
         ASSERT_EQ(list->rowCount(), 4);
         OffscreenApplication::click(*list->cell(3));
         EXPECT_EQ(chosen, (std::vector<std::string>{"This week", "Ever"}));
     }},
    {"a dropdown's clicked choice closes it",
     [] {
         Host host;
         QPointer<DropdownOptions<StringDropdownOption>> list;
         int chosen = 0;
         // Counting comes before the deletion, and the pointer is reached through a captured
         // reference, so the list is destroyed in the middle of its own selection handler.
         list = dropdown<StringDropdownOption>(Strings{"Today", "This week"}, [&](const StringDropdownOption&) {
             ++chosen;
             delete list.data();
         });
         host.show(list);
         OffscreenApplication::click(*list->cell(1));
         EXPECT_EQ(chosen, 1);
         EXPECT_FALSE(list);
     }},
    {"a dropdown's choice by Return closes it",
     [] {
         Host host;
         QPointer<DropdownOptions<StringDropdownOption>> list;
         int chosen = 0;
         list = dropdown<StringDropdownOption>(Strings{"Today", "This week"}, [&](const StringDropdownOption&) {
             ++chosen;
             delete list.data();
         });
         host.show(list);
         // No option is chosen beforehand, and the case checks only that one selection happened,
         // not which.
         OffscreenApplication::keyClick(*list, Qt::Key_Return);
         EXPECT_EQ(chosen, 1);
         EXPECT_FALSE(list);
     }},
    {"the composer's Return deletes it",
     [] { composer(ComposerGesture::returnKey, [](auto& input) { delete input.data(); }); }},
    {"the composer's Return disables it",
     [] { composer(ComposerGesture::returnKey, [](auto& input) { input->setEnabled(false); }); }},
    {"the empty composer's Backspace deletes it",
     [] { composer(ComposerGesture::emptyBackspace, [](auto& input) { delete input.data(); }); }},
    {"the empty composer's Backspace sets a new text",
     [] { composer(ComposerGesture::emptyBackspace, [](auto& input) { input->setText("Restored draft"); }); }},
    {"files pasted into the composer delete it",
     [] { composer(ComposerGesture::pasteFiles, [](auto& input) { delete input.data(); }); }},
    {"files pasted into the composer set a new text",
     [] { composer(ComposerGesture::pasteFiles, [](auto& input) { input->setText("one.txt attached"); }); }},
    {"an overlay closed by Escape makes its host drop the presenter",
     [] {
         overlayClosesItself([](QWidget& window, auto&) { OffscreenApplication::keyClick(window, Qt::Key_Escape); });
     }},
    {"an overlay closed as the application goes inactive makes its host drop the presenter",
     [] {
         overlayClosesItself([](QWidget&, auto&) {
             // Emits the signals directly instead of changing the real application state. Going
             // active again leaves listeners in that state for later cases, and it must not cause
             // a second report of closing.
             Q_EMIT qApp->applicationStateChanged(Qt::ApplicationInactive);
             Q_EMIT qApp->applicationStateChanged(Qt::ApplicationActive);
         });
     }},
    {"an overlay closed by a compact form makes its host drop the presenter",
     [] { overlayClosesItself([](QWidget&, auto& modifier) { modifier.compactFormChanged(true); }); }},
    {"a swipe button's work removes its row", [] { swipeWorkRemovesItsRow(false); }},
    {"a swipe menu action's work removes its row", [] { swipeWorkRemovesItsRow(true); }},
    {"a switch's write makes its owner drop it",
     [] {
         Host host;
         QPointer<Switch> control;
         bool value = false;
         auto writes = std::make_shared<int>(0);
         control = new Switch(Platform::Views::Binding<bool>([&] { return value; },
                                                             [&control, &value, writes](bool written) {
                                                                 // The owner records the value and then destroys the
                                                                 // switch from inside its own write. `writes` is a
                                                                 // capture of this closure, so the increment works
                                                                 // only if the closure outlives the switch.
                                                                 value = written;
                                                                 delete control.data();
                                                                 ++*writes;
                                                             }),
                              "share", "Share conversations");
         host.show(control);
         OffscreenApplication::click(*control->toggle());
         EXPECT_EQ(*writes, 1);
         EXPECT_TRUE(value);
         EXPECT_FALSE(control);
     }},
    {"a key-value row's remove button removes its own row",
     [] {
         Host host;
         // Random ids keep the two pairs distinct apart from their keys, and removing the first
         // must leave just "k2".
         std::vector<KeyValuePair> pairs{{Platform::Foundation::UUID::random(), "k1", "v1"},
                                         {Platform::Foundation::UUID::random(), "k2", "v2"}};
         auto* editor = new KeyValueListEditor(
             Platform::Views::Binding<std::vector<KeyValuePair>>(
                 [&] { return pairs; }, [&](std::vector<KeyValuePair> list) { pairs = std::move(list); }),
             KeyValueListMode::keyValue("Name", "Value", false), "headers", "Add header");
         host.show(editor);
         ASSERT_EQ(editor->rows().size(), 2U);
         OffscreenApplication::click(editor->rows()[0]->removeButton());
         ASSERT_EQ(pairs.size(), 1U);
         EXPECT_EQ(pairs[0].key, "k2");
         // The bound pairs are expected to change during the click, but the row widgets are
         // counted only after pending events have run.
         OffscreenApplication::drain();
         EXPECT_EQ(editor->rows().size(), 1U);
     }},
};

TEST(CallbacksOnTheirOwnView, EachViewOutlivesWhatItsCallbackDoesToIt) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fatal assertion returns only from the case's own function, so the loop carries on with
        // the remaining cases, and the trace above names the one that failed.
        c.run();
        // Runs events left over by this case, so they don't surface under the next one's name.
        OffscreenApplication::drain();
    }
}

} // namespace
} // namespace RuvoDesignKit::OwnCallbackTests
