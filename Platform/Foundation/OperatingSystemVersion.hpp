#pragma once

#include <cstdint>
#include <string_view>

namespace Platform::Foundation {

/// The running operating system's version: on Linux, the kernel release's leading numbers.
struct OperatingSystemVersion {
    std::int64_t majorVersion = 0;
    std::int64_t minorVersion = 0;
    std::int64_t patchVersion = 0;

    /// The version of the running system (uname's release).
    [[nodiscard]] static OperatingSystemVersion current();

    /// Reads up to three leading dot-separated numbers ("6.1.0-18-amd64" is 6.1.0, "12" is 12.0.0); numbers that
    /// are missing or do not fit read as 0.
    [[nodiscard]] static OperatingSystemVersion parse(std::string_view release);

    friend bool operator==(const OperatingSystemVersion&, const OperatingSystemVersion&) = default;
};

} // namespace Platform::Foundation
