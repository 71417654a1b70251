/*
 * Defines the describe_folders tool for both hosts and the notice shown before its table. The
 * definition is built by a lambda on the first call and kept in a function-local static, so later
 * calls return the same object. The skill variant is made first, and the chat variant is derived
 * from it with one more parameter.
 */
#include <AgentAbilitiesCore/Definitions/DescribeFoldersTool.hpp>

#include <AgentAbilitiesCore/Catalog/SparrowickCapabilityCatalog.hpp>
#include <AgentAbilitiesCore/Definitions/FolderTool.hpp>
#include <AgentAbilitiesCore/Definitions/ScanTool.hpp>

namespace AgentAbilitiesCore {

namespace Catalog = SparrowickCapabilityCatalog;

const ToolDefinition& DescribeFoldersTool::definition() {
    static const ToolDefinition definition = [] {
        // The same string is the parameter's key and its entry in the required list, so the two
        // can't drift apart.
        const std::string folders(Catalog::parameterFolders);
        CapabilitySchema::Parameters parameters{
            {folders, CapabilityParameter::stringArray(1, Catalog::maxDescribedFolders,
                                                       "The folders to describe, each a folder_id from an earlier "
                                                       "result, a standard folder's name or a path the user typed.")},
            {std::string(Catalog::parameterIncludeChildren),
             CapabilityParameter(CapabilityParameter::Kind::Boolean{},
                                 "Optional: true also lists each folder's direct subfolders, the largest ten with "
                                 "their sizes, the rest summed, and the files directly in it.")},
        };
        // The folder limit in this summary and the one in the array parameter come from the same
        // constant, so the text the model reads follows the schema when the constant changes.
        const ToolHostVariant skill{
            .summary = "Describe up to " + std::to_string(Catalog::maxDescribedFolders) +
                       " folders on this Mac from Sparrowick's folder index: what kind of folder it is, its size and "
                       "files, recent activity (writes, deletes), how long it is expected to stay quiet, which app it "
                       "belongs to, which Sparrowick tools fit it, what types of files it holds and how old they are, "
                       "and its largest folders. Refer to a folder by its folder_id from an earlier result, or pass "
                       "the name of a standard folder (Downloads, Desktop, Documents, Movies, Music, Pictures) or a "
                       "path the user typed. Read-only.",
            .inputSchema = CapabilitySchema(parameters, {folders}),
            .traits = {},
            .answersFailuresAsData = false};
        // The chat also says which permissions the user was already asked about; nothing else differs.
        parameters.emplace(std::string(Catalog::parameterPermissionsAsked), ScanTool::permissionsAskedParameter());
        // The chat schema takes its required list from the skill schema, so folders stays the only
        // required parameter there and the permissions one is optional. The parameter map may be
        // moved from because this is its last use. The emplace above has to stay below the
        // construction of skill, or the skill host would be offered the permissions parameter too.
        return ToolDefinition{
            .id = CapabilityID::describeFolders,
            .effect = CapabilityEffect::readOnly,
            .resultKind = ResultSchemaV2::Kind::folders,
            .isEnabled = true,
            .rSkill = skill,
            .chat = skill.with(std::nullopt, CapabilitySchema(std::move(parameters), skill.inputSchema.required())),
            .traits = {},
            .replaces = {},
            .speed = ScanSpeed::quick(),
        };
    }();
    return definition;
}

// The text is composed once, and the returned reference stays valid until static destruction. Its
// second part reads "The folder lines after this one are for you".
const std::string& DescribeFoldersTool::Texts::tableNotice() {
    static const std::string text = FolderTool::Texts::tableNotice("The folder lines");
    return text;
}

} // namespace AgentAbilitiesCore
