#pragma once

#include "NoticeTestSupport.hpp"

#include <NoticeBoardUI/Common/Sources/Notifications/NotificationsCoreImpl.hpp>
#include <NoticeBoardUI/Testing/InMemoryNotificationStorage.hpp>
#include <NoticeBoardUI/Testing/StubNotificationsService.hpp>

#include <Platform/Analytics/Testing/StubAnalyticsProvider.hpp>
#include <Platform/Concurrency/MainRunLoop.hpp>
#include <Platform/Concurrency/ManualExecutor.hpp>
#include <Platform/FileKeeper/Testing/RecordingFileKeeperService.hpp>
#include <Platform/Localization/LocalizationOverride.hpp>
#include <Platform/LogKit/Testing/RecordingLogKit.hpp>
#include <Platform/Preferences/CommonSettingsKeys.hpp>
#include <Platform/Preferences/InMemoryPreferenceStorage.hpp>
#include <Platform/Preferences/SettingsStorageProvider.hpp>
#include <Platform/Publishers/TestScheduler.hpp>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace NoticeBoardUI::TestSupport {

using Mode = NotificationsRefreshMode;
using StorageOperation = Testing::InMemoryNotificationStorage::Operation;
/// How the core's log lines begin.
inline constexpr const char* coreFile = "Notifications/NotificationsCore|";

using Platform::Concurrency::ManualExecutor;
using Platform::Foundation::Date;
using Platform::Foundation::URL;

class ScriptedLinkOpener final : public NotificationLinkOpenerType {
public:
    std::set<std::string> refused;
    [[nodiscard]] bool canOpen(const URL& url) const override { return !refused.contains(url.absoluteString()); }
    bool open(const URL&) const override { return true; }
};

class FakeDebugConsole final : public NotificationsDebugConsole {
public:
    explicit FakeDebugConsole(NotificationsDebugConsoleContext context) : context(std::move(context)) {}
    [[nodiscard]] bool showExpiredNotifications() const override { return false; }
    NotificationsDebugConsoleContext context;
};

inline DXNotificationLocalizedString english(std::string text) {
    return DXNotificationLocalizedString{{{"en", std::move(text)}}, std::nullopt};
}

/// A displayable, unrestricted record without action, timestamped `seconds` after 1970.
inline DXNotification wire(const std::string& id, double seconds = 1000) {
    return DXNotification{
        .id = id,
        .title = english("Title " + id),
        .message = english("Message " + id),
        .timestamp = Date::fromTimeIntervalSince1970(seconds),
        .expiration = std::nullopt,
        .image = NotificationImageReference{NotificationImageReference::ImageKind::predefined(
            NotificationImageInternalReference::generic)},
        .presentations = {},
        .action = std::nullopt,
        .version = std::nullopt,
        .autoModal = false,
        .abTest = std::nullopt,
        .appTargeting = NotificationAppTargeting::unrestricted(),
    };
}

inline DXNotification withModal(DXNotification record, const std::string& modalURL = "https://cdn.example.com/m.zip") {
    record.action = NotificationActionReference{english("Open"), std::nullopt, url(modalURL)};
    return record;
}

inline DXNotification withVersion(DXNotification record, std::optional<std::int64_t> version) {
    record.version = version;
    return record;
}

inline StorageRecord stored(DXNotification record, bool isRead = false, bool isDismissed = false,
                            bool wasAutoPresented = false) {
    return StorageRecord{std::move(record), isRead, isDismissed, wasAutoPresented};
}

inline std::vector<std::string> recordIDs(const std::vector<StorageRecord>& records) {
    std::vector<std::string> result;
    for (const StorageRecord& record : records) {
        result.push_back(record.notification.id);
    }
    return result;
}

/// Configures the process-wide preferences (a later call in the same process replaces the store).
inline std::shared_ptr<Platform::Preferences::InMemoryPreferenceStorage> configurePreferences(bool showDebugMenu) {
    auto preferences = std::make_shared<Platform::Preferences::InMemoryPreferenceStorage>();
    Platform::Preferences::SettingsStorageProvider::shared().configure(preferences);
    Platform::Preferences::CommonSettingsKeys::showDebugMenu.asProperty().setValue(showDebugMenu);
    return preferences;
}

/// A core over fakes: the in-memory storage, the stub feed, a recording provider factory, the recording logger,
/// the manual queue drained by the test, a test scheduler and a settable clock.
class CoreHarness {
public:
    CoreHarness() { Platform::Localization::LocalizationOverride::shared().setOverriddenLocalization("en"); }
    ~CoreHarness() {
        // Lets a pending auto-modal wait time out, so nothing it holds outlives the test.
        scheduler->advance(Platform::Concurrency::Duration::seconds(120.0));
        core.reset();
        for (const auto& provider : providers) {
            provider->discard();
        }
        Platform::Concurrency::MainRunLoop::main().runUntilIdle();
        Platform::Localization::LocalizationOverride::shared().setOverriddenLocalization(std::nullopt);
    }
    CoreHarness(const CoreHarness&) = delete;
    CoreHarness& operator=(const CoreHarness&) = delete;

