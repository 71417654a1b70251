// Anthropic request encoding: a transcript message read from the first line and a tool value from the second encode
// as JSON that reads back with every message's content non-empty and at most three cache markers; only the
// encoder's refusal of a number that is not finite escapes.
#include "FuzzCheck.hpp"

#include <RuvoHarnessGateway/Anthropic/AnthropicRequestEncoder.hpp>

#include <RuvoHarness/Model/SharedJSONCoders.hpp>

#include <Platform/Core/Error.hpp>
#include <Platform/Foundation/EncodingError.hpp>
#include <Platform/Foundation/JSONReader.hpp>

using RuvoHarness::ConversationMessage;
using RuvoHarness::JSONValue;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const RuvoFuzz::TwoParts parts(std::string_view(reinterpret_cast<const char*>(data), size));
    std::vector<ConversationMessage> messages;
    std::vector<JSONValue> tools;
    try {
        auto message = RuvoHarness::defaultJSONDecoder().decode<ConversationMessage>(parts.first);
        // Keep file reads to the fuzzer's own input: no image path reaches the disk.
        std::erase_if(message.content,
                      [](const RuvoHarness::ContentBlock& block) { return block.isBinaryReference(); });
        messages = {message, message};
        messages[1].role = ConversationMessage::Role::assistant;
        if (!parts.second.empty()) {
            tools.push_back(RuvoHarness::defaultJSONDecoder().decode<JSONValue>(parts.second));
        }
    } catch (const Platform::Core::Error&) {
        return 0;
    }
    const RuvoHarness::APIMessageRequest request{
        RuvoHarness::Model("Anthropic", RuvoHarness::WireModelID("claude-opus-4-7"), 200000),
        messages,
        " ",
        4096,
        tools,
        RuvoHarness::ToolChoice::required()};
    const RuvoHarnessGateway::AnthropicRequestEncoder encoder(RuvoHarnessGateway::PromptCachingMode::enabled,
                                                              RuvoHarnessGateway::ReasoningMode::auto_());
    std::string body;
    try {
        body = encoder.encode(request);
    } catch (const Platform::Foundation::EncodingError&) {
        return 0;
    }
    RUVO_FUZZ_CHECK(encoder.encode(request) == body);
    const auto read = Platform::Foundation::JSONReader::read(body);
    const auto* messagesRead = read.objectValue()->find("messages")->arrayValue();
    RUVO_FUZZ_CHECK(messagesRead->size() == 2);
    for (const auto& entry : *messagesRead) {
        RUVO_FUZZ_CHECK(!entry.objectValue()->find("content")->arrayValue()->empty());
    }
    std::size_t markers = 0;
    for (std::size_t at = body.find("\"cache_control\""); at != std::string::npos;
         at = body.find("\"cache_control\"", at + 1)) {
        ++markers;
    }
    // A tool value or a replayed block may carry the text itself; the encoder adds at most three.
    std::size_t inInput = 0;
    for (const std::string_view part : {parts.first, parts.second}) {
        for (std::size_t at = part.find("cache_control"); at != std::string_view::npos;
             at = part.find("cache_control", at + 1)) {
            ++inInput;
        }
    }
    RUVO_FUZZ_CHECK(markers <= 3 + 2 * inInput);
    return 0;
}
