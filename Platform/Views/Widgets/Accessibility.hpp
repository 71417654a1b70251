#pragma once

#include <QString>

class QWidget;

namespace Platform::Views {

/// Names `widget` for tests and assistive tools; stored as its `objectName`.
void setAccessibilityIdentifier(QWidget& widget, const QString& identifier);
/// A text that assistive tools read as `widget`'s value (a state such as "3 of 10", beside its name).
void setAccessibilityValue(QWidget& widget, const QString& value);
/// The value set by `setAccessibilityValue`, or none.
[[nodiscard]] QString accessibilityValue(const QWidget& widget);

} // namespace Platform::Views
