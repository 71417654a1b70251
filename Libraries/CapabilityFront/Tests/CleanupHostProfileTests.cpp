/*
 * Checks the host profile's presets and the rules derived from a profile's parts. The
 * protected-apps test covers which bundle ids a filter may tick, along with equality, hashing and
 * the shared instance. The preset tests read back the values of the chat and skill profiles, then
 * build profiles that are nearly the chat's to see how servesChat and textHost are decided.
 */
#include <CapabilityFront/Cleanup/CleanupHostProfile.hpp>

#include <gtest/gtest.h>

#include <atomic>

namespace {

using namespace CapabilityFront;
using namespace AgentAbilitiesCore;

// The flag is decisive before the list is looked at: with it off, even the unlisted "com.b" is not
// ticked. With it on, a missing id and an unlisted id are ticked and a listed one is not. Matching
// is case-sensitive, so "com.Quorvi.DesktopClient" counts as unlisted.
TEST(CleanupHostProfileTests, FilterTicks) {
    const ProtectedApps none{false, {"com.a"}};
    const auto& skill = ProtectedApps::rSkill();
    struct Case {
        const ProtectedApps* apps;
        std::optional<std::string> bundleID;
        bool ticks;
    };
    const std::vector<Case> cases{
        {&none, std::nullopt, false},
        {&none, "com.b", false},
        {&skill, std::nullopt, true},
        {&skill, "com.quorvi.DesktopClient", false},
        {&skill, "com.dravix.assistant-macos.client-quorvi", false},
        {&skill, "com.Quorvi.DesktopClient", true},
        {&skill, "com.other", true},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.bundleID.value_or("(none)"));
        EXPECT_EQ(testCase.apps->filterTicks(testCase.bundleID), testCase.ticks);
    }
    // Writing out the flag and both ids pins the preset's content as well as its equality. Equal
    // values must also hash alike, or lookups in hashed containers would miss them.
    const ProtectedApps reordered{true, {"com.quorvi.DesktopClient", "com.dravix.assistant-macos.client-quorvi"}};
    EXPECT_EQ(reordered, skill);
    EXPECT_EQ(std::hash<ProtectedApps>{}(reordered), std::hash<ProtectedApps>{}(skill));
    EXPECT_NE((ProtectedApps{false, reordered.neverTickedBundleIDs}), skill);
    // Compares addresses, not values: repeated calls must return the same object.
    EXPECT_EQ(&ProtectedApps::rSkill(), &skill);
}

TEST(CleanupHostProfileTests, Presets) {
    // A format of its own makes "5 B" below proof that the profile uses the format it was given.
    const SizeFormat sizes{[](std::int64_t bytes) { return std::to_string(bytes) + " B"; }};
    const auto chat =
        CleanupHostProfile::inAppChat(nullptr, CleanupToolNames{"ruvo_"}, nullptr, std::nullopt, sizes, nullptr);
    EXPECT_EQ(chat.response(), CapabilityHost::inAppChat);
    EXPECT_EQ(chat.toolNames().prefix, "ruvo_");
    EXPECT_NE(chat.confirmation().cardPort(), nullptr);
    EXPECT_FALSE(chat.textBudget());
    EXPECT_FALSE(chat.showsHostCards());
    EXPECT_EQ(chat.scanFacts(), ScanTool::Facts::chat());
    EXPECT_FALSE(chat.protectedApps());
    EXPECT_EQ(chat.sizes().text(5), "5 B");
    EXPECT_EQ(chat.textHost(), ToolHost::chat);
    EXPECT_TRUE(chat.servesChat());

    const auto& skill = CleanupHostProfile::rSkill();
    // Without arguments the skill preset is one shared object too, which is why it can be held by
    // reference.
    EXPECT_EQ(&skill, &CleanupHostProfile::rSkill());
    EXPECT_EQ(skill.response(), CapabilityHost::rSkill);
    EXPECT_EQ(skill.toolNames(), CleanupToolNames::bare);
    EXPECT_TRUE(skill.confirmation().isHostAsks());
    EXPECT_FALSE(skill.fullDiskAccess());
    EXPECT_EQ(skill.textBudget(), 8192U);
    EXPECT_TRUE(skill.showsHostCards());
    EXPECT_EQ(skill.folderCards(), nullptr);
    EXPECT_EQ(skill.scanFacts(), ScanTool::Facts::rSkill());
    EXPECT_EQ(skill.protectedApps(), ProtectedApps::rSkill());
    EXPECT_EQ(skill.sizes().text(1'500'000), SizeText::bytes(1'500'000));
    EXPECT_EQ(skill.textHost(), ToolHost::rSkill);
    EXPECT_FALSE(skill.servesChat());

    // The callback captures this counter by reference, so the counter must outlive the profile.
    // Two isGranted calls must raise it to 2; a remembered answer would leave it at 1.
    std::atomic<int> asked{0};
    const auto withAccess = CleanupHostProfile::rSkill(CleanupHostProfile::FullDiskAccess{"Sparrowick", [&] {
                                                                                              ++asked;
                                                                                              return true;
                                                                                          }});
    ASSERT_TRUE(withAccess.fullDiskAccess());
    EXPECT_EQ(withAccess.fullDiskAccess()->app, "Sparrowick");
    EXPECT_TRUE(withAccess.fullDiskAccess()->isGranted());
    EXPECT_TRUE(withAccess.fullDiskAccess()->isGranted());
    EXPECT_EQ(asked, 2) << "asked afresh every time";
    // Passing disk access must leave the preset's other settings as they were; the budget and the
    // response stand for them.
    EXPECT_EQ(withAccess.textBudget(), skill.textBudget());
    EXPECT_EQ(withAccess.response(), skill.response());
}

TEST(CleanupHostProfileTests, OneFlagOffTheChatIsTheSkillHost) {
    const SizeFormat sizes{SizeText::bytes};
    // Each entry is one flag away from {true, false, false, false}. None serves the chat, yet the
    // first three still take the chat's texts, because textHost follows rulesInSkills alone and
    // only the last entry sets it.
    const std::vector<CapabilityHost> nearChat{{false, false, false, false},
                                               {true, true, false, false},
                                               {true, false, true, false},
                                               {true, false, false, true}};
    for (const auto& response : nearChat) {
        const CleanupHostProfile profile(response, CleanupToolNames::bare, CleanupHostProfile::Confirmation::hostAsks(),
                                         std::nullopt, std::nullopt, sizes, false, nullptr, std::nullopt, std::nullopt,
                                         nullptr);
        EXPECT_FALSE(profile.servesChat());
        EXPECT_EQ(profile.textHost(), response.rulesInSkills ? ToolHost::rSkill : ToolHost::chat);
    }
}

} // namespace
