#include <RuvoDesignKit/Windows/Widgets/WindowSegmentedControlView.hpp>

#include <RuvoDesignKit/Materials/Widgets/SurfacePainter.hpp>
#include <RuvoDesignKit/Materials/Widgets/ViewHelperWidgets.hpp>
#include <RuvoDesignKit/Tokens/AppColor.hpp>
#include <RuvoDesignKit/Widgets/Tokens/QtConversions.hpp>
#include <RuvoDesignKit/Widgets/Tokens/SFImage.hpp>
#include <RuvoDesignKit/Windows/Widgets/Tooltip.hpp>

#include <RuvoUIExtensions/Widgets/Layout/TransformEffect.hpp>

#include <Platform/Views/Animation.hpp>
#include <Platform/Views/BuiltInEnvironment.hpp>
#include <Platform/Views/Widgets/WidgetEnvironment.hpp>

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <algorithm>

#include <cmath>

namespace RuvoDesignKit {

using Platform::Views::BuiltInEnvironment;
using Platform::Views::ColorScheme;

namespace {

ColorScheme schemeOf(const QWidget& widget) {
    return Platform::Views::environment(widget).get(BuiltInEnvironment::colorScheme);
}

} // namespace

HDivider::HDivider(double height, QWidget* parent) : QWidget(parent) {
    setFixedHeight(static_cast<int>(std::lround(height)));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void HDivider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), toQColor(AppColor::Text::quaternary(), *this));
}

ClassicWindowButtonStyle::ClassicWindowButtonStyle(QWidget* label, QWidget* parent)
    : QAbstractButton(parent), label_(label), animations_(this) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label_);
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_Hover);
    applyForeground();
}

QSize ClassicWindowButtonStyle::sizeHint() const {
    return label_->sizeHint();
}

bool ClassicWindowButtonStyle::event(QEvent* event) {
    if (event->type() == QEvent::HoverEnter || event->type() == QEvent::Enter) {
        setHovering(true);
    } else if (event->type() == QEvent::HoverLeave || event->type() == QEvent::Leave) {
        setHovering(false);
    }
    return QAbstractButton::event(event);
}

void ClassicWindowButtonStyle::setHovering(bool isHovering) {
    if (isHovering == isHovering_) {
        return;
    }
    isHovering_ = isHovering;
    applyForeground();
    animations_.animate("hover", hoverProgress_, isHovering ? 1.0 : 0.0,
                        Platform::Views::Animation::easeOut(WindowSegmentedControlMetrics::hoverDuration),
                        [this](const QVariant& value) {
                            hoverProgress_ = value.toDouble();
                            update();
                        });
}

void ClassicWindowButtonStyle::applyForeground() {
    foregroundStyle(*label_, isHovering_ ? AppColor::Text::primary() : AppColor::Text::secondary());
}

void ClassicWindowButtonStyle::paintEvent(QPaintEvent*) {
    if (hoverProgress_ <= 0) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(hoverProgress_);
    const double diameter = std::min(width(), height());
    const QRectF circle((width() - diameter) / 2, (height() - diameter) / 2, diameter, diameter);
    painter.setPen(Qt::NoPen);
    painter.setBrush(toQColor(AppColor::Button::hover(), *this));
    painter.drawEllipse(circle);
}

namespace {

constexpr double hiddenSegmentScale = 1e-5;
constexpr double hiddenStripScale = 0.8;

Platform::Views::Animation itemsAnimation() {
    return Platform::Views::Animation::spring(0.35, 1, 0);
}

} // namespace

/// One button with its tooltip; `presence` runs from 0 (scaled to 1e-5, transparent) to 1.
struct WindowSegmentedControlView::Segment {
    std::string id;
    std::function<void()> action;
    ClassicWindowButtonStyle* button = nullptr;
    Tooltip* tooltip = nullptr;
    double presence = 0;
    bool leaving = false;
};

