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

/// Tells assistive tools that `widget` has joined what they read, once it shows (a layout shows a new child on the
/// next turn of the event loop): a new row or control is announced, not only found by a reader walking the tree.
void announceAdded(QWidget& widget);
/// Tells assistive tools that `widget`, shown now, leaves what they read; call before it is deleted.
void announceRemoved(QWidget& widget);

} // namespace Platform::Views
