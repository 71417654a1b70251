#pragma once

#include <RuvoUIExtensions/Effects/BlendMode.hpp>

#include <Platform/Views/ColorScheme.hpp>
#include <Platform/Views/EnvironmentValues.hpp>

#include <optional>

namespace RuvoUIExtensions {

/// The environment value `adaptiveBlendMode`: the mode a provider above fixed for its subtree, none where no
/// provider is above.
[[nodiscard]] std::optional<BlendMode> adaptiveBlendMode(const Platform::Views::EnvironmentValues& environment);
void setAdaptiveBlendMode(Platform::Views::EnvironmentValues& environment, std::optional<BlendMode> mode);

/// Fixes the mode for everything inside by the provider's own colour scheme, whatever scheme a descendant has.
struct AdaptiveBlendModeProvider {
    Platform::Views::ColorScheme colorScheme = Platform::Views::ColorScheme::light;

    /// The provider reading its own environment.
    [[nodiscard]] static AdaptiveBlendModeProvider reading(const Platform::Views::EnvironmentValues& environment);
    /// Sets the value for the content.
    void provide(Platform::Views::EnvironmentValues& content) const;
};

/// Blends its content with the provided mode, or by the adaptive rule for the content's own scheme without one.
struct AdaptiveBlend {
    std::optional<BlendMode> providedBlendMode;

    [[nodiscard]] static AdaptiveBlend reading(const Platform::Views::EnvironmentValues& environment);
    /// The mode for content whose own environment is `environment`.
    [[nodiscard]] BlendMode mode(const Platform::Views::EnvironmentValues& environment) const;
};

/// The mode a view gets from `adaptiveBlendMode(enabled)` where its environment is `environment`: none when not
/// enabled (a provided mode is ignored then), else `AdaptiveBlend`'s.
[[nodiscard]] std::optional<BlendMode> adaptiveBlendMode(bool enabled,
                                                         const Platform::Views::EnvironmentValues& environment);

} // namespace RuvoUIExtensions
