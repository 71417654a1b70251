/*
 * Ties a list of capabilities, fixed at construction, to one presenter that words their progress
 * rows.
 */
#pragma once

#include <RuvoModule/ToolLines/ToolLinePresenter.hpp>

#include <string>
#include <utility>
#include <vector>

namespace RuvoModule {

/// The line of the purgeable-space scan: checking purgeable space, whatever the capability and parameters.
class PerformanceToolLines final : public ToolLinePresenter {
public:
    // Takes the list by value and moves it in, so a temporary list is not copied.
    explicit PerformanceToolLines(std::vector<AgentAbilitiesCore::CapabilityID> capabilities)
        : capabilities_(std::move(capabilities)) {}

    // The reference points into this object and must not be used after it is gone.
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
