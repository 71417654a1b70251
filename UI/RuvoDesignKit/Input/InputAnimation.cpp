/*
 * Plays the glow on trigger changes by keeping a plan and its start instant, and reads a later
 * moment as the seconds elapsed since then.
 */
#include <RuvoDesignKit/Input/InputAnimation.hpp>

#include <utility>

namespace RuvoDesignKit {

using Platform::Concurrency::Clock;

InputAnimation::InputAnimation(Platform::Views::Size size, double cornerRadius, int trigger,
                               std::shared_ptr<const Clock> clock)
    : border_(size, cornerRadius), trigger_(trigger), clock_(std::move(clock)) {}

void InputAnimation::setTrigger(int trigger) {
    if (trigger == trigger_) {
        return;
    }
    trigger_ = trigger;
    ++shakes_;
    const auto now = clock_->now();
    // `value(now)` still reads the old play and its start, so `playStart_` may change only after
    // this; the new play then takes over from where the glow stands.
    play_ = InputGlowPlay::plan(value(now), border_.perimeter());
    playStart_ = now;
}

void InputAnimation::setBorder(Platform::Views::Size size, double cornerRadius) {
    border_ = BorderPath(size, cornerRadius);
}

Travel InputAnimation::value(Clock::Instant at) const {
    if (!play_) {
        return {};
    }
    return play_->value((at - playStart_).toSeconds());
}

bool InputAnimation::isPlaying(Clock::Instant at) const {
    return play_ && (at - playStart_).toSeconds() < play_->duration;
}

} // namespace RuvoDesignKit
