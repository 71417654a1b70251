#include "NoticeTestSupport.hpp"

#include <NoticeBoardUI/Common/Sources/ModalPresentation/NotificationModalContentRules.hpp>
#include <NoticeBoardUI/Common/Sources/ModalPresentation/NotificationModalPresentation.hpp>
#include <NoticeBoardUI/Common/Sources/ModalPresentation/NotificationModalViewModel.hpp>

#include <NoticeBoardUI/Testing/RecordingNotificationsAnalyticsTracker.hpp>

#include <Platform/Foundation/JSONReader.hpp>
#include <Platform/LogKit/Testing/RecordingLogKit.hpp>
#include <Platform/Publishers/TestScheduler.hpp>

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using NoticeBoardUI::TestSupport::Tracker;
using NoticeBoardUI::TestSupport::TrackerOperation;
using NoticeBoardUI::TestSupport::url;
using namespace NoticeBoardUI;
using Platform::Concurrency::Duration;
using Platform::Foundation::JSONReader;
using Platform::Foundation::JSONValue;
using Platform::Foundation::URL;
using Platform::LogKit::LogLevel;
using Platform::LogKit::LogLine;
using Platform::ModalVideo::ModalVideoFormat;
using Platform::ModalVideo::ModalVideoState;
using Platform::Views::Size;

NotificationModalContent remoteContent() {
    return {"Tour",
            std::nullopt,
            std::nullopt,
            NotificationModalContentType::remote(url("https://example.com/tour")),
            URL::fileURL("/store/icon.png", false),
            ModalVideoFormat::none()};
}

NotificationModalContent localContent() {
    return {"Tour",
            std::nullopt,
            std::nullopt,
            NotificationModalContentType::local(URL::fileURL("/store/n1/index.html", false), Size{600, 900}),
            URL::fileURL("/store/icon.png", false),
            ModalVideoFormat::none()};
}

class RecordingOpener final : public NotificationLinkOpenerType {
public:
    bool allows = true;
    mutable std::vector<std::string> opened;

    [[nodiscard]] bool canOpen(const URL&) const override { return allows; }
    bool open(const URL& link) const override {
        opened.push_back(link.absoluteString());
        return true;
    }
};

LogLine line(LogLevel level, std::string message) {
    return {level, "NotificationModal", std::move(message), 0, true, {}};
}

/// The lines without their source-file tags.
std::vector<LogLine> lines(const Platform::LogKit::Testing::RecordingLogKit& log) {
    auto result = log.lines();
    for (auto& entry : result) {
        entry.file.clear();
    }
    return result;
}

struct ViewModelTest : ::testing::Test {
    std::shared_ptr<Tracker> tracker = std::make_shared<Tracker>();
    std::shared_ptr<RecordingOpener> opener = std::make_shared<RecordingOpener>();
    std::shared_ptr<Platform::LogKit::Testing::RecordingLogKit> log =
        std::make_shared<Platform::LogKit::Testing::RecordingLogKit>();
    int shownEvents = 0;

    [[nodiscard]] NotificationModalViewModel make(const NotificationModalContent& content) {
        return NotificationModalViewModel(content, "n1", NotificationsAnalyticsModalTrigger::cta, tracker,
                                          NotificationModalEvents{[this] { ++shownEvents; }}, opener, false, log);
    }
};

TEST_F(ViewModelTest, DeclaresTheSizeOfItsContent) {
    EXPECT_EQ(make(remoteContent()).viewWidth(), 480);
    EXPECT_EQ(make(remoteContent()).viewHeight(), 360);
    EXPECT_EQ(make(localContent()).viewWidth(), 600);
    EXPECT_EQ(make(localContent()).viewHeight(), 900);
}

