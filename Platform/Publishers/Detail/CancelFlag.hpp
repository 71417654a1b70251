#pragma once

#include <Platform/Publishers/Cancellable.hpp>

#include <atomic>

namespace Platform::Publishers::detail {

/// The subscription of a source that sends everything at once: a cancel stops the sending between values.
class CancelFlag final : public Cancellable {
public:
    void cancel() override { cancelled_.store(true, std::memory_order_relaxed); }
    [[nodiscard]] bool isCancelled() const { return cancelled_.load(std::memory_order_relaxed); }

private:
    std::atomic<bool> cancelled_ = false;
};

} // namespace Platform::Publishers::detail
