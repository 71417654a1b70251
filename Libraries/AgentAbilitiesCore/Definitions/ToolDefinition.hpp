#pragma once

#include <AgentAbilitiesCore/Catalog/CapabilityDescriptor.hpp>
#include <AgentAbilitiesCore/Catalog/CapabilityEffect.hpp>
#include <AgentAbilitiesCore/Catalog/CapabilityID.hpp>
#include <AgentAbilitiesCore/Definitions/ScanSpeed.hpp>
#include <AgentAbilitiesCore/Definitions/ToolHost.hpp>
#include <AgentAbilitiesCore/Definitions/ToolHostVariant.hpp>
#include <AgentAbilitiesCore/Definitions/ToolTrait.hpp>
#include <AgentAbilitiesCore/ResultSchema/ResultSchemaV2.hpp>

#include <cstddef>
#include <functional>
#include <optional>
#include <set>

namespace AgentAbilitiesCore {

/// Orders identifiers by raw value, so that sets of them iterate and hash in one fixed order.
struct CapabilityIDOrder {
    bool operator()(const CapabilityID& a, const CapabilityID& b) const noexcept { return a.rawValue() < b.rawValue(); }
};

/// One tool of the host cleaner: what it is and, per host, how it is offered. A host without a variant does not
/// offer the tool.
struct ToolDefinition {
    CapabilityID id;
    CapabilityEffect effect;
    /// The kind of document the tool answers with; absent for tools that answer none.
    std::optional<ResultSchemaV2::Kind> resultKind;
    bool isEnabled;
    std::optional<ToolHostVariant> rSkill;
    std::optional<ToolHostVariant> chat;
    /// Carried by the descriptor of every host.
    std::set<ToolTrait> traits;
    /// The tools whose work this one can take over in a catalog that lacks them.
    std::set<CapabilityID, CapabilityIDOrder> replaces;
    ScanSpeed speed;

    [[nodiscard]] const std::optional<ToolHostVariant>& variant(ToolHost host) const;

    /// The descriptor `host` lists, when it has a variant: the definition's fields with the variant's summary,
    /// schema and failure flag, and both sets of traits.
    [[nodiscard]] std::optional<CapabilityDescriptor> descriptor(ToolHost host) const;

    friend bool operator==(const ToolDefinition&, const ToolDefinition&) = default;
};

} // namespace AgentAbilitiesCore

template <> struct std::hash<AgentAbilitiesCore::ToolDefinition> {
    std::size_t operator()(const AgentAbilitiesCore::ToolDefinition& definition) const;
};
