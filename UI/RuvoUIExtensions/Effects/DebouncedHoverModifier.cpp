#include <RuvoUIExtensions/Effects/DebouncedHoverModifier.hpp>

#include <Platform/Concurrency/MainActor.hpp>
#include <Platform/Concurrency/TaskContext.hpp>
#include <Platform/Views/Animation.hpp>
#include <Platform/Views/WithAnimation.hpp>

#include <utility>

namespace RuvoUIExtensions {

using Platform::Concurrency::MainActor;

DebouncedHoverModifier::DebouncedHoverModifier(Platform::Concurrency::Duration delay, Action action,
                                               std::shared_ptr<const Platform::Concurrency::Clock> clock)
    : delay_(delay), action_(std::move(action)), clock_(std::move(clock)) {}

void DebouncedHoverModifier::hoverChanged(bool hovering) {
    MainActor::assertIsolated("DebouncedHoverModifier::hoverChanged");
    if (hoverTask_) {
        hoverTask_->cancel();
    }
    const auto deadline = clock_->now() + delay_;
    hoverTask_.emplace([clock = clock_, action = action_, deadline, hovering] {
        clock->sleepUntil(deadline, std::nullopt);
        const std::stop_token cancelled = Platform::Concurrency::TaskContext::current().cancellationToken();
        // By value: a cancelled wait returns before the job runs.
        MainActor::run([cancelled, action, hovering] {
            // A change on the main thread may have cancelled this delivery after its sleep ended.
            if (cancelled.stop_requested()) {
                return;
            }
            Platform::Views::withAnimation(Platform::Views::Animation::defaultAnimation(), [&] { action(hovering); });
        });
    });
}

} // namespace RuvoUIExtensions
