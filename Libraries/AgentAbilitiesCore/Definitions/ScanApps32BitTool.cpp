/*
 * Builds the definition with which the skill host offers the scan for 32-bit apps, kept in one
 * static object that callers share by reference.
 */
#include <AgentAbilitiesCore/Definitions/ScanApps32BitTool.hpp>

#include <AgentAbilitiesCore/Catalog/SparrowickCapabilityCatalog.hpp>
#include <AgentAbilitiesCore/Definitions/ScanTool.hpp>
#include <AgentAbilitiesCore/Definitions/ScanToolSummaries.hpp>

namespace AgentAbilitiesCore {

namespace Catalog = SparrowickCapabilityCatalog;

const ToolDefinition& ScanApps32BitTool::definition() {
    // The skill variant is filled and the chat's place holds std::nullopt, so this definition
    // gives the chat nothing to offer. The summary's literal ends in a space because skillTail is
    // appended straight after it. ScanSpeed::slow() agrees with the words "It can take minutes";
    // change the two together.
    static const ToolDefinition definition{
        CapabilityID::scanApps32Bit,
        CapabilityEffect::scans,
        ResultSchemaV2::Kind::scan,
        true,
        ScanTool::skillVariant(
            {std::string("Scan for 32-bit apps, apps that can't run on this Mac, with Sparrowick's Applications "
                         "module. It checks every installed app in the background. It can take minutes. Removing one "
                         "moves the app and its files to the Trash. ")
                 .append(ScanToolSummaries::skillTail),
             CapabilitySchema(
                 {
                     {std::string(Catalog::parameterPermissionsAsked), ScanTool::permissionsAskedParameter()},
                     {std::string(Catalog::parameterItems), ScanTool::itemsParameter()},
                 },
                 {}),
             {},
             false}),
        std::nullopt,
        {ToolTrait::producesCardResults},
        {},
        ScanSpeed::slow()};
    return definition;
}

} // namespace AgentAbilitiesCore
