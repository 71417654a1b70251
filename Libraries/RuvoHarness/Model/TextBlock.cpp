/*
 * Codes a text block as an object with the single member "text" and hashes it by that text.
 */
#include <RuvoHarness/Model/TextBlock.hpp>

#include <Platform/Foundation/Decoder.hpp>
#include <Platform/Foundation/Encoder.hpp>
#include <Platform/Foundation/Hasher.hpp>

namespace RuvoHarness {

void TextBlock::encode(Platform::Foundation::Encoder& encoder) const {
    encoder.container().encode("text", text);
}

TextBlock TextBlock::decode(const Platform::Foundation::Decoder& decoder) {
    // The key must match the one encode() writes, or saved blocks no longer load.
    return TextBlock{decoder.container().decode<std::string>("text")};
}

} // namespace RuvoHarness

std::size_t std::hash<RuvoHarness::TextBlock>::operator()(const RuvoHarness::TextBlock& block) const noexcept {
    return Platform::Foundation::hashValues(block.text);
}
