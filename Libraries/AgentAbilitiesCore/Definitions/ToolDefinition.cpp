/*
 * Works out what one host sees of a tool: `variant` picks the host's optional offer, and
 * `descriptor` merges it with the fields all hosts share. A host without an offer gets no
 * descriptor. The hash feeds the same fields that the defaulted equality compares, so equal
 * definitions hash alike.
 */
#include <AgentAbilitiesCore/Definitions/ToolDefinition.hpp>

#include <Platform/Foundation/Hasher.hpp>

namespace AgentAbilitiesCore {

const std::optional<ToolHostVariant>& ToolDefinition::variant(ToolHost host) const {
    return host == ToolHost::chat ? chat : rSkill;
}

std::optional<CapabilityDescriptor> ToolDefinition::descriptor(ToolHost host) const {
    const auto& hostVariant = variant(host);
    if (!hostVariant) {
        return std::nullopt;
    }
    // A trait held by both sets ends up in the union once.
    std::unordered_set<ToolTrait> united(traits.begin(), traits.end());
    united.insert(hostVariant->traits.begin(), hostVariant->traits.end());
    return CapabilityDescriptor{id,        hostVariant->summary, hostVariant->inputSchema,          effect, resultKind,
                                isEnabled, std::move(united),    hostVariant->answersFailuresAsData};
}

} // namespace AgentAbilitiesCore

std::size_t
std::hash<AgentAbilitiesCore::ToolDefinition>::operator()(const AgentAbilitiesCore::ToolDefinition& definition) const {
    using namespace AgentAbilitiesCore;
    Platform::Foundation::BasicHasher<Platform::Foundation::TextEquality::exact> hasher;
    hasher.combine(definition.id.rawValue()).combine(definition.effect).combine(definition.resultKind);
    hasher.combine(definition.isEnabled);
    for (const auto* variant : {&definition.rSkill, &definition.chat}) {
        // Presence is hashed before content: a variant offered only to `rSkill` feeds true, the
        // variant, false, while the same one offered only to `chat` feeds false, true, the
        // variant.
        hasher.combine(variant->has_value());
        if (*variant) {
            hasher.combine(std::hash<ToolHostVariant>{}(**variant));
        }
    }
    hasher.combine(definition.traits.size());
    for (const auto trait : definition.traits) {
        hasher.combine(std::hash<ToolTrait>{}(trait));
    }
    hasher.combine(definition.replaces.size());
    for (const auto& replaced : definition.replaces) {
        hasher.combine(replaced.rawValue());
    }
    return hasher.combine(std::hash<ScanSpeed>{}(definition.speed)).finalize();
}
