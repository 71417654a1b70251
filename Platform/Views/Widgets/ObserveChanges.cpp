#include <Platform/Views/Widgets/ObserveChanges.hpp>

#include <Platform/Concurrency/Observation.hpp>

#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <cstdint>
#include <memory>
#include <utility>

namespace Platform::Views {
namespace {

struct Observer {
    std::function<void()> read;
    std::function<void()> changed;
    /// Counts the trackings: a change reported to one that a newer tracking replaced counts no more.
    std::uint64_t tracking = 0;
};

/// Owns the closures as a child of the receiver. The tracking registered with the observed values holds them only
/// weakly: the closures usually hold the model that owns those values, and a strong hold would keep both alive for
/// good once the receiver is gone before the next change.
class ObserverHolder final : public QObject {
public:
    ObserverHolder(std::shared_ptr<Observer> observer, QObject& receiver)
        : QObject(&receiver), observer(std::move(observer)) {}
    std::shared_ptr<Observer> observer;
};

void track(const QPointer<QObject>& alive, const std::weak_ptr<Observer>& weak) {
    const auto observer = weak.lock();
    if (!alive || !observer) {
        return;
    }
    const std::uint64_t tracking = ++observer->tracking;
    Platform::Concurrency::withObservationTracking(observer->read, [alive, weak, tracking] {
        if (!alive) {
            return;
        }
        QMetaObject::invokeMethod(
            alive.data(),
            [alive, weak, tracking] {
                const auto observer = weak.lock();
                if (alive && observer && observer->tracking == tracking) {
                    observer->changed();
                    track(alive, weak);
                }
            },
            Qt::QueuedConnection);
    });
}

} // namespace

void observeChanges(QObject& receiver, std::function<void()> read, std::function<void()> changed) {
    auto observer = std::make_shared<Observer>(Observer{std::move(read), std::move(changed)});
    new ObserverHolder(observer, receiver);
    track(QPointer<QObject>(&receiver), observer);
}

void trackChangesAgain(QObject& receiver) {
    const QPointer<QObject> alive(&receiver);
    for (QObject* child : receiver.children()) {
        if (auto* holder = dynamic_cast<ObserverHolder*>(child)) {
            track(alive, holder->observer);
        }
    }
}

} // namespace Platform::Views
