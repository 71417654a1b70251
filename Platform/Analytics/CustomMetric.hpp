#pragma once

#include <Platform/Analytics/KeyValueType.hpp>

#include <cstdint>
#include <string>

namespace Platform::Analytics {

/// A custom metric: a key and a number written as text (sizes come already formatted).
struct CustomMetric {
    std::string key;
    std::string value;

    /// A formatted size ("12.5").
    [[nodiscard]] static CustomMetric size(std::string formatted) { return {"size", std::move(formatted)}; }
    /// Whole seconds.
    [[nodiscard]] static CustomMetric time(std::int64_t seconds) { return {"time", std::to_string(seconds)}; }
    [[nodiscard]] static CustomMetric foundOrCleanedItemsCount(std::int64_t count) {
        return {"found_or_cleaned_items_count", std::to_string(count)};
    }
    [[nodiscard]] static CustomMetric videoWatchedSeconds(std::int64_t seconds) {
        return {"video_watched_seconds", std::to_string(seconds)};
    }

    operator KeyValueType() const { return {KeyValueType::Kind::customMetric, key, value}; } // NOLINT
    friend bool operator==(const CustomMetric&, const CustomMetric&) = default;
};

} // namespace Platform::Analytics
