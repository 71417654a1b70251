/*
 * Runs case and typed middlewares inside a real store and compares the log of what ran with an
 * exact expected list. Reducer and handlers write to that log on the store's queue, while the test
 * thread dispatches and then calls `getState`. That call waits for a job queued behind the earlier
 * dispatches, so the log is complete for them when it is read. The log is declared before the
 * store in each test because reducer and handlers hold it by reference.
 */
#include <DXRedux/CaseMiddleware.hpp>
#include <DXRedux/ReducerBuilder.hpp>
#include <DXRedux/Store.hpp>
#include <DXRedux/TypedMiddleware.hpp>

#include "EventLog.hpp"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace DXRedux {
namespace {

struct MiddlewareCounter {
    int value = 0;
    bool operator==(const MiddlewareCounter&) const = default;
};

struct AddThroughMiddleware : ActionType {
    explicit AddThroughMiddleware(int amount) : amount(amount) {}
    int amount;
};
struct Reset : ActionType {};
/// Equal by `id` alone, so a handler can tell the kept value from the dispatched one.
struct Tagged : ActionType {
    Tagged(int id, std::string note) : id(id), note(std::move(note)) {}
    int id;
    std::string note;
    friend bool operator==(const Tagged& a, const Tagged& b) { return a.id == b.id; }
};

using Testing::Events;

// Adds one line for each reduced action, whatever its type, so a missing "reduce" line means a
// middleware stopped the action. The returned reducer refers to `events`, which must outlive the
// store using it.
Reducer<MiddlewareCounter> counterReducer(Events& events) {
    return [&events](MiddlewareCounter state, const ActionType& action) {
        if (const auto* add = actionAs<AddThroughMiddleware>(action)) {
            events.add("reduce add " + std::to_string(add->amount));
            state.value += add->amount;
        } else if (actionAs<Reset>(action)) {
            events.add("reduce reset");
            state.value = 0;
        } else {
            events.add("reduce other");
        }
        return state;
    };
}

// Shows a reduction as one string: a counter going from 1 to 3 gives "1->3".
std::string states(const MiddlewareCounter& before, const MiddlewareCounter& after) {
    return std::to_string(before.value) + "->" + std::to_string(after.value);
}

TEST(CaseMiddlewareTests, HandlersRunAfterTheReductionInRegistrationOrderForTheirTypeOnly) {
    Events events;
    auto middleware = std::make_shared<CaseMiddleware<MiddlewareCounter>>();
    // Two cases for one type with another type's case registered between them: both must run for
    // an add, in the order they were added, and the reset case must stay silent.
    middleware->addCase<AddThroughMiddleware>([&](const AddThroughMiddleware& add, const MiddlewareCounter& before,
                                                  const MiddlewareCounter& after, const ActionSink&) {
        events.add("first add " + std::to_string(add.amount) + " " + states(before, after));
    });
    middleware->addCase<Reset>([&](const Reset&, const MiddlewareCounter& before, const MiddlewareCounter& after,
                                   const ActionSink&) { events.add("reset " + states(before, after)); });
    middleware->addCase<AddThroughMiddleware>([&](const AddThroughMiddleware& add, const MiddlewareCounter& before,
                                                  const MiddlewareCounter& after, const ActionSink&) {
        events.add("second add " + std::to_string(add.amount) + " " + states(before, after));
    });
    Store<MiddlewareCounter> store(MiddlewareCounter{.value = 1}, [&] { return counterReducer(events); }, {middleware});
    store.dispatch(AddThroughMiddleware(2));
    // No case is registered for this type, so the action leaves "reduce other" in the log and no
    // handler line.
    store.dispatch(Tagged(0, ""));
    store.dispatch(Reset());
    // The start value 1 becomes 3 with the add, stays 3 for the tagged action, and drops to 0 with
    // the reset.
    EXPECT_EQ(store.getState().value, 0);
    EXPECT_EQ(events.list(), (std::vector<std::string>{"reduce add 2", "first add 2 1->3", "second add 2 1->3",
                                                       "reduce other", "reduce reset", "reset 3->0"}));
}

TEST(CaseMiddlewareTests, ValueCasesMatchByEqualityAndReceiveTheKeptValue) {
    Events events;
    auto middleware = std::make_shared<CaseMiddleware<MiddlewareCounter>>();
    // Equality looks at `id` alone. `Tagged(1, "dispatched")` therefore matches this case, and the
    // note in the log tells which of the two equal objects the handler was given.
    middleware->addCase(Tagged(1, "kept"), [&](const Tagged& tagged, const MiddlewareCounter&, const MiddlewareCounter&,
                                               const ActionSink&) { events.add("handled " + tagged.note); });
    Store<MiddlewareCounter> store(MiddlewareCounter{}, [&] { return counterReducer(events); }, {middleware});
    store.dispatch(Tagged(2, "unequal"));
    store.dispatch(Tagged(1, "dispatched"));
    // The state itself is not needed here; the call waits until both actions have left the chain.
    static_cast<void>(store.getState());
    EXPECT_EQ(events.list(), (std::vector<std::string>{"reduce other", "reduce other", "handled kept"}));
}

TEST(CaseMiddlewareTests, AnActionAHandlerDispatchesRunsAfterTheCurrentOneWithItsResult) {
    Events events;
    auto middleware = std::make_shared<CaseMiddleware<MiddlewareCounter>>();
    middleware->addCase<AddThroughMiddleware>([&](const AddThroughMiddleware& add, const MiddlewareCounter& before,
                                                  const MiddlewareCounter& after, const ActionSink& dispatch) {
        events.add("handler add " + std::to_string(add.amount) + " " + states(before, after));
        // The follow-up add has amount 10 and fails this test, so the handler dispatches once and
        // not without end.
        if (add.amount == 1) {
            // `dispatch` queues the action and returns, so "handler dispatched" is logged before
            // "reduce add 10".
            dispatch(makeAction(AddThroughMiddleware(10)));
            events.add("handler dispatched");
        }
    });
    Store<MiddlewareCounter> store(MiddlewareCounter{}, [&] { return counterReducer(events); }, {middleware});
    auto stream = store.state();
    store.dispatch(AddThroughMiddleware(1));
    auto it = stream.makeIterator();
    // A `getState` right after the dispatch could be queued ahead of the add of 10, which is
    // queued later from inside the handler. Waiting for state 11 (0, then 1, then 1 + 10) proves
    // that the second add has been reduced.
    while (auto state = it.next()) {
        if (state->value == 11) {
            break;
        }
    }
    // State 11 is published while the second add is still in the chain, before its handler logs.
    // This waits for that job to end, so the last line is present.
    static_cast<void>(store.getState());
    EXPECT_EQ(events.list(), (std::vector<std::string>{"reduce add 1", "handler add 1 0->1", "handler dispatched",
                                                       "reduce add 10", "handler add 10 1->11"}));
}

/// Stops every `Add` of an odd amount; lets even ones through after recording them.
class EvenAdds final : public TypedMiddleware<MiddlewareCounter, AddThroughMiddleware> {
public:
    explicit EvenAdds(Events& events) : events_(events) {}
    // `next` comes before `dispatch` here, the reverse of `onAction` and `MiddlewareFunction`.
    // Both are `ActionSink`, so the compiler accepts them swapped.
    void onTypedAction(const std::shared_ptr<const AddThroughMiddleware>& action,
                       const StateReader<MiddlewareCounter>& state, const ActionSink& next,
                       const ActionSink& dispatch) override {
        static_cast<void>(dispatch);
        // Recorded before the parity check, so a stopped add is logged too. The state is read
        // before `next`, so it does not yet include this action.
        events_.add("typed add " + std::to_string(action->amount) + " at " + std::to_string(state().value));
        if (action->amount % 2 == 0) {
            next(action);
        }
    }

private:
    Events& events_;
};

TEST(TypedMiddlewareTests, SeesOnlyItsTypeAndCanStopIt) {
    Events events;
    // The second middleware overrides nothing, and the reset must still reach the reducer through
    // it.
    Store<MiddlewareCounter> store(
        MiddlewareCounter{}, [&] { return counterReducer(events); },
        {std::make_shared<EvenAdds>(events), std::make_shared<TypedMiddleware<MiddlewareCounter, Reset>>()});
    store.dispatch(AddThroughMiddleware(2));
    store.dispatch(AddThroughMiddleware(3));
    store.dispatch(Reset());
    store.dispatch(AddThroughMiddleware(4));
    // Add 2 gives 2, add 3 is stopped, the reset gives 0 and add 4 gives 4. Had 3 gone through,
    // the final state would be the same; the missing "reduce add 3" line is what shows the stop.
    EXPECT_EQ(store.getState().value, 4);
    EXPECT_EQ(events.list(), (std::vector<std::string>{"typed add 2 at 0", "reduce add 2", "typed add 3 at 2",
                                                       "reduce reset", "typed add 4 at 0", "reduce add 4"}));
}

TEST(MiddlewareTests, BaseAndEmptyCaseMiddlewaresPassEverythingOn) {
    Events events;
    Store<MiddlewareCounter> store(
        MiddlewareCounter{}, [&] { return counterReducer(events); },
        {std::make_shared<BaseMiddleware<MiddlewareCounter>>(), std::make_shared<CaseMiddleware<MiddlewareCounter>>()});
    store.dispatch(AddThroughMiddleware(1));
    store.dispatch(Reset());
    store.dispatch(Tagged(0, ""));
    static_cast<void>(store.getState());
    // One line per dispatched action, in dispatch order: nothing is swallowed, repeated or
    // reordered by middlewares that handle nothing.
    EXPECT_EQ(events.list(), (std::vector<std::string>{"reduce add 1", "reduce reset", "reduce other"}));
}

} // namespace
} // namespace DXRedux
