#pragma once

#include <CapabilityFront/Cleanup/CleanupFailureReason.hpp>

#include <AgentAbilitiesCore/Catalog/CleanupTreeCategory.hpp>
#include <AgentAbilitiesCore/ResultSchema/Done.hpp>

#include <Platform/Foundation/Encoder.hpp>
#include <Platform/Foundation/FieldTable.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace CapabilityFront {

/// What a clean did. JSON: "kind" "cleanup_tree_clean", the scan, the bytes freed, whether it was stopped and the
/// outcomes; the rest reaches the model through the result document and the handlers' texts.
struct CleanupTreeCleanResult {
    /// The result for one module or part of the clean.
    struct Outcome {
        enum class Status { succeeded, partial, failed };
        friend constexpr auto rawValues(Status) {
            return std::to_array<std::pair<Status, std::string_view>>(
                {{Status::succeeded, "succeeded"}, {Status::partial, "partial"}, {Status::failed, "failed"}});
        }

        std::string title{};
        Status status = Status::succeeded;
        std::int64_t freed = 0;
        std::ptrdiff_t notRemovedCount = 0;
        std::int64_t notRemovedSize = 0;

        void encode(Platform::Foundation::Encoder& encoder) const;

        static constexpr auto fields = [] {
            using namespace Platform::Foundation;
            return fieldTable<TextEquality::exact>(
                field("title", &Outcome::title), field("status", &Outcome::status), field("freed", &Outcome::freed),
                field("notRemovedCount", &Outcome::notRemovedCount), field("notRemovedSize", &Outcome::notRemovedSize));
        }();
        template <std::same_as<Outcome> Same>
        friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
    };

    /// The rows of the apps named in the request, split into those removed and those left. No JSON form.
    struct NamedRows {
        struct Row {
            std::string title{};
            std::int64_t size = 0;

            static constexpr auto fields = [] {
                using namespace Platform::Foundation;
                return fieldTable<TextEquality::exact>(field("title", &Row::title), field("size", &Row::size));
            }();
            template <std::same_as<Row> Same>
            friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
        };

        std::vector<Row> removed{};
        std::vector<Row> left{};

        static constexpr auto fields = [] {
            using namespace Platform::Foundation;
            return fieldTable<TextEquality::exact>(field("removed", &NamedRows::removed),
                                                   field("left", &NamedRows::left));
        }();
        template <std::same_as<NamedRows> Same>
        friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
    };

    std::string scanID{};
    std::int64_t freed = 0;
    /// Stopped before it finished.
    bool wasStopped = false;
    /// In the engine's order.
    std::vector<Outcome> outcomes{};
    std::vector<std::string> failedNodeIDs{};
    /// In the engine's order, duplicates allowed.
    std::vector<CleanupFailureReason> reasons{};
    std::optional<std::string> failureDetails{};
    std::vector<AgentAbilitiesCore::CleanupTreeCategory> scanned{};
    std::optional<NamedRows> namedRows{};
    std::optional<AgentAbilitiesCore::ResultSchemaV2::Done> done{};
    /// Bytes freed per row, keyed by a text the engine names the row by.
    std::map<std::string, std::int64_t> freedRows{};

    /// A copy with these outcomes and no done record.
    [[nodiscard]] CleanupTreeCleanResult replacingOutcomes(std::vector<Outcome> outcomes) const;
    /// A copy that freed nothing: the total, every outcome and every row at 0; the done record stays.
    [[nodiscard]] CleanupTreeCleanResult withNothingFreed() const;

    void encode(Platform::Foundation::Encoder& encoder) const;

    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        using R = CleanupTreeCleanResult;
        return fieldTable<TextEquality::exact>(
            field("scanID", &R::scanID), field("freed", &R::freed), field("wasStopped", &R::wasStopped),
            field("outcomes", &R::outcomes), field("failedNodeIDs", &R::failedNodeIDs), field("reasons", &R::reasons),
            field("failureDetails", &R::failureDetails).omittedWhenAbsent(), field("scanned", &R::scanned),
            field("namedRows", &R::namedRows).omittedWhenAbsent(), field("done", &R::done).omittedWhenAbsent(),
            field("freedRows", &R::freedRows));
    }();
    friend bool operator==(const CleanupTreeCleanResult& a, const CleanupTreeCleanResult& b) {
        return fields.equal(a, b);
    }
};

} // namespace CapabilityFront

template <>
struct std::hash<CapabilityFront::CleanupTreeCleanResult::Outcome>
    : Platform::Foundation::FieldTableHash<CapabilityFront::CleanupTreeCleanResult::Outcome> {};
template <>
struct std::hash<CapabilityFront::CleanupTreeCleanResult::NamedRows::Row>
    : Platform::Foundation::FieldTableHash<CapabilityFront::CleanupTreeCleanResult::NamedRows::Row> {};
template <>
struct std::hash<CapabilityFront::CleanupTreeCleanResult::NamedRows>
    : Platform::Foundation::FieldTableHash<CapabilityFront::CleanupTreeCleanResult::NamedRows> {};
template <>
struct std::hash<CapabilityFront::CleanupTreeCleanResult>
    : Platform::Foundation::FieldTableHash<CapabilityFront::CleanupTreeCleanResult> {};
