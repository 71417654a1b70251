/*
 * Tests how a notification action chooses its kind and what performing it does. The fixture builds
 * actions over recording services: links go to an opener that notes them, modals are read from
 * package folders in a recording file service and handed to a presenter that notes them, and
 * failures end up as log lines. Tests then compare these records whole, so an extra call or log
 * line fails as surely as a missing one. The debug override test also changes the process-wide
 * settings provider and undoes its effect at the end.
 */
#include "NoticeTestSupport.hpp"

#include <NoticeBoardUI/Common/Sources/Notifications/NotificationAction.hpp>

#include <NoticeBoardUI/Testing/ScopedLocale.hpp>

#include <Platform/FileKeeper/Testing/RecordingFileKeeperService.hpp>
#include <Platform/LogKit/Testing/RecordingLogKit.hpp>
#include <Platform/Preferences/CommonSettingsKeys.hpp>
#include <Platform/Preferences/InMemoryPreferenceStorage.hpp>
#include <Platform/Preferences/SettingsStorageProvider.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace NoticeBoardUI {
namespace {

using NoticeBoardUI::TestSupport::ActionKind;
using NoticeBoardUI::TestSupport::linkTo;
using NoticeBoardUI::TestSupport::url;
using Platform::FileKeeper::Testing::RecordingFileKeeperService;
using Platform::Foundation::URL;
using Platform::LogKit::LogLevel;
using Platform::LogKit::LogLine;
using Platform::LogKit::Testing::RecordingLogKit;

using Testing::ScopedLocale;

// Notes each link passed to open, also when answer is false, so a test can tell a refused link
// from one that never arrived.
class RecordingLinkOpener final : public NotificationLinkOpenerType {
public:
    bool answer = true;
    // Mutable because open is const in the interface and still has to record.
    mutable std::vector<URL> opened;

    [[nodiscard]] bool canOpen(const URL&) const override { return answer; }
    bool open(const URL& link) const override {
        opened.push_back(link);
        return answer;
    }
};

// Stands in for the modal window. Overriding one present would hide the other overloads of the
// base class, hence the using declaration.
class RecordingPresenter final : public NotificationsModalPresenterType {
public:
    using NotificationsModalPresenterType::present;

    struct Call {
        std::string title;
        URL iconURL;
        std::string notificationID;
        NotificationsAnalyticsModalTrigger trigger;
        // Member-wise equality lets tests compare a complete list of calls in one step.
        friend bool operator==(const Call&, const Call&) = default;
    };
    std::vector<Call> calls;

    void present(const NotificationModalContent& content, const std::string& notificationID,
                 NotificationsAnalyticsModalTrigger trigger, NotificationModalEvents events) override {
        calls.push_back({content.title, content.iconURL, notificationID, trigger});
        // The shown event fires before present returns, so a test can check its counter right
        // after the call without running a queue.
        events.onShown();
    }
};

// The counterpart of linkTo: the link stays empty and only the modal address is set, which makes
// the action a modal.
NotificationActionReference modalAt(const std::string& address) {
    return {DXNotificationLocalizedString{{{"en", "Show"}}, std::nullopt}, std::nullopt, url(address)};
}

// Builds the full expected line, since log lines are compared as a whole; only the message varies
// between these tests.
LogLine errorLine(const std::string& message) {
    return LogLine{LogLevel::error, "NotificationCenter", message, 0, true, "Notifications/NotificationAction"};
}

// For example, "promo" and "missingIcon" give "Failed to present notification modal for 'promo':
// missingIcon".
std::string presentFailure(const std::string& id, const std::string& reason) {
    return "Failed to present notification modal for '" + id + "': " + reason;
}

/// The services of one action and a package folder per notification id under "/store".
class NotificationActionTest : public ::testing::Test {
protected:
    // The packages carry their titles in English only, so the locale is fixed for the life of the
    // fixture. As the first member it is set before the others are built and restored after they
    // are gone.
    const ScopedLocale locale_{"en_US.UTF-8"};
    RecordingFileKeeperService files_;
    std::shared_ptr<RecordingLinkOpener> opener_ = std::make_shared<RecordingLinkOpener>();
    std::shared_ptr<RecordingPresenter> presenter_ = std::make_shared<RecordingPresenter>();
    // Tests swap in a new log to start from an empty one. An action receives the log that is
    // current when it is built, so the swap has to come before the call to action().
    std::shared_ptr<RecordingLogKit> log_ = std::make_shared<RecordingLogKit>();

    // Writes the info file and, unless icon is false, the icon beside it. The title is pasted into
    // the JSON unescaped, so it must not contain quotes or backslashes.
    void writePackage(const std::string& folder, const std::string& title, bool icon = true) {
        files_.addFile(folder + "/info.json", R"({"title": {"en": ")" + title + R"("}, "actionTitle": {},
            "description": {}, "actionURL": "https://example.com/tour", "dimensions": {"width": 1, "height": 1}})");
        if (icon) {
            files_.addFile(folder + "/icon.png", "\x89PNG");
        }
    }

