#pragma once

namespace RuvoDesignKit {

/// The animated value of the input glow: where its head is along the outline (growing without wrapping) and how
/// visible it is (0 to 1).
struct Travel {
    double distance = 0;
    double opacity = 0;
    friend constexpr bool operator==(Travel, Travel) = default;
};

/// One play of the glow, planned from the value current when it starts: a linear distance track to the target and
/// an opacity track that eases in, holds and eases out, both lasting `duration`.
struct InputGlowPlay {
    /// Points per second the head travels.
    static constexpr double speed = 609.8123859659494;

    Travel from;
    /// The target distance T: the end of the current lap (and one more while the glow is visible).
    double target = 0;
    /// D, in seconds.
    double duration = 0;
    /// F: the share of the full fades this play has room for.
    double fade = 0;

    /// Plans a play from `current` on an outline of `perimeter` points.
    [[nodiscard]] static InputGlowPlay plan(Travel current, double perimeter);

    [[nodiscard]] double fadeInDuration() const { return 0.4 * fade; }
    [[nodiscard]] double holdDuration() const;
    [[nodiscard]] double fadeOutDuration() const { return 0.5 * fade; }
    /// The value `seconds` after the start; the end value from `duration` on.
    [[nodiscard]] Travel value(double seconds) const;

    friend constexpr bool operator==(const InputGlowPlay&, const InputGlowPlay&) = default;
};

} // namespace RuvoDesignKit