WindowSegmentedControlView::WindowSegmentedControlView(std::vector<WindowSegmentedControlItem> items, QWidget* parent,
                                                       std::shared_ptr<const Platform::Concurrency::Clock> clock)
    : QWidget(parent), clock_(std::move(clock)), animations_(this) {
    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(static_cast<int>(WindowSegmentedControlMetrics::spacing));
    const int padding = static_cast<int>(WindowSegmentedControlMetrics::padding);
    layout->setContentsMargins(padding, padding, padding, padding);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setGraphicsEffect(new QGraphicsDropShadowEffect(this));
    // The first list is there from the start, without transitions.
    items_ = std::move(items);
    for (const auto& item : items_) {
        makeSegment(item).presence = 1;
    }
    stripPresence_ = items_.empty() ? 0 : 1;
    setVisible(!items_.empty());
    rebuildLists();
    applyShadow();
    applyTransforms();
}

WindowSegmentedControlView::~WindowSegmentedControlView() = default;

WindowSegmentedControlView::Segment& WindowSegmentedControlView::makeSegment(const WindowSegmentedControlItem& item) {
    using Metrics = WindowSegmentedControlMetrics;
    auto segment = std::make_unique<Segment>();
    segment->id = item.id;
    segment->action = item.action;
    auto* symbol =
        new SFImage(item.symbol, Metrics::symbolSize, Metrics::symbolInset, Platform::RichText::FontWeight::medium);
    segment->button = new ClassicWindowButtonStyle(symbol, this);
    segment->button->setObjectName(QString::fromStdString(item.id));
    connect(segment->button, &QAbstractButton::clicked, this, [segment = segment.get()] {
        // A copy: an action that sets the items again replaces the segment's own.
        if (const auto action = segment->action) {
            action();
        }
    });
    segment->tooltip = &tooltip(*segment->button, item.tooltip, Metrics::tooltipDelay,
                                {Metrics::tooltipOffsetX, Metrics::tooltipOffsetY}, true, clock_);
    segments_.push_back(std::move(segment));
    return *segments_.back();
}

void WindowSegmentedControlView::setItems(std::vector<WindowSegmentedControlItem> items) {
    const bool wasEmpty = items_.empty();
    items_ = std::move(items);
    auto find = [this](const std::string& id) -> Segment* {
        for (auto& segment : segments_) {
            if (segment->id == id) {
                return segment.get();
            }
        }
        return nullptr;
    };
    // Current items in their order first, then the leaving ones where they stand.
    std::vector<std::unique_ptr<Segment>> ordered;
    for (const auto& item : items_) {
        Segment* segment = find(item.id);
        if (!segment) {
            segment = &makeSegment(item);
        }
        segment->action = item.action;
        if (segment->presence < 1 || segment->leaving) {
            segment->leaving = false;
            animateSegment(*segment, 1);
        }
    }
    for (auto& segment : segments_) {
        const bool kept = std::any_of(items_.begin(), items_.end(),
                                      [&](const WindowSegmentedControlItem& item) { return item.id == segment->id; });
        if (!kept && !segment->leaving) {
            segment->leaving = true;
            animateSegment(*segment, 0);
        }
    }
    for (const auto& item : items_) {
        for (auto& segment : segments_) {
            if (segment && segment->id == item.id) {
                ordered.push_back(std::move(segment));
            }
        }
    }
    for (auto& segment : segments_) {
        if (segment) {
            ordered.push_back(std::move(segment));
        }
    }
    segments_ = std::move(ordered);
    rebuildLists();
    if (wasEmpty != items_.empty()) {
        if (wasEmpty) {
            show();
        }
        animateStrip(items_.empty() ? 0 : 1);
    }
}

void WindowSegmentedControlView::animateSegment(Segment& segment, double presence) {
    const QString name = QString::fromStdString(segment.id);
    animations_.animate(name, segment.presence, presence, itemsAnimation(), [this, &segment](const QVariant& value) {
        segment.presence = value.toDouble();
        applyTransforms();
    });
    if (presence > 0) {
        return;
    }
    if (QVariantAnimation* running = animations_.running(name)) {
        // A replaced animation (the id came back) never finishes, so the segment stays.
        connect(running, &QAbstractAnimation::finished, this, [this, target = &segment] {
            auto found = std::find_if(segments_.begin(), segments_.end(),
                                      [target](const auto& segment) { return segment.get() == target; });
            if (found == segments_.end() || !(*found)->leaving) {
                return;
            }
            (*found)->button->hide();
            (*found)->button->deleteLater();
            segments_.erase(found);
            rebuildLists();
        });
    }
}

