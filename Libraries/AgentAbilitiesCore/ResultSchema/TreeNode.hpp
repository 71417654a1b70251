#pragma once

#include <AgentAbilitiesCore/ResultSchema/AppFacts.hpp>
#include <AgentAbilitiesCore/ResultSchema/Vocabularies.hpp>

#include <Platform/Foundation/FieldTable.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace AgentAbilitiesCore::ResultSchemaV2 {

/// Totals of the children of a node that a listing does not show.
struct Rest {
    std::ptrdiff_t count = 0;
    std::int64_t sizeBytes = 0;
    std::int64_t selectedSizeBytes = 0;

    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::exact>(field("count", &Rest::count), field("size_bytes", &Rest::sizeBytes),
                                               field("selected_size_bytes", &Rest::selectedSizeBytes));
    }();
    template <std::same_as<Rest> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

/// One node of a clean-up tree with its listed children, so a tree of any depth is one value. The reader's nesting
/// limit bounds the depth read from outside.
struct TreeNode {
    /// The host's identifier, passed back to browse or select.
    std::string nodeID{};
    std::string title{};
    std::optional<std::string> description{};
    NodeLevel level = NodeLevel::category;
    Selection selection = Selection::deselected;
    std::int64_t sizeBytes = 0;
    std::int64_t selectedSizeBytes = 0;
    std::ptrdiff_t itemCount = 0;
    /// The node has children in the host's tree, listed here or not.
    bool hasChildren = false;
    bool canBeSelected = false;
    std::optional<std::vector<TreeNode>> children{};
    /// Totals of the children not listed.
    std::optional<Rest> more{};
    std::optional<std::string> iconKey{};
    std::optional<std::string> bundleID{};
    std::optional<std::string> path{};
    std::optional<AppFacts> app{};
    /// False when the application the item belongs to is not on this Mac.
    std::optional<bool> appInstalled{};

    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::exact>(
            field("node_id", &TreeNode::nodeID), field("title", &TreeNode::title),
            field("description", &TreeNode::description).omittedWhenAbsent(), field("level", &TreeNode::level),
            field("selection", &TreeNode::selection), field("size_bytes", &TreeNode::sizeBytes),
            field("selected_size_bytes", &TreeNode::selectedSizeBytes), field("item_count", &TreeNode::itemCount),
            field("has_children", &TreeNode::hasChildren), field("can_be_selected", &TreeNode::canBeSelected),
            field("children", &TreeNode::children).omittedWhenAbsent(),
            field("more", &TreeNode::more).omittedWhenAbsent(),
            field("icon_key", &TreeNode::iconKey).omittedWhenAbsent(),
            field("bundle_id", &TreeNode::bundleID).omittedWhenAbsent(),
            field("path", &TreeNode::path).omittedWhenAbsent(), field("app", &TreeNode::app).omittedWhenAbsent(),
            field("app_installed", &TreeNode::appInstalled).omittedWhenAbsent());
    }();
    template <std::same_as<TreeNode> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

/// One entry of a level's breadcrumb, from the top of the tree down.
struct Crumb {
    std::string nodeID{};
    std::string title{};
    NodeLevel level = NodeLevel::category;

    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::exact>(field("node_id", &Crumb::nodeID), field("title", &Crumb::title),
                                               field("level", &Crumb::level));
    }();
    template <std::same_as<Crumb> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

} // namespace AgentAbilitiesCore::ResultSchemaV2

template <>
struct std::hash<AgentAbilitiesCore::ResultSchemaV2::Rest>
    : Platform::Foundation::FieldTableHash<AgentAbilitiesCore::ResultSchemaV2::Rest> {};
template <>
struct std::hash<AgentAbilitiesCore::ResultSchemaV2::TreeNode>
    : Platform::Foundation::FieldTableHash<AgentAbilitiesCore::ResultSchemaV2::TreeNode> {};
template <>
struct std::hash<AgentAbilitiesCore::ResultSchemaV2::Crumb>
    : Platform::Foundation::FieldTableHash<AgentAbilitiesCore::ResultSchemaV2::Crumb> {};
