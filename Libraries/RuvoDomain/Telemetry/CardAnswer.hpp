#pragma once

#include <Platform/Foundation/Coding.hpp>

#include <array>
#include <cstddef>
#include <functional>
#include <string_view>
#include <utility>

namespace RuvoDomain {

/// The user's answer on a confirmation card. Telemetry reporters write the raw values verbatim.
enum class CardAnswer { confirmed, declined, replaced, stopped };

constexpr auto rawValues(CardAnswer) {
    return std::to_array<std::pair<CardAnswer, std::string_view>>({
        {CardAnswer::confirmed, "confirmed"},
        {CardAnswer::declined, "declined"},
        {CardAnswer::replaced, "replaced"},
        {CardAnswer::stopped, "stopped"},
    });
}

/// Every case, in declaration order.
inline constexpr std::array allCardAnswers{CardAnswer::confirmed, CardAnswer::declined, CardAnswer::replaced,
                                           CardAnswer::stopped};

} // namespace RuvoDomain

template <> struct std::hash<RuvoDomain::CardAnswer> {
    std::size_t operator()(RuvoDomain::CardAnswer value) const noexcept {
        return std::hash<std::string_view>{}(Platform::Foundation::rawValue(value));
    }
};
