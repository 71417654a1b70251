/*
 * Describes one performance listing as nested value types: the document holds a summary and up to
 * three optional lists, whose rows are Tasks or Items, and an Item can hold usage, process and
 * launch details. Each struct carries a `fields` table pairing keys with members, and its equality
 * goes through that table. The enums supply their text through a rawValues friend. The types store
 * what they are given: counts, scope and lists are not checked against each other. The hash
 * specialisations after the namespace let these values serve as keys in unordered containers.
 */
#pragma once

#include <AgentAbilitiesCore/Catalog/PerformanceTaskKey.hpp>
#include <AgentAbilitiesCore/ResultSchema/Level.hpp>
#include <AgentAbilitiesCore/ResultSchema/ResultSchemaV2.hpp>
#include <AgentAbilitiesCore/ResultSchema/Scan.hpp>
#include <AgentAbilitiesCore/ResultSchema/Vocabularies.hpp>

#include <Platform/Foundation/Date.hpp>
#include <Platform/Foundation/FieldTable.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace AgentAbilitiesCore::ResultSchemaV2 {

/// One listing of the Mac's maintenance tasks, login items and background items (kind "performance"). An absent
/// optional has no key; null reads as absent. Doubles compare numerically and dates exactly.
struct Performance {
    /// Which lists a listing covers.
    enum class Scope { maintenanceTasks, loginItems, backgroundItems, all };
    // The array's size is deduced from its rows, so a new Scope value without a row still compiles
    // here but has no text to be written as or read from.
    friend constexpr auto rawValues(Scope) {
        return std::to_array<std::pair<Scope, std::string_view>>({
            {Scope::maintenanceTasks, "maintenance_tasks"},
            {Scope::loginItems, "login_items"},
            {Scope::backgroundItems, "background_items"},
            {Scope::all, "all"},
        });
    }

    /// What acting on a task or an item needs.
    enum class Need { helper, fullDiskAccess };
    // These texts stand for the entries of `needs` and `missing`, so the list {helper,
    // fullDiskAccess} becomes "helper" and "full_disk_access".
    friend constexpr auto rawValues(Need) {
        return std::to_array<std::pair<Need, std::string_view>>(
            {{Need::helper, "helper"}, {Need::fullDiskAccess, "full_disk_access"}});
    }

    // Headline figures for a listing. The three counts are plain integers, so zero is written as a
    // number. They are stored apart from the lists, which means that changing a list leaves them
    // as they were.
    struct Summary {
        std::int64_t recommendedTaskCount = 0;
        std::int64_t loginItemCount = 0;
        std::int64_t backgroundItemCount = 0;
        // Absent means there is no figure, which is not the same as 0: absent leaves the key out,
        // 0 is written.
        std::optional<std::int64_t> backgroundMemoryBytes{};

        // The lambda is called on the spot, which keeps the using-directive local to it while the
        // table remains a compile-time constant.
        static constexpr auto fields = [] {
            using namespace Platform::Foundation;
            return fieldTable<TextEquality::exact>(
                field("recommended_task_count", &Summary::recommendedTaskCount),
                field("login_item_count", &Summary::loginItemCount),
                field("background_item_count", &Summary::backgroundItemCount),
                field("background_memory_bytes", &Summary::backgroundMemoryBytes).omittedWhenAbsent());
        }();
        template <std::same_as<Summary> Same>
        friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
    };

    // One maintenance task as listed. The two ways of making one differ: the long constructor
    // turns empty need lists into absent ones, while assigning to the members of a default-made
    // Task stores whatever is assigned.
    struct Task {
        /// Why a task does not apply to this Mac.
        enum class NotApplicable { intelOnly, removedInMacOS14, noLocalSnapshots };
        friend constexpr auto rawValues(NotApplicable) {
            return std::to_array<std::pair<NotApplicable, std::string_view>>({
                {NotApplicable::intelOnly, "intel_only"},
                {NotApplicable::removedInMacOS14, "removed_in_macos_14"},
                {NotApplicable::noLocalSnapshots, "no_local_snapshots"},
            });
        }

        // The constructor below suppresses the implicit default one, so this line is what lets a
        // Task be made first and filled member by member.
        Task() = default;
        /// Keeps `needs` and `missing` only when they hold at least one need; decoding keeps an empty list.
        Task(PerformanceTaskKey key, std::string title, bool applies, std::optional<NotApplicable> notApplicable,
             bool recommended, std::optional<std::int64_t> estimatedBytes, std::optional<std::vector<Need>> needs,
             std::optional<std::vector<Need>> missing);

