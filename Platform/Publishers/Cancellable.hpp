#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace Platform::Publishers {

class CancellableSet;

/// Something that can be cancelled: a subscription, a scheduled action.
class Cancellable {
public:
    virtual ~Cancellable() = default;
    /// Stops the work; later calls do nothing.
    virtual void cancel() = 0;
};

namespace detail {
struct CancellableAccess;
}

/// Owns a cancellation: cancels when destroyed, or earlier by `cancel()`. Moving hands the duty on.
class AnyCancellable {
public:
    AnyCancellable() = default;
    explicit AnyCancellable(std::move_only_function<void()> cancel) : cancel_(std::move(cancel)) {}
    explicit AnyCancellable(std::shared_ptr<Cancellable> cancellable) {
        if (cancellable) {
            cancel_ = [cancellable = std::move(cancellable)] { cancellable->cancel(); };
        }
    }
    AnyCancellable(AnyCancellable&& other) noexcept : cancel_(std::exchange(other.cancel_, nullptr)) {}
    AnyCancellable& operator=(AnyCancellable&& other) noexcept {
        if (this != &other) {
            cancel();
            cancel_ = std::exchange(other.cancel_, nullptr);
        }
        return *this;
    }
    AnyCancellable(const AnyCancellable&) = delete;
    AnyCancellable& operator=(const AnyCancellable&) = delete;
    ~AnyCancellable() { cancel(); }

    /// Cancels once and lets go of what the cancellation held.
    void cancel() {
        if (auto cancel = std::exchange(cancel_, nullptr)) {
            cancel();
        }
    }
    /// Moves this cancellable into `set`, which cancels it when emptied or destroyed.
    void store(CancellableSet& set);

private:
    friend struct detail::CancellableAccess;
    std::move_only_function<void()> cancel_;
};

namespace detail {
/// Lets a publisher drop a cancellable it holds without running it, e.g. after its work has completed.
struct CancellableAccess {
    static void dismiss(AnyCancellable& cancellable) { cancellable.cancel_ = nullptr; }
};
} // namespace detail

} // namespace Platform::Publishers
