#pragma once

#include <RuvoHarnessGateway/Clients/PromptCachingMode.hpp>
#include <RuvoHarnessGateway/Clients/ReasoningMode.hpp>

#include <RuvoHarness/Model/APIMessageRequest.hpp>

#include <string>

namespace RuvoHarnessGateway {

/// Writes the JSON body of one chat-completions request: keys sorted at every depth, "/" escaped. Holds no mutable
/// state.
class OpenAIRequestEncoder {
public:
    OpenAIRequestEncoder(PromptCachingMode promptCachingMode, bool includeUsageStreamOption, ReasoningMode reasoning)
        : promptCachingMode_(promptCachingMode), includeUsageStreamOption_(includeUsageStreamOption),
          reasoning_(std::move(reasoning)) {}

    /// Throws only the JSON encoder's error (a number that is not finite).
    [[nodiscard]] std::string encode(const RuvoHarness::APIMessageRequest& request) const;
    [[nodiscard]] RuvoHarness::JSONValue body(const RuvoHarness::APIMessageRequest& request) const;

    /// Whether cache markers go into the body for `model`: `inferFromModel` only for the vendor "Anthropic" exactly.
    [[nodiscard]] bool cachingApplies(const RuvoHarness::Model& model) const;

private:
    PromptCachingMode promptCachingMode_;
    bool includeUsageStreamOption_;
    ReasoningMode reasoning_;
};

} // namespace RuvoHarnessGateway
