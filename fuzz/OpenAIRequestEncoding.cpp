// OpenAI request encoding, both wires: a transcript message read from the first line and a tool value from the
// second encode, with caching on, as JSON that reads back and is the same on a second call; only the encoder's
// refusal of a number that is not finite escapes.
#include "FuzzCheck.hpp"

#include <RuvoHarnessGateway/OpenAICompletions/OpenAIRequestEncoder.hpp>
#include <RuvoHarnessGateway/OpenAIResponses/OpenAIResponsesRequestEncoder.hpp>

#include <RuvoHarness/Model/SharedJSONCoders.hpp>

#include <Platform/Core/Error.hpp>
#include <Platform/Foundation/EncodingError.hpp>
#include <Platform/Foundation/JSONReader.hpp>

using RuvoHarness::ConversationMessage;
using RuvoHarness::JSONValue;

namespace {

template <typename Encoder> void check(const Encoder& encoder, const RuvoHarness::APIMessageRequest& request) {
    std::string body;
    try {
        body = encoder.encode(request);
    } catch (const Platform::Foundation::EncodingError&) {
        return;
    }
    RUVO_FUZZ_CHECK(encoder.encode(request) == body);
    RUVO_FUZZ_CHECK(Platform::Foundation::JSONReader::read(body).objectValue() != nullptr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const RuvoFuzz::TwoParts parts(std::string_view(reinterpret_cast<const char*>(data), size));
    std::vector<ConversationMessage> messages;
    std::vector<JSONValue> tools;
    try {
        auto message = RuvoHarness::defaultJSONDecoder().decode<ConversationMessage>(parts.first);
        // Keep file reads to the fuzzer's own input: no image path reaches the disk.
        std::erase_if(message.content,
                      [](const RuvoHarness::ContentBlock& block) { return block.isBinaryReference(); });
        for (auto& block : message.content) {
            if (const auto* result = block.as<RuvoHarness::ToolResultBlock>()) {
                auto copy = *result;
                std::erase_if(copy.blocks, [](const RuvoHarness::ToolResult& item) { return item.ifImage(); });
                block = std::move(copy);
            }
        }
        messages = {message, message};
        messages[1].role = ConversationMessage::Role::assistant;
        if (!parts.second.empty()) {
            tools.push_back(RuvoHarness::defaultJSONDecoder().decode<JSONValue>(parts.second));
        }
    } catch (const Platform::Core::Error&) {
        return 0;
    }
    const RuvoHarness::APIMessageRequest request{
        RuvoHarness::Model("Anthropic", RuvoHarness::WireModelID("gpt-5.6"), 1),
        messages,
        " ",
        4096,
        tools,
        RuvoHarness::ToolChoice::required()};
    using namespace RuvoHarnessGateway;
    check(OpenAIRequestEncoder(PromptCachingMode::inferFromModel, true, ReasoningMode::effort(ReasoningEffort::low)),
          request);
    check(OpenAIResponsesRequestEncoder(PromptCachingMode::enabled, ReasoningMode::auto_(), "key"), request);
    return 0;
}
