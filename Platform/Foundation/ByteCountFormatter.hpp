#pragma once

#include <cstdint>
#include <string>

namespace Platform::Foundation {

/// Writes a byte count the way a file size is shown, in decimal units and English: "0 bytes", "1 byte",
/// "999 bytes", whole kilobytes ("2 KB"), megabytes with one decimal ("1.2 MB"), gigabytes and above with two
/// ("1.25 GB"), trailing zeros dropped ("1 GB"). A figure that rounds to 1000 of a unit is written in the next unit.
class ByteCountFormatter {
public:
    [[nodiscard]] static std::string fileString(std::int64_t byteCount);
};

} // namespace Platform::Foundation
