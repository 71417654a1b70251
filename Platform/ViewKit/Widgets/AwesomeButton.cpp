#include <Platform/ViewKit/Widgets/AwesomeButton.hpp>

#include <Platform/ViewKit/ColorPalette.hpp>
#include <Platform/ViewKit/Widgets/StyleProxy.hpp>

#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <optional>

namespace Platform::ViewKit {

namespace {

constexpr int imageSide = 16;

struct Colors {
    QColor fill;
    QColor text;
    QColor border;
};

Colors colorsFor(AwesomeButtonStyle::Kind kind, AwesomeButtonAppearance appearance, const QWidget& widget) {
    using Kind = AwesomeButtonStyle::Kind;
    const bool onDark = appearance == AwesomeButtonAppearance::onDark;
    const QColor text = onDark ? qColor(ColorPalette::Text::primaryOnDark(), widget)
                        : appearance == AwesomeButtonAppearance::onLight
                            ? qColor(ColorPalette::Text::primaryOnLight(), widget)
                            : widget.palette().color(QPalette::ButtonText);
    switch (kind) {
    case Kind::primary:
        return {qColor(ColorPalette::pink2(), widget), qColor(ColorPalette::white0(), widget), Qt::transparent};
    case Kind::secondary:
        return {Qt::transparent, text, onDark ? qColor(ColorPalette::white0_40(), widget) : QColor(0, 0, 0, 60)};
    case Kind::plain:
        return {Qt::transparent, text, Qt::transparent};
    case Kind::emphasized: {
        // The ground's opposite: the strongest contrast on either ground, without a warning's colour.
        const QColor ink(0x1C, 0x1B, 0x22);
        const QColor paper = qColor(ColorPalette::white0(), widget);
        return onDark ? Colors{paper, ink, Qt::transparent} : Colors{ink, paper, Qt::transparent};
    }
    case Kind::translucent:
        return {onDark ? qColor(ColorPalette::white0_18(), widget) : QColor(0, 0, 0, 28), text, Qt::transparent};
    case Kind::accentText:
        return {Qt::transparent, qColor(onDark ? ColorPalette::pink1() : ColorPalette::pink2(), widget),
                Qt::transparent};
    }
    return {Qt::transparent, text, Qt::transparent};
}

double luminance(const QColor& color) {
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) + 0.0722 * linear(color.blueF());
}

double contrast(const QColor& first, const QColor& second) {
    const double a = luminance(first);
    const double b = luminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

/// `top` over the opaque `ground`.
QColor over(const QColor& top, const QColor& ground) {
    const double alpha = top.alphaF();
    const auto mix = [alpha](double a, double b) { return static_cast<float>(a * alpha + b * (1 - alpha)); };
    return QColor::fromRgbF(mix(top.redF(), ground.redF()), mix(top.greenF(), ground.greenF()),
                            mix(top.blueF(), ground.blueF()));
}

/// The colour of a one-colour glyph (every visible pixel alike); invalid for a picture of many colours.
QColor glyphColor(const QImage& image) {
    std::optional<QColor> first;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.alphaF() < 0.5) {
                continue;
            }
            if (!first) {
                first = pixel;
            } else if (std::abs(pixel.redF() - first->redF()) + std::abs(pixel.greenF() - first->greenF()) +
                           std::abs(pixel.blueF() - first->blueF()) >
                       0.15) {
                return {};
            }
        }
    }
    return first.value_or(QColor());
}

} // namespace

AwesomeButton::AwesomeButton() {
    // Settings that hold before any hook runs, so a hook that reads them sees the same values in any order.
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
}

