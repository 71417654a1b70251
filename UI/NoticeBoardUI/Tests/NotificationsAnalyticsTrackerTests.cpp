#include "NoticeTestSupport.hpp"

#include <NoticeBoardUI/Common/Sources/Notifications/EmptyNotificationsAnalyticsTracker.hpp>
#include <NoticeBoardUI/Common/Sources/Notifications/NotificationsAnalyticsTracker.hpp>
#include <NoticeBoardUI/Testing/RecordingNotificationsAnalyticsTracker.hpp>

#include <Platform/Analytics/CustomMetric.hpp>
#include <Platform/Analytics/Testing/StubAnalyticsProvider.hpp>
#include <Platform/FileKeeper/Testing/RecordingFileKeeperService.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace NoticeBoardUI {
namespace {

using NoticeBoardUI::TestSupport::linkTo;
using NoticeBoardUI::TestSupport::NoOpener;
using NoticeBoardUI::TestSupport::url;
using Platform::Analytics::AnalyticsEvent;
using Platform::Analytics::CustomDimension;
using Platform::Analytics::CustomMetric;
using Platform::Analytics::KeyValueType;
using Platform::Foundation::URL;
using Platform::ModalVideo::ModalVideoFormat;
using Platform::ModalVideo::ModalVideoStopReason;
using Source = NotificationsAnalyticsClickSource;
using Trigger = NotificationsAnalyticsModalTrigger;

/// A notification with only an id, a read mark and an experiment tag of its own.
Notification taggedNotification(const std::string& id, std::optional<NotificationABTest> tag = {}, bool read = false) {
    DXNotification record{
        .id = id,
        .title = {},
        .message = {},
        .timestamp = {},
        .image = {NotificationImageReference::ImageKind::predefined(NotificationImageInternalReference::generic)},
        .presentations = {},
        .abTest = std::move(tag),
    };
    return Notification{.id = id,
                        .title = {},
                        .message = {},
                        .timestamp = {},
                        .image = record.image,
                        .presentations = {},
                        .isRead = read,
                        .dxNotification = record};
}

class NotificationsAnalyticsTrackerTest : public ::testing::Test {
protected:
    std::shared_ptr<Platform::Analytics::Testing::StubAnalyticsProvider> analytics_ =
        std::make_shared<Platform::Analytics::Testing::StubAnalyticsProvider>();
    std::optional<NotificationsAnalyticsHealthScore> healthScore_ = NotificationsAnalyticsHealthScore{"Health", 87};
    /// What the core lists: the experiment tag by id.
    std::map<std::string, std::optional<NotificationABTest>> listed_;
    NotificationsAnalyticsTracker tracker_{analytics_, analytics_, [this] { return healthScore_; },
                                           [this](const std::string& id) -> std::optional<NotificationABTest> {
                                               const auto found = listed_.find(id);
                                               return found == listed_.end() ? std::nullopt : found->second;
                                           },
                                           "Notification Center"};
    Platform::FileKeeper::Testing::RecordingFileKeeperService files_;

    NotificationsAnalyticsTrackerTest() {
        analytics_->userDimensions = {{"user_status", "trial"}, {"cd5", "x"}};
        analytics_->userStatus = CustomDimension{"ignored", "not in the list"};
    }

    [[nodiscard]] Notification withAction(NotificationActionReference reference) const {
        Notification n = taggedNotification("n1", NotificationABTest{"T", std::nullopt, "B"});
        n.action = NotificationAction(std::move(reference), files_, std::make_shared<NoOpener>(), nullptr, "n1",
                                      URL::fileURL("/store", true));
        return n;
    }

    [[nodiscard]] static std::vector<KeyValueType> base() {
        return {CustomDimension::healthScoreName("Health"), CustomDimension::healthScoreValue(87),
                CustomDimension{"user_status", "trial"}, CustomDimension{"cd5", "x"}};
    }

    [[nodiscard]] static AnalyticsEvent expected(std::string action, std::optional<std::string> label,
                                                 std::optional<std::string> label2, std::optional<std::string> value,
                                                 std::vector<KeyValueType> ownInfo,
                                                 std::optional<std::string> screen = "Cleanup") {
        std::vector<KeyValueType> info = base();
        info.insert(info.end(), ownInfo.begin(), ownInfo.end());
        return AnalyticsEvent{"Notification Center",
                              std::move(action),
                              std::move(screen),
                              std::move(label),
                              std::move(label2),
                              std::move(value),
                              std::move(info),
                              {},
                              {}};
    }

