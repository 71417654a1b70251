/*
 * Turns progress records into the list of steps shown for a turn. applying derives a status and a
 * text from the record's execution state, then adds a step or updates the one with the same call
 * identifier. A step leaves running once, and later records for it have no effect. Both applying
 * and finished change a copy and return it, so the caller must keep the returned value.
 */
#include <RuvoDomain/Turn/TurnActivity.hpp>

#include <Platform/Foundation/Unicode.hpp>

#include <algorithm>

namespace RuvoDomain {

namespace Unicode = Platform::Foundation::Unicode;
using Status = TurnActivity::Step::Status;
using ExecutionStatus = ToolCallResult::ExecutionStatus;

namespace {

// Idle and executing both count as running. The cancelled state has no result either, so it must
// be tested before the null check, or it would show as running. A finished call whose result says
// cancelled also ends as stopped.
Status statusOf(const ToolCallExecutionState& state) {
    if (std::holds_alternative<ToolCallExecutionState::Cancelled>(state.value())) {
        return Status::stopped;
    }
    const auto* result = state.result();
    if (!result) {
        return Status::running;
    }
    switch (result->status) {
    case ExecutionStatus::success:
        return Status::succeeded;
    case ExecutionStatus::failure:
        return Status::failed;
    case ExecutionStatus::cancelled:
        break;
    }
    return Status::stopped;
}

// The text is chosen before trimming: a failure whose display text is blank shows nothing rather than its output.
std::optional<std::string> resultTextOf(const ToolCallExecutionState& state) {
    const auto* result = state.result();
    if (!result) {
        return std::nullopt;
    }
    const auto& text =
        result->status == ExecutionStatus::failure && result->displayText ? *result->displayText : result->rawOutput;
    const auto trimmed = Unicode::trimmingWhitespaceAndNewlines(text);
    if (trimmed.empty()) {
        return std::nullopt;
    }
    return std::string(trimmed);
}

} // namespace

bool operator==(const TurnActivity::Step& a, const TurnActivity::Step& b) {
    return a.id == b.id && a.toolID == b.toolID && equivalent(a.parameters, b.parameters) && a.status == b.status &&
           Unicode::equivalent(a.resultText, b.resultText);
}

// Also true for a call that is still idle, since statusOf maps that state to running.
bool TurnActivity::hasRunningStep() const {
    return std::ranges::any_of(steps_, [](const Step& step) { return step.status == Status::running; });
}

TurnActivity TurnActivity::applying(const ToolCallProgress& progress) const {
    const auto& call = progress.toolCall;
    if (isFinished_ || helperTools_.contains(call.toolID())) {
        return *this;
    }
    const auto status = statusOf(progress.executionState);
    auto text = resultTextOf(progress.executionState);

    auto result = *this;
    // The search runs over the copy's steps, because the iterator is used below to change the step
    // it finds.
    const auto found =
        std::ranges::find_if(result.steps_, [&](const Step& step) { return step.id == call.identifier(); });
    if (found == result.steps_.end()) {
        // A call first seen when already finished is added directly with its terminal status.
        result.steps_.push_back(Step{call.identifier(), call.toolID(), call.parameters(), status, std::move(text)});
    } else if (found->status == Status::running) {
        // Only status and text are replaced; tool and parameters stay as first recorded. After
        // succeeded, a late executing record does not get here.
        found->status = status;
        found->resultText = std::move(text);
    }
    return result;
}

// Steps that already ended keep their status and text, so closing an activity twice gives the same
// value as closing it once.
TurnActivity TurnActivity::finished() const {
    auto result = *this;
    for (auto& step : result.steps_) {
        if (step.status == Status::running) {
            step.status = Status::stopped;
        }
    }
    result.isFinished_ = true;
    return result;
}

// The helper tools count as well: equal steps with different helper sets make unequal activities.
bool operator==(const TurnActivity& a, const TurnActivity& b) {
    return a.steps_ == b.steps_ && a.isFinished_ == b.isFinished_ && a.helperTools_ == b.helperTools_;
}

} // namespace RuvoDomain
