#pragma once

#include <RuvoDomain/RawValueEnumeration.hpp>

namespace RuvoDomain {

/// The user's answer on a confirmation card. Telemetry reporters write the raw values verbatim.
enum class CardAnswer { confirmed, declined, replaced, stopped };

template <> struct RawValues<CardAnswer> {
    static constexpr std::array cases{
        std::pair{CardAnswer::confirmed, std::string_view("confirmed")},
        std::pair{CardAnswer::declined, std::string_view("declined")},
        std::pair{CardAnswer::replaced, std::string_view("replaced")},
        std::pair{CardAnswer::stopped, std::string_view("stopped")},
    };
};

} // namespace RuvoDomain

template <> struct std::hash<RuvoDomain::CardAnswer> {
    std::size_t operator()(RuvoDomain::CardAnswer value) const noexcept { return RuvoDomain::rawValueHash(value); }
};
