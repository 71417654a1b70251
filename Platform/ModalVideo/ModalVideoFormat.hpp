#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace Platform::ModalVideo {

/// The format of the video inside a modal, as its package names it; analytics and the console show the raw value.
class ModalVideoFormat {
public:
    /// From the package's optional "videoFormat" text: absent or blank gives `none()`, any other text is kept
    /// without its surrounding white space.
    explicit ModalVideoFormat(const std::optional<std::string>& infoValue);

    /// A modal without a video format: raw value "none".
    [[nodiscard]] static ModalVideoFormat none() { return ModalVideoFormat(std::nullopt); }

    [[nodiscard]] const std::string& rawValue() const { return rawValue_; }

    friend bool operator==(const ModalVideoFormat&, const ModalVideoFormat&) = default;

private:
    std::string rawValue_;
};

} // namespace Platform::ModalVideo

template <> struct std::hash<Platform::ModalVideo::ModalVideoFormat> {
    std::size_t operator()(const Platform::ModalVideo::ModalVideoFormat& format) const noexcept {
        return std::hash<std::string>{}(format.rawValue());
    }
};