    NotificationsCoreImpl::Environment environment() {
        return NotificationsCoreImpl::Environment{
            .storage = storage,
            .notificationsService = service,
            .operationQueue = queue,
            .linkOpener = linkOpener,
            .directory = URL::fileURL("/tmp/notifications"),
            .fileManager = fileManager,
            .modalPresenter = nullptr,
            .modalProviderFactory =
                [this](const URL& modalURL, const std::string& id, bool ignoresCachedContent) {
                    created.push_back(id + (ignoresCachedContent ? " fresh" : " cached"));
                    auto provider = NotificationModalProvider::make(modalURL, id, ignoresCachedContent, nullptr,
                                                                    nullptr, fileManager, URL::fileURL("/tmp/n"), log);
                    providers.push_back(provider);
                    return provider;
                },
            .discardProvider =
                [this](NotificationModalProvider& provider) {
                    for (std::size_t i = 0; i < providers.size(); ++i) {
                        if (providers[i].get() == &provider) {
                            discarded.push_back(created[i]);
                        }
                    }
                    provider.discard();
                },
            .analyticsProvider = analytics,
            .userStatusProvider = analytics,
            .healthScoreProvider = [] { return std::nullopt; },
            .canPresentAutoModal = [] { return true; },
            .autoModalReadinessTimeout = [] { return 5.0; },
            .isAppInstalled = [this](const std::string& bundleID) { return installedApps.contains(bundleID); },
            .autoModalScheduler = Platform::Publishers::AnyScheduler(scheduler),
            .currentDate = [this] { return now; },
            .debugConsoleFactory =
                [this](NotificationsDebugConsoleContext context) {
                    ++consolesMade;
                    console = std::make_shared<FakeDebugConsole>(std::move(context));
                    return console;
                },
            .notificationCenter = center.get(),
            .mainQueue = mainQueue.get(),
            .log = log,
        };
    }

    /// Makes the core and runs its first local refresh.
    NotificationsCoreImpl& start() {
        core = NotificationsCoreImpl::make(environment());
        subscription = core->notificationsPublisher().sink([this](const std::vector<Notification>& list) {
            std::lock_guard lock(mutex_);
            sent.push_back(list);
        });
        queue->drain();
        return *core;
    }

    [[nodiscard]] std::vector<Notification> published() const { return core->currentNotifications(); }
    [[nodiscard]] std::size_t sendCount() const {
        std::lock_guard lock(mutex_);
        return sent.size();
    }

    /// The lines written at `level` or above, as "level|file|message" with the file's last component.
    [[nodiscard]] std::vector<std::string>
    lines(Platform::LogKit::LogLevel minimum = Platform::LogKit::LogLevel::debug) const {
        std::vector<std::string> result;
        for (const auto& line : log->lines()) {
            if (line.level >= minimum && line.category == "NotificationCenter") {
                result.push_back(line.file + "|" + line.message);
            }
        }
        return result;
    }

    std::shared_ptr<Testing::InMemoryNotificationStorage> storage =
        std::make_shared<Testing::InMemoryNotificationStorage>();
    std::shared_ptr<Testing::StubNotificationsService> service = std::make_shared<Testing::StubNotificationsService>();
    std::shared_ptr<ManualExecutor> queue = std::make_shared<ManualExecutor>();
    std::shared_ptr<ManualExecutor> mainQueue = std::make_shared<ManualExecutor>();
    std::shared_ptr<ScriptedLinkOpener> linkOpener = std::make_shared<ScriptedLinkOpener>();
    std::shared_ptr<Platform::FileKeeper::Testing::RecordingFileKeeperService> fileManager =
        std::make_shared<Platform::FileKeeper::Testing::RecordingFileKeeperService>();
    std::shared_ptr<Platform::Analytics::Testing::StubAnalyticsProvider> analytics =
        std::make_shared<Platform::Analytics::Testing::StubAnalyticsProvider>();
    std::shared_ptr<Platform::LogKit::Testing::RecordingLogKit> log =
        std::make_shared<Platform::LogKit::Testing::RecordingLogKit>();
    std::shared_ptr<Platform::Publishers::TestScheduler> scheduler =
        std::make_shared<Platform::Publishers::TestScheduler>();
    std::shared_ptr<Platform::Publishers::NotificationCenter> center = Platform::Publishers::NotificationCenter::make();
    std::set<std::string> installedApps;
    Date now = Date::fromTimeIntervalSince1970(5000);

    /// Each provider the factory made, as "id fresh" or "id cached", in order; and those discarded.
    std::vector<std::string> created;
    std::vector<std::string> discarded;
    std::vector<std::shared_ptr<NotificationModalProvider>> providers;
    int consolesMade = 0;
    std::shared_ptr<FakeDebugConsole> console;

    std::shared_ptr<NotificationsCoreImpl> core;
    std::optional<Platform::Publishers::AnyCancellable> subscription;
    std::vector<std::vector<Notification>> sent;

private:
    mutable std::mutex mutex_;
};

} // namespace NoticeBoardUI::TestSupport
