/*
 * Exercises the store with a recording chat service behind it: the order of the middleware chain,
 * the state sequences, the way queries and cancels reach the service, and the reduction of voice
 * updates. Most tests start the store, dispatch actions, and then wait for a recorded call or pass
 * a barrier before they compare, because handling goes on outside the test's thread. Where an
 * action must have no effect, the test first waits for something that does happen, so that the
 * absence means something. A few tests call a middleware, the reducer or a substitute store
 * directly.
 */
#include "StoreTestSupport.hpp"

#include <RuvoApplication/Cards/ConfirmationCardMiddleware.hpp>
#include <RuvoApplication/Store/ActiveChatTrackingMiddleware.hpp>
#include <RuvoApplication/Store/ChatManagementMiddleware.hpp>
#include <RuvoApplication/Store/ChatStateProjection.hpp>
#include <RuvoApplication/Store/UserInputMiddleware.hpp>

#include <RuvoDomain/Turn/ToolCallExecutionState.hpp>

#include <DXRedux/CaseMiddleware.hpp>

#include <Platform/Concurrency/Testing/FailingThreadStarts.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace RuvoApplication {
namespace {

using namespace RuvoDomain;
using Platform::Foundation::URL;
using RuvoDomain::Testing::ChatScript;
using Testing::Kind;
using Testing::Operation;

/// Marks the order in which the chain reaches it and runs its case handlers.
class Probe final : public DXRedux::CaseMiddleware<AssistantState> {
public:
    // Declared inside the probe, so only the probes have a case handler for it.
    struct Ping final : DXRedux::ActionType {};