    [[nodiscard]] std::vector<AnalyticsEvent> sent() const { return analytics_->recorder->events(); }
};

TEST_F(NotificationsAnalyticsTrackerTest, EachOperationSendsOneWholeEvent) {
    struct Row {
        const char* name;
        std::function<void(NotificationsAnalyticsTracker&)> call;
        AnalyticsEvent event;
    };
    const NotificationABTest tb{"T", std::nullopt, "B"};
    const NotificationABTest t2b{"T", "2", "B"};
    const NotificationABTest other{"X", "1", "Y"};
    listed_ = {{"tagged", t2b}, {"untagged", std::nullopt}};
    const auto tagged = CustomDimension::testBranch("T2B");
    const ModalVideoFormat landscape(std::string("landscape"));
    const auto cd116 = CustomDimension{"cd116", "landscape"};
    const std::vector<Notification> shared{taggedNotification("a", tb, true), taggedNotification("b", tb),
                                           taggedNotification("c", other), taggedNotification("d", tb, true),
                                           taggedNotification("e")};

    const std::vector<Row> rows{
        {"open with repeated tags", [&](auto& t) { t.trackOpen(shared); },
         expected("Open NC", R"(["a": true,"b": false,"c": false,"d": true,"e": false])", {}, {},
                  {CustomDimension::testBranch("TB, X1Y")})},
        {"open without tags",
         [&](auto& t) {
             t.trackOpen({taggedNotification("a"), taggedNotification("b", {}, true)});
         },
         expected("Open NC", R"(["a": false,"b": true])", {}, {}, {})},
        {"open empty", [](auto& t) { t.trackOpen({}); }, expected("Open NC", "[]", {}, {}, {})},
        {"show teaser", [&](auto& t) { t.trackShowTeaser(taggedNotification("n1", t2b)); },
         expected("Show Teaser", "n1", {}, {}, {tagged})},
        {"expand teaser, no tier", [&](auto& t) { t.trackOpenTeaser(taggedNotification("n1", tb)); },
         expected("Expand Teaser", "n1", {}, {}, {CustomDimension::testBranch("TB")})},
        {"CTA from a card without position",
         [&](auto& t) { t.trackActionButtonClick(withAction(linkTo("https://example.com/a")), Source::card, {}); },
         expected("Click CTA", "n1", "NC Card", "0",
                  {CustomDimension::testBranch("TB"), CustomDimension::ctaDestination("https://example.com/a")})},
        {"CTA from a card at 3, deeplink",
         [&](auto& t) { t.trackActionButtonClick(withAction(linkTo("sparrowick://open")), Source::card, 3); },
         expected("Click CTA", "n1", "NC Card", "3",
                  {CustomDimension::testBranch("TB"), CustomDimension::ctaDestination("sparrowick://open")})},
        {"CTA from the teaser, modal",
         [&](auto& t) {
             t.trackActionButtonClick(withAction({{}, std::nullopt, url("https://cdn.example.com/p.zip")}),
                                      Source::teaser, 3);
         },
         expected(
             "Click CTA", "n1", "Teaser", {},
             {CustomDimension::testBranch("TB"), CustomDimension::ctaDestination("https://cdn.example.com/p.zip")})},
        {"CTA from the modal, kind none",
         [&](auto& t) {
             t.trackActionButtonClick(withAction({{}, std::nullopt, std::nullopt}), Source::modal, 2);
         },
         expected("Click CTA", "n1", "Modal", {}, {CustomDimension::testBranch("TB")})},
        {"CTA without action, untagged",
         [&](auto& t) { t.trackActionButtonClick(taggedNotification("n2"), Source::card, 1); },
         expected("Click CTA", "n2", "NC Card", "1", {})},
        {"close from a card, listed tag", [](auto& t) { t.trackClickClose("tagged", Source::card, std::nullopt); },
         expected("Click Close", "tagged", "NC Card", "0", {tagged})},
        {"close from the teaser, no longer listed", [](auto& t) { t.trackClickClose("gone", Source::teaser, 4); },
         expected("Click Close", "gone", "Teaser", {}, {})},
        {"show modal automatically", [&](auto& t) { t.trackShowModal("tagged", Trigger::auto_, landscape); },
         expected("Show Modal", "tagged", "auto", {}, {tagged, cd116})},
        {"show modal without trigger",
         [](auto& t) { t.trackShowModal("untagged", std::nullopt, ModalVideoFormat::none()); },
         expected("Show Modal", "untagged", {}, {}, {CustomDimension{"cd116", "none"}})},
        {"modal CTA", [&](auto& t) { t.trackModalCTAClick("tagged", landscape); },
         expected("Click Modal", "tagged", {}, {}, {tagged, cd116})},
        {"click video", [&](auto& t) { t.trackClickVideo("tagged", "play", landscape); },
         expected("Click Video", "tagged", "play", {}, {tagged, cd116})},
        {"stop video", [&](auto& t) { t.trackStopVideo("tagged", ModalVideoStopReason::closed, 42, landscape); },
         expected("Stop Video", "tagged", {}, {},
                  {tagged, cd116, CustomDimension{"cd117", "closed"}, CustomMetric::videoWatchedSeconds(42)})},
    };
    tracker_.updateCurrentModuleName("Cleanup");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::size_t before = sent().size();
        row.call(tracker_);
        const auto events = sent();
        ASSERT_EQ(events.size(), before + 1);
        EXPECT_EQ(events.back(), row.event) << describe(events.back());
    }
}

