// The transcript sanitizer over any transcript that reads: it keeps messages in order, never adds one, and a
// sanitized transcript stays as it is.
#include "FuzzCheck.hpp"

#include <Platform/Foundation/JSONCoding.hpp>
#include <RuvoHarness/Model/ConversationMessage.hpp>
#include <RuvoHarness/Model/ConversationMessageSanitizer.hpp>

#include <vector>

using namespace RuvoHarness;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto input = RuvoFuzz::text(data, size);
    std::vector<ConversationMessage> messages;
    try {
        messages = Platform::Foundation::JSONDecoder().decode<std::vector<ConversationMessage>>(input);
    } catch (const Platform::Foundation::DecodingError&) {
        try {
            messages.push_back(Platform::Foundation::JSONDecoder().decode<ConversationMessage>(input));
        } catch (const Platform::Foundation::DecodingError&) {
            return 0;
        }
    }
    const auto sanitized = ConversationMessageSanitizer::sanitize(messages);
    RUVO_FUZZ_CHECK(sanitized.size() <= messages.size());
    RUVO_FUZZ_CHECK(ConversationMessageSanitizer::sanitize(sanitized) == sanitized);
    std::size_t next = 0;
    for (const auto& message : sanitized) {
        while (next < messages.size() && messages[next].messageID != message.messageID) {
            ++next;
        }
        RUVO_FUZZ_CHECK(next < messages.size());
        ++next;
    }
    return 0;
}
