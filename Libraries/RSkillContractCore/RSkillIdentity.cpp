/*
 * Validates a host identity on construction, and defines its equality and hash over the same two
 * fields.
 */
#include <RSkillContractCore/RSkillIdentity.hpp>

#include <RSkillContractCore/RSkillContractError.hpp>

#include <Platform/Foundation/Hasher.hpp>
#include <Platform/Foundation/Unicode.hpp>

namespace RSkillContractCore {

RSkillIdentity::RSkillIdentity(std::string hostAppBundleID, std::string teamID)
    : hostAppBundleID_(std::move(hostAppBundleID)), teamID_(std::move(teamID)) {
    // The checks read the members because the parameters have already been moved from.
    // "com.example.app" passes; "com.example." and "com.example app" do not.
    if (hostAppBundleID_.empty() || hostAppBundleID_.ends_with('.') ||
        hostAppBundleID_.find(' ') != std::string::npos) {
        throw RSkillContractError::invalidValue("hostApp.bundleIdentifier", "not a bundle id");
    }
    // Runs second, so when both values are bad the error names the bundle identifier.
    if (teamID_.empty()) {
        throw RSkillContractError::invalidValue("hostApp.teamIdentifier", "must not be empty");
    }
}

bool operator==(const RSkillIdentity& a, const RSkillIdentity& b) {
    return Platform::Foundation::Unicode::equivalent(a.hostAppBundleID_, b.hostAppBundleID_) &&
           Platform::Foundation::Unicode::equivalent(a.teamID_, b.teamID_);
}

} // namespace RSkillContractCore

std::size_t
std::hash<RSkillContractCore::RSkillIdentity>::operator()(const RSkillContractCore::RSkillIdentity& identity) const {
    // Takes in the same fields as `operator==`; a field added to one belongs in the other, or
    // equal identities could hash differently.
    return Platform::Foundation::hashValues(identity.hostAppBundleID(), identity.teamID());
}
