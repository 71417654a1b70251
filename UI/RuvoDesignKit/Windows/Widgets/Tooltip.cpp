#include <RuvoDesignKit/Windows/Widgets/Tooltip.hpp>

#include <RuvoDesignKit/Materials/Widgets/SurfaceFrame.hpp>
#include <RuvoDesignKit/Tokens/Typography.hpp>
#include <RuvoDesignKit/Widgets/Tokens/QtConversions.hpp>
#include <RuvoDesignKit/Windows/Widgets/OverlayWindowViewModifier.hpp>

#include <Platform/Concurrency/Cancellation.hpp>
#include <Platform/Concurrency/ContinuousClock.hpp>
#include <Platform/Concurrency/MainActor.hpp>
#include <Platform/Concurrency/Task.hpp>

#include <QEvent>
#include <QLabel>
#include <QWidget>


namespace RuvoDesignKit {

struct Tooltip::Pending {
    Platform::Concurrency::Task<void> task;
};

QWidget* makeTooltipLabel(const std::string& title) {
    auto* label = new QLabel(QString::fromStdString(title));
    label->setTextFormat(Qt::PlainText);
    label->setFont(toQFont(Typography::caption()));
    label->setContentsMargins(5, 3, 5, 3);
    auto* frame = new SurfaceFrame(label);
    frame->setBackgroundStyle(BackgroundMaterialType::window, 5, 1.0, false, false);
    return frame;
}

Tooltip::Tooltip(QWidget& view, std::string title, double delay, Platform::Views::Point offset, bool shouldShow,
                 std::shared_ptr<const Platform::Concurrency::Clock> clock)
    : QObject(&view), title_(std::move(title)), delay_(delay), shouldShow_(shouldShow), clock_(std::move(clock)) {
    if (!clock_) {
        clock_ = Platform::Concurrency::ContinuousClock::shared();
    }
    OverlayWindowOptions options;
    options.identifier = OverlayWindowIdentifier::custom("tooltip");
    options.offset = offset;
    options.anchor = OverlayWindowAnchor::bottomLeft;
    options.level = 105;
    options.minHeight = 60;
    options.hasShadow = true;
    overlay_ = new OverlayWindowViewModifier(
        view,
        Platform::Views::Binding<bool>([this] { return showingTooltip_; },
                                       [this](bool showing) { showingTooltip_ = showing; }),
        std::move(options), [this] { return makeTooltipLabel(title_); }, clock_);
    view.setAttribute(Qt::WA_Hover);
    view.installEventFilter(this);
}

Tooltip::~Tooltip() {
    if (timerTask_) {
        timerTask_->task.cancel();
    }
}

bool Tooltip::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent()) {
        if ((event->type() == QEvent::Enter || event->type() == QEvent::HoverEnter) && !isHovering_) {
            hoverChanged(true);
        } else if ((event->type() == QEvent::Leave || event->type() == QEvent::HoverLeave) && isHovering_) {
            hoverChanged(false);
        }
    }
    return false;
}

void Tooltip::hoverChanged(bool isHovering) {
    isHovering_ = isHovering;
    ++generation_;
    if (timerTask_) {
        timerTask_->task.cancel();
        timerTask_.reset();
    }
    if (isHovering && shouldShow_) {
        const auto span = Platform::Concurrency::Duration::nanoseconds(
            static_cast<std::int64_t>(delay_ * 1e9));
        timerTask_ = std::make_unique<Pending>(Pending{Platform::Concurrency::Task<void>(
            [clock = clock_, span, generation = generation_, weak = std::weak_ptr<Alive>(alive_), this] {
                clock->sleepFor(span);
                Platform::Concurrency::checkCancellation();
                Platform::Concurrency::MainActor::enqueue([weak, generation, this] {
                    if (weak.lock() && generation == generation_) {
                        setShowing(true);
                    }
                });
            })});
        return;
    }
    setShowing(false);
}

void Tooltip::setShowing(bool showing) {
    showingTooltip_ = showing;
    overlay_->presentingChanged();
}

Tooltip& tooltip(QWidget& view, std::string title, double delay, Platform::Views::Point offset, bool shouldShow,
                 std::shared_ptr<const Platform::Concurrency::Clock> clock) {
    return *new Tooltip(view, std::move(title), delay, offset, shouldShow, std::move(clock));
}

} // namespace RuvoDesignKit
