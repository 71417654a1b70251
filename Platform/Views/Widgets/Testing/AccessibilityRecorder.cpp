#include <Platform/Views/Widgets/Testing/AccessibilityRecorder.hpp>

#include <algorithm>
#include <stdexcept>

// The switch a screen reader's bridge throws is the platform layer's, which the toolkit keeps private; the offscreen
// platform has no bridge and uses the platform layer's own accessibility object, reached through these entry points.
class QPlatformAccessibility {
public:
    void setActive(bool active);
};
class QPlatformIntegration {
public:
    [[nodiscard]] QPlatformAccessibility* accessibility() const;
};
class QGuiApplicationPrivate {
public:
    static QPlatformIntegration* platform_integration;
};

namespace Platform::Views {

namespace {

/// The events of the recorder alive now.
std::vector<std::pair<QAccessible::Event, const QObject*>>* recordedAccessibilityEvents = nullptr;

void setPlatformAccessibilityActive(bool active) {
    if (!QGuiApplicationPrivate::platform_integration) {
        throw std::logic_error("accessibility is switched on before the application is made");
    }
    if (auto* accessibility = QGuiApplicationPrivate::platform_integration->accessibility()) {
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
