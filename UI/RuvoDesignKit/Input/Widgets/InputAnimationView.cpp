/*
 * Drives the glow on screen. A changed trigger starts the timer, each tick asks for a repaint, and
 * paintEvent takes the animation's current frame, has the renderer compose it and draws the
 * result. Ticks carry no time with them: the animation has its own clock, and the timer only sets
 * how often the picture is refreshed.
 */
#include <RuvoDesignKit/Input/Widgets/InputAnimationView.hpp>

#include <RuvoDesignKit/Widgets/Tokens/QtConversions.hpp>

#include <Platform/Concurrency/ContinuousClock.hpp>

#include <QPaintEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <utility>

namespace RuvoDesignKit {

using Platform::Views::Size;

namespace {

std::shared_ptr<const Platform::Concurrency::Clock>
orContinuous(std::shared_ptr<const Platform::Concurrency::Clock> clock) {
    if (clock) {
        return clock;
    }
    return Platform::Concurrency::ContinuousClock::shared();
}

} // namespace

InputAnimationView::InputAnimationView(Size size, double cornerRadius, int trigger, QWidget* parent,
                                       std::shared_ptr<const Platform::Concurrency::Clock> clock)
    : QWidget(parent), size_(size), animation_(size, cornerRadius, trigger, orContinuous(std::move(clock))) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { step(); });
}

InputAnimationView::~InputAnimationView() = default;

QSize InputAnimationView::sizeHint() const {
    return {int(std::ceil(std::max(size_.width, 0.0))), int(std::ceil(std::max(size_.height, 0.0)))};
}

void InputAnimationView::setTrigger(int trigger) {
    // The count of shakes tells whether the new trigger really started a play; if it did not, the
    // timer and the picture are left alone.
    const int before = animation_.shakes();
    animation_.setTrigger(trigger);
    if (animation_.shakes() != before) {
        startTimer();
        update();
    }
}

void InputAnimationView::setBorder(Size size, double cornerRadius) {
    size_ = size;
    animation_.setBorder(size, cornerRadius);
    updateGeometry();
    update();
}

void InputAnimationView::setClip(std::optional<QPainterPath> clip) {
    clip_ = std::move(clip);
    update();
}

void InputAnimationView::startTimer() {
    if (!animation_.isPlaying()) {
        return;
    }
    const QScreen* screen = this->screen();
    const double rate = screen && screen->refreshRate() > 0 ? screen->refreshRate() : 60;
    // At 60 Hz this gives 17 ms. The lower bound keeps a very high rate from rounding to 0, which
    // would make the timer fire on every pass of the event loop.
    timer_.setInterval(std::max(1, int(std::lround(1000 / rate))));
    timer_.start();
}

void InputAnimationView::step() {
    // The repaint is asked for even on the tick that stops the timer, otherwise the last glow
    // drawn would stay on screen.
    update();
    if (!animation_.isPlaying()) {
        timer_.stop();
    }
}

void InputAnimationView::paintEvent(QPaintEvent*) {
    const auto frame = animation_.frame();
    if (frame.opacity <= 0) {
        return;
    }
    const auto& spots = InputGlowLayers::spots();
    InputGlowRenderer::Colors colors;
    for (std::size_t i = 0; i < spots.size(); ++i) {
        colors.spots[i] = toQColor(spots[i].color, *this);
    }
    colors.tail = toQColor(InputGlowLayers::tailColor(), *this);
    const QImage& group = renderer_.render(frame, size_, colors, devicePixelRatioF());
    if (group.isNull()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Centres the frame in the widget. This comes before the clip is set, so clip_ is read in the
    // frame's coordinates.
    painter.translate((width() - size_.width) / 2, (height() - size_.height) / 2);
    if (clip_) {
        painter.setClipPath(*clip_);
    }
    // The group is composited first, so overlapping layers fade together.
    painter.setOpacity(frame.opacity);
    painter.drawImage(QPointF(0, 0), group);
    ++framesDrawn_;
}

} // namespace RuvoDesignKit
