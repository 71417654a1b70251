#include <Platform/Cleaning/AnyNodeCleaner.hpp>
#include <Platform/Cleaning/CleanQueueResultNodesUpdater.hpp>
#include <Platform/Cleaning/CleanableNodeType.hpp>
#include <Platform/Cleaning/CommonModuleCleaner.hpp>
#include <Platform/Cleaning/ControllableCancelledError.hpp>
#include <Platform/Cleaning/ErrorMapper.hpp>
#include <Platform/Cleaning/MinimumValueDurationTasksProcessor.hpp>
#include <Platform/Cleaning/Testing/FixedCleanTaskInfo.hpp>
#include <Platform/Cleaning/Testing/RecordingTasksProcessor.hpp>
#include <Platform/Concurrency/ManualClock.hpp>
#include <Platform/ScanTasks/TypedTask.hpp>
#include <Platform/TreeNodes/Testing/SampleNodes.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace Platform::Cleaning {
namespace {

using TreeNodes::SelectionState;
using TreeNodes::Testing::Category;
using TreeNodes::Testing::Leaf;
using TreeNodes::Testing::Row;
using Leaves = std::vector<std::shared_ptr<Leaf>>;

/// A clean task over leaves: each leaf named "bad" fails, the rest are cleaned; a cancel fails the rest with
/// `ControllableCancelledError`. With `waitForCancel` it first waits, polling, until it is cancelled.
class LeafCleanTask final : public ScanTasks::TypedTask<Leaves, CleanTaskOutput, CleanQueueProgressValue> {
public:
    explicit LeafCleanTask(Leaves leaves, bool waitForCancel = false)
        : TypedTask("LeafCleanTask", std::move(leaves), CleanQueueProgressValue::items(0, 0, 0, 0)),
          waitForCancel_(waitForCancel) {
        progressable().addEstimatedUnitsCount(static_cast<std::int64_t>(value().size()));
    }

    CleanTaskOutput execute() override {
        started.store(true);
        while (waitForCancel_ && !isCancelled()) {
            std::this_thread::yield();
        }
        CleanTaskOutput output;
        std::int64_t done = 0;
        for (const auto& leaf : value()) {
            if (isCancelled()) {
                output.push_back(std::unexpected(std::make_exception_ptr(ControllableCancelledError())));
            } else if (leaf->name() == "bad") {
                output.push_back(std::unexpected(std::make_exception_ptr(std::runtime_error("refused"))));
            } else {
                output.push_back(leaf);
            }
            ++done;
            progressable().addUnits(1);
            taskProgressable().update([&](CleanQueueProgressValue& v) {
                v = CleanQueueProgressValue::items(done, static_cast<std::int64_t>(value().size()), 0, 0);
            });
        }
        return output;
    }

