#pragma once

#include <Platform/RSkillManifest/Manifest.hpp>
#include <Platform/RSkillManifest/SemanticVersion.hpp>

#include <string_view>

/// The fixed facts of the skill package that the manifest and the skill server share. Paths are relative to the
/// package root, with "/" as separator.
namespace RSkillContractCore::CleanupManifestDescription {

/// The skill server program.
inline constexpr std::string_view executable = "Contents/MacOS/sparrowick-rskill";
/// Where the topic rule files lie.
inline constexpr std::string_view resources = "Contents/Resources";
/// The rule file all topics share.
inline constexpr std::string_view sharedSkill = "Contents/Resources/skill-basics.md";
inline constexpr std::string_view icon = "Contents/Resources/icon.png";
inline constexpr std::string_view displayName = "Sparrowick";
/// The include alias the manifest declares for the skill.
inline constexpr std::string_view includeAlias = "sparrowick";

/// The lowest host contract the manifest declares: 1.6.0, copied once from the manifest library's constant.
[[nodiscard]] const Platform::RSkillManifest::SemanticVersion& minHostContract();

} // namespace RSkillContractCore::CleanupManifestDescription

namespace RSkillContractCore {

/// The one host the package declares: the assistant application, signed by the maker's team.
[[nodiscard]] const Platform::RSkillManifest::Manifest::HostDeclaration& ruvoHostDeclaration();

} // namespace RSkillContractCore
