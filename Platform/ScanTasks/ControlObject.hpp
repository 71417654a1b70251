#pragma once

#include <Platform/Publishers/PassthroughSubject.hpp>
#include <Platform/ScanTasks/Protocols.hpp>

#include <atomic>
#include <variant>

namespace Platform::ScanTasks {

/// The pause and cancel states of one task, safe to set and read from any thread. A cancel also ends a pause, so
/// a paused task that polls "paused, then cancelled" gets to see the cancel.
class ControlObject final : public Controllable {
public:
    ControlObject() = default;

    void pause() override;
    void resume() override;
    /// Sets `isCancelled`, then fires `onCancel` once for this call.
    void cancel() override;
    [[nodiscard]] bool isPaused() const override { return paused_.load(); }
    [[nodiscard]] bool isCancelled() const override { return cancelled_.load(); }

    /// Fires on each `cancel()`, after the flag is set: a subscriber that reads `isCancelled` right after
    /// subscribing misses no cancel.
    [[nodiscard]] Publishers::AnyPublisher<std::monostate, Publishers::Never> onCancel() const {
        return onCancel_.eraseToAnyPublisher();
    }

private:
    std::atomic<bool> paused_ = false;
    std::atomic<bool> cancelled_ = false;
    Publishers::PassthroughSubject<std::monostate, Publishers::Never> onCancel_;
};

} // namespace Platform::ScanTasks
