#include <RuvoUIExtensions/Layout/SizeReaderModifier.hpp>

#include <Platform/Views/WithAnimation.hpp>

#include <cmath>

namespace RuvoUIExtensions {

using Platform::Views::Size;

bool movedBeyondTolerance(double current, double next) {
    return !(std::abs(current - next) <= 1);
}

void SizeReaderModifier::appeared(Size measured) const {
    size.set(measured);
}

void SizeReaderModifier::changed(Size measured) const {
    const Size current = size.get();
    if (!movedBeyondTolerance(current.width, measured.width) &&
        !movedBeyondTolerance(current.height, measured.height)) {
        return;
    }
    // A not-a-number side compares unequal to 0, so it counts as measured.
    const bool isZero = current.width == 0 && current.height == 0;
    if (animation && !isZero) {
        Platform::Views::withAnimation(animation, [&] { size.set(measured); });
        return;
    }
    size.set(measured);
}

} // namespace RuvoUIExtensions
