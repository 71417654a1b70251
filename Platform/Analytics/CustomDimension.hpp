#pragma once

#include <Platform/Analytics/KeyValueType.hpp>

#include <cstdint>
#include <string>

namespace Platform::Analytics {

/// A custom dimension: a key and a text. The named makers give the dimensions the features share their keys.
struct CustomDimension {
    std::string key;
    std::string value;

    [[nodiscard]] static CustomDimension category(std::string value) { return {"category", std::move(value)}; }
    [[nodiscard]] static CustomDimension toolID(std::string value) { return {"tool_id", std::move(value)}; }
    [[nodiscard]] static CustomDimension isFavorite(bool value) { return flag("is_favorite", value); }
    [[nodiscard]] static CustomDimension emailConnected(bool value) { return flag("email_connected", value); }
    [[nodiscard]] static CustomDimension hasInterrupted(bool value) { return flag("has_interrupted", value); }
    [[nodiscard]] static CustomDimension hasFailedOperations(bool value) {
        return flag("has_failed_operations", value);
    }
    [[nodiscard]] static CustomDimension insightShown(bool value) { return flag("insight_shown", value); }
    [[nodiscard]] static CustomDimension removalType(std::string value) { return {"removal_type", std::move(value)}; }
    [[nodiscard]] static CustomDimension gmailEntry(std::string value) { return {"gmail_entry", std::move(value)}; }
    [[nodiscard]] static CustomDimension connectEntry(std::string value) { return {"connect_entry", std::move(value)}; }
    [[nodiscard]] static CustomDimension testBranch(std::string value) { return {"test_branch", std::move(value)}; }
    [[nodiscard]] static CustomDimension ctaDestination(std::string value) {
        return {"cta_destination", std::move(value)};
    }
    [[nodiscard]] static CustomDimension healthScoreName(std::string value) {
        return {"health_score_name", std::move(value)};
    }
    [[nodiscard]] static CustomDimension healthScoreValue(std::int64_t value) {
        return {"health_score_value", std::to_string(value)};
    }

    operator KeyValueType() const { return {KeyValueType::Kind::customDimension, key, value}; } // NOLINT
    friend bool operator==(const CustomDimension&, const CustomDimension&) = default;

private:
    static CustomDimension flag(std::string key, bool value) { return {std::move(key), value ? "true" : "false"}; }
};

} // namespace Platform::Analytics
