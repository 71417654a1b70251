/*
 * Recognises image files by their leading bytes and prepares them for a request. Reading a file
 * runs the recognition on its content, so a wrong file extension does no harm.
 */
#include <RuvoHarnessGateway/ImageMediaType.hpp>

#include <Platform/Foundation/Base64.hpp>

#include <fstream>
#include <iterator>

namespace RuvoHarnessGateway {

std::optional<std::string> imageMediaType(std::string_view bytes) {
    // `substr` clamps to the available length, so short or empty input is fine here.
    const std::string_view head = bytes.substr(0, 12);
    if (head.starts_with("\x89\x50\x4E\x47")) {
        return "image/png";
    }
    if (head.starts_with("\xFF\xD8\xFF")) {
        return "image/jpeg";
    }
    if (head.starts_with("GIF")) {
        return "image/gif";
    }
    // The length check comes first because `substr(8, 4)` throws on fewer than 8 bytes. Bytes 4 to
    // 7 hold the RIFF size and are not compared.
    if (head.size() >= 12 && head.starts_with("RIFF") && head.substr(8, 4) == "WEBP") {
        return "image/webp";
    }
    return std::nullopt;
}

} // namespace RuvoHarnessGateway

namespace RuvoHarnessGateway {

std::optional<EncodedImage> readEncodedImage(const std::string& path) {
    std::ifstream stream(path, std::ios::binary);
    if (!stream) {
        return std::nullopt;
    }
    const std::string bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    if (stream.bad()) {
        return std::nullopt;
    }
    auto mediaType = imageMediaType(bytes);
    // Checked before the base64 step, so unrecognised content is never encoded.
    if (!mediaType) {
        return std::nullopt;
    }
    return EncodedImage{std::move(*mediaType), Platform::Foundation::base64Encoded(std::span(
                                                   reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()))};
}

} // namespace RuvoHarnessGateway
