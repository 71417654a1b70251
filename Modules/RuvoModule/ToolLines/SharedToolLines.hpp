#pragma once

#include <RuvoModule/ToolLines/ToolLinePresenter.hpp>

#include <string>
#include <utility>
#include <vector>

namespace RuvoModule {

/// The lines of the scan-result tools: updating the selection for `select_items`, reviewing the scan for any other
/// capability. Parameters are not read.
class SharedToolLines final : public ToolLinePresenter {
public:
    explicit SharedToolLines(std::vector<AgentAbilitiesCore::CapabilityID> capabilities)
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
