#include <AgentAbilitiesCore/ResultSchema/Profile.hpp>

#include <algorithm>
#include <cmath>

namespace AgentAbilitiesCore::ResultSchemaV2 {

std::int64_t Profile::Group::share(std::int64_t sizeBytes, std::int64_t coveredSizeBytes) {
    if (coveredSizeBytes < 1) {
        return 0;
    }
    // std::round takes halves away from zero. Clamped before the conversion, so a negative size gives 0 rather than
    // overflow the integer.
    const double percent = std::round(static_cast<double>(sizeBytes) * 100 / static_cast<double>(coveredSizeBytes));
    return static_cast<std::int64_t>(std::clamp(percent, 0.0, 100.0));
}

} // namespace AgentAbilitiesCore::ResultSchemaV2
