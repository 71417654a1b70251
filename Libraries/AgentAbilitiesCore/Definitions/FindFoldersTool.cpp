/*
 * Defines the tool that looks up folders by the name a user gave. It is offered to the chat only,
 * and its summary carries the follow-up rules: an exact match may be scanned at once, while other
 * matches need the user's answer first. The definition is built on the first call and shared by
 * reference afterwards.
 */
#include <AgentAbilitiesCore/Definitions/FindFoldersTool.hpp>

#include <AgentAbilitiesCore/Catalog/SparrowickCapabilityCatalog.hpp>

#include <string>

namespace AgentAbilitiesCore {

namespace Catalog = SparrowickCapabilityCatalog;

const ToolDefinition& FindFoldersTool::definition() {
    static const ToolDefinition definition = [] {
        const std::string names(Catalog::parameterNames);
        // The parameter is required, and its description repeats the array's upper limit from the
        // same constant. The key and the required entry share one string, so renaming the
        // parameter changes both.
        const CapabilitySchema schema(
            {{names, CapabilityParameter::stringArray(
                         1, Catalog::folderNamesLimit,
                         "The folder names as the user said them, up to " + std::to_string(Catalog::folderNamesLimit) +
                             ": each a folder's name or the end of its path (\"Projects\", \"Work/Projects\"), never "
                             "a guess of yours.")}},
            {names});
        // There is no resultKind and no rSkill variant, so code that reads either of these
        // optionals has to handle the empty case. answersFailuresAsData is true here, in contrast
        // to describe_folders, and the summary matches it by promising that an unknown name is
        // reported along with similar ones.
        return ToolDefinition{
            .id = CapabilityID::findFolders,
            .effect = CapabilityEffect::readOnly,
            .resultKind = std::nullopt,
            .isEnabled = true,
            .rSkill = std::nullopt,
            .chat =
                ToolHostVariant{
                    .summary =
                        "Read-only: the folders in the home folder that have a given name, at once and without a "
                        "scan \u2014 each with its path from the home folder, its size and when it last changed. "
                        "For a folder the user named without its path. Takes names, changes nothing. A name no "
                        "folder has is reported with similar folder names. A folder Sparrowick does not scan "
                        "\u2014 in Library, in iCloud Drive, inside an app or a library \u2014 is listed with the "
                        "reason. Next: a folder marked exact is the path the user gave \u2014 scan it with "
                        "scan_heap_view folder. Otherwise ask the user which folder they meant, also when there is "
                        "only one, and only after their answer scan with the path from this list.",
                    .inputSchema = schema,
                    .traits = {},
                    .answersFailuresAsData = true},
            .traits = {},
            .replaces = {},
            .speed = ScanSpeed::quick(),
        };
    }();
    return definition;
}

} // namespace AgentAbilitiesCore
