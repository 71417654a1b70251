/*
 * Defines the home folder profile tool for both hosts and supplies the notice that goes before its
 * table. The variants share the id, result kind and empty schema and differ in their summaries.
 * The notice is not written here: FolderTool makes it from the name this tool gives its lines, and
 * the result is kept for later calls.
 */
#include <AgentAbilitiesCore/Definitions/GetMacProfileTool.hpp>

#include <AgentAbilitiesCore/Definitions/FolderTool.hpp>

namespace AgentAbilitiesCore {

// Both summaries state the same facts, such as the 10 largest folders, the columns and the places
// left out. A change to one of these facts has to be made in both texts, as nothing ties them
// together. The skill text closes with the read-only note, the chat text opens with it.
const ToolDefinition& GetMacProfileTool::definition() {
    // Two separate texts: the skill summary is not the chat summary with the note moved.
    static const ToolDefinition definition{
        .id = CapabilityID::getMacProfile,
        .effect = CapabilityEffect::readOnly,
        .resultKind = ResultSchemaV2::Kind::profile,
        .isEnabled = true,
        .rSkill =
            ToolHostVariant{.summary = "What takes the space in the home folder, from Sparrowick's folder index: "
                                       "how much each kind of folder takes, with its 10 largest folders "
                                       "(folder_id, name, parent, size, quiet days, owner), the apps that own the "
                                       "most space and the main file types. When no kind is known, it gives each "
                                       "file type instead. Takes nothing. Covers the home folder only, without "
                                       "cloud folders, Mail or Messages. Next: describe_folders with a folder_id "
                                       "from a result, or a scan that fits the folders. Read-only.",
                            .inputSchema = CapabilitySchema::empty,
                            .traits = {},
                            .answersFailuresAsData = false},
        .chat = ToolHostVariant{.summary = "Read-only: the whole home folder from Sparrowick's folder index \u2014 how "
                                           "much space each kind of folder takes (or each file type, when no kind is "
                                           "known) with its 10 largest folders (folder_id, name, parent, size, quiet "
                                           "days, owner), the apps that own the most space and the main file types. "
                                           "Takes nothing. Covers the home folder only, without cloud folders, Mail or "
                                           "Messages. Next: describe_folders with a folder_id from a result, or a scan "
                                           "that fits the folders.",
                                .inputSchema = CapabilitySchema::empty,
                                .traits = {},
                                .answersFailuresAsData = false},
        .traits = {},
        .replaces = {},
        .speed = ScanSpeed::quick(),
    };
    // Each call returns this one object, which is built on the first call and not changed
    // afterwards.
    return definition;
}

// Passes "The profile lines" to the folder tools' shared notice, so a change to the common wording
// there reaches this tool as well.
const std::string& GetMacProfileTool::Texts::tableNotice() {
    // Kept in a static because the text depends on no argument, and because the returned reference
    // needs a string that outlives the call.
    static const std::string text = FolderTool::Texts::tableNotice("The profile lines");
    return text;
}

} // namespace AgentAbilitiesCore
