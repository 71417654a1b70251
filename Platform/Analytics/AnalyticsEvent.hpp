#pragma once

#include <Platform/Analytics/AnalyticsParameterValue.hpp>
#include <Platform/Analytics/KeyValueType.hpp>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Platform::Analytics {

/// One product analytics event. The info items keep the order they were given in.
struct AnalyticsEvent {
    std::string category;
    std::string action;
    std::optional<std::string> screenName;
    std::optional<std::string> label;
    std::optional<std::string> label2;
    std::optional<std::string> value;
    std::vector<KeyValueType> info;
    std::map<std::string, std::string> eventParameters;
    std::map<std::string, AnalyticsParameterValue> customParameters;

    [[nodiscard]] static AnalyticsEvent buildEvent(std::string category, std::string action,
                                                   std::optional<std::string> screenName,
                                                   std::optional<std::string> label, std::optional<std::string> label2,
                                                   std::optional<std::string> value, std::vector<KeyValueType> info,
                                                   std::map<std::string, std::string> eventParameters,
                                                   std::map<std::string, AnalyticsParameterValue> customParameters);

    friend bool operator==(const AnalyticsEvent&, const AnalyticsEvent&) = default;
};

/// One line for logs: category, action, the set labels and value, then the info items in order.
[[nodiscard]] std::string describe(const AnalyticsEvent& event);

} // namespace Platform::Analytics
