#include "NotificationsCoreHarness.hpp"

#include <NoticeBoardUI/Common/Sources/Notifications/DXNotificationStorage.hpp>
#include <NoticeBoardUI/Common/Sources/Notifications/DXNotificationsFetcher.hpp>
#include <NoticeBoardUI/Common/Sources/Notifications/DXNotificationsService.hpp>
#include <NoticeBoardUI/Common/Sources/Notifications/NotificationsClientInfoCollector.hpp>

#include <Platform/FileKeeper/LinuxFileKeeperService.hpp>
#include <Platform/Preferences/PreferencesError.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace NoticeBoardUI {
namespace {

namespace fs = std::filesystem;
using namespace TestSupport;
using Platform::LogKit::LogLevel;
using Platform::Preferences::CommonSettingsKeys;

TEST(NotificationsCore, OverAnEmptyFolderPublishesAnEmptyListAndCreatesTheFolder) {
    std::string pattern = (fs::temp_directory_path() / "notifications-core-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path directory = fs::path(pattern) / "centre";
    CoreHarness harness;
    auto environment = NotificationsCoreImpl::environment(
        nullptr, url("http://127.0.0.1:1/"), harness.linkOpener, URL::fileURL(directory.string()),
        std::make_shared<Platform::FileKeeper::LinuxFileKeeperService>(), nullptr, harness.analytics, harness.analytics,
        [] { return std::nullopt; }, [] { return std::vector<ClientInfoEntry>{}; }, [] { return true; },
        [] { return 5.0; }, [](const std::string&) { return false; }, {}, {});
    environment.operationQueue = harness.queue;
    environment.log = harness.log;
    auto core = NotificationsCoreImpl::make(std::move(environment));
    std::vector<std::size_t> sizes;
    auto subscription = core->notificationsPublisher().sink(
        [&](const std::vector<Notification>& list) { sizes.push_back(list.size()); });

    EXPECT_TRUE(fs::is_directory(directory));
    EXPECT_EQ(harness.queue->drain(), 1U);
    EXPECT_EQ(sizes, (std::vector<std::size_t>{0, 0})) << "the initial list, then the first local refresh";
    fs::remove_all(pattern);
}

/// Answers every request with one feed record, counting the requests.
class OneRecordFeed final : public Platform::NetLink::NetLinkServiceType {
public:
    using NetLinkServiceType::data;
    Platform::NetLink::NetLinkResponse data(const Platform::NetLink::NetLinkRequest&,
                                            const Platform::NetLink::RequestConfigurator&,
                                            const Platform::NetLink::DataReceiver&) override {
        ++requests;
        return {200, R"([{"id":"fresh","title":{"localizations":{"en":"Fresh"}},"message":{"localizations":)"
                     R"({"en":"New"}},"timestamp":4000,"image":"generic","presentations":["teaser"]}])"};
    }
    URL download(const Platform::NetLink::NetLinkRequest&, const Platform::NetLink::RequestConfigurator&) override {
        throw std::logic_error("the feed downloads nothing");
    }
    std::atomic<int> requests = 0;
};

// The host's client information is read on the core's queue, whose jobs may not throw: a value that cannot be read
// (a setting read before the settings are configured) fails that fetch alone.
TEST(NotificationsCore, ARemoteRefreshWhoseClientInformationThrowsFailsThatFetchAndTheNextOneWorks) {
    CoreHarness harness;
    harness.storage->setRecords({stored(wire("kept"))});
    auto network = std::make_shared<OneRecordFeed>();
    std::atomic<bool> unreadable = true;
    auto collector = std::make_shared<NotificationsClientInfoCollector>([&unreadable] {
        return std::vector<ClientInfoEntry>{
            ClientInfoEntry::custom("fine", [] { return JSONValue(true); }),
            ClientInfoEntry::custom("stubborn",
                                    [&unreadable] {
                                        if (unreadable) {
                                            throw Platform::Preferences::PreferencesError("no settings storage");
                                        }
                                        return JSONValue(std::int64_t{1});
                                    }),
        };
    });
    auto fetcher = DXNotificationsFetcher::make({network, url("https://feed.example.com/api"), collector}, harness.log);
    auto environment = harness.environment();
    environment.notificationsService = std::make_shared<DXNotificationsService>(fetcher, harness.log);
    harness.core = NotificationsCoreImpl::make(std::move(environment));
    harness.queue->drain();
    // The fetch reports from its own task onto the core's queue.
    const auto refreshRemotely = [&] {
        harness.core->refresh(Mode::remote);
        harness.queue->drain();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (harness.queue->pending() == 0 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::yield();
        }
        harness.queue->drain();
    };

    refreshRemotely();
    EXPECT_EQ(network->requests, 0);
    EXPECT_EQ(ids(harness.published()), std::vector<std::string>{"kept"});
    const auto lines = harness.lines(LogLevel::error);
    const auto naming = std::ranges::count_if(lines, [](const std::string& line) {
        return line.find("'stubborn'") != std::string::npos && line.find("no settings storage") != std::string::npos;
    });
    EXPECT_EQ(naming, 1) << testing::PrintToString(lines);
    EXPECT_NE(std::ranges::find(lines, "Notifications/DXNotificationsFetcher|Notifications fetch error: client "
                                       "information entry 'stubborn' could not be read: no settings storage"),
              lines.end())
        << testing::PrintToString(lines);

    unreadable = false;
    refreshRemotely();
    EXPECT_EQ(network->requests, 1);
    EXPECT_EQ(ids(harness.published()), std::vector<std::string>{"fresh"});
}

TEST(NotificationsCore, PublishesStoredRecordsNewestFirstKeepingTheStoredOrderOfEqualTimestamps) {
    CoreHarness harness;
    harness.storage->setRecords(
        {stored(wire("a", 100)), stored(wire("b", 300)), stored(wire("c", 100)), stored(wire("d", 200), true)});
    harness.start();

    const auto published = harness.published();
    EXPECT_EQ(ids(published), (std::vector<std::string>{"b", "d", "a", "c"}));
    EXPECT_EQ(published[0].title, "Title b");
    EXPECT_TRUE(published[1].isRead);
    EXPECT_FALSE(published[0].isRead);
}

TEST(NotificationsCore, ALocalRefreshWhoseLoadFailsKeepsThePublishedList) {
    CoreHarness harness;
    harness.storage->setRecords({stored(wire("a"))});
    harness.start();
    harness.storage->setFailure(StorageOperation::loadRecords, ErrorKind::decodeFailed);

    harness.core->refresh(Mode::local);
    harness.queue->drain();

    EXPECT_EQ(ids(harness.published()), std::vector<std::string>{"a"});
    EXPECT_EQ(harness.sendCount(), 2U) << "nothing sent after the failed load";
    EXPECT_EQ(harness.lines(LogLevel::error),
              std::vector<std::string>{std::string(coreFile) + "Failed to decode notifications from storage"});
}

// Which stored records reach the list, with the console's show-expired switch off and on.
TEST(NotificationsCore, PublishesOnlyDisplayableLiveEligibleNotificationsUnlessExpiredOnesAreShown) {
    configurePreferences(true);
    CoreHarness harness;
    auto nonLocalizedTitle = wire("nonLocalizedTitle");
    nonLocalizedTitle.title = DXNotificationLocalizedString{{}, "Plain title"};
    auto untranslatedButton = withModal(wire("untranslatedButton"));
    untranslatedButton.action->buttonTitle = DXNotificationLocalizedString{{{"fr", "Ouvrir"}}, std::nullopt};
    auto expired = wire("expired");
    expired.expiration = Date::fromTimeIntervalSince1970(4999);
    auto expiresLater = wire("expiresLater");
    expiresLater.expiration = Date::fromTimeIntervalSince1970(5001);
    auto hidden = wire("hidden");
    hidden.appTargeting =
        NotificationAppTargeting::restricted(NotificationAppRules{std::set<std::string>{"com.x"}, {}});
    auto ignored = wire("ignored");
    ignored.appTargeting = NotificationAppTargeting::malformed(
        NotificationAppTargeting::Malformation::emptyList(NotificationAppTargeting::Key::includedApps));
    harness.storage->setRecords({stored(wire("plain")), stored(nonLocalizedTitle), stored(untranslatedButton),
                                 stored(expired), stored(expiresLater), stored(wire("dismissed"), true, true),
                                 stored(hidden), stored(ignored)});
    harness.start();
    ASSERT_TRUE(harness.console);

    EXPECT_EQ(ids(harness.published()), (std::vector<std::string>{"plain", "expiresLater"}));

    harness.console->context.showExpiredChanged(true);
    harness.core->refresh(Mode::local);
    harness.queue->drain();
    const auto shown = harness.published();
    EXPECT_EQ(ids(shown), (std::vector<std::string>{"plain", "nonLocalizedTitle", "untranslatedButton", "expired",
                                                    "expiresLater"}));
    EXPECT_EQ(shown[1].title, "Plain title");
    EXPECT_TRUE(shown[3].isExpired());
    EXPECT_EQ(harness.lines(), std::vector<std::string>{}) << "the publish filter logs nothing";
}

TEST(NotificationsCore, AnUnverifiedLinkDropsTheActionAndAModalOffTheWebGetsNoProvider) {
    CoreHarness harness;
    auto ftp = withModal(wire("ftp"), "ftp://cdn.example.com/m.zip");
    auto refusedDeeplink = wire("refused");
    refusedDeeplink.action = NotificationActionReference{english("Go"), url("sparrowick://bad"), std::nullopt};
    auto deeplink = wire("deeplink");
    deeplink.action = NotificationActionReference{english("Go"), url("sparrowick://good"), std::nullopt};
    harness.linkOpener->refused = {"sparrowick://bad"};
    harness.storage->setRecords({stored(ftp), stored(refusedDeeplink), stored(deeplink)});
    harness.start();

    const auto published = harness.published();
    ASSERT_EQ(ids(published), (std::vector<std::string>{"ftp", "refused", "deeplink"}));
    EXPECT_FALSE(published[0].action);
    EXPECT_FALSE(published[0].actionButtonTitle);
    EXPECT_FALSE(published[0].modalStatusPublisher);
    EXPECT_FALSE(published[1].action);
    EXPECT_EQ(published[2].actionKind(), NotificationAction::ActionKind::deeplink);
    EXPECT_EQ(published[2].actionButtonTitle, "Go");
    EXPECT_TRUE(harness.created.empty());
    EXPECT_EQ(harness.lines(),
              (std::vector<std::string>{
                  std::string(coreFile) + "Skipping modal for 'ftp': the package host is not verified "
                                          "[ftp://cdn.example.com/m.zip]",
                  "Notifications/NotificationAction|" + unverifiedActionLinkMessage(url("ftp://cdn.example.com/m.zip")),
                  "Notifications/NotificationAction|" + unverifiedActionLinkMessage(url("sparrowick://bad")),
              }));
}

TEST(NotificationsCore, AnIdThatCannotNameAFolderGetsNoProviderButIsPublished) {
    for (const std::string id : {"", ".", "..", "a/b"}) {
        SCOPED_TRACE("id '" + id + "'");
        CoreHarness harness;
        harness.storage->setRecords({stored(withModal(wire(id)))});
        harness.start();

        const auto published = harness.published();
        ASSERT_EQ(published.size(), 1U);
        EXPECT_TRUE(published[0].action) << "the action itself passes";
        EXPECT_FALSE(published[0].modalStatusPublisher);
        EXPECT_TRUE(harness.created.empty());
        EXPECT_EQ(harness.lines(LogLevel::warning),
                  std::vector<std::string>{std::string(coreFile) + "Skipping modal for '" + id +
                                           "': identifier is not a valid directory name"});
    }
}

TEST(NotificationsCore, KeepsOneProviderPerIdUntilTheIdLeavesTheList) {
    CoreHarness harness;
    const auto modal = withModal(wire("m", 200));
    harness.storage->setRecords({stored(modal), stored(wire("other", 100))});
    harness.start();
    ASSERT_TRUE(harness.published()[0].modalStatusPublisher);

    harness.core->refresh(Mode::local);
    harness.queue->drain();
    EXPECT_EQ(harness.created, std::vector<std::string>{"m cached"});
    EXPECT_EQ(harness.core->modalProvider(modal, true), harness.providers[0]) << "an existing provider is kept";

    harness.storage->setRecords({stored(wire("other", 100))});
    harness.core->refresh(Mode::local);
    harness.queue->drain();
    EXPECT_EQ(harness.discarded, std::vector<std::string>{"m cached"});

    harness.storage->setRecords({stored(modal)});
    harness.core->refresh(Mode::local);
    harness.queue->drain();
    EXPECT_EQ(harness.created, (std::vector<std::string>{"m cached", "m cached"}));
    EXPECT_EQ(harness.discarded.size(), 1U);
}

TEST(NotificationsCore, ADismissedOrHiddenNotificationWithAModalGetsNoLastingProvider) {
    CoreHarness harness;
    auto hidden = withModal(wire("hidden"));
    hidden.appTargeting =
        NotificationAppTargeting::restricted(NotificationAppRules{std::set<std::string>{"com.x"}, {}});
    harness.storage->setRecords({stored(hidden), stored(withModal(wire("dismissed")), false, true)});
    harness.start();

    EXPECT_TRUE(harness.published().empty());
    EXPECT_EQ(harness.created, std::vector<std::string>{"dismissed cached"}) << "targeting is tested first";
    EXPECT_EQ(harness.discarded, std::vector<std::string>{"dismissed cached"}) << "pruned after the publish";
}

TEST(NotificationsCore, WritesMarksBackAndRepublishes) {
    CoreHarness harness;
    harness.storage->setRecords({stored(wire("a"))});
    harness.start();

    auto notification = harness.published()[0];
    notification.setReadState(true);
    harness.queue->drain();
    EXPECT_TRUE(harness.storage->records()[0].isRead);
    EXPECT_TRUE(harness.published()[0].isRead);

    // A failed write logs and republishes nothing.
    harness.storage->setFailure(StorageOperation::update, ErrorKind::writeFailed);
    const auto sends = harness.sendCount();
    notification.setDismissedState(true);
    harness.queue->drain();
    EXPECT_EQ(harness.sendCount(), sends);
    EXPECT_EQ(harness.lines(LogLevel::error),
              std::vector<std::string>{std::string(coreFile) + "Failed to write notifications to storage"});

    // An id no longer stored writes nothing and still republishes.
    harness.storage->setFailure(StorageOperation::update, std::nullopt);
    harness.storage->setRecords({stored(wire("b"))});
    notification.setDismissedState(true);
    harness.queue->drain();
    EXPECT_EQ(harness.storage->records(), std::vector<StorageRecord>{stored(wire("b"))});
    EXPECT_EQ(harness.sendCount(), sends + 1);
    EXPECT_EQ(ids(harness.published()), std::vector<std::string>{"b"});
}

TEST(NotificationsCore, RunsOneAutoModalAttemptPerLaunchUntilReset) {
    CoreHarness harness;
    auto autoModal = withModal(wire("auto"));
    autoModal.autoModal = true;
    harness.storage->setRecords({stored(autoModal, true, false, true)});
    harness.start();
    auto& core = *harness.core;

    EXPECT_FALSE(core.hasAutoModalAttemptRun());
    core.presentAutoModalIfNeeded();
    EXPECT_TRUE(core.hasAutoModalAttemptRun());
    core.presentAutoModalIgnoringGate();
    EXPECT_FALSE(core.autoModalCoordinatorIfMade()->ignoresGate()) << "no attempt started, so no flag";
    EXPECT_EQ(core.autoModalCandidateID(), std::nullopt) << "already auto-presented";
    EXPECT_EQ(core.autoModalEligibility(harness.published()[0]), AutoModalEligibility::alreadyPresented);

    core.resetAutoModalState();
    EXPECT_FALSE(core.hasAutoModalAttemptRun()) << "the coordinator is reset at once";
    harness.queue->drain();
    const auto published = harness.published();
    EXPECT_FALSE(published[0].isRead);
    EXPECT_FALSE(published[0].wasAutoPresented);
    EXPECT_EQ(core.autoModalCandidateID(), "auto");

    core.presentAutoModalIgnoringGate();
    EXPECT_TRUE(core.hasAutoModalAttemptRun());
    EXPECT_TRUE(core.autoModalCoordinatorIfMade()->ignoresGate());
}

TEST(NotificationsCore, AFailedAutoModalResetStillResetsTheCoordinator) {
    CoreHarness harness;
    harness.start();
    harness.core->presentAutoModalIfNeeded();
    harness.storage->setFailure(StorageOperation::resetAutoModalFlags, ErrorKind::writeFailed);
    const auto sends = harness.sendCount();

    harness.core->resetAutoModalState();
    harness.queue->drain();
    EXPECT_FALSE(harness.core->hasAutoModalAttemptRun());
    EXPECT_EQ(harness.sendCount(), sends);
    EXPECT_EQ(harness.lines(LogLevel::error),
              std::vector<std::string>{std::string(coreFile) + "Failed to write notifications to storage"});
}

TEST(NotificationsCore, RecordsAnAutoPresentationOnlyForAPublishedNotification) {
    CoreHarness harness;
    harness.storage->setRecords({stored(withModal(wire("shown")))});
    harness.start();

    harness.core->markAutoPresented("shown");
    harness.queue->drain();
    const auto record = harness.storage->records()[0];
    EXPECT_TRUE(record.isRead);
    EXPECT_TRUE(record.wasAutoPresented);

    const auto calls = harness.storage->calls().size();
    harness.core->markAutoPresented("gone");
    harness.queue->drain();
    EXPECT_EQ(harness.storage->calls().size(), calls) << "nothing written";
    EXPECT_EQ(harness.lines(LogLevel::warning),
              std::vector<std::string>{std::string(coreFile) +
                                       "Auto-modal: 'gone' was shown but is no longer published, so it stays "
                                       "unrecorded and will be due again"});
}

TEST(NotificationsCore, AnswersTheExperimentTagOfAPublishedNotificationToTheTracker) {
    CoreHarness harness;
    auto tagged = wire("tagged");
    tagged.abTest = NotificationABTest{"test-1", std::nullopt, "B"};
    harness.storage->setRecords({stored(tagged)});
    harness.start();

    const auto tracker = harness.core->analyticsTracker();
    tracker->trackClickClose("tagged", NotificationsAnalyticsClickSource::card, std::nullopt);
    tracker->trackClickClose("unpublished", NotificationsAnalyticsClickSource::card, std::nullopt);
    const auto events = harness.analytics->recorder->events();
    ASSERT_EQ(events.size(), 2U);
    EXPECT_EQ(events[0].category, "Notification Center");
    EXPECT_EQ(events[0].info.size(), events[1].info.size() + 1) << "only the published id carries its tag";
}

// With the debug menu off neither the pause switch nor the install overrides count, whatever they hold.
TEST(NotificationsCore, DebugSwitchesCountOnlyWithTheDebugMenuOn) {
    for (const bool menuOn : {false, true}) {
        SCOPED_TRACE(menuOn ? "menu on" : "menu off");
        configurePreferences(menuOn);
        CommonSettingsKeys::Notifications::remoteFetchPaused.asProperty().setValue(true);
        CommonSettingsKeys::Notifications::appInstallOverrides.asProperty().setValue({{"com.x", true}});
        CoreHarness harness;
        auto targeted = wire("targeted");
        targeted.appTargeting =
            NotificationAppTargeting::restricted(NotificationAppRules{std::set<std::string>{"com.x"}, {}});
        harness.storage->setRecords({stored(targeted)});
        harness.start();

        EXPECT_EQ(harness.core->isRemoteFetchPaused(), menuOn);
        EXPECT_EQ(harness.published().size(), menuOn ? 1U : 0U) << "the override installs com.x";
        harness.core->requestRemoteRefresh();
        harness.queue->drain();
        EXPECT_EQ(harness.service->requestCount(), menuOn ? 0U : 1U);
        EXPECT_EQ(harness.lines(LogLevel::info),
                  menuOn ? std::vector<std::string>{std::string(coreFile) +
                                                    "Remote fetch is paused by the debug switch; keeping stored "
                                                    "notifications"}
                         : std::vector<std::string>{});

        harness.core->refresh(Mode::remote);
        harness.queue->drain();
        EXPECT_EQ(harness.service->requestCount(), menuOn ? 1U : 2U) << "a host refresh always fetches";
    }
}

TEST(NotificationsCore, WiresTheDebugConsoleOnceThePreferencesAreConfiguredAndFollowsTheMenuSwitch) {
    CoreHarness harness;
    harness.start();
    EXPECT_EQ(harness.consolesMade, 0);

    configurePreferences(false);
    harness.center->post(Platform::Preferences::SettingsStorageProvider::configuredNotification);
    harness.mainQueue->drain();
    EXPECT_EQ(harness.consolesMade, 1) << "installed once whatever the switch says";
    EXPECT_EQ(harness.console->context.storageFileURL, harness.storage->fileURL());
    EXPECT_FALSE(harness.core->debugConsole()) << "then the switch, off, removed it";

    CommonSettingsKeys::showDebugMenu.asProperty().setValue(true);
    EXPECT_EQ(harness.consolesMade, 2);
    EXPECT_TRUE(harness.core->debugConsole());
    CommonSettingsKeys::showDebugMenu.asProperty().setValue(true);
    EXPECT_EQ(harness.consolesMade, 2);
    CommonSettingsKeys::showDebugMenu.asProperty().setValue(false);
    EXPECT_FALSE(harness.core->debugConsole());
}

TEST(NotificationsCore, WiresTheDebugConsoleAtOnceWhenThePreferencesAreConfigured) {
    configurePreferences(true);
    CoreHarness harness;
    harness.start();
    EXPECT_EQ(harness.consolesMade, 1);
    EXPECT_TRUE(harness.core->debugConsole());
    const auto verdict = harness.console->context.appTargetingVerdict(
        NotificationAppTargeting::restricted(NotificationAppRules{std::set<std::string>{"com.x"}, {}}));
    EXPECT_EQ(verdict, NotificationAppEligibility::Verdict::hidden(
                           NotificationAppEligibility::HiddenReason::noIncludedAppInstalled));
}

TEST(NotificationsCore, WorkQueuedForAReleasedCoreDoesNothing) {
    CoreHarness harness;
    harness.storage->setRecords({stored(wire("a"))});
    harness.start();
    auto notification = harness.published()[0];
    harness.core->refresh(Mode::remote);
    harness.core.reset();

    notification.setReadState(true);
    harness.queue->drain();
    EXPECT_EQ(harness.service->requestCount(), 0U);
    EXPECT_FALSE(harness.storage->records()[0].isRead);
}

} // namespace
} // namespace NoticeBoardUI
