#pragma once

#include <RuvoHarness/Engine/CompactorConfig.hpp>
#include <RuvoHarness/Engine/ConversationCompactor.hpp>
#include <RuvoHarness/Engine/DeferredToolsResolver.hpp>
#include <RuvoHarness/Model/APIMessageRequest.hpp>
#include <RuvoHarness/Model/Model.hpp>
#include <RuvoHarness/Tools/ToolProviding.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace RuvoHarness {

/// The settings one turn runs with, captured when it starts.
struct TurnSettings {
    Model model;
    /// The caller's prompt, before composition.
    std::optional<std::string> systemPrompt;
    std::int64_t maxTokens = 0;
    std::int64_t maxTurns = 0;
    CompactorConfig compactorConfig;
};

/// What one round fixes: the settings, the tool partition and the composed system prompt with its estimate.
struct RoundContext {
    TurnSettings settings;
    DeferredToolsResolution partition;
    /// Absent when there is nothing to say.
    std::optional<std::string> systemPrompt;
    /// 0 when the prompt is absent.
    std::int64_t systemPromptTokens = 0;
};

/// Builds each round's context and model request; keeps nothing between rounds and never changes the transcript.
class RequestAssembler {
public:
    RequestAssembler(std::shared_ptr<ToolProviding> toolRegistry, bool prependAgentNotePreamble)
        : toolRegistry_(std::move(toolRegistry)), prependAgentNotePreamble_(prependAgentNotePreamble) {}

    /// The system prompt is the preamble (when asked for), the caller's prompt (when not empty) and the
    /// deferred-tools reminder (when anything is searchable), joined with a blank line; absent when none is there.
    [[nodiscard]] RoundContext makeRoundContext(const TurnSettings& settings,
                                                const DeferredToolsResolution& partition) const;

    /// The request of a round over `messages` (the transcript from its last checkpoint on): the schemas of the
    /// callable tools in registry order; the messages pruned, or, when the pruned size is not below the
    /// summarisation threshold, the given messages cropped; then cut to fit the window (`ContextFit`) and sanitised;
    /// tool choice `auto`.
    [[nodiscard]] APIMessageRequest makeRequest(const std::vector<ConversationMessage>& messages,
                                                const RoundContext& round, ConversationCompactor& compactor) const;

private:
    std::shared_ptr<ToolProviding> toolRegistry_;
    bool prependAgentNotePreamble_;
};

} // namespace RuvoHarness
