/*
 * Builds the battery tool's definition, which has a chat variant and no skill variant, and the
 * sentences that propose a next step for one app. The definition is built once and handed out by
 * reference, while each offer is a new string put together from the caller's app name, front-time
 * text and tool names. The summary spells the follow-up tools out as quit_apps and
 * scan_applications; the offers look them up through CleanupToolNames instead.
 */
#include <AgentAbilitiesCore/Definitions/GetBatteryStatusTool.hpp>

#include <AgentAbilitiesCore/Catalog/SparrowickCapabilityCatalog.hpp>

namespace AgentAbilitiesCore {

namespace Catalog = SparrowickCapabilityCatalog;

const ToolDefinition& GetBatteryStatusTool::definition() {
    static const ToolDefinition definition = [] {
        // The same range sets the schema's bounds and is quoted in the parameter's text, so the
        // two stay in step when the range changes.
        constexpr auto range = Catalog::periodHoursRange;
        // The second argument lists the required parameters. It is empty, so a call may leave the
        // period out; that is why the text states the default.
        const CapabilitySchema schema(
            {{std::string(Catalog::parameterPeriodHours),
              CapabilityParameter(CapabilityParameter::Kind::Integer{range},
                                  "Optional: the window for the apps, in hours, from " +
                                      std::to_string(range.lowerBound) + " to " + std::to_string(range.upperBound) +
                                      "; " + std::to_string(Catalog::defaultPeriodHours) + " by default.")}},
            {});
        return ToolDefinition{
            .id = CapabilityID::getBatteryStatus,
            .effect = CapabilityEffect::readOnly,
            .resultKind = ResultSchemaV2::Kind::battery,
            .isEnabled = true,
            .rSkill = std::nullopt,
            .chat =
                ToolHostVariant{
                    .summary =
                        "Read-only: this Mac's battery \u2014 charge, charging state, time remaining, health and "
                        "cycle count \u2014 the apps that used the most energy over the last period_hours, and the "
                        "apps keeping the Mac or its display awake. An app's weight is its share of the energy "
                        "apps used, never watts or a share of the battery; the result says whether the list is "
                        "history or only a current reading. Each app has a suggested_action: quit (call "
                        "quit_apps), uninstall (call scan_applications) or none.",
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

// With app "Foo" and inFront " (1% of the time)" the text reads "uninstall Foo — barely in front
// (1% of the time) and not opened for months". No space is added before inFront, so it must bring
// its own; when it is empty the sentence still reads whole.
std::string GetBatteryStatusTool::Texts::uninstallOffer(std::string_view app, std::string_view inFront,
                                                        const CleanupToolNames& names) {
    return "Suggested next step: uninstall " + std::string(app) + " \u2014 barely in front" + std::string(inFront) +
           " and not opened for months; call " + names.name(CapabilityID::scanApplications) +
           " with it once the user agrees.";
}

// The app name goes in exactly as passed, so any quoting has to be done by the caller.
std::string GetBatteryStatusTool::Texts::keepsAwakeOffer(std::string_view app, const CleanupToolNames& names) {
    return "Suggested next step: quit " + std::string(app) +
           " \u2014 it keeps the Mac awake while not in front; call " + names.name(CapabilityID::quitApps) +
           " with it once the user agrees.";
}

// inFront needs its own leading space here too; a semicolon follows it directly, so it should not
// end in punctuation.
std::string GetBatteryStatusTool::Texts::backgroundOffer(std::string_view app, std::string_view inFront,
                                                         const CleanupToolNames& names) {
    return "Suggested next step: quit " + std::string(app) + " \u2014 it works in the background" +
           std::string(inFront) + "; call " + names.name(CapabilityID::quitApps) + " with it once the user agrees.";
}

} // namespace AgentAbilitiesCore
