#pragma once

#include <RuvoDesignKit/Materials/SurfaceTreatment.hpp>

#include <QWidget>

namespace RuvoDesignKit {

/// The visual-effect bridge: fills itself with its material's colour at its alpha. Like the platform view it stands
/// for, it takes its material, blending mode and alpha only when it is made; later values are kept but not applied.
class VisualEffectView final : public QWidget {
public:
    VisualEffectView(SurfaceMaterial material, int blendingMode, double alphaValue, QWidget* parent = nullptr);

    /// The values the view was made with, which it shows.
    [[nodiscard]] SurfaceMaterial appliedMaterial() const { return appliedMaterial_; }
    [[nodiscard]] int appliedBlendingMode() const { return appliedBlendingMode_; }
    [[nodiscard]] double appliedAlphaValue() const { return appliedAlphaValue_; }

    /// New values of the view value: stored, never applied to the drawing.
    void update(SurfaceMaterial material, int blendingMode, double alphaValue);
    [[nodiscard]] SurfaceMaterial material() const { return material_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SurfaceMaterial material_;
    int blendingMode_;
    double alphaValue_;
    const SurfaceMaterial appliedMaterial_;
    const int appliedBlendingMode_;
    const double appliedAlphaValue_;
};

/// `View.blurBackground(material:blendingMode:opacity:)`: a `VisualEffectView` behind `widget`'s content, sized to
/// it.
VisualEffectView& blurBackground(QWidget& widget, SurfaceMaterial material, int blendingMode, double opacity);

} // namespace RuvoDesignKit
