/*
 * Drives the memories view model through loading and deleting, using scripted operations that the
 * tests answer by hand, so that results can arrive in a chosen order. A test usually starts an
 * action, waits until the operation has been called, copies the model's task, answers the call by
 * its index and settles the task before reading the state. The fixture owns the operations and
 * records what the model reports through its deletion callbacks.
 */
#include <RuvoComponents/Personalization/ManageMemoriesViewModel.hpp>

#include "ScriptedOperation.hpp"

#include <RuvoComponents/Strings/RuvoComponentsStrings.hpp>

#include <Platform/Concurrency/MainRunLoop.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace RuvoComponents {
namespace {

using Platform::Concurrency::MainRunLoop;
using Platform::Concurrency::Task;
using Testing::Done;
using Testing::ScriptedOperation;
using Testing::settle;
using Memory = RuvoDomain::Memory;
using State = ManageMemoriesViewModel::State;

// The feature comes first here but second in the constructor. It also serves as the identifier, so
// two memories with the same feature and different summaries count as the same memory for
// deletion.
Memory memory(const std::string& feature, const std::string& summary = "summary") {
    return Memory(summary, feature, Memory::Value(true), {});
}

const Memory a = memory("a");
const Memory b = memory("b");
const Memory c = memory("c");

/// Waits until `task` has ended and its main-thread outcome has run.
struct MemoriesFixture {
    // The operations are captured as shared pointers, so they live as long as the model's closures
    // do. The last two callbacks capture the fixture itself, which therefore must stay at its
    // address.
    explicit MemoriesFixture(bool showsDeleteAction = true) {
        model = ManageMemoriesViewModel::make(
            showsDeleteAction, [f = fetch] { return (*f)({}); },
            [d = remove](const Memory& memory) { (void)(*d)(memory); }, [r = removeAll] { (void)(*r)({}); },
            [this](const Memory& memory) { deleted.push_back(memory.id()); }, [this] { ++allDeleted; });
    }

    /// Loads `memories` through a first fetch.
    void load(const std::vector<Memory>& memories) {
        // Calls are numbered over the fixture's whole life, so the index is taken before loading.
        // A second load waits for two calls and answers number 1.
        const std::size_t index = fetch->callCount();
        model->loadMemories();
        fetch->waitForCalls(index + 1);
        const auto task = *model->loadMemoriesTask();
        fetch->succeed(index, memories);
        settle(task);
    }

