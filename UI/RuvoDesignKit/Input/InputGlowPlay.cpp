/*
 * Turns the glow's current distance and opacity into one timed run and then samples it. plan fixes
 * the target, duration and fade share; value reads them to move the head linearly while the
 * opacity rises, holds and falls.
 */
#include <RuvoDesignKit/Input/InputGlowPlay.hpp>

#include <Platform/Views/Animation.hpp>

#include <algorithm>
#include <cmath>

namespace RuvoDesignKit {

using Platform::Views::Animation;

InputGlowPlay InputGlowPlay::plan(Travel current, double perimeter) {
    InputGlowPlay play;
    play.from = current;
    if (perimeter > 0) {
        // A visible glow runs one lap more: on a perimeter of 100, distance 250 leads to 300 when
        // hidden and to 400 when visible.
        const double laps = current.opacity > 0 ? 2 : 1;
        play.target = (std::floor(current.distance / perimeter) + laps) * perimeter;
    } else {
        play.target = current.distance;
    }
    play.duration = (play.target - current.distance) / speed;
    play.fade = std::min(play.duration / 0.9, 1.0);
    return play;
}

double InputGlowPlay::holdDuration() const {
    // 0.9 is the 0.4 and 0.5 of the two full fades together; a play of 0.45 s has fade 0.5 and no
    // hold.
    return std::max(duration - 0.9 * fade, 0.0);
}

Travel InputGlowPlay::value(double seconds) const {
    if (duration <= 0 || seconds >= duration) {
        return {target, 0};
    }
    const double t = std::max(seconds, 0.0);
    Travel value;
    value.distance = from.distance + (target - from.distance) * (t / duration);
    const double fadeIn = fadeInDuration();
    const double fadeOutStart = fadeIn + holdDuration();
    if (t < fadeIn) {
        value.opacity = from.opacity + (1 - from.opacity) * Animation::easeOut(fadeIn).progress(t);
    } else if (t < fadeOutStart) {
        value.opacity = 1;
    } else {
        value.opacity = 1 - Animation::easeOut(fadeOutDuration()).progress(t - fadeOutStart);
    }
    return value;
}

} // namespace RuvoDesignKit
