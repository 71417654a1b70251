/*
 * Describes the result of a finished action as a small record without a schema version of its own,
 * with text forms for the item kinds and a field table for keys and equality.
 */
#pragma once

#include <AgentAbilitiesCore/ResultSchema/Vocabularies.hpp>

#include <Platform/Foundation/FieldTable.hpp>

#include <cstddef>
#include <cstdint>

namespace AgentAbilitiesCore::ResultSchemaV2 {

/// What a finished action did: its verb, the kind of items and how many.
struct Done {
    /// The kind of items a finished action counted.
    enum class Kind { app, maintenanceTask, loginItem, backgroundItem };
    // Found through the enum's type; the unnamed argument only picks the overload. A new
    // enumerator needs a row here: the array takes its length from the rows, so a missing one
    // still compiles.
    friend constexpr auto rawValues(Kind) {
        return std::to_array<std::pair<Kind, std::string_view>>({
            {Kind::app, "app"},
            {Kind::maintenanceTask, "maintenance_task"},
            {Kind::loginItem, "login_item"},
            {Kind::backgroundItem, "background_item"},
        });
    }

    CleanupAction action = CleanupAction::clean;
    // Inside `Done` this is the nested enum, not the document `Kind` of the namespace.
    Kind kind = Kind::app;
    std::ptrdiff_t count = 0;

    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::exact>(field("action", &Done::action), field("kind", &Done::kind),
                                               field("count", &Done::count));
    }();
    template <std::same_as<Done> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

} // namespace AgentAbilitiesCore::ResultSchemaV2

template <>
struct std::hash<AgentAbilitiesCore::ResultSchemaV2::Done::Kind> : AgentAbilitiesCore::ResultSchemaV2::RawValueHash {};
template <>
struct std::hash<AgentAbilitiesCore::ResultSchemaV2::Done>
    : Platform::Foundation::FieldTableHash<AgentAbilitiesCore::ResultSchemaV2::Done> {};
