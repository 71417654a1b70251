#pragma once

#include <atomic>

namespace Platform::FileKeeper {

/// A stop request shared between a sizing call and whoever may cancel it; once set it stays set.
class SWCancellationFlag {
public:
    SWCancellationFlag() = default;
    SWCancellationFlag(const SWCancellationFlag&) = delete;
    SWCancellationFlag& operator=(const SWCancellationFlag&) = delete;

    void cancel() noexcept { cancelled_.store(true, std::memory_order_release); }
    [[nodiscard]] bool isCancelled() const noexcept { return cancelled_.load(std::memory_order_acquire); }

private:
    std::atomic<bool> cancelled_{false};
};

} // namespace Platform::FileKeeper
