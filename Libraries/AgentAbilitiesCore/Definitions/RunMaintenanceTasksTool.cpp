/*
 * Describes the run of maintenance tasks to the skill host. The schema is made from the shared
 * list of task keys and the shared performance parameters, and the definition is built once and
 * returned by reference afterwards. The tasks are required, while the list id and the step pair
 * are optional.
 */
#include <AgentAbilitiesCore/Definitions/RunMaintenanceTasksTool.hpp>

#include <AgentAbilitiesCore/Catalog/PerformanceTaskKey.hpp>
#include <AgentAbilitiesCore/Catalog/SparrowickCapabilityCatalog.hpp>
#include <AgentAbilitiesCore/Definitions/PerformanceToolParameters.hpp>

#include <string>
#include <vector>

namespace AgentAbilitiesCore {

namespace Catalog = SparrowickCapabilityCatalog;

namespace {

ToolHostVariant skillVariant() {
    std::vector<std::string> tasks;
    // Taking the keys from the shared list means a task added there is offered here without a
    // change to this function.
    for (const auto task : allPerformanceTaskKeys) {
        tasks.emplace_back(Platform::Foundation::rawValue(task));
    }
    // The key strings are moved into the parameter, so tasks must not be read after this
    // statement.
    CapabilitySchema::Parameters parameters{
        {std::string(Catalog::parameterTasks),
         CapabilityParameter::oneOfArray(std::move(tasks), "The maintenance tasks to run, by key, in this order.")},
        {std::string(Catalog::parameterListID), PerformanceToolParameters::listID("runs")},
    };
    return {"Run maintenance tasks of Sparrowick's Performance module on this Mac, one by one, after Ruvo asks the "
            "user. Takes the tasks' keys. Returns each task's outcome, why a task failed, and the space freed.",
            CapabilitySchema(PerformanceToolParameters::withStepPair(std::move(parameters)),
                             {std::string(Catalog::parameterTasks)}),
            {},
            false};
}

} // namespace

const ToolDefinition& RunMaintenanceTasksTool::definition() {
    // Marked destructive although it runs tasks instead of removing named items. The values follow
    // the field order of ToolDefinition; the nullopt after the skill variant leaves the tool
    // without a chat variant.
    static const ToolDefinition definition{CapabilityID::runMaintenanceTasks,
                                           CapabilityEffect::destructive,
                                           ResultSchemaV2::Kind::performanceAction,
                                           true,
                                           skillVariant(),
                                           std::nullopt,
                                           {},
                                           {},
                                           ScanSpeed::quick()};
    return definition;
}

} // namespace AgentAbilitiesCore
