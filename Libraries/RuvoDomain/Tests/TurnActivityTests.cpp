/*
 * Follows how a turn's activity is built up from tool call progress and then closed. Small
 * builders make calls, results and progress records, which the tests feed through applying one
 * after another; it returns a new activity and leaves the old one as it was. A step is added at
 * the first progress of a call, changes while it is running, and is fixed once its status is
 * terminal. Calls to helper tools leave no step, and finished turns running steps into stopped
 * ones and refuses later progress.
 */
#include <RuvoDomain/Turn/TurnActivity.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace RuvoDomain;
using Status = TurnActivity::Step::Status;
using State = ToolCallExecutionState;
using ExecutionStatus = ToolCallResult::ExecutionStatus;

namespace {

const HelperTools helpers(HelperTools::CommandIDs{"current_date", "load_skill"});

ToolCall call(const std::string& id, const std::string& command = "scan_junk", ToolParameters parameters = {}) {
    return ToolCall(Phantom<ToolCall, std::string>(id), RuvoToolID("sparrowick", command), std::move(parameters));
}

// The identifier given here must match the call it is paired with, as the progress record carries
// the two separately.
State finished(const std::string& id, ExecutionStatus status, std::string output,
               std::optional<std::string> displayText = std::nullopt) {
    return State::finished(ToolCallResult{
        Phantom<ToolCall, std::string>(id), status, std::move(output), {}, std::nullopt, {}, std::move(displayText)});
}

ToolCallProgress progress(const ToolCall& toolCall, State state) {
    return {toolCall, std::move(state), std::nullopt};
}

TEST(TurnActivity, FirstProgressOfACallAddsAStep) {
    struct Case {
        const char* name;
        State state;
        Status status;
        std::optional<std::string> text;
    };
    // A success takes its text from the raw output, even when display text is given: "shown" is
    // ignored. A failure prefers the display text and uses the output when there is none. A blank
    // display text counts as given, so it trims to no text and "trace" is not used. Trimming also
    // removes the Unicode line separator and the no-break space, but leaves inner spaces and line
    // breaks alone.
    const Case cases[] = {
        {"idle", State::idle(), Status::running, std::nullopt},
        {"executing", State::executing(), Status::running, std::nullopt},
        {"cancelled", State::cancelled(), Status::stopped, std::nullopt},
        {"success shows trimmed output", finished("a", ExecutionStatus::success, "\n  12 MB found \u2028", "shown"),
         Status::succeeded, "12 MB found"},
        {"failure shows display text", finished("a", ExecutionStatus::failure, "trace", " Disk busy\t"), Status::failed,
         "Disk busy"},
        {"failure without display text", finished("a", ExecutionStatus::failure, "trace"), Status::failed, "trace"},
        {"blank display text is not replaced", finished("a", ExecutionStatus::failure, "trace", "  \n"), Status::failed,
         std::nullopt},
        {"cancelled result", finished("a", ExecutionStatus::cancelled, "cut"), Status::stopped, "cut"},
        {"blank output", finished("a", ExecutionStatus::success, " \n\t\u00A0"), Status::succeeded, std::nullopt},
        {"inner space stays", finished("a", ExecutionStatus::success, "a  b\nc"), Status::succeeded, "a  b\nc"},
    };
    const auto parameters = ToolParameters{{"depth", ToolParameterValue(std::int64_t{2})}};
    for (const auto& c : cases) {
        const auto activity = TurnActivity(helpers).applying(progress(call("a", "scan_junk", parameters), c.state));
        // Stops the test on a wrong count, because front() on an empty list would be undefined.
        ASSERT_EQ(activity.steps().size(), 1u) << c.name;
        const auto& step = activity.steps().front();
        EXPECT_EQ(step.id.value(), "a");
        EXPECT_EQ(step.toolID, RuvoToolID("sparrowick", "scan_junk"));
        EXPECT_TRUE(equivalent(step.parameters, parameters));
        EXPECT_EQ(step.status, c.status) << c.name;
        EXPECT_EQ(step.resultText, c.text) << c.name;
        // Idle counts as running, just like executing.
        EXPECT_EQ(activity.hasRunningStep(), c.status == Status::running) << c.name;
    }
}

TEST(TurnActivity, LaterProgressUpdatesOnlyRunningSteps) {
    // Leaves step a succeeded and step b running, so the checks below can set a closed step
    // against an open one.
    const auto start = TurnActivity(helpers)
                           .applying(progress(call("a", "scan_junk", {{"x", ToolParameterValue(true)}}),
                                              finished("a", ExecutionStatus::success, "partial")))
                           .applying(progress(call("b"), State::executing()));

    // A running step takes the new status and text; tool and parameters keep their first values.
    const auto done = start.applying(progress(call("b", "other_command", {{"y", ToolParameterValue(false)}}),
                                              finished("b", ExecutionStatus::success, " done ")));
    EXPECT_EQ(done.steps().at(1).status, Status::succeeded);
    EXPECT_EQ(done.steps().at(1).resultText, "done");
    // The later progress names "other_command", yet the step still shows the command it began
    // with.
    EXPECT_EQ(done.steps().at(1).toolID.commandID(), "scan_junk");
    EXPECT_TRUE(done.steps().at(1).parameters.empty());

    // Terminal steps, helper tools and repeated calls leave the activity equal.
    const auto failed = start.applying(progress(call("b"), finished("b", ExecutionStatus::failure, "boom")));
    // Tries both a return to running and a different terminal result; the failure stands in both
    // cases.
    for (const auto& later : {State::executing(), finished("b", ExecutionStatus::success, "ok")}) {
        EXPECT_EQ(failed.applying(progress(call("b"), later)), failed);
    }
    EXPECT_EQ(start.applying(progress(call("a"), State::executing())), start);
    // Neither a running nor a finished helper call adds a step. The second call uses another
    // manifest, since helpers are recognised by command alone.
    for (const auto& state : {State::executing(), finished("h", ExecutionStatus::success, "now")}) {
        EXPECT_EQ(start.applying(progress(call("h", "current_date"), state)), start);
        EXPECT_EQ(start.applying(progress(
                      ToolCall(Phantom<ToolCall, std::string>("h"), RuvoToolID("anything", "load_skill"), {}), state)),
                  start);
    }
    // Order of first appearance.
    const auto third = start.applying(progress(call("z"), State::idle()));
    EXPECT_EQ(third.steps().at(2).id.value(), "z");
    EXPECT_EQ(third.steps().size(), 3u);
}

TEST(TurnActivity, FinishedClosesTheActivity) {
    // Closing works without steps, so an activity can be empty and finished at once.
    const auto empty = TurnActivity(helpers).finished();
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_TRUE(empty.isFinished());
    EXPECT_FALSE(empty.hasRunningStep());

    // One step for each outcome: a is running, b has succeeded and c has failed.
    const auto open = TurnActivity(helpers)
                          .applying(progress(call("a"), State::executing()))
                          .applying(progress(call("b"), finished("b", ExecutionStatus::success, "ok")))
                          .applying(progress(call("c"), finished("c", ExecutionStatus::failure, "no")));
    const auto closed = open.finished();
    // Closing returned a new value; the activity it was called on is still open and running.
    EXPECT_FALSE(open.isFinished());
    EXPECT_TRUE(open.hasRunningStep());
    EXPECT_FALSE(closed.hasRunningStep());
    // Closing turns the running step into stopped, while b and c keep their status and text.
    EXPECT_EQ(closed.steps().at(0).status, Status::stopped);
    EXPECT_EQ(closed.steps().at(1).status, Status::succeeded);
    EXPECT_EQ(closed.steps().at(1).resultText, "ok");
    EXPECT_EQ(closed.steps().at(2).status, Status::failed);
    EXPECT_EQ(closed.finished(), closed);
    // Once closed, the activity takes in neither a new call nor a late result for a step that was
    // stopped.
    EXPECT_EQ(closed.applying(progress(call("d"), State::executing())), closed);
    EXPECT_EQ(closed.applying(progress(call("a"), finished("a", ExecutionStatus::success, "late"))), closed);
    // The helper set is part of equality, so two activities without steps differ when their
    // helpers do.
    EXPECT_NE(TurnActivity(helpers), TurnActivity(HelperTools({})));

    EXPECT_FALSE(isTerminal(Status::running));
    for (const auto status : {Status::succeeded, Status::failed, Status::stopped}) {
        EXPECT_TRUE(isTerminal(status));
    }
}

} // namespace
