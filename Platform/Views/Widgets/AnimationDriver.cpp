/*
 * Moves properties and named values to a target over time, with one entry per key in `running_`.
 * Both `animate` overloads end in `start`, which stops the key's earlier animation, takes a
 * completion hold from the current transaction and has an `EasedAnimation` call `apply` on each
 * step. An animation that finishes sets the end value and drops its hold at once; one ended by
 * `stop` leaves the value where it is and keeps the hold until it would have ended.
 */
#include <Platform/Views/Widgets/AnimationDriver.hpp>

#include <Platform/Views/Transaction.hpp>

#include <QCoreApplication>
#include <QTimer>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace Platform::Views {

namespace {

// A spring without damping never settles; its animation ends here.
constexpr double longestSeconds = 3600;

/// A `QVariantAnimation` on a linear clock whose steps are eased by an `Animation`.
class EasedAnimation final : public QVariantAnimation {
public:
    EasedAnimation(const Animation& animation, AnimationDriver::Apply apply, AnimationCompletionHold hold,
                   QObject* parent)
        : QVariantAnimation(parent), animation_(animation), apply_(std::move(apply)), hold_(std::move(hold)) {
        // Capped before the cast, since an endless duration does not fit an int; 3600 s is
        // 3,600,000 ms. Rounded up so that the clock does not stop short of the curve's end:
        // 0.2505 s runs 251 ms.
        setDuration(static_cast<int>(std::ceil(std::min(animation.duration(), longestSeconds) * 1000)));
    }

    /// Keeps the completion hold until the animation's logical end, after it is replaced or stopped.
    void releaseHoldAtLogicalEnd() {
        if (!hold_) {
            return;
        }
        const int remaining = std::max(duration() - currentTime(), 0);
        // The timer's lambda owns the hold and frees it when it goes: 120 ms into 300 ms, that is
        // 180 ms later. The application is its context, so the wait can outlast this animation and
        // the driver.
        QTimer::singleShot(remaining, QCoreApplication::instance(), [hold = std::move(hold_)] {});
    }
    void releaseHold() { hold_.reset(); }

protected:
    QVariant interpolated(const QVariant& from, const QVariant& to, qreal linearProgress) const override {
        const double seconds = linearProgress * duration() / 1000.0;
        return QVariantAnimation::interpolated(from, to, animation_.progress(seconds));
    }
    void updateCurrentValue(const QVariant& value) override {
        if (apply_ && value.isValid()) {
            apply_(value);
        }
    }

private:
    Animation animation_;
    AnimationDriver::Apply apply_;
    AnimationCompletionHold hold_;
};

} // namespace

AnimationDriver::AnimationDriver(QObject* parent) : QObject(parent) {}

// The running animations are children: deleting them releases their holds.
AnimationDriver::~AnimationDriver() = default;

void AnimationDriver::setValue(QObject& target, const QByteArray& property, const QVariant& value) {
    if (const auto& animation = Transaction::current().animation) {
        animate(target, property, value, *animation);
        return;
    }
    // A running animation would overwrite the value at its next step.
    stop({&target, property});
    target.setProperty(property.constData(), value);
}

void AnimationDriver::animate(QObject& target, const QByteArray& property, const QVariant& value,
                              const Animation& animation) {
    QPointer<QObject> guarded(&target);
    start({&target, property}, target.property(property.constData()), value, animation,
          [guarded, property](const QVariant& step) {
              if (guarded) {
                  guarded->setProperty(property.constData(), step);
              }
          });
}

void AnimationDriver::animate(const QString& name, const QVariant& from, const QVariant& to, const Animation& animation,
                              Apply apply) {
    // A null target keeps names apart from properties, whose key holds a real object.
    Key key{nullptr, name.toUtf8()};
    QVariant start = from;
    if (auto* current = running(name)) {
        start = current->currentValue();
    }
    this->start(key, start, to, animation, std::move(apply));
}

QVariantAnimation* AnimationDriver::running(const QObject& target, const QByteArray& property) const {
    auto found = running_.find({&target, property});
    return found == running_.end() ? nullptr : found->second.data();
}

QVariantAnimation* AnimationDriver::running(const QString& name) const {
    auto found = running_.find({nullptr, name.toUtf8()});
    return found == running_.end() ? nullptr : found->second.data();
}

void AnimationDriver::start(const Key& key, const QVariant& from, const QVariant& to, const Animation& animation,
                            Apply apply) {
    stop(key);
    auto* eased = new EasedAnimation(animation, apply, Transaction::holdCurrentCompletion(), this);
    eased->setStartValue(from);
    eased->setEndValue(to);
    running_[key] = eased;
    // The curve's last step may fall short of 1 (a spring settles within a tolerance), so the end value is set
    // exactly when the animation finishes.
    connect(eased, &QAbstractAnimation::finished, this, [this, key, eased, apply = std::move(apply), to] {
        // The entry goes before `apply` runs, so an `apply` that starts the same key anew finds no
        // old animation to stop, and its new entry stays.
        auto found = running_.find(key);
        if (found != running_.end() && found->second == eased) {
            running_.erase(found);
        }
        if (apply) {
            apply(to);
        }
        // Released after the end value is set, so that whatever waits on the hold finds it in
        // place.
        eased->releaseHold();
        eased->deleteLater();
    });
    // Started only once registered and connected: a zero-length animation can finish inside this
    // call.
    eased->start();
}

void AnimationDriver::stop(const Key& key) {
    auto found = running_.find(key);
    if (found == running_.end()) {
        return;
    }
    QPointer<QVariantAnimation> animation = found->second;
    running_.erase(found);
    if (!animation) {
        return;
    }
    auto* eased = static_cast<EasedAnimation*>(animation.data());
    eased->releaseHoldAtLogicalEnd();
    // Disconnected before stopping, so that the finish handler cannot set the old end value.
    // Deletion is deferred because `apply` may have led here from within the animation's own step.
    eased->disconnect(this);
    eased->stop();
    eased->deleteLater();
}

} // namespace Platform::Views
