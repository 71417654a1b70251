#pragma once

#include <Platform/Foundation/Hasher.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace Platform::NFRTelemetry {

/// One non-functional telemetry event: twelve fields, filled by position by whoever reports.
struct NFRTelemetryEvent {
    /// The event family or the reporting module's identifier ("email_cleanup", "ruvo_chat").
    std::string kind;
    /// Seconds since 1970.
    double time = 0;
    std::string name;
    /// "ok" or "fail".
    std::string status;
    /// The outcome word of the event; empty where a reporter has none.
    std::string reason;
    bool flag = false;
    /// A second classifying word: a phase, a flow, an action, a tool.
    std::string label;
    std::optional<std::int64_t> code;
    /// Seconds.
    double duration = 0;
    /// A magnitude (megabytes, tokens, characters), never negative.
    std::int64_t size = 0;
    /// Key and value pairs, each written as key, "=", value, joined by ";".
    std::optional<std::string> details;
    /// A second magnitude.
    std::optional<std::int64_t> count;

    friend bool operator==(const NFRTelemetryEvent&, const NFRTelemetryEvent&) = default;
};

/// One line for logs: the fields in order; the details of a chat-text event are given only as their length.
[[nodiscard]] std::string describe(const NFRTelemetryEvent& event);

} // namespace Platform::NFRTelemetry

template <> struct std::hash<Platform::NFRTelemetry::NFRTelemetryEvent> {
    std::size_t operator()(const Platform::NFRTelemetry::NFRTelemetryEvent& e) const {
        Platform::Foundation::BasicHasher<Platform::Foundation::TextEquality::exact> hasher;
        hasher.combine(e.kind).combine(e.time).combine(e.name).combine(e.status).combine(e.reason).combine(e.flag);
        hasher.combine(e.label).combine(e.code).combine(e.duration).combine(e.size).combine(e.details);
        return hasher.combine(e.count).finalize();
    }
};
