#include <RuvoComponents/Testing/ChatHistoryProviderMock.hpp>
#include <RuvoComponents/Testing/ChatTrackerTypeMock.hpp>
#include <RuvoComponents/Transcript/ChatViewModel.hpp>
#include <RuvoComponents/Transcript/RuvoTextMessageViewModel.hpp>
#include <RuvoComponents/Transcript/Widgets/ChatView.hpp>

#include <RuvoDesignKit/Input/Widgets/NSTextEditorView.hpp>
#include <RuvoDesignKit/Markdown/MarkdownContentLayout.hpp>
#include <RuvoDesignKit/Markdown/MarkdownLayoutCoordinator.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownContentHostView.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownContentView.hpp>
#include <RuvoDesignKit/Windows/Widgets/WindowFormWidgets.hpp>

#include <Platform/Concurrency/MainActor.hpp>
#include <Platform/Concurrency/ManualClock.hpp>
#include <Platform/Foundation/FreedMemory.hpp>
#include <Platform/Views/Widgets/QtMainExecutor.hpp>

#include <benchmark/benchmark.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QScrollArea>
#include <QTextBrowser>
#include <QThread>
#include <QVBoxLayout>
#include <QWidget>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <typeinfo>
#include <vector>

namespace {

using namespace RuvoComponents;
namespace pc = Platform::Concurrency;
using TextStatus = RuvoTextMessageContents::Status;
using Clock = std::chrono::steady_clock;

/// An application that times each event it delivers from its loop: the main thread's longest stretch without
/// answering a key.
class TimingApplication final : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override {
        // The layout thread's events are its own.
        if (QThread::currentThread() != thread()) {
            return QApplication::notify(receiver, event);
        }
        if (depth_++ > 0) {
            const bool handled = QApplication::notify(receiver, event);
            --depth_;
            return handled;
        }
        const auto started = Clock::now();
        const int type = event->type();
        const std::string name = typeid(*receiver).name();
        const bool handled = QApplication::notify(receiver, event);
        const double took = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
        if (took > longest) {
            longest = took;
            longestEvent = name + " event " + std::to_string(type);
        }
        --depth_;
        return handled;
    }

    double longest = 0;
    /// The receiver's class and the type of the longest event.
    std::string longestEvent;

private:
    int depth_ = 0;
};

struct Application {
    Application() {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        application = std::make_unique<TimingApplication>(argc, argv);
        executor = std::make_shared<Platform::Views::QtMainExecutor>(*application);
        pc::MainActor::setExecutor(executor);
    }
    int argc = 1;
    char name[24] = "ChatLongReplyBenchmarks";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<TimingApplication> application;
    std::shared_ptr<Platform::Views::QtMainExecutor> executor;
};

Application& application() {
    // Never destroyed: at exit the toolkit's own globals go first, and an application taken down after them crashes.
    static auto* instance = new Application;
    return *instance;
}

/// Work the benchmark does on the main thread outside the event loop counts as one event, named `what`.
template <typename Work> void timed(const char* what, Work&& work) {
    const auto started = Clock::now();
    work();
    auto& app = *application().application;
    const double took = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    if (took > app.longest) {
        app.longest = took;
        app.longestEvent = what;
    }
}

/// Runs the posted events, the main-thread jobs and the deferred deletes until none come.
void drain() {
    auto& app = application();
    for (int pass = 0; pass < 1000; ++pass) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (app.executor->pendingJobs() == 0 && !QCoreApplication::instance()->eventDispatcher()->processEvents({})) {
            return;
        }
    }
}

/// A reply as a model writes a long one: paragraphs, lists, tables and code blocks in turn, to `size` bytes.
std::string longReply(std::size_t size) {
    std::string text = "## A long answer\n\n";
    for (int block = 0; text.size() < size; ++block) {
        switch (block % 4) {
        case 0:
            text += "The cleaner looked at **folder " + std::to_string(block) +
                    "** and found files that no app has opened for months; they can go.\n\n";
            break;
        case 1:
            text += "- The cache of app " + std::to_string(block) + " holds old files\n- Its logs rotate weekly\n\n";
            break;
        case 2:
            text += "| place | size |\n|---|---|\n| caches | 1-5 GB |\n| logs | 100 MB |\n\n";
            break;
        default:
            text += "```sh\ndu -sh ~/.cache/app" + std::to_string(block) + "\nls -la ~/.cache\n```\n\n";
            break;
        }
    }
    return text;
}

