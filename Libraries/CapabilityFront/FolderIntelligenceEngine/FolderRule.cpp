/*
 * Links a folder's facts to the tools and modules worth suggesting for it. Small predicates test
 * owner, archetype, size and file count, and a constant table pairs them with a target and a
 * reason. Matching walks that table from top to bottom and keeps the first three hits, so the
 * order of the rows decides what is dropped.
 */
#include <CapabilityFront/FolderIntelligenceEngine/FolderRule.hpp>

#include <cstdint>
#include <string>
#include <variant>

namespace CapabilityFront {
namespace {

using FolderInsightServiceAPI::FolderFacts;
using FolderInsightServiceAPI::FolderPrediction;

// A decimal gigabyte and a thousand files, both inclusive.
constexpr std::int64_t largeFolderBytes = 1'000'000'000;
constexpr std::ptrdiff_t manyFiles = 1'000;

// An absent archetype matches no name; the comparison is exact and case-sensitive.
bool archetypeIs(const FolderFacts& facts, std::string_view name) {
    return facts.archetypeName() && *facts.archetypeName() == name;
}

bool leftByRemovedApp(const FolderFacts& facts) {
    return facts.owner() && std::holds_alternative<FolderPrediction::Owner::RemovedApp>(facts.owner()->value());
}

bool churns(const FolderFacts& facts) {
    return archetypeIs(facts, "cleanup_churn");
}

bool largeAndRarelyChanged(const FolderFacts& facts) {
    return (archetypeIs(facts, "dormant_store") || archetypeIs(facts, "large_store")) &&
           facts.totalSizeBytes() >= largeFolderBytes;
}

// Unlike the rule for large, rarely changed folders, this one also accepts "warm_regular" and
// looks at the file count, not the bytes.
bool manyFilesLikelyCopied(const FolderFacts& facts) {
    return (archetypeIs(facts, "warm_regular") || archetypeIs(facts, "dormant_store") ||
            archetypeIs(facts, "large_store")) &&
           facts.fileCount() >= manyFiles;
}

// Needs no archetype or owner, so it also serves folders without a prediction.
bool large(const FolderFacts& facts) {
    return facts.totalSizeBytes() >= largeFolderBytes;
}

// Row order is priority. A "dormant_store" of 2,000,000,000 bytes and 5,000 files left by a
// removed app matches rows one, three, four and five; the cut to three drops "Span View".
constexpr std::array<FolderRule, 5> table{{
    {leftByRemovedApp, FolderRule::TargetCase::tool, "scan_app_leftovers", "may be left by a removed app"},
    {churns, FolderRule::TargetCase::tool, "scan_junk", "holds files that come and go, like caches"},
    {largeAndRarelyChanged, FolderRule::TargetCase::module, "Heap View",
     "large and rarely changed; see its Large & Old Files"},
    {manyFilesLikelyCopied, FolderRule::TargetCase::tool, "scan_duplicates",
     "many files; copies are common in folders like this"},
    {large, FolderRule::TargetCase::module, "Span View", "see what inside takes the space"},
}};

} // namespace

// Copies the table's string views into strings, so the result owns its text.
RelatedTool FolderRule::tool() const {
    auto target = targetCase_ == TargetCase::tool ? RelatedTool::Target::tool(std::string(target_))
                                                  : RelatedTool::Target::module(std::string(target_));
    return RelatedTool(std::move(target), std::string(reason_));
}

const std::array<FolderRule, 5>& FolderRule::rules() {
    return table;
}

std::vector<RelatedTool> FolderRule::relatedTools(const FolderFacts& facts) {
    std::vector<RelatedTool> tools;
    // Every rule is evaluated; the cut to three keeps table order as the priority.
    for (const auto& rule : table) {
        if (rule.matches(facts) && tools.size() < 3) {
            tools.push_back(rule.tool());
        }
    }
    return tools;
}

// The rules read only owner, archetype, total size and file count, and these come from the
// overview. The zeros and empty values fill what an overview folder lacks; a new rule that reads
// one of those would see them as empty here.
FolderFacts FolderRule::facts(const FolderInsightServiceAPI::OverviewFolder& folder) {
    return FolderFacts(folder.folderID(), folder.displayName(), folder.totalSizeBytes(), folder.fileCount(), 0,
                       {folder.activity()}, folder.lastActivityAt(), std::nullopt, folder.hasPrediction(),
                       folder.coldness(), folder.archetypeName(), folder.owner(), folder.isPredictionStale(),
                       folder.fileTypes(), std::nullopt, folder.oldestFileModifiedAt(), folder.newestFileModifiedAt(),
                       0, {}, std::nullopt);
}

} // namespace CapabilityFront
