#pragma once

#include <Platform/Views/EnvironmentKey.hpp>

#include <QImage>

#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace RuvoComponents {

/// The host's lookup of a module's icon by module identifier ("heapView"); main thread only. The composition root
/// sets it on the chat view's root; the cleanup-case card shows the icon when one comes back.
struct HostCardModuleIconKey {
    using Value = std::function<std::optional<QImage>(const std::string& module)>;
    /// Answers no image for every identifier.
    static const Platform::Views::EnvironmentKey<Value> key;
};

/// The lookup `widget` sees: set on it or an ancestor, else the one that answers none.
[[nodiscard]] HostCardModuleIconKey::Value hostCardModuleIcon(const QWidget& widget);
/// Sets the lookup for `widget` and its descendants.
void setHostCardModuleIcon(QWidget& widget, HostCardModuleIconKey::Value lookup);

} // namespace RuvoComponents
