#pragma once

#include <QPointF>

class QPainter;

namespace RuvoModule {

/// The size of the hero's frame; its glow reaches past it.
inline constexpr double heroWidth = 470;
inline constexpr double heroHeight = 170;

/// Draws the decorative hero (glow circles, rings and the orb icon) centred on `centre`. Nothing is animated.
void paintHero(QPainter& painter, QPointF centre);

} // namespace RuvoModule
