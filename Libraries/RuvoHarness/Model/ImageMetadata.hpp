/*
 * Describes an image's size and wraps it in a metadata record, both plain aggregates. Each type
 * lists its members once in a field table, and equality and hashing are both driven by that table.
 */
#pragma once

#include <Platform/Foundation/FieldTable.hpp>

#include <cstddef>
#include <cstdint>

namespace RuvoHarness {

/// The size of an image in pixels.
struct PixelDimensions {
    std::int64_t width = 0;
    std::int64_t height = 0;

    // The table must come after the members it points to, as its initializer is compiled at this
    // point in the class. A member left out of it would be ignored by operator==.
    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::exact>(field("width", &PixelDimensions::width),
                                               field("height", &PixelDimensions::height));
    }();
    // As a template limited to this exact type, it isn't considered for operands that would first
    // need a conversion.
    template <std::same_as<PixelDimensions> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

/// Facts about a referenced image.
struct ImageMetadata {
    PixelDimensions dimensions;

    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::exact>(field("dimensions", &ImageMetadata::dimensions));
    }();
    template <std::same_as<ImageMetadata> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

} // namespace RuvoHarness

template <>
struct std::hash<RuvoHarness::PixelDimensions> : Platform::Foundation::FieldTableHash<RuvoHarness::PixelDimensions> {};
template <>
struct std::hash<RuvoHarness::ImageMetadata> : Platform::Foundation::FieldTableHash<RuvoHarness::ImageMetadata> {};
