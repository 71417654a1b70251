#pragma once

#include <RuvoDomain/Phantom.hpp>
#include <RuvoDomain/Turn/HelperTools.hpp>
#include <RuvoDomain/Turn/RuvoToolID.hpp>
#include <RuvoDomain/Turn/ToolCallProgress.hpp>
#include <RuvoDomain/Turn/ToolParameterValue.hpp>

#include <optional>
#include <string>
#include <vector>

namespace RuvoDomain {

/// The tool steps of one turn as the user sees them: one step per tool call, in order of first appearance, built by
/// applying progress records and closed when the turn ends. Calls of helper tools are never shown. Callers compare
/// the activity before and after `applying(_:)` to see whether anything changed.
class TurnActivity {
public:
    struct Step {
        enum class Status { running, succeeded, failed, stopped };

        /// The tool call the step shows; also the step's identity.
        Phantom<ToolCall, std::string> id;
        RuvoToolID toolID;
        ToolParameters parameters;
        Status status;
        /// The trimmed result text of a finished call.
        std::optional<std::string> resultText;

        friend bool operator==(const Step& a, const Step& b);
    };

    explicit TurnActivity(HelperTools helperTools) : helperTools_(std::move(helperTools)) {}

    [[nodiscard]] const std::vector<Step>& steps() const { return steps_; }
    /// The turn has ended; no further progress changes the activity.
    [[nodiscard]] bool isFinished() const { return isFinished_; }
    [[nodiscard]] bool isEmpty() const { return steps_.empty(); }
    [[nodiscard]] bool hasRunningStep() const;

    /// The activity with `progress` taken in: a new call adds a step, a running step takes the new status and
    /// result text, and terminal steps, helper tools and a finished activity stay as they are.
    [[nodiscard]] TurnActivity applying(const ToolCallProgress& progress) const;
    /// The closed activity: running steps become stopped.
    [[nodiscard]] TurnActivity finished() const;

    friend bool operator==(const TurnActivity& a, const TurnActivity& b);

private:
    std::vector<Step> steps_;
    bool isFinished_ = false;
    HelperTools helperTools_;
};

/// Every status but `running`; a terminal status never changes again.
[[nodiscard]] constexpr bool isTerminal(TurnActivity::Step::Status status) {
    return status != TurnActivity::Step::Status::running;
}

} // namespace RuvoDomain

template <> struct std::hash<RuvoDomain::TurnActivity::Step::Status> {
    std::size_t operator()(RuvoDomain::TurnActivity::Step::Status status) const noexcept {
        return std::hash<int>{}(static_cast<int>(status));
    }
};
