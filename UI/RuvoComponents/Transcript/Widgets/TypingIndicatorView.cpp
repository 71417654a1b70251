#include <RuvoComponents/Transcript/Widgets/TypingIndicatorView.hpp>

#include <RuvoComponents/Strings/RuvoComponentsStrings.hpp>
#include <RuvoComponents/Transcript/Widgets/ChatSurfaceModifier.hpp>
#include <RuvoComponents/Transcript/Widgets/ElementAccessibility.hpp>

#include <RuvoDesignKit/Materials/Widgets/SurfaceFrame.hpp>
#include <RuvoDesignKit/Tokens/ReduceMotion.hpp>
#include <RuvoDesignKit/Tokens/RuvoAXID.hpp>
#include <RuvoDesignKit/Widgets/Tokens/QtConversions.hpp>
#include <RuvoDesignKit/Windows/Widgets/WindowFormWidgets.hpp>

#include <Platform/Views/BuiltInEnvironment.hpp>
#include <Platform/Views/Widgets/Accessibility.hpp>
#include <Platform/Views/Widgets/WidgetEnvironment.hpp>

#include <QPainter>
#include <QPauseAnimation>
#include <QSequentialAnimationGroup>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

namespace RuvoComponents {

namespace {

QString qtext(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace

/// The padded row of dots, drawn from the indicator's state.
class TypingIndicatorView::Dots final : public QWidget {
public:
    explicit Dots(TypingIndicatorView& owner) : owner_(owner) {}

protected:
    void paintEvent(QPaintEvent*) override {
        const auto look = owner_.look();
        const auto opacities = owner_.dotOpacities();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const QColor color = RuvoDesignKit::toQColor(look.dotColor(), Platform::Views::ColorScheme::dark);
        const double side = TypingIndicatorLook::dotSide;
        const double top = (height() - side) / 2;
        for (std::size_t index = 0; index < TypingIndicatorLook::dotCount; ++index) {
            QColor dot = color;
            dot.setAlphaF(float(color.alphaF() * opacities[index]));
            painter.setBrush(dot);
            const double left = look.horizontalPadding() + double(index) * (side + TypingIndicatorLook::dotSpacing);
            painter.drawEllipse(QRectF(left, top, side, side));
        }
    }

private:
    TypingIndicatorView& owner_;
};

TypingIndicatorView::TypingIndicatorView(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    setElementTraits(*this, {QAccessible::StaticText, {}, false, true});
    setAccessibleName(qtext(RuvoComponentsStrings::Chat::TypingIndicator::accessibility()));
    Platform::Views::setAccessibilityIdentifier(*this, qtext(RuvoDesignKit::RuvoAXID::Chat::typingIndicator));
    isRebuilding_ = true;
    Platform::Views::setEnvironmentValue(*this, Platform::Views::BuiltInEnvironment::colorScheme,
                                         Platform::Views::ColorScheme::dark);
    isRebuilding_ = false;
    rebuild();
}

TypingIndicatorView::~TypingIndicatorView() = default;

TypingIndicatorLook TypingIndicatorView::look() const {
    return TypingIndicatorLook(RuvoDesignKit::windowForm(*this),
                               RuvoDesignKit::accessibilityReduceMotion(Platform::Views::environment(*this)),
                               isAnimating_);
}

std::array<double, TypingIndicatorLook::dotCount> TypingIndicatorView::dotOpacities() const {
    const auto current = look();
    std::array<double, TypingIndicatorLook::dotCount> opacities{};
    for (std::size_t index = 0; index < opacities.size(); ++index) {
        const double base = current.baseOpacity(index);
        // A pulsing dot runs between 0.3 of its base and its base; a still one stands at the look's opacity.
        opacities[index] =
            isAnimating_ && current.pulse(index) ? base * (0.3 + 0.7 * pulse_[index]) : current.dotOpacity(index);
    }
    return opacities;
}

QSize TypingIndicatorView::sizeHint() const {
    const auto size = look().size();
    return {int(std::lround(size.width)), int(std::lround(size.height))};
}

bool TypingIndicatorView::event(QEvent* event) {
    if (event->type() == Platform::Views::EnvironmentChange::eventType() && !isRebuilding_) {
        rebuild();
        followReduceMotion();
    }
    return QWidget::event(event);
}

void TypingIndicatorView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!isAnimating_) {
        isAnimating_ = true;
        followReduceMotion();
        if (dots_) {
            dots_->update();
        }
    }
}

void TypingIndicatorView::followReduceMotion() {
    const bool reduceMotion = RuvoDesignKit::accessibilityReduceMotion(Platform::Views::environment(*this));
    const bool pulsing = pulses_[0] != nullptr;
    if (isAnimating_ && !reduceMotion && !pulsing) {
        startPulses();
    } else if (reduceMotion && pulsing) {
        // Still dots need no timer.
        for (auto*& pulse : pulses_) {
            delete pulse;
            pulse = nullptr;
        }
        pulse_ = {};
    }
}

void TypingIndicatorView::startPulses() {
    for (std::size_t index = 0; index < TypingIndicatorLook::dotCount; ++index) {
        const auto pulse = TypingIndicatorLook(RuvoDesignKit::windowForm(*this), false, true).pulse(index);
        auto* group = new QSequentialAnimationGroup(this);
        group->addPause(int(std::lround(pulse->delay * 1000)));
        auto* swing = new QVariantAnimation(group);
        // Up and back down in one loop, each way on the pulse's curve: the auto-reversed repeat.
        const double duration = pulse->curve.duration();
        swing->setDuration(int(std::lround(2 * duration * 1000)));
        swing->setStartValue(0.0);
        swing->setEndValue(2.0);
        swing->setLoopCount(-1);
        QObject::connect(swing, &QVariantAnimation::valueChanged, this,
                         [this, index, curve = pulse->curve, duration](const QVariant& value) {
                             const double phase = value.toDouble();
                             pulse_[index] = curve.progress((phase <= 1 ? phase : 2 - phase) * duration);
                             if (dots_) {
                                 dots_->update();
                             }
                         });
        group->addAnimation(swing);
        pulses_[index] = group;
        group->start();
    }
}

void TypingIndicatorView::rebuild() {
    const bool isClassic = RuvoDesignKit::windowForm(*this).isClassic();
    if (surface_ && isClassic == isClassic_) {
        return; // the frame follows every other change of the environment itself
    }
    isClassic_ = isClassic;
    isRebuilding_ = true;
    delete surface_;
    dots_ = new Dots(*this);
    if (isClassic) {
        surface_ = ChatSurfaceModifier::wrap(dots_, ChatSurface::thinking);
    } else {
        surface_ = new RuvoDesignKit::SurfaceFrame(dots_);
        surface_->setBackgroundStyle(RuvoDesignKit::BackgroundMaterialType::ruvoMessage, 29, std::nullopt, false,
                                     false);
    }
    layout()->addWidget(surface_);
    setFixedSize(sizeHint());
    isRebuilding_ = false;
}

} // namespace RuvoComponents
