#pragma once

#include <Platform/Views/EnvironmentValues.hpp>

#include <QEvent>

class QWidget;

namespace Platform::Views {

/// Sent to a widget and each of its descendants when an environment value they may read changed: one set on
/// it or an ancestor, a new parent, or the application palette (the colour scheme). Readers refresh on it.
class EnvironmentChange final : public QEvent {
public:
    EnvironmentChange();
    [[nodiscard]] static QEvent::Type eventType();
};

/// The values set on `widget` itself.
[[nodiscard]] EnvironmentValues ownEnvironment(const QWidget& widget);
/// Replaces the values set on `widget` itself and notifies it and its descendants.
void setOwnEnvironment(QWidget& widget, EnvironmentValues values);

template <typename T> void setEnvironmentValue(QWidget& widget, const EnvironmentKey<T>& key, T value) {
    auto values = ownEnvironment(widget);
    values.set(key, std::move(value));
    setOwnEnvironment(widget, std::move(values));
}

/// The environment `widget` sees: the built-in readings (`BuiltInEnvironment`) under the values set on its
/// ancestors and on itself, the nearest setter winning. The walk follows `parentWidget()`, so a separate top-level
/// window sees an owner's values only when they are passed on to it.
[[nodiscard]] EnvironmentValues environment(const QWidget& widget);

/// Sends one `EnvironmentChange` to `widget` and to each of its descendants.
void notifyEnvironmentChange(QWidget& widget);

} // namespace Platform::Views
