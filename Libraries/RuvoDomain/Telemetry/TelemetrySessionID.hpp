/*
 * Gives a UUID a type of its own, with an explicit constructor, so that a plain UUID doesn't turn
 * into a session identifier silently.
 */
#pragma once

#include <Platform/Foundation/UUID.hpp>

#include <cstddef>
#include <functional>

namespace RuvoDomain {

/// The telemetry session of one chat's use case; its records carry it.
class TelemetrySessionID {
public:
    explicit TelemetrySessionID(Platform::Foundation::UUID value) : value_(value) {}

    [[nodiscard]] const Platform::Foundation::UUID& value() const { return value_; }

    friend bool operator==(const TelemetrySessionID&, const TelemetrySessionID&) = default;

private:
    Platform::Foundation::UUID value_;
};

} // namespace RuvoDomain

// Hashes the same value that the defaulted equality compares, so equal identifiers hash alike.
template <> struct std::hash<RuvoDomain::TelemetrySessionID> {
    std::size_t operator()(const RuvoDomain::TelemetrySessionID& id) const noexcept {
        return std::hash<Platform::Foundation::UUID>{}(id.value());
    }
};
