#pragma once

#include <Platform/Foundation/Coding.hpp>

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>

namespace FolderInsightServiceAPI {

/// Why a folder lies outside the folder index.
enum class NotCoveredReason {
    outsideHome,
    tooBroad,
    cloudFolder,
    mailOrMessages,
    privateData,
    trash,
    needsFullDiskAccess,
    notIndexedWithoutFullDiskAccess,
    notIndexedYet,
};

constexpr auto rawValues(NotCoveredReason) {
    using R = NotCoveredReason;
    return std::to_array<std::pair<R, std::string_view>>({
        {R::outsideHome, "outside_home"},
        {R::tooBroad, "too_broad"},
        {R::cloudFolder, "cloud_folder"},
        {R::mailOrMessages, "mail_or_messages"},
        {R::privateData, "private_data"},
        {R::trash, "trash"},
        {R::needsFullDiskAccess, "needs_full_disk_access"},
        {R::notIndexedWithoutFullDiskAccess, "not_indexed_without_full_disk_access"},
        {R::notIndexedYet, "not_indexed_yet"},
    });
}

/// The raw text of `reason`.
[[nodiscard]] constexpr std::string_view rawValue(NotCoveredReason reason) {
    return Platform::Foundation::rawValue(reason);
}

/// The reason whose raw text is exactly `text` (no trimming, no case folding).
[[nodiscard]] constexpr std::optional<NotCoveredReason> notCoveredReason(std::string_view text) {
    return Platform::Foundation::fromRawValue<NotCoveredReason>(text);
}

} // namespace FolderInsightServiceAPI

/// Hashes by the raw text.
template <> struct std::hash<FolderInsightServiceAPI::NotCoveredReason> {
    std::size_t operator()(FolderInsightServiceAPI::NotCoveredReason reason) const {
        return std::hash<std::string_view>{}(FolderInsightServiceAPI::rawValue(reason));
    }
};
