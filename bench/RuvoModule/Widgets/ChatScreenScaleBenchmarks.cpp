// The chat screen's main-thread cost per key, notch and turn, and the time to the newest rows of a loaded history,
// in chats of growing length, drawn offscreen.
#include <RuvoModule/ChatScreen/ChatViewModelFactory.hpp>
#include <RuvoModule/ChatScreen/RuvoChatAvailability.hpp>
#include <RuvoModule/ChatScreen/Widgets/RuvoChatView.hpp>
#include <RuvoModule/Input/Widgets/TextInputContentView.hpp>
#include <RuvoModule/Testing/RecordingAssistantStore.hpp>
#include <RuvoModule/Tips/PickedCleanupCasesStore.hpp>

#include <RuvoApplication/Chat/ChatApplicationServiceType.hpp>
#include <RuvoApplication/Feedback/ReplyFeedbackService.hpp>
#include <RuvoApplication/Store/AssistantStore.hpp>

#include <RuvoComponents/Testing/ChatTrackerTypeMock.hpp>
#include <RuvoComponents/Transcript/Widgets/ChatView.hpp>

#include <RuvoDomain/Testing/InMemoryAppStorage.hpp>

#include <DXRedux/PassthroughSubject.hpp>

#include <Platform/Concurrency/MainActor.hpp>
#include <Platform/Concurrency/ManualClock.hpp>
#include <Platform/Links/Testing/RecordingWorkspace.hpp>
#include <Platform/Views/Widgets/QtMainExecutor.hpp>

#include <benchmark/benchmark.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextEdit>
#include <QWheelEvent>

#include <malloc.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

using namespace RuvoModule;
using namespace RuvoDomain;
namespace pc = Platform::Concurrency;
using RuvoApplication::ChatID;
using RuvoApplication::TurnID;

// The process's one Qt application and the executor that runs main-actor jobs on its event loop.
// The steps of the constructor depend on each other: the platform is read while QApplication is
// being built, so the variable is set first, and the executor needs a finished application.
struct Application {
    Application() {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        application = std::make_unique<QApplication>(argc, argv);
        executor = std::make_shared<Platform::Views::QtMainExecutor>(*application);
        pc::MainActor::setExecutor(executor);
    }
    // QApplication keeps a reference to `argc` and the `argv` pointer for its whole life, so they
    // are members, declared ahead of it, and not locals of the constructor.
    int argc = 1;
    char name[26] = "ChatScreenScaleBenchmarks";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QApplication> application;
    std::shared_ptr<Platform::Views::QtMainExecutor> executor;
};

// Made at the first call. Screen's constructor calls this before it builds its view, since no
// widget may exist without a QApplication.
Application& application() {
    // Never destroyed: Qt's own statics go first at exit.
    static auto* instance = new Application;
    return *instance;
}

/// Runs the posted events, the main-thread jobs and the deferred deletes until none come.
void drain() {
    auto& app = application();
    // The bound ends the loop even if some event keeps posting another one.
    for (int pass = 0; pass < 1000; ++pass) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        // Deferred deletes are asked for by type, because outside a running event loop the calls
        // above may leave them queued.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Done only when no job waits and one more pass of the dispatcher finds nothing to handle.
        // If that pass did handle something, the loop goes round again for whatever it posted.
        if (app.executor->pendingJobs() == 0 && !QCoreApplication::instance()->eventDispatcher()->processEvents({})) {
            return;
        }
    }
}

/// Waits for the other threads' work to reach the main thread, without spinning on it, looking at `done` between
/// passes of the event loop: a long history comes in over many.
void drainUntil(const std::function<bool()>& done) {
    QElapsedTimer timer;
    timer.start();
    // After 120 s this returns even though `done` is still false.
    while (!done() && timer.elapsed() < 120'000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // Asks `done` again, since the pass just made may have met it.
        if (!done() && application().executor->pendingJobs() == 0) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        }
    }
}

