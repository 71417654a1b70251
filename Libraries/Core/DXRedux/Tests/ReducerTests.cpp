/*
 * Checks how reducers are composed, without a store: the built reducers are called directly on the
 * test's thread and their results compared with tables of expected values. Blocks, optionals and
 * lifted functions are tested on a counter, then slices on a parent state holding that counter as
 * one field. Whole states are compared where a component must leave the other fields alone.
 */
#include <DXRedux/ReducerBuilder.hpp>
#include <DXRedux/ReducerUtils.hpp>
#include <DXRedux/Slice.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace DXRedux {
namespace {

struct Increment : ActionType {};
struct Double : ActionType {};
struct Rename : ActionType {
    explicit Rename(std::string name) : name(std::move(name)) {}
    std::string name{};
};

struct ReducedCounter {
    int value = 0;
    std::string name{};
    std::vector<std::string> seen{};
    // Compares `name` and `seen` as well as `value`, so an expected state that leaves them out
    // also requires them to be empty.
    bool operator==(const ReducedCounter&) const = default;
};

using Builder = ReducerBuilder<ReducedCounter>;

// Takes the state by const reference and copies it, whereas `doubled` takes it by value;
// `buildExpression` accepts both forms.
ReducedCounter increment(const ReducedCounter& state, const Increment&) {
    auto next = state;
    next.value += 1;
    return next;
}

const auto doubled = [](ReducedCounter state, const Double&) {
    state.value *= 2;
    return state;
};

// The second parameter is `ActionType` itself, so this runs for every action; the block test
// relies on that when it sends `Increment` to `plainDouble` too.
const auto plainIncrement = [](ReducedCounter state, const ActionType&) {
    state.value += 1;
    return state;
};
const auto plainDouble = [](ReducedCounter state, const ActionType&) {
    state.value *= 2;
    return state;
};

TEST(ReducerBuilderTests, BlockRunsItsReducersInOrderOnEachOthersResult) {
    struct Case {
        std::string label;
        Reducer<ReducedCounter> reducer;
        int expected;
    };
    // Each case starts from 1. Order shows in the result: (1 + 1) * 2 = 4 but 1 * 2 + 1 = 3, and
    // the nested block gives (1 + 1 + 1) * 2 = 6. An empty block and an absent optional return the
    // 1 unchanged.
    const Case cases[] = {
        {"increment then double", Builder::buildBlock(plainIncrement, plainDouble), 4},
        {"double then increment", Builder::buildBlock(plainDouble, plainIncrement), 3},
        {"nested blocks", Builder::buildBlock(Builder::buildBlock(plainIncrement, plainIncrement), plainDouble), 6},
        {"empty block", Builder::buildBlock(std::vector<Reducer<ReducedCounter>>{}), 1},
        {"optional none", Builder::buildOptional(std::nullopt), 1},
        {"optional some", Builder::buildOptional(Builder::buildExpression(plainDouble)), 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.reducer(ReducedCounter{.value = 1}, Increment{}).value, c.expected) << c.label;
    }
}

TEST(ReducerBuilderTests, TypedAndInPlaceComponentsApplyOnlyToTheirActionType) {
    // One component of each typed form: a function pointer, a lambda returning the new state, and
    // a lambda changing it in place, recognised by its void result.
    const auto reducer = Builder::buildBlock(
        &increment, doubled, [](ReducedCounter& state, const Rename& action) { state.name = action.name; });
    struct Case {
        std::string label;
        Action action;
        ReducedCounter expected;
    };
    // From value 3 and name "a", each action may trigger its own component alone: 3 + 1 = 4, 3 * 2
    // = 6, or the new name. A bare `ActionType` matches none of the three and changes nothing.
    const Case cases[] = {
        {"increment", makeAction(Increment{}), {.value = 4, .name = "a"}},
        {"double", makeAction(Double{}), {.value = 6, .name = "a"}},
        {"rename", makeAction(Rename{"b"}), {.value = 3, .name = "b"}},
        {"another type", std::make_shared<const ActionType>(), {.value = 3, .name = "a"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(reducer(ReducedCounter{.value = 3, .name = "a"}, *c.action), c.expected) << c.label;
    }
}

TEST(ReducerBuilderTests, CombineCallsTheBlockOnce) {
    int calls = 0;
    const auto reducer = ReducerUtils::combine([&] {
        ++calls;
        return Builder::buildBlock(&increment, doubled);
    });
    // 1 + 1 and 1 * 2 both give 2. If both components ran for `Increment`, the result would be 4.
    EXPECT_EQ(reducer(ReducedCounter{.value = 1}, Increment{}).value, 2);
    EXPECT_EQ(reducer(ReducedCounter{.value = 1}, Double{}).value, 2);
    // Still one after two reductions: the block builds the reducer and is not part of running it.
    EXPECT_EQ(calls, 1);
}

struct Parent {
    ReducedCounter counter{};
    int untouched = 7;
    std::string label = "kept";
    bool operator==(const Parent&) const = default;
};

TEST(SliceTests, EachFormChangesOnlyItsField) {
    int blockCalls = 0;
    // Leaves a trace in `seen` without touching `value`, which shows whether a reducer was called
    // even for an action it does not handle.
    const auto recordingReducer = [](ReducedCounter sub, const ActionType& action) {
        sub.seen.push_back(actionAs<Increment>(action) ? "increment" : "other");
        return sub;
    };
    struct Case {
        std::string label;
        Slice<Parent, ReducedCounter> slice;
        ReducedCounter afterIncrement;
        ReducedCounter afterOther;
    };
    // The sub-state starts with value 5. Within the builder block `increment` reacts to
    // `Increment` alone while the recorder reacts to both actions, hence 6 with "increment" but 5
    // with "other". The in-place form gives 5 * 10 = 50.
    const Case cases[] = {
        {"plain reducer sees every action",
         Slice<Parent, ReducedCounter>(&Parent::counter, recordingReducer),
         {.value = 5, .seen = {"increment"}},
         {.value = 5, .seen = {"other"}}},
        {"builder block",
         Slice<Parent, ReducedCounter>(&Parent::counter,
                                       [&] {
                                           // Runs while the table is being built, since the
                                           // slice's constructor calls the block. Copying the
                                           // slice later copies the finished reducer, so the count
                                           // stays at one.
                                           ++blockCalls;
                                           return ReducerBuilder<ReducedCounter>::buildBlock(&increment,
                                                                                             recordingReducer);
                                       }),
         {.value = 6, .seen = {"increment"}},
         {.value = 5, .seen = {"other"}}},
        {"typed function", Slice<Parent, ReducedCounter>(&Parent::counter, &increment), {.value = 6}, {.value = 5}},
        {"in-place function",
         Slice<Parent, ReducedCounter>(&Parent::counter,
                                       [](ReducedCounter& sub, const Increment&) { sub.value *= 10; }),
         {.value = 50},
         {.value = 5}},
    };
    const Parent initial{.counter = {.value = 5}};
    for (const auto& c : cases) {
        const auto reducer = ReducerBuilder<Parent>::buildExpression(c.slice);
        // The expected parent keeps the default `untouched` and `label`, so a write outside
        // `counter` fails the comparison. `initial` is passed as a copy and serves both calls.
        EXPECT_EQ(reducer(initial, Increment{}), (Parent{.counter = c.afterIncrement})) << c.label;
        EXPECT_EQ(reducer(initial, Double{}), (Parent{.counter = c.afterOther})) << c.label;
    }
    EXPECT_EQ(blockCalls, 1);
}

} // namespace
} // namespace DXRedux
