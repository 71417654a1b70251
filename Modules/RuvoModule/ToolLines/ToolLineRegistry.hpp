#pragma once

#include <RuvoModule/ToolLines/ToolLinePresenter.hpp>

#include <AgentAbilitiesCore/Catalog/CapabilityCatalog.hpp>
#include <AgentAbilitiesCore/Catalog/CapabilityID.hpp>

#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace RuvoModule {

/// The line presenters of the chat's capabilities, and the capabilities whose progress lines a card replaces.
class ToolLineRegistry {
public:
    using Presenter = std::shared_ptr<const ToolLinePresenter>;

    /// The chat's presenters, built once: `SharedToolLines` [browse_scan, select_items], `PerformanceToolLines`
    /// [scan_performance], `CleanupToolLines` [scan_cleanup].
    [[nodiscard]] static const std::vector<Presenter>& standardPresenters();

    /// A capability named by several presenters keeps the first. `hidden` holds open_full_disk_access_settings,
    /// quit_apps and every capability that some catalog enables with the `showsConfirmationCard` trait.
    ToolLineRegistry(const std::vector<Presenter>& presenters,
                     const std::vector<AgentAbilitiesCore::CapabilityCatalog>& catalogs);

    [[nodiscard]] const std::unordered_map<AgentAbilitiesCore::CapabilityID, Presenter>& presenters() const {
        return presenters_;
    }
    /// Capabilities whose work a card shows: their lines are left out unless they fail.
    [[nodiscard]] const std::unordered_set<AgentAbilitiesCore::CapabilityID>& hidden() const { return hidden_; }

    /// The presenter of `capability`, null when it has none.
    [[nodiscard]] const ToolLinePresenter* presenter(const AgentAbilitiesCore::CapabilityID& capability) const;

private:
    std::unordered_map<AgentAbilitiesCore::CapabilityID, Presenter> presenters_;
    std::unordered_set<AgentAbilitiesCore::CapabilityID> hidden_;
};

} // namespace RuvoModule