// The first two fields of statm are the total and the resident size, both in pages, so the first
// is read only to get past it. With pages of 4,096 bytes, 50,000 resident pages give 204,800,000
// bytes. If the file can't be read the result is 0.
std::size_t residentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    std::size_t resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// Loaded and live replies share this one text, with a heading, lists, a table and a code block, so
// the cost of a reply doesn't vary from turn to turn.
const std::string& replyText() {
    static const std::string text =
        "## What I found\n\nYour computer has **a few places** where space piles up:\n\n"
        "- User caches that apps rebuild\n- Old logs\n- The Trash\n\n"
        "| place | typical size |\n|---|---|\n| caches | 1-5 GB |\n| logs | 100 MB |\n\n"
        "A quick check from a terminal:\n\n```sh\ndu -sh ~/.cache\n```\n\nLet me scan for junk first.";
    return text;
}

/// A history the screen loads whole, and a stream of live events.
class HistoryService final : public RuvoApplication::ChatApplicationServiceType {
public:
    explicit HistoryService(std::vector<AnyChatMessage> history) : history_(std::move(history)) {}

    // Whatever `emit` sends goes through this subject. The commands below do nothing, so a live
    // turn comes only from `startTurn` and `endTurn`.
    pc::AsyncStream<TurnEvent> events() override { return subject_.subscribe(); }
    Chat createNewChat() override { return Chat(ChatID(UUID::random())); }
    void startChat(const ChatID&) override {}
    void send(const ChatInputQuery&, const ChatID&) override {}
    void cancelTurn(const ChatID&) override {}
    void deleteChat(const ChatID&) override {}
    std::vector<AnyChatMessage> loadHistory(const ChatID&) override {
        // Held while the returned copy is made, so each caller gets a vector of its own. The
        // chat's ID is ignored: any chat has this history.
        const std::lock_guard lock(mutex_);
        return history_;
    }
    void setActiveChat(const ChatID&) override {}
    // Nothing to restore, so the selection comes from the state that `Screen::open` publishes.
    std::optional<Chat> restoreActiveChat() override { return std::nullopt; }
    void publish(const HostCard&, const ChatID&, const TurnID&) override {}

    void emit(const TurnEvent& event) { subject_.send(event); }

private:
    DXRedux::PassthroughSubject<TurnEvent> subject_;
    std::mutex mutex_;
    std::vector<AnyChatMessage> history_; // guarded by mutex_
};

// Keeps nothing: the list stays empty even after a pick is recorded.
class NoPicks final : public PickedCleanupCasesStore {
public:
    [[nodiscard]] std::vector<CaseID> pickedCases() const override { return {}; }
    void recordPick(CaseID) override {}
};

using Card = ConfirmationCard;

// A finished cleanup card with three selected rows. The card's ID is random, so the 100 cards of a
// 1,000-turn history are told apart, while the row IDs repeat from card to card.
Card cleanedCard() {
    std::vector<Card::Row> rows;
    for (int row = 0; row < 3; ++row) {
        rows.push_back({"row" + std::to_string(row), 0, "Cache " + std::to_string(row), Card::Mark::selected, "1 MB",
                        true, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt});
    }
    return Card(Phantom<Card, UUID>(UUID::random()), "2 GB", "Caches", Card::State::cleaned("2 GB"), rows, {}, true,
                0.5, std::nullopt, 0, Card::Kind::cleanup, true, "", {}, {});
}

