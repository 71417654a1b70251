#pragma once

#include <RuvoModule/ToolLines/ToolLinePresenter.hpp>

#include <string>
#include <utility>
#include <vector>

namespace RuvoModule {

/// The line of the clean-up scan: checking what the call's "groups" name, or else what its "categories" name.
class CleanupToolLines final : public ToolLinePresenter {
public:
    explicit CleanupToolLines(std::vector<AgentAbilitiesCore::CapabilityID> capabilities)
        : capabilities_(std::move(capabilities)) {}

    [[nodiscard]] const std::vector<AgentAbilitiesCore::CapabilityID>& capabilities() const override {
        return capabilities_;
    }
    [[nodiscard]] std::string title(const AgentAbilitiesCore::CapabilityID& capability) const override;
    [[nodiscard]] ToolLine line(const AgentAbilitiesCore::CapabilityID& capability,
                                const RuvoDomain::ToolParameters& parameters) const override;

private:
    std::vector<AgentAbilitiesCore::CapabilityID> capabilities_;
};

} // namespace RuvoModule
