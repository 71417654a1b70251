#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace Platform::Analytics {

/// The value of one custom event parameter.
struct AnalyticsParameterValue {
    std::variant<std::string, std::int64_t, double, bool> value;

    friend bool operator==(const AnalyticsParameterValue&, const AnalyticsParameterValue&) = default;
};

} // namespace Platform::Analytics
