/*
 * Checks how a cleanup policy is rendered as Markdown, how a skill topic selects rules by the
 * tools they concern, how scans and slow scans are worded, and when a scan expires. A topic's
 * policy begins with its own sections and gains one of general rules and one of result rules, each
 * only if it has something to list. Much of this is compared with exact text, so a changed word,
 * blank line or order fails here. Absent and empty values are kept apart throughout, for titles,
 * tool sets and filters alike.
 */
#include <AgentAbilitiesCore/Definitions/CleanupPolicy.hpp>
#include <AgentAbilitiesCore/Definitions/CleanupScanLifetime.hpp>
#include <AgentAbilitiesCore/Definitions/CleanupSkillTopic.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

using namespace AgentAbilitiesCore;
using Tools = CleanupSkillRule::Tools;
using Platform::Foundation::Date;

namespace {

using Section = CleanupPolicy::Section;

TEST(CleanupPolicyTests, Rendering) {
    struct Case {
        const char* name;
        CleanupPolicy policy;
        std::string markdown;
    };
    // A heading, the introduction and each section are set apart by one blank line, but items
    // follow the lead lines directly. A section without items still keeps its heading. Numbers are
    // counted per section: x, y, z get 1 to 3, and the next section starts at 1 again. Even an
    // empty policy gives one line break.
    const Case cases[] = {
        {"empty", {}, "\n"},
        {"a title alone", {"T", {}, {}}, "# T\n\n"},
        {"no title, no introduction", {std::nullopt, {}, {{"Rules", {}, {"a", "b"}, false}}}, "## Rules\n\n- a\n- b\n"},
        {"introduction and two sections",
         {std::nullopt, {"Intro line.", "Second line."}, {{"One", {}, {"a"}, false}, {"Two", {}, {"b"}, false}}},
         "Intro line.\nSecond line.\n\n## One\n\n- a\n\n## Two\n\n- b\n"},
        {"numbering restarts in each numbered section",
         {std::nullopt,
          {},
          {{"Flow", {}, {"x", "y", "z"}, true}, {"Again", {}, {"p", "q"}, true}, {"Bullets", {}, {"r"}, false}}},
         "## Flow\n\n1. x\n2. y\n3. z\n\n## Again\n\n1. p\n2. q\n\n## Bullets\n\n- r\n"},
        {"a title, lead lines and an empty section",
         {"Title", {"Intro"}, {{"S", {"Lead one.", "Lead two."}, {"item"}, false}, {"Empty", {}, {}, false}}},
         "# Title\n\nIntro\n\n## S\n\nLead one.\nLead two.\n- item\n\n## Empty\n\n"},
        {"nothing escaped or trimmed",
         {std::nullopt, {"  *kept*  "}, {{"`code` → x", {}, {"**bold** — \"q\" …"}, false}}},
         "  *kept*  \n\n## `code` → x\n\n- **bold** — \"q\" …\n"},
        {"leading empty lines of the introduction dropped, later ones kept",
         {std::nullopt, {"", "", "Text", ""}, {}},
         "Text\n\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.policy.markdown(), c.markdown) << c.name;
    }
}

TEST(CleanupPolicyTests, ATopicListsTheRulesAboutItsToolsButNeverTheBasics) {
    // The rules differ only in the tools they are about: not stated, all, some shared with the
    // topic, none shared, and an empty set.
    const std::vector<CleanupSkillRule> general{
        {"absent", std::nullopt},
        {"every tool", CleanupPolicy::everySkillTool()},
        {"shares one", Tools{CapabilityID::cleanUp, CapabilityID::finishRun}},
        {"shares none", Tools{CapabilityID::finishRun}},
        {"empty about", Tools{}},
    };
    const std::vector<CleanupSkillRule> results{
        {"result shares one", Tools{CapabilityID::browseScan}},
        {"result every tool", CleanupPolicy::everySkillTool()},
    };
    EXPECT_TRUE(CleanupPolicy::belongsToBasics(general[0]));
    // A rule about every tool counts as basic, just like one that names no tools. Such rules are
    // left out of each topic, so that they are not repeated there.
    EXPECT_TRUE(CleanupPolicy::belongsToBasics(general[1]));
    EXPECT_FALSE(CleanupPolicy::belongsToBasics(general[2]));
    // An empty set is not the same as no set: the rule is not basic, and it shares a tool with no
    // topic either, so none of the policies below lists it.
    EXPECT_FALSE(CleanupPolicy::belongsToBasics(general[4]));

    const CleanupSkillTopic withScans{"cleanup",
                                      "d",
                                      {CapabilityID::scanJunk, CapabilityID::cleanUp, CapabilityID::browseScan},
                                      {std::nullopt, {"Intro"}, {{"Body", {}, {"b"}, false}}}};
    // The own section comes first, then the general rules, then the result rules. Of the general
    // rules only the third remains: the first two are basic, the fourth is about finishRun, which
    // this topic lacks, and the fifth is about nothing.
    const auto policy = withScans.policy(general, results);
    ASSERT_EQ(policy.sections.size(), 3U);
    EXPECT_EQ(policy.introduction, std::vector<std::string>{"Intro"});
    EXPECT_EQ(policy.sections[0], (Section{"Body", {}, {"b"}, false}));
    // The sentence about scans leads the rules and names scanJunk alone; browseScan and cleanUp
    // are not counted as scans.
    EXPECT_EQ(
        policy.sections[1],
        (Section{"Rules", {}, {CleanupPolicy::scansRule(std::vector{CapabilityID::scanJunk}), "shares one"}, false}));
    EXPECT_EQ(policy.sections[2], (Section{"After a result", {}, {"result shares one"}, false}));

    // One common tool is enough: both rules that mention finishRun are taken, even though one also
    // names cleanUp. With no scan in the topic the sentence about scans is missing.
    const CleanupSkillTopic withoutScans{"multi_step", "d", {CapabilityID::finishRun}, {}};
    const auto plain = withoutScans.policy(general, results);
    ASSERT_EQ(plain.sections.size(), 1U) << "no result rule about finish_run";
    EXPECT_EQ(plain.sections[0].items, (std::vector<std::string>{"shares one", "shares none"}));

    const CleanupSkillTopic unrelated{"folders", "d", {CapabilityID::getMacProfile}, {}};
    // No rule matches, so there is no section at all rather than a heading with nothing below it.
    EXPECT_TRUE(unrelated.policy(general, results).sections.empty());
    EXPECT_EQ(withoutScans.fileName(), "skill-multi_step.md");
    // The name of the basics file is a constant of its own and has to follow the pattern that
    // topics use for theirs.
    EXPECT_EQ("skill-" + std::string(CleanupPolicy::rSkillBasicsName) + ".md", CleanupPolicy::rSkillBasicsFileName);
}

TEST(CleanupPolicyTests, ScansRuleAndSlowScans) {
    // The part that ends every scans rule, whichever scans are listed.
    const std::string runAtOnce =
        "A scan removes nothing, so run it at once and never ask before it, also when it is slow; before a slow one "
        "that you call without `step`, say in one short sentence that it can take minutes.";
    EXPECT_EQ(CleanupPolicy::scansRule(std::vector{CapabilityID::scanJunk}),
              "The scans, one per kind of clutter: `scan_junk`. " + runAtOnce);
    // The sentence on slow scans stands between the list and the fixed ending, and it is left out
    // when no listed scan is slow, as with scan_junk alone above.
    EXPECT_EQ(CleanupPolicy::scansRule(
                  std::vector{CapabilityID::scanJunk, CapabilityID::scanDuplicates, CapabilityID::scanPurgeableSpace}),
              "The scans, one per kind of clutter: `scan_junk`, `scan_duplicates`, `scan_purgeable_space`. "
              "`scan_duplicates` is slow. " +
                  runAtOnce);
    // Scans are listed in the order given. Several slow ones take the plural and are joined by
    // commas with a final and; scan_applications is called slow only without apps.
    EXPECT_EQ(CleanupPolicy::scansRule(std::vector{CapabilityID::scanAppLeftovers, CapabilityID::scanApps32Bit,
                                                   CapabilityID::scanApplications, CapabilityID::scanAppUpdates}),
              "The scans, one per kind of clutter: `scan_app_leftovers`, `scan_apps_32bit`, `scan_applications`, "
              "`scan_app_updates`. `scan_apps_32bit`, `scan_applications` without `apps` and `scan_app_updates` are "
              "slow. " +
                  runAtOnce);

    struct Case {
        const char* name;
        // No value means no filter and names every slow scan, while an empty set allows none and
        // gives empty text.
        std::optional<Tools> filter;
        std::string sentence;
    };
    const Case cases[] = {
        {"scan_junk alone", Tools{CapabilityID::scanJunk}, ""},
        {"an empty set", Tools{}, ""},
        {"duplicates and junk", Tools{CapabilityID::scanDuplicates, CapabilityID::scanJunk},
         "`scan_duplicates` is slow."},
        {"a chat-only tool", Tools{CapabilityID::scanHeapView}, ""},
        {"no filter", std::nullopt,
         "`scan_apps_32bit`, `scan_applications` without `apps`, `scan_app_updates` and `scan_duplicates` are slow."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CleanupPolicy::slowScansSentence(c.filter), c.sentence) << c.name;
    }
    // The index refers to the case without a filter, so a case inserted before it would shift the
    // comparison.
    EXPECT_EQ(CleanupPolicy::slowScansSentence(), cases[4].sentence);
}

TEST(CleanupPolicyTests, ValuesCompareAndHashByEveryField) {
    const CleanupPolicy policy{std::nullopt, {"a"}, {{"S", {}, {"x"}, false}}};
    // Differs from the first policy in the numbering flag of one section and nothing else.
    auto numbered = policy;
    numbered.sections[0].isNumbered = true;
    const CleanupPolicy titled{"", {"a"}, {{"S", {}, {"x"}, false}}};
    // Four values go in and three stay: the repeated policy is merged, which needs both an equal
    // hash and equality, while the flag and the empty title keep the others apart.
    const std::unordered_set<CleanupPolicy> policies{policy, numbered, titled, policy};
    EXPECT_EQ(policies.size(), 3U);
    EXPECT_NE(policy, titled) << "an empty title is a title";

    const CleanupSkillRule absent{"t", std::nullopt};
    const CleanupSkillRule empty{"t", Tools{}};
    // The same distinction decides above whether a rule is basic, so equality must not blur it.
    EXPECT_NE(absent, empty);
    EXPECT_EQ(std::hash<CleanupSkillRule>{}(empty), std::hash<CleanupSkillRule>{}(CleanupSkillRule{"t", Tools{}}));
}

TEST(CleanupPolicyTests, AScanExpiresStrictlyAfterThirtyMinutes) {
    const auto scannedAt = Date::fromTimeIntervalSince1970(1'700'000'000);
    struct Case {
        double after;
        bool expired;
    };
    // The limit is 30 times 60, or 1800 seconds, and a scan of exactly that age is still valid;
    // half a second more ends it. A current time before the scan, as with -60, does not count as
    // expired.
    const Case cases[] = {{0, false}, {1799.9, false}, {1800, false}, {1800.5, true}, {86'400, true}, {-60, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(CleanupScanLifetime::hasExpired(
                      scannedAt, Date::fromTimeIntervalSince1970(scannedAt.timeIntervalSince1970() + c.after)),
                  c.expired)
            << c.after;
    }
    // The warning is reachable under two names, and both must give the same text.
    EXPECT_EQ(CleanupPolicy::localModelsWarning, ScanJunkTool::Texts::localModelsWarning);
}

} // namespace
