#include <RuvoComponents/Testing/ChatHistoryProviderMock.hpp>
#include <RuvoComponents/Testing/ChatTrackerTypeMock.hpp>
#include <RuvoComponents/Transcript/ChatViewModel.hpp>
#include <RuvoComponents/Transcript/RuvoTextMessageViewModel.hpp>
#include <RuvoComponents/Transcript/Widgets/ChatView.hpp>

#include <RuvoDesignKit/Windows/Widgets/WindowFormWidgets.hpp>

#include <RuvoUIExtensions/Typewriter/StreamingTypewriter.hpp>

#include <Platform/Concurrency/MainActor.hpp>
#include <Platform/Concurrency/ManualClock.hpp>
#include <Platform/Views/Widgets/QtMainExecutor.hpp>

#include <benchmark/benchmark.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QVBoxLayout>
#include <QWidget>

#include <malloc.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace RuvoComponents;
namespace pc = Platform::Concurrency;
using TextStatus = RuvoTextMessageContents::Status;
using Card = RuvoDomain::ConfirmationCard;
using ItemStatus = ToolCallProgressItem::Status;

/// Turns before the first measure: the process-wide caches and the first rows' one-off costs are in by then.
constexpr int warmTurns = 4;
/// Every this many turns a clean-up card, answered before the turn ends.
constexpr int cardEvery = 5;

struct Application {
    Application() {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        application = std::make_unique<QApplication>(argc, argv);
        executor = std::make_shared<Platform::Views::QtMainExecutor>(*application);
        pc::MainActor::setExecutor(executor);
    }
    int argc = 1;
    char name[22] = "ChatMemoryBenchmarks";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QApplication> application;
    std::shared_ptr<Platform::Views::QtMainExecutor> executor;
};

Application& application() {
    static Application instance;
    return instance;
}

/// Runs the posted events, the main-thread jobs and the deferred deletes until none come.
void drain() {
    auto& app = application();
    for (int pass = 0; pass < 1000; ++pass) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (app.executor->pendingJobs() == 0 && !QCoreApplication::instance()->eventDispatcher()->processEvents({})) {
            return;
        }
    }
}