TEST_F(NotificationsAnalyticsTrackerTest, TheScreenNameAndHealthScoreAreReadForEachEvent) {
    EXPECT_EQ(tracker_.category(), "Notification Center");
    EXPECT_EQ(tracker_.currentModuleName(), std::nullopt);
    tracker_.trackClickClose("n1", Source::modal, {});
    healthScore_.reset();
    tracker_.updateCurrentModuleName("Space Lens");
    EXPECT_TRUE(sent().size() == 1) << "setting the screen name sends nothing";
    tracker_.trackClickClose("n1", Source::modal, {});
    tracker_.updateCurrentModuleName(std::nullopt);
    tracker_.trackClickClose("n1", Source::modal, {});

    const std::vector<KeyValueType> userOnly{CustomDimension{"user_status", "trial"}, CustomDimension{"cd5", "x"}};
    auto withoutScore = expected("Click Close", "n1", "Modal", {}, {}, "Space Lens");
    withoutScore.info = userOnly;
    auto noScreen = withoutScore;
    noScreen.screenName.reset();
    EXPECT_EQ(sent(),
              (std::vector{expected("Click Close", "n1", "Modal", {}, {}, std::nullopt), withoutScore, noScreen}));
}

// A host may hand over no health score or experiment function at all: events go out without those items.
TEST_F(NotificationsAnalyticsTrackerTest, EmptyHostFunctionsCountAsAnsweringNone) {
    NotificationsAnalyticsTracker tracker(analytics_, analytics_, nullptr, nullptr, "Notification Center");
    tracker.updateCurrentModuleName("Cleanup");
    tracker.trackClickClose("n1", Source::modal, {});
    tracker.trackShowModal("n1", Trigger::cta, ModalVideoFormat::none());
    tracker.trackShowTeaser(taggedNotification("n1", NotificationABTest{"T", std::nullopt, "B"}));

    const std::vector<KeyValueType> user{CustomDimension{"user_status", "trial"}, CustomDimension{"cd5", "x"}};
    auto close = expected("Click Close", "n1", "Modal", {}, {});
    close.info = user;
    auto modal = expected("Show Modal", "n1", "cta", {}, {});
    modal.info = user;
    modal.info.push_back(CustomDimension{"cd116", ModalVideoFormat::none().rawValue()});
    auto teaser = expected("Show Teaser", "n1", {}, {}, {});
    teaser.info = user;
    teaser.info.push_back(CustomDimension::testBranch("TB"));
    EXPECT_EQ(sent(), (std::vector{close, modal, teaser}));
}

