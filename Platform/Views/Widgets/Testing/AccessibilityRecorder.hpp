#pragma once

#include <QAccessible>

#include <utility>
#include <vector>

class QObject;

namespace Platform::Views {

/// While alive, accessibility is on as under a screen reader (offscreen the toolkit builds no interfaces and sends no
/// events otherwise), and every accessibility event sent is recorded. One at a time.
class AccessibilityRecorder final {
public:
    AccessibilityRecorder();
    ~AccessibilityRecorder();
    AccessibilityRecorder(const AccessibilityRecorder&) = delete;
    AccessibilityRecorder& operator=(const AccessibilityRecorder&) = delete;

    /// How many events of `kind` were sent for `object`.
    [[nodiscard]] long count(QAccessible::Event kind, const QObject* object) const;
    void clear() { events_.clear(); }

private:
    static void record(QAccessibleEvent* event);

    std::vector<std::pair<QAccessible::Event, const QObject*>> events_;
    QAccessible::UpdateHandler previous_ = nullptr;
};

} // namespace Platform::Views