        // Only a starting value: a default-made Task carries this key until another is assigned,
        // so it does not by itself mean that a DNS flush was listed.
        PerformanceTaskKey key = PerformanceTaskKey::flushDNSCache;
        std::string title{};
        bool applies = false;
        // Stored independently of `applies`. The constructor takes both as given, so its caller
        // has to pass a pair that agrees.
        std::optional<NotApplicable> notApplicable{};
        bool recommended = false;
        std::optional<std::int64_t> estimatedBytes{};
        // Through the constructor, {} ends up absent here and its key is left out. A decoded {}
        // stays an empty list, so those two tasks compare unequal.
        std::optional<std::vector<Need>> needs{};
        /// The needs missing now.
        std::optional<std::vector<Need>> missing{};

        static constexpr auto fields = [] {
            using namespace Platform::Foundation;
            return fieldTable<TextEquality::exact>(
                field("key", &Task::key), field("title", &Task::title), field("applies", &Task::applies),
                field("not_applicable", &Task::notApplicable).omittedWhenAbsent(),
                field("recommended", &Task::recommended),
                field("estimated_bytes", &Task::estimatedBytes).omittedWhenAbsent(),
                field("needs", &Task::needs).omittedWhenAbsent(), field("missing", &Task::missing).omittedWhenAbsent());
        }();
        template <std::same_as<Task> Same>
        friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
    };

    /// Resource use; a figure the producer does not have is absent. Non-finite doubles cannot be written.
    struct Usage {
        // Absent and 0.0 are different answers: no figure, against a figure of zero. The same
        // holds for the other members.
        std::optional<double> cpuPercent{};
        std::optional<std::int64_t> memoryBytes{};
        std::optional<double> energyImpact{};
        std::optional<std::int64_t> diskBytes{};
        std::optional<std::int64_t> networkBytes{};

        static constexpr auto fields = [] {
            using namespace Platform::Foundation;
            return fieldTable<TextEquality::exact>(field("cpu_percent", &Usage::cpuPercent).omittedWhenAbsent(),
                                                   field("memory_bytes", &Usage::memoryBytes).omittedWhenAbsent(),
                                                   field("energy_impact", &Usage::energyImpact).omittedWhenAbsent(),
                                                   field("disk_bytes", &Usage::diskBytes).omittedWhenAbsent(),
                                                   field("network_bytes", &Usage::networkBytes).omittedWhenAbsent());
        }();
        template <std::same_as<Usage> Same>
        friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
    };

    /// A process named by its identifier.
    struct ProcessName {
        std::int64_t pid = 0;
        std::string name{};

        static constexpr auto fields = [] {
            using namespace Platform::Foundation;
            return fieldTable<TextEquality::exact>(field("pid", &ProcessName::pid), field("name", &ProcessName::name));
        }();
        template <std::same_as<ProcessName> Same>
        friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
    };

    // Details of the process behind an item. Only the pid and the child count are plain values;
    // every other member can be absent, and a reader has to cope with that.
    struct Process {
        // The system reuses these numbers, so a pid names a process only while it runs. Look at
        // startedAt as well before treating two records as the same process.
        std::int64_t pid = 0;
        std::optional<std::string> user{};
        // Just a pid and a name, so the chain of parents ends after one step. An optional Process
        // could not stand here, because std::optional needs a complete type and Process is still
        // being defined.
        std::optional<ProcessName> parent{};
        std::int64_t childCount = 0;
        std::optional<Platform::Foundation::Date> startedAt{};
        std::optional<std::string> executable{};
        /// launchd's reason for the process, as text.
        std::optional<std::string> launchdReason{};

        static constexpr auto fields = [] {
            using namespace Platform::Foundation;
            return fieldTable<TextEquality::exact>(
                field("pid", &Process::pid), field("user", &Process::user).omittedWhenAbsent(),
                field("parent", &Process::parent).omittedWhenAbsent(), field("child_count", &Process::childCount),
                field("started_at", &Process::startedAt).omittedWhenAbsent(),
                field("executable", &Process::executable).omittedWhenAbsent(),
                field("launchd_reason", &Process::launchdReason).omittedWhenAbsent());
        }();
        template <std::same_as<Process> Same>
        friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
    };

    /// An item's launch command.
    struct Launch {
        std::optional<std::string> program{};
        // Carries how many arguments there are, not their text. Absent differs from 0.
        std::optional<std::int64_t> argumentCount{};

