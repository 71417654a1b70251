#include <BrowserWatch/Peer/WebBrowserChromeCodeSignatureChecker.hpp>
#include <BrowserWatch/Peer/WebBrowserPeerVerifier.hpp>

#include <BrowserAddonService/BrowserAddon.hpp>

#include <Platform/LogKit/Testing/RecordingLogKit.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

namespace BrowserWatch {
namespace {

using Confirmation = WebBrowserPeerConfirmation;
using LookupResult = WebBrowserPeerProcessLookupResult;

class FakeLookup final : public WebBrowserPeerProcessLookupType {
public:
    explicit FakeLookup(LookupResult answer) : answer_(answer) {}
    [[nodiscard]] LookupResult process(std::uint16_t) const override {
        ++calls;
        return answer_;
    }
    mutable std::atomic<int> calls = 0;

private:
    LookupResult answer_;
};

class FakeChecker final : public WebBrowserPeerCodeSignatureCheckerType {
public:
    explicit FakeChecker(pid_t accepted) : accepted_(accepted) {}
    [[nodiscard]] bool isGoogleSignedChrome(pid_t pid) const override { return pid == accepted_; }

private:
    pid_t accepted_;
};

constexpr auto extensionID = "abcdefghijklmnopabcdefghijklmnop";

TEST(WebBrowserPeerVerifier, AdmitsOnlyTheExactOrigin) {
    const WebBrowserPeerVerifier verifier(extensionID, std::make_shared<FakeLookup>(LookupResult::noProcess()),
                                          std::make_shared<FakeChecker>(1), [] {});
    EXPECT_EQ(verifier.admittedOrigin(), "chrome-extension://abcdefghijklmnopabcdefghijklmnop");
    EXPECT_TRUE(verifier.admits("chrome-extension://abcdefghijklmnopabcdefghijklmnop"));
    for (const std::optional<std::string>& origin :
         {std::optional<std::string>(),
          std::optional<std::string>("chrome-extension://abcdefghijklmnopabcdefghijklmnop/"),
          std::optional<std::string>("CHROME-EXTENSION://ABCDEFGHIJKLMNOPABCDEFGHIJKLMNOP"),
          std::optional<std::string>("chrome-extension://ponmlkjihgfedcbaponmlkjihgfedcba"),
          std::optional<std::string>(" chrome-extension://abcdefghijklmnopabcdefghijklmnop"),
          std::optional<std::string>("")}) {
        EXPECT_FALSE(verifier.admits(origin)) << origin.value_or("<none>");
    }
    EXPECT_EQ(WebBrowserPeerVerifier::pinnedExtensionID.size(), 32u);
    EXPECT_EQ(WebBrowserPeerVerifier::pinnedExtensionID.find_first_not_of("abcdefghijklmnop"), std::string::npos);
}

TEST(WebBrowserPeerVerifier, JudgesTheProcessBehindThePort) {
    struct Case {
        const char* name;
        std::optional<std::uint16_t> port;
        LookupResult found;
        Confirmation expected;
        int lookups;
    };
    const std::vector<Case> cases{
        {"no port", std::nullopt, LookupResult::process(7), Confirmation::notChrome, 0},
        {"the browser", 4000, LookupResult::process(7), Confirmation::chrome, 1},
        {"another process", 4000, LookupResult::process(8), Confirmation::notChrome, 1},
        {"no process", 4000, LookupResult::noProcess(), Confirmation::notChrome, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto lookup = std::make_shared<FakeLookup>(c.found);
        WebBrowserPeerVerifier verifier(extensionID, lookup, std::make_shared<FakeChecker>(7), [] {});
        EXPECT_EQ(verifier.confirmPeer(c.port), c.expected);
        EXPECT_EQ(lookup->calls, c.lookups);
    }
}

TEST(WebBrowserPeerVerifier, ABlockedLookupIsUnavailableAndReportedOnce) {
    const auto log = std::make_shared<Platform::LogKit::Testing::RecordingLogKit>();
    WebBrowserPeerVerifier logging(extensionID, std::make_shared<FakeLookup>(LookupResult::blocked()),
                                   std::make_shared<FakeChecker>(7), nullptr,
                                   Platform::LogKit::LogCategory("WebBrowserPeerVerifier", log));
    for (int connection = 0; connection < 3; ++connection) {
        EXPECT_EQ(logging.confirmPeer(4000), Confirmation::unavailable);
    }
    ASSERT_EQ(log->lines().size(), 1u);
    EXPECT_EQ(log->lines()[0].level, Platform::LogKit::LogLevel::info);
    EXPECT_EQ(log->lines()[0].category, "WebBrowserPeerVerifier");
    EXPECT_EQ(log->lines()[0].message, "Peer process check skipped: this build cannot identify the process behind a "
                                       "connection; refusing connections");

    std::atomic<int> reports = 0;
    WebBrowserPeerVerifier shared(extensionID, std::make_shared<FakeLookup>(LookupResult::blocked()),
                                  std::make_shared<FakeChecker>(7), [&] { ++reports; });
    std::vector<std::thread> threads;
    std::atomic<int> unavailable = 0;
    for (int thread = 0; thread < 4; ++thread) {
        threads.emplace_back([&] {
            for (int round = 0; round < 25; ++round) {
                unavailable += shared.confirmPeer(4000) == Confirmation::unavailable;
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(unavailable, 100);
    EXPECT_EQ(reports, 1);
}

TEST(WebBrowserChromeCodeSignatureChecker, AcceptsOurOwnUsersProcessRunningAListedExecutable) {
    std::error_code error;
    const std::string ownExecutable = std::filesystem::read_symlink("/proc/self/exe", error).string();
    ASSERT_FALSE(error);
    const std::filesystem::path copy =
        std::filesystem::temp_directory_path() / ("browserwatch-checker-" + std::to_string(getpid()));
    std::filesystem::copy_file(ownExecutable, copy, std::filesystem::copy_options::overwrite_existing);

    EXPECT_TRUE(
        WebBrowserChromeCodeSignatureChecker({"/nonexistent/chrome", ownExecutable}).isGoogleSignedChrome(getpid()));
    // The same bytes in another file are not the browser.
    EXPECT_FALSE(WebBrowserChromeCodeSignatureChecker({copy.string()}).isGoogleSignedChrome(getpid()));
    EXPECT_FALSE(WebBrowserChromeCodeSignatureChecker({ownExecutable}).isGoogleSignedChrome(0));
    EXPECT_FALSE(WebBrowserChromeCodeSignatureChecker().isGoogleSignedChrome(getpid()));
    // The init process runs as another user unless the tests run as root, and another file either way.
    EXPECT_FALSE(WebBrowserChromeCodeSignatureChecker({ownExecutable}).isGoogleSignedChrome(1));
    std::filesystem::remove(copy, error);
}

TEST(WebBrowserPeerVerifier, AdmitsTheExtensionWhoseStatusTheAddonServiceReads) {
    EXPECT_EQ(WebBrowserPeerVerifier::pinnedExtensionID, BrowserAddonService::BrowserAddon::chromeExtensionID);
}

} // namespace
} // namespace BrowserWatch
