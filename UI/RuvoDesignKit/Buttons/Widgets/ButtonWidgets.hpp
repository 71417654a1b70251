#pragma once

#include <RuvoDesignKit/Buttons/ButtonRole.hpp>
#include <RuvoDesignKit/Buttons/ButtonStyles.hpp>
#include <RuvoDesignKit/Tokens/SFSymbol.hpp>

#include <Platform/RichText/Font.hpp>
#include <Platform/Views/Widgets/AnimationDriver.hpp>

#include <QAbstractButton>
#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QPainter;

namespace RuvoDesignKit {

/// What the kit's buttons share: hover from enter and leave events (animated by the style's curve, or at once),
/// the press from `isDown()`, the enabled state from the widget and the environment, and a repaint on every
/// environment change. Each is a stop of the keyboard's focus chain, pressed with Space or Return.
class KitButton : public QAbstractButton {
public:
    explicit KitButton(std::function<void()> action, QWidget* parent = nullptr);

    [[nodiscard]] bool isHovering() const { return isHovering_; }
    /// 0 to 1: how far the hover change has come.
    [[nodiscard]] double hoverProgress() const { return hoverProgress_; }
    /// Enabled here and in the environment.
    [[nodiscard]] bool isEnabledInEnvironment() const;
    [[nodiscard]] Platform::Views::AnimationDriver& animationDriver() { return driver_; }

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    /// The hover curve; none changes at once.
    [[nodiscard]] virtual std::optional<Platform::Views::Animation> hoverAnimation() const;
    /// A change that the look follows: hover, press, environment.
    virtual void stateChanged() { update(); }

private:
    void setHovering(bool hovering);

    bool isHovering_ = false;
    double hoverProgress_ = 0;
    Platform::Views::AnimationDriver driver_;
};

/// The call-to-action button: the title verbatim in `CTAButtonStyle` at height 40, identified as "CTA Button".
class CTAButton : public KitButton {
public:
    CTAButton(QString title, UIRole role, ButtonSize buttonSize, std::function<void()> action,
              QWidget* parent = nullptr);

    [[nodiscard]] const CTAButtonStyle& style() const { return style_; }
    /// The look for the state the button is in now.
    [[nodiscard]] CTAButtonLook currentLook() const;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void paintLook(QPainter& painter, const CTAButtonLook& look, double opacity);
    void followEnabled();

    CTAButtonStyle style_;
    bool lastEnabled_ = true;
    std::optional<CTAButtonLook> previousLook_;
    double enabledProgress_ = 1;
};

/// The call-to-action button that first plays the confirmation sound through the environment's `playSound`.
class RuvoCTAButton final : public CTAButton {
public:
    RuvoCTAButton(QString title, UIRole role, ButtonSize buttonSize, std::function<void()> action,
                  QWidget* parent = nullptr);
};

/// A symbol on the glass material, clipped to a circle, with a hairline border and two soft shadows.
class GlassButton : public KitButton {
public:
    /// `symbol` becomes the button's child.
    GlassButton(QWidget* symbol, SFSymbol::Size size, std::function<void()> action, QWidget* parent = nullptr);
    /// The symbol at the size class's point size and inset, semibold.
    GlassButton(SFSymbol symbol, SFSymbol::Size size, std::function<void()> action, QWidget* parent = nullptr);

    [[nodiscard]] QWidget* symbol() const { return symbol_; }
    [[nodiscard]] SFSymbol::Size symbolSize() const { return symbolSize_; }
    [[nodiscard]] GlassButtonLook currentLook() const;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    GlassButton(QWidget* parent, SFSymbol::Size size, std::function<void()> action, double cornerRadius);
    [[nodiscard]] std::optional<Platform::Views::Animation> hoverAnimation() const override;
    void stateChanged() override;
    void paintEvent(QPaintEvent* event) override;
    void adoptSymbol(QWidget* symbol);

private:
    QWidget* symbol_ = nullptr;
    SFSymbol::Size symbolSize_;
    /// None: the circle.
    std::optional<double> cornerRadius_;
};

/// Where a titled glass button puts its symbol; `center` shows none.
enum class SymbolPosition { leading, center, trailing };

/// A glass button under a 20-point corner with a symbol beside a one-line title.
class TitledGlassButton final : public GlassButton {
public:
    TitledGlassButton(QWidget* symbol, SFSymbol::Size symbolSize, QString title, const Platform::RichText::Font& font,
                      SymbolPosition symbolPosition, std::function<void()> action, QWidget* parent = nullptr);
    TitledGlassButton(SFSymbol symbol, SFSymbol::Size symbolSize, QString title, const Platform::RichText::Font& font,
                      SymbolPosition symbolPosition, std::function<void()> action, QWidget* parent = nullptr);

    /// The title label; none for an empty title.
    [[nodiscard]] QLabel* titleLabel() const { return title_; }

private:
    QLabel* title_ = nullptr;
};

/// A round symbol button without background, hit only inside its circle.
class InputButton final : public KitButton {
public:
    InputButton(QWidget* symbol, std::function<void()> action, QWidget* parent = nullptr);
    /// The symbol at the size's raw value, inset by a 2.2th of it, medium.
    InputButton(SFSymbol symbol, InputButtonSize size, std::function<void()> action, QWidget* parent = nullptr);

    [[nodiscard]] QWidget* symbol() const { return symbol_; }
    [[nodiscard]] InputButtonLook currentLook() const;

protected:
    [[nodiscard]] bool hitButton(const QPoint& position) const override;
    [[nodiscard]] std::optional<Platform::Views::Animation> hoverAnimation() const override;
    void stateChanged() override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* symbol_;
};

/// A 155 × 40 filled button with an optional symbol before its title, lifted on hover; the title gets a
/// thin-material chip while pressed.
class PushButton final : public KitButton {
public:
    static constexpr int width = 155;
    static constexpr int height = 40;

    /// `symbol` may be null.
    PushButton(QWidget* symbol, QString title, std::function<void()> action, QWidget* parent = nullptr);
    /// A present symbol at 13 points, inset 6.5, medium.
    PushButton(std::optional<SFSymbol> symbol, QString title, std::function<void()> action, QWidget* parent = nullptr);

    /// The press as the style last wrote it.
    [[nodiscard]] bool isPressed() const { return isPressed_; }
    [[nodiscard]] bool isTitleChipShown() const;
    [[nodiscard]] QLabel* titleLabel() const { return title_; }
    [[nodiscard]] PushButtonLook currentLook() const;

protected:
    [[nodiscard]] std::optional<Platform::Views::Animation> hoverAnimation() const override;
    void stateChanged() override;
    void paintEvent(QPaintEvent* event) override;

private:
    void writePressed(bool pressed);

    QLabel* title_;
    QWidget* chip_;
    bool isPressed_ = false;
};

} // namespace RuvoDesignKit
