#pragma once

#include <Platform/Concurrency/AsyncStream.hpp>
#include <Platform/Concurrency/MainActor.hpp>
#include <Platform/Concurrency/Observation.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace RuvoFoundationExtensions {

namespace detail {

/// Runs one `stream` over a property: reads it on the main thread whenever a tracked change is heard and sends the
/// value. Lives (through `keepAlive`) from start until stop; all its state is touched on the main thread only.
template <typename Object, typename Value>
class ObservationRunner : public std::enable_shared_from_this<ObservationRunner<Object, Value>> {
public:
    using Continuation = typename Platform::Concurrency::AsyncStream<Value>::Continuation;
    using KeyPath = std::function<Value(const Object&)>;

    ObservationRunner(std::shared_ptr<Object> object, KeyPath keyPath)
        : object_(std::move(object)), keyPath_(std::move(keyPath)) {}

    void start(Continuation continuation) {
        continuation_ = std::move(continuation);
        keepAlive_ = this->shared_from_this();
        arm();
    }

    void stop() {
        if (continuation_) {
            continuation_->finish();
        }
        continuation_.reset();
        keepAlive_.reset();
    }

private:
    void arm() {
        std::weak_ptr<ObservationRunner> weak = this->weak_from_this();
        Platform::Concurrency::withObservationTracking([this] { (void)keyPath_(*object_); },
                                                       [weak] {
                                                           Platform::Concurrency::MainActor::enqueue([weak] {
                                                               if (auto runner = weak.lock()) {
                                                                   runner->changed();
                                                               }
                                                           });
                                                       });
    }

    void changed() {
        Value value = keyPath_(*object_);
        if (continuation_) {
            (void)continuation_->yield(std::move(value));
        }
        arm();
    }

    std::shared_ptr<Object> object_;
    KeyPath keyPath_;
    std::optional<Continuation> continuation_;
    std::shared_ptr<ObservationRunner> keepAlive_;
};

} // namespace detail

/// A stream of the new values of a property of `object`, read through `keyPath` (a function of the object that
/// reads `Observed` properties). The value at the start is not sent; changes heard before the main thread gets to
/// read are sent as one value; values are not compared. Values are read and sent on the main thread, and `object`
/// is held until the stream ends. Must be called on the main thread: throws `ConcurrencyMisuseError` otherwise.
template <typename Object, typename KeyPath>
requires(!std::is_member_pointer_v<KeyPath>) &&
    std::invocable<KeyPath&, const Object&> auto stream(std::shared_ptr<Object> object, KeyPath keyPath)
        -> Platform::Concurrency::AsyncStream<std::decay_t<std::invoke_result_t<KeyPath&, const Object&>>> {
    using Value = std::decay_t<std::invoke_result_t<KeyPath&, const Object&>>;
    using Runner = detail::ObservationRunner<Object, Value>;
    Platform::Concurrency::MainActor::assertIsolated("stream(for:)");
    auto runner = std::make_shared<Runner>(std::move(object), std::move(keyPath));
    return Platform::Concurrency::AsyncStream<Value>([&runner](typename Runner::Continuation continuation) {
        continuation.onTermination([runner](Platform::Concurrency::StreamTermination) {
            Platform::Concurrency::MainActor::enqueue([runner] { runner->stop(); });
        });
        Platform::Concurrency::MainActor::enqueue([runner, continuation] { runner->start(continuation); });
    });
}

/// The stream of an `Observed` member of `object`.
template <typename Object, typename Value>
Platform::Concurrency::AsyncStream<Value> stream(std::shared_ptr<Object> object,
                                                 Platform::Concurrency::Observed<Value> Object::*property) {
    return stream(std::move(object), [property](const Object& o) { return (o.*property).get(); });
}

} // namespace RuvoFoundationExtensions
