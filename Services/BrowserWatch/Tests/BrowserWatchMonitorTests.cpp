#include "ExtensionPeer.hpp"
#include "FrameTestSupport.hpp"
#include "PeerProcess.hpp"
#include "SessionFakes.hpp"

#include <BrowserWatch/Monitor/BrowserWatch.hpp>
#include <BrowserWatch/Session/WebBrowserChromeUsageSchedule.hpp>

#include <Platform/Publishers/TestScheduler.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <regex>

namespace BrowserWatch {
namespace {

using Platform::Foundation::Date;
using Platform::LogKit::LogLevel;
using Platform::Publishers::TestScheduler;
using Testing::ExtensionPeer;
using Testing::FakeConnection;
using Testing::Payload;

/// One extension plugged into the monitor through a scripted connection.
struct Extension {
    std::shared_ptr<FakeConnection> connection;
    ExtensionPeer peer;

    void send(Payload payload) { connection->emit(WebBrowserConnectionEvent::message(peer.seal(std::move(payload)))); }
    /// The usage frames the host sent so far.
    [[nodiscard]] std::size_t usageFrames() const {
        const auto sent = connection->sent();
        return static_cast<std::size_t>(std::count_if(sent.begin() + 1, sent.end(), [&](const auto& bytes) {
            return std::holds_alternative<WebBrowserChromeUsage>(peer.open(bytes).payload.value());
        }));
    }
};

struct MonitorFixture {
    MonitorFixture() {
        monitor = BrowserWatch::Factory::make(BrowserWatch::Parts{
            .port = Testing::freePort(),
            .chromeUsage = usage,
            .peerVerifier = std::make_shared<Testing::FakePeerVerifier>(),
            .portHolderLookup = nullptr,
            .keyAgreement = std::make_shared<WebBrowserKeyAgreement>(),
            .frameSealer = std::make_shared<WebBrowserFrameSealer>(WebBrowserFrameSealer::standardNonceSource()),
            .chromeUsageSchedule = std::make_shared<WebBrowserChromeUsageSchedule>(),
            .chromeUsageTickInterval = 3,
            .timerQueue = Platform::Publishers::AnyScheduler(scheduler),
            .retryScheduler = Platform::Publishers::AnyScheduler(scheduler),
            .dateProvider = [scheduler = scheduler] { return Date(1000 + (scheduler->now() - start).toSeconds()); },
            .logWriter = log,
        });
    }
    ~MonitorFixture() { monitor->stopMonitoring(); }

    /// A new connection handed to the monitor, its key agreed.
    std::unique_ptr<Extension> connect() {
        auto extension = std::make_unique<Extension>();
        extension->connection = std::make_shared<FakeConnection>(static_cast<std::uint16_t>(41000 + connections++));
        monitor->accept(extension->connection);
        EXPECT_TRUE(extension->connection->started()) << "the connection starts once its session is stored";
        Testing::openSession(*extension->connection, extension->peer);
        return extension;
    }
    void advance(double seconds) { scheduler->advance(Platform::Publishers::Scheduler::Duration::seconds(seconds)); }
    /// Time in 3-second steps, as the usage timer ticks.
    void tick(int times) {
        for (int index = 0; index < times; ++index) {
            advance(3);
        }
    }
    [[nodiscard]] Date now() const { return Date(1000 + (scheduler->now() - start).toSeconds()); }
    [[nodiscard]] std::vector<std::string> infos() const { return Testing::messages(*log, LogLevel::info); }
    /// The session ids of the snapshot lines, in order.
    [[nodiscard]] std::vector<WebBrowserSessionID> snapshotSessions() const {
        std::vector<WebBrowserSessionID> ids;
        const std::regex line("Snapshot from session ([0-9A-F-]{36}): [0-9]+ tabs");
        for (const auto& message : infos()) {
            std::smatch match;
            if (std::regex_match(message, match, line)) {
                ids.emplace_back(*Platform::Foundation::UUID::parse(match[1].str()));
            }
        }
        return ids;
    }
    [[nodiscard]] std::size_t count(const std::string& message) const {
        const auto all = infos();
        return static_cast<std::size_t>(std::count(all.begin(), all.end(), message));
    }

