#pragma once

#include <concepts>
#include <type_traits>
#include <utility>

namespace RuvoUIExtensions {

/// Anything iterated asynchronously: `makeIterator()` gives an iterator whose `next()` waits for the next element
/// and answers an optional one (none at the end). The platform's streams and broadcasts are such sequences.
template <typename S>
concept AsyncSequence = requires(const S& sequence) {
    sequence.makeIterator();
}
&&requires(std::remove_cvref_t<decltype(std::declval<const S&>().makeIterator())>& iterator) {
    { iterator.next().has_value() } -> std::convertible_to<bool>;
    *iterator.next();
};

template <AsyncSequence S>
using AsyncIteratorOf = std::remove_cvref_t<decltype(std::declval<const S&>().makeIterator())>;

template <AsyncSequence S>
using AsyncElementOf = typename std::remove_cvref_t<decltype(std::declval<AsyncIteratorOf<S>&>().next())>::value_type;

} // namespace RuvoUIExtensions
