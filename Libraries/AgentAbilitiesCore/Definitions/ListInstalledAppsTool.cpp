/*
 * Defines the tool that lists installed apps without a scan, for the chat host only. Its one
 * parameter, a list of app names, is optional; with it, the answer matches each name against the
 * installed apps. The summary leads on to scan_applications, and tells the model to ask the user
 * when a name has no exact match.
 */
#include <AgentAbilitiesCore/Definitions/ListInstalledAppsTool.hpp>

#include <AgentAbilitiesCore/Catalog/SparrowickCapabilityCatalog.hpp>

#include <string>

namespace AgentAbilitiesCore {

namespace Catalog = SparrowickCapabilityCatalog;

const ToolDefinition& ListInstalledAppsTool::definition() {
    static const ToolDefinition definition = [] {
        // When names are given there must be at least one, so a call for the whole list leaves the
        // parameter out instead of sending an empty array. The upper limit in the schema and the
        // one in the text are the same constant.
        const CapabilitySchema schema(
            {{std::string(Catalog::parameterNames),
              CapabilityParameter::stringArray(
                  1, Catalog::appNamesLimit,
                  "Optional: app names as the user said them, up to " + std::to_string(Catalog::appNamesLimit) +
                      ". The answer then says for each the installed app that has exactly that name, or the "
                      "installed names similar to it; none similar means no such app.")}},
            {});
        // No result kind is set, and answersFailuresAsData is true, so this definition should not
        // be used as a template for tools that return a typed result.
        return ToolDefinition{
            .id = CapabilityID::listInstalledApps,
            .effect = CapabilityEffect::readOnly,
            .resultKind = std::nullopt,
            .isEnabled = true,
            .rSkill = std::nullopt,
            .chat =
                ToolHostVariant{
                    .summary =
                        "Read-only: the apps installed on this Mac, at once and without a scan \u2014 each with "
                        "its name as the Finder shows it, its bundle id, its vendor and the store it came from, "
                        "sorted by name. Changes nothing. Next: scan_applications with apps, each an exact name or "
                        "bundle id from this list. When the user named an app and no app here has exactly that "
                        "name \u2014 a misspelling, a part of a name \u2014 scan nothing and ask which one they "
                        "mean. Plugins and sizes come only from scan_applications.",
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
