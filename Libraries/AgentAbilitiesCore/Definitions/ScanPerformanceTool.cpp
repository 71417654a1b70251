/*
 * Builds the chat's definition of the Performance module's scan, which looks for maintenance tasks
 * to run and not for files to remove. The scan runs and ticks nothing; select_items ticks tasks in
 * the stored result, and clean_up runs them after the user confirms. The task names come from
 * chatTasks(), so the schema accepts the tasks meant for the chat.
 */
#include <AgentAbilitiesCore/Definitions/ScanPerformanceTool.hpp>

#include <AgentAbilitiesCore/Catalog/PerformanceTaskKey.hpp>
#include <AgentAbilitiesCore/Catalog/SparrowickCapabilityCatalog.hpp>
#include <AgentAbilitiesCore/Definitions/ScanTool.hpp>

#include <string>
#include <vector>

namespace AgentAbilitiesCore {

namespace Catalog = SparrowickCapabilityCatalog;

namespace {

// Keeps the order of chatTasks(), and an empty list there gives an empty list of accepted values.
std::vector<std::string> chatTaskNames() {
    std::vector<std::string> names;
    for (const auto task : chatTasks()) {
        // emplace_back constructs the std::string in place, which also works where the conversion
        // is explicit, as it is from a string_view.
        names.emplace_back(Platform::Foundation::rawValue(task));
    }
    return names;
}

} // namespace

const ToolDefinition& ScanPerformanceTool::definition() {
    // A task added to chatTasks() is accepted at once, but "for now the one task is
    // free_up_purgeable_space" and the explanation of the tasks are fixed prose and need the same
    // change by hand.
    static const ToolDefinition definition{
        CapabilityID::scanPerformance,
        CapabilityEffect::scans,
        ResultSchemaV2::Kind::scan,
        true,
        std::nullopt,
        ToolHostVariant{
            "Scan with Sparrowick's Performance module, in the background, for the maintenance tasks this Mac can "
            "run; for now the one task is free_up_purgeable_space. Runs nothing and ticks nothing. Returns a stored "
            "scan: its scan_id and what was found. select_items ticks the tasks to run. Only clean_up, after the user "
            "confirms on Sparrowick's card, runs the ticked tasks. A new Performance scan replaces the stored one.",
            CapabilitySchema(
                {
                    {std::string(Catalog::parameterTasks),
                     CapabilityParameter::oneOfArray(
                         chatTaskNames(),
                         "Optional: the tasks to scan for; without it every task. free_up_purgeable_space: the "
                         "startup disk's purgeable space \u2014 what macOS can reclaim on its own (local snapshots "
                         "and caches it manages), as macOS estimates it; macOS decides how much it frees.")},
                    {std::string(Catalog::parameterPermissionsAsked), ScanTool::permissionsAskedParameter()},
                },
                {}),
            {ToolTrait::startsWithNothingTicked},
            true},
        {ToolTrait::producesCardResults},
        {CapabilityID::scanPurgeableSpace},
        ScanSpeed::quick()};
    return definition;
}

} // namespace AgentAbilitiesCore
