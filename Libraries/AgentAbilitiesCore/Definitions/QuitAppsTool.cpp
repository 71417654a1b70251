/*
 * Describes the tool that quits apps for the chat host: one required list of apps, and a summary
 * that tells the model what the call does and when to make it. The definition has no skill variant
 * and no result kind. It is built on the first call, and later calls return the same object.
 */
#include <AgentAbilitiesCore/Definitions/QuitAppsTool.hpp>

#include <AgentAbilitiesCore/Catalog/SparrowickCapabilityCatalog.hpp>

#include <string>

namespace AgentAbilitiesCore {

namespace Catalog = SparrowickCapabilityCatalog;

const ToolDefinition& QuitAppsTool::definition() {
    // The lambda lets the schema be prepared in local variables while the whole build stays one
    // initialization, which C++ runs once even with concurrent callers.
    static const ToolDefinition definition = [] {
        const std::string apps(Catalog::parameterApps);
        // The limit feeds both the array bound and the sentence, so the two agree when it changes.
        // The name in apps likewise serves as the key and as the required entry.
        const CapabilitySchema schema({{apps, CapabilityParameter::stringArray(
                                                  1, Catalog::quitAppsLimit,
                                                  "The apps to quit, 1 to " + std::to_string(Catalog::quitAppsLimit) +
                                                      ": each a name as the user or an earlier result gave it, or "
                                                      "a bundle id.")}},
                                      {apps});
        // The effect is selects and not destructive, in line with the summary: the user decides on
        // the sheet and nothing is removed.
        return ToolDefinition{
            .id = CapabilityID::quitApps,
            .effect = CapabilityEffect::selects,
            .resultKind = std::nullopt,
            .isEnabled = true,
            .rSkill = std::nullopt,
            .chat =
                ToolHostVariant{
                    .summary =
                        "Quit running apps. Sparrowick shows the user its own sheet with the apps, and the user "
                        "quits them there or leaves them running; an app may ask to save its work first. Nothing "
                        "is removed and an app can be opened again. Returns, for each app, whether it was quit, "
                        "left running, not running, or one Sparrowick never quits (itself, Finder, the Dock). Call "
                        "it only when the user asked to quit an app or agreed to.",
                    .inputSchema = schema,
                    .traits = {},
                    .answersFailuresAsData = false},
            .traits = {},
            .replaces = {},
            .speed = ScanSpeed::quick(),
        };
    }();
    return definition;
}

} // namespace AgentAbilitiesCore
