#pragma once

#include <Platform/Foundation/Coding.hpp>
#include <Platform/Foundation/URL.hpp>

#include <cstddef>

namespace RuvoHarness {

/// A file on the local disk that a block refers to; written as the URL's absolute, percent-escaped text.
class FileURLRef {
public:
    explicit FileURLRef(Platform::Foundation::URL url) : url_(std::move(url)) {}

    [[nodiscard]] const Platform::Foundation::URL& url() const { return url_; }

    void encode(Platform::Foundation::Encoder& encoder) const;
    [[nodiscard]] static FileURLRef decode(const Platform::Foundation::Decoder& decoder);

    friend bool operator==(const FileURLRef&, const FileURLRef&) = default;

private:
    Platform::Foundation::URL url_;
};

} // namespace RuvoHarness

template <> struct std::hash<RuvoHarness::FileURLRef> {
    std::size_t operator()(const RuvoHarness::FileURLRef& ref) const noexcept {
        return std::hash<Platform::Foundation::URL>{}(ref.url());
    }
};
