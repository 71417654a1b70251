#include <Platform/Views/Widgets/Testing/AccessibilityRecorder.hpp>

#include <Platform/Views/Widgets/Accessibility.hpp>

#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <algorithm>
#include <stdexcept>

namespace Platform::Views {

namespace {

/// The recorder alive now.
AccessibilityRecorder* currentRecorder = nullptr;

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
    if (currentRecorder) {
        throw std::logic_error("one accessibility recorder at a time");
    }
    currentRecorder = this;
    setPlatformAccessibilityActive(true);
    previous_ = setAccessibilityEventSink(&AccessibilityRecorder::record);
}

AccessibilityRecorder::~AccessibilityRecorder() {
    setAccessibilityEventSink(previous_);
    setPlatformAccessibilityActive(false);
    currentRecorder = nullptr;
}

long AccessibilityRecorder::count(QAccessible::Event kind, const QObject* object) const {
    return std::ranges::count(events_, std::pair<QAccessible::Event, const QObject*>(kind, object));
}

void AccessibilityRecorder::record(QAccessibleEvent* event) {
    if (currentRecorder) {
        currentRecorder->events_.emplace_back(event->type(), event->object());
        if (const auto observer = currentRecorder->observer_) {
            observer(*event);
        }
    }
}

} // namespace Platform::Views
