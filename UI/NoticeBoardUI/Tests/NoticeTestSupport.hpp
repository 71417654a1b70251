/*
 * Shared helpers for the notification tests: short aliases, builders for URLs and action
 * references, and small tools for files and the main queue. The functions are inline so that
 * several test files can include them without duplicate definitions.
 */
#pragma once

#include <NoticeBoardUI/Common/Sources/Notifications/DXNotificationError.hpp>
#include <NoticeBoardUI/Common/Sources/Notifications/DXNotificationLocalizedString.hpp>
#include <NoticeBoardUI/Common/Sources/Notifications/Notification.hpp>
#include <NoticeBoardUI/Common/Sources/Notifications/NotificationAction.hpp>
#include <NoticeBoardUI/Common/Sources/Notifications/NotificationActionReference.hpp>
#include <NoticeBoardUI/Common/Sources/Notifications/NotificationAppEligibility.hpp>
#include <NoticeBoardUI/Common/Sources/Notifications/NotificationAppTargeting.hpp>
#include <NoticeBoardUI/Common/Sources/Notifications/NotificationLinkOpenerType.hpp>
#include <NoticeBoardUI/Testing/RecordingNotificationsAnalyticsTracker.hpp>

#include <Platform/Concurrency/MainRunLoop.hpp>
#include <Platform/Foundation/URL.hpp>
#include <Platform/Preferences/CommonSettingsKeys.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace NoticeBoardUI::TestSupport {

using ErrorKind = DXNotificationError::Kind;
using ActionKind = NotificationAction::ActionKind;
using Verdict = NotificationAppEligibility::Verdict;
using Malformation = NotificationAppTargeting::Malformation;
using Keys = Platform::Preferences::CommonSettingsKeys::Notifications;
using Tracker = Testing::RecordingNotificationsAnalyticsTracker;
using TrackerOperation = Tracker::Operation;

// The parse result is dereferenced unchecked, so text has to be parseable. A scheme is not
// required: tests pass "open/settings".
inline Platform::Foundation::URL url(const std::string& text) {
    return *Platform::Foundation::URL::parse(text);
}

/// An action that opens `link`, titled "Open".
inline NotificationActionReference linkTo(const std::string& link) {
    // Only the link is filled in; the last member, which holds a modal address, stays empty.
    return {DXNotificationLocalizedString{{{"en", "Open"}}, std::nullopt}, url(link), std::nullopt};
}

// Keeps order and duplicates, so one comparison checks both which notifications are present and
// how they are sorted.
inline std::vector<std::string> ids(const std::vector<Notification>& notifications) {
    std::vector<std::string> result;
    for (const auto& notification : notifications) {
        result.push_back(notification.id);
    }
    return result;
}

/// Runs what was posted to the main queue, and what that posts, until nothing is left.
inline void drainMainQueue() {
    Platform::Concurrency::MainRunLoop::main().runUntilIdle();
}

/// Writes `text` to `file`, making its folders.
inline void write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    // The stream is a temporary that closes at the end of this statement, so the content can be
    // read as soon as the function returns. An existing file is replaced, and binary mode keeps
    // line endings as given.
    std::ofstream(file, std::ios::binary) << text;
}

/// A link opener that opens every link, and does nothing.
class NoOpener final : public NotificationLinkOpenerType {
public:
    [[nodiscard]] bool canOpen(const Platform::Foundation::URL&) const override { return true; }
    bool open(const Platform::Foundation::URL&) const override { return true; }
};

} // namespace NoticeBoardUI::TestSupport
