#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace Platform::Concurrency {

/// How many elements a stream keeps for a consumer that has not asked for them yet.
struct BufferingPolicy {
    enum class Kind { unbounded, bufferingNewest, bufferingOldest };

    /// Keeps every element.
    [[nodiscard]] static constexpr BufferingPolicy unbounded() { return {Kind::unbounded, SIZE_MAX}; }
    /// Keeps the newest `limit` elements; a new element pushes out the oldest.
    [[nodiscard]] static constexpr BufferingPolicy bufferingNewest(std::size_t limit) {
        return {Kind::bufferingNewest, limit};
    }
    /// Keeps the oldest `limit` elements; a new element that finds the buffer full is dropped.
    [[nodiscard]] static constexpr BufferingPolicy bufferingOldest(std::size_t limit) {
        return {Kind::bufferingOldest, limit};
    }

    Kind kind;
    std::size_t limit;
    friend constexpr bool operator==(const BufferingPolicy&, const BufferingPolicy&) = default;
};

/// Why a stream ended, as its `onTermination` hook is told.
enum class StreamTermination {
    finished,  // the producer called `finish`
    cancelled, // the consumer stopped, was cancelled, or dropped the stream
};

/// What a `yield` did with its element.
template <typename T> struct YieldResult {
    enum class Kind { enqueued, dropped, terminated };

    Kind kind;
    /// For `enqueued`: room left in the buffer (SIZE_MAX when unbounded).
    std::size_t remaining = 0;
    /// For `dropped`: the element the policy pushed out (the new one, or the oldest buffered one).
    std::optional<T> droppedElement;
};

} // namespace Platform::Concurrency
