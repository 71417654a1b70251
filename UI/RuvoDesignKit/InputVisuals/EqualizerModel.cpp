/*
 * Maps voice levels to bars one for one, in order, so that a bar's index is also its level's
 * index.
 */
#include <RuvoDesignKit/InputVisuals/EqualizerModel.hpp>

#include <algorithm>
#include <cmath>

namespace RuvoDesignKit {

EqualizerBar EqualizerModel::bar(float level) {
    // In the level's own precision, so that 0.1 gives exactly 2 points.
    const double raw = double(level * float(maxHeight));
    // NaN compares false with both bounds, so std::clamp would let it through; it is caught first.
    const double height = std::isnan(raw) ? minHeight : std::clamp(raw, minHeight, maxHeight);
    return {height, level == 0 ? 0.5 : 1.0};
}

std::vector<EqualizerBar> EqualizerModel::bars(const std::vector<float>& levels) {
    std::vector<EqualizerBar> result;
    result.reserve(levels.size());
    for (const float level : levels) {
        result.push_back(bar(level));
    }
    return result;
}

} // namespace RuvoDesignKit
