/*
 * Defines the error classes of a failed turn, the text that stands for each in telemetry, a list
 * of the cases and a hash built on that text.
 */
#pragma once

#include <Platform/Foundation/Coding.hpp>

#include <array>
#include <cstddef>
#include <functional>
#include <string_view>
#include <utility>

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

// The texts are spelled out instead of being derived from the enumerators, so renaming
// `permissionDenied` in code would leave "permission_denied" in the reports as it is. Changing a
// text here changes what the reporters write. A new class needs a row here as well as an entry in
// `allTurnErrorClasses`.
constexpr auto rawValues(TurnErrorClass) {
    // `std::to_array` takes the array's length from the rows, so adding one needs no count to be
    // updated.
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

/// Every case, in declaration order.
inline constexpr std::array allTurnErrorClasses{TurnErrorClass::authentication,   TurnErrorClass::permissionDenied,
                                                TurnErrorClass::rateLimit,        TurnErrorClass::quotaExceeded,
                                                TurnErrorClass::requestFailed,    TurnErrorClass::invalidResponse,
                                                TurnErrorClass::network,          TurnErrorClass::apiError,
                                                TurnErrorClass::streamIncomplete, TurnErrorClass::other};

} // namespace RuvoDomain

// The hash follows the raw text, not the enumerator's position, so reordering the cases doesn't
// alter it.
template <> struct std::hash<RuvoDomain::TurnErrorClass> {
    std::size_t operator()(RuvoDomain::TurnErrorClass value) const noexcept {
        return std::hash<std::string_view>{}(Platform::Foundation::rawValue(value));
    }
};
