#include <RuvoUIExtensions/Layout/AnyTransition.hpp>

namespace RuvoUIExtensions {

namespace {

AnyTransition verticalSlide(double insertionOffset, double removalOffset) {
    return {.active = {insertionOffset, removalOffset, 1, {}}, .identity = {insertionOffset, removalOffset, 0, {}}};
}

} // namespace

AnyTransition AnyTransition::animateToTop(double insertionOffset, double removalOffset) {
    return verticalSlide(insertionOffset, removalOffset);
}

AnyTransition AnyTransition::animateToBottom(double insertionOffset, double removalOffset) {
    return verticalSlide(insertionOffset, removalOffset);
}

double AnyTransition::insertionStartOffset() const {
    auto start = active;
    start.viewSize = {};
    return start.offset();
}

double AnyTransition::removalEndOffset(Platform::Views::Size viewSize) const {
    auto end = active;
    end.viewSize = viewSize;
    return end.offset();
}

} // namespace RuvoUIExtensions
