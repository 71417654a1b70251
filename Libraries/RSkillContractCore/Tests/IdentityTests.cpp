/*
 * Checks which host and team identifiers make an identity, how identities compare, and the fixed
 * facts of the package. The first test runs a table in which a row without a description must
 * construct and any other row must throw exactly that text. The last test pins paths, names and
 * the host declaration as literals, so changing one of those constants requires a deliberate
 * change here.
 */
#include <RSkillContractCore/CleanupManifestDescription.hpp>
#include <RSkillContractCore/RSkillContractError.hpp>
#include <RSkillContractCore/RSkillIdentity.hpp>

#include <Platform/RSkillManifest/HostContract.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace RSkillContractCore;

namespace {

TEST(IdentityTests, ChecksInOrderStoppingAtTheFirst) {
    const std::string host = "com.example.rskill-template-host";
    const std::string team(RSkillIdentity::dravixTeamID);
    struct Case {
        std::string name;
        std::string bundleID;
        std::string teamID;
        std::optional<std::string> description;
    };
    const std::string bundleError = "Invalid hostApp.bundleIdentifier: not a bundle id";
    const std::string teamError = "Invalid hostApp.teamIdentifier: must not be empty";
    // The two rows with a bad bundle identifier and an empty team expect the bundle error, which
    // shows that the bundle is checked first. The last three rows show how little is checked: a
    // tab, an identifier without a dot and a team in lower case with spaces all pass.
    const Case cases[] = {
        {"template host", host, team, std::nullopt},
        {"empty bundle id", "", team, bundleError},
        {"empty bundle and team", "", "", bundleError},
        {"trailing dot", host + ".", team, bundleError},
        {"blank for the first dot", "com example.rskill-template-host", team, bundleError},
        {"blank with an empty team", "com example", "", bundleError},
        {"empty team", host, "", teamError},
        {"tab", "com\texample", team, std::nullopt},
        {"no dot at all", "localhost", "X", std::nullopt},
        {"any team text", host, "lower case team", std::nullopt},
    };
    for (const auto& c : cases) {
        try {
            const RSkillIdentity identity(c.bundleID, c.teamID);
            // Reached only when the constructor did not throw, so a row that expects an error
            // fails here.
            EXPECT_FALSE(c.description) << c.name;
            EXPECT_EQ(identity.hostAppBundleID(), c.bundleID) << c.name;
            EXPECT_EQ(identity.teamID(), c.teamID) << c.name;
        } catch (const RSkillContractError& error) {
            // An unexpected error ends the test with its text, before the empty optional would be
            // read.
            ASSERT_TRUE(c.description) << c.name << ": " << error.description();
            EXPECT_EQ(error.description(), *c.description) << c.name;
        }
    }
    EXPECT_EQ(RSkillIdentity(host, team).rSkillID(), "com.example.rskill-template-host.RSkill");
}

TEST(IdentityTests, EqualIdentitiesHashAlike) {
    const RSkillIdentity a("com.example.a", "TEAM");
    EXPECT_EQ(a, RSkillIdentity("com.example.a", "TEAM"));
    // Equal identities must hash alike, or a lookup in an unordered container could miss one that
    // is present.
    EXPECT_EQ(std::hash<RSkillIdentity>{}(a), std::hash<RSkillIdentity>{}(RSkillIdentity("com.example.a", "TEAM")));
    EXPECT_NE(a, RSkillIdentity("com.example.b", "TEAM"));
    EXPECT_NE(a, RSkillIdentity("com.example.a", "TEAM2"));
}

TEST(IdentityTests, PackageFacts) {
    // The length and the character ranges catch a slip in the constant, such as a lower-case
    // letter or a stray space.
    EXPECT_EQ(RSkillIdentity::dravixTeamID.size(), 10U);
    for (const char c : RSkillIdentity::dravixTeamID) {
        EXPECT_TRUE((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) << c;
    }
    namespace Description = CleanupManifestDescription;
    EXPECT_EQ(Description::executable, "Contents/MacOS/sparrowick-rskill");
    EXPECT_EQ(Description::resources, "Contents/Resources");
    EXPECT_EQ(Description::sharedSkill, "Contents/Resources/skill-basics.md");
    EXPECT_EQ(Description::icon, "Contents/Resources/icon.png");
    EXPECT_EQ(Description::displayName, "Sparrowick");
    EXPECT_EQ(Description::includeAlias, "sparrowick");
    // The contract version is checked both as a constant and as text, so neither can drift from
    // the other.
    EXPECT_EQ(Description::minHostContract(), Platform::RSkillManifest::HostContract::v1_6_0);
    EXPECT_EQ(Description::minHostContract().description(), "1.6.0");

    const auto& host = ruvoHostDeclaration();
    EXPECT_EQ(host.bundleIdentifier, "com.dravix.assistant-macos.client-quorvi");
    // The declared host must carry the same team as the constant, since the two are defined
    // separately.
    EXPECT_EQ(host.teamIdentifier, RSkillIdentity::dravixTeamID);
}

} // namespace
