#include <Platform/Views/Widgets/Testing/AccessibilityRecorder.hpp>

#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <algorithm>
#include <stdexcept>

namespace Platform::Views {

namespace {

/// The events of the recorder alive now.
std::vector<std::pair<QAccessible::Event, const QObject*>>* recordedAccessibilityEvents = nullptr;

/// The switch a screen reader's bridge throws: the platform's accessibility object, which the toolkit keeps in its
/// platform layer (offscreen it is the layer's own, which no bridge ever switches on).
void setPlatformAccessibilityActive(bool active) {
    QPlatformIntegration* integration = QGuiApplicationPrivate::platformIntegration();
    if (!integration) {
        throw std::logic_error("accessibility is switched on before the application is made");
    }
    if (QPlatformAccessibility* accessibility = integration->accessibility()) {
        accessibility->setActive(active);
    }
}

} // namespace

AccessibilityRecorder::AccessibilityRecorder() {
    if (recordedAccessibilityEvents) {
        throw std::logic_error("one accessibility recorder at a time");
    }
    recordedAccessibilityEvents = &events_;
    setPlatformAccessibilityActive(true);
    previous_ = QAccessible::installUpdateHandler(&AccessibilityRecorder::record);
}

AccessibilityRecorder::~AccessibilityRecorder() {
    QAccessible::installUpdateHandler(previous_);
    setPlatformAccessibilityActive(false);
    recordedAccessibilityEvents = nullptr;
}

long AccessibilityRecorder::count(QAccessible::Event kind, const QObject* object) const {
    return std::ranges::count(events_, std::pair<QAccessible::Event, const QObject*>(kind, object));
}

void AccessibilityRecorder::record(QAccessibleEvent* event) {
    if (recordedAccessibilityEvents) {
        recordedAccessibilityEvents->emplace_back(event->type(), event->object());
    }
}

} // namespace Platform::Views
