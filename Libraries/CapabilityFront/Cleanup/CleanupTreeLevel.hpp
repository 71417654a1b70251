#pragma once

#include <CapabilityFront/Cleanup/CleanupTreeNode.hpp>

#include <AgentAbilitiesCore/Catalog/CleanupTreeCategory.hpp>
#include <AgentAbilitiesCore/Catalog/UninstallerFilters.hpp>

#include <Platform/Foundation/Encoder.hpp>
#include <Platform/Foundation/FieldTable.hpp>

#include <string>
#include <vector>

namespace CapabilityFront {

/// One browsed level of a scan: a node with its listed children and the way back up. JSON: "kind"
/// "cleanup_tree_level", the scan, the node and the breadcrumb.
struct CleanupTreeLevel {
    /// A node above the level's node.
    struct Crumb {
        std::string id{};
        std::string title{};
        CleanupTreeNode::Level level = CleanupTreeNode::Level::category;

        void encode(Platform::Foundation::Encoder& encoder) const;

        static constexpr auto fields = [] {
            using namespace Platform::Foundation;
            return fieldTable<TextEquality::exact>(field("id", &Crumb::id), field("title", &Crumb::title),
                                                   field("level", &Crumb::level));
        }();
        template <std::same_as<Crumb> Same>
        friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
    };

    std::string scanID{};
    CleanupTreeNode node{};
    /// From the top down.
    std::vector<Crumb> breadcrumb{};
    /// The top of the scan, showing every category.
    bool isTop = false;
    std::vector<AgentAbilitiesCore::CleanupTreeCategory> scanned{};
    /// Nothing in the scan can be ticked or cleaned.
    bool isLookOnly = false;
    AgentAbilitiesCore::UninstallerFilters appFilters{};
    bool uninstallsNamedApps = false;

    /// A junk cleanup's top level, or a level of one whose node has an icon key.
    [[nodiscard]] bool isJunkCleanupCard() const;
    /// Shown on a host card: `isJunkCleanupCard` for a junk cleanup, else as the scan's categories are.
    [[nodiscard]] bool isHostCard() const;

    void encode(Platform::Foundation::Encoder& encoder) const;

    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        using L = CleanupTreeLevel;
        return fieldTable<TextEquality::exact>(
            field("scanID", &L::scanID), field("node", &L::node), field("breadcrumb", &L::breadcrumb),
            field("isTop", &L::isTop), field("scanned", &L::scanned), field("isLookOnly", &L::isLookOnly),
            field("appFilters", &L::appFilters), field("uninstallsNamedApps", &L::uninstallsNamedApps));
    }();
    template <std::same_as<CleanupTreeLevel> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

} // namespace CapabilityFront

template <>
struct std::hash<CapabilityFront::CleanupTreeLevel::Crumb>
    : Platform::Foundation::FieldTableHash<CapabilityFront::CleanupTreeLevel::Crumb> {};
template <>
struct std::hash<CapabilityFront::CleanupTreeLevel>
    : Platform::Foundation::FieldTableHash<CapabilityFront::CleanupTreeLevel> {};
