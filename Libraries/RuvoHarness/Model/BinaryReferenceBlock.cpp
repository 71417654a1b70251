/*
 * Writes and reads an image reference as a keyed object in which "mimeType" and "imageMetadata"
 * may be missing, while "ref" is written every time. The key names must match in both directions.
 */
#include <RuvoHarness/Model/BinaryReferenceBlock.hpp>

#include <Platform/Foundation/Decoder.hpp>
#include <Platform/Foundation/Encoder.hpp>
#include <Platform/Foundation/Hasher.hpp>

namespace RuvoHarness {

void BinaryReferenceBlock::encode(Platform::Foundation::Encoder& encoder) const {
    auto container = encoder.container();
    container.encodeIfPresent("mimeType", mimeType);
    container.encode("ref", ref);
    container.encodeIfPresent("imageMetadata", imageMetadata);
}

BinaryReferenceBlock BinaryReferenceBlock::decode(const Platform::Foundation::Decoder& decoder) {
    auto container = decoder.container();
    // These values fill the struct by position, so their order has to follow the declaration:
    // mimeType, ref, imageMetadata.
    return BinaryReferenceBlock{container.decodeIfPresent<std::string>("mimeType"), container.decode<FileURLRef>("ref"),
                                container.decodeIfPresent<ImageMetadata>("imageMetadata")};
}

} // namespace RuvoHarness

std::size_t std::hash<RuvoHarness::BinaryReferenceBlock>::operator()(
    const RuvoHarness::BinaryReferenceBlock& block) const noexcept {
    return Platform::Foundation::hashValues(block.mimeType, block.ref, block.imageMetadata);
}
