#pragma once

#include <RuvoComponents/Transcript/TypingIndicatorLook.hpp>

#include <QWidget>

#include <array>

class QAbstractAnimation;

namespace RuvoDesignKit {
class SurfaceFrame;
}

namespace RuvoComponents {

/// Three pulsing dots on the assistant's side while a turn runs: on the `thinking` surface in the classic form, on
/// the assistant-message material in the companion form, always dark. The dots start to pulse the first time the
/// view is shown; the form and reduce motion are read on every redraw. One accessibility element.
class TypingIndicatorView final : public QWidget {
public:
    explicit TypingIndicatorView(QWidget* parent = nullptr);
    ~TypingIndicatorView() override;

    /// Turned on by the first show, never off.
    [[nodiscard]] bool isAnimating() const { return isAnimating_; }
    /// The look for the environment the view sees now.
    [[nodiscard]] TypingIndicatorLook look() const;
    /// The opacity each dot is drawn at now.
    [[nodiscard]] std::array<double, TypingIndicatorLook::dotCount> dotOpacities() const;
    [[nodiscard]] RuvoDesignKit::SurfaceFrame* surface() const { return surface_; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    class Dots;

    void rebuild();
    /// Runs the pulses while the dots are animating and motion is not reduced.
    void followReduceMotion();
    void startPulses();

    bool isAnimating_ = false;
    bool isRebuilding_ = false;
    /// The form the surface was made for.
    bool isClassic_ = false;
    /// How far each dot is between its dim and full opacity, 0 to 1, while pulsing.
    std::array<double, TypingIndicatorLook::dotCount> pulse_{};
    std::array<QAbstractAnimation*, TypingIndicatorLook::dotCount> pulses_{};
    RuvoDesignKit::SurfaceFrame* surface_ = nullptr;
    Dots* dots_ = nullptr;
};

} // namespace RuvoComponents
