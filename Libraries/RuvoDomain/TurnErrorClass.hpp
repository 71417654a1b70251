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

template <> struct RawValues<TurnErrorClass> {
    static constexpr std::array cases{
        std::pair{TurnErrorClass::authentication, std::string_view("authentication")},
        std::pair{TurnErrorClass::permissionDenied, std::string_view("permission_denied")},
        std::pair{TurnErrorClass::rateLimit, std::string_view("rate_limit")},
        std::pair{TurnErrorClass::quotaExceeded, std::string_view("quota_exceeded")},
        std::pair{TurnErrorClass::requestFailed, std::string_view("request_failed")},
        std::pair{TurnErrorClass::invalidResponse, std::string_view("invalid_response")},
        std::pair{TurnErrorClass::network, std::string_view("network")},
        std::pair{TurnErrorClass::apiError, std::string_view("api_error")},
        std::pair{TurnErrorClass::streamIncomplete, std::string_view("stream_incomplete")},
        std::pair{TurnErrorClass::other, std::string_view("other")},
    };
};

} // namespace RuvoDomain

template <> struct std::hash<RuvoDomain::TurnErrorClass> {
    std::size_t operator()(RuvoDomain::TurnErrorClass value) const noexcept { return RuvoDomain::rawValueHash(value); }
};
