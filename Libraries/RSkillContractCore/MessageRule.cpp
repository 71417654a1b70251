/*
 * Guards message texts by length and by a plain substring search for path roots; the validator
 * turns either failure into an error that names the caller's field.
 */
#include <RSkillContractCore/MessageRule.hpp>

#include <RSkillContractCore/RSkillContractError.hpp>

#include <Platform/Foundation/Unicode.hpp>

#include <array>
#include <string>

namespace RSkillContractCore {

namespace {

// The Linux roots keep home folders and mounted volumes of this platform from reaching agents as well.
constexpr std::array<std::string_view, 13> pathMarkers{
    "/Users/", "/private/", "/Volumes/", "/Library/", "file://", "~/",    "/home/",
    "/root/",  "/media/",   "/mnt/",     "/run/",     "/tmp/",   "/var/",
};

} // namespace

bool looksLikeFilePath(std::string_view text) noexcept {
    // Only a leading slash counts by itself: "/help" is refused, while "and/or" goes on to the
    // marker search and passes.
    if (text.starts_with('/')) {
        return true;
    }
    for (const auto marker : pathMarkers) {
        // Matches in mid-sentence as well, so "see /tmp/x" is refused.
        if (text.find(marker) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

void validateMessage(std::string_view text, std::string_view field, std::size_t maximum) {
    // Counts user-visible characters, not bytes, so a text within `maximum` may take up more bytes
    // than that number.
    const std::size_t count = Platform::Foundation::Unicode::graphemeCount(text);
    if (count < 1 || count > maximum) {
        throw RSkillContractError::invalidValue(std::string(field),
                                                "must be 1\u2013" + std::to_string(maximum) + " characters");
    }
    if (looksLikeFilePath(text)) {
        throw RSkillContractError::invalidValue(std::string(field), "must not contain a file path");
    }
}

} // namespace RSkillContractCore
