#pragma once

#include <QAccessible>

#include <functional>
#include <utility>
#include <vector>

class QObject;

namespace Platform::Views {

/// While alive, accessibility is on as under a screen reader (offscreen the toolkit builds no interfaces and sends no
/// events otherwise), and every accessibility event that would reach a screen reader is recorded (what views keep
/// quiet is not). One at a time.
class AccessibilityRecorder final {
public:
    AccessibilityRecorder();
    ~AccessibilityRecorder();
    AccessibilityRecorder(const AccessibilityRecorder&) = delete;
    AccessibilityRecorder& operator=(const AccessibilityRecorder&) = delete;

    /// How many events of `kind` were sent for `object`.
    [[nodiscard]] long count(QAccessible::Event kind, const QObject* object) const;
    void clear() { events_.clear(); }
    /// Called with each event as it is recorded, while its object is alive.
    void onEvent(std::function<void(QAccessibleEvent&)> observer) { observer_ = std::move(observer); }

private:
    static void record(QAccessibleEvent* event);

    std::vector<std::pair<QAccessible::Event, const QObject*>> events_;
    std::function<void(QAccessibleEvent&)> observer_;
    void (*previous_)(QAccessibleEvent*) = nullptr;
};

} // namespace Platform::Views
