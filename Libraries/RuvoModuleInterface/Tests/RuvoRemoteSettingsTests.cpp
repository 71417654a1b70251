/*
 * Checks value equality, how present values are laid over a turn policy, how seconds become a
 * duration, and which tool names a disabled entry covers. Settings that a test alters start from
 * plain(), which is first shown equal to builtIn(), so a later difference can only come from the
 * change made. The longer checks are tables walked by a loop, with the row's name or input
 * streamed into the failure message.
 */
#include <RuvoModuleInterface/RuvoRemoteSettings.hpp>

#include <gtest/gtest.h>

#include <cmath>

namespace RuvoModuleInterface {
namespace {

using Platform::Concurrency::Duration;
using RuvoDomain::TurnPolicy;

// Fields not named here keep their defaults. The tests rely on those defaults counting as absent:
// applying the equal builtIn() must return a policy unchanged.
RuvoRemoteSettings plain() {
    return RuvoRemoteSettings{.disabledTools = {},
                              .disabledWorkflows = {},
                              .sendsTelemetry = false,
                              .sendsChatText = false,
                              .showsFeedback = false};
}

TEST(RuvoRemoteSettings, EqualityComparesEveryField) {
    EXPECT_EQ(RuvoRemoteSettings::builtIn(), plain());
    EXPECT_EQ(&RuvoRemoteSettings::builtIn(), &RuvoRemoteSettings::builtIn());

    // The same two names go in in opposite order, and insertion order must not affect equality.
    auto ab = plain();
    ab.disabledTools.insert("a");
    ab.disabledTools.insert("b");
    auto ba = plain();
    ba.disabledTools.insert("b");
    ba.disabledTools.insert("a");
    EXPECT_EQ(ab, ba);

    struct Case {
        const char* name;
        void (*change)(RuvoRemoteSettings&);
    };
    // Each row changes one field, so an equality that skipped it fails under that field's name. A
    // field added to the settings needs a row here, because the loop can't notice a missing one.
    const Case differences[] = {
        {"disabledTools", [](RuvoRemoteSettings& s) { s.disabledTools.insert("scan_junk"); }},
        {"disabledWorkflows", [](RuvoRemoteSettings& s) { s.disabledWorkflows.insert("cleanup"); }},
        {"maxSteps", [](RuvoRemoteSettings& s) { s.maxSteps = 3; }},
        {"modelTimeLimitSeconds", [](RuvoRemoteSettings& s) { s.modelTimeLimitSeconds = 1.5; }},
        {"readOnlyToolTimeLimitSeconds", [](RuvoRemoteSettings& s) { s.readOnlyToolTimeLimitSeconds = 2; }},
        {"tokenBudget", [](RuvoRemoteSettings& s) { s.tokenBudget = 1000; }},
        {"holdsCardForText", [](RuvoRemoteSettings& s) { s.holdsCardForText = false; }},
        {"holdsCardForSelection", [](RuvoRemoteSettings& s) { s.holdsCardForSelection = true; }},
        {"model", [](RuvoRemoteSettings& s) { s.model = "large"; }},
        {"sendsTelemetry", [](RuvoRemoteSettings& s) { s.sendsTelemetry = true; }},
        {"sendsChatText", [](RuvoRemoteSettings& s) { s.sendsChatText = true; }},
        {"chatTextLimit", [](RuvoRemoteSettings& s) { s.chatTextLimit = 200; }},
        {"showsFeedback", [](RuvoRemoteSettings& s) { s.showsFeedback = true; }},
    };
    for (const Case& c : differences) {
        auto changed = plain();
        c.change(changed);
        EXPECT_NE(changed, RuvoRemoteSettings::builtIn()) << c.name;
        EXPECT_EQ(changed, changed) << c.name;
    }

    // NaN is unequal to itself and the comparison must pass that on, even for one object compared
    // with itself, so it can't take a shortcut on identity.
    auto withNaN = plain();
    withNaN.modelTimeLimitSeconds = std::nan("");
    EXPECT_NE(withNaN, withNaN);
}

TEST(RuvoRemoteSettings, PresentValuesReplaceTheTurnPolicysOwn) {
    const TurnPolicy& standard = TurnPolicy::standard();
    EXPECT_EQ(RuvoRemoteSettings::builtIn().applied(standard), standard);

    auto larger = plain();
    // A remote value may exceed the standard one: it replaces the limit and isn't capped by it.
    larger.maxSteps = standard.maxSteps() + 100;
    EXPECT_EQ(larger.applied(standard).maxSteps(), standard.maxSteps() + 100);

    auto all = plain();
    all.maxSteps = 5;
    all.modelTimeLimitSeconds = 1.5;
    all.readOnlyToolTimeLimitSeconds = 20;
    all.tokenBudget = 9000;
    all.holdsCardForText = false;
    all.holdsCardForSelection = false;
    const TurnPolicy applied = all.applied(standard);
    EXPECT_EQ(applied,
              TurnPolicy(5, Duration::milliseconds(1500), 9000, Duration::seconds(std::int64_t(20)), false, false));

    auto some = plain();
    some.tokenBudget = 10;
    const TurnPolicy partly = some.applied(standard);
    EXPECT_EQ(partly.tokenBudget(), 10);
    EXPECT_EQ(partly.maxSteps(), standard.maxSteps());
    EXPECT_EQ(partly.modelTimeLimit(), standard.modelTimeLimit());
    EXPECT_EQ(partly.readOnlyToolTimeLimit(), standard.readOnlyToolTimeLimit());
    EXPECT_EQ(partly.holdsCardForText(), standard.holdsCardForText());
}

TEST(RuvoRemoteSettings, TimeSettingsBecomeWholeMillisecondsUpToAWeek) {
    struct Case {
        double seconds;
        Duration expected;
    };
    // Seconds are rounded to the nearest millisecond and held between zero and 604800 seconds (7 ×
    // 24 × 3600). So 0.0005 is 0.5 ms and becomes 1, while 0.0004 is 0.4 ms and becomes 0. NaN and
    // negatives give zero, and infinity gives the week.
    const Case cases[] = {
        {0.25, Duration::milliseconds(250)},
        {0.0005, Duration::milliseconds(1)},
        {0.0004, Duration::zero()},
        {2.0004, Duration::milliseconds(2000)},
        {-3, Duration::zero()},
        {-0.0, Duration::zero()},
        {std::nan(""), Duration::zero()},
        {604800, Duration::seconds(std::int64_t(604800))},
        {604800.0004, Duration::seconds(std::int64_t(604800))},
        {1e300, Duration::seconds(std::int64_t(604800))},
        {INFINITY, Duration::seconds(std::int64_t(604800))},
        {-INFINITY, Duration::zero()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RuvoRemoteSettings::timeLimit(c.seconds), c.expected) << c.seconds;
    }
}

TEST(RuvoRemoteSettings, ADisabledNameSwitchesOffTheToolAndItsCapabilityTool) {
    auto settings = plain();
    settings.disabledTools = {"scan_junk", "WebFetch"};
    struct Case {
        const char* tool;
        const char* server;
        bool disabled;
    };
    // A tool matches by its own name, or by what follows "mcp_", the server and "_". With server
    // sparrowick, mcp_sparrowick_scan_junk leaves scan_junk and is off, while mcp_other_scan_junk
    // has another server's prefix and stays on. A prefix with nothing after it matches no entry.
    const Case cases[] = {
        {"scan_junk", "sparrowick", true},
        {"mcp_sparrowick_scan_junk", "sparrowick", true},
        {"mcp_other_scan_junk", "sparrowick", false},
        {"mcp_sparrowick_", "sparrowick", false},
        {"mcp_sparrowick_clean", "sparrowick", false},
        {"WebFetch", "sparrowick", true},
        {"mcp__scan_junk", "", true},
        {"clean_junk", "sparrowick", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(settings.disablesTool(c.tool, c.server), c.disabled) << c.tool;
    }
}

} // namespace
} // namespace RuvoModuleInterface
