#pragma once

#include <RuvoModule/ToolLines/ToolLine.hpp>

#include <AgentAbilitiesCore/Catalog/CapabilityID.hpp>

#include <RuvoDomain/Turn/ToolParameterValue.hpp>

#include <string>
#include <vector>

namespace RuvoModule {

/// Words the progress rows of some capabilities from the call's parameters.
class ToolLinePresenter {
public:
    virtual ~ToolLinePresenter() = default;

    /// The capabilities it presents.
    [[nodiscard]] virtual const std::vector<AgentAbilitiesCore::CapabilityID>& capabilities() const = 0;
    /// The tool's title text.
    [[nodiscard]] virtual std::string title(const AgentAbilitiesCore::CapabilityID& capability) const = 0;
    [[nodiscard]] virtual ToolLine line(const AgentAbilitiesCore::CapabilityID& capability,
                                        const RuvoDomain::ToolParameters& parameters) const = 0;
};

} // namespace RuvoModule
