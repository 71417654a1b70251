#include <AgentAbilitiesCore/ResultSchema/Scan.hpp>

#include <cmath>
#include <limits>

namespace AgentAbilitiesCore::ResultSchemaV2 {

std::ptrdiff_t Scan::minutesAgo(Platform::Foundation::Date scannedAt, Platform::Foundation::Date now) {
    const double minutes = std::trunc(now.timeIntervalSince(scannedAt) / 60);
    // Clamped before the conversion: a far-off date must not overflow the integer.
    if (!(minutes >= 1)) {
        return 0;
    }
    constexpr auto largest = static_cast<double>(std::numeric_limits<std::ptrdiff_t>::max());
    return minutes >= largest ? std::numeric_limits<std::ptrdiff_t>::max() : static_cast<std::ptrdiff_t>(minutes);
}

} // namespace AgentAbilitiesCore::ResultSchemaV2
