/*
 * Answers a tool call with a canned example in place of a worker's result. `handle` narrows the
 * tool name step by step: to a capability id, to its catalog descriptor, to the example that
 * `example` picks for it, and to that example's data. The first step that yields nothing ends the
 * call with the same "unavailable" failure. The class keeps no state of its own, so one call does
 * not affect the next.
 */
#include <SparrowickRSkill/ValidationFixtureHandling.hpp>

#include <SparrowickRSkill/ToolCallOutcomes.hpp>

#include <AgentAbilitiesCore/Catalog/SparrowickCapabilityCatalog.hpp>
#include <AgentAbilitiesCore/ResultSchema/ResultSchemaResources.hpp>

#include <algorithm>

namespace SparrowickRSkill {

using AgentAbilitiesCore::CapabilityID;
using Kind = AgentAbilitiesCore::ResultSchemaV2::Kind;
using Platform::SkillServer::ToolCallOutcome;

std::optional<ValidationFixtureHandling::Example>
ValidationFixtureHandling::example(const AgentAbilitiesCore::CapabilityDescriptor& descriptor) {
    // Tested before the switch, which dereferences the optional; a capability without a result
    // kind has no example.
    if (!descriptor.resultKind) {
        return std::nullopt;
    }
    switch (*descriptor.resultKind) {
    case Kind::scan:
        // The result kind alone cannot tell these apart, so the id decides: `selectItems` gets
        // "select.after-deselect", any other capability of kind `scan` gets "scan.found".
        if (descriptor.id == CapabilityID::selectItems) {
            return Example{"select.after-deselect",
                           "Example selection: one row unticked. Nothing on this Mac changed."};
        }
        return Example{"scan.found", "Example scan result. Nothing was scanned on this Mac."};
    case Kind::level:
        return Example{"level.categories", "Example level: the categories of the example scan."};
    case Kind::clean:
        return Example{"clean.succeeded", "Example clean: nothing was removed from this Mac."};
    case Kind::status:
        return Example{"status.enabled", "Example status: Sparrowick is running and Ruvo may use it."};
    case Kind::diskSpace:
        return Example{"disk-space", "Example disk space of the startup disk."};
    case Kind::folders:
        return Example{"folders", "Example folders: five folder references as the folder index answers them."};
    case Kind::profile:
        return Example{
            "profile",
            "Example profile: the home folder by kind of folder, with the cleanup cases ranked for this Mac."};
    case Kind::dormantSpace:
        return Example{"dormant-space",
                       "Example dormant space: the largest folders of the home folder that stay untouched."};
    case Kind::recentChanges:
        return Example{"recent-changes",
                       "Example recent changes: where data was written in the home folder in the last 7 days."};
    case Kind::appFootprint:
        return Example{"app-footprint",
                       "Example app footprint: the space of the home folder grouped by the app that owns it."};
    case Kind::message:
        return Example{"message", "Example message: nothing was opened on this Mac."};
    case Kind::run:
        return Example{"run", "Example run: what the steps of a request in steps did."};
    case Kind::performance:
        return Example{"performance.maintenance", "Example performance list: nothing on this Mac was read."};
    case Kind::performanceAction:
        return Example{"performance-action.succeeded", "Example performance action: nothing on this Mac changed."};
    // These kinds have no example, so `handle` answers "unavailable" for them. With no default
    // label, a compiler that warns about unhandled enumerators can point out a newly added kind.
    case Kind::error:
    case Kind::folderCard:
    case Kind::battery:
        break;
    }
    return std::nullopt;
}

ToolCallOutcome ValidationFixtureHandling::handle(const std::string& toolName, std::string_view /*arguments*/,
                                                  const Platform::SkillServer::ToolCallContext& context) const {
    const auto unavailable = [&] {
        return ToolCallOutcomes::outcome(
            CleanupLinkCore::BridgeInvocationResult::failure("unavailable", toolName + " has no example result."));
    };
    const auto id = CapabilityID::make(toolName);
    if (!id) {
        return unavailable();
    }
    const auto catalog = AgentAbilitiesCore::SparrowickCapabilityCatalog::v1();
    // The descriptor may point into `catalog`, so keep that local alive for as long as the pointer
    // is used.
    const auto* descriptor = catalog.descriptor(*id);
    if (!descriptor) {
        return unavailable();
    }
    const auto found = example(*descriptor);
    if (!found) {
        return unavailable();
    }
    // The name picked above is the lookup key here: changing it in `example` without a matching
    // resource turns the tool's answer into "unavailable".
    const auto data = AgentAbilitiesCore::ResultSchemaV2::exampleData(found->name);
    if (!data) {
        return unavailable();
    }
    const auto scans = CapabilityID::scans();
    // Progress is reported only for scan capabilities and only when the caller supplied a sink,
    // hence the null test first. It goes straight to 1.0, as there is no work to measure.
    if (context.progress && std::ranges::find(scans, *id) != scans.end()) {
        context.progress->begin(toolName, false)->update(1.0);
    }
    return ToolCallOutcome{found->text, data->string(), false};
}

} // namespace SparrowickRSkill
