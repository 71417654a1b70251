#pragma once

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace Platform::Foundation {

class Encoder;
class Decoder;

/// A type with member coding: `void encode(Encoder&) const` and `static T decode(const Decoder&)`.
template <typename T>
concept MemberEncodable = requires(const T& value, Encoder& encoder) {
    value.encode(encoder);
};
template <typename T>
concept MemberDecodable = requires(const Decoder& decoder) {
    { T::decode(decoder) } -> std::same_as<T>;
};

/// How a type is written and read. By default it uses the type's members; specialise it for types that cannot have
/// members of their own.
template <typename T, typename Enable = void> struct Coding {
    static void encode(Encoder& encoder, const T& value) requires MemberEncodable<T> { value.encode(encoder); }
    static T decode(const Decoder& decoder) requires MemberDecodable<T> { return T::decode(decoder); }
};

template <typename T>
concept Encodable = requires(Encoder& encoder, const T& value) {
    Coding<T>::encode(encoder, value);
};
template <typename T>
concept Decodable = requires(const Decoder& decoder) {
    { Coding<T>::decode(decoder) } -> std::same_as<T>;
};

/// An enumeration with text raw values: its namespace declares `rawValues(E)`, found by argument-dependent lookup,
/// returning the cases with their texts. It is written as the raw text and read by exact, case-sensitive match:
///
///     enum class Role { user, assistant };
///     constexpr auto rawValues(Role) {
///         return std::to_array<std::pair<Role, std::string_view>>({{Role::user, "user"}, {Role::assistant,
///         "assistant"}});
///     }
template <typename E>
concept RawTextEnumeration = std::is_enum_v<E> && requires(E value) {
    { rawValues(value).begin()->first } -> std::convertible_to<E>;
    { rawValues(value).begin()->second } -> std::convertible_to<std::string_view>;
};

/// The raw text of `value`; empty for a value outside the table.
template <RawTextEnumeration E> [[nodiscard]] constexpr std::string_view rawValue(E value) {
    for (const auto& [candidate, text] : rawValues(E{})) {
        if (candidate == value) {
            return text;
        }
    }
    return {};
}

/// The case whose raw text is exactly `text`.
template <RawTextEnumeration E> [[nodiscard]] constexpr std::optional<E> fromRawValue(std::string_view text) {
    for (const auto& [candidate, raw] : rawValues(E{})) {
        if (std::string_view(raw) == text) {
            return candidate;
        }
    }
    return std::nullopt;
}

namespace detail {

template <typename T> struct IsOptional : std::false_type {};
template <typename T> struct IsOptional<std::optional<T>> : std::true_type {};
template <typename T> struct IsVector : std::false_type {};
template <typename T, typename A> struct IsVector<std::vector<T, A>> : std::true_type {};
template <typename T> struct IsVariant : std::false_type {};
template <typename... T> struct IsVariant<std::variant<T...>> : std::true_type {};
template <typename T> struct IsStringMap : std::false_type {};
template <typename V, typename C, typename A> struct IsStringMap<std::map<std::string, V, C, A>> : std::true_type {};
template <typename V, typename H, typename E, typename A>
struct IsStringMap<std::unordered_map<std::string, V, H, E, A>> : std::true_type {};

template <typename T> inline constexpr bool alwaysFalse = false;

template <typename T> constexpr std::string_view typeName() {
    if constexpr (std::is_same_v<T, bool>) {
        return "Bool";
    } else if constexpr (std::is_same_v<T, std::string>) {
        return "String";
    } else if constexpr (std::is_same_v<T, float>) {
        return "Float";
    } else if constexpr (std::is_floating_point_v<T>) {
        return "Double";
    } else if constexpr (std::is_same_v<T, std::int64_t>) {
        return "Int64";
    } else if constexpr (std::is_same_v<T, std::uint64_t>) {
        return "UInt64";
    } else if constexpr (std::is_same_v<T, std::int32_t>) {
        return "Int32";
    } else if constexpr (std::is_same_v<T, std::uint32_t>) {
        return "UInt32";
    } else if constexpr (std::is_same_v<T, std::int16_t>) {
        return "Int16";
    } else if constexpr (std::is_same_v<T, std::uint16_t>) {
        return "UInt16";
    } else if constexpr (std::is_same_v<T, std::int8_t>) {
        return "Int8";
    } else if constexpr (std::is_same_v<T, std::uint8_t>) {
        return "UInt8";
    } else if constexpr (std::is_integral_v<T>) {
        return "Int";
    } else if constexpr (IsVector<T>::value) {
        return "Array";
    } else if constexpr (IsStringMap<T>::value) {
        return "Dictionary";
    } else {
        return "value";
    }
}

} // namespace detail

} // namespace Platform::Foundation
