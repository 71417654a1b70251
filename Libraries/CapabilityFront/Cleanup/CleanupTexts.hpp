#pragma once

#include <CapabilityFront/Cleanup/CleanupTreeLevel.hpp>
#include <CapabilityFront/Cleanup/CleanupTreeNode.hpp>
#include <CapabilityFront/Cleanup/CleanupTreeScan.hpp>

#include <AgentAbilitiesCore/Definitions/CleanupToolNames.hpp>
#include <AgentAbilitiesCore/Outputs/SizeText.hpp>

#include <Platform/Foundation/Date.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The plain-English renderings of cleanup trees the models read. Pure: no locale and no clock of their own; sizes
// are written only by the caller's format, characters counted as user-perceived characters, and no text ends
// with a line feed.
namespace CapabilityFront {

using AgentAbilitiesCore::CleanupToolNames;
using AgentAbilitiesCore::SizeFormat;

/// The separator between a title and its figures.
inline constexpr std::string_view titleSeparator = " \u2014 ";
/// Between the levels of a browsed path.
inline constexpr std::string_view pathSeparator = " \u203A ";

/// A user-visible name on one line and in double quotes, its backslashes, quotes and angle brackets escaped.
[[nodiscard]] std::string quotedName(std::string_view name);
/// "1 234 items", "1 item", "0 items".
[[nodiscard]] std::string countText(std::int64_t count, std::string_view noun);
/// "just now", "1 minute ago", "5 minutes ago"; whole minutes, a future date is "just now".
[[nodiscard]] std::string minutesAgoText(Platform::Foundation::Date since, Platform::Foundation::Date now);

/// The node's size and how much of it is ticked.
[[nodiscard]] std::string selectionPhrase(const CleanupTreeNode& node, const SizeFormat& format);
/// The node on one line after `indent`, ending with its node id unless nothing was found in it.
[[nodiscard]] std::string modelLine(const CleanupTreeNode& node, std::string_view indent, const SizeFormat& format);
/// The first three children on one line with how many more there are; none without children.
[[nodiscard]] std::optional<std::string> childrenPreview(const CleanupTreeNode& node, const SizeFormat& format);
/// The line for a node's folded rest.
[[nodiscard]] std::string moreLine(std::int64_t count, std::int64_t size, std::int64_t selectedSize,
                                   const SizeFormat& format);
/// The copy shown to the model: the first `keeping` children, the others folded into the rest record; long row
/// titles shortened, and the host-only fields cleared at every depth.
[[nodiscard]] CleanupTreeNode trimmed(const CleanupTreeNode& node, std::size_t keeping);
/// The most direct children of any category; 0 without categories.
[[nodiscard]] std::size_t largestCategoryChildCount(const CleanupTreeScan& scan);

/// The listing of one browsed level with its next steps.
[[nodiscard]] std::string modelText(const CleanupTreeLevel& level, const SizeFormat& format,
                                    const CleanupToolNames& names);
/// The last line of a level listing: the top-level hint, or the way back up through the crumbs.
[[nodiscard]] std::string backStepLine(const CleanupTreeLevel& level, const CleanupToolNames& names);

} // namespace CapabilityFront
