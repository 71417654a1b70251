#pragma once

#include <map>
#include <utility>
#include <vector>

namespace Platform::ViewKit {

/// What a fading scroll view's content shows at a location along its height.
enum class AlphaColor {
    /// Faded out.
    clear,
    /// Fully shown.
    opaque,
};

/// A fade map: locations from 0 (top) to 1 (bottom) to how the content shows there.
using FadeoutMap = std::map<double, AlphaColor>;

/// One stop of the mask gradient: a location in 0...1 and the content's opacity there.
struct FadeStop {
    double location = 0;
    double opacity = 0;
    friend bool operator==(const FadeStop&, const FadeStop&) = default;
};

/// The mask gradient's stops for `map`, in location order. Locations outside 0...1 are clamped (a later entry wins
/// where two meet); an empty map shows everything.
[[nodiscard]] std::vector<FadeStop> fadeStops(const FadeoutMap& map);

} // namespace Platform::ViewKit
