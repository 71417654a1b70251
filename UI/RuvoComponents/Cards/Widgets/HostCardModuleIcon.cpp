/*
 * Keeps a function in the widget environment under one key and reads it back for a given widget,
 * with the key's default as fallback.
 */
#include <RuvoComponents/Cards/Widgets/HostCardModuleIcon.hpp>

#include <Platform/Views/Widgets/WidgetEnvironment.hpp>

namespace RuvoComponents {

const Platform::Views::EnvironmentKey<HostCardModuleIconKey::Value> HostCardModuleIconKey::key{
    "HostCardModuleIconKey", [](const std::string&) -> std::optional<QImage> { return std::nullopt; }};

HostCardModuleIconKey::Value hostCardModuleIcon(const QWidget& widget) {
    auto lookup = Platform::Views::environment(widget).get(HostCardModuleIconKey::key);
    // An empty function counts as unset, so the result can be called without a check.
    return lookup ? lookup : HostCardModuleIconKey::key.defaultValue;
}

void setHostCardModuleIcon(QWidget& widget, HostCardModuleIconKey::Value lookup) {
    Platform::Views::setEnvironmentValue(widget, HostCardModuleIconKey::key, std::move(lookup));
}

} // namespace RuvoComponents
