#pragma once

#include <CapabilityFront/FolderIntelligenceEngine/Confidence.hpp>
#include <CapabilityFront/FolderIntelligenceEngine/Owner.hpp>
#include <CapabilityFront/FolderIntelligenceEngine/RelatedTool.hpp>
#include <CapabilityFront/Folders/FolderTexts.hpp>

#include <AgentAbilitiesCore/ResultSchema/Folders.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// What the index overview tools (dormant space, app footprint, Mac profile, recent changes) say alike.
namespace CapabilityFront::OverviewAnswerTexts {

/// App names by bundle identifier, looked up once per call.
using AppNames = std::unordered_map<std::string, std::string>;
/// The host's lookup of an app's display name; called from pool threads.
using AppName = std::function<std::optional<std::string>(const std::string& bundleID)>;

/// One `appName` call per identifier; the identifiers it names.
[[nodiscard]] AppNames lookedUp(const std::unordered_set<std::string>& bundleIDs, const AppName& appName);
/// Adds the bundle identifier of an app owner.
void collect(std::unordered_set<std::string>& bundleIDs, const std::optional<Owner>& owner);

/// "1 folder", "0 folders", "2,534 folders".
[[nodiscard]] std::string countWords(std::int64_t count, std::string_view noun);
/// "sure", "fairly sure", "unsure".
[[nodiscard]] std::string_view confidenceWords(Confidence confidence);
/// An owner as the dormant and recent answers word it: the escaped app name or "an app", "macOS", or the removed
/// app's hint.
[[nodiscard]] std::string ownerWords(const Owner& owner, const AppNames& names);
/// The document's owner: an app with the looked-up name (none without one), a removed app or macOS, unnamed.
[[nodiscard]] std::optional<AgentAbilitiesCore::ResultSchemaV2::Folders::Owner>
documentOwner(const std::optional<Owner>& owner, const AppNames& names);
/// The related tools the host can name, tools by their raw identifier without prefix.
[[nodiscard]] std::vector<AgentAbilitiesCore::ResultSchemaV2::Folders::Related>
documentRelated(std::span<const RelatedTool> related, const FolderTexts::RelatedCapabilities& capabilities);
[[nodiscard]] AgentAbilitiesCore::ResultSchemaV2::Folders::Confidence documentConfidence(Confidence confidence);

/// `pieces` joined by `separator`.
[[nodiscard]] std::string joined(std::span<const std::string> pieces, std::string_view separator);
/// The lines joined by line feeds, none at the end.
[[nodiscard]] std::string lines(std::span<const std::string> lines);

} // namespace CapabilityFront::OverviewAnswerTexts
