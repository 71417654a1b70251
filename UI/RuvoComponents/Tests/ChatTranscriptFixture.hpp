/*
 * Sets up a live chat view model for tests, with a mock history provider, a recording tracker, a
 * log recorder and a clock moved by hand. Messages go in through the initial history or the
 * provider, and tests read the result from the model, the tracker and the recorded lines. The
 * methods run the main run loop until a condition holds, so they belong on the main thread.
 * Teardown has an order too: the model goes before its streams are finished, and the logger loses
 * its destination last.
 */
#pragma once

#include "TranscriptFixtures.hpp"

#include <RuvoComponents/Testing/ChatHistoryProviderMock.hpp>
#include <RuvoComponents/Transcript/ChatViewModel.hpp>
#include <RuvoComponents/Transcript/RuvoTextMessageViewModel.hpp>

#include <RuvoLoggingCore/Logger.hpp>
#include <RuvoLoggingCore/LoggerDestination.hpp>
#include <RuvoUIExtensions/Typewriter/StreamingTypewriter.hpp>

#include <Platform/Concurrency/MainRunLoop.hpp>
#include <Platform/Concurrency/ManualClock.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace RuvoComponents::Testing {

using Status = RuvoTextMessageContents::Status;

inline Status finished(std::string text) {
    return Status::finished(std::move(text));
}
inline Status streaming(std::string text) {
    return Status::streaming(std::move(text));
}
inline ChatUIMessage user(std::string id, TurnID turn) {
    return ChatUIMessage(std::move(id), request("Tidy my disk"), std::move(turn));
}
inline ChatUIMessage text(std::string id, TurnID turn, Status status) {
    return ChatUIMessage(std::move(id), RuvoTextMessageContents(std::move(status), std::nullopt), std::move(turn));
}

/// A cleanup card in `state`; with a presentation it carries a case card.
inline ChatUIMessage cardMessage(TurnID turn, RuvoDomain::ConfirmationCard::State state,
                                 std::string_view identifier = cardText, bool withCaseCard = false) {
    using Card = RuvoDomain::ConfirmationCard;
    std::optional<Card::Presentation> presentation;
    if (withCaseCard) {
        presentation = Card::Presentation{"Storage", "Caches", "Clear caches", "They rebuild", "Clearing",
                                          "Cleared", "Clear",  std::nullopt,   std::nullopt};
    }
    const Card::Row row{
        "a",          0,           "Item", Card::Mark::selected, "1 MB", true, std::nullopt, std::nullopt, std::nullopt,
        std::nullopt, std::nullopt};
    // The identifier comes from the caller's text, so two cards built from the same text share a
    // message identifier whatever their state.
    Card card(RuvoDomain::Phantom<Card, UUID>(uuid(identifier)), "2 GB", "Caches", std::move(state), {row}, {}, true,
              0.5, presentation, 0, Card::Kind::cleanup, true, "details", {}, {});
    return ChatUIMessage::confirmationCardMessage(std::move(turn), std::move(card));
}
inline ChatUIMessage caseCardMessage(TurnID turn, RuvoDomain::ConfirmationCard::State state,
                                     std::string_view identifier) {
    return cardMessage(std::move(turn), std::move(state), identifier, true);
}

class LineRecorder final : public RuvoLoggingCore::LoggerDestination {
public:
    std::string identifier() const override { return "lines"; }
    RuvoLoggingCore::LogLevel minimumLogLevel() const override { return RuvoLoggingCore::LogLevel::verbose; }
    // Takes the same mutex as lines(), so logging from another thread can't change the vector
    // while a test reads it. The text is copied, as the view need not outlive the call.
    void log(std::string_view, RuvoLoggingCore::LogLevel, std::string_view message) override {
        std::lock_guard lock(mutex_);
        lines_.emplace_back(message);
    }
    // Returns a copy made under the lock; a reference would let the vector change under the
    // reader.
    std::vector<std::string> lines() {
        std::lock_guard lock(mutex_);
        return lines_;
    }

private:
    std::mutex mutex_;
    std::vector<std::string> lines_;
};

/// Records on the main thread, where the chat reports.
class RecordingTracker final : public ChatTrackerType {
public:
    void trackClearChatClicked(const ChatID&) override { ++clears; }
    // Stores identifiers in the order reported. deliver() counts these entries to tell when a
    // batch has been handled.
    void trackChatMessageCreated(const ChatID&, const ChatUIMessage& message) override {
        created.push_back(message.id());
    }
    void trackSaveMemory(const ChatID&, const std::string&, const std::string&, const std::string&) override {}
    void trackInstallRuvoAppTapped(const ChatID&, const std::optional<std::string>& capability) override {
        installs.push_back(capability);
    }

    int clears = 0;
    std::vector<std::string> created;
    std::vector<std::optional<std::string>> installs;
};

/// A chat view model over the mock provider, with its streams held open and its clock manual; driven on the main
/// run loop.
struct ChatFixture {
    using Configure = std::function<void(ChatViewModel::Callbacks&)>;

