#pragma once

#include <RuvoHarness/Model/FileURLRef.hpp>
#include <RuvoHarness/Model/ImageMetadata.hpp>

#include <Platform/Foundation/FieldTable.hpp>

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

    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::exact>(
            field("mimeType", &BinaryReferenceBlock::mimeType).omittedWhenAbsent(),
            field("ref", &BinaryReferenceBlock::ref),
            field("imageMetadata", &BinaryReferenceBlock::imageMetadata).omittedWhenAbsent());
    }();
    template <std::same_as<BinaryReferenceBlock> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

} // namespace RuvoHarness

template <>
struct std::hash<RuvoHarness::BinaryReferenceBlock>
    : Platform::Foundation::FieldTableHash<RuvoHarness::BinaryReferenceBlock> {};