void AwesomeButton::setupAppearance() {
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void AwesomeButton::setTitle(const QString& title) {
    title_ = title;
    setAccessibleName(title);
    changed();
}

void AwesomeButton::setImage(std::optional<QIcon> image) {
    image_ = std::move(image);
    changed();
}

void AwesomeButton::setImagePosition(AwesomeButtonImagePosition position) {
    imagePosition_ = position;
    update();
}

QRect AwesomeButton::imageRect() const {
    return contentPlaces().image;
}

AwesomeButton::ContentPlaces AwesomeButton::contentPlaces() const {
    const QFontMetrics metrics(qFont(layout_.font));
    const int textWidth = metrics.horizontalAdvance(title_);
    const int spacing = image_ && !title_.isEmpty() ? static_cast<int>(layout_.imageSpacing) : 0;
    const int imageWidth = image_ ? imageSide : 0;
    const QRectF bounds(rect());
    const double start = std::max(layout_.leadingPadding, (bounds.width() - textWidth - spacing - imageWidth) / 2);
    const int imageTop = static_cast<int>(bounds.center().y()) - imageSide / 2;
    if (!image_) {
        return {QRect(), QRectF(start, bounds.top(), bounds.right() + 1 - start, bounds.height())};
    }
    if (imagePosition_ == AwesomeButtonImagePosition::leading) {
        const double textStart = start + imageSide + spacing;
        return {QRect(static_cast<int>(start), imageTop, imageSide, imageSide),
                QRectF(textStart, bounds.top(), bounds.right() + 1 - textStart, bounds.height())};
    }
    // The image follows the title, and a title too long for the button gives way before the image does.
    const double imageStart =
        std::min(start + textWidth + spacing, bounds.width() - layout_.trailingPadding - imageSide);
    return {QRect(static_cast<int>(imageStart), imageTop, imageSide, imageSide),
            QRectF(start, bounds.top(), imageStart - spacing + layout_.trailingPadding - start, bounds.height())};
}

void AwesomeButton::setBusy(bool busy) {
    busy_ = busy;
    changed();
}

void AwesomeButton::setKind(AwesomeButtonStyle::Kind kind) {
    kind_ = kind;
    update();
}

void AwesomeButton::setAppearance(AwesomeButtonAppearance appearance) {
    appearance_ = appearance;
    update();
}

void AwesomeButton::setLayoutConfiguration(const AwesomeButtonStyle::LayoutConfiguration& layout) {
    layout_ = layout;
    changed();
}

void AwesomeButton::changed() {
    updateGeometry();
    update();
}

void AwesomeButton::performClick() {
    if (!isEnabled() || busy_) {
        return;
    }
    // The action may delete this button, or give it another action: a copy runs, and a button that went emits
    // nothing.
    const QPointer<AwesomeButton> self(this);
    if (const auto action = action_) {
        action();
    }
    if (self) {
        Q_EMIT activated();
    }
}

QSize AwesomeButton::sizeHint() const {
    const QFontMetrics metrics(qFont(layout_.font));
    double width = layout_.leadingPadding + layout_.trailingPadding + metrics.horizontalAdvance(title_);
    if (image_) {
        width += imageSide + (title_.isEmpty() ? 0 : layout_.imageSpacing);
    }
    return {static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(layout_.height))};
}

void AwesomeButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    auto colors = colorsFor(kind_, appearance_, *this);
    if (!isEnabled()) {
        painter.setOpacity(0.4);
    } else if (pressed_) {
        colors.fill = colors.fill.alpha() == 0 ? QColor(128, 128, 128, 40) : colors.fill.darker(115);
    } else if (hovered_) {
        colors.fill = colors.fill.alpha() == 0 ? QColor(128, 128, 128, 24) : colors.fill.lighter(108);
    }
    const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = std::min(layout_.cornerRadius, area.height() / 2);
    QPainterPath path;
    path.addRoundedRect(area, radius, radius);
    painter.fillPath(path, colors.fill);
    if (colors.border.alpha() > 0) {
        painter.setPen(QPen(colors.border, 1));
        painter.drawPath(path);
    }
    if (busy_) {
        const double side = std::min(area.height() * 0.5, 16.0);
        const QRectF spinner(area.center().x() - side / 2, area.center().y() - side / 2, side, side);
        painter.setPen(QPen(colors.text, 2, Qt::SolidLine, Qt::RoundCap));
        painter.drawArc(spinner, 90 * 16, -270 * 16);
        return;
    }
    const QFont font = qFont(layout_.font);
    const QFontMetrics metrics(font);
    const auto places = contentPlaces();
    if (image_) {
        // A one-colour glyph that would vanish into the fill on the ground it is drawn on (a white glyph on the
        // translucent tile of a light window) takes the title's colour.
        QImage glyph = image_->pixmap(places.image.size(), devicePixelRatioF())
                           .toImage()
                           .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const auto groundColor = ground_;
        const QColor ground = over(colors.fill, groundColor ? groundColor() : palette().color(QPalette::Window));
        const QColor mean = glyphColor(glyph);
        if (mean.isValid() && contrast(mean, ground) < 3 && contrast(colors.text, ground) > contrast(mean, ground)) {
            QPainter tint(&glyph);
            tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
            tint.fillRect(glyph.rect(), colors.text);
            tint.end();
            painter.drawImage(QRectF(places.image), glyph);
        } else {
            image_->paint(&painter, places.image);
        }
    }
    painter.setFont(font);
    painter.setPen(colors.text);
    // The text may take the trailing padding rather than be cut by a rounding of the metrics.
    const QRectF& textArea = places.text;
    painter.drawText(
        textArea, Qt::AlignLeft | Qt::AlignVCenter,
        metrics.elidedText(title_, Qt::ElideRight, static_cast<int>(textArea.width() - layout_.trailingPadding) + 1));
}

void AwesomeButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && isEnabled() && !busy_) {
        pressed_ = true;
        update();
    }
}

void AwesomeButton::mouseReleaseEvent(QMouseEvent* event) {
    const bool wasPressed = pressed_;
    pressed_ = false;
    update();
    if (wasPressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        performClick();
    }
}

void AwesomeButton::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        performClick();
        return;
    }
    NiblessView::keyPressEvent(event);
}

void AwesomeButton::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    update();
    NiblessView::enterEvent(event);
}

void AwesomeButton::leaveEvent(QEvent* event) {
    hovered_ = false;
    pressed_ = false;
    update();
    NiblessView::leaveEvent(event);
}

void AwesomeButton::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) {
        pressed_ = false;
        update();
    }
    NiblessView::changeEvent(event);
}

} // namespace Platform::ViewKit