        static constexpr auto fields = [] {
            using namespace Platform::Foundation;
            return fieldTable<TextEquality::exact>(field("program", &Launch::program).omittedWhenAbsent(),
                                                   field("argument_count", &Launch::argumentCount).omittedWhenAbsent());
        }();
        template <std::same_as<Launch> Same>
        friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
    };

    /// A login item or a background item.
    struct Item {
        enum class State { running, notRunning, notLoaded, unknown };
        // `unknown` is a state of its own and differs from an absent one: the first is written as
        // "unknown", the second leaves out the `state` key.
        friend constexpr auto rawValues(State) {
            return std::to_array<std::pair<State, std::string_view>>({
                {State::running, "running"},
                {State::notRunning, "not_running"},
                {State::notLoaded, "not_loaded"},
                {State::unknown, "unknown"},
            });
        }

        /// The row identifier that selection changes and removal name.
        std::string id{};
        std::string name{};
        // Separate from `id`, which every row has and which later calls use to name the row; this
        // one may be absent.
        std::optional<std::string> identifier{};
        std::optional<std::string> bundleID{};
        // Not optional, so an item without a path holds an empty string and still has its `path`
        // key.
        std::string path{};
        /// An empty list is kept and written.
        std::optional<std::vector<Need>> needs{};
        /// The job label.
        std::optional<std::string> label{};
        std::optional<State> state{};
        // An absent Usage leaves out the whole `usage` key, while a Usage without any figures is
        // still present and keeps that key with nothing under it.
        std::optional<Usage> usage{};
        std::optional<Process> process{};
        std::optional<Launch> launch{};

        static constexpr auto fields = [] {
            using namespace Platform::Foundation;
            return fieldTable<TextEquality::exact>(
                field("id", &Item::id), field("name", &Item::name),
                field("identifier", &Item::identifier).omittedWhenAbsent(),
                field("bundle_id", &Item::bundleID).omittedWhenAbsent(), field("path", &Item::path),
                field("needs", &Item::needs).omittedWhenAbsent(), field("label", &Item::label).omittedWhenAbsent(),
                field("state", &Item::state).omittedWhenAbsent(), field("usage", &Item::usage).omittedWhenAbsent(),
                field("process", &Item::process).omittedWhenAbsent(),
                field("launch", &Item::launch).omittedWhenAbsent());
        }();
        template <std::same_as<Item> Same>
        friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
    };

    /// The app a listing is about.
    struct Subject {
        std::string name{};
        std::optional<std::string> shortName{};
        std::optional<std::string> bundleID{};

        static constexpr auto fields = [] {
            using namespace Platform::Foundation;
            return fieldTable<TextEquality::exact>(field("name", &Subject::name),
                                                   field("short_name", &Subject::shortName).omittedWhenAbsent(),
                                                   field("bundle_id", &Subject::bundleID).omittedWhenAbsent());
        }();
        template <std::same_as<Subject> Same>
        friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
    };

    // Lets generic code ask the type for its kind without having an instance.
    static constexpr Kind staticKind = Kind::performance;

    std::int64_t schemaVersion = version;
    Kind kind = staticKind;
    /// Names the listing in later calls that change its selection or act on its rows.
    std::string listID{};
    /// Written to whole seconds.
    Platform::Foundation::Date listedAt{};
    // Covers everything unless set. It is not tied to which lists below are present, so code that
    // narrows the scope has to choose the lists as well.
    Scope scope = Scope::all;
    /// The text that narrowed the rows to one app or item.
    std::optional<std::string> query{};
    std::optional<Subject> subject{};
    // Shares Level's enum, so its text comes from the rawValues friend in Level, and a form added
    // there becomes available here too.
    std::optional<Level::Presentation> presentation{};
    std::optional<Scan::Step> step{};
    /// Always written, even when empty.
    std::vector<std::string> selectedIDs{};
    // Not optional, so a listing whose summary was never filled in still reports counts of zero.
    Summary summary{};
    /// Absent differs from empty, for all three lists.
    std::optional<std::vector<Task>> maintenanceTasks{};
    // Uses the same row type as backgroundItems. The list a row sits in is what tells a login item
    // from a background item, as Item has no member for it.
    std::optional<std::vector<Item>> loginItems{};
    std::optional<std::vector<Item>> backgroundItems{};
    /// Resource use of the background list as a whole.
    std::optional<Usage> backgroundUsage{};

