#pragma once

#include <Platform/MCP/Transport.hpp>

#include <memory>

namespace MCPHostService {

/// The client end of an in-memory pair whose other end an `MCPServer` serves, for an MCP client in the same
/// process.
struct MCPInMemoryClientTransport {
    std::shared_ptr<Platform::MCP::Transport> transport;
};

} // namespace MCPHostService
