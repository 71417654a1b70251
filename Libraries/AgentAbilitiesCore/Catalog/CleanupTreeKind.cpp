/*
 * Maps each kind of tree to the scan tool behind it, the keys its levels sort by and the verb of
 * its confirmation. The three switches group the kinds differently: `applications`, `apps32Bit`
 * and `uninstaller` share one tool, yet `applications` has no last-opened key and confirms with
 * `remove`, while the other two confirm with `uninstall`. A new kind therefore needs a place in
 * each switch.
 */
#include <AgentAbilitiesCore/Catalog/CleanupTreeKind.hpp>

namespace AgentAbilitiesCore {

using K = CleanupTreeKind;

const CapabilityID& tool(CleanupTreeKind kind) {
    switch (kind) {
    case K::junk:
        return CapabilityID::scanCleanup;
    case K::purgeable:
        return CapabilityID::scanPerformance;
    case K::applications:
    case K::apps32Bit:
    case K::uninstaller:
        return CapabilityID::scanApplications;
    case K::duplicates:
    case K::heapView:
        return CapabilityID::scanHeapView;
    case K::spanView:
        return CapabilityID::scanSpanView;
    }
    // A reference must name an object, so a value outside the enumerators falls back to the junk
    // tool.
    return CapabilityID::scanCleanup;
}

std::span<const CleanupSortKey> sortKeys(CleanupTreeKind kind) {
    using S = CleanupSortKey;
    // Static storage keeps the returned spans valid after the call.
    static constexpr std::array sizeName{S::size, S::name};
    static constexpr std::array sizeNameLastOpened{S::size, S::name, S::lastOpened};
    static constexpr std::array sizeNameDate{S::size, S::name, S::date};
    switch (kind) {
    case K::purgeable:
        return {};
    case K::junk:
    case K::applications:
    case K::spanView:
        return sizeName;
    case K::apps32Bit:
    case K::uninstaller:
        return sizeNameLastOpened;
    case K::duplicates:
    case K::heapView:
        return sizeNameDate;
    }
    return {};
}

CleanupConfirmKind confirm(CleanupTreeKind kind) {
    switch (kind) {
    case K::junk:
        return CleanupConfirmKind::cleanUp;
    case K::purgeable:
        return CleanupConfirmKind::run;
    case K::apps32Bit:
    case K::uninstaller:
        return CleanupConfirmKind::uninstall;
    case K::applications:
    case K::duplicates:
    case K::heapView:
    case K::spanView:
        return CleanupConfirmKind::remove;
    }
    return CleanupConfirmKind::remove;
}

} // namespace AgentAbilitiesCore
