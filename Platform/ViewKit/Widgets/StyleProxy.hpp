#pragma once

#include <Platform/ViewKit/Style.hpp>
#include <Platform/Views/ColorScheme.hpp>

#include <QColor>
#include <QFont>

class QWidget;

namespace Platform::ViewKit {

/// Applies `Style` values to a widget: font, text and background colours, alignment and line count of labels,
/// and the corner radius that the kit's views draw (the "cornerRadius" property of other widgets).
class StyleProxy {
public:
    explicit StyleProxy(QWidget& widget) : widget_(widget) {}

    /// Applies the parts `style` sets, with colours for the widget's current colour scheme.
    void apply(const Style& style);

private:
    QWidget& widget_;
};

/// What `StyleProxy::apply` does to a widget that does not keep its style.
void applyStyleParts(QWidget& widget, const Style& style);

/// The colour scheme `widget` is drawn in.
[[nodiscard]] Views::ColorScheme colorScheme(const QWidget& widget);
[[nodiscard]] QColor qColor(const Color& color);
[[nodiscard]] QColor qColor(const ColorPalette& color, const QWidget& widget);
/// The kit's face for `style`, sized in pixels (one point is one pixel at scale 1).
[[nodiscard]] QFont qFont(const FontStyle& style);

} // namespace Platform::ViewKit
