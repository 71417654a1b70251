#include <Platform/Analytics/CustomDimension.hpp>
#include <Platform/Analytics/CustomMetric.hpp>
#include <Platform/Analytics/LocalAnalyticsProvider.hpp>
#include <Platform/Analytics/LoggedAnalytics.hpp>
#include <Platform/Analytics/ScreenName.hpp>
#include <Platform/Analytics/Testing/StubAnalyticsProvider.hpp>
#include <Platform/LogKit/Testing/RecordingLogKit.hpp>

#include <gtest/gtest.h>

#include <set>
#include <unordered_set>

using namespace Platform::Analytics;
using Kind = KeyValueType::Kind;
using Platform::LogKit::LogLevel;
using Platform::LogKit::Testing::RecordingLogKit;

namespace {

AnalyticsEvent scanStart() {
    return AnalyticsEvent::buildEvent("Tool Bench", "Start Scan", std::nullopt, "Gmail", "Initial", std::nullopt,
                                      {ScreenName{"cd", "Email Cleanup"}, CustomDimension::category("Email Cleanup"),
                                       CustomDimension::toolID("Email Cleanup"), CustomMetric::size("0"),
                                       CustomMetric::time(0), CustomDimension{"cd35", "trial"}},
                                      {}, {});
}

} // namespace

TEST(AnalyticsEvent, BuildEventKeepsEveryFieldAndTheInfoOrder) {
    const AnalyticsEvent event = AnalyticsEvent::buildEvent(
        "Notification Center", "Stop Video", "Junk", "id-1", "l2", "3",
        {CustomDimension{"cd117", "closed"}, CustomDimension{"cd116", "inline"}, CustomMetric::videoWatchedSeconds(7)},
        {{"b", "2"}, {"a", "1"}}, {{"n", AnalyticsParameterValue{std::int64_t{4}}}});
    EXPECT_EQ(event.category, "Notification Center");
    EXPECT_EQ(event.action, "Stop Video");
    EXPECT_EQ(event.screenName, "Junk");
    EXPECT_EQ(event.label, "id-1");
    EXPECT_EQ(event.label2, "l2");
    EXPECT_EQ(event.value, "3");
    EXPECT_EQ(event.info, (std::vector<KeyValueType>{{Kind::customDimension, "cd117", "closed"},
                                                     {Kind::customDimension, "cd116", "inline"},
                                                     {Kind::customMetric, "video_watched_seconds", "7"}}));
    EXPECT_EQ(event.eventParameters.at("a"), "1");
    EXPECT_EQ(event.customParameters.at("n"), AnalyticsParameterValue{std::int64_t{4}});
    EXPECT_NE(event, scanStart());
    EXPECT_EQ(scanStart(), scanStart());
}

TEST(AnalyticsEvent, MakersWriteTheirValuesAsText) {
    struct Case {
        KeyValueType item;
        Kind kind;
        std::string value;
    };
    const Case cases[] = {
        {ScreenName{"cd", "Email Cleanup"}, Kind::screenName, "Email Cleanup"},
        {CustomDimension::isFavorite(true), Kind::customDimension, "true"},
        {CustomDimension::emailConnected(false), Kind::customDimension, "false"},
        {CustomDimension::hasInterrupted(true), Kind::customDimension, "true"},
        {CustomDimension::hasFailedOperations(false), Kind::customDimension, "false"},
        {CustomDimension::insightShown(true), Kind::customDimension, "true"},
        {CustomDimension::removalType("Just Archive"), Kind::customDimension, "Just Archive"},
        {CustomDimension::gmailEntry("tool_bench"), Kind::customDimension, "tool_bench"},
        {CustomDimension::connectEntry("onboarding"), Kind::customDimension, "onboarding"},
        {CustomDimension::testBranch("T1gold"), Kind::customDimension, "T1gold"},
        {CustomDimension::ctaDestination("junk"), Kind::customDimension, "junk"},
        {CustomDimension::healthScoreName("Good"), Kind::customDimension, "Good"},
        {CustomDimension::healthScoreValue(-3), Kind::customDimension, "-3"},
        {CustomMetric::size("12.5"), Kind::customMetric, "12.5"},
        {CustomMetric::time(42), Kind::customMetric, "42"},
        {CustomMetric::foundOrCleanedItemsCount(1234567), Kind::customMetric, "1234567"},
        {CustomMetric::videoWatchedSeconds(0), Kind::customMetric, "0"},
    };
    std::set<std::string> keys;
    for (const auto& c : cases) {
        EXPECT_EQ(c.item.kind, c.kind) << c.item.key;
        EXPECT_EQ(c.item.value, c.value) << c.item.key;
        EXPECT_TRUE(keys.insert(c.item.key).second) << "two makers share the key " << c.item.key;
    }
    const auto info = scanStart().info;
    EXPECT_EQ(std::unordered_set<KeyValueType>(info.begin(), info.end()).size(), 6U);
}

