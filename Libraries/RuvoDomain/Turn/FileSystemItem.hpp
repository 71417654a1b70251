#pragma once

#include <Platform/Foundation/JSONCoding.hpp>
#include <Platform/Foundation/URL.hpp>

#include <cstddef>
#include <functional>

namespace RuvoDomain {

/// An attached file or folder. JSON: {"url": <the URL's absolute string>}.
struct FileSystemItem {
    Platform::Foundation::URL url;

    friend bool operator==(const FileSystemItem&, const FileSystemItem&) = default;

    void encode(Platform::Foundation::Encoder& encoder) const { encoder.container().encode("url", url); }
    static FileSystemItem decode(const Platform::Foundation::Decoder& decoder) {
        return FileSystemItem{decoder.container().decode<Platform::Foundation::URL>("url")};
    }
};

} // namespace RuvoDomain

template <> struct std::hash<RuvoDomain::FileSystemItem> {
    std::size_t operator()(const RuvoDomain::FileSystemItem& item) const {
        return std::hash<Platform::Foundation::URL>{}(item.url);
    }
};
