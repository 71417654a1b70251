#pragma once

#include <RuvoDesignKit/Input/InputAnimation.hpp>
#include <RuvoDesignKit/Input/Widgets/InputGlowRenderer.hpp>

#include <Platform/Concurrency/Clock.hpp>
#include <Platform/Views/Size.hpp>

#include <QPainterPath>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <optional>

namespace RuvoDesignKit {

/// Four blurred coloured spots and a blurred tail travelling once around a rounded-rectangle outline each time the
/// trigger changes. While a play runs the view repaints on a timer at the screen's rate; once it has faded out the
/// timer stops and nothing is painted. The frame is drawn centred; the view takes no clicks.
class InputAnimationView : public QWidget {
public:
    /// `clock` is the continuous clock when none is given (tests pass a manual one).
    InputAnimationView(Platform::Views::Size size, double cornerRadius, int trigger, QWidget* parent = nullptr,
                       std::shared_ptr<const Platform::Concurrency::Clock> clock = nullptr);
    ~InputAnimationView() override;

    [[nodiscard]] const InputAnimation& animation() const { return animation_; }
    [[nodiscard]] Platform::Views::Size animationSize() const { return size_; }

    /// A change plays the glow once; the first value played nothing.
    void setTrigger(int trigger);
    /// A new outline (the measured size of the field below, say); a running play goes on.
    void setBorder(Platform::Views::Size size, double cornerRadius);
    /// Only what lies inside `clip` (in the frame's coordinates) is shown; none shows everything.
    void setClip(std::optional<QPainterPath> clip);

    /// Whether the repaint timer runs.
    [[nodiscard]] bool isAnimating() const { return timer_.isActive(); }
    /// One tick of the repaint timer: repaints, and stops the timer once the play has ended.
    void step();
    /// How many frames drew the glow (an idle view draws none).
    [[nodiscard]] int framesDrawn() const { return framesDrawn_; }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void startTimer();

    Platform::Views::Size size_;
    InputAnimation animation_;
    std::optional<QPainterPath> clip_;
    InputGlowRenderer renderer_;
    QTimer timer_;
    int framesDrawn_ = 0;
};

} // namespace RuvoDesignKit
