#pragma once

#include <string>

namespace Platform::RSkillManifest {

/// The manifest of a skill package.
struct Manifest {
    /// An application that may host the skill: its bundle identifier and its code-signing team.
    struct HostDeclaration {
        std::string bundleIdentifier;
        std::string teamIdentifier;

        friend bool operator==(const HostDeclaration&, const HostDeclaration&) = default;
    };
};

} // namespace Platform::RSkillManifest
