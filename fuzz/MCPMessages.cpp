// MCP wire messages: any text decodes to a message or to the error answer JSON-RPC gives it; a decoded message
// writes text that decodes to the same message, and that text is stable. Tool-call parameters read or refuse with
// the invalid-params error, and their arguments survive the MCP value and back.
#include "FuzzCheck.hpp"

#include <MCPHostService/MCPJSONConversion.hpp>

#include <Platform/MCP/CallTool.hpp>
#include <Platform/MCP/JSONRPCMessage.hpp>
#include <Platform/MCP/MCPError.hpp>

using namespace Platform::MCP;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto message = JSONRPCMessage::decode(RuvoFuzz::text(data, size));
    if (!message) {
        const std::int64_t code = message.error().error.code;
        RUVO_FUZZ_CHECK(code == MCPError::parseError || code == MCPError::invalidRequest);
        RUVO_FUZZ_CHECK(code != MCPError::parseError || !message.error().id);
        (void)JSONRPCMessage(message.error()).encode();
        return 0;
    }
    const std::string written = message->encode();
    const auto again = JSONRPCMessage::decode(written);
    RUVO_FUZZ_CHECK(again.has_value());
    RUVO_FUZZ_CHECK(again->json() == message->json());
    RUVO_FUZZ_CHECK(again->encode() == written);

    if (const auto* request = std::get_if<JSONRPCRequest>(&message->value())) {
        try {
            const CallToolRequest call = CallToolRequest::from(request->params);
            if (call.arguments) {
                const MCPHostService::MCPJSONObject arguments = MCPHostService::mcpJSONObject(*call.arguments);
                RUVO_FUZZ_CHECK(MCPHostService::mcpJSONObject(MCPHostService::jsonObject(arguments)) == arguments);
            }
        } catch (const MCPError& error) {
            RUVO_FUZZ_CHECK(error.code() == MCPError::invalidParams);
        }
    }
    return 0;
}
