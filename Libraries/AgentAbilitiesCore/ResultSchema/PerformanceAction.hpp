/*
 * Reports the result of acting on performance rows as one value: a document-level `done`, a freed
 * figure and a stop flag, then an Outcome for each task or item, which may carry a Reason. Each
 * struct's `fields` table pairs keys with members, and equality goes through it from the document
 * down to the reasons. Whoever fills the value sets the overall figures and the outcomes
 * separately, since none of these types derives one from the other.
 */
#pragma once

#include <AgentAbilitiesCore/ResultSchema/Clean.hpp>
#include <AgentAbilitiesCore/ResultSchema/Done.hpp>
#include <AgentAbilitiesCore/ResultSchema/ResultSchemaV2.hpp>
#include <AgentAbilitiesCore/ResultSchema/Scan.hpp>

#include <Platform/Foundation/FieldTable.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace AgentAbilitiesCore::ResultSchemaV2 {

/// What running maintenance tasks or removing login or background items did (kind "performance_action"). An absent
/// optional has no key; null reads as absent.
struct PerformanceAction {
    /// Why a task or an item did not fully succeed.
    struct Reason {
        /// A set and order of its own, not the clean document's.
        enum class Kind { helperNotAllowed, noPermission, appsOpen, notApplicable, notFound, timedOut, unknown };
        // The enclosing Reason makes this friend reachable from a Reason::Kind argument. A new
        // kind needs a row here to have any text.
        friend constexpr auto rawValues(Kind) {
            return std::to_array<std::pair<Kind, std::string_view>>({
                {Kind::helperNotAllowed, "helper_not_allowed"},
                {Kind::noPermission, "no_permission"},
                {Kind::appsOpen, "apps_open"},
                {Kind::notApplicable, "not_applicable"},
                {Kind::notFound, "not_found"},
                {Kind::timedOut, "timed_out"},
                {Kind::unknown, "unknown"},
            });
        }

        // Inside Reason, the name Kind means the nested enum and hides the document kind of the
        // namespace. The default claims nothing about the cause until a producer sets one.
        Kind kind = Kind::unknown;
        /// For `appsOpen`, the apps to quit first; an empty list is kept and differs from none.
        std::optional<std::vector<std::string>> names{};

        static constexpr auto fields = [] {
            using namespace Platform::Foundation;
            return fieldTable<TextEquality::exact>(field("kind", &Reason::kind),
                                                   field("names", &Reason::names).omittedWhenAbsent());
        }();
        template <std::same_as<Reason> Same>
        friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
    };

    /// How one task or item fared.
    struct Outcome {
        std::string id{};
        std::string title{};
        // Borrows the clean document's status type, so a status added there is available here too.
        // A default-made Outcome already reads as succeeded, so code recording a failure has to
        // set this explicitly.
        Clean::Outcome::Status status = Clean::Outcome::Status::succeeded;
        std::int64_t freedBytes = 0;
        // Not linked to `status` by the type: setting one leaves the other unchanged, so a
        // producer fills in both.
        std::optional<Reason> reason{};

        static constexpr auto fields = [] {
            using namespace Platform::Foundation;
            return fieldTable<TextEquality::exact>(
                field("id", &Outcome::id), field("title", &Outcome::title), field("status", &Outcome::status),
                field("freed_bytes", &Outcome::freedBytes), field("reason", &Outcome::reason).omittedWhenAbsent());
        }();
        template <std::same_as<Outcome> Same>
        friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
    };

    static constexpr Kind staticKind = Kind::performanceAction;

    std::int64_t schemaVersion = version;
    // Here Kind is the namespace's document kind again, as the enum nested in Reason is not
    // visible by its bare name outside that struct.
    Kind kind = staticKind;
    /// The performance listing whose rows were acted on.
    std::optional<std::string> listID{};
    Done done{};
    // Stored beside each outcome's own freedBytes and not added up here: outcomes of 100 and 50
    // leave this at 0 until it is set to 150.
    std::int64_t freedBytes = 0;
    bool wasStopped = false;
    /// One per task or item, in order.
    std::vector<Outcome> outcomes{};
    std::optional<Scan::Step> step{};

    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::exact>(
            field("schema_version", &PerformanceAction::schemaVersion), field("kind", &PerformanceAction::kind),
            field("list_id", &PerformanceAction::listID).omittedWhenAbsent(), field("done", &PerformanceAction::done),
            field("freed_bytes", &PerformanceAction::freedBytes), field("was_stopped", &PerformanceAction::wasStopped),
            field("outcomes", &PerformanceAction::outcomes),
            field("step", &PerformanceAction::step).omittedWhenAbsent());
    }();
    template <std::same_as<PerformanceAction> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

} // namespace AgentAbilitiesCore::ResultSchemaV2

// Names the nested enum in full, so the hash of the document's own Kind is unaffected.
template <>
struct std::hash<AgentAbilitiesCore::ResultSchemaV2::PerformanceAction::Reason::Kind>
    : AgentAbilitiesCore::ResultSchemaV2::RawValueHash {};
template <>
struct std::hash<AgentAbilitiesCore::ResultSchemaV2::PerformanceAction::Reason>
    : Platform::Foundation::FieldTableHash<AgentAbilitiesCore::ResultSchemaV2::PerformanceAction::Reason> {};
template <>
struct std::hash<AgentAbilitiesCore::ResultSchemaV2::PerformanceAction::Outcome>
    : Platform::Foundation::FieldTableHash<AgentAbilitiesCore::ResultSchemaV2::PerformanceAction::Outcome> {};
template <>
struct std::hash<AgentAbilitiesCore::ResultSchemaV2::PerformanceAction>
    : Platform::Foundation::FieldTableHash<AgentAbilitiesCore::ResultSchemaV2::PerformanceAction> {};
