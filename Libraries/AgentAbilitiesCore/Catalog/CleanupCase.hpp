/*
 * Defines the cleanup cases, the string each one travels as, a constant array for walking them and
 * a hash. The enum, the string table and the array are separate lists, so a new case has to be
 * entered in all three.
 */
#pragma once

#include <Platform/Foundation/Coding.hpp>

#include <array>
#include <cstddef>
#include <functional>
#include <string_view>
#include <utility>

namespace AgentAbilitiesCore::CleanupCase {

/// A cleanup case the chat suggests as a tip and analytics events name. JSON: its raw value.
enum class ID {
    aiJunk,
    systemJunk,
    mailAttachments,
    trashBins,
    appLeftovers,
    apps32Bit,
    installers,
    freshDuplicates,
    purgeableSpace,
    largeOldFiles,
    downloads,
    uninstaller,
};

// The argument's value is ignored; its type alone selects this overload. The strings are spelled
// out because they can't be derived by one rule: apps32Bit becomes "apps_32bit", with no
// underscore before "bit".
constexpr auto rawValues(ID) {
    return std::to_array<std::pair<ID, std::string_view>>({
        {ID::aiJunk, "ai_junk"},
        {ID::systemJunk, "system_junk"},
        {ID::mailAttachments, "mail_attachments"},
        {ID::trashBins, "trash_bins"},
        {ID::appLeftovers, "app_leftovers"},
        {ID::apps32Bit, "apps_32bit"},
        {ID::installers, "installers"},
        {ID::freshDuplicates, "fresh_duplicates"},
        {ID::purgeableSpace, "purgeable_space"},
        {ID::largeOldFiles, "large_old_files"},
        {ID::downloads, "downloads"},
        {ID::uninstaller, "uninstaller"},
    });
}

/// Every case, in declaration order.
inline constexpr std::array allIDs{
    ID::aiJunk,     ID::systemJunk,      ID::mailAttachments, ID::trashBins,     ID::appLeftovers, ID::apps32Bit,
    ID::installers, ID::freshDuplicates, ID::purgeableSpace,  ID::largeOldFiles, ID::downloads,    ID::uninstaller,
};

} // namespace AgentAbilitiesCore::CleanupCase

// Hashes the raw string instead of the enum's number, so reordering the cases leaves the hash
// input unchanged.
template <> struct std::hash<AgentAbilitiesCore::CleanupCase::ID> {
    std::size_t operator()(AgentAbilitiesCore::CleanupCase::ID value) const noexcept {
        return std::hash<std::string_view>{}(Platform::Foundation::rawValue(value));
    }
};
