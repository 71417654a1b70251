// The text-delta reader that skips the JSON parse: whatever it accepts, the JSON reader reads as the same compact
// text delta, with the same index and text. Each input is tried as a whole event and as the text of one.
#include "FuzzCheck.hpp"

#include <RuvoHarnessGateway/Anthropic/AnthropicTextDeltaScan.hpp>

#include <Platform/Foundation/DecodingError.hpp>
#include <Platform/Foundation/JSONReader.hpp>
#include <Platform/Foundation/JSONValue.hpp>

#include <string>

using Platform::Foundation::JSONValue;

namespace {

void check(std::string_view data) {
    std::string scratch;
    const auto scanned = RuvoHarnessGateway::detail::scanTextDelta(data, scratch);
    if (!scanned) {
        return;
    }
    JSONValue read;
    try {
        read = Platform::Foundation::JSONReader::read(data);
    } catch (const Platform::Foundation::DecodingError&) {
        RUVO_FUZZ_CHECK(false);
    }
    const auto* root = read.objectValue();
    RUVO_FUZZ_CHECK(root && root->size() == 3);
    RUVO_FUZZ_CHECK(root->find("type") && *root->find("type") == JSONValue("content_block_delta"));
    RUVO_FUZZ_CHECK(root->find("index") && root->find("index")->intValue() == scanned->index);
    const auto* delta = root->find("delta") ? root->find("delta")->objectValue() : nullptr;
    RUVO_FUZZ_CHECK(delta && delta->size() == 2);
    RUVO_FUZZ_CHECK(delta->find("type") && *delta->find("type") == JSONValue("text_delta"));
    const auto* text = delta->find("text") ? delta->find("text")->stringValue() : nullptr;
    RUVO_FUZZ_CHECK(text && *text == scanned->text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = RuvoFuzz::text(data, size);
    check(input);
    std::string wrapped = R"({"type":"content_block_delta","index":7,"delta":{"type":"text_delta","text":")";
    wrapped += input;
    wrapped += R"("}})";
    check(wrapped);
    return 0;
}
