#include "FrameTestSupport.hpp"
#include "PeerProcess.hpp"
#include "SessionFakes.hpp"

#include <BrowserWatch/Monitor/BrowserWatch.hpp>
#include <BrowserWatch/Peer/WebBrowserChromeCodeSignatureChecker.hpp>

#include <Platform/Foundation/JSONReader.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <future>
#include <regex>

namespace BrowserWatch {
namespace {

using Platform::LogKit::LogLevel;
using Testing::Payload;

#define SKIP_WITHOUT_WS_CLIENT()                                                                                       \
    if (!Testing::wsClientIsInstalled()) {                                                                             \
        GTEST_SKIP() << "Node.js or the ws package is missing (npm ci --prefix " << Testing::peers << ")";             \
    }

const std::string extensionOrigin = "chrome-extension://" + std::string(WebBrowserPeerVerifier::pinnedExtensionID);

/// The Node executable, as the process table names it.
std::string nodeExecutable() {
    const auto found = Testing::run("command -v node");
    std::string path = found ? *found : "";
    path.erase(std::remove(path.begin(), path.end(), '\n'), path.end());
    return std::filesystem::canonical(path).string();
}

struct SessionScript {
    bool opened = false;
    std::optional<int> status;
    std::optional<int> hostKeyLength;
    std::vector<WebBrowserFrame> frames;
};

SessionScript parseScript(const std::string& output) {
    const auto value = Platform::Foundation::JSONReader::read(output);
    const auto& object = *value.objectValue();
    SessionScript script;
    script.opened = *object.find("opened")->boolValue();
    if (const auto status = object.find("status")->intValue()) {
        script.status = static_cast<int>(*status);
    }
    if (const auto length = object.find("hostKeyLength")->intValue()) {
        script.hostKeyLength = static_cast<int>(*length);
    }
    for (const auto& frame : *object.find("frames")->arrayValue()) {
        script.frames.push_back(WebBrowserFrame::fromJSONText(*frame.stringValue()));
    }
    return script;
}

/// The production monitor on a free port, the browser being whatever `browserExecutable` names.
struct EndToEndFixture {
    explicit EndToEndFixture(const std::string& browserExecutable)
        : port(Testing::freePort()),
          monitor(BrowserWatch::Factory::make(
              usage, port,
              {.signatureChecker =
                   std::make_shared<WebBrowserChromeCodeSignatureChecker>(std::vector<std::string>{browserExecutable}),
               .logWriter = log})) {
        monitor->startMonitoring();
        EXPECT_TRUE(Testing::eventually([&] { return logged("Listening on port " + std::to_string(port)); }));
    }
    ~EndToEndFixture() { monitor->stopMonitoring(); }

    /// Runs the extension script in the background.
    std::future<std::optional<std::string>> runScript(const std::string& origin) const {
        const std::string command =
            "node '" + Testing::peers + "/extension-session.mjs' " + std::to_string(port) + " '" + origin + "'";
        return std::async(std::launch::async, [command] { return Testing::run(command); });
    }
    [[nodiscard]] bool logged(const std::string& message) const {
        const auto all = Testing::messages(*log, LogLevel::info);
        return std::find(all.begin(), all.end(), message) != all.end();
    }
    /// The id of the first session whose line matches "<prefix><id><suffix>".
    [[nodiscard]] std::optional<WebBrowserSessionID> sessionIn(const std::string& prefix,
                                                               const std::string& suffix) const {
        const std::regex line(prefix + "([0-9A-F-]{36})" + suffix);
        for (const auto& message : Testing::messages(*log, LogLevel::info)) {
            std::smatch match;
            if (std::regex_match(message, match, line)) {
                return WebBrowserSessionID(*Platform::Foundation::UUID::parse(match[1].str()));
            }
        }
        return std::nullopt;
    }

    std::shared_ptr<Platform::LogKit::Testing::RecordingLogKit> log =
        std::make_shared<Platform::LogKit::Testing::RecordingLogKit>();
    std::shared_ptr<Testing::FakeChromeUsage> usage = std::make_shared<Testing::FakeChromeUsage>();
    std::uint16_t port;
    std::shared_ptr<BrowserWatch> monitor;
};

TEST(BrowserWatchEndToEnd, TheExtensionAgreesAKeyReportsAndReceivesAReadingAndACloseCommand) {
    SKIP_WITHOUT_WS_CLIENT();
    EndToEndFixture fixture(nodeExecutable());
    const WebBrowserChromeUsage reading{25.5, 1u << 30, 8};
    fixture.usage->setReading(reading);

    auto script = fixture.runScript(extensionOrigin);
    std::optional<WebBrowserSessionID> id;
    // The session takes a reading before it sends it, so a command requested at the first reading could overtake
    // it; the second, a schedule's interval later, comes when the first has long gone out.
    ASSERT_TRUE(Testing::eventually([&] {
        id = fixture.sessionIn("Snapshot from session ", ": 1 tabs");
        return id && fixture.usage->ports().size() >= 2;
    }));
    fixture.monitor->requestClose({17}, *id);
    const auto output = script.get();
    ASSERT_TRUE(output);
    const SessionScript result = parseScript(*output);

    EXPECT_TRUE(result.opened);
    EXPECT_EQ(result.hostKeyLength, 65);
    // A slow run may see the 3-second tick bring more readings before the command.
    ASSERT_GE(result.frames.size(), 2u);
    const WebBrowserFrame usageFrame(Payload::chromeUsage(reading), 2);
    EXPECT_TRUE(std::all_of(result.frames.begin(), result.frames.end() - 1,
                            [&](const WebBrowserFrame& frame) { return frame == usageFrame; }));
    EXPECT_EQ(result.frames.back(), WebBrowserFrame(Payload::command(WebBrowserCommand::closeTab({17})), 2));
    ASSERT_TRUE(fixture.monitor->report());
    EXPECT_TRUE(Testing::eventually(
        [&] { return fixture.logged("Session " + id->description() + " ended: connectionClosed"); }));
}

TEST(BrowserWatchEndToEnd, AWrongOriginIsRefusedAtTheUpgrade) {
    SKIP_WITHOUT_WS_CLIENT();
    EndToEndFixture fixture(nodeExecutable());
    const auto output = fixture.runScript("chrome-extension://ponmlkjihgfedcbaponmlkjihgfedcba").get();
    ASSERT_TRUE(output);
    const SessionScript result = parseScript(*output);
    EXPECT_FALSE(result.opened);
    EXPECT_EQ(result.status, 403);
    EXPECT_FALSE(fixture.sessionIn("Session ", " ended: .*"));
}

TEST(BrowserWatchEndToEnd, AProcessThatIsNotTheBrowserIsRefusedBeforeItsKeyIsRead) {
    SKIP_WITHOUT_WS_CLIENT();
    EndToEndFixture fixture("/bin/sh");
    const auto output = fixture.runScript(extensionOrigin).get();
    ASSERT_TRUE(output);
    const SessionScript result = parseScript(*output);
    EXPECT_TRUE(result.opened);
    EXPECT_EQ(result.hostKeyLength, std::nullopt);
    EXPECT_TRUE(Testing::eventually([&] { return fixture.sessionIn("Session ", " ended: peerRefused").has_value(); }));
    EXPECT_EQ(fixture.monitor->report(), std::nullopt);
}

} // namespace
} // namespace BrowserWatch
