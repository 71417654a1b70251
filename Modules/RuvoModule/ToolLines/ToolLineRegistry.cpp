/*
 * Builds two lookups in the constructor, capability to presenter and the set of hidden
 * capabilities, which the other methods then read. Presenters are shared pointers to const
 * objects, so registries built from the same list share them.
 */
#include <RuvoModule/ToolLines/ToolLineRegistry.hpp>

#include <RuvoModule/ToolLines/CleanupToolLines.hpp>
#include <RuvoModule/ToolLines/PerformanceToolLines.hpp>
#include <RuvoModule/ToolLines/SharedToolLines.hpp>

#include <AgentAbilitiesCore/Definitions/ToolTrait.hpp>

namespace RuvoModule {

using AgentAbilitiesCore::CapabilityID;

const std::vector<ToolLineRegistry::Presenter>& ToolLineRegistry::standardPresenters() {
    // Built on the first call, even when several threads arrive together, and returned by
    // reference afterwards.
    static const std::vector<Presenter> presenters{
        std::make_shared<const SharedToolLines>(std::vector{CapabilityID::browseScan, CapabilityID::selectItems}),
        std::make_shared<const PerformanceToolLines>(std::vector{CapabilityID::scanPerformance}),
        std::make_shared<const CleanupToolLines>(std::vector{CapabilityID::scanCleanup}),
    };
    return presenters;
}

ToolLineRegistry::ToolLineRegistry(const std::vector<Presenter>& presenters,
                                   const std::vector<AgentAbilitiesCore::CapabilityCatalog>& catalogs)
    : hidden_{CapabilityID::openFullDiskAccessSettings, CapabilityID::quitApps} {
    for (const auto& presenter : presenters) {
        if (!presenter) {
            continue;
        }
        for (const auto& capability : presenter->capabilities()) {
            // try_emplace leaves an entry that is already there alone, so the order of the list
            // decides.
            presenters_.try_emplace(capability, presenter);
        }
    }
    for (const auto& catalog : catalogs) {
        for (const auto& descriptor : catalog.enabledDescriptors()) {
            if (descriptor.traits.contains(AgentAbilitiesCore::ToolTrait::showsConfirmationCard)) {
                hidden_.insert(descriptor.id);
            }
        }
    }
}

const ToolLinePresenter* ToolLineRegistry::presenter(const CapabilityID& capability) const {
    const auto found = presenters_.find(capability);
    // The raw pointer does not own the presenter, so it must not outlive the shared pointers that
    // do.
    return found == presenters_.end() ? nullptr : found->second.get();
}

} // namespace RuvoModule
