#include <RuvoDesignKit/Windows/Widgets/WindowSegmentedControlView.hpp>

#include <RuvoDesignKit/Materials/Widgets/ViewHelperWidgets.hpp>
#include <RuvoDesignKit/Tokens/AppColor.hpp>
#include <RuvoDesignKit/Widgets/Tokens/QtConversions.hpp>
#include <RuvoDesignKit/Widgets/Tokens/SFImage.hpp>
#include <RuvoDesignKit/Windows/Widgets/Tooltip.hpp>

#include <Platform/Views/Animation.hpp>
#include <Platform/Views/BuiltInEnvironment.hpp>
#include <Platform/Views/Widgets/WidgetEnvironment.hpp>

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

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

QSize ClassicWindowButtonStyle::sizeHint() const { return label_->sizeHint(); }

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

WindowSegmentedControlView::WindowSegmentedControlView(std::vector<WindowSegmentedControlItem> items,
                                                       QWidget* parent,
                                                       std::shared_ptr<const Platform::Concurrency::Clock> clock)
    : QWidget(parent), items_(std::move(items)) {
    if (items_.empty()) {
        hide();
        setFixedSize(0, 0);
        return;
    }
    using Metrics = WindowSegmentedControlMetrics;
    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(static_cast<int>(Metrics::spacing));
    layout->setContentsMargins(2, 2, 2, 2);
    for (const auto& item : items_) {
        auto* symbol = new SFImage(item.symbol, Metrics::symbolSize, Metrics::symbolInset,
                                   Platform::RichText::FontWeight::medium);
        auto* button = new ClassicWindowButtonStyle(symbol, this);
        button->setObjectName(QString::fromStdString(item.id));
        connect(button, &QAbstractButton::clicked, this, [action = item.action] {
            if (action) {
                action();
            }
        });
        tooltips_.push_back(&tooltip(*button, item.tooltip, Metrics::tooltipDelay, {Metrics::tooltipOffsetX, Metrics::tooltipOffsetY},
                true, clock));
        layout->addWidget(button, 0, Qt::AlignVCenter);
        buttons_.push_back(button);
    }
    const auto shadowLook = look();
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setColor(QColor::fromRgbF(0, 0, 0, static_cast<float>(shadowLook.shadowOpacity)));
    shadow->setBlurRadius(shadowLook.shadowRadius * 2);
    shadow->setOffset(0, shadowLook.shadowOffsetY);
    setGraphicsEffect(shadow);
}

WindowSegmentedControlLook WindowSegmentedControlView::look() const {
    return windowSegmentedControlLook(schemeOf(*this));
}

void WindowSegmentedControlView::paintEvent(QPaintEvent*) {
    const auto current = look();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25);
    const double radius = bounds.height() / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgbF(1, 1, 1, static_cast<float>(current.fillWhiteOpacity)));
    painter.drawRoundedRect(bounds, radius, radius);
    const float shade = current.strokeIsWhite ? 1.0F : 0.0F;
    painter.setPen(QPen(QColor::fromRgbF(shade, shade, shade, static_cast<float>(current.strokeOpacity)),
                        current.strokeWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(bounds, radius, radius);
}

} // namespace RuvoDesignKit