    Probe(std::string name, std::shared_ptr<std::vector<std::string>> log) : name_(std::move(name)), log_(log) {
        // The parameter `name` has been moved from by now, so the handler copies `name_`.
        // Capturing copies instead of `this` also frees the handler from the probe's lifetime.
        addCase<Ping>([name = name_, log](const Ping&, const AssistantState&, const AssistantState&,
                                          const DXRedux::ActionSink&) { log->push_back(name + " handler"); });
    }
    void onAction(const DXRedux::Action& action, const DXRedux::StateReader<AssistantState>& state,
                  const DXRedux::ActionSink& dispatch, const DXRedux::ActionSink& next) override {
        // Other actions pass unlogged, so whatever the store dispatches while starting does not
        // disturb the expected order.
        if (DXRedux::actionAs<Ping>(*action)) {
            log_->push_back(name_ + " onAction");
        }
        // The base class passes the action on and then runs the handlers. Without this call
        // neither the later middlewares nor this probe's own handler would see the action.
        CaseMiddleware::onAction(action, state, dispatch, next);
    }

private:
    std::string name_;
    std::shared_ptr<std::vector<std::string>> log_; // written on the store's queue only
};

class AssistantStoreTest : public Testing::StoreTest {};

// Checks the chain twice: first its composition as the factory returns it, then its behaviour when
// a running store sends an action through it.
TEST_F(AssistantStoreTest, TheChainPutsTheStandardMiddlewaresFirst) {
    const auto log = std::make_shared<std::vector<std::string>>();
    const std::vector<std::shared_ptr<DXRedux::BaseMiddleware<AssistantState>>> probes{
        std::make_shared<Probe>("first", log), std::make_shared<Probe>("second", log)};
    for (const bool withCards : {false, true}) {
        SCOPED_TRACE(withCards ? "with a card service" : "without a card service");
        const auto chain = AssistantStoreFactory::middlewares(
            {service, probes,
             withCards ? ConfirmationCardService::make(service, nullptr, Platform::Foundation::Date::now) : nullptr});
        // Three standard middlewares and two probes make 5, and the card middleware makes 6. This
        // is an assertion that stops the test, since the lines below index into the chain.
        ASSERT_EQ(chain.size(), withCards ? 6U : 5U);
        EXPECT_TRUE(std::dynamic_pointer_cast<UserInputMiddleware>(chain[0]));
        EXPECT_TRUE(std::dynamic_pointer_cast<ChatManagementMiddleware>(chain[1]));
        EXPECT_TRUE(std::dynamic_pointer_cast<ActiveChatTrackingMiddleware>(chain[2]));
        if (withCards) {
            EXPECT_TRUE(std::dynamic_pointer_cast<ConfirmationCardMiddleware>(chain[3]));
        }
        // Compared by pointer: the very probes passed in must come last and in the given order,
        // with or without the card middleware before them.
        EXPECT_EQ(chain[chain.size() - 2], probes[0]);
        EXPECT_EQ(chain.back(), probes[1]);
    }

    start(probes);
    store->dispatch(Probe::Ping());
    // The log is written on the store's queue, so it is read only after the barrier.
    barrier();
    // Case middlewares run their handlers after `next`: the later one's first.
    EXPECT_EQ(*log, (std::vector<std::string>{"first onAction", "second onAction", "second handler", "first handler"}));
}

TEST_F(AssistantStoreTest, AFreshSequenceStartsWithTheInitialState) {
    // Without a chat to activate, the store stays in its initial state.
    service->fail(Operation::createNewChat);
    // Made by hand because the failure has to be in place first: the store asks for a new chat as
    // soon as it is made.
    store = AssistantStoreFactory::make({service, {}, nullptr});
    // The refused call has happened by now, so the state read below is that of a store that tried
    // to get a chat, not of one that had yet to try.
    service->waitForCalls(Operation::createNewChat, 1);
    Testing::StateReader fresh(*store);
    const auto states = fresh.waitForCount(1);
    EXPECT_EQ(states[0], AssistantState{});
    EXPECT_EQ(states[0].selectedDestination, SelectedDestination::createNewChat());
    EXPECT_TRUE(states[0].chatStates.empty());
    EXPECT_EQ(states[0].voiceInput.equalizerData, std::vector<float>(6, 0.0F));
    EXPECT_FALSE(states[0].voiceInput.isRunning);
}

TEST_F(AssistantStoreTest, EverySequenceGetsEveryStateEvenWhenItReadsLate) {
    start();
    // Not read until every state has been published.
    auto late = store->state();
    // Reads along as the states appear, to be compared later with the sequence that is left
    // unread.
    Testing::StateReader other(*store);
    constexpr int count = 40;
    for (int i = 0; i < count; ++i) {
        store->dispatch(VoiceInputUpdateAction::setTranscription(std::to_string(i)));
    }
    // Unchanged states are published too.
    store->dispatch(ChatActions::ClearChat(ChatID(UUID::random())));
    // The last text is "39". Clearing an unknown chat leaves the text alone, so the condition
    // holds for the state after it as well and cannot be missed.
    other.waitFor([](const AssistantState& s) { return s.voiceInput.transcription == std::to_string(count - 1); });
    // 42 states: the one current at subscription, 40 texts, and the unchanged one from
    // `ClearChat`.
    const auto otherStates = other.waitForCount(static_cast<std::size_t>(count) + 2);

    // Reading starts only here. Each element queues an empty main-thread job so that the run loop
    // below tests its condition again.
    Testing::StreamReader<AssistantState> reader(std::move(late),
                                                 [] { Platform::Concurrency::MainActor::enqueue([] {}); });
    Platform::Concurrency::MainRunLoop::main().runUntil(
        [&] { return reader.elements().size() >= static_cast<std::size_t>(count) + 2; });
    const auto states = reader.elements();
    // The first element is the state at the moment `state()` was called, when the initial chat was
    // already active.
    EXPECT_EQ(states[0].activeChatID(), initial);
    for (int i = 0; i < count; ++i) {
        // Shifted by one for that first state: text "0" is at index 1 and "39" at index 40.
        EXPECT_EQ(states[static_cast<std::size_t>(i) + 1].voiceInput.transcription, std::to_string(i));
    }
    // Index 41 repeats index 40, which shows that a state equal to its predecessor is not dropped.
    EXPECT_EQ(states[count + 1], states[count]);
    // Both ranges hold 41 states, the texts and the repeat. The first state of each subscription
    // is left out, and the other reader's list is counted from its end.
    EXPECT_EQ(std::vector(otherStates.end() - count - 1, otherStates.end()),
              std::vector(states.begin() + 1, states.begin() + count + 2));
}

/// A store whose state stream says, on the main thread, when its reader has gone.
class ObservedStore final : public DXRedux::StoreType<AssistantState> {
public:
    using DXRedux::StoreType<AssistantState>::dispatch;
    // Actions are dropped; the test needs only the state stream.
    void dispatch(DXRedux::Action) override {}
    [[nodiscard]] AssistantState getState() const override { return {}; }
    [[nodiscard]] Platform::Concurrency::AsyncStream<AssistantState> state() override {
        auto [stream, continuation] = Platform::Concurrency::AsyncStream<AssistantState>::makeStream();
        // Gives the reader one state to receive, so the test knows that reading has begun before
        // it stops it.
        continuation.yield(AssistantState{});
        // Captures copies of the two shared pointers, so the handler does not depend on the store
        // object still being there.
        continuation.onTermination([ended = ended, handled = handled](Platform::Concurrency::StreamTermination) {
            // The flag is set by a main-thread job because the test reads it on that thread; the
            // job also makes the run loop look at its condition again.
            Platform::Concurrency::MainActor::enqueue([ended] { *ended = true; });
            // Must follow the enqueue: it tells the test that this handler no longer touches the
            // main run loop.
            handled->store(true);
            handled->notify_all();
        });
        return std::move(stream);
    }
    /// Read and written on the main thread.
    std::shared_ptr<bool> ended = std::make_shared<bool>(false);
    /// Set once the handler is done with the main run loop, which the process destroys at exit.
    std::shared_ptr<std::atomic<bool>> handled = std::make_shared<std::atomic<bool>>(false);
};

TEST(AssistantStoreSequenceTest, AStoppedSequenceEndsItsSubscription) {
    const auto observed = std::make_shared<ObservedStore>();
    AssistantStore store(observed);
    Testing::StateReader reader(store);
    reader.waitForCount(1);
    // Rules out a subscription that ended by itself before the stop.
    EXPECT_FALSE(*observed->ended);
    reader.stop();
    // Runs the queued job that sets the flag, so the flag is written and read on one thread.
    Platform::Concurrency::MainRunLoop::main().runUntil([&] { return *observed->ended; });
    // Blocks while the value is still false and returns at once if it is already true. Seeing
    // `ended` is not enough, as the job may run before the handler has finished its enqueue call.
    observed->handled->wait(false);
}

TEST_F(AssistantStoreTest, SubmitQuerySendsUnlessTheChatsTurnRuns) {
    start();
    const ChatScript chat(initial);
    const URL first = URL::fileURL("/Users/ann/a.txt");
    const URL second = URL::fileURL("/Users/ann/b.txt");
    // No entry: sent, attachments in order.
    const ChatID unknown(UUID::random());
    store->dispatch(
        UserInputAction::SubmitQuery(unknown, {"hello", {first, second}, "cleanup", ChatRequestSource::tip}));
    service->waitForCalls(Operation::send, 1);
    // A chat the state knows nothing of is no obstacle to sending.
    EXPECT_EQ(calls(Operation::send).at(0).chat, unknown);
    EXPECT_EQ(calls(Operation::send).at(0).query,
              ChatInputQuery(UserQuery{
                  "hello", {FileSystemItem{first}, FileSystemItem{second}}, "cleanup", ChatRequestSource::tip}));

    struct Case {
        std::string name;
        std::function<TurnEvent(const TurnID&)> event;
        bool sends;
    };
    // The event decides the phase of the chat's turn. The first three leave it running, so the
    // query is held back; a turn without a phase and a completed one let it through.
    const std::vector<Case> cases{
        {"thinking", [&](const TurnID& t) { return chat.user(t, "hi"); }, false},
        {"executing", [&](const TurnID& t) { return chat.progress(t, "c", ToolCallExecutionState::executing()); },
         false},
        {"submitting", [&](const TurnID& t) { return chat.finished(t, "c", ToolCallResult::ExecutionStatus::success); },
         false},
        {"no phase", [&](const TurnID& t) { return chat.event(t, Kind::turnStarted()); }, true},
        {"completed", [&](const TurnID& t) { return chat.event(t, Kind::turnCompleted()); }, true},
    };
    for (const auto& [name, event, sends] : cases) {
        SCOPED_TRACE(name);
        // Each case gets a turn id of its own, so it does not continue the previous case's turn.
        deliver(event(TurnID(UUID::random())));
        const auto before = calls(Operation::send).size();
        store->dispatch(UserInputAction::SubmitQuery(initial, {name, {}, std::nullopt, ChatRequestSource::typed}));
        // This query goes to a chat without a turn and is sent in any case, which gives the wait
        // below something to wait for when the first query is refused.
        store->dispatch(
            UserInputAction::SubmitQuery(unknown, {"probe " + name, {}, std::nullopt, ChatRequestSource::typed}));
        // The first case starts with 1 send, the "hello" above, and waits for 2, the probe alone.
        // "No phase" starts with 4 and waits for 6, since both queries are sent.
        service->waitForCalls(Operation::send, before + (sends ? 2 : 1));
        barrier();
        const auto sent = calls(Operation::send);
        // True only if the initial chat has received a send and this round added exactly two, so a
        // refused query must leave the total at one more.
        EXPECT_EQ(std::ranges::count_if(sent, [&](const auto& call) { return call.chat == initial; }) > 0 &&
                      sent.size() == before + 2,
                  sends);
    }
}

TEST_F(AssistantStoreTest, ASendOrACancelWithNoThreadForItsTaskIsMadeOnTheStoresOwn) {
    // Called directly rather than through a store, so handling runs on the test's own thread and
    // the calls can be read right afterwards without a wait.
    const auto middleware = UserInputMiddleware::make(service);
    const AssistantState state;
    const DXRedux::ActionSink ignored = [](const DXRedux::Action&) {};
    {
        // The turn it starts then gets no thread either, and fails saying so.
        const Platform::Concurrency::Testing::FailingThreadStarts noThreads;
        // Both actions are handled while `noThreads` is in scope; the block ends before the checks
        // so that they run under normal conditions.
        middleware->onAction(
            std::make_shared<UserInputAction::SubmitQuery>(
                UserInputAction::SubmitQuery(initial, {"hello", {}, std::nullopt, ChatRequestSource::typed})),
            [&] { return state; }, ignored, ignored);
        middleware->onAction(
            std::make_shared<UserInputAction::CancelTurn>(initial), [&] { return state; }, ignored, ignored);
    }
    // Made before the action's handling returned.
    ASSERT_EQ(calls(Operation::send).size(), 1U);
    EXPECT_EQ(calls(Operation::send).at(0).query,
              ChatInputQuery(UserQuery{"hello", {}, std::nullopt, ChatRequestSource::typed}));
    EXPECT_EQ(calls(Operation::cancelTurn).size(), 1U);
}

TEST_F(AssistantStoreTest, ACleaningChatRecordsTheRefusedTextAsItsQueuedRequest) {
    start();
    const ChatScript chat(initial);
    const TurnID turn(UUID::random());
    const Phantom<ConfirmationCard, UUID> card(UUID::random());
    deliver(chat.user(turn, "clean"));
    deliver(chat.cardMessage(turn, card, ConfirmationCard::State::pending()));
    // The same card id again, now confirmed: this is what puts the chat into the phase under test,
    // where new text is kept instead of sent.
    deliver(chat.cardMessage(turn, card, ConfirmationCard::State::confirmed()));
    store->dispatch(UserInputAction::SubmitQuery(initial, {"and the bin", {}, std::nullopt, ChatRequestSource::typed}));
    const auto state = barrier();
    // The text is attached to the turn that is still current, so the request waits with it rather
    // than opening a turn.
    EXPECT_EQ(state.chatStates.at(initial).currentTurn()->queuedRequest, "and the bin");
    EXPECT_TRUE(calls(Operation::send).empty());
}

TEST_F(AssistantStoreTest, DirectToolCallsAndCancelsReachTheService) {
    start();
    const URL file = URL::fileURL("/Users/ann/big.iso");
    const RuvoToolID tool("chat", "scan_junk");
    store->dispatch(UserInputAction::DirectToolCall(initial, "Scan", tool, {file}));
    // Cancelling checks nothing: the chat has no running turn.
    store->dispatch(UserInputAction::CancelTurn(initial));
    // The two calls are awaited separately because the test relies on no order between them.
    service->waitForCalls(Operation::send, 1);
    service->waitForCalls(Operation::cancelTurn, 1);
    EXPECT_EQ(calls(Operation::send).at(0).query,
              ChatInputQuery(RuvoDomain::DirectToolCall{"Scan", tool, std::nullopt, {FileSystemItem{file}}}));
    EXPECT_EQ(calls(Operation::cancelTurn).at(0).chat, initial);

    // A failing send changes nothing.
    service->fail(Operation::send);
    // Taken after the failure is switched on and before the query, so any trace the failed send
    // leaves shows up as a difference.
    const auto before = barrier();
    store->dispatch(UserInputAction::SubmitQuery(initial, {"x", {}, std::nullopt, ChatRequestSource::typed}));
    // The count includes the successful direct call above, so the failing one is the second.
    service->waitForCalls(Operation::send, 2);
    auto after = barrier();
    // `voiceInput` is evened out and thereby excluded; everything else in the two states is
    // compared whole.
    after.voiceInput = before.voiceInput;
    EXPECT_EQ(after, before);
}

TEST_F(AssistantStoreTest, ActionsFromEightThreadsAreAllReduced) {
    start();
    // 8 threads with 25 rounds each create 200 chats, and with the initial one the state must
    // reach 201.
    constexpr int perThread = 25;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < perThread; ++i) {
                // A new chat in each round gives every pair of actions its own entry, so one lost
                // action shows as a missing chat or a missing turn instead of being covered by
                // another thread's.
                const ChatID chat(UUID::random());
                store->dispatch(ChatActions::SelectChat(chat));
                store->dispatch(ChatActions::UpdateTurn(ChatScript(chat).user(TurnID(UUID::random()), "hi")));
                // All threads send the same value, so the final levels do not depend on which
                // thread came last.
                store->dispatch(VoiceInputUpdateAction::setEqualizerData({0.5F}));
            }
        });
    }
    // The threads use locals by reference, so they have to end before the test can return.
    for (auto& thread : threads) {
        thread.join();
    }
    const auto state = reader->waitFor([&](const AssistantState& s) {
        return s.chatStates.size() == 1 + 8 * static_cast<std::size_t>(perThread) &&
               std::ranges::all_of(s.chatStates, [&](const auto& entry) {
                   // The initial chat is exempt, as no thread sends a turn to it.
                   return entry.first == initial || entry.second.currentTurn().has_value();
               });
    });
    for (const auto& [id, chat] : state.chatStates) {
        if (id != initial) {
            EXPECT_EQ(chatStateProjection(chat), ChatStateProjection::activeTurn(ChatTurnState::thinking()));
        }
    }
    EXPECT_EQ(state.voiceInput.equalizerData, std::vector<float>{0.5F});
}

