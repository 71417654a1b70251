#pragma once

#include <Platform/Concurrency/Clock.hpp>
#include <Platform/Concurrency/Duration.hpp>
#include <Platform/Concurrency/Task.hpp>

#include <functional>
#include <memory>
#include <optional>

namespace RuvoUIExtensions {

/// Reports whether the pointer is over a view only once the hover state has stayed unchanged for `delay`: each
/// change cancels the pending delivery and starts a new one, so only the last state arrives, on the main thread
/// inside the default animation. Nothing cancels a waiting delivery when the view goes away, so the action holds
/// what it touches weakly. Main thread only.
class DebouncedHoverModifier {
public:
    using Action = std::function<void(bool hovering)>;

    /// `clock` is the continuous clock in programs, a manual one in tests.
    DebouncedHoverModifier(Platform::Concurrency::Duration delay, Action action,
                           std::shared_ptr<const Platform::Concurrency::Clock> clock);

    [[nodiscard]] Platform::Concurrency::Duration delay() const { return delay_; }
    /// The latest delivery, pending or finished (a finished one stays and has no effect); none before any change.
    [[nodiscard]] const std::optional<Platform::Concurrency::Task<void>>& hoverTask() const { return hoverTask_; }

    /// The pointer entered (true) or left (false) the view.
    void hoverChanged(bool hovering);

private:
    Platform::Concurrency::Duration delay_;
    Action action_;
    std::shared_ptr<const Platform::Concurrency::Clock> clock_;
    std::optional<Platform::Concurrency::Task<void>> hoverTask_;
};

} // namespace RuvoUIExtensions