constexpr std::size_t replySize = 5 * 1000 * 1000;
constexpr std::size_t oneBlockSize = 2 * 1000 * 1000;

/// A table of 20,000 rows of sizes, about 845 KB: under the shown limit, one block from its first line to its last.
std::string tableOfRows() {
    std::string text = "| # | item | size | path |\n|---|---|---|---|\n";
    for (int row = 1; row <= 20000; ++row) {
        const auto index = std::to_string(row);
        text += "| " + index + " | item-" + index + " | " + std::to_string(row % 1000) + " MB | ~/c/" + index + " |\n";
    }
    return text;
}

/// A reply of one block after an intro line, as a long listing comes: a list, a table or fenced code with blank
/// lines in it, to `size` bytes.
std::string oneBlockReply(std::string_view kind, std::size_t size) {
    std::string text = kind == "fence"   ? "Here it is:\n\n```\n"
                       : kind == "table" ? "Sizes:\n\n| # | item | size | path |\n|---|---|---|---|\n"
                                         : "Here are the files:\n\n";
    for (int row = 0; text.size() < size; ++row) {
        const auto index = std::to_string(row);
        if (kind == "fence") {
            text += "du -sh ~/c/" + index + "\n\n";
        } else if (kind == "table") {
            text +=
                "| " + index + " | item-" + index + " | " + std::to_string(row % 1000) + " MB | ~/c/" + index + " |\n";
        } else {
            text += "- ~/c/" + index + "/cache.bin\n";
        }
    }
    return text;
}

/// About 70 KB as a model writes a long reply with colour emoji: a 300-row table with two emoji a row, then 400
/// lines of code.
std::string emojiReply() {
    std::string text = "Here is what I found:\n\n| # | item | size | state |\n|---|---|---|---|\n";
    for (int row = 1; row <= 300; ++row) {
        const auto index = std::to_string(row);
        text += "| " + index + " | item-" + index + " | " + std::to_string(row % 1000) + " MB | \U0001F9F9\u2728 |\n";
    }
    text += "\n```sh\n";
    for (int line = 1; text.size() < 70 * 1000; ++line) {
        text += "du -sh ~/.cache/app" + std::to_string(line) + "\n";
    }
    return text + "```\n";
}

/// A table of `columns` numbered columns and `rows` rows, wider than any bubble.
std::string wideTable(int columns, int rows) {
    std::string header = "|";
    std::string rule = "|";
    for (int column = 1; column <= columns; ++column) {
        header += " col " + std::to_string(column) + " |";
        rule += "---|";
    }
    std::string text = header + "\n" + rule + "\n";
    for (int row = 1; row <= rows; ++row) {
        text += "|";
        for (int column = 1; column <= columns; ++column) {
            text.append(" ").append(std::to_string(row * 100 + column)).append(" |");
        }
        text += "\n";
    }
    return text;
}

/// One line of "ab" and a broom past the shown limit (1,048,605 bytes).
std::string emojiLine() {
    std::string text;
    while (text.size() < 1048600) {
        text += "ab\U0001F9F9";
    }
    return text + "ab\n";
}

/// The replies the benchmarks below take by their argument.
std::string replyOfKind(std::int64_t kind) {
    switch (kind) {
    case 5:
        return emojiReply();
    case 6:
        return wideTable(40, 5);
    case 7:
        return emojiLine();
    case 1:
        return tableOfRows();
    case 2:
        return oneBlockReply("list", oneBlockSize);
    case 3:
        return oneBlockReply("table", oneBlockSize);
    case 4:
        return oneBlockReply("fence", oneBlockSize);
    default:
        return longReply(replySize);
    }
}

