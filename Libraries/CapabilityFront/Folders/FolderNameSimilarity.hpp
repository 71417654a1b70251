#pragma once

#include <CapabilityFront/Folders/FolderName.hpp>

#include <compare>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Which folder names are close enough to a request to be offered when nothing carries its name. Only the request's
// own name is compared, never its outer pieces.
namespace CapabilityFront::FolderNameSimilarity {

/// The most suggestions `similar` gives.
inline constexpr std::size_t limit = 5;
/// Fewest characters both names need before they are compared at all.
inline constexpr std::size_t shortestName = 3;

/// How a candidate is close, better first.
enum class Closeness { holds = 0, typo = 1 };

/// None when the candidate is not close: too short, equal after folding, or too many edits apart. A candidate that
/// contains the own name or is contained in it `holds`; else up to 2 edits (1 when the longer has 5 characters or
/// fewer) make a `typo`.
[[nodiscard]] std::optional<Closeness> closeness(std::string_view candidate, const FolderName& name);
[[nodiscard]] bool isClose(std::string_view candidate, const FolderName& name);
/// Up to `limit` close candidates, each as written, the first of each folded form only: `holds` first, then the
/// localized order.
[[nodiscard]] std::vector<std::string> similar(const FolderName& name, const std::vector<std::string>& candidates);

/// The Levenshtein distance over user-perceived characters, without transpositions.
[[nodiscard]] std::size_t editDistance(std::string_view a, std::string_view b);

/// The order file browsers show names in for the user's locale, then code points, so that texts the collation
/// calls equal still come in a fixed order.
[[nodiscard]] std::strong_ordering localizedOrder(std::string_view a, std::string_view b);
/// Bytes that order as `localizedOrder` does, apart from its final code-point step.
[[nodiscard]] std::string localizedSortKey(std::string_view text);

} // namespace CapabilityFront::FolderNameSimilarity
