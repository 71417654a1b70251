#pragma once

#include <Platform/Foundation/Coding.hpp>

#include <cstddef>
#include <cstdint>

namespace RuvoHarness {

/// The size of an image in pixels.
struct PixelDimensions {
    std::int64_t width = 0;
    std::int64_t height = 0;

    void encode(Platform::Foundation::Encoder& encoder) const;
    [[nodiscard]] static PixelDimensions decode(const Platform::Foundation::Decoder& decoder);

    friend bool operator==(const PixelDimensions&, const PixelDimensions&) = default;
};

/// Facts about a referenced image.
struct ImageMetadata {
    PixelDimensions dimensions;

    void encode(Platform::Foundation::Encoder& encoder) const;
    [[nodiscard]] static ImageMetadata decode(const Platform::Foundation::Decoder& decoder);

    friend bool operator==(const ImageMetadata&, const ImageMetadata&) = default;
};

} // namespace RuvoHarness

template <> struct std::hash<RuvoHarness::PixelDimensions> {
    std::size_t operator()(const RuvoHarness::PixelDimensions& dimensions) const noexcept;
};

template <> struct std::hash<RuvoHarness::ImageMetadata> {
    std::size_t operator()(const RuvoHarness::ImageMetadata& metadata) const noexcept {
        return std::hash<RuvoHarness::PixelDimensions>{}(metadata.dimensions);
    }
};
