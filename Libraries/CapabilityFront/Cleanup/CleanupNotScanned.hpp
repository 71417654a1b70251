#pragma once

#include <CapabilityFront/Cleanup/CleanupTreeGroup.hpp>

#include <AgentAbilitiesCore/Catalog/CleanupTreeCategory.hpp>

#include <Platform/Foundation/FieldTable.hpp>

#include <optional>
#include <string>

namespace CapabilityFront {

/// A part of the requested scope a scan did not cover: a group, or without a group the whole category.
struct CleanupNotScanned {
    std::optional<CleanupTreeGroup> group{};
    std::optional<AgentAbilitiesCore::CleanupTreeCategory> category{};
    /// Why, as the engine words it.
    std::string because{};

    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::exact>(field("group", &CleanupNotScanned::group).omittedWhenAbsent(),
                                               field("category", &CleanupNotScanned::category).omittedWhenAbsent(),
                                               field("because", &CleanupNotScanned::because));
    }();
    template <std::same_as<CleanupNotScanned> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

} // namespace CapabilityFront

template <>
struct std::hash<CapabilityFront::CleanupNotScanned>
    : Platform::Foundation::FieldTableHash<CapabilityFront::CleanupNotScanned> {};
