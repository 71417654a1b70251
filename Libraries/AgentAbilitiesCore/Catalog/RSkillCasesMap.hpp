#pragma once

#include <AgentAbilitiesCore/Catalog/RSkillCase.hpp>

#include <vector>

namespace AgentAbilitiesCore {

/// The skill's worked examples, one per kind of request its topics cover.
struct RSkillCasesMap {
    RSkillCasesMap() = delete;

    /// The 29 cases, built once.
    [[nodiscard]] static const std::vector<RSkillCase>& all();
};

} // namespace AgentAbilitiesCore
