/*
 * Words the rows of the scan-result tools by one test on the capability, with no check against the
 * list from capabilities(), so a capability outside that list gets the scan words.
 */
#include <RuvoModule/ToolLines/SharedToolLines.hpp>

#include <RuvoModule/Resources/RuvoModuleStrings.hpp>

namespace RuvoModule {

namespace Tool = RuvoModuleStrings::Chat::Tool;

std::string SharedToolLines::title(const AgentAbilitiesCore::CapabilityID& capability) const {
    return capability == AgentAbilitiesCore::CapabilityID::selectItems ? Tool::SelectItems::title()
                                                                       : Tool::BrowseScan::title();
}

ToolLine SharedToolLines::line(const AgentAbilitiesCore::CapabilityID& capability,
                               const RuvoDomain::ToolParameters&) const {
    if (capability == AgentAbilitiesCore::CapabilityID::selectItems) {
        // The null last field means that this action carries no phrase for a stopped call.
        return {{Tool::Verb::updating(), Tool::Verb::updated(), std::nullopt}, Tool::Subject::selection()};
    }
    return {{Tool::Verb::reviewing(), Tool::Verb::reviewed(), std::nullopt}, Tool::Subject::scan()};
}

} // namespace RuvoModule