    static constexpr Platform::Publishers::Scheduler::Instant start{};
    std::shared_ptr<Platform::LogKit::Testing::RecordingLogKit> log =
        std::make_shared<Platform::LogKit::Testing::RecordingLogKit>();
    std::shared_ptr<TestScheduler> scheduler = std::make_shared<TestScheduler>();
    std::shared_ptr<Testing::FakeChromeUsage> usage = std::make_shared<Testing::FakeChromeUsage>();
    std::shared_ptr<BrowserWatch> monitor;
    int connections = 0;
};

TEST(BrowserWatch, TwoSessionsAreTickedApartAndEachEndedOnceOnStop) {
    MonitorFixture fixture;
    fixture.monitor->startMonitoring();
    auto first = fixture.connect();
    auto second = fixture.connect();
    first->send(Payload::tabSnapshot(Testing::snapshotOf(1)));
    second->send(Payload::tabSnapshot(Testing::snapshotOf(3)));
    const auto ids = fixture.snapshotSessions();
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_NE(ids[0], ids[1]);
    EXPECT_EQ(fixture.infos().back(), "Snapshot from session " + ids[1].description() + ": 3 tabs");

    fixture.tick(1);
    EXPECT_EQ(first->usageFrames(), 1u);
    EXPECT_EQ(second->usageFrames(), 1u);
    auto ports = fixture.usage->ports();
    std::sort(ports.begin(), ports.end());
    EXPECT_EQ(ports, (std::vector<std::optional<std::uint16_t>>{41000, 41001})) << "each with its own peer port";

    fixture.monitor->stopMonitoring();
    first->connection->emit(WebBrowserConnectionEvent::closed());
    second->connection->emit(WebBrowserConnectionEvent::closed());
    for (const auto* extension : {first.get(), second.get()}) {
        EXPECT_EQ(extension->connection->cancels(), 1);
    }
    for (const auto& id : ids) {
        EXPECT_EQ(fixture.count("Session " + id.description() + " ended: monitorStopped"), 1u);
        EXPECT_EQ(fixture.count("Session " + id.description() + " ended: connectionClosed"), 0u);
    }
    fixture.tick(30);
    EXPECT_EQ(first->usageFrames() + second->usageFrames(), 2u) << "the timer is gone";
}

TEST(BrowserWatch, AHiddenPopupGetsAReadingEveryMinuteAndADisplayedOneEveryTick) {
    MonitorFixture fixture;
    fixture.monitor->startMonitoring();
    auto hidden = fixture.connect();
    auto displayed = fixture.connect();
    hidden->send(Payload::popupVisibility(WebBrowserPopupVisibility::hidden));
    displayed->send(Payload::popupVisibility(WebBrowserPopupVisibility::displayed));
    EXPECT_EQ(hidden->usageFrames(), 1u) << "the first report brings a reading at once";
    EXPECT_EQ(displayed->usageFrames(), 1u);

    fixture.tick(19); // 57 s
    EXPECT_EQ(hidden->usageFrames(), 1u);
    EXPECT_EQ(displayed->usageFrames(), 20u);
    fixture.tick(1); // 60 s, the first tick at or after 59.5 s
    EXPECT_EQ(hidden->usageFrames(), 2u);
    fixture.tick(20);
    EXPECT_EQ(hidden->usageFrames(), 3u);
    EXPECT_EQ(displayed->usageFrames(), 41u);
}

TEST(BrowserWatch, CloseRequestsReachOnlyLiveSessions) {
    MonitorFixture fixture;
    fixture.monitor->startMonitoring();
    auto live = fixture.connect();
    auto ending = fixture.connect();
    live->send(Payload::tabSnapshot(Testing::snapshotOf(1)));
    ending->send(Payload::tabSnapshot(Testing::snapshotOf(1)));
    const auto ids = fixture.snapshotSessions();
    ASSERT_EQ(ids.size(), 2u);
    ending->connection->emit(WebBrowserConnectionEvent::closed());
    const auto linesBefore = fixture.log->lines().size();

    fixture.monitor->requestClose({17}, ids[1]);
    fixture.monitor->requestClose({17}, WebBrowserSessionID(Platform::Foundation::UUID::random()));
    EXPECT_EQ(ending->connection->sent().size(), 1u);
    EXPECT_EQ(fixture.log->lines().size(), linesBefore) << "an id without a live session logs nothing";

    fixture.monitor->requestClose({17}, ids[0]);
    const auto sent = live->connection->sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(live->peer.open(sent[1]),
              WebBrowserFrame(Payload::command(WebBrowserCommand::closeTab({17})), WebBrowserFrame::contractVersion));
}

TEST(BrowserWatch, ReportsFromTheFirstSnapshotOnAndKeepsTheTimeAcrossStops) {
    MonitorFixture fixture;
    std::atomic<int> changes = 0;
    auto subscription = fixture.monitor->reportDidChange().sink([&](const std::uint64_t&) { ++changes; });
    EXPECT_EQ(fixture.monitor->report(), std::nullopt);
    fixture.monitor->startMonitoring();
    auto first = fixture.connect();
    fixture.advance(5);
    EXPECT_EQ(fixture.monitor->report(), std::nullopt) << "a session without a snapshot reports nothing";

    const Date connectedAt = fixture.now();
    first->send(Payload::tabSnapshot(Testing::snapshotOf(1)));
    EXPECT_EQ(fixture.monitor->report(), (WebBrowserReport{connectedAt, connectedAt}));
    fixture.advance(1);
    first->send(Payload::tabSnapshot(Testing::snapshotOf(2)));
    EXPECT_EQ(fixture.monitor->report(), (WebBrowserReport{fixture.now(), connectedAt}));
    EXPECT_EQ(changes, 1) << "a later snapshot of the same session asks for no update";

    fixture.monitor->stopMonitoring();
    fixture.advance(100);
    EXPECT_EQ(fixture.monitor->report(), (WebBrowserReport{fixture.now(), connectedAt}));

    fixture.monitor->startMonitoring();
    auto second = fixture.connect();
    second->send(Payload::popupVisibility(WebBrowserPopupVisibility::displayed));
    fixture.tick(1);
    EXPECT_EQ(second->usageFrames(), 2u) << "a restart runs a new timer";
    const Date reconnectedAt = fixture.now();
    second->send(Payload::tabSnapshot(Testing::snapshotOf(1)));
    EXPECT_EQ(fixture.monitor->report(), (WebBrowserReport{fixture.now(), reconnectedAt}));
    EXPECT_EQ(changes, 2);
}

TEST(BrowserWatch, TheMonitorIsKeptAliveByNoneOfItsCallbacks) {
    MonitorFixture fixture;
    fixture.monitor->startMonitoring();
    auto extension = fixture.connect();
    extension->send(Payload::tabSnapshot(Testing::snapshotOf(1)));
    ASSERT_TRUE(fixture.monitor->report()) << "the update block has run";
    std::weak_ptr<BrowserWatch> weak = fixture.monitor;
    fixture.monitor.reset();
    EXPECT_TRUE(weak.expired());
    fixture.monitor = BrowserWatch::Factory::make(
        std::make_shared<Testing::FakeChromeUsage>(), Testing::freePort(),
        BrowserWatch::Factory::Options{.signatureChecker = nullptr, .logWriter = fixture.log});
}

} // namespace
} // namespace BrowserWatch
