/*
 * Runs the loading sweep as a function of time: the modifier stores only when loading started,
 * works out the phase from the clock on each call, and hands it to the content through an
 * environment key. Nothing here schedules repaints.
 */
#include <RuvoDesignKit/Materials/ViewHelpers.hpp>

#include <RuvoDesignKit/Tokens/AppColor.hpp>

#include <cmath>

namespace RuvoDesignKit {

bool ForegroundBlendStyleModifier::blendsAdaptively() const {
    return blendColor != AppColor::Text::quaternary();
}

const Platform::Views::EnvironmentKey<std::optional<double>> LoadingGradientPhaseKey::key{
    "RuvoDesignKit.loadingGradientPhase", std::nullopt};

std::optional<double> loadingGradientPhase(const Platform::Views::EnvironmentValues& environment) {
    return environment.get(LoadingGradientPhaseKey::key);
}

LoadingGradientModifier::LoadingGradientModifier(const Platform::Concurrency::Clock& clock, bool isLoading)
    : clock_(&clock), isLoading_(isLoading) {}

void LoadingGradientModifier::appear() {
    if (isLoading_) {
        start();
    }
}

void LoadingGradientModifier::setLoading(bool isLoading) {
    if (isLoading == isLoading_) {
        return;
    }
    // State goes back to idle in both directions; start() then stamps a fresh start time, so a new
    // load never resumes an old sweep.
    isLoading_ = isLoading;
    state_ = State::idle;
    if (isLoading) {
        start();
    }
}

void LoadingGradientModifier::start() {
    state_ = State::loading;
    startedAt_ = clock_->now();
}

double LoadingGradientModifier::phase() const {
    if (state_ == State::idle) {
        return 0;
    }
    // An elapsed time below zero counts as 0. With legs of 2.4 s, 3.0 s gives cycle 3.0 and
    // legTime 1.8 on the way back; 6.0 s gives cycle 1.2, on the way out again.
    const double elapsed = (clock_->now() - startedAt_).toSeconds();
    const double cycle = std::fmod(std::max(elapsed, 0.0), 2 * legSeconds);
    // Auto-reversed: the second leg runs the curve backwards.
    const double legTime = cycle <= legSeconds ? cycle : 2 * legSeconds - cycle;
    return curve_.progress(legTime);
}

std::optional<double> LoadingGradientModifier::environmentPhase() const {
    // A modifier constructed as loading still yields none until appear() starts it.
    if (!isLoading_ || state_ == State::idle) {
        return std::nullopt;
    }
    return phase();
}

void LoadingGradientModifier::provide(Platform::Views::EnvironmentValues& content) const {
    content.set(LoadingGradientPhaseKey::key, environmentPhase());
}

} // namespace RuvoDesignKit
