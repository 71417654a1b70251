#pragma once

#include <Platform/Views/Size.hpp>

namespace RuvoUIExtensions {

/// One state of a vertical slide: the view is moved by `transitionProgress` times the insertion offset while it
/// has not been measured yet (height exactly 0), else times the removal offset. Offsets are points, negative
/// upwards; progress is 1 in the transition's active (off-screen) state and 0 in its identity state.
struct VerticalTransitionViewModifier {
    double insertionOffset = 0;
    double removalOffset = 0;
    double transitionProgress = 0;
    /// The view's size as last measured by a size reader; zero until then.
    Platform::Views::Size viewSize;

    /// The vertical offset this state draws the view at.
    [[nodiscard]] double offset() const;

    friend bool operator==(const VerticalTransitionViewModifier&, const VerticalTransitionViewModifier&) = default;
};

} // namespace RuvoUIExtensions