void WindowSegmentedControlView::animateStrip(double presence) {
    animations_.animate("strip", stripPresence_, presence, itemsAnimation(), [this](const QVariant& value) {
        stripPresence_ = value.toDouble();
        applyShadow();
        applyTransforms();
        update();
    });
    if (presence > 0) {
        return;
    }
    if (QVariantAnimation* running = animations_.running("strip")) {
        connect(running, &QAbstractAnimation::finished, this, [this] {
            if (items_.empty()) {
                hide();
            }
        });
    }
}

void WindowSegmentedControlView::rebuildLists() {
    auto* layout = static_cast<QHBoxLayout*>(this->layout());
    buttons_.clear();
    tooltips_.clear();
    for (const auto& segment : segments_) {
        layout->removeWidget(segment->button);
    }
    for (const auto& segment : segments_) {
        layout->addWidget(segment->button, 0, Qt::AlignVCenter);
        if (!segment->leaving) {
            buttons_.push_back(segment->button);
            tooltips_.push_back(segment->tooltip);
        }
    }
}

void WindowSegmentedControlView::applyTransforms() {
    const double stripScale = hiddenStripScale + (1 - hiddenStripScale) * stripPresence_;
    const QPointF centre = QRectF(rect()).center();
    for (const auto& segment : segments_) {
        QWidget& symbol = *segment->button->label();
        auto& effect = RuvoUIExtensions::TransformEffect::on(symbol);
        const QRectF bounds = QRectF(symbol.geometry()).translated(segment->button->pos());
        const double ownScale = hiddenSegmentScale + (1 - hiddenSegmentScale) * segment->presence;
        // Its own scale about its centre, then the strip's about the strip's centre: the product of both about its
        // centre, moved to where the strip's scale takes that centre.
        const double scale = ownScale * stripScale;
        const QPointF ownCentre = bounds.center();
        const QPointF target = centre + (ownCentre - centre) * stripScale;
        effect.setScale(scale);
        effect.setAnchor({0.5, 0.5});
        effect.setOffset(target - ownCentre);
        effect.setOpacity(segment->presence * stripPresence_);
    }
}

void WindowSegmentedControlView::applyShadow() {
    auto* shadow = static_cast<QGraphicsDropShadowEffect*>(graphicsEffect());
    const auto current = look();
    shadow->setColor(QColor::fromRgbF(0, 0, 0, static_cast<float>(current.shadowOpacity * stripPresence_)));
    shadow->setBlurRadius(current.shadowRadius * 2);
    shadow->setOffset(0, current.shadowOffsetY);
}

void WindowSegmentedControlView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    applyTransforms();
}

WindowSegmentedControlLook WindowSegmentedControlView::look() const {
    return windowSegmentedControlLook(schemeOf(*this));
}

void WindowSegmentedControlView::paintEvent(QPaintEvent*) {
    if (stripPresence_ <= 0) {
        return;
    }
    const auto current = look();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double stripScale = hiddenStripScale + (1 - hiddenStripScale) * stripPresence_;
    const QPointF centre = QRectF(rect()).center();
    painter.translate(centre);
    painter.scale(stripScale, stripScale);
    painter.translate(-centre);
    painter.setOpacity(stripPresence_);
    const QRectF bounds = QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25);
    const double radius = bounds.height() / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(SurfacePainter::color({current.material, std::nullopt}, schemeOf(*this)));
    painter.drawRoundedRect(bounds, radius, radius);
    painter.setBrush(QColor::fromRgbF(1, 1, 1, static_cast<float>(current.fillWhiteOpacity)));
    painter.drawRoundedRect(bounds, radius, radius);
    const float shade = current.strokeIsWhite ? 1.0F : 0.0F;
    painter.setPen(
        QPen(QColor::fromRgbF(shade, shade, shade, static_cast<float>(current.strokeOpacity)), current.strokeWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(bounds, radius, radius);
}

} // namespace RuvoDesignKit
