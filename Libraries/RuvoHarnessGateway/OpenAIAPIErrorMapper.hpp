#pragma once

#include <RuvoHarness/Model/APIErrorMapping.hpp>

#include <memory>

namespace RuvoHarnessGateway {

/// Reads an OpenAI error body: an exhausted quota (429 with type "insufficient_quota") is terminal; 401, 403 and
/// 429 otherwise report the provider's message; then a `DefaultAPIErrorMapper` decides.
class OpenAIAPIErrorMapper final : public RuvoHarness::APIErrorMapping {
public:
    OpenAIAPIErrorMapper();

    [[nodiscard]] RuvoHarness::APIErrorClassification
    classify(const RuvoHarness::APIHTTPFailure& failure) const override;

private:
    std::shared_ptr<const RuvoHarness::APIErrorMapping> apiErrorMapper_;
};

} // namespace RuvoHarnessGateway
