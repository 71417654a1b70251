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

    [[nodiscard]] QWidget* label() const { return label_; }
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
/// 1.25 s, over the ultra-thin material; nothing at all without items. A new list animates on the strip's spring:
/// buttons of new ids scale in from 1e-5 and fade in, buttons of ids gone scale out and fade out, and the whole strip
/// fades and scales from 0.8 when the list turns empty or non-empty. The transitions are drawn into the capsule and
/// the buttons' symbols (whose one effect also blends them adaptively onto the capsule), so the capsule keeps its
/// shadow and its place in the layout; the hover circle does not scale.
class WindowSegmentedControlView final : public QWidget {
public:
    explicit WindowSegmentedControlView(std::vector<WindowSegmentedControlItem> items, QWidget* parent = nullptr,
                                        std::shared_ptr<const Platform::Concurrency::Clock> clock = nullptr);
    ~WindowSegmentedControlView() override;

    /// Takes the new list; a list of the same ids in the same order changes nothing but the actions.
    void setItems(std::vector<WindowSegmentedControlItem> items);

    /// The buttons of the current items, in order; leaving buttons are not among them.
    [[nodiscard]] const std::vector<ClassicWindowButtonStyle*>& buttons() const { return buttons_; }
    [[nodiscard]] const std::vector<Tooltip*>& tooltips() const { return tooltips_; }
    [[nodiscard]] WindowSegmentedControlLook look() const;
    /// 0 while the strip is out, 1 when it is fully in.
    [[nodiscard]] double stripPresence() const { return stripPresence_; }
    /// The strip's transitions: "strip" for the whole, the item's id for each button.
    [[nodiscard]] Platform::Views::AnimationDriver& animations() { return animations_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Segment;
    Segment& makeSegment(const WindowSegmentedControlItem& item);
    void animateSegment(Segment& segment, double presence);
    void animateStrip(double presence);
    void applyTransforms();
    void applyShadow();
    void rebuildLists();

    std::vector<WindowSegmentedControlItem> items_;
    std::shared_ptr<const Platform::Concurrency::Clock> clock_;
    std::vector<std::unique_ptr<Segment>> segments_;
    std::vector<ClassicWindowButtonStyle*> buttons_;
    std::vector<Tooltip*> tooltips_;
    double stripPresence_ = 0;
    Platform::Views::AnimationDriver animations_;
};

} // namespace RuvoDesignKit
