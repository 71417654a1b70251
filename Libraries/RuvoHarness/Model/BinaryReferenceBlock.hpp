#pragma once

#include <RuvoHarness/Model/FileURLRef.hpp>
#include <RuvoHarness/Model/ImageMetadata.hpp>

#include <Platform/Foundation/Coding.hpp>

#include <cstddef>
#include <optional>
#include <string>

namespace RuvoHarness {

/// An image file the model is to see; the provider client reads its bytes when it encodes a request.
struct BinaryReferenceBlock {
    /// The media type as its producer knew it.
    std::optional<std::string> mimeType;
    FileURLRef ref;
    std::optional<ImageMetadata> imageMetadata;

    void encode(Platform::Foundation::Encoder& encoder) const;
    [[nodiscard]] static BinaryReferenceBlock decode(const Platform::Foundation::Decoder& decoder);

    friend bool operator==(const BinaryReferenceBlock&, const BinaryReferenceBlock&) = default;
};

} // namespace RuvoHarness

template <> struct std::hash<RuvoHarness::BinaryReferenceBlock> {
    std::size_t operator()(const RuvoHarness::BinaryReferenceBlock& block) const noexcept;
};
