#pragma once

#include <Platform/Foundation/Date.hpp>
#include <Platform/Tracing/SpanData.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace RuvoHarnessAdapter {

/// The facts of one ended harness span that agent telemetry needs; every other attribute (message texts, tool-call
/// arguments) is left behind.
struct HarnessSpanSnapshot {
    std::string name;
    /// 16 lower-case hexadecimal digits.
    std::string spanID;
    /// Absent for a root span.
    std::optional<std::string> parentSpanID;
    Platform::Foundation::Date startedAt;
    Platform::Foundation::Date endedAt;
    /// The span's status is Error.
    bool failed = false;
    /// The integer attributes under the nine integer keys.
    std::map<std::string, std::int64_t> integers;
    /// The string attributes under the five text keys.
    std::map<std::string, std::string> texts;

    /// Keeps an integer only under an integer key and a string only under a text key; drops everything else.
    [[nodiscard]] static HarnessSpanSnapshot of(const Platform::Tracing::SpanData& span);

    [[nodiscard]] std::optional<std::int64_t> integer(const std::string& key) const;
    [[nodiscard]] const std::string* text(const std::string& key) const;

    friend bool operator==(const HarnessSpanSnapshot&, const HarnessSpanSnapshot&) = default;
};

} // namespace RuvoHarnessAdapter
