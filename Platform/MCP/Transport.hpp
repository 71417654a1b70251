#pragma once

#include <Platform/Concurrency/AsyncThrowingStream.hpp>

#include <string>

namespace Platform::MCP {

/// Carries encoded JSON-RPC messages, one text each, between two peers.
class Transport {
public:
    virtual ~Transport() = default;

    /// Sends one whole message. Throws `MCPError` (connection closed) once either end is closed. Callers that send
    /// from several threads serialise their calls.
    virtual void send(std::string message) = 0;

    /// The messages received, in arrival order; ends when either end closes, with an error when reading fails.
    /// Every call gives the same stream, which has one consumer.
    [[nodiscard]] virtual Concurrency::AsyncThrowingStream<std::string> messages() = 0;

    /// Closes this end and with it the connection; later calls do nothing.
    virtual void close() = 0;
};

} // namespace Platform::MCP
