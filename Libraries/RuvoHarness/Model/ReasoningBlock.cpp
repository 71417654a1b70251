/*
 * Reads and writes a reasoning block as a keyed object with members "text", "wireFormat" and an
 * optional "raw", and hashes it from the same three values.
 */
#include <RuvoHarness/Model/ReasoningBlock.hpp>

#include <Platform/Foundation/Decoder.hpp>
#include <Platform/Foundation/Encoder.hpp>
#include <Platform/Foundation/Hasher.hpp>

namespace RuvoHarness {

void ReasoningBlock::encode(Platform::Foundation::Encoder& encoder) const {
    auto container = encoder.container();
    container.encode("text", text);
    container.encode("wireFormat", wireFormat);
    // Without a value the key is left out; decode() reads "raw" with the matching optional call,
    // so such a block still loads.
    container.encodeIfPresent("raw", raw);
}

ReasoningBlock ReasoningBlock::decode(const Platform::Foundation::Decoder& decoder) {
    auto container = decoder.container();
    return ReasoningBlock{container.decode<std::string>("text"), container.decode<std::string>("wireFormat"),
                          container.decodeIfPresent<JSONValue>("raw")};
}

} // namespace RuvoHarness

std::size_t
std::hash<RuvoHarness::ReasoningBlock>::operator()(const RuvoHarness::ReasoningBlock& block) const noexcept {
    return Platform::Foundation::hashValues(block.text, block.wireFormat, block.raw);
}
