/*
 * Defines the read-only tool that lists large untouched folders, and the notice before its table.
 * One base variant serves both hosts: chat gets it unchanged, while the rSkill variant is made
 * from it by withReadOnlyNoteAtEnd.
 */
#include <AgentAbilitiesCore/Definitions/FindDormantSpaceTool.hpp>

#include <AgentAbilitiesCore/Catalog/SparrowickCapabilityCatalog.hpp>
#include <AgentAbilitiesCore/Definitions/FolderTool.hpp>

namespace AgentAbilitiesCore {

namespace Catalog = SparrowickCapabilityCatalog;

const ToolDefinition& FindDormantSpaceTool::definition() {
    static const ToolDefinition definition = [] {
        // The required list is empty, so a call without arguments fits the schema. The range runs
        // from 1 to 1,000,000 MB; at 1,000,000 bytes per MB the upper end is 1,000,000,000,000
        // bytes.
        const CapabilitySchema schema(
            {{std::string(Catalog::parameterMinSizeMB),
              CapabilityParameter(CapabilityParameter::Kind::Integer{CapabilityParameter::IntegerRange{1, 1'000'000}},
                                  "Optional: the smallest folder to list, in megabytes (1 MB = 1,000,000 bytes); " +
                                      std::to_string(Catalog::defaultMinSizeMB) + " by default.")}},
            {});
        // The 90 days, 180 days and top 10 are written out in the text, unlike the default size
        // above, which comes from a catalog constant. A change to those limits has to be made here
        // by hand.
        const ToolHostVariant base{
            .summary = "Read-only: the largest folders of the home folder that stay untouched, from Sparrowick's "
                       "folder index \u2014 no activity in the last 90 days and no file changed for 180 days or more "
                       "\u2014 each with its folder_id, size, how long it has been quiet, its kind, owner, how sure "
                       "the index is and the Sparrowick tools that fit it; the top 10 and the rest summed. Covers the "
                       "home folder only, without cloud folders, Mail or Messages. Next: describe_folders with a "
                       "folder_id from a result, or a related tool.",
            .inputSchema = schema,
            .traits = {},
            .answersFailuresAsData = false};
        return ToolDefinition{
            .id = CapabilityID::findDormantSpace,
            .effect = CapabilityEffect::readOnly,
            .resultKind = ResultSchemaV2::Kind::dormantSpace,
            .isEnabled = true,
            .rSkill = base.withReadOnlyNoteAtEnd(),
            .chat = base,
            .traits = {},
            .replaces = {},
            .speed = ScanSpeed::quick(),
        };
    }();
    return definition;
}

// Passes the plural subject of a sentence, since the shared notice continues it with "after this
// one are for you".
const std::string& FindDormantSpaceTool::Texts::tableNotice() {
    static const std::string text = FolderTool::Texts::tableNotice("The dormant folder lines");
    return text;
}

} // namespace AgentAbilitiesCore
