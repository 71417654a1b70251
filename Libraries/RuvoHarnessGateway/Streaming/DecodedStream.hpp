#pragma once

#include <RuvoHarnessGateway/Anthropic/AnthropicStreamAggregator.hpp>
#include <RuvoHarnessGateway/Streaming/SSEStream.hpp>

#include <RuvoHarness/Model/APIStreamEvent.hpp>

#include <Platform/Concurrency/AsyncThrowingStream.hpp>
#include <Platform/Concurrency/Cancellation.hpp>
#include <Platform/Concurrency/CancellationError.hpp>
#include <Platform/Concurrency/RingQueue.hpp>

#include <concepts>
#include <exception>
#include <optional>
#include <utility>

namespace RuvoHarnessGateway {

/// The replies decoded from `stream`, made as the consumer asks for them and on its thread, so that no event is
/// handed between threads twice. `step(event, out)` folds one server-sent event into `out` and returns true when
/// the reply is complete (nothing more is read then); `end(out)` runs once when the events end first. Dropping the
/// decoded stream drops the event stream, which stops the reading. After the replies of the events before it, a
/// cancellation ends the decoded stream quietly and any other error ends it with that error, normalised.
template <typename Step, typename End>
    requires std::invocable<Step&, const SSEEventView&,
                            Platform::Concurrency::RingQueue<RuvoHarness::APIStreamEvent>&> &&
             std::invocable<End&, Platform::Concurrency::RingQueue<RuvoHarness::APIStreamEvent>&>
Platform::Concurrency::AsyncThrowingStream<RuvoHarness::APIStreamEvent> decodedStream(SSEStream stream, Step step,
                                                                                      End end) {
    using RuvoHarness::APIStreamEvent;
    // The most replies one read of the body is decoded into before they are handed on: a read holds many events,
    // and taking them in one go spares the layers above a call per event, while the replies held stay few.
    constexpr std::size_t batch = 8;
    struct Decoding {
        Platform::Concurrency::AsyncThrowingStream<SSEEvent>::Iterator events;
        SSEStream::InPlaceReader readInPlace;
        Step step;
        End end;
        Platform::Concurrency::RingQueue<APIStreamEvent> ready;
        bool reading = true;
        /// The error of an event read behind replies that are not yet handed on.
        std::exception_ptr failure;
    };
    return Platform::Concurrency::AsyncThrowingStream<APIStreamEvent>::unfolding(
        [decoding = Decoding{stream.events.makeIterator(),
                             std::move(stream.readInPlace),
                             std::move(step),
                             std::move(end),
                             {},
                             true,
                             {}}]() mutable -> std::optional<APIStreamEvent> {
            // The one value every path returns, so that it is returned in place.
            std::optional<APIStreamEvent> next;
            if (decoding.failure && decoding.ready.empty()) {
                std::rethrow_exception(std::exchange(decoding.failure, nullptr));
            }
            try {
                while (decoding.ready.empty() && decoding.reading) {
                    bool read = false;
                    bool complete = false;
                    if (decoding.readInPlace) {
                        // Decoded inside the framer's hand-over, so the event is never copied. The reader checks
                        // for cancellation after each wait and this stream before each read, so the event needs no
                        // check of its own.
                        auto decode = [&](const SSEEventView& event) {
                            complete = decoding.step(event, decoding.ready);
                            return !complete && decoding.ready.size() < batch;
                        };
                        read = decoding.readInPlace(decode);
                        if (!read) {
                            Platform::Concurrency::checkCancellation();
                        }
                    } else {
                        auto event = decoding.events.next();
                        Platform::Concurrency::checkCancellation();
                        read = event.has_value();
                        complete = read && decoding.step(SSEEventView(*event), decoding.ready);
                    }
                    if (!read) {
                        decoding.reading = false;
                        decoding.end(decoding.ready);
                    } else if (complete) {
                        decoding.reading = false;
                    }
                }
            } catch (const Platform::Concurrency::CancellationError&) {
                if (decoding.ready.empty()) {
                    return next;
                }
                decoding.reading = false;
            } catch (...) {
                if (decoding.ready.empty()) {
                    std::rethrow_exception(normalizedStreamError(std::current_exception()));
                }
                decoding.reading = false;
                decoding.failure = normalizedStreamError(std::current_exception());
            }
            if (!decoding.ready.empty()) {
                next.emplace(std::move(decoding.ready.front()));
                decoding.ready.pop_front();
            }
            return next;
        });
}

} // namespace RuvoHarnessGateway
