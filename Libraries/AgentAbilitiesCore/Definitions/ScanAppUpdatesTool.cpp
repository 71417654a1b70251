/*
 * Describes the scan for app updates to the skill host: what it reports, which updates come
 * selected, and that cleaning its result means installing them. It accepts an optional list of
 * apps and the permissions argument that other scans take too. The definition is built on the
 * first call and shared afterwards.
 */
#include <AgentAbilitiesCore/Definitions/ScanAppUpdatesTool.hpp>

#include <AgentAbilitiesCore/Catalog/SparrowickCapabilityCatalog.hpp>
#include <AgentAbilitiesCore/Definitions/ScanTool.hpp>
#include <AgentAbilitiesCore/Definitions/ScanToolSummaries.hpp>

namespace AgentAbilitiesCore {

namespace Catalog = SparrowickCapabilityCatalog;

// The speed is slow, to match the summary's warning that the scan asks the network and can take
// minutes; naming apps does not change it here. The trait list is empty, where the leftovers and
// applications scans have producesCardResults. There is no chat variant and no required argument,
// so a call without apps looks for every app's update.
const ToolDefinition& ScanAppUpdatesTool::definition() {
    // Unlike the other scans, its result is not shown as a card of items.
    static const ToolDefinition definition{
        CapabilityID::scanAppUpdates,
        CapabilityEffect::scans,
        ResultSchemaV2::Kind::scan,
        true,
        ScanTool::skillVariant(
            {std::string("Scan for the installed apps that have an update with Sparrowick's Updater: each with its "
                         "version, the new version, whether the update is important, and its source. It asks the "
                         "network in the background. It can take minutes. The updates Sparrowick can install are "
                         "selected; an App Store update can't be selected: the user installs it in the App Store. "
                         "Cleaning installs the selected updates. ")
                 .append(ScanToolSummaries::skillTail),
             CapabilitySchema(
                 {
                     {std::string(Catalog::parameterApps),
                      CapabilityParameter::stringArray(
                          1, Catalog::appsLimit,
                          "Optional: only the updates of these installed apps, each named as the user said it "
                          "(\"Rive\"), by bundle id, or by the path of a dropped app (\"/Applications/Rive.app\"). "
                          "Without it, every app's update.")},
                     {std::string(Catalog::parameterPermissionsAsked), ScanTool::permissionsAskedParameter()},
                 },
                 {}),
             {},
             false}),
        std::nullopt,
        {},
        {},
        ScanSpeed::slow()};
    return definition;
}

} // namespace AgentAbilitiesCore
