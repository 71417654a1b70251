/*
 * Builds the sentences that report a performance run or removal: how many items completed, why one
 * did not, and how to repeat the call for those that need the helper. Each function works from its
 * arguments alone and keeps no state. Lists of names go through one joining helper, so they read
 * alike.
 */
#include <AgentAbilitiesCore/Definitions/PerformanceActionTexts.hpp>

#include <AgentAbilitiesCore/Catalog/SparrowickCapabilityCatalog.hpp>

namespace AgentAbilitiesCore {

namespace {

// Joins with a comma and a space: "a" and "b" give "a, b", and an empty span gives an empty
// string.
std::string joinedTexts(std::span<const std::string> parts) {
    std::string text;
    for (const auto& part : parts) {
        // The separator depends on the text so far, not on an index, so an empty first part leaves
        // no leading comma.
        text.append(text.empty() ? "" : ", ").append(part);
    }
    return text;
}

} // namespace

std::string PerformanceActionTexts::reason(ResultSchemaV2::PerformanceAction::Reason::Kind kind,
                                           std::span<const std::string> names) {
    using Kind = ResultSchemaV2::PerformanceAction::Reason::Kind;
    switch (kind) {
    case Kind::helperNotAllowed:
        return "needs Sparrowick's helper";
    case Kind::noPermission:
        return "needs Full Disk Access for Ruvo";
    case Kind::appsOpen:
        // Without names the joined form would have no subject, hence the general wording.
        return names.empty() ? "an app is open" : joinedTexts(names) + " must be quit first";
    case Kind::notApplicable:
        return "does not apply to this Mac";
    case Kind::notFound:
        return "not found";
    case Kind::timedOut:
        return "timed out";
    case Kind::unknown:
        return "failed";
    }
    // Reached when no case matches; it reads the same as unknown.
    return "failed";
}

std::string PerformanceActionTexts::countLine(std::int64_t done, std::int64_t asked, ResultSchemaV2::Done::Kind kind) {
    using Kind = ResultSchemaV2::Done::Kind;
    std::string_view noun = "apps";
    switch (kind) {
    case Kind::app:
        noun = "apps";
        break;
    case Kind::maintenanceTask:
        noun = "maintenance tasks";
        break;
    case Kind::loginItem:
        noun = "login items";
        break;
    case Kind::backgroundItem:
        noun = "background items";
        break;
    }
    // Only tasks are run, the other kinds are removed. The noun stays plural for any count: app
    // with 1 of 1 gives "Removed 1 of 1 apps."
    const std::string_view verb = kind == Kind::maintenanceTask ? "Ran" : "Removed";
    return std::string(verb) + " " + std::to_string(done) + " of " + std::to_string(asked) + " " + std::string(noun) +
           ".";
}

std::string PerformanceActionTexts::helperNotAllowed(const CapabilityID& tool, std::span<const std::string> needing,
                                                     const std::optional<std::vector<std::string>>& onlyIDs) {
    namespace Catalog = SparrowickCapabilityCatalog;
    std::string arguments = "the same arguments";
    // A present but empty list also takes this branch, so a caller passes nullopt to mean the same
    // arguments.
    if (onlyIDs) {
        const auto parameter =
            tool == CapabilityID::runMaintenanceTasks ? Catalog::parameterTasks : Catalog::parameterItemIDs;
        // A narrowed retry is no longer the selection of the shown list, so the text rules out the
        // list id.
        arguments = "only these `" + std::string(parameter) + "`: " + joinedTexts(*onlyIDs) + ", and no `" +
                    std::string(Catalog::parameterListID) + "`";
    }
    return std::string(helperNotAllowedLead) + " " + joinedTexts(needing) + ". Once it is allowed, call `" +
           tool.rawValue() + "` again with " + arguments + ".";
}

} // namespace AgentAbilitiesCore
