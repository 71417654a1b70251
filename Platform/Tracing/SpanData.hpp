#pragma once

#include <Platform/Tracing/SpanContext.hpp>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace Platform::Tracing {

/// Attribute values come in three kinds: text, signed 64-bit integer and Boolean.
using AttributeValue = std::variant<std::string, std::int64_t, bool>;

/// Attributes with unique keys, in the order they were first set.
class Attributes {
public:
    using Entry = std::pair<std::string, AttributeValue>;

    /// Replaces the value of an existing key in place; appends a new key.
    void set(std::string_view key, AttributeValue value);
    [[nodiscard]] const AttributeValue* find(std::string_view key) const;
    [[nodiscard]] std::size_t size() const { return entries_.size(); }
    [[nodiscard]] bool empty() const { return entries_.empty(); }
    [[nodiscard]] auto begin() const { return entries_.begin(); }
    [[nodiscard]] auto end() const { return entries_.end(); }
    friend bool operator==(const Attributes&, const Attributes&) = default;

private:
    std::vector<Entry> entries_;
};

enum class StatusCode { unset, ok, error };

struct SpanStatus {
    StatusCode code = StatusCode::unset;
    /// Only an error status carries a description.
    std::string description;

    [[nodiscard]] static SpanStatus ok() { return {StatusCode::ok, {}}; }
    [[nodiscard]] static SpanStatus error(std::string description) {
        return {StatusCode::error, std::move(description)};
    }
    friend bool operator==(const SpanStatus&, const SpanStatus&) = default;
};

struct SpanEvent {
    std::string name;
    std::chrono::system_clock::time_point time;
    Attributes attributes;
};

/// Everything a recording span holds; what a span processor reads.
struct SpanData {
    std::string name;
    SpanContext context;
    /// Absent for a root span.
    std::optional<SpanID> parentSpanID;
    std::string instrumentationName;
    std::string instrumentationVersion;
    std::chrono::system_clock::time_point startTime;
    /// Set when the span ends.
    std::optional<std::chrono::system_clock::time_point> endTime;
    SpanStatus status;
    Attributes attributes;
    std::vector<SpanEvent> events;
};

} // namespace Platform::Tracing