TEST_F(ViewModelTest, ARefusedLinkIsOnlyLogged) {
    auto model = make(remoteContent());
    bool requested = false;
    model.onOpenURLRequested = [&requested](const URL&, std::function<void()>) { requested = true; };
    opener->allows = false;
    model.openURL(url("https://evil.example/"));
    EXPECT_FALSE(requested);
    EXPECT_TRUE(opener->opened.empty());
    EXPECT_TRUE(tracker->calls.empty());
    EXPECT_EQ(lines(*log),
              std::vector{line(LogLevel::warning, "🔔 Refused to open unverified modal link: https://evil.example/")});
}

TEST_F(ViewModelTest, AVettedLinkIsReportedAndOpenedAtOnceWithoutARequestHandler) {
    auto model = make(remoteContent());
    model.openURL(url("https://example.com/buy"));
    EXPECT_EQ(opener->opened, std::vector<std::string>{"https://example.com/buy"});
    EXPECT_EQ(tracker->calls, (std::vector{Tracker::Call{.operation = TrackerOperation::trackModalCTAClick,
                                                         .notificationIDs = {"n1"},
                                                         .videoFormat = ModalVideoFormat::none()}}));
    EXPECT_EQ(lines(*log), std::vector{line(LogLevel::info, "🔔 Open URL: https://example.com/buy")});
}

TEST_F(ViewModelTest, ShownLogsEveryTimeButReportsOnce) {
    auto model = make(remoteContent());
    model.shown();
    model.shown();
    EXPECT_EQ(shownEvents, 1);
    EXPECT_EQ(tracker->calls, (std::vector{Tracker::Call{.operation = TrackerOperation::trackShowModal,
                                                         .notificationIDs = {"n1"},
                                                         .trigger = NotificationsAnalyticsModalTrigger::cta,
                                                         .videoFormat = ModalVideoFormat::none()}}));
    EXPECT_EQ(lines(*log), (std::vector{line(LogLevel::info, "🔔 Modal shown"), line(LogLevel::info, "🔔 Modal shown")}));
}

TEST_F(ViewModelTest, VideoMessagesWithAndWithoutAnEvent) {
    auto model = make(remoteContent());
    model.handleVideoMessage(JSONReader::read(R"({"event":"play"})"));
    model.handleVideoMessage(JSONReader::read(R"({"kind":"noise"})"));
    model.handleVideoMessage(JSONReader::read(R"({"event":"ended","seconds":12.7})"));
    EXPECT_EQ(tracker->calls, (std::vector{Tracker::Call{.operation = TrackerOperation::trackClickVideo,
                                                         .notificationIDs = {"n1"},
                                                         .videoFormat = ModalVideoFormat::none(),
                                                         .action = "play"},
                                           Tracker::Call{.operation = TrackerOperation::trackStopVideo,
                                                         .notificationIDs = {"n1"},
                                                         .videoFormat = ModalVideoFormat::none(),
                                                         .reason = Platform::ModalVideo::ModalVideoStopReason::ended,
                                                         .watchedSeconds = 12}}));
    const auto written = lines(*log);
    ASSERT_EQ(written.size(), 3U);
    EXPECT_EQ(written[0], line(LogLevel::info, "🔔 Video event: action(play)"));
    EXPECT_EQ(written[1], line(LogLevel::warning, R"(🔔 Ignored unrecognized modal message: {"kind":"noise"})"));
    EXPECT_EQ(written[2].level, LogLevel::info);
}

/// Stands for the web view controller: keeps its close closure and answers the video state it is given.
struct FakeController final : NotificationModalControllerType {
    std::shared_ptr<NotificationModalViewModel> model;
    std::function<void()> onClose;
    int broughtToFront = 0;
    int videoReads = 0;
    std::optional<ModalVideoState> videoState = ModalVideoState{true, false, 4};

    NotificationModalViewModelType& viewModel() override { return *model; }
    void bringWindowToFront() override { ++broughtToFront; }
    void setOnClose(std::function<void()> close) override { onClose = std::move(close); }
    void callOnClose() override {
        if (onClose) {
            onClose();
        }
    }
    void readVideoState(std::function<void(std::optional<ModalVideoState>)> completion) override {
        ++videoReads;
        completion(videoState);
    }
};

