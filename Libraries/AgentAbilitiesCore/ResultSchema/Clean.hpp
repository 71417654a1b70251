/*
 * Holds the answer of one clean-up: totals for the run, an outcome per category, the nodes that
 * failed and the reasons, grouped by kind. Optional parts without a value are left out of the
 * document, not written as null. The constructors turn empty lists of names or reasons into no
 * value, so these follow the same rule; the members are public, and code that assigns them
 * directly has to keep to it. Equality and the struct hashes go through the field tables.
 */
#pragma once

#include <AgentAbilitiesCore/ResultSchema/Done.hpp>
#include <AgentAbilitiesCore/ResultSchema/ResultSchemaV2.hpp>
#include <AgentAbilitiesCore/ResultSchema/Scan.hpp>

#include <Platform/Foundation/FieldTable.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace AgentAbilitiesCore::ResultSchemaV2 {

/// What a clean-up of a scan did (kind "clean"); also the answer of moving apps into the Applications folder.
struct Clean {
    /// One cleaned category's result (one moved app's, for a move).
    struct Outcome {
        enum class Status { succeeded, partial, failed };
        friend constexpr auto rawValues(Status) {
            return std::to_array<std::pair<Status, std::string_view>>(
                {{Status::succeeded, "succeeded"}, {Status::partial, "partial"}, {Status::failed, "failed"}});
        }

        std::string title{};
        // A default outcome reads as a success that freed nothing, so a partial or failed one has
        // to set this explicitly.
        Status status = Status::succeeded;
        std::int64_t freedBytes = 0;
        std::ptrdiff_t notRemovedCount = 0;
        std::int64_t notRemovedSizeBytes = 0;
        /// The host's words on why an app was not moved; set only by a move.
        std::optional<std::string> reason{};

        // Only `reason` can drop out; the counts and sizes are written even when they are 0, as
        // for an outcome with nothing left behind.
        static constexpr auto fields = [] {
            using namespace Platform::Foundation;
            return fieldTable<TextEquality::exact>(field("title", &Outcome::title), field("status", &Outcome::status),
                                                   field("freed_bytes", &Outcome::freedBytes),
                                                   field("not_removed_count", &Outcome::notRemovedCount),
                                                   field("not_removed_size_bytes", &Outcome::notRemovedSizeBytes),
                                                   field("reason", &Outcome::reason).omittedWhenAbsent());
        }();
        template <std::same_as<Outcome> Same>
        friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
    };

    /// Why nodes were not removed: one entry per kind of reason.
    struct Reason {
        // Hides the namespace's Kind within Reason: the constructor and the member below use this
        // enum, while `Clean::kind` is the kind of document.
        enum class Kind { appsOpen, helperNotAllowed, noPermission, disksNotConnected, unknown };
        friend constexpr auto rawValues(Kind) {
            return std::to_array<std::pair<Kind, std::string_view>>({
                {Kind::appsOpen, "apps_open"},
                {Kind::helperNotAllowed, "helper_not_allowed"},
                {Kind::noPermission, "no_permission"},
                {Kind::disksNotConnected, "disks_not_connected"},
                {Kind::unknown, "unknown"},
            });
        }

        // The constructor below suppresses the implicit default one, so it is asked for here; it
        // gives an unknown reason without names.
        Reason() = default;
        /// Keeps `names` only when it holds at least one name.
        Reason(Kind kind, std::optional<std::vector<std::string>> names);

        Kind kind = Kind::unknown;
        /// The open apps, or the disks not connected.
        std::optional<std::vector<std::string>> names{};

        // A reason built from `noPermission` and an empty list has one key, `kind`, with the value
        // "no_permission".
        static constexpr auto fields = [] {
            using namespace Platform::Foundation;
            return fieldTable<TextEquality::exact>(field("kind", &Reason::kind),
                                                   field("names", &Reason::names).omittedWhenAbsent());
        }();
        template <std::same_as<Reason> Same>
        friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
    };

    // Available without an object. The field table needs a pointer to member, which a static
    // member cannot give, so `kind` below carries the same value.
    static constexpr Kind staticKind = Kind::clean;

    // Because constructors are declared, Clean is not an aggregate and takes no designated
    // initialisers: start from this one and assign members, or use the constructor below.
    Clean() = default;
    /// Turns an empty `reasons` list into none.
    Clean(std::string scanID, std::int64_t freedBytes, bool wasStopped, std::vector<Outcome> outcomes,
          std::vector<std::string> failedNodeIDs, std::optional<Module> module, std::optional<Done> done,
          std::optional<Scan::Step> step, std::optional<std::vector<Reason>> reasons);

    std::int64_t schemaVersion = version;
    Kind kind = staticKind;
    std::string scanID{};
    /// 0 for a move.
    std::int64_t freedBytes = 0;
    bool wasStopped = false;
    // Each entry has its own `freedBytes`; the total above is set separately and is not computed
    // from the list.
    std::vector<Outcome> outcomes{};
    /// Nodes whose removal failed (rows not moved, for a move).
    std::vector<std::string> failedNodeIDs{};
    std::optional<Module> module{};
    std::optional<Done> done{};
    std::optional<Scan::Step> step{};
    // Passed to the constructor, an empty list ends up as no value; assigned here, it stays an
    // empty list and keeps its key.
    std::optional<std::vector<Reason>> reasons{};

    // Only the last four keys can drop out. A default Clean therefore has seven, from
    // `schema_version` to `failed_node_ids`, with `outcomes` and `failed_node_ids` as empty lists.
    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::exact>(
            field("schema_version", &Clean::schemaVersion), field("kind", &Clean::kind),
            field("scan_id", &Clean::scanID), field("freed_bytes", &Clean::freedBytes),
            field("was_stopped", &Clean::wasStopped), field("outcomes", &Clean::outcomes),
            field("failed_node_ids", &Clean::failedNodeIDs), field("module", &Clean::module).omittedWhenAbsent(),
            field("done", &Clean::done).omittedWhenAbsent(), field("step", &Clean::step).omittedWhenAbsent(),
            field("reasons", &Clean::reasons).omittedWhenAbsent());
    }();
    template <std::same_as<Clean> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

} // namespace AgentAbilitiesCore::ResultSchemaV2

// Takes the place of the standard library's own enum hash for this type.
template <>
struct std::hash<AgentAbilitiesCore::ResultSchemaV2::Clean::Outcome::Status>
    : AgentAbilitiesCore::ResultSchemaV2::RawValueHash {};
template <>
struct std::hash<AgentAbilitiesCore::ResultSchemaV2::Clean::Reason::Kind>
    : AgentAbilitiesCore::ResultSchemaV2::RawValueHash {};
template <>
struct std::hash<AgentAbilitiesCore::ResultSchemaV2::Clean::Outcome>
    : Platform::Foundation::FieldTableHash<AgentAbilitiesCore::ResultSchemaV2::Clean::Outcome> {};
template <>
struct std::hash<AgentAbilitiesCore::ResultSchemaV2::Clean::Reason>
    : Platform::Foundation::FieldTableHash<AgentAbilitiesCore::ResultSchemaV2::Clean::Reason> {};
// Comes after the hashes of Outcome and Reason, which have to be declared before hashing a Clean
// can instantiate them.
template <>
struct std::hash<AgentAbilitiesCore::ResultSchemaV2::Clean>
    : Platform::Foundation::FieldTableHash<AgentAbilitiesCore::ResultSchemaV2::Clean> {};
