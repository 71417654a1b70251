#pragma once

#include <Platform/Foundation/Coding.hpp>

#include <array>
#include <concepts>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace RuvoDomain {

/// The raw texts of a closed enumeration, specialised next to each enumeration. New enumerations declare
/// `rawValues(E)` for the JSON core (Platform/Foundation/Coding.hpp) instead, which also gives them their JSON form.
///
///     template <> struct RawValues<ReplyVote> {
///         static constexpr std::array cases{std::pair{ReplyVote::up, std::string_view("up")}, ...};
///     };
///
/// `cases` lists every case once, in declaration order, which is also the order of `allCases`.
template <typename E> struct RawValues;

template <typename E>
concept RawValueEnumeration = std::is_enum_v<E> && requires {
    { RawValues<E>::cases.size() } -> std::convertible_to<std::size_t>;
};

template <RawValueEnumeration E> [[nodiscard]] constexpr std::string_view rawValue(E value) {
    for (const auto& [candidate, text] : RawValues<E>::cases) {
        if (candidate == value) {
            return text;
        }
    }
    return {};
}

/// The case whose raw text equals `text` exactly (case-sensitive, untrimmed), or nothing.
template <RawValueEnumeration E> [[nodiscard]] constexpr std::optional<E> fromRawValue(std::string_view text) {
    for (const auto& [candidate, raw] : RawValues<E>::cases) {
        if (raw == text) {
            return candidate;
        }
    }
    return std::nullopt;
}

template <RawValueEnumeration E> [[nodiscard]] constexpr auto allCases() {
    constexpr auto& table = RawValues<E>::cases;
    std::array<E, table.size()> result{};
    for (std::size_t i = 0; i < table.size(); ++i) {
        result[i] = table[i].first;
    }
    return result;
}

/// Closed enumerations hash by their raw text.
template <RawValueEnumeration E> [[nodiscard]] std::size_t rawValueHash(E value) {
    return std::hash<std::string_view>{}(rawValue(value));
}

// Enumerations that declare `rawValues(E)` for the JSON core (Platform/Foundation/Coding.hpp) get the same helpers.
using Platform::Foundation::fromRawValue;
using Platform::Foundation::rawValue;

template <typename E>
requires Platform::Foundation::RawTextEnumeration<E> &&(!RawValueEnumeration<E>)
    [[nodiscard]] constexpr auto allCases() {
    constexpr auto table = rawValues(E{});
    std::array<E, table.size()> result{};
    for (std::size_t i = 0; i < table.size(); ++i) {
        result[i] = table[i].first;
    }
    return result;
}

template <typename E>
requires Platform::Foundation::RawTextEnumeration<E> &&(!RawValueEnumeration<E>) [[nodiscard]] std::size_t
    rawValueHash(E value) {
    return std::hash<std::string_view>{}(Platform::Foundation::rawValue(value));
}

} // namespace RuvoDomain