    std::atomic<bool> started = false;

private:
    bool waitForCancel_;
};

/// A row that carries a cleaner.
class CleanableRow final : public TreeNodes::SelectableTypedChildrenNode<Leaf>, public CleanableNodeType {
public:
    using SelectableTypedChildrenNode::SelectableTypedChildrenNode;
    const std::optional<AnyNodeCleaner>& cleaner() const override { return cleaner_; }
    void setCleaner(std::optional<AnyNodeCleaner> cleaner) override { cleaner_ = std::move(cleaner); }

private:
    std::optional<AnyNodeCleaner> cleaner_;
};

std::shared_ptr<CleanTaskInfoType> info(const std::string& id) {
    return std::make_shared<Testing::FixedCleanTaskInfo>(id, "Cleaning " + id);
}

/// Cleans the selected leaves of a row.
template <typename RowType> AnyNodeCleaner selectedLeavesCleaner(const std::string& id) {
    return AnyNodeCleaner(OperationBasedNodeCleaner<RowType, Leaf, LeafCleanTask>(
        info(id), [](RowType& row) { return row.typedChildren(); },
        [](const Leaf& leaf) { return leaf.selection().state() == SelectionState::selected; },
        [](RowType&, const Leaves& chosen) { return std::make_shared<LeafCleanTask>(chosen); }));
}

Leaves leaves(std::initializer_list<const char*> names) {
    Leaves out;
    for (const char* name : names) {
        out.push_back(Leaf::make(10, name));
    }
    return out;
}

TEST(NodeCleaners, AnswerCandidatesChosenItemsAndTheirTask) {
    auto row = Row::make();
    auto items = leaves({"a", "b", "c"});
    row->add(items);
    items[0]->select();
    items[2]->select();
    const auto cleaner = selectedLeavesCleaner<Row>("rows");
    EXPECT_EQ(cleaner.info()->taskIdentifier(), "rows");
    EXPECT_EQ(cleaner.candidates(*row).size(), 3u);
    EXPECT_EQ(cleaner.chosen(*row), (AnyNodeCleaner::Nodes{items[0], items[2]}));

    auto task = cleaner.makeTask(*row);
    ASSERT_TRUE(task.has_value());
    EXPECT_EQ(task->info, cleaner.info());
    const auto output = task->task->execute();
    ASSERT_EQ(output.size(), 2u);
    EXPECT_EQ(*output[1], items[2]);

    row->deselect();
    EXPECT_FALSE(cleaner.makeTask(*row).has_value()) << "nothing chosen, no task";
    auto other = Category::make();
    EXPECT_TRUE(cleaner.candidates(*other).empty()) << "a node of another type";
    EXPECT_FALSE(cleaner.makeTask(*other).has_value());
}

TEST(CleanQueueResultNodesUpdater, RemovesCleanedNodesAndTheGroupsARunEmptied) {
    auto category = Category::make();
    auto emptied = Row::make("emptied");
    auto kept = Row::make("kept");
    auto emptiedLeaves = leaves({"e1", "e2"});
    auto keptLeaves = leaves({"k1", "k2"});
    emptied->add(emptiedLeaves);
    kept->add(keptLeaves);
    category->add({emptied, kept});
    category->select();
    auto outside = Row::make();
    auto stranger = Leaf::make(1, "stranger");
    outside->add({stranger});

    CleanQueueResult result;
    result.outcome = CleanQueueResult::Outcome::partiallyFinished;
    result.operationResults.push_back(
        {info("one"), CleanTaskOutput{emptiedLeaves[0], std::unexpected(std::exception_ptr()), emptiedLeaves[1]}});
    result.operationResults.push_back({info("two"), CleanTaskOutput{keptLeaves[1], stranger}});
    result.operationResults.push_back({info("three"), std::make_exception_ptr(std::runtime_error("task failed"))});
    EXPECT_EQ(result.cleanedNodes().size(), 4u);

    CleanQueueResultNodesUpdater updater([](const TreeNodes::Node& node) { return typeid(node) == typeid(Row); });
    updater.update(*category, result);
    EXPECT_EQ(category->typedChildren(), std::vector{kept});
    EXPECT_EQ(emptied->parent(), nullptr);
    EXPECT_EQ(kept->typedChildren(), std::vector{keptLeaves[0]});
    EXPECT_EQ(stranger->parent(), outside.get()) << "outside the updated tree";
    EXPECT_EQ(category->sizer()->size(), 10);
    EXPECT_EQ(category->totalSizer()->size(), 10);
    EXPECT_EQ(category->selection().state(), SelectionState::selected);
}

struct ProcessorRun {
    std::mutex mutex;
    std::vector<std::vector<QueuedTaskProgress>> records;
    std::promise<CleanQueueResult> result;

