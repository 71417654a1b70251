#pragma once

#include <Platform/Foundation/Testing/ScopedEnvironmentVariable.hpp>

#include <ctime>
#include <optional>
#include <utility>

namespace Platform::Foundation::Testing {

/// Sets TZ (or, with none, unsets it) for the life of the object and tells the C library, then puts it back.
class ScopedTimeZoneVariable {
public:
    explicit ScopedTimeZoneVariable(const char* value) : variable_(std::in_place, "TZ", value) { ::tzset(); }
    ~ScopedTimeZoneVariable() {
        variable_.reset();
        ::tzset();
    }
    ScopedTimeZoneVariable(const ScopedTimeZoneVariable&) = delete;
    ScopedTimeZoneVariable& operator=(const ScopedTimeZoneVariable&) = delete;

private:
    std::optional<ScopedEnvironmentVariable> variable_;
};

} // namespace Platform::Foundation::Testing
