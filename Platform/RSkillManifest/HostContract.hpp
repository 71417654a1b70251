#pragma once

#include <Platform/RSkillManifest/SemanticVersion.hpp>

namespace Platform::RSkillManifest {

/// The versions of the contract between a skill package and the agent hosts that load it.
struct HostContract {
    static constexpr SemanticVersion v1_6_0{1, 6, 0};
};

} // namespace Platform::RSkillManifest
