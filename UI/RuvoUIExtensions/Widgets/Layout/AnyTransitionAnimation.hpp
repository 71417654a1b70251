#pragma once

#include <RuvoUIExtensions/Layout/AnyTransition.hpp>

#include <Platform/Views/Animation.hpp>

class QVariantAnimation;
class QWidget;

namespace RuvoUIExtensions {

/// Adds `widget` to `container` (at the end of its layout when it has one) and shows it at the transition's active
/// state, unmeasured, then animates it to the identity state. The widget's size is read from then on, so that its
/// removal knows whether it was ever measured. Answers the running slide, owned by the widget's `TransformEffect`.
QVariantAnimation* insertAnimated(QWidget& container, QWidget& widget, const AnyTransition& transition,
                                  const Platform::Views::Animation& animation);

/// Animates `widget` from where it is drawn (the identity state once inserted) to the transition's active state at
/// its measured size, then deletes it in a later event-loop pass. Answers the running slide, or none when it
/// ended at once.
QVariantAnimation* removeAnimated(QWidget& widget, const AnyTransition& transition,
                                  const Platform::Views::Animation& animation);

} // namespace RuvoUIExtensions
