#include <RuvoUIExtensions/Widgets/Effects/GradientProgressView.hpp>

#include <Platform/Views/BuiltInEnvironment.hpp>
#include <Platform/Views/Widgets/WidgetEnvironment.hpp>

#include <QColor>
#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <utility>

namespace RuvoUIExtensions {

using Platform::Views::Animation;
using Platform::Views::LayoutDirection;
using Platform::Views::Rect;

namespace {

QColor toQColor(const GradientColor& color) {
    return QColor::fromRgbF(float(color.red), float(color.green), float(color.blue), float(color.opacity));
}

QRectF toQRectF(const Rect& rect) {
    return {rect.minX(), rect.minY(), rect.width(), rect.height()};
}

/// One inner shadow: a one-point band along the edge the offset points away from, inside the clip, fading over
/// the radius. Our stand-in for a blurred inner shadow.
void paintInnerShadow(QPainter& painter, const QRectF& track, const GradientProgressViewStyle::InnerShadow& shadow) {
    if (shadow.y == 0) {
        return;
    }
    const double band = std::abs(shadow.y) + shadow.radius;
    // A shadow offset downwards shows along the top edge, one offset upwards along the bottom.
    const bool top = shadow.y > 0;
    const QRectF area(track.left(), top ? track.top() : track.bottom() - band, track.width(), band);
    QLinearGradient fade(0, top ? area.top() : area.bottom(), 0, top ? area.bottom() : area.top());
    QColor solid = toQColor(shadow.color);
    QColor clear = solid;
    clear.setAlphaF(0);
    fade.setColorAt(0, solid);
    fade.setColorAt(std::abs(shadow.y) / band, solid);
    fade.setColorAt(1, clear);
    painter.fillRect(area, fade);
}

} // namespace

GradientProgressView::GradientProgressView(GradientProgressViewStyle style, std::optional<double> fraction,
                                           QWidget* parent)
    : QWidget(parent), style_(std::move(style)), fraction_(fraction), drawnFraction_(fraction.value_or(0)),
      driver_(this) {
    setFixedHeight(static_cast<int>(std::ceil(style_.height)));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

GradientProgressView::~GradientProgressView() = default;

Animation GradientProgressView::fillAnimation() {
    return Animation::easeInOut(0.3);
}

void GradientProgressView::setFraction(std::optional<double> fraction) {
    if (fraction == fraction_) {
        return;
    }
    fraction_ = fraction;
    // Keyed on the fraction alone: nothing else starts this animation.
    driver_.animate(QStringLiteral("fill"), drawnFraction_, fraction.value_or(0), fillAnimation(),
                    [this](const QVariant& value) {
                        drawnFraction_ = value.toDouble();
                        update();
                    });
}

GradientProgressViewStyle GradientProgressView::style() const {
    GradientProgressViewStyle drawn = style_;
    drawn.colorScheme = Platform::Views::environment(*this).get(Platform::Views::BuiltInEnvironment::colorScheme);
    return drawn;
}

QRectF GradientProgressView::trackRect() const {
    return QRectF(rect());
}

QRectF GradientProgressView::visibleFillRect() const {
    const QRectF track = trackRect();
    const auto direction =
        layoutDirection() == Qt::RightToLeft ? LayoutDirection::rightToLeft : LayoutDirection::leftToRight;
    return toQRectF(GradientProgressViewStyle::visibleFillRect(
        Rect(track.x(), track.y(), track.width(), track.height()), drawnFraction_, direction));
}

QSize GradientProgressView::sizeHint() const {
    return {200, height()};
}

bool GradientProgressView::event(QEvent* event) {
    if (event->type() == Platform::Views::EnvironmentChange::eventType()) {
        update(); // the track follows the scheme at once
    }
    return QWidget::event(event);
}

void GradientProgressView::paintEvent(QPaintEvent*) {
    const GradientProgressViewStyle drawn = style();
    const auto track = drawn.track();
    const QRectF bounds = trackRect();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    outline.addRoundedRect(bounds, drawn.cornerRadius, drawn.cornerRadius);
    painter.setClipPath(outline);

    painter.fillPath(outline, toQColor(track.fill));
    paintInnerShadow(painter, bounds, track.firstShadow);
    paintInnerShadow(painter, bounds, track.secondShadow);

    if (drawnFraction_ <= 0 || drawn.gradient.stops.empty()) {
        return;
    }
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    const double leading = rightToLeft ? bounds.right() : bounds.left();
    QLinearGradient fill(bounds.left() + bounds.width() * drawn.gradient.startPoint.x,
                         bounds.top() + bounds.height() * drawn.gradient.startPoint.y,
                         bounds.left() + bounds.width() * drawn.gradient.endPoint.x,
                         bounds.top() + bounds.height() * drawn.gradient.endPoint.y);
    if (rightToLeft) {
        // Unit points run from the leading edge, the right one here.
        fill.setStart(bounds.right() - (fill.start().x() - bounds.left()), fill.start().y());
        fill.setFinalStop(bounds.right() - (fill.finalStop().x() - bounds.left()), fill.finalStop().y());
    }
    for (const auto& stop : drawn.gradient.stops) {
        fill.setColorAt(stop.location, toQColor(stop.color));
    }
    // The whole rounded track squeezed about its leading edge's middle; the clip gives the bar its outline.
    painter.translate(leading, bounds.center().y());
    painter.scale(drawnFraction_, 1);
    painter.translate(-leading, -bounds.center().y());
    painter.fillPath(outline, fill);
}

} // namespace RuvoUIExtensions
