#include <Platform/ModuleKit/Module/ScanModuleIdentifier.hpp>

namespace Platform::ModuleKit {

std::string_view telemetryIdentifier(ScanModuleIdentifier module) {
    switch (module) {
    case ScanModuleIdentifier::smartScan:
        return "smart_scan";
    case ScanModuleIdentifier::systemJunk:
        return "system_junk";
    case ScanModuleIdentifier::trashBins:
        return "trash_bins";
    case ScanModuleIdentifier::privacy:
        return "privacy";
    case ScanModuleIdentifier::protection:
        return "protection";
    case ScanModuleIdentifier::clutterFinder:
        return "clutter_finder";
    case ScanModuleIdentifier::spanView:
        return "span_view";
    case ScanModuleIdentifier::driveTidy:
        return "drive_tidy";
    case ScanModuleIdentifier::emailCleanup:
        break;
    }
    return "email_cleanup";
}

} // namespace Platform::ModuleKit
