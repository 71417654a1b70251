/*
 * Writes a tool call to an encoder as three keyed values and rebuilds it from the same keys, so
 * the key strings in encode and decode must match.
 */
#include <RuvoHarness/Model/ToolUseBlock.hpp>

#include <Platform/Foundation/Decoder.hpp>
#include <Platform/Foundation/Encoder.hpp>
#include <Platform/Foundation/Hasher.hpp>

namespace RuvoHarness {

void ToolUseBlock::encode(Platform::Foundation::Encoder& encoder) const {
    auto container = encoder.container();
    container.encode("id", id);
    container.encode("input", input);
    container.encode("name", name);
}

ToolUseBlock ToolUseBlock::decode(const Platform::Foundation::Decoder& decoder) {
    auto container = decoder.container();
    // The braces fill the members in the order they are declared: id, input, name.
    return ToolUseBlock{container.decode<std::string>("id"), container.decode<JSONValue::Object>("input"),
                        container.decode<std::string>("name")};
}

} // namespace RuvoHarness

std::size_t std::hash<RuvoHarness::ToolUseBlock>::operator()(const RuvoHarness::ToolUseBlock& block) const noexcept {
    return Platform::Foundation::hashValues(block.id, block.input, block.name);
}
