#pragma once

#include <CapabilityFront/FolderIntelligenceEngine/RelatedTool.hpp>

#include <AgentAbilitiesCore/Catalog/CapabilityCatalog.hpp>
#include <AgentAbilitiesCore/Catalog/CapabilityID.hpp>
#include <AgentAbilitiesCore/Definitions/CleanupToolNames.hpp>
#include <AgentAbilitiesCore/Definitions/ToolHost.hpp>

#include <Platform/Foundation/Date.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The small texts every folder answer is made of. Model-facing: user-chosen names enter them Markdown-escaped.
namespace CapabilityFront::FolderTexts {

/// `n` with a "," every three digits, whatever the locale: "1,234,567", "-1,234".
[[nodiscard]] std::string countText(std::int64_t n);
/// Bytes in powers of 1000: "999 B", "1.5 MB", "1500.0 TB".
[[nodiscard]] std::string sizeWords(std::int64_t bytes);
/// The sentence on protected data the index did not count; empty for 0 and below.
[[nodiscard]] std::string uncountedNote(std::int64_t bytes);
/// The UTC calendar day, "2025-03-07".
[[nodiscard]] std::string dayText(Platform::Foundation::Date date);
/// The escaped name in double quotes (inner quotes backslashed), then " in " and the quoted parent when given.
[[nodiscard]] std::string quotedFolderName(std::string_view name, const std::optional<std::string>& parent);

/// Which capability of one catalog does the work of each identifier, worked out once so that answers need not
/// search the catalog per related tool.
class RelatedCapabilities {
public:
    explicit RelatedCapabilities(const AgentAbilitiesCore::CapabilityCatalog& catalog);
    /// The catalog's capability for `id`, or none; also none for a text that is not a capability identifier.
    [[nodiscard]] std::optional<AgentAbilitiesCore::CapabilityID> replacement(std::string_view id) const;

private:
    std::map<std::string, AgentAbilitiesCore::CapabilityID, std::less<>> replacements_;
};

/// A related tool the host can name: a module by its plain name, or the catalog's capability that does the
/// tool's work.
struct NamedRelated {
    std::variant<AgentAbilitiesCore::CapabilityID, std::string> target;
    std::string reason;
};
/// The related tools the host can name, in order; a tool id that is not a capability identifier or that the
/// catalog has nothing for is left out.
[[nodiscard]] std::vector<NamedRelated> namedRelated(std::span<const RelatedTool> related,
                                                     const RelatedCapabilities& capabilities);
/// " Related: entry (reason); entry (reason)." or empty when nothing can be named.
[[nodiscard]] std::string relatedSentence(std::span<const RelatedTool> related,
                                          const AgentAbilitiesCore::CleanupToolNames& toolNames,
                                          const AgentAbilitiesCore::CapabilityCatalog& catalog,
                                          AgentAbilitiesCore::ToolHost host);
/// The same with the catalog's capabilities worked out before.
[[nodiscard]] std::string relatedSentence(std::span<const RelatedTool> related,
                                          const AgentAbilitiesCore::CleanupToolNames& toolNames,
                                          const RelatedCapabilities& capabilities, AgentAbilitiesCore::ToolHost host);

/// "| " + cells joined with " | " + " |".
[[nodiscard]] std::string tableLine(std::span<const std::string> cells);

} // namespace CapabilityFront::FolderTexts