/// Stands for the host's modal presenter: shows at once, runs the dismiss handler when asked to dismiss, and lets
/// go of a controller once it has gone.
struct RecordingHostPresenter final : NotificationModalHostPresenter {
    std::vector<std::pair<Controller, std::function<void()>>> enqueued;
    int dismissals = 0;

    void enqueue(const Controller& controller, std::function<void()> dismissHandler) override {
        enqueued.emplace_back(controller, std::move(dismissHandler));
    }
    void dismiss(const Controller& controller) override {
        ++dismissals;
        for (std::size_t index = 0; index < enqueued.size(); ++index) {
            if (enqueued[index].first == controller && enqueued[index].second) {
                userCloses(index);
            }
        }
    }
    /// The user closes the modal.
    void userCloses(std::size_t index) {
        auto handler = std::exchange(enqueued.at(index).second, nullptr);
        handler();
        enqueued.at(index).first.reset();
    }
};

struct PresentationTest : ::testing::Test {
    std::shared_ptr<Tracker> tracker = std::make_shared<Tracker>();
    std::shared_ptr<RecordingOpener> opener = std::make_shared<RecordingOpener>();
    std::shared_ptr<RecordingHostPresenter> host = std::make_shared<RecordingHostPresenter>();
    std::shared_ptr<Platform::LogKit::Testing::RecordingLogKit> log =
        std::make_shared<Platform::LogKit::Testing::RecordingLogKit>();
    bool hasHost = true;
    bool hasTracker = true;
    bool requiresClosed = false;
    int inspectableReads = 0;
    std::vector<std::shared_ptr<FakeController>> made;
    std::shared_ptr<NotificationModalPresentation> presentation = NotificationModalPresentation::create({
        .modalPresenter = [this]() -> std::shared_ptr<NotificationModalHostPresenter> {
            return hasHost ? host : nullptr;
        },
        .analyticsTracker = [this]() -> std::shared_ptr<NotificationsAnalyticsTrackerType> {
            return hasTracker ? tracker : nullptr;
        },
        .linkOpener = opener,
        .presentationBehavior = {[this](const URL&) { return requiresClosed; }},
        .isWebContentInspectable =
            [this] {
                ++inspectableReads;
                return true;
            },
        .makeController =
            [this](std::shared_ptr<NotificationModalViewModel> model) {
                auto controller = std::make_shared<FakeController>();
                controller->model = std::move(model);
                made.push_back(controller);
                return controller;
            },
        .log = log,
    });

    // The modals still up go with the host's presenter.
    ~PresentationTest() override { host->enqueued.clear(); }

    [[nodiscard]] std::vector<TrackerOperation> operations() const {
        std::vector<TrackerOperation> result;
        for (const auto& call : tracker->calls) {
            result.push_back(call.operation);
        }
        return result;
    }
};

TEST_F(PresentationTest, OneModalAtATimeTheSecondOnlyBringsTheFirstToTheFront) {
    int shown = 0;
    presentation->present(localContent(), "n1", NotificationsAnalyticsModalTrigger::auto_,
                          NotificationModalEvents{[&shown] { ++shown; }});
    presentation->present(remoteContent(), "n2", NotificationsAnalyticsModalTrigger::cta,
                          NotificationModalEvents{[&shown] { shown += 10; }});
    ASSERT_EQ(made.size(), 1U);
    EXPECT_EQ(host->enqueued.size(), 1U);
    EXPECT_EQ(made[0]->broughtToFront, 1);
    EXPECT_EQ(inspectableReads, 1);
    EXPECT_TRUE(made[0]->model->isWebContentInspectable());
    made[0]->model->shown();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(tracker->calls.back().notificationIDs, std::vector<std::string>{"n1"});
}

