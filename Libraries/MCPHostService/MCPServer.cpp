/*
 * Connects the registered tools to an MCP server over an in-memory pair. Starting builds a
 * name-to-tool map, installs the listing and call handlers, and then serves one end while the
 * caller gets the other. A call request is looked up in the map, its arguments are converted, the
 * tool's handler runs, and its response is converted back. Progress reports travel separately, as
 * notifications through the request's context.
 */
#include <MCPHostService/MCPServer.hpp>

#include <MCPHostService/MCPJSONConversion.hpp>

#include <Platform/MCP/InMemoryTransport.hpp>

#include <Platform/Foundation/Unicode.hpp>

#include <unordered_map>

namespace MCPHostService {

namespace {

namespace MCP = Platform::MCP;
namespace Unicode = Platform::Foundation::Unicode;

/// Tool names compare as Unicode text, as `MCPJSONValue` keys do; the first registration of a name wins.
using ToolMap = std::unordered_map<std::string, MCPToolRegistration, Unicode::CanonicalHash, Unicode::CanonicalEqual>;

MCP::CallToolResult callResult(const MCPToolResponse& response) {
    return MCP::CallToolResult{{MCP::TextContent{response.text()}},
                               response.structuredContent() ? std::optional(jsonValue(*response.structuredContent()))
                                                            : std::nullopt,
                               response.isError()};
}

MCP::CallToolResult call(const ToolMap& map, const MCP::CallToolRequest& request, const MCP::RequestContext& context) {
    const auto found = map.find(request.name);
    if (found == map.end()) {
        return MCP::CallToolResult{{MCP::TextContent{"Unknown tool " + request.name + "."}}, std::nullopt, true};
    }
    // Held by value: a handler may keep the progress function past its call.
    auto report = [token = request.progressToken, context](double fraction, const std::optional<std::string>& message) {
        // Without a token from the client there is nothing to tie a report to, so it is dropped.
        if (!token) {
            return;
        }
        try {
            // The total is fixed at 1.0 because handlers report a fraction: 0.25 goes out as 0.25
            // of 1.0.
            context.sendNotification("notifications/progress",
                                     MCP::ProgressNotification{*token, fraction, 1.0, message}.json());
        } catch (...) {
            // A report that cannot be sent (a NaN fraction, a closed connection) is dropped; the call goes on.
        }
    };
    // Absent arguments and an empty object look the same to the handler.
    MCPJSONObject arguments = request.arguments ? mcpJSONObject(*request.arguments) : MCPJSONObject();
    // Runs on the calling thread until the handler answers, and relies on its promise not to
    // throw.
    return callResult(found->second.handler()(MCPToolCall(std::move(arguments), report)));
}

} // namespace

// `server_` is declared last, so it is built from the already filled `info_`, not the moved-from
// parameter, and is destroyed before the `tools_` its listing handler reads.
MCPServer::MCPServer(MCPServerInfo info, std::vector<MCPToolRegistration> tools)
    : info_(std::move(info)), tools_(std::move(tools)),
      server_(std::make_unique<MCP::Server>(MCP::Implementation{info_.name(), info_.version(), std::nullopt},
                                            info_.instructions(),
                                            MCP::ServerCapabilities{MCP::ServerCapabilities::Tools{false}})) {}

MCPInMemoryClientTransport MCPServer::startInMemory() {
    auto [client, serverEnd] = MCP::InMemoryTransport::makeConnectedPair();
    auto map = std::make_shared<const ToolMap>([this] {
        ToolMap built;
        for (const MCPToolRegistration& tool : tools_) {
            // `emplace` leaves an existing entry alone, which is what lets the first registration
            // win.
            built.emplace(tool.name(), tool);
        }
        return built;
    }());
    // Capturing `this` works because the const `unique_ptr` member rules out copying or moving the
    // server object.
    server_->setListToolsHandler([this](const MCP::ListToolsRequest&) {
        MCP::ListToolsResult result;
        result.tools.reserve(tools_.size());
        for (const MCPToolRegistration& tool : tools_) {
            result.tools.push_back(MCP::Tool{tool.name(), std::nullopt, tool.description(),
                                             jsonValue(tool.inputSchema()), std::nullopt,
                                             MCP::ToolAnnotations{std::nullopt, tool.readOnlyHint(),
                                                                  tool.destructiveHint(), std::nullopt, std::nullopt}});
        }
        return result;
    });
    // The handler shares ownership of the map, so the reference given to `call` stays valid while
    // the handler exists.
    server_->setCallToolHandler([map](const MCP::CallToolRequest& request, const MCP::RequestContext& context) {
        return call(*map, request, context);
    });
    // Both handlers are in place before serving begins, so even the first request finds them.
    server_->start(serverEnd);
    return MCPInMemoryClientTransport{client};
}

void MCPServer::stop() {
    server_->stop();
}

} // namespace MCPHostService
