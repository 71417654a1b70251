#pragma once

#include <RuvoDesignKit/Windows/WindowSegmentedControl.hpp>

#include <Platform/Concurrency/Clock.hpp>
#include <Platform/Views/Widgets/AnimationDriver.hpp>

#include <QAbstractButton>
#include <QWidget>

#include <memory>
#include <vector>

namespace RuvoDesignKit {

class Tooltip;

/// A plain horizontal rule `height` points tall across the offered width, in the quaternary text colour.
class HDivider final : public QWidget {
public:
    explicit HDivider(double height, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

/// A round hover highlight for an icon button: the symbol turns from the secondary to the primary text colour and a
/// circle of the button hover colour fades in, eased out over 0.3 s. Presses look the same as rest.
class ClassicWindowButtonStyle final : public QAbstractButton {
public:
    explicit ClassicWindowButtonStyle(QWidget* label, QWidget* parent = nullptr);

    [[nodiscard]] bool isHovering() const { return isHovering_; }
    /// 0 at rest, 1 fully hovered.
    [[nodiscard]] double hoverProgress() const { return hoverProgress_; }
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] Platform::Views::AnimationDriver& animations() { return animations_; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void setHovering(bool isHovering);
    void applyForeground();

    QWidget* label_;
    bool isHovering_ = false;
    double hoverProgress_ = 0;
    Platform::Views::AnimationDriver animations_;
};

/// The capsule strip of icon buttons for the window's chrome: one button per item, each with its tooltip after
/// 1.25 s; nothing at all without items.
class WindowSegmentedControlView final : public QWidget {
public:
    explicit WindowSegmentedControlView(std::vector<WindowSegmentedControlItem> items, QWidget* parent = nullptr,
                                        std::shared_ptr<const Platform::Concurrency::Clock> clock = nullptr);

    [[nodiscard]] const std::vector<ClassicWindowButtonStyle*>& buttons() const { return buttons_; }
    [[nodiscard]] const std::vector<Tooltip*>& tooltips() const { return tooltips_; }
    [[nodiscard]] WindowSegmentedControlLook look() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<WindowSegmentedControlItem> items_;
    std::vector<ClassicWindowButtonStyle*> buttons_;
    std::vector<Tooltip*> tooltips_;
};

} // namespace RuvoDesignKit
