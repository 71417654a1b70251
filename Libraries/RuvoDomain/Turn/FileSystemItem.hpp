/*
 * Wraps the URL of an attached file or folder in a struct of its own, which gives it a JSON object
 * form, equality and a hash.
 */
#pragma once

#include <Platform/Foundation/JSONCoding.hpp>
#include <Platform/Foundation/URL.hpp>

#include <cstddef>
#include <functional>

namespace RuvoDomain {

/// An attached file or folder. JSON: {"url": <the URL's absolute string>}.
struct FileSystemItem {
    Platform::Foundation::URL url;

    // Equality walks this table, so another member would need an entry here to count.
    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::canonical>(field("url", &FileSystemItem::url));
    }();
    template <std::same_as<FileSystemItem> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

} // namespace RuvoDomain

template <>
struct std::hash<RuvoDomain::FileSystemItem> : Platform::Foundation::FieldTableHash<RuvoDomain::FileSystemItem> {};
