#pragma once

#include <RuvoDesignKit/Materials/SurfaceTreatment.hpp>

#include <Platform/Concurrency/Clock.hpp>
#include <Platform/Views/Animation.hpp>
#include <Platform/Views/EnvironmentKey.hpp>
#include <Platform/Views/EnvironmentValues.hpp>

#include <optional>

namespace RuvoDesignKit {

/// `View.foregroundStyle(blend:)`: the colour, blended adaptively unless it is the quaternary text colour.
struct ForegroundBlendStyleModifier {
    Platform::RichText::Color blendColor;
    [[nodiscard]] bool blendsAdaptively() const;
};

/// `View.cornerRadius(_:)`: the rounded-rectangle clip.
[[nodiscard]] constexpr SurfaceClip cornerRadius(double radius) {
    return SurfaceClip{{radius}};
}
/// `View.adaptiveCornerRadius(_:)`: a circle strictly above 500, else the rounded rectangle.
[[nodiscard]] constexpr SurfaceClip adaptiveCornerRadius(double radius) {
    return SurfaceClip{adaptiveShape(radius)};
}

/// `View.lineHeight(_:)`: the spacing between lines and the padding above and below.
struct LineHeight {
    double lineSpacing;
    double verticalPadding;
};
[[nodiscard]] constexpr LineHeight lineHeight(double height) {
    return {height, height * 0.5};
}

/// The press-scale rule: the primary scale while the primary flag holds, else the secondary one while that holds.
[[nodiscard]] constexpr double conditionalScaleEffect(bool primary, double primaryScale, bool secondary,
                                                      double secondaryScale) {
    return primary ? primaryScale : secondary ? secondaryScale : 1.0;
}

/// The environment value `loadingGradientPhase`: 0...1 while loading, none otherwise.
struct LoadingGradientPhaseKey {
    static const Platform::Views::EnvironmentKey<std::optional<double>> key;
};
[[nodiscard]] std::optional<double> loadingGradientPhase(const Platform::Views::EnvironmentValues& environment);

/// `View.applyLoadingGradient(isLoading:)`: idle, or loading with a phase that sweeps 0 → 1 in 2.4 s ease-in-out
/// and back, forever, timed on `clock` from the moment loading started.
class LoadingGradientModifier {
public:
    enum class State { idle, loading };
    static constexpr double legSeconds = 2.4;

    explicit LoadingGradientModifier(const Platform::Concurrency::Clock& clock, bool isLoading = false);

    /// The view appeared: a loading modifier starts its sweep from 0.
    void appear();
    /// A new `isLoading`; an equal one changes nothing, a new one resets the phase to 0 (and starts it when true).
    void setLoading(bool isLoading);

    [[nodiscard]] State state() const { return state_; }
    [[nodiscard]] bool isLoading() const { return isLoading_; }
    /// The phase drawn now: 0 while idle.
    [[nodiscard]] double phase() const;
    /// The environment value for the content: the phase while loading, none while idle.
    [[nodiscard]] std::optional<double> environmentPhase() const;
    void provide(Platform::Views::EnvironmentValues& content) const;

private:
    void start();

    const Platform::Concurrency::Clock* clock_;
    bool isLoading_;
    State state_ = State::idle;
    Platform::Concurrency::Clock::Instant startedAt_{};
    Platform::Views::Animation curve_ = Platform::Views::Animation::easeInOut(legSeconds);
};

} // namespace RuvoDesignKit
