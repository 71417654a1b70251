/*
 * Defines the disk space tool for both hosts: one shared identity, effect and result kind, with a
 * separate summary for the skill host and the chat host. Neither variant takes arguments, since
 * both use the empty schema.
 */
#include <AgentAbilitiesCore/Definitions/GetDiskSpaceTool.hpp>

namespace AgentAbilitiesCore {

// The static is built on the first call, once even when several threads arrive together, and later
// calls return the same object. A tool renamed on one host has to be renamed in that host's
// summary by hand, because the names are plain text here.
const ToolDefinition& GetDiskSpaceTool::definition() {
    // The two hosts name their own purgeable-space tools, so the summaries are separate texts.
    static const ToolDefinition definition{
        .id = CapabilityID::getDiskSpace,
        .effect = CapabilityEffect::readOnly,
        .resultKind = ResultSchemaV2::Kind::diskSpace,
        .isEnabled = true,
        .rSkill = ToolHostVariant{.summary = "The startup disk's total, available and purgeable space. Purgeable space "
                                             "is what macOS can reclaim on its own; scan_purgeable_space measures it "
                                             "and clean_up asks macOS to reclaim it. Read-only.",
                                  .inputSchema = CapabilitySchema::empty,
                                  .traits = {},
                                  .answersFailuresAsData = false},
        .chat = ToolHostVariant{.summary = "Read-only: the startup disk's total, available and purgeable space in "
                                           "bytes. Purgeable space is what macOS can reclaim on its own; "
                                           "scan_performance with the task free_up_purgeable_space finds it; "
                                           "select_items and clean_up free it.",
                                .inputSchema = CapabilitySchema::empty,
                                .traits = {},
                                .answersFailuresAsData = false},
        .traits = {},
        .replaces = {},
        .speed = ScanSpeed::quick(),
    };
    // The reference stays valid until the program ends, so callers need not copy it.
    return definition;
}

} // namespace AgentAbilitiesCore
