/*
 * Exercises the store from outside and from several threads: chain order, publishing, init,
 * thunks, subscriptions and release. Actions run on the store's queue while the tests observe them
 * through an event log, `getState` and state streams. A test that reads the log first waits,
 * either with `getState`, which runs behind everything queued earlier, or for a state that can be
 * published only after the last expected entry. Objects the reducers and middlewares refer to are
 * declared ahead of the store.
 */
#include <DXRedux/BaseMiddleware.hpp>
#include <DXRedux/ReducerBuilder.hpp>
#include <DXRedux/Store.hpp>
#include <DXRedux/Thunks.hpp>

#include "EventLog.hpp"

#include <gtest/gtest.h>

#include <future>
#include <latch>
#include <mutex>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace DXRedux {
namespace {

struct Counter {
    int value = 0;
    bool operator==(const Counter&) const = default;
};

struct Add : ActionType {
    explicit Add(int amount) : amount(amount) {}
    int amount;
};
struct Stop : ActionType {};
struct Ignored : ActionType {};

using Testing::Events;

// Gives the labels used in the expected logs, such as "add 2". A type not listed here, a thunk for
// another state included, becomes "other".
std::string name(const ActionType& action) {
    if (const auto* add = actionAs<Add>(action)) {
        return "add " + std::to_string(add->amount);
    }
    if (actionAs<Stop>(action)) {
        return "stop";
    }
    if (actionAs<InitAction>(action)) {
        return "init";
    }
    return "other";
}

// Logs before it looks at the type, so an action that leaves the state unchanged is recorded as
// well.
Reducer<Counter> recordingReducer(Events& events) {
    return [&events](Counter state, const ActionType& action) {
        events.add("reduce " + name(action));
        if (const auto* add = actionAs<Add>(action)) {
            state.value += add->amount;
        }
        return state;
    };
}

/// Records each action before and after `next`, with the state it reads; stops `Stop` when asked.
class RecordingMiddleware : public BaseMiddleware<Counter> {
public:
    RecordingMiddleware(std::string label, Events& events, bool stops = false)
        : label_(std::move(label)), events_(events), stops_(stops) {}