const char* kindName(std::int64_t kind) {
    constexpr const char* names[] = {
        "5 MB of all blocks", "a 20,000-row table", "a 2 MB list",       "a 2 MB table",
        "a 2 MB fence",       "70 KB with emoji",   "a 40-column table", "one line of emoji past 1 MiB"};
    return names[kind];
}

/// The process's resident memory, in megabytes.
double residentMegabytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmRSS:")) {
            return std::stod(line.substr(6)) / 1024;
        }
    }
    return 0;
}

UUID numbered(std::string_view prefix, int index) {
    std::string digits = std::to_string(index);
    return *UUID::parse(std::string(prefix) + std::string(12 - digits.size(), '0') + digits);
}

TurnID turnID(int index) {
    return TurnID(numbered("00000000-0000-4000-8000-", index));
}

ChatUIMessage request(int index, std::string text = "Tell me everything") {
    return ChatUIMessage("request-" + std::to_string(index), UserMessageContents(std::move(text), {}), turnID(index));
}

ChatUIMessage reply(int index, const std::string& text, bool finished) {
    return ChatUIMessage::ruvoReplyTextMessage(
        turnID(index), finished ? TextStatus::finished(text) : TextStatus::streaming(text), std::nullopt);
}

/// A chat view over a mock history in a window of the desktop chat's form and size, drawn offscreen.
class Chat {
public:
    explicit Chat(std::vector<ChatUIMessage> history)
        : provider_(std::make_shared<ChatHistoryProviderMock>(std::move(history))) {
        auto canClear = pc::AsyncStream<bool>::makeStream();
        canClear_ = canClear.continuation;
        model_ = ChatViewModel::make(ChatTrackerType::ChatID(UUID::random()), provider_,
                                     std::make_shared<ChatTrackerTypeMock>(), std::move(canClear.stream), {},
                                     std::nullopt, std::nullopt, pc::Duration::seconds(1.0), {}, clock_);
        window_ = std::make_unique<QWidget>();
        RuvoDesignKit::setWindowForm(*window_, RuvoDesignKit::WindowForm::classic(false));
        window_->resize(900, 700);
        auto* layout = new QVBoxLayout(window_.get());
        layout->setContentsMargins(0, 0, 0, 0);
        timed("the chat made", [&] {
            view_ = new ChatView(model_, {}, 0, {}, window_.get());
            layout->addWidget(view_);
            window_->show();
        });
        for (int pass = 0; pass < 100000 && !model_->initialLoadCompleted().get(); ++pass) {
            drain();
        }
    }
    ~Chat() {
        canClear_->finish();
        const auto started = Clock::now();
        window_.reset();
        drain();
        lastClosing = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    }
    /// How long the last chat took to close its window, in milliseconds.
    static inline double lastClosing = 0;
    Chat(const Chat&) = delete;
    Chat& operator=(const Chat&) = delete;

    void deliver(const std::vector<ChatUIMessage>& batch) {
        timed("the messages delivered", [&] { provider_->send(batch); });
        drain();
        for (int pass = 0; pass < 100000 && !model_->singleMessageInsertionQueue().empty(); ++pass) {
            drain();
        }
    }

