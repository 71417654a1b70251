#pragma once

#include <RuvoFoundationExtensions/AsyncSequence.hpp>
#include <RuvoFoundationExtensions/Isolation.hpp>
#include <RuvoFoundationExtensions/OptionalGet.hpp>
#include <RuvoFoundationExtensions/TimeoutError.hpp>

#include <Platform/Concurrency/Clock.hpp>
#include <Platform/Concurrency/ContinuousClock.hpp>
#include <Platform/Concurrency/TaskGroup.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace RuvoFoundationExtensions {

/// An action run when a deadline passes; none means nothing to run.
using TimeoutHandler = std::function<void()>;

/// Gathers elements of `sequence` until it holds `count` of them (one, when `count` is zero or less), the sequence
/// ends (then what it had, possibly nothing), or `until` passes on `clock`. At the deadline `timeoutHandler` runs,
/// on the timer's thread, and the call throws `TimeoutError` ("Timeout while waiting for 3 elements from
/// sequence"); the sequence's error and the caller's cancellation are passed on. The rest of the sequence is left
/// unread. `tolerance` is a hint to the clock; `isolation` is accepted and not used.
template <AsyncSequence Sequence>
std::vector<AsyncSequenceElement<Sequence>>
collect(const Sequence& sequence, std::int64_t count, Platform::Concurrency::Clock::Instant until,
        std::optional<Platform::Concurrency::Duration> tolerance, Isolation isolation,
        const TimeoutHandler& timeoutHandler,
        const Platform::Concurrency::Clock& clock = *Platform::Concurrency::ContinuousClock::shared()) {
    namespace pc = Platform::Concurrency;
    using List = std::vector<AsyncSequenceElement<Sequence>>;
    (void)isolation;
    return pc::withTaskGroup<List>([&](pc::TaskGroup<List>& group) {
        group.addTask([&sequence, count] {
            auto iterator = sequence.makeIterator();
            List list;
            while (auto element = iterator.next()) {
                list.push_back(std::move(*element));
                if (std::int64_t(list.size()) >= count) {
                    break;
                }
            }
            return list;
        });
        group.addTask([&]() -> List {
            clock.sleepUntil(until, tolerance);
            if (timeoutHandler) {
                timeoutHandler();
            }
            throw TimeoutError("Timeout while waiting for " + std::to_string(count) + " elements from sequence");
        });
        auto first = get(group.nextResult());
        if (!first) {
            std::rethrow_exception(first.error());
        }
        group.cancelAll();
        return std::move(*first);
    });
}

/// Waits for the first element of `sequence` that satisfies `condition` before `timeout` passes on `clock`. At the
/// deadline `timeoutHandler` runs and the call throws `TimeoutError` ("Timeout while waiting for condition"). When
/// the sequence ends without a match the call throws `OptionalFailure::missingOptionalValue` naming the element
/// type. The sequence's error and the caller's cancellation are passed on; `isolation` is accepted and not used.
template <AsyncSequence Sequence, typename Condition>
AsyncSequenceElement<Sequence>
collectUntil(const Sequence& sequence, Condition condition, Platform::Concurrency::Clock::Instant timeout,
             std::optional<Platform::Concurrency::Duration> tolerance, Isolation isolation,
             const TimeoutHandler& timeoutHandler,
             const Platform::Concurrency::Clock& clock = *Platform::Concurrency::ContinuousClock::shared()) {
    namespace pc = Platform::Concurrency;
    using Element = AsyncSequenceElement<Sequence>;
    (void)isolation;
    return pc::withTaskGroup<std::optional<Element>>([&](pc::TaskGroup<std::optional<Element>>& group) {
        group.addTask([&]() -> std::optional<Element> {
            auto iterator = sequence.makeIterator();
            while (auto element = iterator.next()) {
                if (std::invoke(condition, std::as_const(*element))) {
                    return element;
                }
            }
            return std::nullopt;
        });
        group.addTask([&]() -> std::optional<Element> {
            clock.sleepUntil(timeout, tolerance);
            if (timeoutHandler) {
                timeoutHandler();
            }
            throw TimeoutError("Timeout while waiting for condition");
        });
        auto first = get(group.nextResult());
        if (!first) {
            std::rethrow_exception(first.error());
        }
        Element found = get(std::move(*first));
        group.cancelAll();
        return found;
    });
}

} // namespace RuvoFoundationExtensions
