#pragma once

#include <RuvoDesignKit/Materials/BackgroundStyle.hpp>
#include <RuvoDesignKit/Materials/Widgets/SurfacePainter.hpp>
#include <RuvoDesignKit/Materials/Widgets/VisualEffectView.hpp>

#include <Platform/Views/Widgets/AnimationDriver.hpp>

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

namespace RuvoDesignKit {

/// Puts a surface behind, around and over one child: paints the treatment (through `SurfacePainter`, cached per
/// size, scheme and hover), clips the child to it, pads it, forces the treatment's colour scheme on it and, for
/// looks that follow the pointer, tracks hover with the default animation. The hovered look's paint is let go once
/// the hover has faded out: a row the pointer once crossed would otherwise keep a second image of its size.
class SurfaceFrame final : public QWidget {
public:
    /// The treatment for the frame's colour scheme and hover flag.
    using Treatment = std::function<SurfaceTreatment(Platform::Views::ColorScheme scheme, bool isHovering)>;

    explicit SurfaceFrame(QWidget* content, QWidget* parent = nullptr);

    /// `View.backgroundStyle`. A change of material starts a new branch: the hover flag goes back to false.
    void setBackgroundStyle(std::optional<BackgroundMaterialType> material, double cornerRadius,
                            std::optional<double> opacity, bool isClassic, bool isPressed);
    /// Any other treatment (a stroke border, the input well).
    void setTreatment(Treatment treatment);

    [[nodiscard]] QWidget* content() const { return content_; }
    [[nodiscard]] bool isHovering() const { return isHovering_; }
    /// What the hover handler does: sets the flag inside the default animation (at once when not `animated`).
    void setHovering(bool isHovering, bool animated = true);
    [[nodiscard]] SurfaceTreatment currentTreatment() const;
    /// Lets the painted images go; the next paint makes them again. For a frame scrolled far out of sight.
    void releasePaint();
    /// Painted images are held: the idle look's, the hovered look's.
    [[nodiscard]] std::pair<bool, bool> holdsPaint() const { return {idle_.has_value(), hovered_.has_value()}; }
    [[nodiscard]] VisualEffectView* visualEffectView() const { return effectView_; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    [[nodiscard]] Platform::Views::ColorScheme scheme() const;
    void restyle();
    void applyContentState();
    void updateClip();
    [[nodiscard]] const PaintedSurface& painted(bool hovering);

    QWidget* content_;
    QWidget* overlay_;
    QPointer<VisualEffectView> effectView_;
    Treatment treatment_;
    std::optional<std::optional<BackgroundMaterialType>> material_;
    bool isHovering_ = false;
    double hoverProgress_ = 0;
    bool followsHover_ = false;
    std::optional<PaintedSurface> idle_;
    std::optional<PaintedSurface> hovered_;
    Platform::Views::AnimationDriver driver_;
    friend class SurfaceOverlay;
};

} // namespace RuvoDesignKit
