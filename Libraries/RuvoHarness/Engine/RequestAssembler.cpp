/*
 * Builds one model request in two steps: makeRoundContext composes the system prompt and prices it
 * in tokens, and makeRequest then reads that prompt, price and tool partition from the
 * RoundContext. The messages pass through compaction, a cut to the room left in the window and a
 * sanitiser, in that order. Both methods are const; what changes between rounds comes in through
 * the arguments.
 */
#include <RuvoHarness/Engine/RequestAssembler.hpp>

#include <RuvoHarness/Engine/ContextFit.hpp>
#include <RuvoHarness/Engine/TokenEstimator.hpp>
#include <RuvoHarness/Model/ConversationMessageSanitizer.hpp>
#include <RuvoHarness/Model/HarnessPrompt.hpp>
#include <RuvoHarness/Tools/BaseTool.hpp>

namespace RuvoHarness {

RoundContext RequestAssembler::makeRoundContext(const TurnSettings& settings,
                                                const DeferredToolsResolution& partition) const {
    std::vector<std::string> parts;
    if (prependAgentNotePreamble_) {
        parts.emplace_back(HarnessPrompt::systemPromptPreamble);
    }
    if (settings.systemPrompt && !settings.systemPrompt->empty()) {
        parts.push_back(*settings.systemPrompt);
    }
    if (!partition.searchableTools.empty()) {
        parts.push_back(HarnessPrompt::deferredToolsSuffix(partition.searchableTools));
    }
    std::optional<std::string> systemPrompt;
    if (!parts.empty()) {
        systemPrompt.emplace();
        for (const auto& part : parts) {
            // The separator goes in only once some text is there, so parts "A" and "B" give
            // "A\n\nB" and a single part stays bare.
            if (!systemPrompt->empty()) {
                *systemPrompt += "\n\n";
            }
            *systemPrompt += part;
        }
    }
    // The estimate has to be taken before the next statement moves the prompt away.
    const std::int64_t tokens = systemPrompt ? TokenEstimator::estimate(*systemPrompt) : 0;
    return RoundContext{settings, partition, std::move(systemPrompt), tokens};
}

APIMessageRequest RequestAssembler::makeRequest(const std::vector<ConversationMessage>& messages,
                                                const RoundContext& round, ConversationCompactor& compactor) const {
    std::vector<JSONValue> schemas;
    for (const auto& tool : toolRegistry_->list()) {
        if (round.partition.callableToolNames.contains(tool->name())) {
            schemas.push_back(tool->apiSchema());
        }
    }

    const TurnSettings& settings = round.settings;
    const CompactionContext context{settings.model, round.systemPromptTokens, settings.maxTokens, 0};
    const std::int64_t threshold =
        settings.compactorConfig.summarizationThreshold(settings.model.contextWindow(), settings.maxTokens);
    CompactionResult fitted = compactor.compact(messages, context);
    // A size equal to the threshold also crops: with a threshold of 1000, 999 keeps the pruned
    // messages and 1000 does not. The crop starts again from the given messages, not from the
    // pruned ones.
    if (fitted.newTokens >= threshold) {
        fitted = compactor.crop(messages, context);
    }
    // The schemas are priced only here; the compaction context carries just the prompt's tokens,
    // so this room can be tighter than what compaction worked with.
    const std::int64_t room = ContextFit::messageRoom(settings.model, settings.maxTokens,
                                                      round.systemPromptTokens + ContextFit::schemaTokens(schemas));
    std::vector<ConversationMessage> sent =
        ContextFit::cutToFit(std::move(fitted.messages), room, settings.model.vendor());

    // Sanitising comes after the cut, so it works on the very messages that remain to be sent.
    return APIMessageRequest{settings.model,     ConversationMessageSanitizer::sanitize(sent),
                             round.systemPrompt, settings.maxTokens,
                             std::move(schemas), ToolChoice::auto_()};
}

} // namespace RuvoHarness
