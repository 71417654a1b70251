#pragma once

#include <Platform/Foundation/OperatingSystemVersion.hpp>

#include <cstdint>
#include <string>

namespace RuvoFoundationExtensions {

/// "major.minor.patch" in decimal.
[[nodiscard]] std::string displayVersion(const Platform::Foundation::OperatingSystemVersion& version);

/// True when the major and minor versions are `major` and `minor`; the patch version is not compared.
[[nodiscard]] bool is(const Platform::Foundation::OperatingSystemVersion& version, std::int64_t major,
                      std::int64_t minor);

} // namespace RuvoFoundationExtensions