TEST_F(PresentationTest, WithoutAHostPresenterNothingIsShownAndWithoutATrackerNothingIsRecorded) {
    hasHost = false;
    presentation->present(remoteContent(), "n1", NotificationsAnalyticsModalTrigger::cta, {});
    EXPECT_TRUE(made.empty());
    EXPECT_EQ(inspectableReads, 0);

    hasHost = true;
    hasTracker = false;
    int shown = 0;
    presentation->present(remoteContent(), "n1", NotificationsAnalyticsModalTrigger::cta,
                          NotificationModalEvents{[&shown] { ++shown; }});
    ASSERT_EQ(made.size(), 1U);
    made[0]->model->shown();
    host->userCloses(0);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(tracker->calls.empty());
    EXPECT_EQ(presentation->presentedController(), nullptr);
}

TEST_F(PresentationTest, AUserCloseReadsTheVideoReportsTheCloseAndFreesThePresenter) {
    presentation->present(remoteContent(), "n1", NotificationsAnalyticsModalTrigger::cta, {});
    made[0]->videoState = ModalVideoState{true, false, 4};
    host->userCloses(0);
    EXPECT_EQ(made[0]->videoReads, 1);
    EXPECT_EQ(operations(), (std::vector{TrackerOperation::trackStopVideo, TrackerOperation::trackClickClose}));
    EXPECT_EQ(tracker->calls.back().source, NotificationsAnalyticsClickSource::modal);
    EXPECT_EQ(tracker->calls.back().position, std::nullopt);
    EXPECT_EQ(presentation->presentedController(), nullptr);

    presentation->present(remoteContent(), "n2", NotificationsAnalyticsModalTrigger::cta, {});
    EXPECT_EQ(made.size(), 2U);
}

TEST_F(PresentationTest, ALinkOpensAtOnceWhileTheModalStaysUp) {
    presentation->present(remoteContent(), "n1", NotificationsAnalyticsModalTrigger::cta, {});
    made[0]->model->openURL(url("https://example.com/buy"));
    EXPECT_EQ(opener->opened, std::vector<std::string>{"https://example.com/buy"});
    EXPECT_EQ(host->dismissals, 0);
    EXPECT_EQ(presentation->presentedController(), made[0]);
}

TEST_F(PresentationTest, ALinkThatNeedsAClosedModalOpensAfterItWithoutACloseReport) {
    requiresClosed = true;
    presentation->present(remoteContent(), "n1", NotificationsAnalyticsModalTrigger::cta, {});
    std::vector<std::string> openedWhenClosing;
    made[0]->setOnClose([this, &openedWhenClosing, close = made[0]->onClose] {
        openedWhenClosing = opener->opened;
        close();
    });
    made[0]->model->openURL(url("https://example.com/buy"));
    EXPECT_EQ(host->dismissals, 1);
    EXPECT_TRUE(openedWhenClosing.empty());
    EXPECT_EQ(opener->opened, std::vector<std::string>{"https://example.com/buy"});
    EXPECT_EQ(operations(), std::vector{TrackerOperation::trackModalCTAClick});
    EXPECT_EQ(made[0]->videoReads, 0);
    EXPECT_FALSE(presentation->hasDelayedOpenURLRequest());
    EXPECT_EQ(presentation->presentedController(), nullptr);
}

TEST_F(PresentationTest, ALinkOfAModalWhosePresenterIsGoneIsReportedButNotOpened) {
    requiresClosed = true;
    presentation->present(remoteContent(), "n1", NotificationsAnalyticsModalTrigger::cta, {});
    presentation.reset();
    made[0]->model->openURL(url("https://example.com/buy"));
    EXPECT_TRUE(opener->opened.empty());
    EXPECT_EQ(operations(), std::vector{TrackerOperation::trackModalCTAClick});
    host->userCloses(0);
    EXPECT_EQ(operations(), (std::vector{TrackerOperation::trackModalCTAClick, TrackerOperation::trackStopVideo,
                                         TrackerOperation::trackClickClose}));
}

