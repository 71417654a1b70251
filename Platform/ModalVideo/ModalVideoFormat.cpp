/*
 * Keeps a trimmed copy of the given text, or "none" when the text is absent or holds only white
 * space.
 */
#include <Platform/ModalVideo/ModalVideoFormat.hpp>

#include <string_view>

namespace Platform::ModalVideo {

ModalVideoFormat::ModalVideoFormat(const std::optional<std::string>& infoValue) : rawValue_("none") {
    if (!infoValue) {
        return;
    }
    std::string_view text = *infoValue;
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return;
    }
    // " vertical\n" has first 1 and last 8, so 8 characters stay.
    text = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
    rawValue_ = std::string(text);
}

} // namespace Platform::ModalVideo
