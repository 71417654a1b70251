#pragma once

#include <CapabilityFront/Cleanup/CleanupTreeLevel.hpp>
#include <CapabilityFront/Cleanup/CleanupTreeNode.hpp>
#include <CapabilityFront/Cleanup/CleanupTreeScan.hpp>

#include <AgentAbilitiesCore/Outputs/CleanupResultsCard.hpp>
#include <AgentAbilitiesCore/Outputs/SizeText.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A scan or one level of it as the results card the skill host's model shows unchanged, and that card as a
// Markdown table. Pure functions.
namespace CapabilityFront {

/// `text` safe inside Markdown: each character starting with a line break becomes one space, and each of
/// \ ` * _ { } [ ] ( ) < > # + - . ! | ~ standing alone as a character gets a backslash in front.
[[nodiscard]] std::string markdownEscaped(std::string_view text);

/// A tree node's mark as a card row's.
[[nodiscard]] AgentAbilitiesCore::CleanupResultsCard::Mark cardMark(CleanupTreeNode::Mark mark);

/// How many children a card lists under one node before it folds the others into one rest row.
inline constexpr std::size_t cardChildRows = 10;

/// The first children of `node` as rows at `indent`, then one rest row for the hidden ones and the node's rest.
[[nodiscard]] std::vector<AgentAbilitiesCore::CleanupResultsCard::Row> cardRows(const CleanupTreeNode& node,
                                                                                std::int64_t indent);
/// The level's node titled by its path (by the scan totals at the top), its children as rows.
[[nodiscard]] AgentAbilitiesCore::CleanupResultsCard levelCard(const CleanupTreeLevel& level);
/// Every category of the scan with its first rows below.
[[nodiscard]] AgentAbilitiesCore::CleanupResultsCard scanCard(const CleanupTreeScan& scan);

[[nodiscard]] std::string cardTitleText(const AgentAbilitiesCore::CleanupResultsCard::Title& title,
                                        const AgentAbilitiesCore::SizeFormat& sizes);
[[nodiscard]] std::string cardRowLine(const AgentAbilitiesCore::CleanupResultsCard::Row& row,
                                      const AgentAbilitiesCore::SizeFormat& sizes);
/// The bold title, an empty line, the header, the separator and one line per row; empty rows left out.
[[nodiscard]] std::string cardTable(const AgentAbilitiesCore::CleanupResultsCard& card,
                                    const AgentAbilitiesCore::SizeFormat& sizes);

/// A node row of size 0 without children; rest rows are never empty.
[[nodiscard]] bool isEmptyRow(const AgentAbilitiesCore::CleanupResultsCard::Row& row);
/// Every row is empty, or there is none.
[[nodiscard]] bool showsNothing(const AgentAbilitiesCore::CleanupResultsCard& card);

} // namespace CapabilityFront