TEST(NotificationModalSizing, FitsTheDeclaredSizeIntoTheWindowAndShrinksToTheMeasuredHeight) {
    const struct {
        std::optional<Size> window;
        Size declared;
        std::optional<double> measurement;
        Size expected;
    } cases[] = {
        {Size{0, 0}, {480, 360}, std::nullopt, {480, 360}},
        {Size{0, 0}, {600, 900}, 700, {600, 700}},
        {Size{0, 0}, {600, 900}, 0, {600, 900}},
        {std::nullopt, {600, 900}, 700, {600, 700}},
        {Size{300, 200}, {480, 360}, std::nullopt, {320, 240}},
        {Size{300, 200}, {600, 900}, 700, {320, 240}},
        {Size{300, 200}, {600, 900}, 0, {320, 240}},
        {Size{1000, 800}, {480, 360}, std::nullopt, {480, 360}},
        {Size{1000, 800}, {600, 900}, std::nullopt, {600, 752}},
        {Size{1000, 800}, {600, 900}, 700, {600, 700}},
        {Size{1000, 800}, {600, 900}, 0, {600, 752}},
        {Size{1000, 800}, {600, 900}, 1200, {600, 752}},
    };
    for (const auto& c : cases) {
        NotificationModalSizing sizing(c.declared.width, c.declared.height);
        if (c.measurement) {
            EXPECT_EQ(sizing.takeMeasurement(JSONValue(*c.measurement)), *c.measurement > 0);
        }
        (void)sizing.update(notificationModalAvailableSize(c.window));
        EXPECT_EQ(sizing.appliedSize(), c.expected)
            << (c.window ? c.window->width : -1) << " " << c.declared.height << " " << c.measurement.value_or(-1);
    }
    EXPECT_EQ(notificationModalAvailableSize(Size{700, 0}).width, std::numeric_limits<double>::max());
}

TEST(NotificationModalSizing, ChangesOfHalfAPointOrLessChangeNothingAndAWidthChangeMeasuresAgain) {
    NotificationModalSizing sizing(800, 600);
    EXPECT_EQ(sizing.update({800.5, 600.5}), std::nullopt);
    const auto narrower = sizing.update(notificationModalAvailableSize(Size{700, 500}));
    EXPECT_EQ(narrower, (NotificationModalSizing::Change{{652, 452}, true}));
    EXPECT_TRUE(sizing.takeMeasurement(JSONValue(std::int64_t{300})));
    EXPECT_EQ(sizing.update(notificationModalAvailableSize(Size{700, 500})),
              (NotificationModalSizing::Change{{652, 300}, false}));
    EXPECT_FALSE(sizing.takeMeasurement(JSONValue("300")));
    EXPECT_FALSE(sizing.takeMeasurement(std::nullopt));
    EXPECT_EQ(sizing.measuredContentHeight(), 300);
}

TEST(NotificationModalNavigation, AllowsOnlyTheModalsOwnAddresses) {
    const auto remote = NotificationModalContentType::remote(url("https://example.com/tour"));
    const auto local = NotificationModalContentType::local(URL::fileURL("/store/n1/index.html", false), {600, 900});
    using enum NotificationModalNavigation;
    const struct {
        const NotificationModalContentType& content;
        std::optional<URL> target;
        NotificationModalNavigation expected;
    } cases[] = {
        {remote, std::nullopt, allow},
        {remote, url("https://example.com/tour"), allow},
        {remote, url("https://example.com/tour#pricing"), cancelAndOpen},
        {remote, url("https://example.com/buy"), cancelAndOpen},
        {remote, URL::fileURL("/store/n1/index.html", false), cancelAndOpen},
        {local, std::nullopt, allow},
        {local, URL::fileURL("/store/n1/page2.html", false), allow},
        {local, URL::fileURL("/etc/hosts", false), allow},
        {local, url("https://example.com/"), cancelAndOpen},
        {local, url("about:blank"), cancelAndOpen},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(notificationModalNavigation(c.content, c.target), c.expected)
            << (c.target ? c.target->absoluteString() : "none");
    }
}

