/*
 * Defines the tool that sums up a request in steps, offered through the rSkill variant only.
 */
#include <AgentAbilitiesCore/Definitions/FinishRunTool.hpp>

namespace AgentAbilitiesCore {

const ToolDefinition& FinishRunTool::definition() {
    // The values are positional, so their order must follow ToolDefinition's fields: the
    // std::nullopt after the ToolHostVariant is the empty chat variant.
    static const ToolDefinition definition{
        CapabilityID::finishRun,
        CapabilityEffect::readOnly,
        ResultSchemaV2::Kind::run,
        true,
        ToolHostVariant{"Sum up a request in steps after its last step: what each step that cleaned, uninstalled, "
                        "updated, moved, ran maintenance tasks or removed login or background items did, and the "
                        "space freed. Takes nothing; changes nothing.",
                        CapabilitySchema::empty,
                        {},
                        false},
        std::nullopt,
        {},
        {},
        ScanSpeed::quick()};
    return definition;
}

} // namespace AgentAbilitiesCore