    // The package folder is found under "/store" by id, so "promo" is read from "/store/promo".
    // With withPresenter false the action gets a null presenter.
    NotificationAction action(NotificationActionReference reference, const std::string& id, bool withPresenter = true) {
        return NotificationAction(std::move(reference), files_, opener_, withPresenter ? presenter_ : nullptr, id,
                                  URL::fileURL("/store", true), log_);
    }
};

TEST_F(NotificationActionTest, KindFollowsTheDeeplinkSchemeAndElseTheModal) {
    struct Case {
        const char* name;
        NotificationActionReference reference;
        ActionKind kind;
    };
    // The scheme is matched whole and without regard to case: "HTTPS" is still a link, while
    // "https2" is a deeplink although it begins with "https". An address without a scheme is a
    // deeplink too.
    const Case cases[] = {
        {"https", linkTo("https://example.com/news"), ActionKind::link},
        {"HTTPS in capitals", linkTo("HTTPS://example.com/news"), ActionKind::link},
        {"http", linkTo("http://example.com/news"), ActionKind::link},
        {"app scheme", linkTo("sparrowick://open/settings"), ActionKind::deeplink},
        {"scheme starting with http", linkTo("https2://example.com"), ActionKind::deeplink},
        {"no scheme", linkTo("open/settings"), ActionKind::deeplink},
        {"modal address", modalAt("https://cdn.example.com/p.zip"), ActionKind::modal},
        {"neither", {DXNotificationLocalizedString{}, std::nullopt, std::nullopt}, ActionKind::none},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(action(c.reference, "n1").kind(), c.kind) << c.name;
    }
}

TEST_F(NotificationActionTest, PerformHandsEveryDeeplinkToTheOpenerAndReportsARefusal) {
    for (const char* link : {"https://example.com/news", "sparrowick://open", "open/settings"}) {
        for (const bool opens : {true, false}) {
            SCOPED_TRACE(std::string(link) + (opens ? " opened" : " refused"));
            opener_->answer = opens;
            opener_->opened.clear();
            // Without a fresh log the error line of an earlier refusal would still be there when
            // the next link is checked.
            log_ = std::make_shared<RecordingLogKit>();

            // For links the result is the opener's own answer, unlike modals, where perform
            // returns true even after a failure.
            EXPECT_EQ(action(linkTo(link), "n1").perform(), opens);
            EXPECT_EQ(opener_->opened, std::vector<URL>{url(link)});
            const auto expected =
                opens ? std::vector<LogLine>{} : std::vector<LogLine>{errorLine("Failed to open deeplink or url")};
            EXPECT_EQ(log_->lines(), expected);
        }
    }
    EXPECT_TRUE(presenter_->calls.empty());
}

TEST_F(NotificationActionTest, PerformOnAModalVerifiesThePackageOnEveryCallAndShowsItAsAClick) {
    writePackage("/store/promo", "Spring");
    const NotificationAction modal = action(modalAt("https://cdn.example.com/promo.zip"), "promo");
    // The folder is known before anything is presented, and it is reported as a directory URL.
    EXPECT_EQ(modal.modalDirectory(), URL::fileURL("/store/promo", true));

    EXPECT_TRUE(modal.perform());
    // The icon URL points into the package folder, and perform itself supplies the cta trigger.
    const RecordingPresenter::Call shown{"Spring", URL::fileURL("/store/promo/icon.png"), "promo",
                                         NotificationsAnalyticsModalTrigger::cta};
    EXPECT_EQ(presenter_->calls, std::vector{shown});

    // The events given reach the presenter, and nothing is cached: a package that loses its icon fails next time.
    int shownEvents = 0;
    // Called directly, presentModal takes the trigger and events from the caller, so this second
    // call is recorded as auto_ rather than cta.
    modal.presentModal(NotificationsAnalyticsModalTrigger::auto_, {[&] { ++shownEvents; }});
    EXPECT_EQ(shownEvents, 1);
    ASSERT_EQ(presenter_->calls.size(), 2U);
    EXPECT_EQ(presenter_->calls[1].trigger, NotificationsAnalyticsModalTrigger::auto_);

    // The same action object is used again after the icon is gone. It has to read the folder anew:
    // the call count stays at 2 and one missingIcon line is logged.
    ASSERT_TRUE(files_.removeItemAt(URL::fileURL("/store/promo/icon.png")));
    EXPECT_TRUE(modal.perform()) << "a failed modal still counts as performed";
    EXPECT_EQ(presenter_->calls.size(), 2U);
    EXPECT_EQ(log_->lines(), std::vector{errorLine(presentFailure("promo", "missingIcon"))});
    EXPECT_TRUE(opener_->opened.empty());
}

