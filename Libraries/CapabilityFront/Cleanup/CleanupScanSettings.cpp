/*
 * Holds the presets as function-local statics, each built on first call and then shared by
 * reference. The initializers are positional, so reordering the struct's adjacent bool members
 * would change the presets while still compiling.
 */
#include <CapabilityFront/Cleanup/CleanupScanSettings.hpp>

namespace CapabilityFront {

using S = CleanupScanSettings;

const S& S::today() {
    static const S settings{Start::todays, std::nullopt, false, true, false, false};
    return settings;
}

const S& S::cleanupModule() {
    // The explicit false is a set value, unlike nullopt, which leaves the choice to the engine.
    static const S settings{Start::asTheModule, false, true, false, true, false};
    return settings;
}

const S& S::applicationsModule() {
    static const S settings{Start::asTheModule, std::nullopt, false, false, true, false};
    return settings;
}

const S& S::performanceModule() {
    static const S settings{Start::todays, std::nullopt, false, true, true, false};
    return settings;
}

const S& S::heapViewModule() {
    static const S settings{Start::asTheModule, std::nullopt, false, false, true, true};
    return settings;
}

} // namespace CapabilityFront