TEST(VoiceInputTest, UpdatesReduceAsTheTableSays) {
    const auto error = RecognitionError::recognitionFailed("no speech");
    // Running flag, levels and text all differ from their defaults, so a reset that forgets one of
    // them is noticed.
    VoiceInputState listening;
    listening.isRunning = true;
    listening.equalizerData = {0.1F, 0.2F};
    listening.transcription = "empty the";
    // Has levels besides the error, to show that a new run clears the error without touching the
    // levels.
    VoiceInputState failed;
    failed.error = error;
    failed.equalizerData = {0.3F};

    struct Case {
        std::string name;
        VoiceInputState before;
        VoiceInputUpdateAction update;
        VoiceInputState after;
    };
    // Takes the state by value, so the expected result starts as a copy and the original stays
    // usable as `before`.
    const auto changed = [](VoiceInputState state, auto change) {
        change(state);
        return state;
    };
    // Expected states are full states with only the intended fields changed, so an update that
    // touches another field fails its row. Text is applied even when nothing is running, and
    // completing clears an earlier error too.
    const std::vector<Case> cases{
        {"levels", listening, VoiceInputUpdateAction::setEqualizerData({0.9F}),
         changed(listening, [](auto& s) { s.equalizerData = {0.9F}; })},
        {"text after complete", VoiceInputState{}, VoiceInputUpdateAction::setTranscription("bin"),
         changed(VoiceInputState{}, [](auto& s) { s.transcription = "bin"; })},
        {"fail", listening, VoiceInputUpdateAction::fail(error),
         changed(VoiceInputState{}, [&](auto& s) { s.error = error; })},
        {"run after failure keeps levels", failed, VoiceInputUpdateAction::runRecognition(),
         changed(failed,
                 [](auto& s) {
                     s.isRunning = true;
                     s.error.reset();
                 })},
        {"complete", changed(listening, [&](auto& s) { s.error = error; }), VoiceInputUpdateAction::complete(),
         VoiceInputState{}},
    };
    for (const auto& [name, before, update, after] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(reduce(before, update), after);
    }
    EXPECT_EQ(VoiceInputState{}.equalizerData, std::vector<float>(6, 0.0F));
    // Errors differ by text within one case and by case with the same text, so both parts must
    // take part in the comparison.
    EXPECT_NE(RecognitionError::audioSessionFailed("a"), RecognitionError::audioSessionFailed("b"));
    EXPECT_NE(RecognitionError::audioSessionFailed("a"), RecognitionError::recognitionFailed("a"));
    EXPECT_EQ(RecognitionError::permissionDenied(), RecognitionError::permissionDenied());
}

TEST_F(AssistantStoreTest, VoiceUpdatesReachTheStateAndCommandsChangeNothing) {
    start();
    const auto before = barrier();
    // Dispatched before the update, so any change this command made to the chats or the text would
    // already be in the state compared below.
    store->dispatch(VoiceInputAction(VoiceInputAction::Case::start));
    store->dispatch(VoiceInputUpdateAction::runRecognition());
    // The running flag comes from the second action and marks the point at which both have been
    // handled.
    const auto state = reader->waitFor([](const AssistantState& s) { return s.voiceInput.isRunning; });
    EXPECT_EQ(state.chatStates, before.chatStates);
    EXPECT_EQ(state.voiceInput.transcription, before.voiceInput.transcription);
}

} // namespace
} // namespace RuvoApplication