    // This is the list to update when a member is added: it needs the key, the member pointer and,
    // for an optional whose key should vanish, omittedWhenAbsent().
    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::exact>(
            field("schema_version", &Performance::schemaVersion), field("kind", &Performance::kind),
            field("list_id", &Performance::listID), field("listed_at", &Performance::listedAt),
            field("scope", &Performance::scope), field("query", &Performance::query).omittedWhenAbsent(),
            field("subject", &Performance::subject).omittedWhenAbsent(),
            field("presentation", &Performance::presentation).omittedWhenAbsent(),
            field("step", &Performance::step).omittedWhenAbsent(), field("selected_ids", &Performance::selectedIDs),
            field("summary", &Performance::summary),
            field("maintenance_tasks", &Performance::maintenanceTasks).omittedWhenAbsent(),
            field("login_items", &Performance::loginItems).omittedWhenAbsent(),
            field("background_items", &Performance::backgroundItems).omittedWhenAbsent(),
            field("background_usage", &Performance::backgroundUsage).omittedWhenAbsent());
    }();
    // Dates compare exactly although listedAt is written to whole seconds, so two listings alike
    // but for times of 10.2 s and 10.7 s are unequal. A listing read back from its written form
    // can likewise differ from the one in memory.
    template <std::same_as<Performance> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

} // namespace AgentAbilitiesCore::ResultSchemaV2

// The standard library already hashes enums. An explicit specialisation like this one replaces
// that, so it has to be declared before anything first uses the hash for the type.
template <>
struct std::hash<AgentAbilitiesCore::ResultSchemaV2::Performance::Scope>
    : AgentAbilitiesCore::ResultSchemaV2::RawValueHash {};
template <>
struct std::hash<AgentAbilitiesCore::ResultSchemaV2::Performance::Need>
    : AgentAbilitiesCore::ResultSchemaV2::RawValueHash {};
template <>
struct std::hash<AgentAbilitiesCore::ResultSchemaV2::Performance::Task::NotApplicable>
    : AgentAbilitiesCore::ResultSchemaV2::RawValueHash {};
template <>
struct std::hash<AgentAbilitiesCore::ResultSchemaV2::Performance::Item::State>
    : AgentAbilitiesCore::ResultSchemaV2::RawValueHash {};
// Structs have no hash by default, so each struct with a table gets a specialisation. Unordered
// containers rely on equal values having equal hashes, so a change to how a struct compares has to
// keep its hash in step.
template <>
struct std::hash<AgentAbilitiesCore::ResultSchemaV2::Performance::Summary>
    : Platform::Foundation::FieldTableHash<AgentAbilitiesCore::ResultSchemaV2::Performance::Summary> {};
template <>
struct std::hash<AgentAbilitiesCore::ResultSchemaV2::Performance::Task>
    : Platform::Foundation::FieldTableHash<AgentAbilitiesCore::ResultSchemaV2::Performance::Task> {};
template <>
struct std::hash<AgentAbilitiesCore::ResultSchemaV2::Performance::Usage>
    : Platform::Foundation::FieldTableHash<AgentAbilitiesCore::ResultSchemaV2::Performance::Usage> {};
template <>
struct std::hash<AgentAbilitiesCore::ResultSchemaV2::Performance::ProcessName>
    : Platform::Foundation::FieldTableHash<AgentAbilitiesCore::ResultSchemaV2::Performance::ProcessName> {};
template <>
struct std::hash<AgentAbilitiesCore::ResultSchemaV2::Performance::Process>
    : Platform::Foundation::FieldTableHash<AgentAbilitiesCore::ResultSchemaV2::Performance::Process> {};
template <>
struct std::hash<AgentAbilitiesCore::ResultSchemaV2::Performance::Launch>
    : Platform::Foundation::FieldTableHash<AgentAbilitiesCore::ResultSchemaV2::Performance::Launch> {};
template <>
struct std::hash<AgentAbilitiesCore::ResultSchemaV2::Performance::Item>
    : Platform::Foundation::FieldTableHash<AgentAbilitiesCore::ResultSchemaV2::Performance::Item> {};
template <>
struct std::hash<AgentAbilitiesCore::ResultSchemaV2::Performance::Subject>
    : Platform::Foundation::FieldTableHash<AgentAbilitiesCore::ResultSchemaV2::Performance::Subject> {};
template <>
struct std::hash<AgentAbilitiesCore::ResultSchemaV2::Performance>
    : Platform::Foundation::FieldTableHash<AgentAbilitiesCore::ResultSchemaV2::Performance> {};
