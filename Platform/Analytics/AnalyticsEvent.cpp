#include <Platform/Analytics/AnalyticsEvent.hpp>

#include <fmt/format.h>

namespace Platform::Analytics {

AnalyticsEvent AnalyticsEvent::buildEvent(std::string category, std::string action,
                                          std::optional<std::string> screenName, std::optional<std::string> label,
                                          std::optional<std::string> label2, std::optional<std::string> value,
                                          std::vector<KeyValueType> info,
                                          std::map<std::string, std::string> eventParameters,
                                          std::map<std::string, AnalyticsParameterValue> customParameters) {
    return AnalyticsEvent{std::move(category), std::move(action),          std::move(screenName),
                          std::move(label),    std::move(label2),          std::move(value),
                          std::move(info),     std::move(eventParameters), std::move(customParameters)};
}

std::string describe(const AnalyticsEvent& event) {
    std::string line = fmt::format("{} / {}", event.category, event.action);
    const auto append = [&line](std::string_view name, const std::optional<std::string>& text) {
        if (text) {
            line += fmt::format(" {}=\"{}\"", name, *text);
        }
    };
    append("screen", event.screenName);
    append("label", event.label);
    append("label2", event.label2);
    append("value", event.value);
    for (const auto& item : event.info) {
        line += fmt::format(" {}=\"{}\"", item.key, item.value);
    }
    for (const auto& [key, text] : event.eventParameters) {
        line += fmt::format(" {}=\"{}\"", key, text);
    }
    for (const auto& [key, parameter] : event.customParameters) {
        std::visit([&](const auto& payload) { line += fmt::format(" {}={}", key, payload); }, parameter.value);
    }
    return line;
}

} // namespace Platform::Analytics