TEST(NotificationModalScripts, AreSentAsWrittenAndReadTheirResults) {
    EXPECT_TRUE(notificationModalHeightScript().starts_with("(function() {\n    var documentElement"));
    EXPECT_TRUE(notificationModalHeightScript().ends_with("    return Math.ceil(height);\n})()"));
    EXPECT_NE(notificationModalScrollFallbackScript().find("var styleID = 'spw-notification-modal-scroll-fallback';"),
              std::string::npos);
    EXPECT_NE(notificationModalScrollFallbackScript().find(
                  "            'html, body { height: auto !important; min-height: 100% !important; max-height: none "
                  "!important; }' +\n"),
              std::string::npos);
    EXPECT_TRUE(notificationModalIsScrollable(JSONValue(true)));
    EXPECT_TRUE(notificationModalIsScrollable(JSONValue(std::int64_t{1})));
    EXPECT_FALSE(notificationModalIsScrollable(JSONValue(false)));
    EXPECT_FALSE(notificationModalIsScrollable(JSONValue("true")));
    EXPECT_FALSE(notificationModalIsScrollable(std::nullopt));
}

struct ShownRuleTest : ::testing::Test {
    std::shared_ptr<Platform::Publishers::TestScheduler> scheduler =
        std::make_shared<Platform::Publishers::TestScheduler>();
    std::shared_ptr<Platform::LogKit::Testing::RecordingLogKit> log =
        std::make_shared<Platform::LogKit::Testing::RecordingLogKit>();
    int reports = 0;
    NotificationModalShownRule rule{scheduler, Platform::LogKit::LogCategory("NotificationModal", log),
                                    [this] { ++reports; }};
};

TEST_F(ShownRuleTest, ReportsOnceWhenOnScreenAndLoadedInEitherOrder) {
    rule.appeared();
    EXPECT_EQ(reports, 0);
    rule.loadFinished();
    rule.loadFinished();
    EXPECT_EQ(reports, 1);
    EXPECT_FALSE(rule.isFallbackScheduled());
    scheduler->advance(Duration::seconds(std::int64_t{5}));
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(log->lines().empty());

    NotificationModalShownRule early{scheduler, Platform::LogKit::LogCategory("NotificationModal", log),
                                     [this] { reports += 10; }};
    early.loadFinished();
    EXPECT_EQ(reports, 1);
    early.appeared();
    EXPECT_EQ(reports, 11);
}

TEST_F(ShownRuleTest, TheFallbackReportsAfterThreeSecondsWithoutALoad) {
    rule.appeared();
    scheduler->advance(Duration::milliseconds(2999));
    EXPECT_EQ(reports, 0);
    scheduler->advance(Duration::milliseconds(1));
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(lines(*log),
              std::vector{line(LogLevel::warning,
                               "🔔 Modal content did not finish loading within 3.0s; reporting it as shown anyway")});
}

TEST_F(ShownRuleTest, AFailedLoadNeverCounts) {
    rule.loadFailed("net::ERR_CONNECTION_REFUSED");
    rule.appeared();
    rule.loadFinished();
    scheduler->advance(Duration::seconds(std::int64_t{3}));
    EXPECT_EQ(reports, 0);
    EXPECT_TRUE(rule.didFailToLoadContent());
    EXPECT_EQ(lines(*log),
              (std::vector{line(LogLevel::error, "🔔 Modal content failed to load: net::ERR_CONNECTION_REFUSED"),
                           line(LogLevel::warning, "🔔 Modal content failed to load; not reporting it as shown")}));
}

TEST_F(ShownRuleTest, DisappearingCancelsTheFallbackAndAppearingAgainStartsANewOne) {
    rule.appeared();
    scheduler->advance(Duration::seconds(std::int64_t{2}));
    rule.disappeared();
    EXPECT_FALSE(rule.isFallbackScheduled());
    scheduler->advance(Duration::seconds(std::int64_t{5}));
    EXPECT_EQ(reports, 0);
    rule.appeared();
    scheduler->advance(Duration::seconds(std::int64_t{2}));
    EXPECT_EQ(reports, 0);
    scheduler->advance(Duration::seconds(std::int64_t{1}));
    EXPECT_EQ(reports, 1);
}

} // namespace
