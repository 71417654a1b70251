#pragma once

#include <AgentAbilitiesCore/ResultSchema/Vocabularies.hpp>

#include <Platform/Foundation/FieldTable.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace AgentAbilitiesCore::ResultSchemaV2 {

/// A permission that is missing and what its absence cost a scan or a clean-up.
struct PermissionNotice {
    /// What the missing permission cost.
    enum class Loss { nothingFound, lessFound, notRemoved };
    friend constexpr auto rawValues(Loss) {
        return std::to_array<std::pair<Loss, std::string_view>>({
            {Loss::nothingFound, "nothing_found"},
            {Loss::lessFound, "less_found"},
            {Loss::notRemoved, "not_removed"},
        });
    }

    /// The `name` of every Full Disk Access notice.
    static constexpr std::string_view fullDiskAccessName = "full_disk_access";

    std::string name{};
    /// The application that needs the permission.
    std::string app{};
    /// Titles of the parts the loss affects, in scan order.
    std::vector<std::string> categories{};
    Loss loss = Loss::nothingFound;

    /// "Full Disk Access" for exactly "full_disk_access"; any other name with a space for each underscore.
    [[nodiscard]] std::string displayName() const;

    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::exact>(
            field("name", &PermissionNotice::name), field("app", &PermissionNotice::app),
            field("categories", &PermissionNotice::categories), field("loss", &PermissionNotice::loss));
    }();
    template <std::same_as<PermissionNotice> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

} // namespace AgentAbilitiesCore::ResultSchemaV2

template <>
struct std::hash<AgentAbilitiesCore::ResultSchemaV2::PermissionNotice::Loss>
    : AgentAbilitiesCore::ResultSchemaV2::RawValueHash {};
template <>
struct std::hash<AgentAbilitiesCore::ResultSchemaV2::PermissionNotice>
    : Platform::Foundation::FieldTableHash<AgentAbilitiesCore::ResultSchemaV2::PermissionNotice> {};