    TasksProcessorType::OnProgress onProgress() {
        return [this](const std::vector<QueuedTaskProgress>& r) {
            std::lock_guard lock(mutex);
            records.push_back(r);
        };
    }
    TasksProcessorType::Completion completion() {
        return [this](CleanQueueResult r) { result.set_value(std::move(r)); };
    }
};

TEST(MinimumValueDurationTasksProcessor, RunsTasksInOrderAndAnswersNoSoonerThanTheMinimum) {
    auto clock = std::make_shared<Concurrency::ManualClock>();
    MinimumValueDurationTasksProcessor processor(2.0, {}, clock);
    EXPECT_EQ(processor.minimumDuration(), 2.0);
    auto first = std::make_shared<LeafCleanTask>(leaves({"a", "b"}));
    auto second = std::make_shared<LeafCleanTask>(leaves({"bad", "c"}));
    ProcessorRun run;
    auto future = run.result.get_future();
    processor.process({CleanTask::make(info("first"), first), CleanTask::make(info("second"), second)},
                      run.onProgress(), run.completion());
    clock->waitForSleepers(1);
    EXPECT_EQ(future.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
    clock->advance(Concurrency::Duration::seconds(std::int64_t{2}));
    const auto result = future.get();

    EXPECT_EQ(result.outcome, CleanQueueResult::Outcome::partiallyFinished);
    ASSERT_EQ(result.operationResults.size(), 2u);
    EXPECT_EQ(result.operationResults[0].info->taskIdentifier(), "first");
    EXPECT_EQ(result.cleanedNodes().size(), 3u);
    std::lock_guard lock(run.mutex);
    ASSERT_FALSE(run.records.empty());
    const auto& firstRecords = run.records.front();
    EXPECT_EQ(firstRecords[0].state, QueuedTaskState::waiting);
    const auto& last = run.records.back();
    EXPECT_EQ(last[0].state, QueuedTaskState::finished);
    EXPECT_EQ(last[1].state, QueuedTaskState::finished);
    EXPECT_EQ(last[1].percentDone, 100);
    EXPECT_EQ(last[1].progressValue, CleanQueueProgressValue::items(2, 2, 0, 0));
}

TEST(MinimumValueDurationTasksProcessor, EndingsFollowTheTasks) {
    struct Case {
        const char* name;
        std::vector<Leaves> tasks;
        bool cancelFirst;
        CleanQueueResult::Outcome expected;
    };
    const Case cases[] = {
        {"all cleaned", {leaves({"a"}), leaves({"b", "c"})}, false, CleanQueueResult::Outcome::finished},
        {"nothing cleaned", {leaves({"bad"})}, false, CleanQueueResult::Outcome::failed},
        {"no tasks", {}, false, CleanQueueResult::Outcome::nothingToClean},
        {"cancelled before the run", {leaves({"a"})}, true, CleanQueueResult::Outcome::cancelled},
    };
    for (const auto& c : cases) {
        MinimumValueDurationTasksProcessor processor(0.0, {});
        std::vector<std::shared_ptr<LeafCleanTask>> made;
        std::vector<CleanTask> tasks;
        for (const auto& t : c.tasks) {
            made.push_back(std::make_shared<LeafCleanTask>(t));
            tasks.push_back(CleanTask::make(info("t"), made.back()));
        }
        if (c.cancelFirst) {
            processor.cancel();
        }
        ProcessorRun run;
        auto future = run.result.get_future();
        processor.process(tasks, run.onProgress(), run.completion());
        EXPECT_EQ(future.get().outcome, c.expected) << c.name;
        if (c.cancelFirst) {
            EXPECT_FALSE(made.front()->started.load()) << c.name;
        }
    }
}

TEST(MinimumValueDurationTasksProcessor, CancelStopsTheRunningTaskAndSkipsTheRest) {
    MinimumValueDurationTasksProcessor processor(0.0, {});
    auto running = std::make_shared<LeafCleanTask>(leaves({"a", "b"}), true);
    auto waiting = std::make_shared<LeafCleanTask>(leaves({"c"}));
    ProcessorRun run;
    auto future = run.result.get_future();
    processor.process({CleanTask::make(info("running"), running), CleanTask::make(info("waiting"), waiting)},
                      run.onProgress(), run.completion());
    while (!running->started.load()) {
        std::this_thread::yield();
    }
    processor.cancel();
    const auto result = future.get();
    EXPECT_EQ(result.outcome, CleanQueueResult::Outcome::cancelled);
    EXPECT_FALSE(waiting->started.load());
    ASSERT_EQ(result.operationResults.size(), 2u);
    const auto* nodes = result.operationResults[0].nodeResults();
    ASSERT_NE(nodes, nullptr);
    ASSERT_EQ(nodes->size(), 2u);
    EXPECT_TRUE(Core::holds<ControllableCancelledError>((*nodes)[0].error()));
    EXPECT_TRUE(running->progressable().completedUnitsCount() == 2);
    EXPECT_EQ(result.operationResults[1].nodeResults(), nullptr);
}

class RowsTransformer final : public QueueTasksProgressTransformerType {
public:
    std::vector<CleanTaskProgress> transform(const std::vector<QueuedTaskProgress>& records) const override {
        std::vector<CleanTaskProgress> rows;
        for (const auto& record : records) {
            CleanTaskProgress row;
            row.title = record.info->taskIdentifier();
            row.state = CleanTaskProgress::transform(record.state);
            rows.push_back(row);
        }
        return rows;
    }
    std::string transformTitle(const std::string& title, const CleanTaskInfoType&) const override { return title; }
};

TEST(CommonModuleCleaner, MakesTheTasksOfTheNodesCleanersAndRunsThemThroughANewProcessor) {
    auto processor = std::make_shared<Testing::RecordingTasksProcessor>();
    std::vector<std::string> calls;
    int processorsMade = 0;
    CommonModuleCleaner cleaner(
        {}, std::make_shared<RowsTransformer>(), [&] { calls.push_back("before"); }, [&] { calls.push_back("after"); },
        [&](const CommonModuleCleaner::Resolvers&) -> std::shared_ptr<TasksProcessorType> {
            ++processorsMade;
            return processor;
        });
    auto withChoice = std::make_shared<CleanableRow>("with choice");
    auto withoutChoice = std::make_shared<CleanableRow>("without choice");
    auto withoutCleaner = std::make_shared<CleanableRow>("without cleaner");
    for (const auto& row : {withChoice, withoutChoice, withoutCleaner}) {
        row->add(leaves({"a", "b"}));
    }
    withChoice->typedChildren().front()->select();
    withChoice->setCleaner(selectedLeavesCleaner<CleanableRow>("with choice"));
    withoutChoice->setCleaner(selectedLeavesCleaner<CleanableRow>("without choice"));

    std::optional<CleanQueueResult> result;
    cleaner.clean({withChoice, withoutChoice, withoutCleaner}, [&](CleanQueueResult r) {
        calls.push_back("completion");
        result = std::move(r);
    });
    ASSERT_EQ(processor->handedRuns().size(), 1u);
    const auto tasks = processor->handedRuns().front();
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks.front().info->taskIdentifier(), "with choice");
    EXPECT_TRUE(processor->runNext());
    EXPECT_EQ(calls, (std::vector<std::string>{"before", "after", "completion"}));
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->cleanedNodes().size(), 1u);
    EXPECT_EQ(processorsMade, 1);
    cleaner.cancel();
    EXPECT_EQ(processor->cancelCount(), 1);
}

