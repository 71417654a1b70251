#pragma once

#include <Platform/Concurrency/Cancellation.hpp>
#include <Platform/Concurrency/MainActor.hpp>
#include <Platform/Concurrency/TaskContext.hpp>

#include <concepts>
#include <memory>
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

/// Iterates on the calling task's thread and hands each element to `handle` on the main thread, waiting for it.
/// An element that arrives after the task was cancelled ends the iteration with `CancellationError`, unhandled; one
/// whose main-thread job finds the task cancelled is dropped. The job shares `handle` and owns its element, so a
/// wait cut short by cancellation leaves nothing dangling behind it.
template <typename Iterator, typename Handle>
void forEachOnMainActor(Iterator& iterator, std::shared_ptr<const Handle> handle) {
    const Platform::Concurrency::TaskContext self = Platform::Concurrency::TaskContext::current();
    while (auto element = iterator.next()) {
        Platform::Concurrency::checkCancellation();
        Platform::Concurrency::MainActor::run([handle, self, value = std::move(*element)]() mutable {
            if (!self.isCancelled()) {
                (*handle)(std::move(value));
            }
        });
    }
}

} // namespace RuvoUIExtensions
