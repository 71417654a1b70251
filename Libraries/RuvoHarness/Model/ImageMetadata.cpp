/*
 * Writes and reads image metadata as nested keyed objects: the outer one has the single key
 * "dimensions", whose value holds "width" and "height". Each key is spelled out on both the
 * writing and the reading side, so a rename has to be made in both.
 */
#include <RuvoHarness/Model/ImageMetadata.hpp>

#include <Platform/Foundation/Decoder.hpp>
#include <Platform/Foundation/Encoder.hpp>
#include <Platform/Foundation/Hasher.hpp>

namespace RuvoHarness {

void PixelDimensions::encode(Platform::Foundation::Encoder& encoder) const {
    auto container = encoder.container();
    container.encode("width", width);
    container.encode("height", height);
}

PixelDimensions PixelDimensions::decode(const Platform::Foundation::Decoder& decoder) {
    auto container = decoder.container();
    // The braces fill members by position, width then height. Both are std::int64_t, so swapping
    // the reads would still compile.
    return PixelDimensions{container.decode<std::int64_t>("width"), container.decode<std::int64_t>("height")};
}

void ImageMetadata::encode(Platform::Foundation::Encoder& encoder) const {
    encoder.container().encode("dimensions", dimensions);
}

ImageMetadata ImageMetadata::decode(const Platform::Foundation::Decoder& decoder) {
    return ImageMetadata{decoder.container().decode<PixelDimensions>("dimensions")};
}

} // namespace RuvoHarness

std::size_t
std::hash<RuvoHarness::PixelDimensions>::operator()(const RuvoHarness::PixelDimensions& dimensions) const noexcept {
    return Platform::Foundation::hashValues(dimensions.width, dimensions.height);
}
