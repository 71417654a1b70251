/*
 * Checks a host's list of capabilities once, as the catalog is built, and then answers queries
 * from it. The constructor takes over the list and throws at the first broken rule, so the lookups
 * need no checks of their own and keep the list's order. The hash at the end serves descriptors as
 * keys in unordered containers.
 */
#include <AgentAbilitiesCore/Catalog/CapabilityCatalog.hpp>

#include <Platform/Foundation/Hasher.hpp>

#include <algorithm>
#include <unordered_set>

namespace AgentAbilitiesCore {

std::string CapabilityCatalog::ValidationError::description() const {
    switch (case_) {
    case Case::duplicateID:
        return "Duplicate capability id " + id_.rawValue();
    case Case::enabledDestructiveCapability:
        return "Destructive capability " + id_.rawValue() + " may not be enabled";
    }
    return {};
}

CapabilityCatalog::CapabilityCatalog(ContractVersion contractVersion, std::vector<CapabilityDescriptor> descriptors)
    : contractVersion_(contractVersion), descriptors_(std::move(descriptors)) {
    // Holds views, not copies, so the ids' text must stay in place during the walk; the loop
    // leaves `descriptors_` unchanged.
    std::unordered_set<std::string_view> seen;
    const auto& allowed = enabledDestructiveCapabilities();
    for (const auto& descriptor : descriptors_) {
        if (!seen.insert(descriptor.id.rawValue()).second) {
            throw ValidationError(ValidationError::Case::duplicateID, descriptor.id);
        }
        if (descriptor.effect == CapabilityEffect::destructive && descriptor.isEnabled) {
            const auto found = allowed.find(descriptor.id.rawValue());
            // With the catalog at {7, 4}, an enabled `run_maintenance_tasks` throws because its
            // entry is {7, 5}; at {7, 5} it passes. A disabled destructive capability never gets
            // here and needs no entry.
            if (found == allowed.end() || contractVersion_ < found->second) {
                throw ValidationError(ValidationError::Case::enabledDestructiveCapability, descriptor.id);
            }
        }
    }
}

// `std::less<>` lets `find` compare other string types with the keys directly. The map is built on
// the first call and shared afterwards.
const std::map<std::string, ContractVersion, std::less<>>& CapabilityCatalog::enabledDestructiveCapabilities() {
    static const std::map<std::string, ContractVersion, std::less<>> map{
        {"clean_up", {1, 1}},
        {"run_maintenance_tasks", {7, 5}},
        {"remove_performance_items", {7, 5}},
    };
    return map;
}

std::vector<CapabilityDescriptor> CapabilityCatalog::enabledDescriptors() const {
    std::vector<CapabilityDescriptor> enabled;
    std::ranges::copy_if(descriptors_, std::back_inserter(enabled), &CapabilityDescriptor::isEnabled);
    return enabled;
}

// The result points into `descriptors_`, so it must not outlive the catalog or an assignment to
// it. An unknown id gives null.
const CapabilityDescriptor* CapabilityCatalog::descriptor(const CapabilityID& id) const noexcept {
    const auto found = std::ranges::find(descriptors_, id, &CapabilityDescriptor::id);
    return found == descriptors_.end() ? nullptr : &*found;
}

} // namespace AgentAbilitiesCore

std::size_t std::hash<AgentAbilitiesCore::CapabilityDescriptor>::operator()(
    const AgentAbilitiesCore::CapabilityDescriptor& descriptor) const {
    // Traits form a set: their hashes are summed so that the order of insertion does not matter.
    std::size_t traits = 0;
    for (const auto trait : descriptor.traits) {
        traits += std::hash<AgentAbilitiesCore::ToolTrait>{}(trait);
    }
    // Adding 1 keeps a kind whose hash is 0 apart from an absent kind, which counts as 0.
    const std::size_t kind =
        descriptor.resultKind ? std::hash<AgentAbilitiesCore::ResultSchemaV2::Kind>{}(*descriptor.resultKind) + 1 : 0;
    // Covers the same fields as the defaulted equality, so equal descriptors hash alike.
    return Platform::Foundation::hashValues(std::hash<std::string>{}(descriptor.id.rawValue()), descriptor.summary,
                                            std::hash<AgentAbilitiesCore::CapabilitySchema>{}(descriptor.inputSchema),
                                            std::hash<AgentAbilitiesCore::CapabilityEffect>{}(descriptor.effect), kind,
                                            descriptor.isEnabled, traits, descriptor.answersFailuresAsData);
}