    /// Turns the loop, drawing the window as a screen would, until the reply's text is laid out and on screen.
    void untilReplyShown(const std::string& text) {
        const auto began = Clock::now();
        while (!isShown(text) && Clock::now() - began < std::chrono::minutes(10)) {
            if (clock_->sleeperCount() > 0) {
                clock_->advance(pc::Duration::milliseconds(75));
            }
            drain();
            timed("the window drawn", [&] { (void)window_->grab(QRect(0, 0, 900, 700)); });
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    /// Turns the loop until no layout is being prepared and the main thread has nothing left to do.
    void settle() {
        const auto preparing = [&] {
            for (auto* widget : window_->findChildren<QWidget*>()) {
                const auto* view = dynamic_cast<RuvoDesignKit::MarkdownContentView*>(widget);
                if (view && !view->coordinator().preparingWidths().empty()) {
                    return true;
                }
            }
            return false;
        };
        const auto began = Clock::now();
        do {
            if (clock_->sleeperCount() > 0) {
                clock_->advance(pc::Duration::milliseconds(75));
            }
            drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        } while (preparing() && Clock::now() - began < std::chrono::minutes(10));
        drain();
    }

private:
    [[nodiscard]] bool isShown(const std::string& text) const {
        // The content views are no meta-objects of their own: every widget is asked.
        for (auto* widget : window_->findChildren<QWidget*>()) {
            const auto* view = dynamic_cast<RuvoDesignKit::MarkdownContentView*>(widget);
            if (!view) {
                continue;
            }
            const auto& installed = view->host().installedLayout();
            if (view->isVisible() && installed && installed->content() == text) {
                return true;
            }
        }
        return false;
    }

    std::shared_ptr<pc::ManualClock> clock_ = std::make_shared<pc::ManualClock>();
    std::shared_ptr<ChatHistoryProviderMock> provider_;
    std::optional<pc::AsyncStream<bool>::Continuation> canClear_;
    std::shared_ptr<ChatViewModel> model_;
    std::unique_ptr<QWidget> window_;
    ChatView* view_ = nullptr;
};

/// A reply that finishes in a live chat, then the same chat loaded from its history: counters give the main
/// thread's longest event in each, in milliseconds, the seconds until the reply's text is on screen, and the
/// process's resident memory once it is shown and the layout thread is done, in megabytes (the process's whole,
/// so after earlier benchmarks it holds what their caches keep). The events stay under 100 ms: keys typed
/// meanwhile are answered. The argument picks the reply: 5 MB of all blocks, a 20,000-row table, a 2 MB list,
/// table and fence, 70 KB with 600 colour emoji, a 40-column table of 5 rows and one line of emoji past 1 MiB.
void BM_LongReplyFinishedAndReadBack(benchmark::State& state) {
    (void)application();
    const std::string text = replyOfKind(state.range(0));
    double finishing = 0;
    double readingBack = 0;
    std::string finishingEvent;
    std::string readingBackEvent;
    double finishedClosing = 0;
    double readBackClosing = 0;
    double finishedShownSeconds = 0;
    double readBackShownSeconds = 0;
    double finishedResident = 0;
    double readBackResident = 0;
    for (auto _ : state) {
        RuvoDesignKit::MarkdownContentLayout::layoutCache().removeAll();
        {
            Chat chat({request(1)});
            chat.deliver({reply(1, text.substr(0, 4000), false)});
            application().application->longest = 0;
            const auto began = Clock::now();
            chat.deliver({reply(1, text, true)});
            chat.untilReplyShown(text);
            finishedShownSeconds = std::chrono::duration<double>(Clock::now() - began).count();
            finishing = application().application->longest;
            finishingEvent = application().application->longestEvent;
            chat.settle();
            finishedResident = residentMegabytes();
        }
        finishedClosing = Chat::lastClosing;
        RuvoDesignKit::MarkdownContentLayout::layoutCache().removeAll();
        {
            application().application->longest = 0;
            const auto began = Clock::now();
            Chat chat({request(1), reply(1, text, true)});
            chat.untilReplyShown(text);
            readBackShownSeconds = std::chrono::duration<double>(Clock::now() - began).count();
            readingBack = application().application->longest;
            readingBackEvent = application().application->longestEvent;
            chat.settle();
            readBackResident = residentMegabytes();
        }
        readBackClosing = Chat::lastClosing;
    }
    state.counters["finished_longest_event_ms"] = finishing;
    state.counters["finished_shown_s"] = finishedShownSeconds;
    state.counters["finished_resident_MB"] = finishedResident;
    state.counters["read_back_longest_event_ms"] = readingBack;
    state.counters["read_back_shown_s"] = readBackShownSeconds;
    state.counters["read_back_resident_MB"] = readBackResident;
    state.counters["finished_close_ms"] = finishedClosing;
    state.counters["read_back_close_ms"] = readBackClosing;
    state.SetLabel(std::string(kindName(state.range(0))) + "; longest finishing: " + finishingEvent +
                   "; reading back: " + readingBackEvent);
}
BENCHMARK(BM_LongReplyFinishedAndReadBack)->DenseRange(0, 7)->Iterations(1)->Unit(benchmark::kSecond);

/// A 70 KB reply with colour emoji pasted into the chat's composer with Ctrl+V, then sent: the main thread's longest
/// event at the paste (until the composer is drawn with the text laid out) and at the send (until the request's
/// bubble shows it), in milliseconds, and the seconds until each is shown.
void BM_LongPasteIntoTheComposerAndItsSend(benchmark::State& state) {
    (void)application();
    const std::string text = emojiReply();
    double pasting = 0;
    double pastedSeconds = 0;
    std::string pastingEvent;
    double sending = 0;
    double sentSeconds = 0;
    std::string sendingEvent;
    for (auto _ : state) {
        {
            QWidget window;
            window.resize(900, 300);
            auto* layout = new QVBoxLayout(&window);
            auto* area = new QScrollArea(&window);
            area->setWidgetResizable(true);
            auto* editor = new RuvoDesignKit::NSTextEditorView;
            area->setWidget(editor);
            layout->addWidget(area);
            window.show();
            drain();
            editor->setFocus();
            QGuiApplication::clipboard()->setText(QString::fromStdString(text));
            drain();
            application().application->longest = 0;
            const auto began = Clock::now();
            QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
            QCoreApplication::sendEvent(editor, &press);
            drain();
            timed("the window drawn", [&] { (void)window.grab(); });
            pastedSeconds = std::chrono::duration<double>(Clock::now() - began).count();
            pasting = application().application->longest;
            pastingEvent = application().application->longestEvent;
        }
        RuvoDesignKit::MarkdownContentLayout::layoutCache().removeAll();
        {
            Chat chat({});
            application().application->longest = 0;
            const auto began = Clock::now();
            chat.deliver({request(1, text)});
            chat.untilReplyShown(text);
            sentSeconds = std::chrono::duration<double>(Clock::now() - began).count();
            sending = application().application->longest;
            sendingEvent = application().application->longestEvent;
        }
    }
    state.counters["paste_longest_event_ms"] = pasting;
    state.counters["paste_shown_s"] = pastedSeconds;
    state.counters["send_longest_event_ms"] = sending;
    state.counters["send_shown_s"] = sentSeconds;
    state.SetLabel("longest pasting: " + pastingEvent + "; sending: " + sendingEvent);
}
BENCHMARK(BM_LongPasteIntoTheComposerAndItsSend)->Iterations(1)->Unit(benchmark::kSecond);

/// The toolkit's own markdown document on a reply of the argument's bytes (the last, the same 5 MB text), as a
/// read-only text browser shows it: the main thread's longest event is the one that takes the text and lays it out.
/// The 20,000-row table and the 2 MB one-block replies are left out: the toolkit had not finished the table in one
/// event after 10 minutes.
void BM_LongReplyInTheToolkitsMarkdownBrowser(benchmark::State& state) {
    (void)application();
    const QString text = QString::fromStdString(longReply(static_cast<std::size_t>(state.range(0))));
    double shownSeconds = 0;
    double resident = 0;
    for (auto _ : state) {
        application().application->longest = 0;
        QTextBrowser browser;
        browser.resize(900, 700);
        browser.show();
        drain();
        const auto began = Clock::now();
        timed("the markdown set", [&] { browser.setMarkdown(text); });
        timed("the browser drawn", [&] { (void)browser.grab(); });
        shownSeconds = std::chrono::duration<double>(Clock::now() - began).count();
        drain();
        resident = residentMegabytes();
    }
    state.counters["longest_event_ms"] = application().application->longest;
    state.counters["shown_s"] = shownSeconds;
    state.counters["resident_MB"] = resident;
}
BENCHMARK(BM_LongReplyInTheToolkitsMarkdownBrowser)
    ->Arg(256 * 1024)
    ->Arg(1024 * 1024)
    ->Arg(replySize)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

/// The allocator's bytes in use, in megabytes: in its heaps and in the blocks it maps apart.
double inUseMegabytes() {
    const auto info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / (1024 * 1024);
}

/// A reply of 1,048,000 bytes for turn `index`: under the shown limit, laid out whole.
std::string mebibyteReply(int index) {
    return "Reply " + std::to_string(index) + "\n\n" + longReply(1048000).substr(18, 1048000 - 18);
}

/// The chat's resident memory and the allocator's bytes in use, in megabytes, with the allocator set up as the
/// program sets it up: a start on a chat of 20 replies of 1,048,000 bytes, then the same replies finishing one after
/// the other in a live chat; then a chat whose one 5 MB reply is cleared (the chat and the layouts kept of its text
/// let go, as Clear chat does) and a short turn in the chat that takes its place, beside a start on that chat. Each
/// figure once the layouts are done and the loop has been idle; `*_ratio` is the live figure over the start's.
void BM_LongRepliesHeldMemory(benchmark::State& state) {
    (void)application();
    Platform::Foundation::mapLargeBlocksApart();
    constexpr int turns = 20;
    std::vector<ChatUIMessage> history;
    std::vector<std::string> texts;
    for (int index = 1; index <= turns; ++index) {
        texts.push_back(mebibyteReply(index));
        history.push_back(request(index));
        history.push_back(reply(index, texts.back(), true));
    }
    const std::string fiveMegabytes = longReply(replySize);
    const std::string shortText = "Done: a short answer.";
    const auto idle = [] {
        drain();
        std::this_thread::sleep_for(std::chrono::seconds(2));
        drain();
    };
    for (auto _ : state) {
        {
            Chat started(history);
            started.untilReplyShown(texts.back());
            started.settle();
            idle();
            state.counters["start_20_resident_MB"] = residentMegabytes();
            state.counters["start_20_in_use_MB"] = inUseMegabytes();
        }
        RuvoDesignKit::MarkdownContentLayout::layoutCache().removeAll();
        {
            Chat live({});
            for (int index = 1; index <= turns; ++index) {
                const auto& text = texts[static_cast<std::size_t>(index - 1)];
                live.deliver({request(index)});
                live.deliver({reply(index, text.substr(0, 4000), false)});
                live.deliver({reply(index, text, true)});
                live.untilReplyShown(text);
                live.settle();
            }
            idle();
            state.counters["live_20_resident_MB"] = residentMegabytes();
            state.counters["live_20_in_use_MB"] = inUseMegabytes();
        }
        RuvoDesignKit::MarkdownContentLayout::layoutCache().removeAll();
        {
            Chat started({request(2), reply(2, shortText, true)});
            started.untilReplyShown(shortText);
            started.settle();
            idle();
            state.counters["start_cleared_resident_MB"] = residentMegabytes();
            state.counters["start_cleared_in_use_MB"] = inUseMegabytes();
        }
        {
            auto cleared = std::make_unique<Chat>(std::vector<ChatUIMessage>{request(1)});
            cleared->deliver({reply(1, fiveMegabytes.substr(0, 4000), false)});
            cleared->deliver({reply(1, fiveMegabytes, true)});
            cleared->untilReplyShown(fiveMegabytes);
            cleared->settle();
            cleared.reset();
            RuvoDesignKit::MarkdownContentLayout::layoutCache().removeAll();
            Chat next({});
            next.deliver({request(2)});
            next.deliver({reply(2, shortText, true)});
            next.untilReplyShown(shortText);
            next.settle();
            idle();
            state.counters["cleared_resident_MB"] = residentMegabytes();
            state.counters["cleared_in_use_MB"] = inUseMegabytes();
        }
    }
    state.counters["live_20_ratio"] = state.counters["live_20_resident_MB"] / state.counters["start_20_resident_MB"];
    state.counters["cleared_ratio"] =
        state.counters["cleared_resident_MB"] / state.counters["start_cleared_resident_MB"];
}
BENCHMARK(BM_LongRepliesHeldMemory)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
