#pragma once

#include <RuvoHarness/Model/APIErrorMapping.hpp>

#include <memory>

namespace RuvoHarnessGateway {

/// Reads an Anthropic error body so that 401, 403 and 429 report the provider's message instead of the raw body,
/// then lets a `DefaultAPIErrorMapper` decide.
class AnthropicAPIErrorMapper final : public RuvoHarness::APIErrorMapping {
public:
    AnthropicAPIErrorMapper();

    [[nodiscard]] RuvoHarness::APIErrorClassification
    classify(const RuvoHarness::APIHTTPFailure& failure) const override;

private:
    std::shared_ptr<const RuvoHarness::APIErrorMapping> apiErrorMapper_;
};

} // namespace RuvoHarnessGateway
