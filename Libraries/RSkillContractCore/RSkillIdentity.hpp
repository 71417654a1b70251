#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace RSkillContractCore {

/// Who a skill package belongs to: the bundle identifier of the host application it lies in and that
/// application's code-signing team. Texts compare as Unicode text; it has no JSON form.
class RSkillIdentity {
public:
    /// The maker's code-signing team identifier.
    static constexpr std::string_view dravixTeamID = "K7DRV4X2QM";

    /// Throws `RSkillContractError`: "hostApp.bundleIdentifier" "not a bundle id" for an empty identifier, one that
    /// ends with "." or holds a space; then "hostApp.teamIdentifier" "must not be empty". Nothing else is checked.
    RSkillIdentity(std::string hostAppBundleID, std::string teamID);

    [[nodiscard]] const std::string& hostAppBundleID() const noexcept { return hostAppBundleID_; }
    [[nodiscard]] const std::string& teamID() const noexcept { return teamID_; }
    /// The package's identifier: the host bundle identifier followed by ".RSkill".
    [[nodiscard]] std::string rSkillID() const { return hostAppBundleID_ + ".RSkill"; }

    friend bool operator==(const RSkillIdentity& a, const RSkillIdentity& b);

private:
    std::string hostAppBundleID_;
    std::string teamID_;
};

} // namespace RSkillContractCore

template <> struct std::hash<RSkillContractCore::RSkillIdentity> {
    std::size_t operator()(const RSkillContractCore::RSkillIdentity& identity) const;
};
