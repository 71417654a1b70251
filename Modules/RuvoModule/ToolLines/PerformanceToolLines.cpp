/*
 * Supplies a fixed title and line for the purgeable space scan. Neither the capability nor the
 * call's parameters are read, so every call gets the same wording.
 */
#include <RuvoModule/ToolLines/PerformanceToolLines.hpp>

#include <RuvoModule/Resources/RuvoModuleStrings.hpp>

namespace RuvoModule {

namespace Tool = RuvoModuleStrings::Chat::Tool;

std::string PerformanceToolLines::title(const AgentAbilitiesCore::CapabilityID&) const {
    return Tool::ScanPurgeableSpace::title();
}

ToolLine PerformanceToolLines::line(const AgentAbilitiesCore::CapabilityID&, const RuvoDomain::ToolParameters&) const {
    return {{Tool::Verb::checking(), Tool::Verb::checked(), Tool::Verb::Stopped::checking()},
            Tool::Subject::purgeableSpace()};
}

} // namespace RuvoModule
