#pragma once

#include <RuvoUIExtensions/Layout/VerticalTransitionViewModifier.hpp>

#include <Platform/Views/Size.hpp>

namespace RuvoUIExtensions {

/// How a view comes and goes: inserted it moves from the `active` state to `identity`, removed it moves back.
struct AnyTransition {
    VerticalTransitionViewModifier active;
    VerticalTransitionViewModifier identity;

    /// A vertical slide; the offsets are taken as given, so their signs alone set the direction.
    [[nodiscard]] static AnyTransition animateToTop(double insertionOffset, double removalOffset);
    /// The same transition as `animateToTop`.
    [[nodiscard]] static AnyTransition animateToBottom(double insertionOffset, double removalOffset);

    /// The offset an inserted view starts from: the active state before the view is measured.
    [[nodiscard]] double insertionStartOffset() const;
    /// The offset a removed view measured at `viewSize` ends at: the active state with that size.
    [[nodiscard]] double removalEndOffset(Platform::Views::Size viewSize) const;

    friend bool operator==(const AnyTransition&, const AnyTransition&) = default;
};

} // namespace RuvoUIExtensions
