/*
 * Defines the skill host's tool that opens Sparrowick's own window on a chosen screen, and builds
 * the answer for a copy that is updated through a store. The allowed screens come from the
 * catalog, while the summary explains them by name, so the two have to be kept in step.
 */
#include <AgentAbilitiesCore/Definitions/OpenSparrowickTool.hpp>

#include <AgentAbilitiesCore/Catalog/SparrowickCapabilityCatalog.hpp>

namespace AgentAbilitiesCore {

namespace Catalog = SparrowickCapabilityCatalog;

const ToolDefinition& OpenSparrowickTool::definition() {
    static const ToolDefinition definition = [] {
        // Used both as the parameter's key and in the required list, so the two names cannot
        // differ.
        const std::string screen(Catalog::parameterScreen);
        const CapabilitySchema schema(
            {{screen, CapabilityParameter::oneOf(Catalog::strings(Catalog::openSparrowickScreens), "What to open.")}},
            {screen});
        return ToolDefinition{
            .id = CapabilityID::openSparrowick,
            .effect = CapabilityEffect::readOnly,
            .resultKind = ResultSchemaV2::Kind::message,
            .isEnabled = true,
            .rSkill =
                ToolHostVariant{
                    .summary =
                        "Open Sparrowick's own window on one screen, to uninstall Sparrowick or to check for its "
                        "update: uninstall_sparrowick opens its Uninstaller with Sparrowick selected, where the "
                        "user confirms; check_for_updates checks for a Sparrowick update. Returns what to tell the "
                        "user. Call it only after the user said yes.",
                    .inputSchema = schema,
                    .traits = {},
                    .answersFailuresAsData = false},
            .chat = std::nullopt,
            .traits = {},
            .replaces = {},
            .speed = ScanSpeed::quick(),
        };
    }();
    return definition;
}

// The store's name appears twice, each time inside a sentence: "the App Store" gives "updates
// through the App Store, not by itself. Tell the user to update it in the App Store."
std::string OpenSparrowickTool::Texts::updatesThrough(std::string_view store) {
    std::string text = "This Sparrowick updates through ";
    text += store;
    text += ", not by itself. Tell the user to update it in ";
    text += store;
    text += ".";
    return text;
}

} // namespace AgentAbilitiesCore
