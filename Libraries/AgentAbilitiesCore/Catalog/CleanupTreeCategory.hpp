#pragma once

#include <Platform/Foundation/Coding.hpp>

#include <array>
#include <cstddef>
#include <functional>
#include <set>
#include <span>
#include <string_view>
#include <utility>

namespace AgentAbilitiesCore {

/// A top-level category of a cleanup tree. JSON: written as its raw value; nothing reads one.
enum class CleanupTreeCategory {
    systemJunk,
    aiClutter,
    mailAttachments,
    trashBins,
    appLeftovers,
    installers,
    apps32Bit,
    duplicates,
    purgeableSpace,
    largeOldFiles,
    downloads,
    similarImages,
    uninstaller,
    appUpdates,
    spanView,
};

constexpr auto rawValues(CleanupTreeCategory) {
    using C = CleanupTreeCategory;
    return std::to_array<std::pair<C, std::string_view>>({
        {C::systemJunk, "system_junk"},
        {C::aiClutter, "ai_clutter"},
        {C::mailAttachments, "mail_attachments"},
        {C::trashBins, "trash_bins"},
        {C::appLeftovers, "app_leftovers"},
        {C::installers, "installers"},
        {C::apps32Bit, "apps_32bit"},
        {C::duplicates, "duplicates"},
        {C::purgeableSpace, "purgeable_space"},
        {C::largeOldFiles, "large_old_files"},
        {C::downloads, "downloads"},
        {C::similarImages, "similar_images"},
        {C::uninstaller, "uninstaller"},
        {C::appUpdates, "app_updates"},
        {C::spanView, "span_view"},
    });
}

/// Every case, in declaration order.
inline constexpr std::array allCleanupTreeCategories{
    CleanupTreeCategory::systemJunk,    CleanupTreeCategory::aiClutter,    CleanupTreeCategory::mailAttachments,
    CleanupTreeCategory::trashBins,     CleanupTreeCategory::appLeftovers, CleanupTreeCategory::installers,
    CleanupTreeCategory::apps32Bit,     CleanupTreeCategory::duplicates,   CleanupTreeCategory::purgeableSpace,
    CleanupTreeCategory::largeOldFiles, CleanupTreeCategory::downloads,    CleanupTreeCategory::similarImages,
    CleanupTreeCategory::uninstaller,   CleanupTreeCategory::appUpdates,   CleanupTreeCategory::spanView,
};

/// The display title.
[[nodiscard]] std::string_view title(CleanupTreeCategory category);

/// The categories that one scan or module covers, in order; handlers compare a scan's categories with them.
namespace CleanupTreeCategories {

[[nodiscard]] std::span<const CleanupTreeCategory> junkCleanup();
[[nodiscard]] std::span<const CleanupTreeCategory> applications();
[[nodiscard]] std::span<const CleanupTreeCategory> apps32BitOnly();
[[nodiscard]] std::span<const CleanupTreeCategory> duplicatesOnly();
[[nodiscard]] std::span<const CleanupTreeCategory> purgeableSpaceOnly();
[[nodiscard]] std::span<const CleanupTreeCategory> heapView();
[[nodiscard]] std::span<const CleanupTreeCategory> heapViewModule();
[[nodiscard]] std::span<const CleanupTreeCategory> uninstallerOnly();
[[nodiscard]] std::span<const CleanupTreeCategory> appUpdatesOnly();
[[nodiscard]] std::span<const CleanupTreeCategory> spanViewOnly();

/// The categories of which nothing is ticked except by the user.
[[nodiscard]] const std::set<CleanupTreeCategory>& tickedOnlyByTheUser();

/// True when `categories` is not empty and each of them is one of `junkCleanup`.
[[nodiscard]] bool isJunkCleanup(std::span<const CleanupTreeCategory> categories);
/// True when `categories` is not empty and each of them is in `tickedOnlyByTheUser`.
[[nodiscard]] bool isTickedOnlyByTheUser(std::span<const CleanupTreeCategory> categories);

} // namespace CleanupTreeCategories

} // namespace AgentAbilitiesCore

template <> struct std::hash<AgentAbilitiesCore::CleanupTreeCategory> {
    std::size_t operator()(AgentAbilitiesCore::CleanupTreeCategory value) const noexcept {
        return std::hash<std::string_view>{}(Platform::Foundation::rawValue(value));
    }
};