/// The allocator's bytes in use once its free memory went back to the system: in its arenas and in the blocks it
/// maps on their own (large images).
std::size_t heldBytes() {
    drain();
    malloc_trim(0);
    const auto info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

const std::string& replyText() {
    static const std::string text =
        "## What I found\n\nYour computer has **a few places** where space piles up:\n\n"
        "- User caches that apps rebuild\n- Old logs\n- The Trash\n\n"
        "| place | typical size |\n|---|---|\n| caches | 1-5 GB |\n| logs | 100 MB |\n\n"
        "A quick check from a terminal:\n\n```sh\ndu -sh ~/.cache\n```\n\nLet me scan for junk first.";
    return text;
}

/// A fixed identifier whose last group is `index`.
UUID numbered(std::string_view prefix, int index) {
    std::string digits = std::to_string(index);
    return *UUID::parse(std::string(prefix) + std::string(12 - digits.size(), '0') + digits);
}

TurnID turnID(int index) {
    return TurnID(numbered("00000000-0000-4000-8000-", index));
}

ChatUIMessage request(int index) {
    return ChatUIMessage("request-" + std::to_string(index),
                         UserMessageContents("Question number " + std::to_string(index) + " about my disk", {}),
                         turnID(index));
}

ChatUIMessage progress(int index, bool finished) {
    return ChatUIMessage::toolProgressMessage(
        turnID(index),
        ToolCallProgressContents(
            {ToolCallProgressItem(ToolCallProgressItem::ID("scan-" + std::to_string(index)), "system junk", "Checked",
                                  finished ? ItemStatus::success : ItemStatus::inProgress, std::nullopt)},
            finished, false));
}

ChatUIMessage reply(int index, const std::string& text, bool finished) {
    return ChatUIMessage::ruvoReplyTextMessage(
        turnID(index), finished ? TextStatus::finished(text) : TextStatus::streaming(text), std::nullopt);
}

ChatUIMessage card(int index, Card::State state) {
    std::vector<Card::Row> rows;
    for (int row = 0; row < 3; ++row) {
        rows.push_back({"row" + std::to_string(row), 0, "Cache " + std::to_string(row), Card::Mark::selected, "1 MB",
                        true, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt});
    }
    Card value(RuvoDomain::Phantom<Card, UUID>(numbered("00000000-0000-4000-9000-", index)), "2 GB", "Caches",
               std::move(state), rows, {}, true, 0.5, std::nullopt, 0, Card::Kind::cleanup, true, "", {}, {});
    return ChatUIMessage::confirmationCardMessage(turnID(index), std::move(value));
}

bool hasCard(int index) {
    return index % cardEvery == 0;
}

/// A finished turn as the history gives it back.
std::vector<ChatUIMessage> finishedTurn(int index) {
    std::vector<ChatUIMessage> messages{request(index), progress(index, true)};
    if (hasCard(index)) {
        messages.push_back(card(index, Card::State::cleaned("2 GB")));
    }
    messages.push_back(reply(index, replyText(), true));
    return messages;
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
        view_ = new ChatView(model_, {}, 0, {}, window_.get());
        layout->addWidget(view_);
        window_->show();
        for (int pass = 0; pass < 100000 && !model_->initialLoadCompleted().get(); ++pass) {
            drain();
        }
        settle();
    }
    ~Chat() {
        canClear_->finish();
        window_.reset();
        drain();
    }
    Chat(const Chat&) = delete;
    Chat& operator=(const Chat&) = delete;

    /// Every row laid out and painted, as a reader scrolling through the whole chat has them.
    void drawInFull() {
        settle();
        (void)view_->widget()->grab();
        drain();
    }

    /// One turn as a live chat gets it: the request, the scan's row, the reply streamed twelve characters at a time
    /// through its typewriter, a card answered on every fifth turn, and the turn's end.
    void runTurn(int index) {
        deliver({request(index)});
        deliver({progress(index, false)});
        if (hasCard(index)) {
            deliver({card(index, Card::State::pending())});
            deliver({card(index, Card::State::confirmed())});
            deliver({card(index, Card::State::cleaned("2 GB"))});
        }
        const std::string& text = replyText();
        for (std::size_t length = 12; length < text.size(); length += 12) {
            deliver({reply(index, text.substr(0, length), false)});
            tick();
        }
        deliver({progress(index, true), reply(index, text, true)});
        for (int pass = 0; pass < 10000 && !isSettled(index); ++pass) {
            tick();
        }
        settle();
    }

private:
    void deliver(const std::vector<ChatUIMessage>& batch) {
        provider_->send(batch);
        drain();
        for (int pass = 0; pass < 100000 && !model_->singleMessageInsertionQueue().empty(); ++pass) {
            drain();
        }
    }
    void tick() {
        if (clock_->sleeperCount() > 0) {
            clock_->advance(pc::Duration::milliseconds(75));
        }
        drain();
    }
    void settle() {
        drain();
        view_->finishTransitions();
        drain();
    }
    [[nodiscard]] bool isSettled(int index) const {
        const auto id = reply(index, "", true).id();
        for (const auto& message : model_->messages().get()) {
            if (message->id() == id) {
                const auto* text = dynamic_cast<const RuvoTextMessageViewModel*>(message.get());
                return text && text->isSettled();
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

std::vector<ChatUIMessage> history(int turns) {
    std::vector<ChatUIMessage> messages;
    for (int index = 1; index <= turns; ++index) {
        for (auto& message : finishedTurn(index)) {
            messages.push_back(std::move(message));
        }
    }
    return messages;
}

/// The bytes a chat of `turns` turns holds for each turn after the first few: live, turn by turn in one window, and
/// loaded from its history; both drawn in full at each measure. A live chat should hold no more per turn than a
/// loaded one, beside a margin that does not grow with the turns.
void BM_ChatHeldBytesPerTurn(benchmark::State& state) {
    application();
    const int turns = static_cast<int>(state.range(0));
    double live = 0;
    double loaded = 0;
    for (auto _ : state) {
        {
            Chat chat({});
            for (int index = 1; index <= warmTurns; ++index) {
                chat.runTurn(index);
            }
            chat.drawInFull();
            const std::size_t warm = heldBytes();
            for (int index = warmTurns + 1; index <= turns; ++index) {
                chat.runTurn(index);
            }
            chat.drawInFull();
            live = (double(heldBytes()) - double(warm)) / (turns - warmTurns);
        }
        std::size_t warm = 0;
        {
            Chat chat(history(warmTurns));
            chat.drawInFull();
            warm = heldBytes();
        }
        {
            Chat chat(history(turns));
            chat.drawInFull();
            loaded = (double(heldBytes()) - double(warm)) / (turns - warmTurns);
        }
    }
    state.counters["live_bytes_per_turn"] = live;
    state.counters["loaded_bytes_per_turn"] = loaded;
    state.counters["live_minus_loaded_per_turn"] = live - loaded;
}
BENCHMARK(BM_ChatHeldBytesPerTurn)->Arg(12)->Arg(24)->Arg(48)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
