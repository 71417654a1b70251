/*
 * Checks that open() hands a link to the workspace only when the link policy verifies it, and that
 * a refusal leaves one warning in the log. A recording workspace and log take the place of real
 * ones, so the tests can compare the URLs opened and the lines written. The second test covers the
 * stored scheme list and the openURL closure, which goes straight to the workspace without the
 * policy.
 */
#include "NoticeTestSupport.hpp"

#include <NoticeBoardUI/Common/Sources/Notifications/NotificationLinkOpener.hpp>

#include <Platform/Links/Testing/RecordingWorkspace.hpp>
#include <Platform/LogKit/Testing/RecordingLogKit.hpp>

#include <gtest/gtest.h>

namespace NoticeBoardUI {
namespace {

using NoticeBoardUI::TestSupport::url;
using Platform::Foundation::URL;
using Platform::Links::Testing::RecordingWorkspace;
using Platform::LogKit::LogLevel;
using Platform::LogKit::LogLine;
using Platform::LogKit::Testing::RecordingLogKit;

LogLine refusal(const std::string& link) {
    return LogLine{LogLevel::warning,
                   "NotificationCenter",
                   "🟡 Refused to open unverified notification link " + link,
                   0,
                   true,
                   "Notifications/NotificationLinkOpener"};
}

TEST(NotificationLinkOpener, OpensExactlyWhatThePolicyVerifies) {
    struct Case {
        const char* link;
        std::vector<std::string> schemes;
        bool workspaceOpens;
        bool verified;
        bool opened;
    };
    const std::vector<std::string> demo{"sparrowick"};
    // Two conditions meet in opened: the link must be verified and the workspace must succeed.
    // Schemes match without regard to case, so SPARROWICK passes the list sparrowick; https needs
    // a host but no list entry, which is why it still opens with an empty list.
    const Case cases[] = {
        {"https://example.com/news?id=1", demo, true, true, true},
        {"sparrowick://open/settings", demo, true, true, true},
        {"SPARROWICK://open", demo, true, true, true},
        {"https://example.com/news", demo, false, true, false},
        {"sparrowick://open/settings", demo, false, true, false},
        {"http://example.com/news", demo, true, false, false},
        {"https:///no-host", demo, true, false, false},
        {"file:///etc/passwd", demo, true, false, false},
        {"javascript:alert(1)", demo, true, false, false},
        {"other://open", demo, true, false, false},
        {"sparrowick://open", {}, true, false, false},
        {"https://example.com/news", {}, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        auto workspace = std::make_shared<RecordingWorkspace>();
        workspace->setOpensLinks(c.workspaceOpens);
        auto log = std::make_shared<RecordingLogKit>();
        const NotificationLinkOpener concrete(workspace, c.schemes, log);
        const NotificationLinkOpenerType& opener = concrete;

        // canOpen runs first, while the log is still empty, so a line written by it could not be
        // mistaken for one from open.
        EXPECT_EQ(opener.canOpen(url(c.link)), c.verified);
        EXPECT_TRUE(log->lines().empty()) << "canOpen never logs";

        EXPECT_EQ(opener.open(url(c.link)), c.opened);
        EXPECT_EQ(workspace->openedURLs(), c.opened ? std::vector<URL>{url(c.link)} : std::vector<URL>{});
        // A verified link that the workspace fails to open logs nothing; the warning belongs to
        // refusals alone.
        const auto expectedLines = c.verified ? std::vector<LogLine>{} : std::vector<LogLine>{refusal(c.link)};
        EXPECT_EQ(log->lines(), expectedLines);
    }
}

TEST(NotificationLinkOpener, KeepsTheSchemesAsGivenAndOpensThroughTheWorkspace) {
    auto workspace = std::make_shared<RecordingWorkspace>();
    const std::vector<std::string> schemes{"Sparrowick", "sparrowick", "Sparrowick", ""};
    const NotificationLinkOpener opener(workspace, schemes, std::make_shared<RecordingLogKit>());
    EXPECT_EQ(opener.allowedDeeplinkSchemes(), schemes);
    EXPECT_TRUE(NotificationLinkOpener(workspace, {}).allowedDeeplinkSchemes().empty());

    // The closure answers for the workspace, and copies of the opener share it.
    const NotificationLinkOpener copy = opener;
    EXPECT_TRUE(copy.openURL()(url("file:///tmp/unchecked")));
    workspace->setOpensLinks(false);
    EXPECT_FALSE(opener.openURL()(url("https://example.com")));
    // The failed https call is not recorded, so only the file URL remains.
    EXPECT_EQ(workspace->openedURLs(), std::vector<URL>{url("file:///tmp/unchecked")});
}

} // namespace
} // namespace NoticeBoardUI
