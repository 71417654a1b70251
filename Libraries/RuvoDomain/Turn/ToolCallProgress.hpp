#pragma once

#include <RuvoDomain/Turn/ToolCall.hpp>
#include <RuvoDomain/Turn/ToolCallExecutionState.hpp>

#include <Platform/Foundation/JSONCoding.hpp>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace RuvoDomain {

/// Where one tool call stands. JSON: {"toolCall":…,"executionState":…,"currentStep":…}; no "currentStep" when absent.
struct ToolCallProgress {
    ToolCall toolCall;
    ToolCallExecutionState executionState;
    /// The step the tool is at, in words.
    std::optional<std::string> currentStep;

    friend bool operator==(const ToolCallProgress& a, const ToolCallProgress& b);

    void encode(Platform::Foundation::Encoder& encoder) const;
    static ToolCallProgress decode(const Platform::Foundation::Decoder& decoder);
};

} // namespace RuvoDomain

template <> struct std::hash<RuvoDomain::ToolCallProgress> {
    std::size_t operator()(const RuvoDomain::ToolCallProgress& progress) const {
        return Platform::Foundation::hashValues(progress.toolCall, progress.executionState, progress.currentStep);
    }
};
