#pragma once

#include <Platform/ViewKit/Widgets/NiblessView.hpp>

#include <QColor>

namespace Platform::ViewKit {

/// The panels' background: an opaque rounded surface with a hairline border (the classic look stands for the
/// platform's translucent materials).
class BorderedMaterialView : public NiblessView {
    Q_OBJECT
public:
    /// What the material would blend with; both draw the same opaque surface here.
    enum class BlendingMode { behindWindow, withinWindow };

    BorderedMaterialView();

    [[nodiscard]] double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double radius);
    [[nodiscard]] BlendingMode blendingMode() const { return blendingMode_; }
    void setBlendingMode(BlendingMode mode);
    /// The opaque colour of the surface in the current scheme (its border aside).
    [[nodiscard]] QColor surfaceColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double cornerRadius_ = 0;
    BlendingMode blendingMode_ = BlendingMode::behindWindow;
};

} // namespace Platform::ViewKit
