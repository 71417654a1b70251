#pragma once

#include <RuvoHarness/Engine/DeferredToolsConfig.hpp>
#include <RuvoHarness/Model/ConversationMessage.hpp>
#include <RuvoHarness/Model/HarnessPrompt.hpp>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace RuvoHarness {

/// The partition of one round: the tools the model may call and the catalogue listed in the reminder.
struct DeferredToolsResolution {
    bool isDeferringActive = false;
    std::set<std::string> callableToolNames;
    /// In the registry's order, descriptions already cut.
    std::vector<HarnessPrompt::DeferredTool> searchableTools;
};

/// Decides each round which tools go out in full and which are only listed behind the tool search. Used from
/// inside the query engine only, one call at a time.
class DeferredToolsResolver {
public:
    /// No configuration: deferral is off.
    explicit DeferredToolsResolver(std::optional<DeferredToolsConfig> config) : config_(std::move(config)) {}

    [[nodiscard]] const std::optional<DeferredToolsConfig>& config() const { return config_; }
    void setConfig(std::optional<DeferredToolsConfig> config) { config_ = std::move(config); }

    /// The partition of `tools` (name and description, in the registry's order). While deferral is inactive every
    /// name but "ToolSearch" is callable; while active "ToolSearch", the pinned tools and the names that tool
    /// search results in `transcript` (the whole transcript) unlocked are, and the others are listed with their
    /// descriptions cut to the limit in user-perceived characters, "…" marking a cut.
    [[nodiscard]] DeferredToolsResolution resolve(const std::vector<HarnessPrompt::DeferredTool>& tools,
                                                  const std::vector<ConversationMessage>& transcript) const;

private:
    std::optional<DeferredToolsConfig> config_;
};

} // namespace RuvoHarness
