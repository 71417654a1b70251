#include <RuvoHarnessGateway/ImageMediaType.hpp>

namespace RuvoHarnessGateway {

std::optional<std::string> imageMediaType(std::string_view bytes) {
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
    if (head.size() >= 12 && head.starts_with("RIFF") && head.substr(8, 4) == "WEBP") {
        return "image/webp";
    }
    return std::nullopt;
}

} // namespace RuvoHarnessGateway
