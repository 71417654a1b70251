/*
 * Builds two fixed manifest values, each on the first call of its function, and returns a
 * reference to the same object on every later call.
 */
#include <RSkillContractCore/CleanupManifestDescription.hpp>

#include <RSkillContractCore/RSkillIdentity.hpp>

#include <Platform/RSkillManifest/HostContract.hpp>

#include <string>

namespace RSkillContractCore {

const Platform::RSkillManifest::SemanticVersion& CleanupManifestDescription::minHostContract() {
    static const Platform::RSkillManifest::SemanticVersion version = Platform::RSkillManifest::HostContract::v1_6_0;
    return version;
}

const Platform::RSkillManifest::Manifest::HostDeclaration& ruvoHostDeclaration() {
    // The team comes from the identity constant, so the declared host and that constant cannot
    // drift apart.
    static const Platform::RSkillManifest::Manifest::HostDeclaration host{"com.dravix.assistant-macos.client-quorvi",
                                                                          std::string(RSkillIdentity::dravixTeamID)};
    return host;
}

} // namespace RSkillContractCore
