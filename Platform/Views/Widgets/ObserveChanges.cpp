#include <Platform/Views/Widgets/ObserveChanges.hpp>

#include <Platform/Concurrency/Observation.hpp>

#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <utility>

namespace Platform::Views {

void observeChanges(QObject& receiver, std::function<void()> read, std::function<void()> changed) {
    QPointer<QObject> alive(&receiver);
    Platform::Concurrency::withObservationTracking(read, [alive, read, changed = std::move(changed)]() mutable {
        if (!alive) {
            return;
        }
        QMetaObject::invokeMethod(
            alive.data(),
            [alive, read = std::move(read), changed = std::move(changed)]() mutable {
                if (alive) {
                    changed();
                    observeChanges(*alive, std::move(read), std::move(changed));
                }
            },
            Qt::QueuedConnection);
    });
}

} // namespace Platform::Views
