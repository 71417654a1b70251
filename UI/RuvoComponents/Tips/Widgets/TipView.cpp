#include <RuvoComponents/Tips/Widgets/TipView.hpp>

#include <RuvoDesignKit/Controls/Widgets/FocusStop.hpp>
#include <RuvoDesignKit/Tokens/AppColor.hpp>
#include <RuvoDesignKit/Tokens/Typography.hpp>
#include <RuvoDesignKit/Widgets/Tokens/QtConversions.hpp>

#include <Platform/Views/Widgets/Accessibility.hpp>

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>
#include <utility>

namespace RuvoComponents {

namespace {

/// The fade of the label: ease-out over 0.1 s after 0.1 s. The driver runs it as elapsed seconds over 0.2 s.
constexpr double opacityDelay = 0.1;
constexpr double opacityDuration = 0.1;

} // namespace

TipView::Label TipView::textLabel(const QString& text) {
    const auto font = RuvoDesignKit::toQFont(RuvoDesignKit::Typography::body3());
    const QFontMetricsF metrics(font);
    Label label;
    label.text = text;
    label.size = QSizeF(std::ceil(metrics.horizontalAdvance(text)), lineHeight);
    label.paint = [text, font](QPainter& painter, const QRectF& rect) {
        painter.setFont(font);
        painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, text);
    };
    return label;
}

TipView::TipView(std::function<void()> action, Label label, std::optional<std::string> identifier, bool isCircular,
                 QWidget* parent)
    : QAbstractButton(parent), label_(std::move(label)), style_(isCircular) {
    RuvoDesignKit::makeFocusStop(*this, RuvoDesignKit::FocusRing::capsule);
    setAccessibleName(label_.text);
    Platform::Views::setAccessibilityIdentifier(*this, identifier ? QString::fromStdString(*identifier)
                                                                  : QStringLiteral("Tip Without Id"));
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
        if (action) {
            action();
        }
    });
}

QSize TipView::sizeHint() const {
    return QSize(static_cast<int>(std::ceil(label_.size.width() + 2 * horizontalInset)),
                 static_cast<int>(TipButtonStyle::height));
}

void TipView::showEvent(QShowEvent* event) {
    QAbstractButton::showEvent(event);
    if (!hasAppeared_) {
        hasAppeared_ = true;
        appear();
    }
}

void TipView::appear() {
    const auto animation = TipButtonStyle::appearAnimation();
    animations_.animate(QStringLiteral("scale"), style_.scale(), 1.0, animation, [this](const QVariant& value) {
        style_.setScale(value.toDouble());
        update();
    });
    animations_.animate(QStringLiteral("textScale"), textScale_, 1.0, animation, [this](const QVariant& value) {
        textScale_ = value.toDouble();
        update();
    });
    animations_.animate(QStringLiteral("buttonOpacity"), 0.0, opacityDelay + opacityDuration,
                        Platform::Views::Animation::linear(opacityDelay + opacityDuration),
                        [this](const QVariant& value) {
                            const auto fade = Platform::Views::Animation::easeOut(opacityDuration);
                            buttonOpacity_ = fade.progress(value.toDouble() - opacityDelay);
                            update();
                        });
}

void TipView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(rect());
    style_.transform(painter, bounds);
    style_.paint(painter, bounds, *this, isDown(), [&](Platform::Views::ColorScheme scheme) {
        // The label's line, padded by the insets, centred in the chip and scaled from its bottom-leading corner.
        const QRectF line(bounds.left(), bounds.center().y() - lineHeight / 2, bounds.width(), lineHeight);
        painter.translate(line.bottomLeft());
        painter.scale(textScale_, textScale_);
        painter.translate(-line.bottomLeft());
        painter.setOpacity(buttonOpacity_);
        painter.setPen(RuvoDesignKit::toQColor(RuvoDesignKit::AppColor::Text::primary(), scheme));
        label_.paint(painter, line.adjusted(horizontalInset, 0, -horizontalInset, 0));
    });
}

} // namespace RuvoComponents
