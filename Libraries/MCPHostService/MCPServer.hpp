#pragma once

#include <MCPHostService/MCPInMemoryClientTransport.hpp>
#include <MCPHostService/MCPServerInfo.hpp>
#include <MCPHostService/MCPToolRegistration.hpp>

#include <Platform/MCP/Server.hpp>

#include <memory>
#include <vector>

namespace MCPHostService {

/// Serves a fixed list of tool registrations over MCP, in memory: it lists them, runs their calls, turns their
/// progress reports into progress notifications and presents `info` to the client.
///
/// Two points differ from the MCP standard on purpose: a call of an unknown tool is a failed call result, not a
/// protocol error, and progress goes out as the handler reports it, unclamped and not necessarily rising.
class MCPServer {
public:
    /// Registers nothing and starts nothing yet.
    MCPServer(MCPServerInfo info, std::vector<MCPToolRegistration> tools);

    [[nodiscard]] const MCPServerInfo& info() const noexcept { return info_; }
    [[nodiscard]] const std::vector<MCPToolRegistration>& tools() const noexcept { return tools_; }

    /// Makes a new connected pair and tool map, registers the listing and the call handlers, starts serving the
    /// server end and returns the client end. Throws `Platform::MCP::MCPError` when the server cannot start (it
    /// already runs).
    [[nodiscard]] MCPInMemoryClientTransport startInMemory();
    /// Ends the running calls and the connection; the client end's messages then end.
    void stop();

private:
    const MCPServerInfo info_;
    const std::vector<MCPToolRegistration> tools_;
    const std::unique_ptr<Platform::MCP::Server> server_;
};

} // namespace MCPHostService
