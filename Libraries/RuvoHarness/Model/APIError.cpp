/*
 * Pairs each failure case with its payload and turns the pair into a readable description and the
 * two parts of a turn seal. The factories fix the pairing: an unhandled response carries the HTTP
 * failure, every other case a message. The text methods choose by the payload present, the seal
 * kind by the case.
 */
#include <RuvoHarness/Model/APIError.hpp>

#include <fmt/format.h>

namespace RuvoHarness {

APIError APIError::authentication(std::string message) {
    return APIError(Case::authentication, std::move(message));
}
APIError APIError::permissionDenied(std::string message) {
    return APIError(Case::permissionDenied, std::move(message));
}
APIError APIError::rateLimit(std::string message) {
    return APIError(Case::rateLimit, std::move(message));
}
APIError APIError::quotaExceeded(std::string message) {
    return APIError(Case::quotaExceeded, std::move(message));
}
APIError APIError::requestFailed(std::string message) {
    return APIError(Case::requestFailed, std::move(message));
}
APIError APIError::invalidResponse(std::string message) {
    return APIError(Case::invalidResponse, std::move(message));
}
APIError APIError::network(std::string message) {
    return APIError(Case::network, std::move(message));
}
APIError APIError::unhandledResponse(APIHTTPFailure failure) {
    return APIError(Case::unhandledResponse, std::move(failure));
}

std::string APIError::description() const {
    if (const auto* http = failure()) {
        return fmt::format("Unhandled response: HTTP {}: {}", http->status, http->body);
    }
    // The HTTP payload has been dealt with above, so a message is expected here; a new case
    // without one would need its own branch before this dereference.
    const std::string& text = *message();
    switch (case_) {
    case Case::authentication:
        return "Authentication failed: " + text;
    case Case::permissionDenied:
        return "Permission denied: " + text;
    case Case::rateLimit:
        return "Rate limited: " + text;
    case Case::quotaExceeded:
        return "Quota exceeded: " + text;
    case Case::requestFailed:
        return "Request failed: " + text;
    case Case::invalidResponse:
        return "Invalid response: " + text;
    case Case::network:
        return "Network error: " + text;
    // Naming this case instead of using a default lets a compiler warn when a newly added case is
    // not handled.
    case Case::unhandledResponse:
        break;
    }
    return text;
}

TurnSealBlock::FailureKind APIError::sealKind() const {
    using Kind = TurnSealBlock::FailureKind;
    switch (case_) {
    case Case::authentication:
        return Kind::authentication;
    case Case::permissionDenied:
        return Kind::permissionDenied;
    case Case::rateLimit:
        return Kind::rateLimit;
    case Case::quotaExceeded:
        return Kind::quotaExceeded;
    case Case::requestFailed:
        return Kind::requestFailed;
    case Case::invalidResponse:
        return Kind::invalidResponse;
    case Case::network:
        return Kind::network;
    case Case::unhandledResponse:
        break;
    }
    // An unhandled response has no failure kind of its own and takes the general one, the same as
    // the base class default.
    return Kind::apiError;
}

// Gives the bare message, because the seal's kind already names the category. A rate limit with
// the message "slow down" is described as "Rate limited: slow down" but sealed with "slow down".
// An unhandled response has no message, so status 503 with body "busy" is sealed as "Unhandled
// response: HTTP 503: busy".
std::string APIError::sealDetail() const {
    if (const auto* text = message()) {
        return *text;
    }
    return description();
}

} // namespace RuvoHarness
