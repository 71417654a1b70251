#pragma once

#include <AgentAbilitiesCore/Catalog/CapabilityEffect.hpp>
#include <AgentAbilitiesCore/Catalog/CapabilityID.hpp>
#include <AgentAbilitiesCore/Catalog/CapabilitySchema.hpp>
#include <AgentAbilitiesCore/Definitions/ToolTrait.hpp>
#include <AgentAbilitiesCore/ResultSchema/ResultSchemaV2.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_set>

namespace AgentAbilitiesCore {

/// One capability as a host offers it: its name, description, arguments, effect, result kind, whether it is
/// offered at all, its traits and how its failures travel.
struct CapabilityDescriptor {
    CapabilityID id;
    std::string summary;
    CapabilitySchema inputSchema;
    CapabilityEffect effect;
    /// The kind of document a success answers with; absent for tools that answer none.
    std::optional<ResultSchemaV2::Kind> resultKind;
    bool isEnabled;
    std::unordered_set<ToolTrait> traits;
    /// The capability's failures are answered as data; the tool projection hands it to the tool's handler.
    bool answersFailuresAsData;

    [[nodiscard]] bool requiresRunningApp() const { return AgentAbilitiesCore::requiresRunningApp(effect); }
    [[nodiscard]] bool readOnlyHint() const { return effect == CapabilityEffect::readOnly; }
    [[nodiscard]] bool destructiveHint() const { return effect == CapabilityEffect::destructive; }

    friend bool operator==(const CapabilityDescriptor&, const CapabilityDescriptor&) = default;
};

} // namespace AgentAbilitiesCore

template <> struct std::hash<AgentAbilitiesCore::CapabilityDescriptor> {
    std::size_t operator()(const AgentAbilitiesCore::CapabilityDescriptor& descriptor) const;
};
