#pragma once

#include <RuvoDomain/Turn/ToolCall.hpp>

#include <Platform/Foundation/JSONCoding.hpp>

#include <cstddef>
#include <functional>
#include <string>

namespace RuvoDomain {

/// An assistant message that asks for a tool. JSON: {"text":…,"toolCall":…}, both required.
struct ToolCallReply {
    /// May be empty.
    std::string text;
    ToolCall toolCall;

    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::canonical>(field("text", &ToolCallReply::text),
                                                   field("toolCall", &ToolCallReply::toolCall));
    }();
    template <std::same_as<ToolCallReply> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

} // namespace RuvoDomain

template <>
struct std::hash<RuvoDomain::ToolCallReply> : Platform::Foundation::FieldTableHash<RuvoDomain::ToolCallReply> {};
