// Skill bridge frames: the reader never hands on a payload above the limit, stops at the first bad frame, and every
// payload that decodes as a message encodes and decodes to an equal message. Only decoding and encoding errors
// escape the message coding.
#include "FuzzCheck.hpp"

#include <CleanupLinkCore/Transport/FrameReading.hpp>
#include <CleanupLinkCore/Wire/CleanupBridgeMessage.hpp>

#include <Platform/Foundation/DecodingError.hpp>
#include <Platform/Foundation/EncodingError.hpp>

#include <optional>
#include <string>

using namespace CleanupLinkCore;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto input = RuvoFuzz::text(data, size);
    MemoryByteSource source(input);
    std::size_t consumed = 0;
    while (auto payload = readFrame(source)) {
        RUVO_FUZZ_CHECK(payload->size() <= maximumFramePayloadSize);
        consumed += 4 + payload->size();
        RUVO_FUZZ_CHECK(consumed <= input.size());
        RUVO_FUZZ_CHECK(input.substr(consumed - payload->size(), payload->size()) == *payload);
        std::optional<CleanupBridgeMessage> message;
        try {
            message = CleanupBridgeMessage::decode(*payload);
        } catch (const Platform::Foundation::DecodingError&) {
            continue;
        }
        std::string encoded;
        try {
            encoded = message->encode();
        } catch (const Platform::Foundation::EncodingError&) {
            continue; // a number the reader took as infinite
        }
        const auto again = CleanupBridgeMessage::decode(encoded);
        RUVO_FUZZ_CHECK(again == *message);
        RUVO_FUZZ_CHECK(again.encode() == encoded);
    }
    return 0;
}