/// The chat screen over a history of `turns` finished turns: a request and a markdown reply each, a cleaned card
/// every tenth turn.
class Screen {
public:
    explicit Screen(int turns) : chat_(UUID::random()) {
        application();
        std::vector<AnyChatMessage> history;
        // Counts from 1, so the first card falls in turn 10, between that turn's request and its
        // reply.
        for (int index = 1; index <= turns; ++index) {
            const TurnID turn(UUID::random());
            history.push_back(message(turn, UserQuery{"Question number " + std::to_string(index) + " about my disk",
                                                      {},
                                                      std::nullopt,
                                                      ChatRequestSource::typed}));
            if (index % 10 == 0) {
                history.push_back(
                    message(turn, SystemMessageContent(SystemMessageContent::Kind::confirmationCard(cleanedCard()))));
            }
            history.push_back(message(turn, AssistantReply{replyText(), {}}));
        }
        // Taken before the move below empties the vector. 10 turns make 21 messages, 1,000 turns
        // make 2,100.
        expectedRows_ = history.size();
        service_ = std::make_shared<HistoryService>(std::move(history));
        // The date is fixed and the clock is manual, so real time doesn't move what this factory
        // is given.
        factory_ = std::make_shared<ChatViewModelFactory>(
            store_, service_, [] {}, [] { return false; }, std::vector<AgentAbilitiesCore::CapabilityCatalog>{},
            std::make_shared<RuvoApplication::ReplyFeedbackService>(
                std::make_shared<InMemoryAppStorage>(), [](const ChatID&) { return std::nullopt; }, nullptr,
                [] { return Platform::Foundation::Date(0); }),
            std::make_shared<RuvoComponents::ChatTrackerTypeMock>(),
            std::make_shared<Platform::Links::Testing::RecordingWorkspace>(), clock_);
        view_ = std::make_unique<RuvoChatView>(store_, factory_, std::make_shared<NoPicks>(),
                                               std::make_shared<RuvoChatAvailability>([] { return true; }));
        view_->resize(1000, 700);
        view_->show();
        view_->activateWindow();
        // Makes the window active without a window manager, so that `setFocus` in `settle` yields
        // the focus widget that `key` looks for.
        QApplication::setActiveWindow(view_.get());
        drain();
    }
    ~Screen() {
        // The view goes first because it was built over the factory and the store. The drain then
        // runs the deletes and jobs that this leaves behind.
        view_.reset();
        factory_.reset();
        drain();
        // Keeps the loop turning until the recording store reports the end of the subscription,
        // for 1,000 passes at most, so that leftovers of this screen don't run inside the next
        // one's measurement.
        for (int pass = 0; pass < 1000 && !recording_->isUnsubscribed(); ++pass) {
            drain();
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 1);
        }
    }
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    /// Selects the chat, which loads its history; returns once its newest row is painted in view.
    void open() {
        RuvoApplication::AssistantState state;
        // The state both selects the chat and holds an entry for it under the same ID.
        state.selectedDestination = RuvoApplication::SelectedDestination::chat(chat_);
        state.chatStates.emplace(chat_, Chat(chat_));
        recording_->publish(state);
        // The grab after this wait renders the whole view, so a caller's timer includes the
        // painting.
        drainUntil([&] { return newestRowInView(); });
        (void)view_->grab();
    }
    /// Waits until every row is built and measured, and the composer holds the focus.
    void settle() {
        drainUntil([&] {
            // No pending rows means only that the rows received so far are built. The row count
            // makes sure the whole history has come in, 21 rows for 10 turns.
            return transcript() && transcript()->pendingRowCount() == 0 &&
                   transcript()->rowCount() >= expectedRows_;
        });
        // Later keys go to the focus widget, so this decides where the first Tab or typed
        // character lands.
        view_->input()->findChild<QTextEdit*>()->setFocus();
        drain();
        // Ends running transitions here, so the timed steps don't pay for them.
        transcript()->finishTransitions();
        drain();
    }

    // Searches afresh at each call, also in the timed `wheel` and `endTurn`, and returns null
    // while the content is absent or holds no transcript. The view still owns the result, so don't
    // keep it across a change of content.
    [[nodiscard]] RuvoComponents::ChatView* transcript() const {
        QWidget* content = view_->content();
        if (!content) {
            return nullptr;
        }
        if (auto* chat = dynamic_cast<RuvoComponents::ChatView*>(content)) {
            return chat;
        }
        // Not `findChild<ChatView*>`: without its own meta-object it would match any scroll area.
        for (QWidget* child : content->findChildren<QWidget*>()) {
            if (auto* chat = dynamic_cast<RuvoComponents::ChatView*>(child)) {
                return chat;
            }
        }
        return nullptr;
    }
    [[nodiscard]] bool newestRowInView() const {
        auto* chat = transcript();
        // With fewer than two widgets there is no message row besides the anchor.
        if (!chat || chat->rowWidgets().size() < 2) {
            return false;
        }
        const auto rows = chat->rowWidgets();
        // The last message row, above the bottom anchor.
        QWidget* newest = rows[rows.size() - 2];
        // The row's rectangle in viewport coordinates. Any overlap counts: in a viewport 500
        // pixels high, a row 100 high is in view at y 450 but not at y 500. A row of 20 pixels or
        // less never counts.
        const QRect place(newest->mapTo(chat->viewport(), QPoint(0, 0)), newest->size());
        return newest->height() > 20 && chat->viewport()->rect().intersects(place);
    }

    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {}) {
        // Sent to the widget in focus, as a keyboard would, or to the composer's editor if nothing
        // has the focus.
        QWidget* target = QApplication::focusWidget();
        if (!target) {
            target = view_->input()->findChild<QTextEdit*>();
        }
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        // The focus is read again because the press may have moved it, as Tab does, and the
        // release belongs to the widget that has it now.
        QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : target, &release);
        // Part of the step: layouts, repaints and jobs that the key set off are done before the
        // next key.
        drain();
    }
    void wheel(bool up) {
        QWidget* viewport = transcript()->viewport();
        const QPointF at = viewport->rect().center();
        // 120 is one notch of an ordinary wheel, in eighths of a degree, and positive turns up.
        // The event goes to the viewport, where a scroll area receives its wheel input.
        QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, up ? 120 : -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &event);
        drain();
    }
    /// A request and its scan, as a turn starts; not timed.
    TurnID startTurn() {
        // The ID is returned so that `endTurn` can add the reply to this same turn.
        const TurnID turn(UUID::random());
        service_->emit(
            event(turn, TurnEvent::Kind::message(message(
                            turn, UserQuery{"One more question", {}, std::nullopt, ChatRequestSource::typed}))));
        const std::size_t rows = transcript()->rowCount();
        drainUntil([&] { return transcript()->rowCount() > rows; });
        return turn;
    }
    /// The reply and the turn's end, until the reply stands settled in its row.
    void endTurn(const TurnID& turn) {
        // Counted before anything is sent, so the reply's row is seen as growth.
        const std::size_t rows = transcript()->rowCount();
        service_->emit(event(turn, TurnEvent::Kind::message(message(turn, AssistantReply{replyText(), {}}))));
        service_->emit(event(turn, TurnEvent::Kind::turnCompleted()));
        drainUntil([&] { return transcript()->rowCount() > rows; });
        // Wakes whatever sleeps on the manual clock in steps of 75 ms, with a drain after each
        // because a woken sleeper may go to sleep again. At most 200 steps, which is 15 s of
        // manual time but no real waiting.
        for (int pass = 0; pass < 200 && clock_->sleeperCount() > 0; ++pass) {
            clock_->advance(pc::Duration::milliseconds(75));
            drain();
        }
        transcript()->finishTransitions();
        drain();
    }

