/*
 * Turns the kit's style values into Qt fonts, colours and alignments and puts them on widgets. A
 * `TextLabel` receives the whole style through its own method; other widgets get the parts that
 * are set. Palette colours are resolved for the scheme at the time of the call, so a plain widget
 * needs a new call after the scheme changes.
 */
#include <Platform/ViewKit/Widgets/StyleProxy.hpp>

#include <Platform/ViewKit/Widgets/TextLabel.hpp>
#include <Platform/Views/BuiltInEnvironment.hpp>
#include <Platform/Views/Widgets/WidgetEnvironment.hpp>

#include <QLabel>
#include <QPalette>
#include <QWidget>

#include <cmath>

namespace Platform::ViewKit {

namespace {

Qt::Alignment qAlignment(TextAlignment alignment) {
    switch (alignment) {
    case TextAlignment::left:
        return Qt::AlignLeft | Qt::AlignVCenter;
    case TextAlignment::center:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    case TextAlignment::right:
        return Qt::AlignRight | Qt::AlignVCenter;
    case TextAlignment::natural:
        break;
    }
    // `AlignLeading` is Qt's other name for `AlignLeft`, so `natural` and `left` give equal flags.
    return Qt::AlignLeading | Qt::AlignVCenter;
}

} // namespace

Views::ColorScheme colorScheme(const QWidget& widget) {
    return Views::environment(widget).get(Views::BuiltInEnvironment::colorScheme);
}

QColor qColor(const Color& color) {
    // Alpha runs from 0 to 1 here and to 255 in Qt: 0.5 becomes 128.
    return QColor(color.red, color.green, color.blue, qRound(color.alpha * 255));
}

QColor qColor(const ColorPalette& color, const QWidget& widget) {
    return qColor(color.color(colorScheme(widget)));
}

QFont qFont(const FontStyle& style) {
    QFont font(QStringLiteral("DejaVu Sans"));
    // Rounded to whole pixels, 13.5 to 14, and at least 1, since Qt refuses a pixel size of 0.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(style.pointSize))));
    switch (style.weight) {
    case FontStyle::Weight::regular:
        font.setWeight(QFont::Normal);
        break;
    case FontStyle::Weight::medium:
        font.setWeight(QFont::Medium);
        break;
    case FontStyle::Weight::semibold:
        font.setWeight(QFont::DemiBold);
        break;
    case FontStyle::Weight::bold:
        font.setWeight(QFont::Bold);
        break;
    }
    // Monospaced digits need nothing more: the kit's face, DejaVu Sans, draws every digit at one width.
    return font;
}

void StyleProxy::apply(const Style& style) {
    if (auto* label = qobject_cast<TextLabel*>(&widget_)) {
        label->applyStyle(style);
    } else {
        applyStyleParts(widget_, style);
    }
}

void applyStyleParts(QWidget& widget, const Style& style) {
    if (style.font) {
        widget.setFont(qFont(*style.font));
    }
    auto palette = widget.palette();
    if (style.textColor) {
        auto color = qColor(style.textColor->color, widget);
        if (style.textColor->alpha) {
            // Replaces the colour's own alpha; the two are not multiplied.
            color.setAlphaF(static_cast<float>(*style.textColor->alpha));
        }
        // Labels, text fields and buttons read their text colour from different roles, so all
        // three are set.
        palette.setColor(QPalette::WindowText, color);
        palette.setColor(QPalette::Text, color);
        palette.setColor(QPalette::ButtonText, color);
    }
    if (style.backgroundColor) {
        palette.setColor(QPalette::Window, qColor(*style.backgroundColor, widget));
        // Without this a plain child widget does not paint its `Window` colour.
        widget.setAutoFillBackground(true);
    }
    widget.setPalette(palette);
    if (auto* label = qobject_cast<QLabel*>(&widget); label != nullptr && style.multiline) {
        label->setAlignment(qAlignment(style.multiline->alignment));
        label->setWordWrap(style.multiline->numberOfLines != 1);
    }
    if (style.corners) {
        widget.setProperty("cornerRadius", style.corners->radius);
    }
}

} // namespace Platform::ViewKit