TEST(NotificationCenterPosition, CountsUnreadThenReadFromOne) {
    const auto make = [](const char* id, bool read) { return taggedNotification(id, std::nullopt, read); };
    const std::vector<Notification> list{make("x", true), make("y", false), make("z", true), make("w", false),
                                         make("y", true)};
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"y", 1}, {"w", 2}, {"x", 3}, {"z", 4}, {"missing", std::nullopt}};
    for (const auto& [id, position] : cases) {
        EXPECT_EQ(notificationCenterPosition(list, id), position) << id;
    }
    EXPECT_EQ(notificationCenterPosition({make("x", true), make("y", false)}, "x"), 2);
    EXPECT_EQ(notificationCenterPosition({}, "x"), std::nullopt);
}

/// Counts what it is asked to open.
class CountingOpener final : public NotificationLinkOpenerType {
public:
    [[nodiscard]] bool canOpen(const URL&) const override { return true; }
    bool open(const URL&) const override {
        ++opened;
        return true;
    }
    mutable int opened = 0;
};

// Every operation once through the interface the views hold, with a notification whose action could open a link.
void callAllTen(NotificationsAnalyticsTrackerType& tracker, const Notification& n = taggedNotification("n1")) {
    tracker.updateCurrentModuleName("Cleanup");
    tracker.trackOpen({n});
    tracker.trackShowTeaser(n);
    tracker.trackOpenTeaser(n);
    tracker.trackActionButtonClick(n, Source::card, 2);
    tracker.trackClickClose("n1", Source::teaser, std::nullopt);
    tracker.trackShowModal("n1", Trigger::cta, ModalVideoFormat::none());
    tracker.trackModalCTAClick("n1", ModalVideoFormat::none());
    tracker.trackClickVideo("n1", "play", ModalVideoFormat::none());
    tracker.trackStopVideo("n1", ModalVideoStopReason::ended, 7, ModalVideoFormat::none());
}

TEST(NotificationsAnalyticsTrackers, TheEmptyOneSendsNothingAndTheRecordingOneKeepsEveryCall) {
    // The empty one reads nothing of what it is handed and never fails, whatever the notification carries.
    auto opener = std::make_shared<CountingOpener>();
    Platform::FileKeeper::Testing::RecordingFileKeeperService files;
    Notification withLink = taggedNotification("n1", NotificationABTest{"T", std::nullopt, "B"});
    withLink.action = NotificationAction(linkTo("https://example.com/offer"), files, opener, nullptr, "n1",
                                         URL::fileURL("/store", true));
    EmptyNotificationsAnalyticsTracker empty;
    EXPECT_NO_THROW(callAllTen(empty, withLink));
    EXPECT_EQ(opener->opened, 0);
    EXPECT_EQ(files.calls(), std::vector<std::string>{});

    Testing::RecordingNotificationsAnalyticsTracker recording;
    callAllTen(recording);
    using Op = Testing::RecordingNotificationsAnalyticsTracker::Operation;
    using Call = Testing::RecordingNotificationsAnalyticsTracker::Call;
    const auto none = ModalVideoFormat::none();
    const std::vector<Call> expectedCalls{
        {.operation = Op::updateCurrentModuleName, .moduleName = "Cleanup"},
        {.operation = Op::trackOpen, .notificationIDs = {"n1"}},
        {.operation = Op::trackShowTeaser, .notificationIDs = {"n1"}},
        {.operation = Op::trackOpenTeaser, .notificationIDs = {"n1"}},
        {.operation = Op::trackActionButtonClick, .notificationIDs = {"n1"}, .source = Source::card, .position = 2},
        {.operation = Op::trackClickClose, .notificationIDs = {"n1"}, .source = Source::teaser},
        {.operation = Op::trackShowModal, .notificationIDs = {"n1"}, .trigger = Trigger::cta, .videoFormat = none},
        {.operation = Op::trackModalCTAClick, .notificationIDs = {"n1"}, .videoFormat = none},
        {.operation = Op::trackClickVideo, .notificationIDs = {"n1"}, .videoFormat = none, .action = "play"},
        {.operation = Op::trackStopVideo,
         .notificationIDs = {"n1"},
         .videoFormat = none,
         .reason = ModalVideoStopReason::ended,
         .watchedSeconds = 7},
    };
    EXPECT_EQ(recording.calls, expectedCalls);
}

} // namespace
} // namespace NoticeBoardUI
