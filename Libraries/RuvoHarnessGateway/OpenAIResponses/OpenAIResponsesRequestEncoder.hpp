#pragma once

#include <RuvoHarnessGateway/Clients/PromptCachingMode.hpp>
#include <RuvoHarnessGateway/Clients/ReasoningMode.hpp>

#include <RuvoHarness/Model/APIMessageRequest.hpp>

#include <optional>
#include <string>

namespace RuvoHarnessGateway {

/// Writes the JSON body of one responses request: keys sorted at every depth, "/" escaped. Records on the current
/// span whether explicit prompt caching was asked for and applied. Holds no mutable state.
class OpenAIResponsesRequestEncoder {
public:
    OpenAIResponsesRequestEncoder(PromptCachingMode promptCachingMode, ReasoningMode reasoning,
                                  std::optional<std::string> promptCacheKey)
        : promptCachingMode_(promptCachingMode), reasoning_(std::move(reasoning)),
          promptCacheKey_(std::move(promptCacheKey)) {}

    /// Throws only the JSON encoder's error (a number that is not finite).
    [[nodiscard]] std::string encode(const RuvoHarness::APIMessageRequest& request) const;

private:
    PromptCachingMode promptCachingMode_;
    ReasoningMode reasoning_;
    std::optional<std::string> promptCacheKey_;
};

} // namespace RuvoHarnessGateway
