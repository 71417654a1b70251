#pragma once

#include <RuvoDomain/Turn/ToolCallResult.hpp>

#include <Platform/Foundation/JSONCoding.hpp>

#include <cstddef>
#include <functional>

namespace RuvoDomain {

/// A message that carries a tool call's result. JSON: {"toolCallResult":…}, required.
struct ToolCallResultReply {
    ToolCallResult toolCallResult;

    friend bool operator==(const ToolCallResultReply&, const ToolCallResultReply&) = default;

    void encode(Platform::Foundation::Encoder& encoder) const;
    static ToolCallResultReply decode(const Platform::Foundation::Decoder& decoder);
};

} // namespace RuvoDomain

template <> struct std::hash<RuvoDomain::ToolCallResultReply> {
    std::size_t operator()(const RuvoDomain::ToolCallResultReply& reply) const {
        return std::hash<RuvoDomain::ToolCallResult>{}(reply.toolCallResult);
    }
};
