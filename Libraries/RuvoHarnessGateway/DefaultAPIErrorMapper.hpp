#pragma once

#include <RuvoHarness/Model/APIErrorMapping.hpp>

#include <set>

namespace RuvoHarnessGateway {

/// Decides by status alone: 401, 403 and 429 name their error with the body, any other status is an unhandled
/// response; 429, 500, 502, 503 and 529 are retried after the server's Retry-After, everything else is terminal.
class DefaultAPIErrorMapper final : public RuvoHarness::APIErrorMapping {
public:
    DefaultAPIErrorMapper() = default;

    [[nodiscard]] const std::set<int>& retryableStatuses() const { return retryableStatuses_; }
    [[nodiscard]] RuvoHarness::APIErrorClassification
    classify(const RuvoHarness::APIHTTPFailure& failure) const override;

private:
    std::set<int> retryableStatuses_{429, 500, 502, 503, 529};
};

} // namespace RuvoHarnessGateway
