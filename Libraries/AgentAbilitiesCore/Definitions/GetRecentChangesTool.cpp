/*
 * Defines the recent changes tool for both hosts and supplies the texts around its table. One base
 * variant serves both: the chat host gets it as written, the skill host gets a copy with the
 * read-only note moved. The table notice comes from FolderTool and is cached, while the activity
 * note is built per call because it names another tool.
 */
#include <AgentAbilitiesCore/Definitions/GetRecentChangesTool.hpp>

#include <AgentAbilitiesCore/Catalog/SparrowickCapabilityCatalog.hpp>
#include <AgentAbilitiesCore/Definitions/FolderTool.hpp>

namespace AgentAbilitiesCore {

namespace Catalog = SparrowickCapabilityCatalog;

const ToolDefinition& GetRecentChangesTool::definition() {
    // The lambda runs once, when the static is first needed, so its helper values stay local and
    // the finished definition is const.
    static const ToolDefinition definition = [] {
        // The bounds are set here while the default comes from the catalog, so the default has to
        // stay within 1 to 90 for the parameter's text to hold.
        constexpr CapabilityParameter::IntegerRange range{1, 90};
        // The text starts "Optional: the window in days, from 1 to 90; " and then gives the
        // default. The empty second list makes the parameter optional in the schema too.
        const CapabilitySchema schema(
            {{std::string(Catalog::parameterDays),
              CapabilityParameter(CapabilityParameter::Kind::Integer{range},
                                  "Optional: the window in days, from " + std::to_string(range.lowerBound) + " to " +
                                      std::to_string(range.upperBound) + "; " +
                                      std::to_string(Catalog::defaultRecentDays) + " by default.")}},
            {});
        // A change to this text or schema reaches both hosts, unlike in tools that write two
        // summaries.
        const ToolHostVariant base{
            .summary = "Read-only: the most active folders in the home folder in the last days, from Sparrowick's "
                       "folder index \u2014 each with its folder_id, writes, deletes, its size now, days since a file "
                       "changed, its kind, owner and the Sparrowick tools that fit it; the top 10, the rest counted. "
                       "Activity is how often files were written, not an amount of data or a change in size. Covers "
                       "the home folder only, without cloud folders, Mail or Messages. Next: describe_folders with a "
                       "folder_id from a result, or a related tool.",
            .inputSchema = schema,
            .traits = {},
            .answersFailuresAsData = false};
        return ToolDefinition{
            .id = CapabilityID::getRecentChanges,
            .effect = CapabilityEffect::readOnly,
            .resultKind = ResultSchemaV2::Kind::recentChanges,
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

const std::string& GetRecentChangesTool::Texts::tableNotice() {
    static const std::string text = FolderTool::Texts::tableNotice("The activity lines");
    return text;
}

// Takes the names so that the sentence about free space points to the disk space tool as the
// caller's host calls it. This is also why the text is not kept in a static, as tableNotice is.
std::string GetRecentChangesTool::Texts::activityNote(const CleanupToolNames& names) {
    return "Activity is how often files were written, not an amount of data and not a change in size: never state an "
           "amount written. A folder rewritten in place shows writes while its size stays the same, and each size is "
           "the size now. For the free space of the disk, call " +
           names.name(CapabilityID::getDiskSpace) + ".";
}

} // namespace AgentAbilitiesCore
