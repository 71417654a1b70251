/*
 * Builds, on first use, the skill host's purgeable-space scan tool and the one warning printed
 * under its result. ScanTool::skillVariant extends the input schema, and ScanTool::Facts::rSkill
 * collects the warning.
 */
#include <AgentAbilitiesCore/Definitions/ScanPurgeableSpaceTool.hpp>

#include <AgentAbilitiesCore/Catalog/SparrowickCapabilityCatalog.hpp>
#include <AgentAbilitiesCore/Definitions/ScanToolSummaries.hpp>

namespace AgentAbilitiesCore {

namespace Catalog = SparrowickCapabilityCatalog;

const ToolDefinition& ScanPurgeableSpaceTool::definition() {
    // The chat slot is std::nullopt, so this definition offers the tool to the skill host only.
    // skillVariant adds step and steps beside permissions_asked; none of the three is required.
    static const ToolDefinition definition{
        CapabilityID::scanPurgeableSpace,
        CapabilityEffect::scans,
        ResultSchemaV2::Kind::scan,
        true,
        ScanTool::skillVariant(
            {std::string("Measure the startup disk's purgeable space: what macOS can reclaim on its own (local "
                         "snapshots, caches it manages). One row, selected, nothing to pick; clean_up asks macOS to "
                         "reclaim it, and macOS recreates it only when needed. ")
                 .append(ScanToolSummaries::skillTail),
             CapabilitySchema(
                 {{std::string(Catalog::parameterPermissionsAsked), ScanTool::permissionsAskedParameter()}}, {}),
             {},
             false}),
        std::nullopt,
        {ToolTrait::producesCardResults},
        {},
        ScanSpeed::quick()};
    return definition;
}

const std::vector<ScanTool::Fact>& ScanPurgeableSpaceTool::Texts::facts() {
    // The subject must equal the scan group's raw value exactly, or Facts::lines finds nothing for
    // that group.
    static const std::vector<ScanTool::Fact> facts{
        ScanTool::Fact::warning("Run asks macOS to free it now; macOS decides how much", "purgeable_space"),
    };
    return facts;
}

} // namespace AgentAbilitiesCore
