#pragma once

#include <Platform/Foundation/Coding.hpp>

#include <concepts>
#include <cstddef>
#include <functional>

namespace RuvoDomain {

/// Every record of the domain that is stored or exchanged: written to and read from JSON, equatable and hashable,
/// with the hash agreeing with equality.
template <typename T>
concept DomainModel = Platform::Foundation::Encodable<T> && Platform::Foundation::Decodable<T> &&
    std::equality_comparable<T> && requires(const T& value) {
    { std::hash<T>{}(value) } -> std::convertible_to<std::size_t>;
};

} // namespace RuvoDomain
