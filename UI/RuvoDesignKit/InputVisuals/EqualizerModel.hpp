#pragma once

#include <Platform/Views/Animation.hpp>

#include <vector>

namespace RuvoDesignKit {

/// One bar of the voice-level row.
struct EqualizerBar {
    double height = 0;
    double opacity = 1;
    friend constexpr bool operator==(EqualizerBar, EqualizerBar) = default;
};

/// The voice-level bars: one thin rounded bar per level, its height following the level.
struct EqualizerModel {
    static constexpr double maxHeight = 20;
    static constexpr double minHeight = 2;
    static constexpr double barWidth = 2;
    static constexpr double cornerRadius = 1;
    static constexpr double spacing = 2;

    /// Height level × 20 cut to 2…20 (2 for NaN); half opacity only at silence (exactly 0).
    [[nodiscard]] static EqualizerBar bar(float level);
    [[nodiscard]] static std::vector<EqualizerBar> bars(const std::vector<float>& levels);
    /// Each bar eases to a new level over 0.2 s.
    [[nodiscard]] static Platform::Views::Animation levelAnimation() {
        return Platform::Views::Animation::easeInOut(0.2);
    }
};

} // namespace RuvoDesignKit
