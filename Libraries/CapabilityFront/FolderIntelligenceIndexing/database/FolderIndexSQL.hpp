#pragma once

#include <CapabilityFront/FolderIntelligenceIndexing/database/FolderAggregateScope.hpp>

#include <Platform/Foundation/Date.hpp>
#include <Platform/SQLite/Statement.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace CapabilityFront::FolderIndexSQL {

/// An SQL text with the values bound to its "?" placeholders, in order.
struct Statement {
    std::string text;
    Platform::SQLite::StatementArguments values;
};

/// An age band of the aggregates: its column suffix and its edges in seconds (none at the open ends).
struct AggregateBand {
    std::string_view suffix;
    std::optional<std::int64_t> lowerEdge;
    std::optional<std::int64_t> upperEdge;
};

/// The five bands in order: last6h, sixHoursToOneDay, oneToThreeDays, threeToSevenDays, older.
[[nodiscard]] const std::array<AggregateBand, 5>& aggregateBands();
/// The counter words of the band columns, in counter order.
inline constexpr std::array<std::string_view, 5> counterWords{"events", "writes", "deletes", "renames",
                                                              "bytes_written"};

/// The whole seconds of `now`, the only number written into an aggregate text; everything else is bound.
[[nodiscard]] std::int64_t floorSeconds(Platform::Foundation::Date now);

/// Per folder row in scope: the five bands, the active-day fractions and peak-to-mean ratios, and the folder's facts.
[[nodiscard]] Statement folderBandedAggregates(Platform::Foundation::Date now, const FolderAggregateScope& scope,
                                               bool orderedByPath);
/// Per anchor in scope: events, renames and bytes of the held buckets, and the bucket times with writes.
[[nodiscard]] Statement anchorEventMix(Platform::Foundation::Date now, const FolderAggregateScope& scope);
/// Per anchor in scope: the folder statement summed and averaged by anchor, ordered by anchor path.
[[nodiscard]] Statement anchorAggregates(Platform::Foundation::Date now, const FolderAggregateScope& scope);

/// A LIKE fragment of `text` for "ESCAPE '\\'": ASCII copied with "%", "_" and "\\" escaped, each run of other
/// scalars one "%" (the name search is coarse there and leaves the decision to the caller's predicate).
[[nodiscard]] std::string likeEscaped(std::string_view text);
[[nodiscard]] std::string likeEscaped(std::u32string_view scalars);

/// Three consecutive slices of `scalars`, cut at a = (n + 2) / 3 and b = a + (n - a + 1) / 2.
[[nodiscard]] std::array<std::u32string_view, 3> thirds(std::u32string_view scalars);

/// The condition that a folder's own name is close to `word`, with its values; none for fewer than 3 scalars.
[[nodiscard]] std::optional<Statement> closenessCondition(std::string_view word);

/// " AND NOT (...)" for each path: drops that path's row and every row below it, comparing through lower().
[[nodiscard]] Statement subtreeExclusion(const std::vector<std::string>& paths, std::string_view column);

} // namespace CapabilityFront::FolderIndexSQL
