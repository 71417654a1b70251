#pragma once

#include <string_view>

namespace Platform::ModuleKit {

/// The host's scanning modules, in the host's declaration order (callers rely on the positions).
enum class ScanModuleIdentifier {
    smartScan = 0,
    systemJunk = 1,
    trashBins = 2,
    privacy = 3,
    protection = 4,
    /// Duplicates and large files.
    clutterFinder = 5,
    spanView = 6,
    driveTidy = 7,
    emailCleanup = 8,
};

/// The module's identifier in telemetry ("email_cleanup").
[[nodiscard]] std::string_view telemetryIdentifier(ScanModuleIdentifier module);

} // namespace Platform::ModuleKit
