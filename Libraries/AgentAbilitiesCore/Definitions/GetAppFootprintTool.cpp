/*
 * Defines the read-only tool that groups home folder space by owning app, and the notice before
 * its table. Both are built on first use and then returned by reference to the same static object.
 */
#include <AgentAbilitiesCore/Definitions/GetAppFootprintTool.hpp>

#include <AgentAbilitiesCore/Definitions/FolderTool.hpp>

namespace AgentAbilitiesCore {

const ToolDefinition& GetAppFootprintTool::definition() {
    static const ToolDefinition definition = [] {
        // The empty schema matches "Takes nothing" in the summary; a parameter added later would
        // need both changed.
        const ToolHostVariant base{
            .summary = "Read-only: the space of the home folder grouped by the app that owns it, from Sparrowick's "
                       "folder index \u2014 each installed or removed app the index is sure of, with its size, folder "
                       "count, last activity and its 3 largest folders with their folder_id and kind; the top 10, the "
                       "rest summed; then one total for macOS and one for the folders whose owner is not sure. Takes "
                       "nothing. Covers the home folder only, without cloud folders, Mail or Messages. Next: "
                       "describe_folders with a folder_id from a result, or scan_app_leftovers for a removed app.",
            .inputSchema = CapabilitySchema::empty,
            .traits = {},
            .answersFailuresAsData = false};
        // Only rSkill is filled, with the read-only note added to base; chat is left empty, so
        // this definition has no variant for that host.
        return ToolDefinition{
            .id = CapabilityID::getAppFootprint,
            .effect = CapabilityEffect::readOnly,
            .resultKind = ResultSchemaV2::Kind::appFootprint,
            .isEnabled = true,
            .rSkill = base.withReadOnlyNoteAtEnd(),
            .chat = std::nullopt,
            .traits = {},
            .replaces = {},
            .speed = ScanSpeed::quick(),
        };
    }();
    return definition;
}

// The subject is just "The lines", as the answer covers apps and totals rather than folders alone.
const std::string& GetAppFootprintTool::Texts::tableNotice() {
    static const std::string text = FolderTool::Texts::tableNotice("The lines");
    return text;
}

} // namespace AgentAbilitiesCore