private:
    // The argument's type picks the message type, so requests, replies and cards share this
    // helper. It reads `chat_`, which is why the constructor sets that before building the
    // history.
    [[nodiscard]] AnyChatMessage message(const TurnID& turn, auto content) const {
        return AnyChatMessage(
            ChatMessage<decltype(content)>(Phantom<AnyChatMessage, UUID>(UUID::random()), chat_, turn, content));
    }
    [[nodiscard]] TurnEvent event(const TurnID& turn, TurnEvent::Kind kind) const {
        return TurnEvent(turn, chat_, std::move(kind), Platform::Foundation::Date(0));
    }

    ChatID chat_;
    // Messages in the loaded history only; live turns don't add to it.
    std::size_t expectedRows_ = 0;
    // Stands still except where `endTurn` advances it.
    std::shared_ptr<pc::ManualClock> clock_ = std::make_shared<pc::ManualClock>();
    // Declared before `store_`, which is built from it.
    std::shared_ptr<Testing::RecordingAssistantStore> recording_ = std::make_shared<Testing::RecordingAssistantStore>();
    std::shared_ptr<RuvoApplication::AssistantStore> store_ =
        std::make_shared<RuvoApplication::AssistantStore>(recording_);
    std::shared_ptr<HistoryService> service_;
    std::shared_ptr<ChatViewModelFactory> factory_;
    std::unique_ptr<RuvoChatView> view_;
};

