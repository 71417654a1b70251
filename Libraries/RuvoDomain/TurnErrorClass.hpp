/*
 * Pairs each class of turn error with a fixed string for telemetry and makes the enum hashable.
 */
#pragma once

#include <RuvoDomain/RawValueEnumeration.hpp>

namespace RuvoDomain {

/// The class of the error that failed a turn. Telemetry reporters write the raw values verbatim.
enum class TurnErrorClass {
    authentication,
    permissionDenied,
    rateLimit,
    quotaExceeded,
    requestFailed,
    invalidResponse,
    network,
    apiError,
    streamIncomplete,
    other
};

// The strings are in snake case and differ from the enumerator names, as in permissionDenied and
// "permission_denied". They also differ from the raw values of TurnFailureReason::Kind, which
// spells "rateLimited" where this table has "rate_limit", so the two sets cannot stand in for each
// other.
constexpr auto rawValues(TurnErrorClass) {
    return std::to_array<std::pair<TurnErrorClass, std::string_view>>({
        {TurnErrorClass::authentication, "authentication"},
        {TurnErrorClass::permissionDenied, "permission_denied"},
        {TurnErrorClass::rateLimit, "rate_limit"},
        {TurnErrorClass::quotaExceeded, "quota_exceeded"},
        {TurnErrorClass::requestFailed, "request_failed"},
        {TurnErrorClass::invalidResponse, "invalid_response"},
        {TurnErrorClass::network, "network"},
        {TurnErrorClass::apiError, "api_error"},
        {TurnErrorClass::streamIncomplete, "stream_incomplete"},
        {TurnErrorClass::other, "other"},
    });
}

} // namespace RuvoDomain

// Lets the enum serve as a key in unordered containers.
template <> struct std::hash<RuvoDomain::TurnErrorClass> {
    std::size_t operator()(RuvoDomain::TurnErrorClass value) const noexcept { return RuvoDomain::rawValueHash(value); }
};
