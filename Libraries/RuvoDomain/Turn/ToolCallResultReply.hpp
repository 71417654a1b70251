/*
 * Wraps a single tool call result in a message type of its own, with equality and hashing both
 * driven by a field table that has one entry.
 */
#pragma once

#include <RuvoDomain/Turn/ToolCallResult.hpp>

#include <Platform/Foundation/JSONCoding.hpp>

#include <cstddef>
#include <functional>

namespace RuvoDomain {

/// A message that carries a tool call's result. JSON: {"toolCallResult":…}, required.
struct ToolCallResultReply {
    ToolCallResult toolCallResult;

    // A further member needs an entry here, or equality would overlook it.
    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::canonical>(field("toolCallResult", &ToolCallResultReply::toolCallResult));
    }();
    template <std::same_as<ToolCallResultReply> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

} // namespace RuvoDomain

template <>
struct std::hash<RuvoDomain::ToolCallResultReply>
    : Platform::Foundation::FieldTableHash<RuvoDomain::ToolCallResultReply> {};
