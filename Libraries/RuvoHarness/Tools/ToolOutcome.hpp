#pragma once

#include <RuvoHarness/Model/JSONValue.hpp>
#include <RuvoHarness/Model/ToolResult.hpp>
#include <RuvoHarness/Model/ToolResultFailure.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace RuvoHarness {

/// What a tool returns from one execution.
struct ToolOutcome {
    /// `success`, `failure` with its description, or `cancelled`.
    class Status {
    public:
        enum class Case { success, failure, cancelled };

        [[nodiscard]] static Status success() { return Status(Case::success); }
        [[nodiscard]] static Status failure(ToolResultFailure failure) { return Status(std::move(failure)); }
        [[nodiscard]] static Status cancelled() { return Status(Case::cancelled); }

        [[nodiscard]] Case kind() const { return case_; }
        [[nodiscard]] const ToolResultFailure* ifFailure() const { return failure_ ? &*failure_ : nullptr; }

        friend bool operator==(const Status&, const Status&) = default;

    private:
        explicit Status(Case kind) : case_(kind) {}
        explicit Status(ToolResultFailure failure) : case_(Case::failure), failure_(std::move(failure)) {}

        Case case_;
        std::optional<ToolResultFailure> failure_;
    };

    Status status;
    /// The content the model receives.
    std::vector<ToolResult> blocks;
    /// For the harness and its callers, not for the model.
    std::optional<JSONValue::Object> metadata;

    /// Success with one text part.
    [[nodiscard]] static ToolOutcome success(std::string text, std::optional<JSONValue::Object> metadata);
    [[nodiscard]] static ToolOutcome success(std::vector<ToolResult> blocks, std::optional<JSONValue::Object> metadata);
    /// A failure of `kind` whose one text part is the message.
    [[nodiscard]] static ToolOutcome failure(ToolResultFailure::Kind kind, std::string message, bool recoverable,
                                             std::optional<JSONValue::Object> metadata);

    /// True unless the status is `success`; a cancelled outcome counts as an error.
    [[nodiscard]] bool isError() const { return status.kind() != Status::Case::success; }
    /// The parts flattened with the shared encoder, one line feed between neighbours.
    [[nodiscard]] std::string content() const;

    friend bool operator==(const ToolOutcome&, const ToolOutcome&) = default;
};

} // namespace RuvoHarness

template <> struct std::hash<RuvoHarness::ToolOutcome::Status> {
    std::size_t operator()(const RuvoHarness::ToolOutcome::Status& status) const noexcept;
};

template <> struct std::hash<RuvoHarness::ToolOutcome> {
    std::size_t operator()(const RuvoHarness::ToolOutcome& outcome) const noexcept;
};
