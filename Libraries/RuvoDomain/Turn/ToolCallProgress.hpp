/*
 * Couples a tool call with its execution state and an optional step description.
 * TurnActivity::applying takes these records in, matching them to steps by the call's identifier
 * and leaving currentStep unread.
 */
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

    // Equality works through this table, so a new member that is not entered here would be ignored
    // when records are compared.
    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::canonical>(
            field("toolCall", &ToolCallProgress::toolCall), field("executionState", &ToolCallProgress::executionState),
            field("currentStep", &ToolCallProgress::currentStep).omittedWhenAbsent());
    }();
    // Deduction accepts only this exact type, so operands that merely convert to it are not
    // compared here.
    template <std::same_as<ToolCallProgress> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

} // namespace RuvoDomain

template <>
struct std::hash<RuvoDomain::ToolCallProgress> : Platform::Foundation::FieldTableHash<RuvoDomain::ToolCallProgress> {};