    // The logger and the three streams are ready before the model is made. The streams move into
    // the model while the fixture keeps their continuations, through which tests feed values.
    // `configure` has to fill the callbacks here, because they are moved into the model as well.
    explicit ChatFixture(std::vector<ChatUIMessage> history = {}, const Configure& configure = {},
                         std::function<void()> onClear = {})
        : provider(std::make_shared<ChatHistoryProviderMock>(std::move(history))) {
        RuvoLoggingCore::Logger::bootstrap({lines});
        auto canClearParts = Platform::Concurrency::AsyncStream<bool>::makeStream();
        auto scrollingParts = Platform::Concurrency::AsyncStream<bool>::makeStream();
        auto turnParts = Platform::Concurrency::AsyncStream<bool>::makeStream();
        canClear = canClearParts.continuation;
        scrolling = scrollingParts.continuation;
        turnActive = turnParts.continuation;
        ChatViewModel::Callbacks callbacks;
        if (configure) {
            configure(callbacks);
        }
        model =
            ChatViewModel::make(ChatTrackerType::ChatID(uuid(turnAText)), provider, tracker,
                                std::move(canClearParts.stream), std::move(onClear), std::move(scrollingParts.stream),
                                std::move(turnParts.stream), typingDelay, std::move(callbacks), clock);
    }
    // release() comes first so the model is gone before its streams end, and settle() then runs
    // what finishing them has queued. The recorder stays the logger's destination until that work
    // is done.
    ~ChatFixture() {
        release();
        canClear->finish();
        scrolling->finish();
        turnActive->finish();
        settle();
        RuvoLoggingCore::Logger::bootstrap({});
    }
    ChatFixture(const ChatFixture&) = delete;
    ChatFixture& operator=(const ChatFixture&) = delete;

    /// Applies the history and inserts everything queued.
    void load() {
        model->loadInitialMessages();
        // The load completes on a later main-thread job, so the loop has to run before drain() can
        // insert what was queued meanwhile.
        Platform::Concurrency::MainRunLoop::main().runUntil([&] { return model->initialLoadCompleted().get(); });
        drain();
    }
    /// Sends a batch and waits until the chat has handled it.
    void deliver(const std::vector<ChatUIMessage>& batch) {
        // The tracker gets one entry for each handled message, so 3 entries before and a batch of
        // 2 means waiting for 5. A batch the chat drops adds none and the wait would not end; send
        // such a batch through the provider directly.
        const auto before = tracker->created.size();
        provider->send(batch);
        Platform::Concurrency::MainRunLoop::main().runUntil(
            [&] { return tracker->created.size() == before + batch.size(); });
    }
    /// Runs the queued insertion steps.
    void drain() { settle(); }
    void settle() { Platform::Concurrency::MainRunLoop::main().runUntilIdle(); }
    void setTurnActive(bool active) {
        turnActive->yield(active);
        // Yielding just hands the value to a stream. The model picks it up later, so the flag is
        // awaited.
        Platform::Concurrency::MainRunLoop::main().runUntil([&] { return model->isTurnActive().get() == active; });
    }
    /// Turns activity on and lets the delay pass.
    void showTyping() {
        setTurnActive(true);
        // The delay must be sleeping before the clock moves. Advancing first would let the sleep
        // start at the later time, with a deadline 400 ms beyond it, and the wait below would not
        // end.
        clock->waitForSleeperUntil(clock->now() + typingDelay);
        clock->advance(typingDelay);
        Platform::Concurrency::MainRunLoop::main().runUntil([&] { return model->isTurnActiveForAWhile().get(); });
    }
    /// Lets the view model go, stopping the typewriters it made so no reveal outlives the test.
    void release() {
        // Lets a test release early: the destructor's second call finds no model and returns.
        if (!model) {
            return;
        }
        // Collected before the reset, because the message list goes with the model.
        std::vector<std::shared_ptr<RuvoUIExtensions::StreamingTypewriter>> typewriters;
        for (const auto& message : model->messages().get()) {
            if (const auto* reply = dynamic_cast<const RuvoTextMessageViewModel*>(message.get())) {
                typewriters.push_back(reply->streamingTypewriter());
            }
        }
        const std::weak_ptr<ChatViewModel> watched = model;
        model.reset();
        // A history load still on its way holds the chat until the main thread has its result: let it land, or it
        // meets the main run loop after the test.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // Gives up after 30 seconds, so a model that something still owns costs time but doesn't
        // hang the run. The short sleep lets other threads get on with their work.
        while (!watched.expired() && std::chrono::steady_clock::now() < giveUp) {
            Platform::Concurrency::MainRunLoop::main().runUntilIdle();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // A count of 1 means this vector holds the last reference. A test that still owned a
        // typewriter would keep the count higher and the wait from ending.
        for (const auto& typewriter : typewriters) {
            typewriter->stop();
            // A stopped reveal hands its reference back to the main thread.
            Platform::Concurrency::MainRunLoop::main().runUntil([&] { return typewriter.use_count() == 1; });
        }
        settle();
    }

    Platform::Concurrency::Duration typingDelay = Platform::Concurrency::Duration::milliseconds(400);
    std::shared_ptr<Platform::Concurrency::ManualClock> clock = std::make_shared<Platform::Concurrency::ManualClock>();
    std::shared_ptr<LineRecorder> lines = std::make_shared<LineRecorder>();
    std::shared_ptr<ChatHistoryProviderMock> provider;
    std::shared_ptr<RecordingTracker> tracker = std::make_shared<RecordingTracker>();
    std::optional<Platform::Concurrency::AsyncStream<bool>::Continuation> canClear;
    std::optional<Platform::Concurrency::AsyncStream<bool>::Continuation> scrolling;
    std::optional<Platform::Concurrency::AsyncStream<bool>::Continuation> turnActive;
    std::shared_ptr<ChatViewModel> model;
};

} // namespace RuvoComponents::Testing