TEST(CommonModuleCleaner, ShowsTheQueueRecordsAsTheTransformerTurnsThem) {
    CommonModuleCleaner cleaner({}, std::make_shared<RowsTransformer>(), nullptr, nullptr,
                                [](const CommonModuleCleaner::Resolvers& resolvers) {
                                    return std::make_shared<MinimumValueDurationTasksProcessor>(0.0, resolvers);
                                });
    std::mutex mutex;
    std::vector<std::vector<CleanTaskProgress>> shown;
    auto subscription = cleaner.progressRows().sink([&](const std::vector<CleanTaskProgress>& rows) {
        std::lock_guard lock(mutex);
        shown.push_back(rows);
    });
    auto row = std::make_shared<CleanableRow>("row");
    row->add(leaves({"a"}));
    row->select();
    row->setCleaner(selectedLeavesCleaner<CleanableRow>("row task"));
    std::promise<void> done;
    cleaner.clean({row}, [&](CleanQueueResult) { done.set_value(); });
    done.get_future().wait();
    std::lock_guard lock(mutex);
    ASSERT_GE(shown.size(), 3u);
    EXPECT_TRUE(shown.front().empty());
    EXPECT_EQ(shown[1].front().state, CleanTaskProgress::State::waiting);
    EXPECT_EQ(shown.back().front().title, "row task");
    EXPECT_EQ(shown.back().front().state, CleanTaskProgress::State::done);
}

struct NamedError {
    std::string name;
};

class NamedErrorHandler final : public ErrorHandlerType<NamedError> {
public:
    std::optional<std::string> message(const NamedError& error) const override {
        if (error.name == "quiet") {
            return std::nullopt;
        }
        return "named " + error.name;
    }
};

class CancelledHandler final : public ErrorHandlerType<ControllableCancelledError> {
public:
    std::optional<std::string> message(const ControllableCancelledError&) const override { return "cancelled"; }
};

TEST(ErrorMapper, AsksTheHandlerOfTheErrorsType) {
    ErrorMapper mapper;
    mapper.add<NamedError>(std::make_shared<NamedErrorHandler>());
    mapper.add<ControllableCancelledError>(std::make_shared<CancelledHandler>());
    EXPECT_EQ(mapper.message(std::make_exception_ptr(NamedError{"x"})), "named x");
    EXPECT_EQ(mapper.message(std::make_exception_ptr(NamedError{"quiet"})), std::nullopt);
    EXPECT_EQ(mapper.message(std::make_exception_ptr(ControllableCancelledError())), "cancelled");
    EXPECT_EQ(mapper.message(std::make_exception_ptr(std::runtime_error("other"))), std::nullopt);
    EXPECT_EQ(mapper.message(nullptr), std::nullopt);
}

TEST(CleanTaskProgress, StatesAndProgressForms) {
    using S = CleanTaskProgress::State;
    const std::pair<QueuedTaskState, S> cases[] = {
        {QueuedTaskState::waiting, S::waiting},     {QueuedTaskState::running, S::inProgress},
        {QueuedTaskState::finished, S::done},       {QueuedTaskState::failed, S::failed},
        {QueuedTaskState::cancelled, S::cancelled},
    };
    for (auto [queued, shown] : cases) {
        EXPECT_EQ(CleanTaskProgress::transform(queued), shown);
    }
    EXPECT_EQ(CleanQueueProgressValue().form().index(), 0u);
    EXPECT_EQ(CleanQueueProgressValue::senders(3).form().index(), 1u);
    EXPECT_NE(CleanQueueProgressValue::items(1, 2, 3, 4), CleanQueueProgressValue::items(1, 2, 3, 5));
    EXPECT_FALSE((CleanQueueResult{CleanQueueResult::Outcome::failed, {}}.isSuccessful()));
    EXPECT_TRUE((CleanQueueResult{CleanQueueResult::Outcome::nothingToClean, {}}.isSuccessful()));
}

} // namespace
} // namespace Platform::Cleaning
