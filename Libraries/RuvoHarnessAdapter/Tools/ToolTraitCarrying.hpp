#pragma once

#include <AgentAbilitiesCore/Definitions/ToolTrait.hpp>

#include <unordered_set>

namespace RuvoHarnessAdapter {

/// A tool that knows the card and selection traits of its capability; the controlled tools find it by
/// `dynamic_cast` and hand the traits to the turn controller.
class ToolTraitCarrying {
public:
    virtual ~ToolTraitCarrying() = default;
    [[nodiscard]] virtual std::unordered_set<AgentAbilitiesCore::ToolTrait> traits() const = 0;
};

} // namespace RuvoHarnessAdapter
