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

    friend bool operator==(const ToolCallReply& a, const ToolCallReply& b);

    void encode(Platform::Foundation::Encoder& encoder) const;
    static ToolCallReply decode(const Platform::Foundation::Decoder& decoder);
};

} // namespace RuvoDomain

template <> struct std::hash<RuvoDomain::ToolCallReply> {
    std::size_t operator()(const RuvoDomain::ToolCallReply& reply) const {
        return Platform::Foundation::hashValues(reply.text, reply.toolCall);
    }
};
