#include <RuvoDesignKit/Input/Widgets/InputBorderGlow.hpp>

#include <RuvoDesignKit/Input/Widgets/InputAnimationView.hpp>

#include <QPainterPathStroker>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>
#include <utility>

namespace RuvoDesignKit {

using Platform::Views::Size;

namespace {

/// How far along each edge a continuous corner of radius 1 reaches.
constexpr double continuousExtent = 1.52866483;

/// A rounded rectangle whose corners ease from the edges into the bend: per corner two cubic transitions around a
/// short arc-like middle, reaching about 1.53 radii along each edge. A radius too large for that falls back to
/// circular corners, as a capsule.
QPainterPath continuousRoundedRect(const QRectF& rect, double radius) {
    const double limit = std::min(rect.width(), rect.height()) / 2;
    QPainterPath path;
    if (radius * continuousExtent > limit) {
        const double r = std::min(radius, limit);
        path.addRoundedRect(rect, r, r);
        return path;
    }
    const double r = radius;
    const double l = rect.left();
    const double t = rect.top();
    const double rt = rect.right();
    const double b = rect.bottom();
    // One corner in local terms: `x` runs along the edge before it towards the corner, `y` along the edge after.
    auto corner = [&](QPointF origin, QPointF along, QPointF across) {
        auto at = [&](double a, double c) { return origin + a * along + c * across; };
        path.lineTo(at(-continuousExtent * r, 0));
        path.cubicTo(at(-1.08849323 * r, 0), at(-0.86840689 * r, 0), at(-0.66993427 * r, 0.06549600 * r));
        path.cubicTo(at(-0.37282392 * r, 0.16214707 * r), at(-0.16214707 * r, 0.37282392 * r),
                     at(-0.06549600 * r, 0.66993427 * r));
        path.cubicTo(at(0, 0.86840689 * r), at(0, 1.08849323 * r), at(0, continuousExtent * r));
    };
    path.moveTo(l + continuousExtent * r, t);
    corner({rt, t}, {1, 0}, {0, 1});
    corner({rt, b}, {0, 1}, {-1, 0});
    corner({l, b}, {-1, 0}, {0, -1});
    corner({l, t}, {0, -1}, {1, 0});
    path.closeSubpath();
    return path;
}

} // namespace

InputBorderGlow::InputBorderGlow(Size size, double cornerRadius, RoundedCornerStyle cornerStyle, double borderWidth,
                                 int trigger, QWidget* parent,
                                 std::shared_ptr<const Platform::Concurrency::Clock> clock)
    : QWidget(parent), size_(size), cornerRadius_(cornerRadius), cornerStyle_(cornerStyle), borderWidth_(borderWidth),
      animation_(new InputAnimationView(size, cornerRadius, trigger, this, std::move(clock))) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    updateBand();
}

InputBorderGlow::~InputBorderGlow() = default;

QPainterPath InputBorderGlow::bandPath(Size size, double cornerRadius, RoundedCornerStyle cornerStyle,
                                       double borderWidth) {
    // Stroked inside the bounds: the shape inset by half the width, its corner radius shrunk by as much.
    const double inset = borderWidth / 2;
    const QRectF rect = QRectF(0, 0, size.width, size.height).adjusted(inset, inset, -inset, -inset);
    if (borderWidth <= 0 || rect.width() < 0 || rect.height() < 0) {
        return {};
    }
    const double radius = std::max(cornerRadius - inset, 0.0);
    QPainterPath shape;
    if (cornerStyle == RoundedCornerStyle::continuous) {
        shape = continuousRoundedRect(rect, radius);
    } else {
        const double r = std::min({radius, rect.width() / 2, rect.height() / 2});
        shape.addRoundedRect(rect, r, r);
    }
    QPainterPathStroker stroker;
    stroker.setWidth(borderWidth);
    stroker.setCapStyle(Qt::FlatCap);
    stroker.setJoinStyle(Qt::MiterJoin);
    stroker.setMiterLimit(10);
    return stroker.createStroke(shape);
}

QSize InputBorderGlow::sizeHint() const {
    return animation_->sizeHint();
}

void InputBorderGlow::setTrigger(int trigger) {
    animation_->setTrigger(trigger);
}

void InputBorderGlow::setSize(Size size) {
    size_ = size;
    animation_->setBorder(size, cornerRadius_);
    updateBand();
    updateGeometry();
}

void InputBorderGlow::setCornerStyle(RoundedCornerStyle cornerStyle) {
    if (cornerStyle == cornerStyle_) {
        return;
    }
    cornerStyle_ = cornerStyle;
    updateBand();
}

void InputBorderGlow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    animation_->setGeometry(rect());
}

void InputBorderGlow::updateBand() {
    band_ = bandPath(size_, cornerRadius_, cornerStyle_, borderWidth_);
    animation_->setClip(band_);
}

} // namespace RuvoDesignKit
