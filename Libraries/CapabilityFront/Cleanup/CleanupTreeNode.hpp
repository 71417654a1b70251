#pragma once

#include <AgentAbilitiesCore/ResultSchema/AppFacts.hpp>

#include <Platform/Foundation/Encoder.hpp>
#include <Platform/Foundation/FieldTable.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace CapabilityFront {

/// One node of a cleanup tree: a category node with its rows below, or a row. JSON: the node form the model
/// reads, a subset of the fields under snake_case keys; never read back.
struct CleanupTreeNode {
    enum class Level { category, row };
    friend constexpr auto rawValues(Level) {
        return std::to_array<std::pair<Level, std::string_view>>({{Level::category, "category"}, {Level::row, "row"}});
    }

    /// How much of the node is ticked.
    enum class Mark { selected, mixed, deselected };
    friend constexpr auto rawValues(Mark) {
        return std::to_array<std::pair<Mark, std::string_view>>(
            {{Mark::selected, "selected"}, {Mark::mixed, "mixed"}, {Mark::deselected, "deselected"}});
    }

    /// The children not listed in `children`.
    struct Rest {
        std::int64_t count = 0;
        std::int64_t size = 0;
        std::int64_t selectedSize = 0;

        void encode(Platform::Foundation::Encoder& encoder) const;

        static constexpr auto fields = [] {
            using namespace Platform::Foundation;
            return fieldTable<TextEquality::exact>(field("count", &Rest::count), field("size", &Rest::size),
                                                   field("selectedSize", &Rest::selectedSize));
        }();
        template <std::same_as<Rest> Same>
        friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
    };

    /// The one-character symbol of a mark in text lines: a checked box, a half-filled circle, an empty box.
    [[nodiscard]] static std::string_view symbol(Mark mark);

    /// The node's identifier within its scan; the model names it as "node_id".
    std::string id{};
    std::string title{};
    std::optional<std::string> summary{};
    Level level = Level::row;
    Mark mark = Mark::deselected;
    std::int64_t size = 0;
    std::int64_t selectedSize = 0;
    std::int64_t itemCount = 0;
    /// Where the host counts ticked items.
    std::optional<std::int64_t> selectedItemCount{};
    bool canBeSelected = true;
    /// Whether the node has children, listed in `children` or not.
    bool hasChildren = false;
    std::vector<CleanupTreeNode> children{};
    std::optional<Rest> more{};
    /// On junk-cleanup rows it names the row's junk group.
    std::optional<std::string> iconKey{};
    std::optional<std::string> bundleID{};
    bool isPlugin = false;
    bool goesWhole = false;
    std::optional<std::string> path{};
    std::optional<AgentAbilitiesCore::ResultSchemaV2::AppFacts> app{};
    /// For a row of an app: whether that app is on this Mac; absent when the question does not arise.
    std::optional<bool> appInstalled{};

    CleanupTreeNode() = default;
    /// Every field; `selectedItemCount` comes after `more` here.
    CleanupTreeNode(std::string id, std::string title, std::optional<std::string> summary, Level level, Mark mark,
                    std::int64_t size, std::int64_t selectedSize, std::int64_t itemCount, bool canBeSelected,
                    bool hasChildren, std::vector<CleanupTreeNode> children, std::optional<Rest> more,
                    std::optional<std::int64_t> selectedItemCount, std::optional<std::string> iconKey,
                    std::optional<std::string> bundleID, bool isPlugin, bool goesWhole, std::optional<std::string> path,
                    std::optional<AgentAbilitiesCore::ResultSchemaV2::AppFacts> app, std::optional<bool> appInstalled);

    void encode(Platform::Foundation::Encoder& encoder) const;

    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        using N = CleanupTreeNode;
        return fieldTable<TextEquality::exact>(
            field("id", &N::id), field("title", &N::title), field("summary", &N::summary).omittedWhenAbsent(),
            field("level", &N::level), field("mark", &N::mark), field("size", &N::size),
            field("selectedSize", &N::selectedSize), field("itemCount", &N::itemCount),
            field("selectedItemCount", &N::selectedItemCount).omittedWhenAbsent(),
            field("canBeSelected", &N::canBeSelected), field("hasChildren", &N::hasChildren),
            field("children", &N::children), field("more", &N::more).omittedWhenAbsent(),
            field("iconKey", &N::iconKey).omittedWhenAbsent(), field("bundleID", &N::bundleID).omittedWhenAbsent(),
            field("isPlugin", &N::isPlugin), field("goesWhole", &N::goesWhole),
            field("path", &N::path).omittedWhenAbsent(), field("app", &N::app).omittedWhenAbsent(),
            field("appInstalled", &N::appInstalled).omittedWhenAbsent());
    }();
    template <std::same_as<CleanupTreeNode> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

} // namespace CapabilityFront

template <>
struct std::hash<CapabilityFront::CleanupTreeNode::Rest>
    : Platform::Foundation::FieldTableHash<CapabilityFront::CleanupTreeNode::Rest> {};
template <>
struct std::hash<CapabilityFront::CleanupTreeNode>
    : Platform::Foundation::FieldTableHash<CapabilityFront::CleanupTreeNode> {};
