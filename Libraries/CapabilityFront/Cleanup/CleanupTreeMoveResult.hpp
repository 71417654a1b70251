/*
 * Describes what came of moving scan items to a destination, as a value that can be compared,
 * hashed and written as JSON. Each row carries its own outcome, so one result can mix moved and
 * refused items. Equality runs through the field tables, while the JSON keys are spelled
 * separately in the `encode` methods, so a new member has to be considered in both places.
 */
#pragma once

#include <AgentAbilitiesCore/Catalog/CapabilityFailure.hpp>
#include <AgentAbilitiesCore/Catalog/CleanupTreeCategory.hpp>

#include <Platform/Foundation/Coding.hpp>
#include <Platform/Foundation/Encoder.hpp>
#include <Platform/Foundation/FieldTable.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace CapabilityFront {

/// Where a move puts items.
enum class CleanupTreeMoveDestination { applications };

// The pair's text is both the JSON form and the input of the hash below, so each destination needs
// an entry.
constexpr auto rawValues(CleanupTreeMoveDestination) {
    return std::to_array<std::pair<CleanupTreeMoveDestination, std::string_view>>(
        {{CleanupTreeMoveDestination::applications, "applications"}});
}

// Kept by hand beside `rawValues`; a new destination has to be added to both.
inline constexpr std::array allCleanupTreeMoveDestinations{CleanupTreeMoveDestination::applications};

/// The destination's display name.
[[nodiscard]] constexpr std::string_view title(CleanupTreeMoveDestination) {
    // The argument is ignored, so a second destination would get this same title until the
    // function tells them apart.
    return "Applications";
}

/// What a move did, one row per node asked to move. JSON: the scan, the destination's raw value and the rows.
struct CleanupTreeMoveResult {
    struct Row {
        std::string nodeID{};
        std::string title{};
        std::int64_t size = 0;
        // Presence alone marks the row as not moved: even an empty string here makes `moved()`
        // false.
        std::optional<std::string> notMovedReason{};

        [[nodiscard]] bool moved() const noexcept { return !notMovedReason.has_value(); }

        void encode(Platform::Foundation::Encoder& encoder) const;

        // Stands below the members because a static initializer sees only what is declared before
        // it. A member left out of the table is ignored by `operator==`.
        static constexpr auto fields = [] {
            using namespace Platform::Foundation;
            return fieldTable<TextEquality::exact>(field("nodeID", &Row::nodeID), field("title", &Row::title),
                                                   field("size", &Row::size),
                                                   field("notMovedReason", &Row::notMovedReason).omittedWhenAbsent());
        }();
        // The constraint admits only operands that are exactly `Row`, so nothing converts
        // implicitly into a comparison.
        template <std::same_as<Row> Same>
        friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
    };

    /// Why a row whose app already exists at the destination stayed.
    static constexpr std::string_view existsReason = "Applications already has an app with this name.";
    /// The failure answered where moving is not offered.
    [[nodiscard]] static const AgentAbilitiesCore::CapabilityFailure& notMovedHere();

    std::string scanID{};
    CleanupTreeMoveDestination destination = CleanupTreeMoveDestination::applications;
    /// In the order asked.
    std::vector<Row> rows{};
    // Takes part in equality but not in the JSON, so two results with the same JSON can still
    // compare unequal.
    std::vector<AgentAbilitiesCore::CleanupTreeCategory> scanned{};

    void encode(Platform::Foundation::Encoder& encoder) const;

    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        using M = CleanupTreeMoveResult;
        return fieldTable<TextEquality::exact>(field("scanID", &M::scanID), field("destination", &M::destination),
                                               field("rows", &M::rows), field("scanned", &M::scanned));
    }();
    friend bool operator==(const CleanupTreeMoveResult& a, const CleanupTreeMoveResult& b) {
        return fields.equal(a, b);
    }
};

} // namespace CapabilityFront

template <> struct std::hash<CapabilityFront::CleanupTreeMoveDestination> {
    std::size_t operator()(CapabilityFront::CleanupTreeMoveDestination value) const noexcept {
        // Hashes the raw text rather than the enumerator's number, so reordering the enumerators
        // leaves the hash input unchanged.
        return std::hash<std::string_view>{}(Platform::Foundation::rawValue(value));
    }
};
template <>
struct std::hash<CapabilityFront::CleanupTreeMoveResult::Row>
    : Platform::Foundation::FieldTableHash<CapabilityFront::CleanupTreeMoveResult::Row> {};
template <>
struct std::hash<CapabilityFront::CleanupTreeMoveResult>
    : Platform::Foundation::FieldTableHash<CapabilityFront::CleanupTreeMoveResult> {};
