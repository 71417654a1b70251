#pragma once

#include <CapabilityFront/Cleanup/CleanupTreeFilters.hpp>
#include <CapabilityFront/Cleanup/CleanupTreeScan.hpp>

#include <AgentAbilitiesCore/Catalog/CleanupTreeCategory.hpp>
#include <AgentAbilitiesCore/Catalog/CleanupTreeKind.hpp>

#include <Platform/Foundation/FieldTable.hpp>

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace CapabilityFront {

/// The scope a scan was asked for, as lists of names; an absent field: not narrowed that way.
struct CleanupScanScopeValue {
    /// Category raw values, or "uninstaller" and "leftovers" for the applications module.
    std::optional<std::vector<std::string>> categories{};
    /// Junk group raw values.
    std::optional<std::vector<std::string>> groups{};
    std::optional<std::vector<std::string>> apps{};
    std::optional<std::string> folder{};
    /// "free_up_purgeable_space" for the purgeable-space tree.
    std::optional<std::vector<std::string>> tasks{};

    /// The scope of `scan`, a scan of a `tree` tree.
    [[nodiscard]] static CleanupScanScopeValue of(const CleanupTreeScan& scan,
                                                  AgentAbilitiesCore::CleanupTreeKind tree);
    [[nodiscard]] static CleanupScanScopeValue of(std::span<const AgentAbilitiesCore::CleanupTreeCategory> scanned,
                                                  const CleanupTreeFilters& filters,
                                                  const std::optional<CleanupTreeScan::Apps>& apps,
                                                  AgentAbilitiesCore::CleanupTreeKind tree);
    /// The filters narrow by nothing but junk groups, apps, folder and the applications-module flag.
    [[nodiscard]] static bool saysAll(const CleanupTreeFilters& filters);
    /// "uninstaller", then "leftovers" once for leftovers or installers.
    [[nodiscard]] static std::vector<std::string>
    applicationsModuleCategories(std::span<const AgentAbilitiesCore::CleanupTreeCategory> categories);

    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        using S = CleanupScanScopeValue;
        return fieldTable<TextEquality::exact>(
            field("categories", &S::categories).omittedWhenAbsent(), field("groups", &S::groups).omittedWhenAbsent(),
            field("apps", &S::apps).omittedWhenAbsent(), field("folder", &S::folder).omittedWhenAbsent(),
            field("tasks", &S::tasks).omittedWhenAbsent());
    }();
    friend bool operator==(const CleanupScanScopeValue& a, const CleanupScanScopeValue& b) {
        return fields.equal(a, b);
    }
};

} // namespace CapabilityFront

template <>
struct std::hash<CapabilityFront::CleanupScanScopeValue>
    : Platform::Foundation::FieldTableHash<CapabilityFront::CleanupScanScopeValue> {};
