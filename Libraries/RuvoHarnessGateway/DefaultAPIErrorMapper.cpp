/*
 * Makes two separate decisions about an HTTP failure: the status first names the error, then
 * membership in the retryable set decides between retry and terminal.
 */
#include <RuvoHarnessGateway/DefaultAPIErrorMapper.hpp>

#include <RuvoHarness/Model/APIError.hpp>

namespace RuvoHarnessGateway {

using RuvoHarness::APIError;
using RuvoHarness::APIErrorClassification;

APIErrorClassification DefaultAPIErrorMapper::classify(const RuvoHarness::APIHTTPFailure& failure) const {
    APIError error = [&] {
        switch (failure.status) {
        case 401:
            return APIError::authentication(failure.body);
        case 403:
            return APIError::permissionDenied(failure.body);
        case 429:
            return APIError::rateLimit(failure.body);
        default:
            // Keeps the whole failure, not just the body, since the status has no named error.
            return APIError::unhandledResponse(failure);
        }
    }();
    // A 503 is thus an unhandled response that is retried, while a 401 is a named error that is
    // terminal.
    if (retryableStatuses_.contains(failure.status)) {
        return APIErrorClassification::retry(failure.retryAfter(), std::move(error));
    }
    return APIErrorClassification::terminal(std::move(error));
}

} // namespace RuvoHarnessGateway
