#pragma once

#include <RuvoUIExtensions/Effects/GradientProgressViewStyle.hpp>

#include <Platform/Views/Animation.hpp>
#include <Platform/Views/Widgets/AnimationDriver.hpp>

#include <QRectF>
#include <QWidget>

#include <optional>

namespace RuvoUIExtensions {

/// A progress bar drawn in a `GradientProgressViewStyle`: its fixed height is the style's, its width what layout
/// offers. A change of the fraction animates the drawn fill with `fillAnimation()`; the colour scheme is read
/// where the bar stands, and its change repaints the track at once. Without a fraction the track shows alone.
class GradientProgressView final : public QWidget {
public:
    GradientProgressView(GradientProgressViewStyle style, std::optional<double> fraction, QWidget* parent = nullptr);
    ~GradientProgressView() override;

    /// Ease-in-out over 0.3 s.
    [[nodiscard]] static Platform::Views::Animation fillAnimation();

    [[nodiscard]] std::optional<double> fraction() const { return fraction_; }
    /// Animates the fill to `fraction` when it differs from the current one.
    void setFraction(std::optional<double> fraction);
    /// The fraction the fill is drawn at now, part way while it animates.
    [[nodiscard]] double drawnFraction() const { return drawnFraction_; }
    /// The style as drawn now, with the colour scheme of where the bar stands.
    [[nodiscard]] GradientProgressViewStyle style() const;

    /// The track's rectangle, the widget's whole rectangle.
    [[nodiscard]] QRectF trackRect() const;
    /// The part of the fill that shows at the drawn fraction.
    [[nodiscard]] QRectF visibleFillRect() const;

    /// Runs the fill's animation, named "fill".
    [[nodiscard]] Platform::Views::AnimationDriver& driver() { return driver_; }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    GradientProgressViewStyle style_;
    std::optional<double> fraction_;
    double drawnFraction_ = 0;
    Platform::Views::AnimationDriver driver_;
};

} // namespace RuvoUIExtensions
