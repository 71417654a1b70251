#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace Platform::Pasteboard {

/// A kind of pasteboard data, named by its MIME type.
class PasteboardType {
public:
    explicit PasteboardType(std::string rawValue) : rawValue_(std::move(rawValue)) {}

    /// "text/html".
    [[nodiscard]] static const PasteboardType& html();
    /// "text/rtf".
    [[nodiscard]] static const PasteboardType& rtf();
    /// "text/plain", UTF-8.
    [[nodiscard]] static const PasteboardType& string();
    /// "text/uri-list".
    [[nodiscard]] static const PasteboardType& fileURL();

    [[nodiscard]] const std::string& rawValue() const noexcept { return rawValue_; }

    friend bool operator==(const PasteboardType&, const PasteboardType&) = default;

private:
    std::string rawValue_;
};

} // namespace Platform::Pasteboard

template <> struct std::hash<Platform::Pasteboard::PasteboardType> {
    std::size_t operator()(const Platform::Pasteboard::PasteboardType& type) const noexcept {
        return std::hash<std::string>()(type.rawValue());
    }
};
