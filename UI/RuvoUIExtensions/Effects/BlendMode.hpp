#pragma once

#include <Platform/Views/ColorScheme.hpp>

namespace RuvoUIExtensions {

/// How translucent chrome is composited onto what lies behind it: per premultiplied channel, the sum of both
/// clamped to 1 (brightens), or the sum less one clamped to 0 (darkens).
enum class BlendMode { plusLighter, plusDarker };

/// The adaptive rule: plus-lighter in the dark scheme, so a tint brightens what is behind it, plus-darker in every
/// other one.
[[nodiscard]] constexpr BlendMode adaptiveBlendMode(Platform::Views::ColorScheme scheme) {
    return scheme == Platform::Views::ColorScheme::dark ? BlendMode::plusLighter : BlendMode::plusDarker;
}

} // namespace RuvoUIExtensions
