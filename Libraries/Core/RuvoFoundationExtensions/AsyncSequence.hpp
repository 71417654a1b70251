#pragma once

#include <concepts>
#include <optional>
#include <type_traits>
#include <utility>

namespace RuvoFoundationExtensions {

/// What the sequence helpers iterate: anything with `makeIterator()` whose iterator's `next()` returns a
/// `std::optional` element, nothing at the end, and may throw. The runtime's streams are such sequences.
template <typename Sequence>
concept AsyncSequence = requires(const Sequence& sequence) {
    {sequence.makeIterator()};
    {
        sequence.makeIterator().next()
        } -> std::same_as<std::optional<typename decltype(sequence.makeIterator().next())::value_type>>;
};

template <AsyncSequence Sequence>
using AsyncSequenceElement = typename decltype(std::declval<const Sequence&>().makeIterator().next())::value_type;

} // namespace RuvoFoundationExtensions
