/*
 * Decides what a call counts as having been doing when it was cut short. The effect is looked at
 * first and settles scans, moves and destructive calls; just read-only and selecting calls go on
 * to the result kind and then the required arguments.
 */
#include <AgentAbilitiesCore/Catalog/InterruptionClass.hpp>

#include <AgentAbilitiesCore/Catalog/SparrowickCapabilityCatalog.hpp>

namespace AgentAbilitiesCore {

InterruptionClass interruptionClass(const CapabilityDescriptor& descriptor) {
    switch (descriptor.effect) {
    case CapabilityEffect::scans:
        return InterruptionClass::reads;
    case CapabilityEffect::moves:
        return InterruptionClass::moves;
    case CapabilityEffect::destructive:
        return descriptor.resultKind == ResultSchemaV2::Kind::performanceAction ? InterruptionClass::performs
                                                                                : InterruptionClass::cleans;
    case CapabilityEffect::readOnly:
    case CapabilityEffect::selects:
        break;
    }
    // Tested before the scan ID, so a descriptor that both yields a run and requires a scan ID
    // counts as `sumsUpRun`.
    if (descriptor.resultKind == ResultSchemaV2::Kind::run) {
        return InterruptionClass::sumsUpRun;
    }
    if (descriptor.inputSchema.required().contains(std::string(SparrowickCapabilityCatalog::parameterScanID))) {
        return InterruptionClass::readsStoredScan;
    }
    return InterruptionClass::reads;
}

InterruptionClass interruptionClass(const CapabilityID& id) {
    // Built once: every forwarded call asks, and the catalog is fixed for the build.
    static const auto catalog = SparrowickCapabilityCatalog::v1();
    // The lookup gives null for an ID the catalog lacks, which falls back to `reads`.
    const auto* descriptor = catalog.descriptor(id);
    return descriptor ? interruptionClass(*descriptor) : InterruptionClass::reads;
}

} // namespace AgentAbilitiesCore
