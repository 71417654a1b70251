#pragma once

#include <AgentAbilitiesCore/ResultSchema/ConfirmationBlock.hpp>
#include <AgentAbilitiesCore/ResultSchema/Scan.hpp>

#include <RSkillContractCore/JSONValue.hpp>

#include <Platform/Concurrency/ActorLock.hpp>
#include <Platform/SkillServer/ToolCallContext.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace SparrowickRSkill {

/// What the worker's answers taught about each scan (confirmation blocks, node titles and sizes, guided steps),
/// and the clean and move questions written from it.
class CleanupConfirmation {
public:
    using Block = AgentAbilitiesCore::ResultSchemaV2::ConfirmationBlock;
    using JSONValue = RSkillContractCore::JSONValue;

    struct Row {
        std::string title;
        std::int64_t sizeBytes = 0;
        friend bool operator==(const Row&, const Row&) = default;
    };

    /// Cleanup group key → the words the question uses for it.
    static const std::array<std::pair<std::string_view, std::string_view>, 16> groupPhrases;

    /// Learns rows, the step and the block of a served result's structured value.
    void record(const JSONValue& structured);
    /// The stored block of the arguments' `scan_id` when its `selection_version` equals theirs exactly.
    [[nodiscard]] std::optional<Block> block(const JSONValue& arguments);
    /// Forwarded arguments, or none when the user did not allow the clean. The prompt runs with the actor free.
    [[nodiscard]] std::optional<JSONValue>
    confirmClean(JSONValue arguments, const Platform::SkillServer::ToolCallContext::PromptFunction& prompt);
    [[nodiscard]] bool suggestsSmallerSelection(const JSONValue& arguments);
    [[nodiscard]] bool isCleanedInSteps(const JSONValue& arguments);
    [[nodiscard]] std::string moveQuestionMessage(const JSONValue& arguments);

    void storeBlock(const std::string& scanID, Block block);
    void removeBlock(const std::string& scanID);

    /// The message of the clean question, or none when no top-level row is selected.
    [[nodiscard]] static std::optional<std::string> questionMessage(const Block& block);
    [[nodiscard]] static std::string
    removalMessage(const std::vector<AgentAbilitiesCore::ResultSchemaV2::UninstalledApp>& apps,
                   std::int64_t totalBytes);
    [[nodiscard]] static std::string
    updateMessage(const std::vector<AgentAbilitiesCore::ResultSchemaV2::UpdatedApp>& apps);
    /// None when there are no groups or a key is not in the table.
    [[nodiscard]] static std::optional<std::string> groupPhrase(const std::vector<std::string>& groups,
                                                                const std::vector<std::string>& apps);
    /// The block a scan, level or failure (its current scan) document carries.
    [[nodiscard]] static std::optional<Block> blockFromBrowse(const JSONValue& structured);

private:
    [[nodiscard]] std::optional<Block> blockLocked(const JSONValue& arguments) const;

    Platform::Concurrency::ActorLock lock_;
    // All guarded by lock_, keyed by scan identifier.
    std::unordered_map<std::string, Block> blocks_;
    std::unordered_map<std::string, std::unordered_map<std::string, Row>> rows_;
    std::unordered_map<std::string, AgentAbilitiesCore::ResultSchemaV2::Scan::Step> steps_;
};

} // namespace SparrowickRSkill
