#pragma once

#include <RuvoDomain/Phantom.hpp>
#include <RuvoDomain/Turn/DirectToolCall.hpp>
#include <RuvoDomain/Turn/FileSystemItem.hpp>
#include <RuvoDomain/Turn/ToolParameterValue.hpp>

#include <Platform/Foundation/JSONCoding.hpp>

#include <cstddef>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace RuvoDomain {

class ToolCall;

/// How a tool call ended and what it produced.
///
/// JSON: {"toolCallID":…,"status":"success","rawOutput":…,"usedParameters":{…},"followUpDirectToolCall":…,
/// "attachments":[…],"displayText":…}; the follow-up and the display text are left out when absent, "attachments"
/// is always written and required.
struct ToolCallResult {
    enum class ExecutionStatus { success, failure, cancelled };
    friend constexpr auto rawValues(ExecutionStatus) {
        return std::to_array<std::pair<ExecutionStatus, std::string_view>>({{ExecutionStatus::success, "success"},
                                                                            {ExecutionStatus::failure, "failure"},
                                                                            {ExecutionStatus::cancelled, "cancelled"}});
    }

    Phantom<ToolCall, std::string> toolCallID;
    ExecutionStatus status;
    std::string rawOutput;
    ToolParameters usedParameters;
    std::optional<DirectToolCall> followUpDirectToolCall;
    std::vector<FileSystemItem> attachments;
    /// Shown in place of the raw output.
    std::optional<std::string> displayText;

    /// A call stopped before it produced output: "Execution was cancelled for tool <manifest>.<command>".
    [[nodiscard]] static ToolCallResult cancellationResult(const ToolCall& call);
    /// A failed call whose raw output is the error's readable description; the call's parameters are kept.
    [[nodiscard]] static ToolCallResult failureResult(const ToolCall& call, const std::exception_ptr& error);

    friend bool operator==(const ToolCallResult& a, const ToolCallResult& b);

    void encode(Platform::Foundation::Encoder& encoder) const;
    static ToolCallResult decode(const Platform::Foundation::Decoder& decoder);
};

} // namespace RuvoDomain

template <> struct std::hash<RuvoDomain::ToolCallResult::ExecutionStatus> {
    std::size_t operator()(RuvoDomain::ToolCallResult::ExecutionStatus status) const noexcept {
        return std::hash<std::string_view>{}(Platform::Foundation::rawValue(status));
    }
};

template <> struct std::hash<RuvoDomain::ToolCallResult> {
    std::size_t operator()(const RuvoDomain::ToolCallResult& result) const {
        return Platform::Foundation::hashValues(result.toolCallID, result.status, result.rawOutput,
                                                RuvoDomain::hashParameters(result.usedParameters),
                                                result.followUpDirectToolCall, result.attachments, result.displayText);
    }
};
