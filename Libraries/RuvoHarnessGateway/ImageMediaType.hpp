#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace RuvoHarnessGateway {

/// "image/png", "image/jpeg", "image/gif" or "image/webp" by the file's leading bytes; none for anything else.
[[nodiscard]] std::optional<std::string> imageMediaType(std::string_view bytes);

} // namespace RuvoHarnessGateway

namespace RuvoHarnessGateway {

/// An image file as a request carries it: its sniffed media type and the standard base64 of all its bytes.
struct EncodedImage {
    std::string mediaType;
    std::string base64;
};

/// The file at `path` read whole; none when it cannot be read or is not a PNG, JPEG, GIF or WEBP image.
[[nodiscard]] std::optional<EncodedImage> readEncodedImage(const std::string& path);

} // namespace RuvoHarnessGateway
