#pragma once

#include <AgentAbilitiesCore/Catalog/CapabilityDescriptor.hpp>
#include <AgentAbilitiesCore/Catalog/ContractVersion.hpp>

#include <Platform/Core/Error.hpp>

#include <map>
#include <string>
#include <vector>

namespace AgentAbilitiesCore {

/// The ordered capabilities one host offers, at that host's contract version. Built only through validation: no
/// identifier twice, and no destructive capability enabled unless listed in `enabledDestructiveCapabilities` at a
/// version no greater than the catalog's.
class CapabilityCatalog {
public:
    class ValidationError : public Platform::Core::Error {
    public:
        enum class Case { duplicateID, enabledDestructiveCapability };

        ValidationError(Case errorCase, CapabilityID id) : case_(errorCase), id_(std::move(id)) {}

        [[nodiscard]] Case errorCase() const noexcept { return case_; }
        [[nodiscard]] const CapabilityID& id() const noexcept { return id_; }
        [[nodiscard]] std::string description() const override;

        friend bool operator==(const ValidationError& a, const ValidationError& b) {
            return a.case_ == b.case_ && a.id_ == b.id_;
        }

    private:
        Case case_;
        CapabilityID id_;
    };

    /// Walks `descriptors` in order; the first that breaks a rule decides the error, the duplicate test first.
    /// Throws `ValidationError`.
    CapabilityCatalog(ContractVersion contractVersion, std::vector<CapabilityDescriptor> descriptors);

    /// The lowest contract version under which each destructive capability may be enabled, keyed by raw value.
    [[nodiscard]] static const std::map<std::string, ContractVersion, std::less<>>& enabledDestructiveCapabilities();

    [[nodiscard]] const ContractVersion& contractVersion() const noexcept { return contractVersion_; }
    [[nodiscard]] const std::vector<CapabilityDescriptor>& descriptors() const noexcept { return descriptors_; }
    /// The enabled descriptors, in catalog order.
    [[nodiscard]] std::vector<CapabilityDescriptor> enabledDescriptors() const;
    /// The first descriptor with `id`, enabled or not.
    [[nodiscard]] const CapabilityDescriptor* descriptor(const CapabilityID& id) const noexcept;

    friend bool operator==(const CapabilityCatalog&, const CapabilityCatalog&) = default;

private:
    ContractVersion contractVersion_;
    std::vector<CapabilityDescriptor> descriptors_;
};

} // namespace AgentAbilitiesCore
