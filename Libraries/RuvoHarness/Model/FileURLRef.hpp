#pragma once

#include <Platform/Foundation/FieldTable.hpp>
#include <Platform/Foundation/URL.hpp>

#include <cstddef>

namespace RuvoHarness {

/// A file on the local disk that a block refers to; written as the URL's absolute, percent-escaped text.
class FileURLRef {
public:
    explicit FileURLRef(Platform::Foundation::URL url) : url_(std::move(url)) {}

    [[nodiscard]] const Platform::Foundation::URL& url() const { return url_; }

    template <std::same_as<FileURLRef> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }

private:
    Platform::Foundation::URL url_;

public:
    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::exact>(field("url", &FileURLRef::url_));
    }();
};

} // namespace RuvoHarness

template <>
struct std::hash<RuvoHarness::FileURLRef> : Platform::Foundation::FieldTableHash<RuvoHarness::FileURLRef> {};