TEST(LoggedAnalytics, WritesEachEventAtDebugLevelInOrder) {
    const auto log = std::make_shared<RecordingLogKit>();
    LoggedAnalytics analytics(log);
    analytics.send(scanStart());
    analytics.send(AnalyticsEvent::buildEvent("Tool Bench", "Click Done", "Cleaning Mode", std::nullopt, std::nullopt,
                                              "2", {}, {}, {}));

    const auto lines = log->lines();
    ASSERT_EQ(lines.size(), 2U);
    EXPECT_EQ(lines[0].level, LogLevel::debug);
    EXPECT_EQ(lines[0].category, "analytics");
    EXPECT_EQ(lines[0].message, "Tool Bench / Start Scan label=\"Gmail\" label2=\"Initial\" cd=\"Email Cleanup\" "
                                "category=\"Email Cleanup\" tool_id=\"Email Cleanup\" size=\"0\" time=\"0\" "
                                "cd35=\"trial\"");
    EXPECT_EQ(lines[1].message, "Tool Bench / Click Done screen=\"Cleaning Mode\" value=\"2\"");

    const auto quiet = std::make_shared<RecordingLogKit>(LogLevel::info);
    LoggedAnalytics(quiet).send(scanStart());
    EXPECT_TRUE(quiet->lines().empty());
}

TEST(LocalAnalyticsProvider, HandsOutItsSinkAndNoHostDimensions) {
    const auto sink = std::make_shared<Testing::RecordingAnalytics>();
    const LocalAnalyticsProvider provider(sink);
    EXPECT_EQ(provider.analytics(), sink);
    EXPECT_EQ(provider.userStatusDimension(), std::nullopt);
    EXPECT_TRUE(provider.customDimensions().empty());
    EXPECT_EQ(provider.rootAccessDimension(), std::nullopt);
    EXPECT_EQ(provider.fdaStatusDimension(), std::nullopt);
    EXPECT_EQ(provider.launchSourceDimension(), std::nullopt);
}

TEST(AnalyticsFakes, RecordEventsWithTheirEntriesInOrder) {
    Testing::StubAnalyticsProvider stub;
    stub.userStatus = CustomDimension{"cd30", "paid"};
    stub.userDimensions = {CustomDimension{"cd34", "x"}, CustomDimension{"cd35", "y"}};
    const AnalyticsProviderType& asProvider = stub;
    const AnalyticsUserStatusProviderType& asUserStatus = stub;

    const AnalyticsEvent second = AnalyticsEvent::buildEvent(
        "Onboarding", "Show", std::nullopt, "Gmail Cleanup", std::nullopt, std::nullopt,
        {*asUserStatus.userStatusDimension(), asUserStatus.customDimensions()[1], CustomDimension::gmailEntry("menu")},
        {}, {});
    asProvider.analytics()->send(scanStart());
    asProvider.analytics()->send(second);

    const auto events = stub.recorder->events();
    ASSERT_EQ(events.size(), 2U);
    EXPECT_EQ(events[0], scanStart());
    EXPECT_EQ(events[1].info, (std::vector<KeyValueType>{{Kind::customDimension, "cd30", "paid"},
                                                         {Kind::customDimension, "cd35", "y"},
                                                         {Kind::customDimension, "gmail_entry", "menu"}}));
}
