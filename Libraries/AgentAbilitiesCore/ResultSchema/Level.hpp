/*
 * Models one browsed node of a scan tree as a plain value that can stand as a keyed document, be
 * compared and be hashed. The `fields` table is the centre: it pairs each key with a member, and
 * equality runs through it, as does the hash specialised after the namespace. A member added to
 * the struct but not to the table would be missed by comparison.
 */
#pragma once

#include <AgentAbilitiesCore/ResultSchema/ConfirmationBlock.hpp>
#include <AgentAbilitiesCore/ResultSchema/ResultSchemaV2.hpp>
#include <AgentAbilitiesCore/ResultSchema/Scan.hpp>
#include <AgentAbilitiesCore/ResultSchema/TreeNode.hpp>

#include <Platform/Foundation/FieldTable.hpp>

#include <optional>
#include <string>
#include <vector>

namespace AgentAbilitiesCore::ResultSchemaV2 {

/// One level of a scan tree, as browsing shows it (kind "level").
struct Level {
    /// How the caller asked to have the listing presented.
    enum class Presentation { table };
    // Defined inside the class, this friend is found only through its argument, so callers write
    // rawValues(p) with a Presentation and not Level::rawValues.
    friend constexpr auto rawValues(Presentation) {
        return std::to_array<std::pair<Presentation, std::string_view>>({{Presentation::table, "table"}});
    }

    static constexpr Kind staticKind = Kind::level;

    std::int64_t schemaVersion = version;
    // Repeats the constant as a data member because the table needs a pointer to member, which a
    // static member cannot give.
    Kind kind = staticKind;
    std::string scanID{};
    /// The node shown, with the children it lists.
    TreeNode node{};
    /// The nodes above `node`, from the top down.
    std::vector<Crumb> breadcrumb{};
    /// Every category, no node asked for.
    bool isTop = false;
    std::optional<ConfirmationBlock> confirmation{};
    std::optional<Presentation> presentation{};
    std::optional<Module> module{};
    std::optional<AppFilters> appFilters{};
    std::optional<Scan::Step> step{};

    // Must stay below the data members: the initialiser runs while Level is still incomplete and
    // can name only what is already declared.
    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::exact>(
            field("schema_version", &Level::schemaVersion), field("kind", &Level::kind),
            field("scan_id", &Level::scanID), field("node", &Level::node), field("breadcrumb", &Level::breadcrumb),
            field("is_top", &Level::isTop), field("confirmation", &Level::confirmation).omittedWhenAbsent(),
            field("presentation", &Level::presentation).omittedWhenAbsent(),
            field("module", &Level::module).omittedWhenAbsent(),
            field("app_filters", &Level::appFilters).omittedWhenAbsent(),
            field("step", &Level::step).omittedWhenAbsent());
    }();
    template <std::same_as<Level> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

} // namespace AgentAbilitiesCore::ResultSchemaV2

template <>
struct std::hash<AgentAbilitiesCore::ResultSchemaV2::Level::Presentation>
    : AgentAbilitiesCore::ResultSchemaV2::RawValueHash {};
template <>
struct std::hash<AgentAbilitiesCore::ResultSchemaV2::Level>
    : Platform::Foundation::FieldTableHash<AgentAbilitiesCore::ResultSchemaV2::Level> {};
