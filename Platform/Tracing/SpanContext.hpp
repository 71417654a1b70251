#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace Platform::Tracing {

/// 16 bytes naming one trace; all zero is invalid.
struct TraceID {
    std::array<std::uint8_t, 16> bytes{};

    [[nodiscard]] static TraceID random();
    [[nodiscard]] bool isValid() const;
    /// 32 lowercase hexadecimal digits.
    [[nodiscard]] std::string hex() const;
    friend bool operator==(const TraceID&, const TraceID&) = default;
};

/// 8 bytes naming one span; all zero is invalid.
struct SpanID {
    std::array<std::uint8_t, 8> bytes{};

    [[nodiscard]] static SpanID random();
    [[nodiscard]] bool isValid() const;
    /// 16 lowercase hexadecimal digits.
    [[nodiscard]] std::string hex() const;
    friend bool operator==(const SpanID&, const SpanID&) = default;
};

/// What travels with a span to its children and across processes.
struct SpanContext {
    static constexpr std::uint8_t sampledFlag = 0x01;

    TraceID traceID;
    SpanID spanID;
    std::uint8_t traceFlags = 0;
    /// The vendor entries in their W3C text form; carried, never read.
    std::string traceState;
    /// True for a context that arrived from another process.
    bool isRemote = false;

    /// Both identifiers valid.
    [[nodiscard]] bool isValid() const { return traceID.isValid() && spanID.isValid(); }
    [[nodiscard]] bool isSampled() const { return (traceFlags & sampledFlag) != 0; }
    friend bool operator==(const SpanContext&, const SpanContext&) = default;
};

} // namespace Platform::Tracing
