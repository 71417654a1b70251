#include <RuvoDesignKit/Buttons/Widgets/ButtonWidgets.hpp>

#include <RuvoDesignKit/Controls/Widgets/FocusStop.hpp>
#include <RuvoDesignKit/Materials/BackgroundStyle.hpp>
#include <RuvoDesignKit/Materials/ViewHelpers.hpp>
#include <RuvoDesignKit/Materials/Widgets/SurfacePainter.hpp>
#include <RuvoDesignKit/Materials/Widgets/ViewHelperWidgets.hpp>
#include <RuvoDesignKit/Tokens/PlaySound.hpp>
#include <RuvoDesignKit/Tokens/Typography.hpp>
#include <RuvoDesignKit/Widgets/Tokens/QtConversions.hpp>
#include <RuvoDesignKit/Widgets/Tokens/SFImage.hpp>

#include <RuvoUIExtensions/Effects/AdaptiveBlend.hpp>

#include <Platform/Views/BuiltInEnvironment.hpp>
#include <Platform/Views/Widgets/Accessibility.hpp>
#include <Platform/Views/Widgets/WidgetEnvironment.hpp>

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace RuvoDesignKit {

using Platform::Views::Animation;
using Platform::Views::BuiltInEnvironment;
using Platform::Views::ColorScheme;

namespace {

ColorScheme schemeOf(const QWidget& widget) {
    return Platform::Views::environment(widget).get(BuiltInEnvironment::colorScheme);
}

/// Scales the painter about the widget's centre.
void scaleAboutCentre(QPainter& painter, const QWidget& widget, double scale) {
    const QPointF centre = QRectF(widget.rect()).center();
    painter.translate(centre);
    painter.scale(scale, scale);
    painter.translate(-centre);
}

/// A soft shadow of `path`: rings of falling opacity out to its radius, offset.
void paintShadow(QPainter& painter, const QPainterPath& path, const QColor& color, double radius, QPointF offset) {
    painter.save();
    painter.translate(offset);
    const int rings = std::max(1, static_cast<int>(std::ceil(radius)));
    for (int ring = rings; ring >= 1; --ring) {
        QColor shade = color;
        shade.setAlphaF(color.alphaF() / rings);
        painter.setPen(QPen(shade, ring * 2.0 * radius / rings));
        painter.drawPath(path);
    }
    painter.fillPath(path, color);
    painter.restore();
}

/// A symbol view laid out as the button's only content.
void centreIn(QWidget& button, QWidget* child, int margin = 0) {
    auto* layout = new QHBoxLayout(&button);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(0);
    if (child) {
        layout->addWidget(child, 0, Qt::AlignCenter);
    }
}

} // namespace

// MARK: - KitButton

KitButton::KitButton(std::function<void()> action, QWidget* parent) : QAbstractButton(parent) {
    setAttribute(Qt::WA_Hover);
    makeFocusStop(*this, FocusRing::capsule);
    if (action) {
        QObject::connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
    }
    QObject::connect(this, &QAbstractButton::pressed, this, [this] { stateChanged(); });
    QObject::connect(this, &QAbstractButton::released, this, [this] { stateChanged(); });
}

bool KitButton::isEnabledInEnvironment() const {
    return isEnabled() && Platform::Views::environment(*this).get(BuiltInEnvironment::isEnabled);
}

void KitButton::keyPressEvent(QKeyEvent* event) {
    // The keys press what the pointer may press, nothing more.
    if (!isEnabledInEnvironment()) {
        event->ignore();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

std::optional<Animation> KitButton::hoverAnimation() const {
    return std::nullopt;
}

bool KitButton::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::Enter:
    case QEvent::HoverEnter:
        setHovering(true);
        break;
    case QEvent::Leave:
    case QEvent::HoverLeave:
        setHovering(false);
        break;
    default:
        if (event->type() == Platform::Views::EnvironmentChange::eventType() ||
            event->type() == QEvent::EnabledChange) {
            stateChanged();
        }
        break;
    }
    return QAbstractButton::event(event);
}

void KitButton::setHovering(bool hovering) {
    if (hovering == isHovering_) {
        return;
    }
    isHovering_ = hovering;
    const double target = hovering ? 1 : 0;
    if (const auto animation = hoverAnimation()) {
        driver_.animate(QStringLiteral("hover"), hoverProgress_, target, *animation, [this](const QVariant& value) {
            hoverProgress_ = value.toDouble();
            update();
        });
    } else {
        hoverProgress_ = target;
    }
    stateChanged();
}

// MARK: - CTAButton

CTAButton::CTAButton(QString title, UIRole role, ButtonSize buttonSize, std::function<void()> action, QWidget* parent)
    : KitButton(std::move(action), parent), style_{role, buttonSize, 40} {
    setText(title);
    setFont(toQFont(Typography::body2()));
    setSizePolicy(buttonSize.isWide() ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    Platform::Views::setAccessibilityIdentifier(*this, QStringLiteral("CTA Button"));
}

CTAButtonLook CTAButton::currentLook() const {
    const auto environment = Platform::Views::environment(*this);
    return style_.look({
        .isEnabled = isEnabledInEnvironment(),
        .colorScheme = environment.get(BuiltInEnvironment::colorScheme),
        .loadingGradientPhase = loadingGradientPhase(environment),
        .isHovering = isHovering(),
        .isPressed = isDown(),
    });
}

QSize CTAButton::sizeHint() const {
    const auto look = currentLook();
    const int textWidth = fontMetrics().horizontalAdvance(text());
    return {static_cast<int>(std::ceil(textWidth + 2 * look.horizontalPadding)), static_cast<int>(look.height)};
}

bool CTAButton::event(QEvent* event) {
    if (event->type() == Platform::Views::EnvironmentChange::eventType() || event->type() == QEvent::EnabledChange) {
        followEnabled();
    }
    return KitButton::event(event);
}

void CTAButton::followEnabled() {
    const bool enabled = isEnabledInEnvironment();
    if (enabled == lastEnabled_) {
        return;
    }
    if (!isVisible()) {
        // Nothing on screen to animate from: a button set up before it shows starts in its state.
        lastEnabled_ = enabled;
        return;
    }
    // The style animates only changes of the enabled state: the old look fades into the new one on the spring.
    auto old = style_.look({lastEnabled_, schemeOf(*this), loadingGradientPhase(Platform::Views::environment(*this)),
                            isHovering(), isDown()});
    lastEnabled_ = enabled;
    previousLook_ = std::move(old);
    animationDriver().animate(QStringLiteral("enabled"), 0.0, 1.0, currentLook().enabledAnimation,
                              [this](const QVariant& value) {
                                  enabledProgress_ = std::clamp(value.toDouble(), 0.0, 1.0);
                                  if (enabledProgress_ >= 1) {
                                      previousLook_.reset();
                                  }
                                  update();
                              });
    enabledProgress_ = 0;
}

void CTAButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto look = currentLook();
    if (previousLook_ && enabledProgress_ < 1) {
        paintLook(painter, *previousLook_, 1 - enabledProgress_);
        paintLook(painter, look, enabledProgress_);
    } else {
        paintLook(painter, look, 1);
    }
}

void CTAButton::paintLook(QPainter& painter, const CTAButtonLook& look, double opacity) {
    painter.save();
    painter.setOpacity(opacity);
    scaleAboutCentre(painter, *this, look.scale);
    const QRectF bounds = rect();
    QPainterPath pill;
    pill.addRoundedRect(bounds, look.cornerRadius, look.cornerRadius);
    const auto scheme = look.buttonColorScheme;

    painter.save();
    painter.setClipPath(pill);
    switch (look.fill.kind) {
    case ButtonFill::Kind::color: {
        if (look.fill.adaptiveBlend) {
            auto environment = Platform::Views::environment(*this);
            if (const auto mode = RuvoUIExtensions::adaptiveBlendMode(true, environment)) {
                painter.setCompositionMode(SurfacePainter::compositionMode(*mode));
            }
        }
        painter.fillPath(pill, toQColor(look.fill.color, scheme));
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        break;
    }
    case ButtonFill::Kind::gradient: {
        QLinearGradient gradient(bounds.left(), bounds.center().y(), bounds.right(), bounds.center().y());
        for (const auto& stop : look.fill.stops) {
            gradient.setColorAt(stop.location, toQColor(stop.color, scheme));
        }
        painter.fillPath(pill, gradient);
        break;
    }
    case ButtonFill::Kind::clear:
        break;
    }
    const double inset = look.borderWidth / 2;
    QPainterPath border;
    border.addRoundedRect(bounds.adjusted(inset, inset, -inset, -inset), look.cornerRadius - inset,
                          look.cornerRadius - inset);
    painter.setPen(QPen(toQColor(look.borderColor, scheme), look.borderWidth));
    painter.drawPath(border);

    const QRectF label =
        bounds.adjusted(look.horizontalPadding, look.verticalPadding, -look.horizontalPadding, -look.verticalPadding);
    painter.setPen(toQColor(look.labelColor, look.labelColorScheme));
    painter.setFont(font());
    painter.drawText(label, Qt::AlignCenter | Qt::TextSingleLine, text());
    painter.restore();

    if (look.shadowOverlayOpacity && *look.shadowOverlayOpacity > 0) {
        // The shadow layer: a clear 12-point rectangle whose two hairline shadows show along its edges.
        painter.setOpacity(opacity * *look.shadowOverlayOpacity);
        QPainterPath overlay;
        overlay.addRoundedRect(bounds, look.shadowOverlayCornerRadius, look.shadowOverlayCornerRadius);
        for (const auto& shadow : look.shadowOverlayShadows) {
            painter.setPen(QPen(toQColor(shadow.color, scheme), shadow.radius * 2));
            painter.setBrush(Qt::NoBrush);
            painter.save();
            painter.translate(shadow.x, shadow.y);
            painter.setClipPath(pill);
            painter.drawPath(overlay);
            painter.restore();
        }
    }
    painter.restore();
}

RuvoCTAButton::RuvoCTAButton(QString title, UIRole role, ButtonSize buttonSize, std::function<void()> action,
                             QWidget* parent)
    : CTAButton(std::move(title), role, buttonSize, nullptr, parent) {
    QObject::connect(this, &QAbstractButton::clicked, this, [this, action = std::move(action)] {
        // Read at each click, so that a player set above later takes effect.
        const auto play = Platform::Views::environment(*this).get(playSound);
        if (play) {
            play(SoundEffect::confirmation);
        }
        if (action) {
            action();
        }
    });
}

// MARK: - GlassButton

GlassButton::GlassButton(QWidget* parent, SFSymbol::Size size, std::function<void()> action, double cornerRadius)
    : KitButton(std::move(action), parent), symbolSize_(size), cornerRadius_(cornerRadius) {}

GlassButton::GlassButton(QWidget* symbol, SFSymbol::Size size, std::function<void()> action, QWidget* parent)
    : KitButton(std::move(action), parent), symbolSize_(size) {
    adoptSymbol(symbol);
    centreIn(*this, symbol);
    stateChanged();
}

GlassButton::GlassButton(SFSymbol symbol, SFSymbol::Size size, std::function<void()> action, QWidget* parent)
    : GlassButton(new SFImage(symbol, size.rawValue(), size.inset(), Platform::RichText::FontWeight::semibold), size,
                  std::move(action), parent) {}

void GlassButton::adoptSymbol(QWidget* symbol) {
    symbol_ = symbol;
    if (symbol_) {
        symbol_->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
}

QSize GlassButton::sizeHint() const {
    return layout() ? layout()->sizeHint() : QSize();
}

GlassButtonLook GlassButton::currentLook() const {
    return glassButtonLook(isHovering(), isDown());
}

std::optional<Animation> GlassButton::hoverAnimation() const {
    return buttonHoverAnimation();
}

void GlassButton::stateChanged() {
    const auto look = currentLook();
    for (auto* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        foregroundStyle(*child, look.labelColor);
    }
    update();
}

void GlassButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto look = currentLook();
    const auto scheme = schemeOf(*this);
    const QRectF bounds = rect();
    QPainterPath shape;
    if (cornerRadius_) {
        shape.addRoundedRect(bounds, *cornerRadius_, *cornerRadius_);
    } else {
        const double side = std::min(bounds.width(), bounds.height());
        shape.addEllipse(QRectF(0, 0, side, side).translated(bounds.center() - QPointF(side / 2, side / 2)));
    }
    // The shadows lie outside the scaled body, which clips them at the widget's bounds.
    for (const auto& shadow : look.shadows) {
        paintShadow(painter, shape, toQColor(shadow.color, scheme), shadow.radius / 4, {shadow.x / 4, shadow.y / 4});
    }
    scaleAboutCentre(painter, *this, look.scale);
    const auto painted =
        SurfacePainter::paint(backgroundStyle(BackgroundMaterialType::glass, 0, std::nullopt, false, false, scheme),
                              bounds, scheme, devicePixelRatioF());
    painter.save();
    painter.setClipPath(shape);
    painter.setCompositionMode(painted.backgroundMode);
    painter.drawImage(bounds, painted.background);
    painter.restore();
    painter.setPen(QPen(toQColor(look.borderColor, scheme), look.borderWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);
}

TitledGlassButton::TitledGlassButton(QWidget* symbol, SFSymbol::Size symbolSize, QString title,
                                     const Platform::RichText::Font& font, SymbolPosition symbolPosition,
                                     std::function<void()> action, QWidget* parent)
    : GlassButton(parent, symbolSize, std::move(action), 20) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const bool showsSymbol = symbolPosition != SymbolPosition::center;
    if (showsSymbol && symbol) {
        adoptSymbol(symbol);
    } else {
        delete symbol;
    }
    if (showsSymbol && symbolPosition == SymbolPosition::leading && this->symbol()) {
        layout->addWidget(this->symbol(), 0, Qt::AlignVCenter);
    }
    if (!title.isEmpty()) {
        title_ = new QLabel(title);
        title_->setFont(toQFont(font));
        title_->setWordWrap(false);
        title_->setAttribute(Qt::WA_TransparentForMouseEvents);
        const int inset = static_cast<int>(std::lround(symbolSize.inset()));
        title_->setContentsMargins(symbolPosition == SymbolPosition::trailing ? inset : 0, 0,
                                   symbolPosition == SymbolPosition::leading ? inset : 0, 0);
        layout->addWidget(title_, 0, Qt::AlignVCenter);
    }
    if (showsSymbol && symbolPosition == SymbolPosition::trailing && this->symbol()) {
        layout->addWidget(this->symbol(), 0, Qt::AlignVCenter);
    }
    stateChanged();
}

TitledGlassButton::TitledGlassButton(SFSymbol symbol, SFSymbol::Size symbolSize, QString title,
                                     const Platform::RichText::Font& font, SymbolPosition symbolPosition,
                                     std::function<void()> action, QWidget* parent)
    : TitledGlassButton(new SFImage(symbol, symbolSize, Platform::RichText::FontWeight::semibold), symbolSize,
                        std::move(title), font, symbolPosition, std::move(action), parent) {}

// MARK: - InputButton

InputButton::InputButton(QWidget* symbol, std::function<void()> action, QWidget* parent)
    : KitButton(std::move(action), parent), symbol_(symbol) {
    if (symbol_) {
        symbol_->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    centreIn(*this, symbol_);
    stateChanged();
}

InputButton::InputButton(SFSymbol symbol, InputButtonSize size, std::function<void()> action, QWidget* parent)
    : InputButton(new SFImage(symbol, rawValue(size), rawValue(size) / 2.2, Platform::RichText::FontWeight::medium),
                  std::move(action), parent) {}

InputButtonLook InputButton::currentLook() const {
    return inputButtonLook(isHovering(), isDown());
}

bool InputButton::hitButton(const QPoint& position) const {
    const QRectF bounds = rect();
    const double radius = std::min(bounds.width(), bounds.height()) / 2;
    const QPointF offset = QPointF(position) + QPointF(0.5, 0.5) - bounds.center();
    return offset.x() * offset.x() + offset.y() * offset.y() <= radius * radius;
}

std::optional<Animation> InputButton::hoverAnimation() const {
    return buttonHoverAnimation();
}

void InputButton::stateChanged() {
    if (symbol_) {
        foregroundStyle(*symbol_, currentLook().labelColor);
    }
    update();
}

void InputButton::paintEvent(QPaintEvent*) {
    // No background: the symbol child draws itself.
}

// MARK: - PushButton

namespace {

/// The title's chip: the thin material under a 6-point corner while shown.
class TitleChip final : public QWidget {
public:
    explicit TitleChip(QLabel* title) {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(title);
        title->setContentsMargins(2, 4, 2, 4);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    bool shown = false;

protected:
    void paintEvent(QPaintEvent*) override {
        if (!shown) {
            return;
        }
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath chip;
        chip.addRoundedRect(QRectF(rect()), 6, 6);
        painter.fillPath(chip, toQColor(materialColor(SurfaceMaterial::thin, schemeOf(*this)), *this));
    }
};

} // namespace

PushButton::PushButton(QWidget* symbol, QString title, std::function<void()> action, QWidget* parent)
    : KitButton(std::move(action), parent) {
    setFixedSize(width, height);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(6);
    layout->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    if (symbol) {
        symbol->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(symbol, 0, Qt::AlignVCenter);
    }
    title_ = new QLabel(title);
    title_->setFont(toQFont(Typography::body4()));
    title_->setWordWrap(false);
    title_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    title_->setAttribute(Qt::WA_TransparentForMouseEvents);
    chip_ = new TitleChip(title_);
    layout->addWidget(chip_, 1, Qt::AlignVCenter);
    QObject::connect(this, &QAbstractButton::pressed, this, [this] { writePressed(true); });
    QObject::connect(this, &QAbstractButton::released, this, [this] { writePressed(false); });
    stateChanged();
}

PushButton::PushButton(std::optional<SFSymbol> symbol, QString title, std::function<void()> action, QWidget* parent)
    : PushButton(symbol ? new SFImage(*symbol, 13, 6.5, Platform::RichText::FontWeight::medium) : nullptr,
                 std::move(title), std::move(action), parent) {}

bool PushButton::isTitleChipShown() const {
    return static_cast<const TitleChip*>(chip_)->shown;
}

PushButtonLook PushButton::currentLook() const {
    return pushButtonLook(isEnabledInEnvironment(), isHovering(), isDown());
}

void PushButton::writePressed(bool pressed) {
    // The style writes the press on changes only.
    if (pressed == isPressed_) {
        return;
    }
    isPressed_ = pressed;
    static_cast<TitleChip*>(chip_)->shown = pressed;
    chip_->update();
}

std::optional<Animation> PushButton::hoverAnimation() const {
    return buttonHoverAnimation();
}

void PushButton::stateChanged() {
    const auto look = currentLook();
    for (auto* child : findChildren<QWidget*>()) {
        if (child != chip_) {
            foregroundStyle(*child, look.labelColor);
        }
    }
    update();
}

void PushButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto look = currentLook();
    const auto scheme = schemeOf(*this);
    // The fixed frame is the body; the lift and the shadow end at the widget's bounds.
    const QRectF body = rect();
    QPainterPath shape;
    shape.addRoundedRect(body, look.cornerRadius, look.cornerRadius);
    // The lift follows the hover curve; the press scale applies at once.
    const double lift = isDown() ? look.scale : 1 + (pushButtonLook(true, true, false).scale - 1) * hoverProgress();
    scaleAboutCentre(painter, *this, lift);
    paintShadow(painter, shape, toQColor(look.shadow.color, scheme), look.shadow.radius / 6,
                {look.shadow.x, look.shadow.y / 4});
    auto environment = Platform::Views::environment(*this);
    if (const auto mode = RuvoUIExtensions::adaptiveBlendMode(true, environment)) {
        painter.setCompositionMode(SurfacePainter::compositionMode(*mode));
    }
    painter.fillPath(shape, toQColor(look.fill, scheme));
}

} // namespace RuvoDesignKit
