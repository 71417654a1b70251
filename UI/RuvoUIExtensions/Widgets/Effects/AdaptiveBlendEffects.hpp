#pragma once

#include <RuvoUIExtensions/Effects/BlendMode.hpp>

#include <Platform/Views/ColorScheme.hpp>

#include <QColor>

class QWidget;

namespace RuvoUIExtensions {

/// True: `widget` is drawn with `AdaptiveBlend` through its `TransformEffect`, the mode provided above it or else
/// the adaptive rule for its own colour scheme, followed as either changes. False: nothing is applied, and a
/// provided mode is ignored.
void adaptiveBlendMode(QWidget& widget, bool enabled);
/// `widget` is drawn with the adaptive rule's mode for `scheme`, whatever its environment says.
void adaptiveBlendMode(QWidget& widget, Platform::Views::ColorScheme scheme);
/// Fixes the mode of everything inside `widget` that blends adaptively by `widget`'s own colour scheme, set again
/// when that scheme changes.
void provideAdaptiveBlendMode(QWidget& widget);
/// Fills `widget`'s whole rectangle with `color` behind its content and blends the whole, colour and content
/// together, as `adaptiveBlendMode(widget, true)` does.
void background(QWidget& widget, const QColor& color);

} // namespace RuvoUIExtensions
