#pragma once

#include <Platform/Analytics/KeyValueType.hpp>

#include <string>

namespace Platform::Analytics {

/// The screen an event belongs to, as an info item.
struct ScreenName {
    std::string key;
    std::string value;

    operator KeyValueType() const { return {KeyValueType::Kind::screenName, key, value}; } // NOLINT
    friend bool operator==(const ScreenName&, const ScreenName&) = default;
};

} // namespace Platform::Analytics
