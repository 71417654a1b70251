#pragma once

#include <Platform/Foundation/Coding.hpp>
#include <Platform/Foundation/HashCombine.hpp>
#include <Platform/Foundation/Unicode.hpp>

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace Platform::Foundation {

/// How texts compare and hash: by canonical equivalence (`Unicode::equivalent`) or byte for byte.
enum class TextEquality { canonical, exact };

/// Feeds values in order into one hash, for records that hash all their fields in declaration order. Texts hash by
/// canonical equivalence (so they agree with `Unicode::equivalent`); an optional feeds its presence, then its value;
/// a list its length, then its elements; an ordered map its size, then each key and value in key order; a variant its
/// case index, then its payload.
///
///     template <> struct std::hash<Note> {
///         std::size_t operator()(const Note& n) const { return Platform::Foundation::hashValues(n.title, n.tags); }
///     };
///
/// `BasicHasher<TextEquality::exact>` hashes texts byte for byte instead, for records that compare them so.
template <TextEquality texts = TextEquality::canonical> class BasicHasher {
public:
    template <typename T> BasicHasher& combine(const T& value) {
        if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            if constexpr (texts == TextEquality::canonical) {
                mix(Unicode::canonicalHash(std::string_view(value)));
            } else {
                mix(std::hash<std::string_view>{}(std::string_view(value)));
            }
        } else if constexpr (std::is_enum_v<T>) {
            mix(std::hash<std::underlying_type_t<T>>{}(static_cast<std::underlying_type_t<T>>(value)));
        } else if constexpr (IsOptional<T>::value) {
            mix(value ? 1 : 0);
            if (value) {
                combine(*value);
            }
        } else if constexpr (IsVector<T>::value) {
            mix(value.size());
            for (const auto& element : value) {
                combine(element);
            }
        } else if constexpr (IsOrderedMap<T>::value) {
            mix(value.size());
            for (const auto& [key, element] : value) {
                combine(key);
                combine(element);
            }
        } else if constexpr (IsVariant<T>::value) {
            mix(value.index());
            std::visit([this](const auto& payload) { combine(payload); }, value);
        } else {
            mix(std::hash<T>{}(value));
        }
        return *this;
    }

    [[nodiscard]] std::size_t finalize() const noexcept { return seed_; }

private:
    template <typename T> using IsOptional = detail::IsOptional<T>;
    template <typename T> using IsVector = detail::IsVector<T>;
    template <typename T> using IsVariant = detail::IsVariant<T>;
    template <typename T> struct IsOrderedMap : std::false_type {};
    template <typename K, typename V, typename C, typename A>
    struct IsOrderedMap<std::map<K, V, C, A>> : std::true_type {};

    void mix(std::size_t value) noexcept { seed_ = hashCombine(seed_, value); }

    std::size_t seed_ = 0;
};

using Hasher = BasicHasher<>;

/// The hash of `values` fed in order.
template <typename... T> [[nodiscard]] std::size_t hashValues(const T&... values) {
    Hasher hasher;
    (hasher.combine(values), ...);
    return hasher.finalize();
}

} // namespace Platform::Foundation
