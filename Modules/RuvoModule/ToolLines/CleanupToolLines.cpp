/*
 * Words the chat line of a clean-up scan from the call's parameters. The title and verbs are the
 * same for every capability; only the subject varies, looked up from the parameter texts through
 * the shared display name table.
 */
#include <RuvoModule/ToolLines/CleanupToolLines.hpp>

#include <RuvoModule/Cards/ToolDisplayNameTable.hpp>
#include <RuvoModule/Resources/RuvoModuleStrings.hpp>

#include <AgentAbilitiesCore/Catalog/SparrowickCapabilityCatalog.hpp>

namespace RuvoModule {

namespace Tool = RuvoModuleStrings::Chat::Tool;
namespace Catalog = AgentAbilitiesCore::SparrowickCapabilityCatalog;

std::string CleanupToolLines::title(const AgentAbilitiesCore::CapabilityID&) const {
    return Tool::ScanJunk::title();
}

ToolLine CleanupToolLines::line(const AgentAbilitiesCore::CapabilityID&,
                                const RuvoDomain::ToolParameters& parameters) const {
    auto subject =
        ToolDisplayNameTable::groupSubject(ToolDisplayNameTable::parameterTexts(parameters, Catalog::parameterGroups));
    // Categories are consulted only when the groups give no subject, so a call that carries both
    // is described by its groups.
    if (!subject) {
        subject = ToolDisplayNameTable::categorySubject(
            ToolDisplayNameTable::parameterTexts(parameters, Catalog::parameterCategories));
    }
    return {{Tool::Verb::checking(), Tool::Verb::checked(), Tool::Verb::Stopped::checking()}, std::move(*subject)};
}

} // namespace RuvoModule