TEST_F(NotificationActionTest, AModalWhoseIdCannotNameAFolderIsLoggedAndNotShown) {
    // Three different shapes of refused id: a step to the parent folder, a nested path, and a
    // plain file name without any separator.
    for (const char* id : {"..", "a/b", "notifications.json"}) {
        SCOPED_TRACE(id);
        log_ = std::make_shared<RecordingLogKit>();
        const NotificationAction modal = action(modalAt("https://cdn.example.com/p.zip"), id);
        // With no usable folder name there is no directory at all, and perform logs that reason
        // instead of an error from reading the package.
        EXPECT_EQ(modal.modalDirectory(), std::nullopt);
        EXPECT_TRUE(modal.perform());
        EXPECT_EQ(log_->lines(),
                  std::vector{errorLine(presentFailure(id, "identifier is not a valid directory name"))});
    }
    EXPECT_TRUE(presenter_->calls.empty());
}

TEST_F(NotificationActionTest, AFailingPackageLogsTheVerifierErrorAndAMissingPresenterShowsNothingSilently) {
    // This package has its info file but no icon, while "absent" has no folder at all. The two
    // failures therefore give different reasons, logged in the order of the calls.
    writePackage("/store/no-icon", "Spring", false);
    EXPECT_TRUE(action(modalAt("https://cdn.example.com/p.zip"), "no-icon").perform());
    EXPECT_TRUE(action(modalAt("https://cdn.example.com/p.zip"), "absent").perform());
    EXPECT_EQ(log_->lines(), (std::vector{errorLine(presentFailure("no-icon", "missingIcon")),
                                          errorLine(presentFailure("absent", "infoNotFound"))}));
    EXPECT_TRUE(presenter_->calls.empty());

    // The package is complete this time, so the null presenter is the only reason that nothing is
    // shown. No error is logged for it and perform still returns true.
    writePackage("/store/promo", "Spring");
    log_ = std::make_shared<RecordingLogKit>();
    EXPECT_TRUE(action(modalAt("https://cdn.example.com/p.zip"), "promo", false).perform());
    EXPECT_TRUE(log_->lines().empty());
    EXPECT_TRUE(presenter_->calls.empty());
}

TEST_F(NotificationActionTest, TheDebugOverrideFolderIsShownWhateverTheId) {
    using Platform::Preferences::CommonSettingsKeys;
    using Platform::Preferences::PreferenceProperty;
    // The override is set up through three settings: the debug menu, the override switch and the
    // folder path. They must be in place before the actions below are built and performed.
    auto storage = std::make_shared<Platform::Preferences::InMemoryPreferenceStorage>();
    PreferenceProperty(storage, CommonSettingsKeys::showDebugMenu).setValue(true);
    PreferenceProperty(storage, CommonSettingsKeys::Notifications::modalDebugOverrideEnabled).setValue(true);
    PreferenceProperty(storage, CommonSettingsKeys::Notifications::modalDebugOverrideFolderPath)
        .setValue(std::optional<std::string>("/override"));
    Platform::Preferences::SettingsStorageProvider::shared().configure(storage);
    // The provider outlives the test; the gate closes again for the tests after it in this process.
    struct CloseGate {
        // The guard shares ownership of the storage, so the destructor can still write to it. It
        // runs also when the ASSERT in the loop leaves the test early.
        std::shared_ptr<Platform::Preferences::InMemoryPreferenceStorage> storage;
        ~CloseGate() { PreferenceProperty(storage, CommonSettingsKeys::showDebugMenu).setValue(false); }
    } closeGate{storage};

    // Both folders hold a valid package with its own title, so the title shown tells which folder
    // was read.
    writePackage("/override", "Override");
    writePackage("/store/promo", "Spring");
    // Without the override ".." would be refused and "promo" would show "Spring"; here both have
    // to give "Override".
    for (const char* id : {"..", "promo"}) {
        SCOPED_TRACE(id);
        presenter_->calls.clear();
        const NotificationAction modal = action(modalAt("https://cdn.example.com/p.zip"), id);
        EXPECT_EQ(modal.modalDirectory(), URL::fileURL("/override"));
        EXPECT_TRUE(modal.perform());
        // Stops before the indexing below if nothing was presented.
        ASSERT_EQ(presenter_->calls.size(), 1U);
        EXPECT_EQ(presenter_->calls[0].title, "Override");
        // The override replaces only the folder; the presenter still gets the id of the
        // notification itself.
        EXPECT_EQ(presenter_->calls[0].notificationID, id);
    }
    EXPECT_TRUE(log_->lines().empty());
}

TEST(NotificationAction, UnverifiedActionLinkMessageQuotesTheLinkInBrackets) {
    // The link is quoted complete with its query, so "?b=1" has to appear inside the brackets.
    EXPECT_EQ(unverifiedActionLinkMessage(url("http://example.com/a?b=1")),
              "Action link is not verified; the action is dropped [http://example.com/a?b=1]");
}

} // namespace
} // namespace NoticeBoardUI
