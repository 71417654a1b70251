/*
 * Describes two flat groups of optional values: the facts of one application and the filters of a
 * scan. Each struct pairs its keys with member pointers in a constexpr table, and equality and the
 * struct hashes at the end go through that table. A key is left out when its optional is empty, so
 * a default-constructed value has no keys at all. The enum keeps its strings in a separate table
 * and has a hash of its own.
 */
#pragma once

#include <AgentAbilitiesCore/ResultSchema/Vocabularies.hpp>

#include <Platform/Foundation/Date.hpp>
#include <Platform/Foundation/FieldTable.hpp>

#include <optional>
#include <string>

namespace AgentAbilitiesCore::ResultSchemaV2 {

/// Facts of an application row; every member may be absent.
struct AppFacts {
    /// Where an application came from.
    enum class Source { appStore, quorvi, steam, battleNet, other };
    // Found through the type of its argument; the unnamed parameter only selects the overload and
    // its value is never read. A new enumerator needs a row here, since the strings are not
    // derived from the names: battleNet becomes "battle_net".
    friend constexpr auto rawValues(Source) {
        return std::to_array<std::pair<Source, std::string_view>>({
            {Source::appStore, "app_store"},
            {Source::quorvi, "quorvi"},
            {Source::steam, "steam"},
            {Source::battleNet, "battle_net"},
            {Source::other, "other"},
        });
    }

    std::optional<std::string> version{};
    std::optional<Platform::Foundation::Date> lastOpenedAt{};
    std::optional<Source> source{};
    /// Runs only on Intel processors.
    std::optional<bool> intelOnly{};
    /// The version an available update brings.
    std::optional<std::string> updateVersion{};
    // Has three states: no value drops the key, while false is an answer and keeps it.
    std::optional<bool> important{};

    // Must stay below the data members: the class is still incomplete here, so the lambda can name
    // only what is declared above it. With version "5.1" and important false, just those two keys
    // remain.
    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::exact>(field("version", &AppFacts::version).omittedWhenAbsent(),
                                               field("last_opened_at", &AppFacts::lastOpenedAt).omittedWhenAbsent(),
                                               field("source", &AppFacts::source).omittedWhenAbsent(),
                                               field("intel_only", &AppFacts::intelOnly).omittedWhenAbsent(),
                                               field("update_version", &AppFacts::updateVersion).omittedWhenAbsent(),
                                               field("important", &AppFacts::important).omittedWhenAbsent());
    }();
    template <std::same_as<AppFacts> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

/// The filters of an applications scan a document repeats; every member may be absent.
struct AppFilters {
    // A present 0 is not the same as no value: omission depends on the optional, not on the
    // number.
    std::optional<std::ptrdiff_t> unusedForMonths{};
    std::optional<bool> suspicious{};
    /// A store filter's raw value.
    std::optional<std::string> store{};
    /// A vendor filter's raw value.
    std::optional<std::string> vendor{};
    std::optional<bool> plugins{};
    /// Only the largest applications, this many.
    std::optional<std::ptrdiff_t> largest{};
    /// The scan was limited to applications the caller named.
    std::optional<bool> namedApps{};

    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::exact>(
            field("unused_for_months", &AppFilters::unusedForMonths).omittedWhenAbsent(),
            field("suspicious", &AppFilters::suspicious).omittedWhenAbsent(),
            field("store", &AppFilters::store).omittedWhenAbsent(),
            field("vendor", &AppFilters::vendor).omittedWhenAbsent(),
            field("plugins", &AppFilters::plugins).omittedWhenAbsent(),
            field("largest", &AppFilters::largest).omittedWhenAbsent(),
            field("named_apps", &AppFilters::namedApps).omittedWhenAbsent());
    }();
    template <std::same_as<AppFilters> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

} // namespace AgentAbilitiesCore::ResultSchemaV2

// The standard library can already hash an enum; this explicit specialisation takes the place of
// that hash for Source.
template <>
struct std::hash<AgentAbilitiesCore::ResultSchemaV2::AppFacts::Source>
    : AgentAbilitiesCore::ResultSchemaV2::RawValueHash {};
template <>
struct std::hash<AgentAbilitiesCore::ResultSchemaV2::AppFacts>
    : Platform::Foundation::FieldTableHash<AgentAbilitiesCore::ResultSchemaV2::AppFacts> {};
template <>
struct std::hash<AgentAbilitiesCore::ResultSchemaV2::AppFilters>
    : Platform::Foundation::FieldTableHash<AgentAbilitiesCore::ResultSchemaV2::AppFilters> {};
