#pragma once

#include <Platform/Core/Error.hpp>
#include <Platform/Foundation/JSONValue.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace Platform::MCP {

/// A JSON-RPC error, as answered to a peer, or a failure of the layer itself (a closed transport, a server that
/// cannot start).
class MCPError : public Platform::Core::Error {
public:
    static constexpr std::int64_t parseError = -32700;
    static constexpr std::int64_t invalidRequest = -32600;
    static constexpr std::int64_t methodNotFound = -32601;
    static constexpr std::int64_t invalidParams = -32602;
    static constexpr std::int64_t internalError = -32603;
    /// The transport is closed, or was never open.
    static constexpr std::int64_t connectionClosed = -32000;

    MCPError(std::int64_t code, std::string message, std::optional<Foundation::JSONValue> data = std::nullopt)
        : code_(code), message_(std::move(message)), data_(std::move(data)) {}

    [[nodiscard]] static MCPError closed() { return MCPError(connectionClosed, "Connection closed"); }

    [[nodiscard]] std::int64_t code() const noexcept { return code_; }
    [[nodiscard]] const std::string& message() const noexcept { return message_; }
    [[nodiscard]] const std::optional<Foundation::JSONValue>& data() const noexcept { return data_; }

    [[nodiscard]] std::string description() const override {
        return "MCP error " + std::to_string(code_) + ": " + message_;
    }

private:
    std::int64_t code_;
    std::string message_;
    std::optional<Foundation::JSONValue> data_;
};

} // namespace Platform::MCP
