#pragma once

#include <Platform/Views/Animation.hpp>
#include <Platform/Views/Binding.hpp>
#include <Platform/Views/Size.hpp>

#include <optional>

namespace RuvoUIExtensions {

/// Writes a view's measured size into a binding: exactly on appearance, and on a later change only when a side
/// moved by more than one point, animated with `animation` unless the binding still holds the zero size.
struct SizeReaderModifier {
    Platform::Views::Binding<Platform::Views::Size> size;
    std::optional<Platform::Views::Animation> animation;

    /// The view appeared measuring `measured`.
    void appeared(Platform::Views::Size measured) const;
    /// The view's published size changed to `measured`.
    void changed(Platform::Views::Size measured) const;
};

/// True when `next` differs from `current` by more than one point; a difference that is not a number counts as
/// moved, so a binding that holds one still learns the measured value.
[[nodiscard]] bool movedBeyondTolerance(double current, double next);

} // namespace RuvoUIExtensions
