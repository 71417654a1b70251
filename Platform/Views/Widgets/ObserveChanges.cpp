#include <Platform/Views/Widgets/ObserveChanges.hpp>

#include <Platform/Concurrency/Observation.hpp>

#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <memory>
#include <utility>

namespace Platform::Views {
namespace {

struct Observer {
    std::function<void()> read;
    std::function<void()> changed;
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
    Platform::Concurrency::withObservationTracking(observer->read, [alive, weak] {
        if (!alive) {
            return;
        }
        QMetaObject::invokeMethod(
            alive.data(),
            [alive, weak] {
                const auto observer = weak.lock();
                if (alive && observer) {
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

} // namespace Platform::Views
