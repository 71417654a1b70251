#pragma once

#include <mutex>
#include <optional>
#include <utility>

namespace RuvoFoundationExtensions {

/// An optional slot behind a lock. Each read and each write is one locked step; only `dropValue()` takes the
/// content out atomically, which makes the box an exactly-once hand-over between threads.
template <typename Value> class SendableBox {
public:
    explicit SendableBox(std::optional<Value> value = std::nullopt) : value_(std::move(value)) {}
    SendableBox(const SendableBox&) = delete;
    SendableBox& operator=(const SendableBox&) = delete;

    /// A copy of the content, if any.
    [[nodiscard]] std::optional<Value> value() const {
        std::lock_guard lock(mutex_);
        return value_;
    }

    /// Replaces the content; the previous content is released after the lock.
    void setValue(std::optional<Value> value) {
        std::optional<Value> previous;
        {
            std::lock_guard lock(mutex_);
            previous = std::exchange(value_, std::move(value));
        }
    }

    /// Takes the content out, leaving the box empty. Of several threads racing on a full box, one gets it.
    [[nodiscard]] std::optional<Value> dropValue() {
        std::lock_guard lock(mutex_);
        return std::exchange(value_, std::nullopt);
    }

private:
    mutable std::mutex mutex_;
    std::optional<Value> value_; // guarded by mutex_
};

} // namespace RuvoFoundationExtensions
