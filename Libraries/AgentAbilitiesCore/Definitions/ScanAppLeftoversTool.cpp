/*
 * Describes the scan for files of removed apps and for installers, and words what such a scan
 * leaves alone. The definition gives the skill host one schema for both categories, in which some
 * filters belong to one category only. Those pairings stand in the parameter descriptions, and the
 * refusal reasons in Texts word the ones for apps and files again, so a change to a pairing has to
 * reach both places. The remaining functions supply a fact and a line for the result of a scan.
 */
#include <AgentAbilitiesCore/Definitions/ScanAppLeftoversTool.hpp>

#include <AgentAbilitiesCore/Catalog/SparrowickCapabilityCatalog.hpp>
#include <AgentAbilitiesCore/Definitions/ScanToolSummaries.hpp>

namespace AgentAbilitiesCore {

namespace Catalog = SparrowickCapabilityCatalog;

namespace {
/// Most installer file names in "files".
constexpr std::int64_t maxInstallerFiles = 10;
} // namespace

const ToolDefinition& ScanAppLeftoversTool::definition() {
    // No parameter is required: the empty list after the map leaves every argument optional, and a
    // call without categories means both. Apps and kinds go with app_leftovers, files with
    // installers. The category and kind values come from the catalog, but their names are also
    // written out in the prose, which has to be edited by hand when a value changes. The literal
    // before skillTail ends in a space because append adds none.
    static const ToolDefinition definition{
        CapabilityID::scanAppLeftovers,
        CapabilityEffect::scans,
        ResultSchemaV2::Kind::scan,
        true,
        ScanTool::skillVariant(
            {std::string("Scan for app_leftovers and installers with Sparrowick's Applications module, both by "
                         "default: app_leftovers are the support files, caches and preferences of apps already "
                         "removed; installers are disk images, packages and app archives in Downloads and Desktop. It "
                         "scans in the background. ")
                 .append(ScanToolSummaries::skillTail),
             CapabilitySchema(
                 {
                     {std::string(Catalog::parameterCategories),
                      CapabilityParameter::oneOfArray(Catalog::strings(Catalog::appLeftoversCategories),
                                                      "Optional: app_leftovers, installers, or both (the default).")},
                     {std::string(Catalog::parameterApps),
                      CapabilityParameter::stringArray(
                          1, Catalog::appsLimit,
                          "Optional, with categories [\"app_leftovers\"] only: keep only these removed apps' "
                          "leftovers, each named as the user said it (\"Skype\") or by bundle id. The other removed "
                          "apps are scanned but left out, and the result says how much they left and which named apps "
                          "are still installed (an installed app has no leftovers).")},
                     {std::string(Catalog::parameterFiles),
                      CapabilityParameter::stringArray(
                          1, maxInstallerFiles,
                          "Optional, with categories [\"installers\"] only: keep only these installer files, by file "
                          "name as the user said it (\"Figma.dmg\", or \"Figma\"); every file with that name is kept. "
                          "The other installers are scanned but left out, and the result says how much they hold and "
                          "which kept files have no installed app (the user may still need them).")},
                     {std::string(Catalog::parameterKinds),
                      CapabilityParameter::oneOfArray(
                          Catalog::strings(Catalog::leftoverKinds),
                          "Optional, with categories [\"app_leftovers\"] only: select only these kinds of the removed "
                          "apps' files and leave the others; settings: the settings files (preferences). These are "
                          "not Broken Preferences, which are damaged settings of apps that are still installed "
                          "(scan_junk).")},
                     {std::string(Catalog::parameterPermissionsAsked), ScanTool::permissionsAskedParameter()},
                     {std::string(Catalog::parameterItems), ScanTool::itemsParameter()},
                 },
                 {}),
             {},
             false}),
        std::nullopt,
        {ToolTrait::producesCardResults},
        {},
        ScanSpeed::quick()};
    return definition;
}

const std::vector<ScanTool::Fact>& ScanAppLeftoversTool::Texts::facts() {
    // Static storage keeps the returned reference valid after the call, and the list is built only
    // once.
    static const std::vector<ScanTool::Fact> facts{
        ScanTool::Fact::stays("your installed apps", "installers", false),
    };
    return facts;
}

std::string ScanAppLeftoversTool::Texts::otherInstallersLine(std::string_view size, std::string_view files) {
    // The views are turned into strings first because a std::string_view can't simply be added to
    // a literal with +.
    return "Other installers \u2014 " + std::string(size) + " in " + std::string(files) +
           ", left out of this scan and never cleaned by it; a scan of installers without files covers them.";
}

} // namespace AgentAbilitiesCore
