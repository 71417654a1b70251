#pragma once

#include <AgentAbilitiesCore/ResultSchema/ConfirmationBlock.hpp>
#include <AgentAbilitiesCore/ResultSchema/PermissionNotice.hpp>
#include <AgentAbilitiesCore/ResultSchema/ResultSchemaV2.hpp>
#include <AgentAbilitiesCore/ResultSchema/TreeNode.hpp>

#include <Platform/Foundation/Date.hpp>
#include <Platform/Foundation/FieldTable.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace AgentAbilitiesCore::ResultSchemaV2 {

/// The result of one scan of the host cleaner (kind "scan").
struct Scan {
    /// The position of a document in a guided run of several steps.
    struct Step {
        /// Counted from 1.
        std::ptrdiff_t index = 1;
        /// Never smaller than `index`.
        std::ptrdiff_t count = 1;
        /// The same in every document of one run; absent when no runs are recorded.
        std::optional<std::string> runID{};

        static constexpr auto fields = [] {
            using namespace Platform::Foundation;
            return fieldTable<TextEquality::exact>(field("index", &Step::index), field("count", &Step::count),
                                                   field("run_id", &Step::runID).omittedWhenAbsent());
        }();
        template <std::same_as<Step> Same>
        friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
    };

    static constexpr Kind staticKind = Kind::scan;

    std::int64_t schemaVersion = version;
    Kind kind = staticKind;
    std::string scanID{};
    Platform::Foundation::Date scannedAt{};
    /// Whole minutes from `scannedAt` to when the document was made (`minutesAgo`).
    std::ptrdiff_t scannedMinutesAgo = 0;
    std::int64_t totalSizeBytes = 0;
    /// Bytes currently selected for removal.
    std::int64_t selectedSizeBytes = 0;
    std::ptrdiff_t itemCount = 0;
    /// The top-level nodes with the children the producer includes.
    std::vector<TreeNode> categories{};
    std::vector<PermissionNotice> permissions{};
    std::optional<ConfirmationBlock> confirmation{};
    /// Present only when every category the scan covered belongs to one module.
    std::optional<Module> module{};
    std::optional<AppFilters> appFilters{};
    std::optional<Step> step{};

    /// Whole minutes from `scannedAt` to `now`, truncated; 0 below one minute and for a scan dated in the future.
    [[nodiscard]] static std::ptrdiff_t minutesAgo(Platform::Foundation::Date scannedAt,
                                                   Platform::Foundation::Date now);

    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::exact>(
            field("schema_version", &Scan::schemaVersion), field("kind", &Scan::kind), field("scan_id", &Scan::scanID),
            field("scanned_at", &Scan::scannedAt), field("scanned_minutes_ago", &Scan::scannedMinutesAgo),
            field("total_size_bytes", &Scan::totalSizeBytes), field("selected_size_bytes", &Scan::selectedSizeBytes),
            field("item_count", &Scan::itemCount), field("categories", &Scan::categories),
            field("permissions", &Scan::permissions), field("confirmation", &Scan::confirmation).omittedWhenAbsent(),
            field("module", &Scan::module).omittedWhenAbsent(),
            field("app_filters", &Scan::appFilters).omittedWhenAbsent(),
            field("step", &Scan::step).omittedWhenAbsent());
    }();
    template <std::same_as<Scan> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

} // namespace AgentAbilitiesCore::ResultSchemaV2

template <>
struct std::hash<AgentAbilitiesCore::ResultSchemaV2::Scan::Step>
    : Platform::Foundation::FieldTableHash<AgentAbilitiesCore::ResultSchemaV2::Scan::Step> {};
template <>
struct std::hash<AgentAbilitiesCore::ResultSchemaV2::Scan>
    : Platform::Foundation::FieldTableHash<AgentAbilitiesCore::ResultSchemaV2::Scan> {};
