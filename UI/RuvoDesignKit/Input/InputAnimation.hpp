#pragma once

#include <RuvoDesignKit/Input/BorderPath.hpp>
#include <RuvoDesignKit/Input/InputGlowLayers.hpp>
#include <RuvoDesignKit/Input/InputGlowPlay.hpp>

#include <Platform/Concurrency/Clock.hpp>
#include <Platform/Views/Size.hpp>

#include <memory>
#include <optional>

namespace RuvoDesignKit {

/// The input glow's behaviour: each change of the trigger plays the glow once around the border, replanned from
/// the value current at that instant. Time comes from the injected clock. Main thread only.
class InputAnimation {
public:
    /// `trigger` is the first value: it plays nothing. `clock` is the continuous clock in programs.
    InputAnimation(Platform::Views::Size size, double cornerRadius, int trigger,
                   std::shared_ptr<const Platform::Concurrency::Clock> clock);

    [[nodiscard]] const BorderPath& border() const { return border_; }
    [[nodiscard]] int trigger() const { return trigger_; }
    /// How many plays were started: each change of the trigger adds one.
    [[nodiscard]] int shakes() const { return shakes_; }
    /// The latest play, if any.
    [[nodiscard]] const std::optional<InputGlowPlay>& play() const { return play_; }

    /// A value different from the current trigger starts a play from the value current now.
    void setTrigger(int trigger);
    /// A new outline; the glow keeps its value, so a running play goes on.
    void setBorder(Platform::Views::Size size, double cornerRadius);

    [[nodiscard]] Travel value() const { return value(clock_->now()); }
    [[nodiscard]] Travel value(Platform::Concurrency::Clock::Instant at) const;
    /// Whether a play has not reached its end yet.
    [[nodiscard]] bool isPlaying() const { return isPlaying(clock_->now()); }
    [[nodiscard]] bool isPlaying(Platform::Concurrency::Clock::Instant at) const;
    /// The frame to draw now.
    [[nodiscard]] InputGlowFrame frame() const { return frame(value()); }
    [[nodiscard]] InputGlowFrame frame(Travel travel) const { return InputGlowFrame::make(border_, travel); }

private:
    BorderPath border_;
    int trigger_;
    int shakes_ = 0;
    std::shared_ptr<const Platform::Concurrency::Clock> clock_;
    std::optional<InputGlowPlay> play_;
    Platform::Concurrency::Clock::Instant playStart_;
};

} // namespace RuvoDesignKit
