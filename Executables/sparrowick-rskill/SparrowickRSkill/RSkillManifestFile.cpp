/*
 * Builds a manifest from a fixed host and version, then renders it with those values exchanged for
 * placeholder names.
 */
#include <SparrowickRSkill/RSkillManifestFile.hpp>

#include <SparrowickRSkill/CapabilityManifest.hpp>

#include <Platform/RSkillManifest/ManifestTemplate.hpp>

namespace SparrowickRSkill {

namespace {

// Serves both as the manifest's version and as a key of `placeholders`; the two must agree for the
// version to be replaced.
constexpr Platform::RSkillManifest::SemanticVersion templateVersion{9, 9, 9};

} // namespace

std::map<std::string, std::string, std::less<>> RSkillManifestFile::placeholders() {
    return {
        {std::string(templateHost) + ".RSkill", "SPW_RSKILL_BUNDLE_IDENTIFIER"},
        {templateHost, "SPW_RSKILL_HOST_BUNDLE_IDENTIFIER"},
        {templateVersion.description(), "SPW_RSKILL_VERSION"},
    };
}

std::string RSkillManifestFile::renderTemplate() {
    const RSkillContractCore::RSkillIdentity identity(templateHost,
                                                      std::string(RSkillContractCore::RSkillIdentity::dravixTeamID));
    const auto manifest = CapabilityManifest::make(identity, templateVersion);
    return Platform::RSkillManifest::ManifestTemplate::render(manifest, placeholders());
}

} // namespace SparrowickRSkill
