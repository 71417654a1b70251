/*
 * Looks up a tree view by its raw name and turns a port failure into the form the chat answers
 * with, choosing by the failure's case.
 */
#include <CapabilityFront/Cleanup/CleanupHandlerSteps.hpp>

#include <CapabilityFront/Cleanup/ChatCleanupDocuments.hpp>
#include <CapabilityFront/Cleanup/ChatFailure.hpp>

namespace CapabilityFront {

using AgentAbilitiesCore::CapabilityFailure;
using AgentAbilitiesCore::CapabilityFailureData;

std::optional<AgentAbilitiesCore::CleanupTreeView> cleanupViewNamed(std::string_view name) {
    return Platform::Foundation::fromRawValue<AgentAbilitiesCore::CleanupTreeView>(name);
}

CapabilityFailure chatFinished(const CapabilityFailure& failure, CleanupTreePort& port,
                               const AgentAbilitiesCore::SizeFormat& sizes) {
    const auto& value = failure.value();
    if (const auto* invalid = std::get_if<CapabilityFailure::InvalidInput>(&value)) {
        return CapabilityFailure::withData(
            failure,
            CapabilityFailureData{invalid->reason, {{"field", AgentAbilitiesCore::CapabilityJSON(invalid->field)}}});
    }
    if (std::holds_alternative<CapabilityFailure::ScanNotFound>(value)) {
        const auto stored = chatJSON(port.storedScans(), sizes);
        // The array is read unchecked, so chatJSON has to give a JSON array for the stored scans,
        // also when there are none.
        return ChatFailure::scanNotFound(*stored.arrayValue());
    }
    // These must leave before the final return, which would attach empty data to a failure that
    // already has its own and to a cancellation.
    if (std::holds_alternative<CapabilityFailure::WithData>(value) ||
        std::holds_alternative<CapabilityFailure::Cancelled>(value)) {
        return failure;
    }
    return CapabilityFailure::withData(failure, CapabilityFailureData{});
}

} // namespace CapabilityFront
