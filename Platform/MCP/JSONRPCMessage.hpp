#pragma once

#include <Platform/MCP/RequestID.hpp>

#include <Platform/Foundation/JSONValue.hpp>

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace Platform::MCP {

struct JSONRPCRequest {
    RequestID id;
    std::string method;
    /// Absent when the message has no "params".
    std::optional<Foundation::JSONValue> params;
};

struct JSONRPCNotification {
    std::string method;
    std::optional<Foundation::JSONValue> params;
};

struct JSONRPCResponse {
    RequestID id;
    Foundation::JSONValue result;
};

struct JSONRPCError {
    std::int64_t code;
    std::string message;
    std::optional<Foundation::JSONValue> data;
};

struct JSONRPCErrorResponse {
    /// Absent (written as null) when the failed message's identifier could not be read.
    std::optional<RequestID> id;
    JSONRPCError error;
};

/// One JSON-RPC 2.0 message, one JSON object of compact text on the wire.
class JSONRPCMessage {
public:
    using Value = std::variant<JSONRPCRequest, JSONRPCNotification, JSONRPCResponse, JSONRPCErrorResponse>;

    JSONRPCMessage(Value value) : value_(std::move(value)) {}
    JSONRPCMessage(JSONRPCRequest request) : value_(std::move(request)) {}
    JSONRPCMessage(JSONRPCNotification notification) : value_(std::move(notification)) {}
    JSONRPCMessage(JSONRPCResponse response) : value_(std::move(response)) {}
    JSONRPCMessage(JSONRPCErrorResponse response) : value_(std::move(response)) {}

    /// Reads one message. Text that is not JSON gives the parse error (-32700) with no identifier; JSON that is
    /// no JSON-RPC 2.0 message gives the invalid-request error (-32600), with the identifier when it can be read.
    [[nodiscard]] static std::expected<JSONRPCMessage, JSONRPCErrorResponse> decode(std::string_view text);

    [[nodiscard]] const Value& value() const noexcept { return value_; }

    [[nodiscard]] Foundation::JSONValue json() const&;
    /// Moves the payload into the JSON value instead of copying it.
    [[nodiscard]] Foundation::JSONValue json() &&;
    /// Compact text with bare "/". Throws `EncodingError` for a non-finite number or ill-formed UTF-8.
    [[nodiscard]] std::string encode() const&;
    [[nodiscard]] std::string encode() &&;

private:
    Value value_;
};

} // namespace Platform::MCP
