/*
 * Cross-fades two stacked child widgets by turning the state object's changes into animations of
 * two opacity effects and a vertical offset. setShowsDisclaimer passes the switch to the state,
 * runs each change it returns, and then reports the tips' fade-out as complete, which may yield
 * one more jump. Animated and immediate values both arrive through draw, so an interrupted change
 * can resume from what is on screen. Visibility and mouse handling are switched separately in
 * applyInteraction.
 */
#include <RuvoModule/ChatScreen/Widgets/RuvoInputFooter.hpp>

#include <algorithm>

#include <RuvoDesignKit/Tokens/ReduceMotion.hpp>

#include <Platform/Views/Animation.hpp>
#include <Platform/Views/Widgets/WidgetEnvironment.hpp>

#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QResizeEvent>
#include <QTimer>
#include <QVariantAnimation>

#include <cmath>

namespace RuvoModule {

namespace {

using Value = RuvoInputFooterState::Value;
using Timing = RuvoInputFooterState::Timing;

QEasingCurve easing(Timing::Curve curve) {
    if (curve == Timing::Curve::settle) {
        // The timing curve through (0.2, 0.8) and (0.2, 1.0).
        QEasingCurve settle(QEasingCurve::BezierSpline);
        settle.addCubicBezierSegment(QPointF(0.2, 0.8), QPointF(0.2, 1.0), QPointF(1, 1));
        return settle;
    }
    QEasingCurve out; // a custom curve is made by giving its function, never by naming the type
    // The lambda captures nothing because setCustomType takes a plain function pointer. With a
    // duration of 1 the curve's elapsed time equals Qt's progress.
    out.setCustomType([](qreal progress) { return Platform::Views::Animation::easeOut(1).progress(progress); });
    return out;
}

} // namespace

RuvoInputFooter::RuvoInputFooter(bool showsDisclaimer, QWidget* tips, QWidget* disclaimer, QWidget* parent)
    : QWidget(parent), state_(showsDisclaimer), tips_(tips), disclaimer_(disclaimer),
      tipsOpacity_(new QGraphicsOpacityEffect(tips)), disclaimerOpacity_(new QGraphicsOpacityEffect(disclaimer)),
      drawnOffset_(state_.tipsOffset()) {
    // Moving a widget to a new parent hides it, so applyInteraction at the end has to show the
    // current side explicitly.
    tips_->setParent(this);
    disclaimer_->setParent(this);
    tipsOpacity_->setOpacity(state_.tipsOpacity());
    tips_->setGraphicsEffect(tipsOpacity_);
    disclaimerOpacity_->setOpacity(state_.disclaimerOpacity());
    disclaimer_->setGraphicsEffect(disclaimerOpacity_);
    disclaimer_->raise();
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    placeTips();
    applyInteraction();
}

QSize RuvoInputFooter::sizeHint() const {
    QSize hint = tips_->sizeHint().expandedTo(disclaimer_->sizeHint());
    // Its height is fixed at the hint: at the width it has, as high as the lines there.
    if (width() > 0) {
        hint.setHeight(std::max(hint.height(), heightForWidth(width())));
    }
    return hint;
}

int RuvoInputFooter::heightForWidth(int width) const {
    const auto heightOf = [width](const QWidget& side) {
        const int wrapped = side.hasHeightForWidth() ? side.heightForWidth(width) : side.sizeHint().height();
        return std::max(wrapped, side.minimumHeight());
    };
    // Both sides count, whichever is shown: heights of 18 and 34 give 34, so a switch alone does
    // not resize the slot.
    return std::max(heightOf(*tips_), heightOf(*disclaimer_));
}

double RuvoInputFooter::drawnTipsOpacity() const {
    return tipsOpacity_->opacity();
}

double RuvoInputFooter::drawnDisclaimerOpacity() const {
    return disclaimerOpacity_->opacity();
}

QVariantAnimation* RuvoInputFooter::running(Value value) const {
    const auto found = running_.find(value);
    return found == running_.end() ? nullptr : found->second.data();
}

bool RuvoInputFooter::reduceMotion() const {
    return RuvoDesignKit::accessibilityReduceMotion(Platform::Views::environment(*this));
}

void RuvoInputFooter::setShowsDisclaimer(bool showsDisclaimer) {
    const bool reduce = reduceMotion(); // read once per switch
    const auto made = state_.setShowsDisclaimer(showsDisclaimer, reduce);
    for (const auto& change : made.changes) {
        run(change);
    }
    applyInteraction();
    if (made.number && !reduce) {
        // The tips' fade-out is logically complete after its 0.12 s, whatever runs then.
        const auto number = *made.number;
        QTimer::singleShot(120, this, [this, number] {
            // The switch's number is handed back so the state can tell which fade-out ended; it
            // may answer with no jump.
            if (const auto jump = state_.tipsFadeOutCompleted(number)) {
                run(*jump);
            }
        });
    } else if (made.number) {
        // With reduced motion there is no fade to wait for, so completion is reported within the
        // same call.
        if (const auto jump = state_.tipsFadeOutCompleted(*made.number)) {
            run(*jump);
        }
    }
}

void RuvoInputFooter::draw(Value value, double drawn) {
    switch (value) {
    case Value::tipsOpacity:
        tipsOpacity_->setOpacity(drawn);
        break;
    case Value::tipsOffset:
        drawnOffset_ = drawn;
        placeTips();
        break;
    case Value::disclaimerOpacity:
        disclaimerOpacity_->setOpacity(drawn);
        break;
    }
}

void RuvoInputFooter::run(const RuvoInputFooterState::Change& change) {
    if (auto previous = running_[change.value]) {
        // A delayed animation may not have started yet; stop() then does nothing and
        // DeleteWhenStopped never applies, so deleteLater covers that case. The deletion also
        // cancels the pending start, because the animation is that timer's context object.
        previous->stop();
        previous->deleteLater();
    }
    if (!change.timing) {
        draw(change.value, change.target);
        return;
    }
    // The start is the value on screen, not the former target: a fade from 1 to 0 interrupted at
    // 0.4 goes back up from 0.4.
    const double from = change.value == Value::tipsOpacity         ? drawnTipsOpacity()
                        : change.value == Value::disclaimerOpacity ? drawnDisclaimerOpacity()
                                                                   : drawnOffset_;
    auto* animation = new QVariantAnimation(this);
    animation->setStartValue(from);
    animation->setEndValue(change.target);
    animation->setDuration(int(std::lround(change.timing->duration * 1000)));
    animation->setEasingCurve(easing(change.timing->curve));
    const auto value = change.value;
    connect(animation, &QVariantAnimation::valueChanged, this,
            [this, value](const QVariant& drawn) { draw(value, drawn.toDouble()); });
    running_[value] = animation;
    const int delay = int(std::lround(change.timing->delay * 1000));
    if (delay > 0) {
        QTimer::singleShot(delay, animation, [animation] { animation->start(QAbstractAnimation::DeleteWhenStopped); });
    } else {
        animation->start(QAbstractAnimation::DeleteWhenStopped);
    }
}

void RuvoInputFooter::placeTips() {
    // Only the tips move; the disclaimer keeps the full area. Widget geometry is in whole points,
    // so an offset of 3.6 is placed at 4.
    const int offset = reduceMotion() ? 0 : int(std::lround(drawnOffset_));
    tips_->setGeometry(0, offset, width(), height());
    disclaimer_->setGeometry(0, 0, width(), height());
}

void RuvoInputFooter::applyInteraction() {
    const bool disclaimer = state_.showsDisclaimer();
    tips_->setEnabled(!disclaimer);
    tips_->setAttribute(Qt::WA_TransparentForMouseEvents, disclaimer);
    disclaimer_->setAttribute(Qt::WA_TransparentForMouseEvents, !disclaimer);
    // The shown side at once; the other stays for its fade-out and then leaves the accessibility tree.
    (disclaimer ? disclaimer_ : tips_)->setVisible(true);
    QWidget* leaving = disclaimer ? tips_ : disclaimer_;
    // A footer that is not on screen, such as one still under construction, has no fade to wait
    // for.
    if (reduceMotion() || !isVisible()) {
        leaving->setVisible(false);
        return;
    }
    QTimer::singleShot(120, leaving, [this, leaving] {
        // Another switch may have made the leaving side current again by now. For the tips the
        // left comparison is true, so they are hidden only if the disclaimer is still the shown
        // side.
        if ((leaving == tips_) == state_.showsDisclaimer()) {
            leaving->setVisible(false);
        }
    });
}

void RuvoInputFooter::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeTips();
    if (event->size().width() != event->oldSize().width()) {
        // The height is fixed to sizeHint, which depends on the width, so the layout has to ask
        // for it again.
        updateGeometry();
    }
}

} // namespace RuvoModule