    void onInit(const StateReader<Counter>& getState, const ActionSink&) override {
        events_.add(label_ + " init " + std::to_string(getState().value));
    }
    void onAction(const Action& action, const StateReader<Counter>& state, const ActionSink&,
                  const ActionSink& next) override {
        // The state is read again after `next`. As `next` returns once the rest of the chain has
        // run, an add of 2 from 0 logs 0 before and 2 after.
        events_.add(label_ + " before " + name(*action) + " " + std::to_string(state().value));
        if (stops_ && actionAs<Stop>(*action)) {
            // Returning without `next` ends the action here: later middlewares and the reducer do
            // not see it, and no "after" line follows.
            return;
        }
        next(action);
        events_.add(label_ + " after " + name(*action) + " " + std::to_string(state().value));
    }

private:
    std::string label_;
    Events& events_;
    bool stops_;
};

/// Collects the first `count` states of a stream.
std::vector<int> firstStates(Platform::Concurrency::AsyncStream<Counter> stream, std::size_t count) {
    std::vector<int> values;
    auto it = stream.makeIterator();
    while (values.size() < count) {
        // Waits for the next state. An empty result means the stream has ended, and the caller
        // then gets fewer than `count` values.
        auto state = it.next();
        if (!state) {
            break;
        }
        values.push_back(state->value);
    }
    return values;
}

TEST(StoreTests, AnActionPassesThroughTheChainInOrder) {
    Events events;
    Store<Counter> store(
        Counter{}, [&] { return recordingReducer(events); },
        {std::make_shared<RecordingMiddleware>("A", events, true), std::make_shared<RecordingMiddleware>("B", events)});
    store.dispatch(Add(2));
    store.dispatch(Stop());
    // The thunk middleware stands ahead of A and B and does not pass on a thunk of this store's
    // state, so the log has "thunk" with no "before" or "after" lines around it.
    store.dispatch(
        Thunks::action<Counter>("own", std::nullopt, [&](const auto&, const auto&) { events.add("thunk"); }));
    store.dispatch(Add(3));
    EXPECT_EQ(store.getState().value, 5);
    // "A" wraps "B", which wraps the reducer, so the "after" lines come in reverse order. `Stop`
    // leaves a single line because A is told to stop it.
    EXPECT_EQ(events.list(), (std::vector<std::string>{
                                 "A init 0", "B init 0",                                 //
                                 "A before add 2 0", "B before add 2 0", "reduce add 2", //
                                 "B after add 2 2", "A after add 2 2",                   //
                                 "A before stop 2",                                      //
                                 "thunk",                                                //
                                 "A before add 3 2", "B before add 3 2", "reduce add 3", //
                                 "B after add 3 5", "A after add 3 5",                   //
                             }));
}

TEST(StoreTests, EveryReducedActionIsPublishedAndStoppedOnesAreNot) {
    Events events;
    const auto stopper = [](const Action& action, const StateReader<Counter>&, const ActionSink&,
                            const ActionSink& next) {
        if (!actionAs<Stop>(*action)) {
            next(action);
        }
    };
    Store<Counter> store(Counter{.value = 1}, recordingReducer(events), {stopper});
    // Taken before the first dispatch, so the stream starts at 1 and misses nothing.
    auto early = store.state();
    store.dispatch(Add(1));
    store.dispatch(Stop());
    store.dispatch(Ignored());
    store.dispatch(Add(2));
    // `Ignored` changes nothing but is reduced, so 2 appears twice; `Stop` never reaches the
    // reducer and adds no value. The sequence is 1, 1 + 1 = 2, 2 again, 2 + 2 = 4.
    EXPECT_EQ(firstStates(std::move(early), 4), (std::vector<int>{1, 2, 2, 4}));
    // The line above has already received 4, so a new subscriber must start there and is not given
    // the earlier states.
    EXPECT_EQ(firstStates(store.state(), 1), (std::vector<int>{4}));
}

TEST(StoreTests, InitRunsEveryOnInitBeforeTheConstructorReturnsAndReachesNoReducer) {
    Events events;
    // A middleware that stops every action still lets the init action reach the middlewares after it.
    class StopsEverything : public BaseMiddleware<Counter> {
    public:
        explicit StopsEverything(Events& events) : events_(events) {}
        void onInit(const StateReader<Counter>&, const ActionSink& dispatch) override {
            events_.add("stopper init");
            // Queued while the init job is still running, so it cannot be processed before every
            // `onInit` has finished.
            dispatch(makeAction(Add(10)));
        }
        void onAction(const Action& action, const StateReader<Counter>&, const ActionSink&,
                      const ActionSink& next) override {
            if (!actionAs<Add>(*action)) {
                return;
            }
            next(action);
        }

    private:
        Events& events_;
    };
    int builderCalls = 0;
    Store<Counter> store(
        Counter{},
        [&] {
            ++builderCalls;
            events.add("builder");
            return recordingReducer(events);
        },
        {std::make_shared<StopsEverything>(events), std::make_shared<RecordingMiddleware>("B", events)});
    // The action dispatched from onInit may already be running; the hooks' events come first all the same.
    const auto initEvents = events.list();
    // Guards the `begin() + 3` below, which needs at least three entries. More may already be
    // there, so just the first three are compared.
    ASSERT_GE(initEvents.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(initEvents.begin(), initEvents.begin() + 3),
              (std::vector<std::string>{"builder", "stopper init", "B init 0"}));
    EXPECT_EQ(builderCalls, 1);

    // The add was queued during construction, ahead of this call, so the result includes it and
    // the log's last entry is final.
    EXPECT_EQ(store.getState().value, 10);
    EXPECT_EQ(events.list().back(), "B after add 10 10");
}

TEST(StoreTests, ActionsDispatchedInsideTheChainRunAfterTheCurrentOne) {
    Events events;
    const auto redispatch = [&](const Action& action, const StateReader<Counter>&, const ActionSink& dispatch,
                                const ActionSink& next) {
        // Reacts to amount 1 alone; the add of 2 it sends passes through here again and must not
        // trigger another.
        if (const auto* add = actionAs<Add>(*action); add && add->amount == 1) {
            dispatch(makeAction(Add(2)));
            events.add("dispatched add 2");
        }
        next(action);
        // A plain function gets the init action like any other, because the init guard sits behind
        // the given middlewares. That explains "left chain init" without a matching "reduce init".
        events.add("left chain " + name(*action));
    };
    Store<Counter> store(Counter{}, recordingReducer(events), {redispatch});
    auto states = store.state();
    store.dispatch(Add(1));
    EXPECT_EQ(firstStates(std::move(states), 3), (std::vector<int>{0, 1, 3}));
    // State 3 is published before the middleware logs "left chain add 2". This call waits for that
    // job to end, so the log is complete below.
    EXPECT_EQ(store.getState().value, 3);
    EXPECT_EQ(events.list(), (std::vector<std::string>{"left chain init", "dispatched add 2", "reduce add 1",
                                                       "left chain add 1", "reduce add 2", "left chain add 2"}));
}

struct Other {
    int value = 0;
};

TEST(StoreTests, ThunksForTheStoresStateRunAndThunksForAnotherStateAreReduced) {
    Events events;
    Store<Counter> store(Counter{}, recordingReducer(events), {});
    auto states = store.state();
    // A thunk of another state is not a `ThunkAction<Counter>`, so the thunk middleware passes it
    // on. Its body does not run; the reducer gets it as an ordinary action.
    store.dispatch(
        Thunks::action<Other>("other", std::nullopt, [&](const auto&, const auto&) { events.add("other thunk"); }));
    store.dispatch(Thunks::action<Counter>("own", std::nullopt, [&](const auto& getState, const auto& dispatch) {
        events.add("own thunk " + std::to_string(getState().value));
        dispatch(makeAction(Add(1)));
    }));
    // The foreign thunk is reduced without a change, which publishes 0 a second time; the own
    // thunk publishes nothing itself, and its add gives 1. The reducer logs before its result is
    // published, so having received 1 is enough to read the log.
    EXPECT_EQ(firstStates(std::move(states), 3), (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(events.list(), (std::vector<std::string>{"reduce other", "own thunk 0", "reduce add 1"}));
    // The thunk's function is left empty, since only the description is asked for; it ends in a
    // space after the name.
    EXPECT_EQ(ThunkAction<Counter>("load", {}).debugDescription(), "thunk: load ");
}

TEST(StoreTests, ThunkBodiesRunInlineOnTheQueueOrElsewhere) {
    using Platform::Concurrency::ConcurrentExecutor;
    using Platform::Concurrency::QualityOfService;
    // Guards `reducerThread`, written on the queue and read by thunk bodies that may run on other
    // threads.
    std::mutex lock;
    std::thread::id reducerThread;
    Events events;
    Store<Counter> store(
        Counter{},
        [&](Counter state, const ActionType& action) {
            std::lock_guard guard(lock);
            reducerThread = std::this_thread::get_id();
            if (const auto* add = actionAs<Add>(action)) {
                state.value += add->amount;
            }
            return state;
        },
        std::vector<MiddlewareFunction<Counter>>{});
    // Adds nothing to the value, but makes the reducer note its thread before a thunk compares
    // against it; `getState` waits until that has happened.
    store.dispatch(Add(0));
    EXPECT_EQ(store.getState().value, 0);

    std::promise<std::string> inlineBody;
    std::promise<std::string> utilityBody;
    std::promise<std::string> asyncBody;
    store.dispatch("inline", std::nullopt, [&](const auto& getState, const auto&) {
        std::lock_guard guard(lock);
        inlineBody.set_value(std::this_thread::get_id() == reducerThread ? "queue" : "elsewhere");
        static_cast<void>(getState);
    });
    // Asks the shared pool whether the body is running on it, which says more than that it is off
    // the queue.
    store.dispatch("utility", QualityOfService::utility, [&](const auto& getState, const auto& dispatch) {
        utilityBody.set_value(ConcurrentExecutor::shared(QualityOfService::utility).isCurrent() ? "utility pool"
                                                                                                : "elsewhere");
        static_cast<void>(getState);
        dispatch(makeAction(Add(5)));
    });
    store.dispatchAsync("async", std::nullopt, [&](const auto&, const auto& dispatch) {
        std::lock_guard guard(lock);
        asyncBody.set_value(std::this_thread::get_id() == reducerThread ? "queue" : "own thread");
        // Called with `lock` held, which is harmless because `dispatch` just queues: the reducer
        // runs on the queue and waits there until this body releases the mutex.
        dispatch(makeAction(Add(100)));
    });
    EXPECT_EQ(inlineBody.get_future().get(), "queue");
    EXPECT_EQ(utilityBody.get_future().get(), "utility pool");
    EXPECT_EQ(asyncBody.get_future().get(), "own thread");
    auto states = store.state();
    auto it = states.makeIterator();
    // The last two bodies report before they dispatch, so their adds may not be queued yet and
    // `getState` alone could return too early. The adds may land in either order, but both paths
    // end at 5 + 100 = 105. If that is already reached, the stream delivers it first as the
    // current state.
    while (auto state = it.next()) {
        if (state->value == 105) {
            break;
        }
    }
    EXPECT_EQ(store.getState().value, 105);
}

TEST(StoreTests, SubscribersGetTheCurrentStateThenEveryLaterOneInOrder) {
    Store<Counter> store(Counter{}, ReducerBuilder<Counter>::buildBlock([](Counter state, const Add& add) {
                             state.value += add.amount;
                             return state;
                         }),
                         std::vector<MiddlewareFunction<Counter>>{});
    constexpr int count = 2000;
    // Subscribed before the first dispatch, so it must deliver all 2001 states from 0 to 2000.
    auto first = store.state();
    std::vector<int> midway;
    // Subscribes at an unpredictable moment during the dispatches. `midway` belongs to this thread
    // until the join, after which the test reads it without a lock.
    std::thread subscriber([&] {
        auto stream = store.state();
        auto it = stream.makeIterator();
        while (auto state = it.next()) {
            midway.push_back(state->value);
            // 2000 is the last state, so the loop ends here even for a subscriber that arrives
            // late and gets nothing else.
            if (state->value == count) {
                break;
            }
        }
    });
    for (int i = 0; i < count; ++i) {
        store.dispatch(Add(1));
    }
    std::vector<int> all(count + 1);
    for (int i = 0; i <= count; ++i) {
        all[i] = i;
    }
    EXPECT_EQ(firstStates(std::move(first), count + 1), all);
    subscriber.join();
    // `front()` below needs at least one element.
    ASSERT_FALSE(midway.empty());
    // Since `all[i]` is `i`, the first value received is also its index. A subscriber that started
    // at 700 must hold exactly 700 to 2000, with no gap or repeat where the current state meets
    // the later ones.
    EXPECT_EQ(midway, std::vector<int>(all.begin() + midway.front(), all.end()));
}

TEST(StoreTests, GetStateFromAnotherThreadSeesEveryEarlierDispatch) {
    Store<Counter> store(Counter{}, ReducerBuilder<Counter>::buildBlock([](Counter state, const Add& add) {
                             state.value += add.amount;
                             return state;
                         }),
                         std::vector<MiddlewareFunction<Counter>>{});
    for (int round = 1; round <= 50; ++round) {
        // The join puts the dispatch before the `getState` below even though they come from
        // different threads, so round 7 must read 7.
        std::thread([&] { store.dispatch(Add(1)); }).join();
        EXPECT_EQ(store.getState().value, round);
    }
}

/// Counts down when the store lets go of it.
struct Tracked : ActionType {
    explicit Tracked(std::latch& released) : released(released) {}
    // Runs when the last owner lets go of the action, which lets the test wait for jobs that leave
    // no other trace.
    ~Tracked() override { released.count_down(); }
    std::latch& released;
};

TEST(StoreTests, ReleasingTheStoreLeavesQueuedActionsUnreduced) {
    Events events;
    std::promise<void> entered;
    std::promise<void> proceed;
    auto proceedSignal = proceed.get_future().share();
    // Holds the queue inside `Stop` until the test allows it to go on, so that actions can pile up
    // behind it.
    const auto gate = [&](const Action& action, const StateReader<Counter>&, const ActionSink&,
                          const ActionSink& next) {
        if (actionAs<Stop>(*action)) {
            // A promise can be set once, so the test sends a single `Stop`.
            entered.set_value();
            proceedSignal.wait();
        }
        next(action);
    };
    // One count for each of the three tracked actions.
    std::latch released(3);
    {
        Store<Counter> store(Counter{}, recordingReducer(events), {gate});
        store.dispatch(Stop());
        // From here `Stop` is known to be inside the chain, and the actions dispatched next must
        // wait behind it.
        entered.get_future().wait();
        for (int i = 0; i < 3; ++i) {
            // Created in place, because a temporary that was copied or moved from would count the
            // latch down as well when destroyed.
            store.dispatch(std::make_shared<const Tracked>(released));
        }
    }
    // The store is already gone, and its release did not wait for the blocked queue. The running
    // job still owns the core, so `Stop` is reduced; the jobs after it find the core gone and drop
    // their actions.
    proceed.set_value();
    released.wait();
    EXPECT_EQ(events.list(), (std::vector<std::string>{"reduce stop"}));
}

TEST(StoreTests, MiddlewaresThatKeepTheirSinksKeepNoStoreAlive) {
    class Keeper final : public BaseMiddleware<Counter> {
    public:
        Keeper(bool& released, ActionSink& outside) : released_(released), outside_(outside) {}
        ~Keeper() override { released_ = true; }
        void onInit(const StateReader<Counter>&, const ActionSink& dispatch) override {
            // Kept inside a middleware that the store's own chain owns. If the sink owned the
            // store, the two would keep each other alive and `released` would stay false.
            kept_ = dispatch;
            // A second copy that outlives both middleware and store.
            outside_ = dispatch;
        }

    private:
        bool& released_;
        ActionSink& outside_;
        ActionSink kept_;
    };
    Events events;
    bool released = false;
    ActionSink keptDispatch;
    {
        Store<Counter> store(Counter{}, [&] { return recordingReducer(events); },
                             {std::make_shared<Keeper>(released, keptDispatch)});
        keptDispatch(makeAction(Add(1)));
        // Besides checking the value, this waits for the add's job, so no job still owns the core
        // when the block ends and the middleware is destroyed with the store.
        EXPECT_EQ(store.getState().value, 1);
    }
    ASSERT_TRUE(released);
    // The sink finds no store behind it any more and drops the action, so the log still ends at
    // the first add.
    keptDispatch(makeAction(Add(2)));
    EXPECT_EQ(events.list(), (std::vector<std::string>{"reduce add 1"}));
}

TEST(StoreTests, SubscriptionsEndWhenTheStoreIsReleased) {
    std::optional<Platform::Concurrency::AsyncStream<Counter>> stream;
    {
        // An empty reducer is enough here: the init action stops at the guard and nothing is
        // dispatched, so it is not called.
        Store<Counter> store(Counter{.value = 4}, Reducer<Counter>(), std::vector<MiddlewareFunction<Counter>>{});
        stream = store.state();
    }
    auto it = stream->makeIterator();
    // The state delivered on subscribing is still readable after the store's release; the end of
    // the stream comes after it.
    EXPECT_EQ(it.next(), (Counter{.value = 4}));
    EXPECT_EQ(it.next(), std::nullopt);
}

TEST(StoreTests, QueueLabelNamesTheStoreTypeAndAFreshUUID) {
    // The whole label must match: the type name without its namespaces, then a random (version 4)
    // UUID in upper case, whose third group starts with 4 and whose fourth starts with 8, 9, A or
    // B.
    const std::regex pattern(
        R"(Store<Counter>\.isolationQueue\.[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12})");
    Store<Counter> first(Counter{}, Reducer<Counter>(), std::vector<MiddlewareFunction<Counter>>{});
    Store<Counter> second(Counter{}, Reducer<Counter>(), std::vector<MiddlewareFunction<Counter>>{});
    EXPECT_TRUE(std::regex_match(first.queueLabel(), pattern)) << first.queueLabel();
    // The UUID tells apart two stores of the same type.
    EXPECT_NE(first.queueLabel(), second.queueLabel());
}

TEST(StoreDeathTests, GetStateOnTheStoresOwnQueueStopsWithAMessage) {
    // Makes the death test start the test program afresh in a child process and not just fork,
    // which matters because the store brings in threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The thunk without a quality of service runs on the store's queue, where `getState` would
    // wait on itself. The outer `getState` keeps the store alive until the thunk has run, as
    // releasing it would drop the queued thunk and the child would not die. The expected text is a
    // regular expression, hence the escaped parentheses.
    EXPECT_DEATH(
        {
            Store<Counter> store(Counter{}, Reducer<Counter>(), std::vector<MiddlewareFunction<Counter>>{});
            store.dispatch("reads", std::nullopt,
                           [&](const auto&, const auto&) { static_cast<void>(store.getState()); });
            static_cast<void>(store.getState());
        },
        "getState\\(\\) called on the store's own queue");
}

} // namespace
} // namespace DXRedux
