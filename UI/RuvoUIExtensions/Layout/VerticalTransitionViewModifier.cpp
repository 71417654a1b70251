#include <RuvoUIExtensions/Layout/VerticalTransitionViewModifier.hpp>

namespace RuvoUIExtensions {

double VerticalTransitionViewModifier::offset() const {
    return transitionProgress * (viewSize.height == 0 ? insertionOffset : removalOffset);
}

} // namespace RuvoUIExtensions