    std::shared_ptr<ScriptedOperation<std::vector<Memory>>> fetch =
        std::make_shared<ScriptedOperation<std::vector<Memory>>>();
    std::shared_ptr<ScriptedOperation<Done, Memory>> remove = std::make_shared<ScriptedOperation<Done, Memory>>();
    std::shared_ptr<ScriptedOperation<Done>> removeAll = std::make_shared<ScriptedOperation<Done>>();
    std::vector<std::string> deleted;
    int allDeleted = 0;
    // Declared last and so destroyed first, while the lists and counters its callbacks write to
    // still exist.
    std::shared_ptr<ManageMemoriesViewModel> model;
};

TEST(ManageMemoriesViewModel, ReadsItsTextsAndStartsIdle) {
    MemoriesFixture fixture;
    namespace Strings = RuvoComponentsStrings::Personalization::ManageMemories;
    EXPECT_EQ(fixture.model->title, Strings::title());
    EXPECT_EQ(fixture.model->emptyStateSubtitle, Strings::Empty::subtitle());
    EXPECT_EQ(fixture.model->deleteConfirmationConfirmActionTitle, Strings::DeleteConfirmation::deleteMemory());
    EXPECT_EQ(fixture.model->deleteAllConfirmationCancelActionTitle, Strings::DeleteAllConfirmation::cancel());
    EXPECT_EQ(fixture.model->state(), State::initial());
    EXPECT_FALSE(fixture.model->isDeletionInProgress());
    EXPECT_EQ(fixture.fetch->callCount(), 0u);
}

TEST(ManageMemoriesViewModel, LoadsOnlyFromTheInitialState) {
    MemoriesFixture fixture;
    fixture.model->loadMemoriesIfNeeded();
    fixture.fetch->waitForCalls(1);
    EXPECT_EQ(fixture.model->state(), State::loading());
    fixture.model->loadMemoriesIfNeeded(); // while loading
    const auto task = *fixture.model->loadMemoriesTask();
    fixture.fetch->succeed(0, {});
    settle(task);
    fixture.model->loadMemoriesIfNeeded(); // loaded with an empty list
    // Gives a wrongly started third load the chance to run before the calls are counted.
    MainRunLoop::main().runUntilIdle();
    EXPECT_EQ(fixture.fetch->callCount(), 1u);
    EXPECT_EQ(fixture.model->state(), State::loaded({}));
}

TEST(ManageMemoriesViewModel, AFailedFetchFallsBackToTheListShownBefore) {
    struct Case {
        const char* name;
        std::optional<std::vector<Memory>> before; // none: first load
        std::vector<Memory> after;
    };
    // A failure never leaves the model loading: it returns to the earlier list, or to an empty one
    // if there was none. The first case thus ends as loaded, a state from which
    // loadMemoriesIfNeeded does not fetch again.
    const Case cases[] = {
        {"first load", std::nullopt, {}},
        {"reload of [a, b]", std::vector{a, b}, {a, b}},
        {"reload of an empty list", std::vector<Memory>{}, {}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        MemoriesFixture fixture;
        if (test.before) {
            fixture.load(*test.before);
        }
        const std::size_t index = fixture.fetch->callCount();
        fixture.model->loadMemories();
        fixture.fetch->waitForCalls(index + 1);
        const auto task = *fixture.model->loadMemoriesTask();
        fixture.fetch->fail(index);
        settle(task);
        EXPECT_EQ(fixture.model->state(), State::loaded(test.after));
        EXPECT_EQ(fixture.model->hasLoadedMemories(), !test.after.empty());
        EXPECT_EQ(fixture.model->showsDeleteAllAction(), !test.after.empty());
    }
}

TEST(ManageMemoriesViewModel, TheLatestLoadWinsWhateverOrderTheFetchesReturnIn) {
    // Both return orders must end with the second result, so arrival time cannot be what decides.
    for (const bool firstReturnsLast : {true, false}) {
        SCOPED_TRACE(firstReturnsLast ? "reverse order" : "in order");
        MemoriesFixture fixture;
        fixture.model->loadMemories();
        fixture.fetch->waitForCalls(1);
        const auto first = *fixture.model->loadMemoriesTask();
        fixture.model->loadMemories();
        fixture.fetch->waitForCalls(2);
        const auto second = *fixture.model->loadMemoriesTask();
        // Cancelling does not stop the scripted fetch from returning a value, so the model also
        // has to discard the late result [a].
        EXPECT_TRUE(first.isCancelled());
        if (firstReturnsLast) {
            fixture.fetch->succeed(1, {b});
            settle(second);
            fixture.fetch->succeed(0, {a});
            settle(first);
        } else {
            fixture.fetch->succeed(0, {a});
            settle(first);
            // The outdated result has arrived, but the newer load is still running, so neither the
            // list nor the loading state may change yet.
            EXPECT_EQ(fixture.model->state(), State::loading());
            fixture.fetch->succeed(1, {b});
            settle(second);
        }
        EXPECT_EQ(fixture.model->state(), State::loaded({b}));
    }
}

TEST(ManageMemoriesViewModel, DeletingRemovesEveryEntryOfTheIdentifierAndReportsOnce) {
    MemoriesFixture fixture;
    // Two entries share the identifier "a". One deletion has to remove both, keep b and c in
    // order, and report "a" a single time.
    fixture.load({a, b, memory("a", "again"), c});
    fixture.model->deleteMemory(a);
    EXPECT_EQ(fixture.model->deletingMemoryID(), "a");
    EXPECT_TRUE(fixture.model->isDeletionInProgress());
    fixture.remove->waitForCalls(1);
    fixture.model->deleteMemory(b); // ignored while the first runs
    fixture.model->deleteAll();     // likewise
    // Copied before the answer, because the model no longer holds a deletion task once the
    // deletion has ended.
    const auto task = *fixture.model->deletionTask();
    fixture.remove->succeed(0, {});
    settle(task);
    EXPECT_EQ(fixture.remove->callCount(), 1u);
    EXPECT_EQ(fixture.removeAll->callCount(), 0u);
    EXPECT_EQ(fixture.model->state(), State::loaded({b, c}));
    EXPECT_EQ(fixture.deleted, std::vector<std::string>{"a"});
    EXPECT_EQ(fixture.model->deletingMemoryID(), std::nullopt);
    EXPECT_FALSE(fixture.model->deletionTask().has_value());
}

TEST(ManageMemoriesViewModel, AFailedDeletionChangesNothingButEndsTheDeletion) {
    // Both kinds of deletion have to meet the same rule: the list stays, no callback runs and the
    // progress flag is cleared so that another deletion can start.
    for (const bool all : {false, true}) {
        SCOPED_TRACE(all ? "delete all" : "delete one");
        MemoriesFixture fixture;
        fixture.load({a, b});
        all ? fixture.model->deleteAll() : fixture.model->deleteMemory(a);
        EXPECT_TRUE(fixture.model->isDeletionInProgress());
        const auto task = *fixture.model->deletionTask();
        all ? fixture.removeAll->waitForCalls(1) : fixture.remove->waitForCalls(1);
        all ? fixture.removeAll->fail(0) : fixture.remove->fail(0);
        settle(task);
        EXPECT_FALSE(fixture.model->isDeletionInProgress());
        EXPECT_EQ(fixture.model->state(), State::loaded({a, b}));
        EXPECT_TRUE(fixture.deleted.empty());
        EXPECT_EQ(fixture.allDeleted, 0);
    }
}

TEST(ManageMemoriesViewModel, ADeletionEndingWhileLoadingOnlyClearsItsFlag) {
    MemoriesFixture fixture;
    fixture.load({a, b});
    fixture.model->deleteMemory(a);
    fixture.remove->waitForCalls(1);
    const auto deletion = *fixture.model->deletionTask();
    fixture.model->loadMemories();
    // The fixture's own load was call 0, so the reload is the second call and is answered below
    // with index 1.
    fixture.fetch->waitForCalls(2);
    fixture.remove->succeed(0, {});
    settle(deletion);
    // While loading there is no list to remove the entry from, so a successful deletion neither
    // ends the loading state nor reports the memory. It only clears the identifier.
    EXPECT_EQ(fixture.model->state(), State::loading());
    EXPECT_TRUE(fixture.deleted.empty());
    EXPECT_EQ(fixture.model->deletingMemoryID(), std::nullopt);
    const auto load = *fixture.model->loadMemoriesTask();
    fixture.fetch->succeed(1, {b});
    settle(load);
}

TEST(ManageMemoriesViewModel, DeleteAllNeedsALoadedNonEmptyListButNotTheDeleteAction) {
    // The argument hides the delete action. The first three deleteAll calls hit the initial,
    // loading and empty states and must be ignored; the single removeAll call counted at the end
    // confirms it.
    MemoriesFixture hidden(false);
    hidden.model->deleteAll(); // initial
    hidden.model->loadMemories();
    hidden.fetch->waitForCalls(1);
    hidden.model->deleteAll(); // loading
    const auto load = *hidden.model->loadMemoriesTask();
    hidden.fetch->succeed(0, {});
    settle(load);
    hidden.model->deleteAll(); // loaded, empty
    EXPECT_FALSE(hidden.model->isDeletingAllMemories());

    hidden.load({a, b});
    // The setting only affects what is shown: the list is loaded and not empty, and deleteAll
    // still works.
    EXPECT_FALSE(hidden.model->showsDeleteAllAction());
    EXPECT_TRUE(hidden.model->hasLoadedMemories());
    hidden.model->deleteAll();
    EXPECT_TRUE(hidden.model->isDeletingAllMemories());
    hidden.removeAll->waitForCalls(1);
    const auto deletion = *hidden.model->deletionTask();
    hidden.removeAll->succeed(0, {});
    settle(deletion);
    EXPECT_EQ(hidden.removeAll->callCount(), 1u);
    EXPECT_EQ(hidden.model->state(), State::loaded({}));
    EXPECT_EQ(hidden.allDeleted, 1);
    EXPECT_FALSE(hidden.model->isDeletingAllMemories());
    EXPECT_FALSE(hidden.model->hasLoadedMemories());
}

TEST(ManageMemoriesViewModel, ADeletionOutlivingItsModelDoesNothing) {
    auto fixture = std::make_unique<MemoriesFixture>();
    fixture->load({a});
    fixture->model->deleteMemory(a);
    fixture->remove->waitForCalls(1);
    const auto deletion = *fixture->model->deletionTask();
    // A second owner of the operation, so the pending call can be answered after the model and its
    // closures are gone.
    auto remove = fixture->remove;
    std::weak_ptr<ManageMemoriesViewModel> weak = fixture->model;
    fixture->model.reset();
    // The fixture held the last strong reference, so the running deletion must not keep the model
    // alive. Destroying the model also cancels the task.
    EXPECT_TRUE(weak.expired());
    EXPECT_TRUE(deletion.isCancelled());
    // The answer arrives after the model is gone. The fixture is still alive, so a callback run by
    // mistake would show up in its list.
    remove->succeed(0, {});
    settle(deletion);
    EXPECT_TRUE(fixture->deleted.empty());
}

} // namespace
} // namespace RuvoComponents