/// Tab and Shift+Tab in turn from the composer: the newest reply's last control and back.
void BM_Tab(benchmark::State& state) {
    Screen screen(static_cast<int>(state.range(0)));
    screen.open();
    screen.settle();
    // Shift+Tab comes first, so each pair of steps ends where it began and the focus doesn't
    // wander up the transcript.
    bool back = true;
    for (auto _ : state) {
        screen.key(Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
        back = !back;
    }
}

/// A wheel notch up and one down in turn, over the bottom of the transcript.
void BM_ScrollStep(benchmark::State& state) {
    Screen screen(static_cast<int>(state.range(0)));
    screen.open();
    screen.settle();
    // Up first, because at the bottom there is nothing left to scroll down to.
    bool up = true;
    for (auto _ : state) {
        screen.wheel(up);
        up = !up;
    }
}

/// A character typed into the composer and taken back in turn.
void BM_TypedCharacter(benchmark::State& state) {
    Screen screen(static_cast<int>(state.range(0)));
    screen.open();
    screen.settle();
    bool type = true;
    for (auto _ : state) {
        if (type) {
            // The text has to be given, since an editor inserts the event's text and not its key
            // code. Each pair of steps leaves the composer as it was.
            screen.key(Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        } else {
            screen.key(Qt::Key_Backspace);
        }
        type = !type;
    }
}

/// The reply and the end of a turn whose request is shown.
void BM_TurnEnd(benchmark::State& state) {
    Screen screen(static_cast<int>(state.range(0)));
    screen.open();
    screen.settle();
    for (auto _ : state) {
        // Each iteration leaves its turn in the chat, so the request's part is kept out of the
        // time but the transcript still grows.
        state.PauseTiming();
        const auto turn = screen.startTurn();
        state.ResumeTiming();
        screen.endTurn(turn);
    }
}

/// From the chat's selection to its newest rows painted in view, and on to every row built and measured; the
/// resident memory the loaded chat holds per turn.
void BM_LoadHistory(benchmark::State& state) {
    const int turns = static_cast<int>(state.range(0));
    double toNewest = 0;
    double toWhole = 0;
    double residentPerTurn = 0;
    for (auto _ : state) {
        Screen screen(turns);
        // Hands free heap pages back to the system before both readings, so memory already freed
        // doesn't blur the difference.
        malloc_trim(0);
        const std::size_t before = residentBytes();
        QElapsedTimer timer;
        timer.start();
        screen.open();
        toNewest = double(timer.nsecsElapsed()) / 1e6;
        screen.settle();
        // The timer isn't restarted, so this includes the time to the newest row.
        toWhole = double(timer.nsecsElapsed()) / 1e6;
        malloc_trim(0);
        // Subtracted as doubles, since an unsigned difference would wrap if the resident size
        // fell. Growth of 60,000,000 bytes over 300 turns gives 200,000 per turn.
        residentPerTurn = (double(residentBytes()) - double(before)) / turns;
    }
    // These counters are the figures to read: the benchmark's own time also covers building and
    // destroying the screen.
    state.counters["newest_painted_ms"] = toNewest;
    state.counters["whole_ms"] = toWhole;
    state.counters["resident_bytes_per_turn"] = residentPerTurn;
}

BENCHMARK(BM_Tab)->Arg(10)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_ScrollStep)->Arg(10)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_TypedCharacter)->Arg(10)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond)->MinTime(1);
// The count is fixed because every iteration adds a turn: a chat of 10 turns ends with 40 in each
// run, however fast the machine is.
BENCHMARK(BM_TurnEnd)->Arg(10)->Arg(100)->Arg(300)->Arg(1000)->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadHistory)->Arg(100)->Arg(300)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
