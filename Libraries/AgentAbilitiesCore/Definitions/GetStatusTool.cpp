/*
 * Defines the status tool for both hosts, without arguments. The summaries promise different
 * things: the skill host's speaks of the version alone, the chat host's also of whether Sparrowick
 * is running and whether Ruvo may use it.
 */
#include <AgentAbilitiesCore/Definitions/GetStatusTool.hpp>

namespace AgentAbilitiesCore {

// Built on the first call and shared afterwards. The skill text also says when not to call the
// tool, so keep that sentence when rewording it.
const ToolDefinition& GetStatusTool::definition() {
    static const ToolDefinition definition{
        .id = CapabilityID::getStatus,
        .effect = CapabilityEffect::readOnly,
        .resultKind = ResultSchemaV2::Kind::status,
        .isEnabled = true,
        .rSkill = ToolHostVariant{.summary = "Sparrowick's version, for a question about the version. Not a step of a "
                                             "cleanup, an update or a folder request. Read-only.",
                                  .inputSchema = CapabilitySchema::empty,
                                  .traits = {},
                                  .answersFailuresAsData = false},
        .chat =
            ToolHostVariant{.summary = "Read-only: whether Sparrowick is running, its version, and whether Ruvo may "
                                       "use it.",
                            .inputSchema = CapabilitySchema::empty,
                            .traits = {},
                            .answersFailuresAsData = false},
        .traits = {},
        .replaces = {},
        .speed = ScanSpeed::quick(),
    };
    return definition;
}

} // namespace AgentAbilitiesCore
