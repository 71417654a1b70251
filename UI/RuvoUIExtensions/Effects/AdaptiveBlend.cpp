/*
 * Carries a blend mode down the view environment and resolves the one a view uses. A provider
 * turns its own colour scheme into a mode and writes it for its content; a reader takes that mode,
 * or derives one from its own scheme when the value is empty.
 */
#include <RuvoUIExtensions/Effects/AdaptiveBlend.hpp>

#include <Platform/Views/BuiltInEnvironment.hpp>
#include <Platform/Views/EnvironmentKey.hpp>

namespace RuvoUIExtensions {

using Platform::Views::BuiltInEnvironment;
using Platform::Views::EnvironmentKey;
using Platform::Views::EnvironmentValues;

namespace {

const EnvironmentKey<std::optional<BlendMode>>& AdaptiveBlendModeKey() {
    // Built on the first call, so it is ready even for code that runs during static
    // initialisation. The empty default keeps "nothing provided" distinct from either mode.
    static const EnvironmentKey<std::optional<BlendMode>> key{"RuvoUIExtensions.adaptiveBlendMode", std::nullopt};
    return key;
}

/// The content's own scheme decides where nothing was provided.
BlendMode AdaptiveBlendFallback(const EnvironmentValues& environment) {
    return adaptiveBlendMode(environment.get(BuiltInEnvironment::colorScheme));
}

} // namespace

std::optional<BlendMode> adaptiveBlendMode(const EnvironmentValues& environment) {
    return environment.get(AdaptiveBlendModeKey());
}

void setAdaptiveBlendMode(EnvironmentValues& environment, std::optional<BlendMode> mode) {
    environment.set(AdaptiveBlendModeKey(), mode);
}

AdaptiveBlendModeProvider AdaptiveBlendModeProvider::reading(const EnvironmentValues& environment) {
    return {environment.get(BuiltInEnvironment::colorScheme)};
}

void AdaptiveBlendModeProvider::provide(EnvironmentValues& content) const {
    // The scheme is resolved to a mode here, above the content: a dark provider hands plusLighter
    // even to light content, which alone would get plusDarker.
    setAdaptiveBlendMode(content, adaptiveBlendMode(colorScheme));
}

AdaptiveBlend AdaptiveBlend::reading(const EnvironmentValues& environment) {
    return {adaptiveBlendMode(environment)};
}

BlendMode AdaptiveBlend::mode(const EnvironmentValues& environment) const {
    return providedBlendMode ? *providedBlendMode : AdaptiveBlendFallback(environment);
}

std::optional<BlendMode> adaptiveBlendMode(bool enabled, const EnvironmentValues& environment) {
    if (!enabled) {
        return std::nullopt;
    }
    return AdaptiveBlend::reading(environment).mode(environment);
}

} // namespace RuvoUIExtensions
