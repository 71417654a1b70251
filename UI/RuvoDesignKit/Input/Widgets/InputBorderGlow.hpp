#pragma once

#include <RuvoDesignKit/Input/RoundedCornerStyle.hpp>

#include <Platform/Concurrency/Clock.hpp>
#include <Platform/Views/Size.hpp>

#include <QPainterPath>
#include <QWidget>

#include <memory>

namespace RuvoDesignKit {

class InputAnimationView;

/// The input glow seen only through a band of `borderWidth` along the rounded border, so that it reads as light
/// running around the edge of the field below. It takes no clicks.
class InputBorderGlow : public QWidget {
public:
    InputBorderGlow(Platform::Views::Size size, double cornerRadius, RoundedCornerStyle cornerStyle, double borderWidth,
                    int trigger, QWidget* parent = nullptr,
                    std::shared_ptr<const Platform::Concurrency::Clock> clock = nullptr);
    ~InputBorderGlow() override;

    [[nodiscard]] InputAnimationView& animationView() const { return *animation_; }
    [[nodiscard]] RoundedCornerStyle cornerStyle() const { return cornerStyle_; }
    /// The band the glow shows through, in the frame's coordinates.
    [[nodiscard]] const QPainterPath& band() const { return band_; }

    /// A change plays the glow once.
    void setTrigger(int trigger);
    void setSize(Platform::Views::Size size);
    void setCornerStyle(RoundedCornerStyle cornerStyle);

    [[nodiscard]] QSize sizeHint() const override;

    /// The stroke of a rounded rectangle of `size` and `cornerRadius`, `borderWidth` wide, inside its bounds.
    [[nodiscard]] static QPainterPath bandPath(Platform::Views::Size size, double cornerRadius,
                                               RoundedCornerStyle cornerStyle, double borderWidth);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateBand();

    Platform::Views::Size size_;
    double cornerRadius_;
    RoundedCornerStyle cornerStyle_;
    double borderWidth_;
    InputAnimationView* animation_;
    QPainterPath band_;
};

} // namespace RuvoDesignKit
