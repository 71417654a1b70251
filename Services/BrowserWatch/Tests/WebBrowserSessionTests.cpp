#include "ExtensionPeer.hpp"
#include "FrameTestSupport.hpp"
#include "SessionFakes.hpp"

#include <BrowserWatch/Session/WebBrowserChromeUsageSchedule.hpp>
#include <BrowserWatch/Session/WebBrowserSession.hpp>

#include <Platform/Core/Error.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <regex>

namespace BrowserWatch {
namespace {

using Platform::Foundation::Date;
using Platform::LogKit::LogLevel;
using Testing::ExtensionPeer;
using Testing::FakeChromeUsage;
using Testing::FakeConnection;
using Testing::FakePeerVerifier;
using Testing::Payload;
using Testing::RecordingDelegate;
using Reason = WebBrowserSessionEndReason;
using StateKind = WebBrowserSession::State::Kind;

/// A sealer that opens like the real one and fails every seal.
class FailingSealer final : public WebBrowserFrameSealerType {
public:
    class Refusal final : public Platform::Core::Error {
    public:
        [[nodiscard]] std::string description() const override { return "no sealing today"; }
    };
    [[nodiscard]] std::vector<std::uint8_t> seal(const WebBrowserFrame&, const WebBrowserSessionKey&) const override {
        throw Refusal();
    }
    [[nodiscard]] WebBrowserFrame open(std::span<const std::uint8_t> sealed,
                                       const WebBrowserSessionKey& key) const override {
        return real_.open(sealed, key);
    }

private:
    WebBrowserFrameSealer real_{WebBrowserFrameSealer::standardNonceSource()};
};

struct SessionFixture {
    explicit SessionFixture(WebBrowserPeerConfirmation answer = WebBrowserPeerConfirmation::chrome,
                            std::shared_ptr<const WebBrowserFrameSealerType> sealer =
                                std::make_shared<WebBrowserFrameSealer>(WebBrowserFrameSealer::standardNonceSource()))
        : verifier(std::make_shared<FakePeerVerifier>(answer)),
          session(std::make_shared<WebBrowserSession>(
              WebBrowserSessionID(Platform::Foundation::UUID::random()), connection, verifier,
              std::make_shared<WebBrowserKeyAgreement>(), std::move(sealer), usage,
              std::make_shared<WebBrowserChromeUsageSchedule>(), [this] { return now; },
              Platform::LogKit::LogCategory("WebBrowserSession", log))) {
        session->setDelegate(delegate);
        connection->start([weak = std::weak_ptr(session)](WebBrowserConnectionEvent event) {
            if (const auto session = weak.lock()) {
                session->handle(event);
            }
        });
    }

    void establish() { Testing::openSession(*connection, peer); }
    void emitFrame(Payload payload, std::int64_t version = WebBrowserFrame::contractVersion) {
        connection->emit(WebBrowserConnectionEvent::message(peer.seal(std::move(payload), version)));
    }
    /// The frames the host sent after its key, opened.
    [[nodiscard]] std::vector<WebBrowserFrame> framesSent() const {
        std::vector<WebBrowserFrame> frames;
        const auto sent = connection->sent();
        for (std::size_t index = 1; index < sent.size(); ++index) {
            frames.push_back(peer.open(sent[index]));
        }
        return frames;
    }
    [[nodiscard]] std::string id() const { return session->id().description(); }
    [[nodiscard]] std::vector<std::string> errors() const { return Testing::messages(*log, LogLevel::error); }
    [[nodiscard]] std::vector<std::string> infos() const { return Testing::messages(*log, LogLevel::info); }

    std::shared_ptr<Platform::LogKit::Testing::RecordingLogKit> log =
        std::make_shared<Platform::LogKit::Testing::RecordingLogKit>();
    std::shared_ptr<FakeConnection> connection = std::make_shared<FakeConnection>(40123);
    std::shared_ptr<FakePeerVerifier> verifier;
    std::shared_ptr<FakeChromeUsage> usage = std::make_shared<FakeChromeUsage>();
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
    Date now{1000};
    ExtensionPeer peer;
    std::shared_ptr<WebBrowserSession> session;
};

TEST(WebBrowserSession, TheHostAnswersThePeersKeyWithItsOwnAndThenSpeaksOnlyInSealedFrames) {
    SessionFixture fixture;
    fixture.connection->emit(WebBrowserConnectionEvent::ready());
    EXPECT_EQ(fixture.session->state(), WebBrowserSession::State::awaitingPeerPublicKey());
    EXPECT_EQ(fixture.verifier->ports(), std::vector<std::optional<std::uint16_t>>{40123});
    EXPECT_TRUE(fixture.connection->sent().empty()) << "the host never speaks first";

    fixture.connection->emit(WebBrowserConnectionEvent::message(fixture.peer.publicKey()));
    ASSERT_EQ(fixture.connection->sent().size(), 1u);
    EXPECT_EQ(fixture.connection->sent()[0].size(), 65u);
    EXPECT_EQ(fixture.connection->sent()[0][0], 0x04);
    const WebBrowserSessionKey key = fixture.peer.agree(fixture.connection->sent()[0]);
    EXPECT_EQ(fixture.session->state(), WebBrowserSession::State::established(key));

    fixture.emitFrame(Payload::tabSnapshot(Testing::snapshotOf(2)));
    EXPECT_EQ(fixture.delegate->snapshots(), std::vector{Testing::snapshotOf(2)});

    fixture.session->send(WebBrowserCommand::closeTab({17}));
    ASSERT_EQ(fixture.framesSent().size(), 1u);
    EXPECT_EQ(fixture.framesSent()[0],
              WebBrowserFrame(Payload::command(WebBrowserCommand::closeTab({17})), WebBrowserFrame::contractVersion));
    EXPECT_TRUE(fixture.errors().empty());
    EXPECT_EQ(fixture.connection->cancels(), 0);
}

TEST(WebBrowserSession, EveryEndIsReachedOnceWithItsReasonAndLogLine) {
    struct Case {
        const char* name;
        WebBrowserPeerConfirmation answer;
        std::function<void(SessionFixture&)> script;
        Reason reason;
        /// The start of the one error line, with "<id>" for the session id; empty for none.
        std::string error;
        bool hostKeySent;
    };
    using Confirmation = WebBrowserPeerConfirmation;
    const auto ready = [](SessionFixture& f) { f.connection->emit(WebBrowserConnectionEvent::ready()); };
    const std::vector<Case> cases{
        {"peer is not the browser", Confirmation::notChrome, ready, Reason::peerRefused, "", false},
        {"no verdict on the peer", Confirmation::unavailable, ready, Reason::peerRefused, "", false},
        {"message before ready", Confirmation::chrome,
         [](SessionFixture& f) {
             f.connection->emit(WebBrowserConnectionEvent::message({4, 1}));
         },
         Reason::frameRejected, "", false},
        {"closed while connecting", Confirmation::chrome,
         [](SessionFixture& f) { f.connection->emit(WebBrowserConnectionEvent::closed()); }, Reason::connectionClosed,
         "", false},
        {"closed while awaiting the key", Confirmation::chrome,
         [&](SessionFixture& f) {
             ready(f);
             f.connection->emit(WebBrowserConnectionEvent::closed());
         },
         Reason::connectionClosed, "", false},
        {"a key that is no point", Confirmation::chrome,
         [&](SessionFixture& f) {
             ready(f);
             f.connection->emit(WebBrowserConnectionEvent::message({4, 1, 2}));
         },
         Reason::keyAgreementFailed, "Key agreement failed for session <id>: invalid peer public key", false},
        {"a frame that does not open", Confirmation::chrome,
         [](SessionFixture& f) {
             f.establish();
             f.connection->emit(WebBrowserConnectionEvent::message(std::vector<std::uint8_t>(40, 7)));
         },
         Reason::frameRejected, "Frame rejected on session <id>: authentication failure", true},
        {"version 1", Confirmation::chrome,
         [](SessionFixture& f) {
             f.establish();
             f.emitFrame(Payload::popupVisibility(WebBrowserPopupVisibility::hidden), 1);
         },
         Reason::frameRejected, "Unknown contract version 1 on session <id>", true},
        {"version 3", Confirmation::chrome,
         [](SessionFixture& f) {
             f.establish();
             f.emitFrame(Payload::tabSnapshot(Testing::snapshotOf(1)), 3);
         },
         Reason::frameRejected, "Unknown contract version 3 on session <id>", true},
        {"a command upstream", Confirmation::chrome,
         [](SessionFixture& f) {
             f.establish();
             f.emitFrame(Payload::command(WebBrowserCommand::closeTab({3})));
         },
         Reason::frameRejected, "Downstream payload arrived upstream on session <id>", true},
        {"a usage reading upstream", Confirmation::chrome,
         [](SessionFixture& f) {
             f.establish();
             f.emitFrame(Payload::chromeUsage({std::nullopt, 1, 1}));
         },
         Reason::frameRejected, "Downstream payload arrived upstream on session <id>", true},
        {"closed while established", Confirmation::chrome,
         [](SessionFixture& f) {
             f.establish();
             f.connection->emit(WebBrowserConnectionEvent::closed());
         },
         Reason::connectionClosed, "", true},
        {"the monitor stops", Confirmation::chrome,
         [](SessionFixture& f) {
             f.establish();
             f.session->end(Reason::monitorStopped);
         },
         Reason::monitorStopped, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SessionFixture fixture(c.answer);
        c.script(fixture);
        // Whatever follows an end changes nothing: another end, a close, a message.
        fixture.session->end(Reason::monitorStopped);
        fixture.connection->emit(WebBrowserConnectionEvent::closed());
        fixture.connection->emit(WebBrowserConnectionEvent::message({1}));

        EXPECT_EQ(fixture.session->state(), WebBrowserSession::State::ended(c.reason));
        EXPECT_EQ(fixture.delegate->ends(), std::vector{c.reason});
        EXPECT_EQ(fixture.connection->cancels(), 1);
        EXPECT_EQ(fixture.connection->sent().size(), c.hostKeySent ? 1u : 0u) << "nothing but the host's key";
        std::vector<std::string> expectedErrors;
        if (!c.error.empty()) {
            expectedErrors.push_back(std::regex_replace(c.error, std::regex("<id>"), fixture.id()));
        }
        EXPECT_EQ(fixture.errors(), expectedErrors);
        EXPECT_EQ(fixture.infos(),
                  std::vector<std::string>{"Session " + fixture.id() + " ended: " + std::string(name(c.reason))});
    }
}

TEST(WebBrowserSession, CommandsAreDroppedUnlessEstablished) {
    SessionFixture fixture;
    fixture.connection->emit(WebBrowserConnectionEvent::ready());
    fixture.session->send(WebBrowserCommand::closeTab({17}));
    fixture.session->end(Reason::monitorStopped);
    fixture.session->send(WebBrowserCommand::closeTab({18}));

    EXPECT_TRUE(fixture.connection->sent().empty());
    const std::string id = fixture.id();
    EXPECT_EQ(fixture.infos(), (std::vector<std::string>{
                                   "Dropping closeTab(17): session " + id + " is not established",
                                   "Session " + id + " ended: monitorStopped",
                                   "Dropping closeTab(18): session " + id + " is not established",
                               }));
}

TEST(WebBrowserSession, ASealingFailureOnACommandOrAReadingEndsTheSession) {
    const std::vector<std::pair<const char*, std::function<void(SessionFixture&)>>> cases{
        {"command", [](SessionFixture& f) { f.session->send(WebBrowserCommand::closeTab({5})); }},
        {"usage reading", [](SessionFixture& f) { f.session->sendChromeUsageIfDue(f.now); }},
    };
    for (const auto& [name, action] : cases) {
        SCOPED_TRACE(name);
        SessionFixture fixture(WebBrowserPeerConfirmation::chrome, std::make_shared<FailingSealer>());
        fixture.establish();
        action(fixture);
        EXPECT_EQ(fixture.session->state(), WebBrowserSession::State::ended(Reason::frameRejected));
        EXPECT_EQ(fixture.errors(),
                  std::vector<std::string>{"Sealing failed on session " + fixture.id() + ": no sealing today"});
        EXPECT_EQ(fixture.connection->sent().size(), 1u);
        EXPECT_EQ(fixture.delegate->ends(), std::vector{Reason::frameRejected});
    }
}

TEST(WebBrowserSession, UsageGoesOutOnTheSchedulesWordAndOnlyWhenTheHostHasAReading) {
    SessionFixture fixture;
    fixture.session->sendChromeUsageIfDue(fixture.now);
    EXPECT_TRUE(fixture.usage->ports().empty()) << "nothing is asked before the session is established";

    fixture.establish();
    fixture.usage->setReading(std::nullopt);
    fixture.session->sendChromeUsageIfDue(fixture.now);
    fixture.session->sendChromeUsageIfDue(fixture.now.addingTimeInterval(1));
    EXPECT_EQ(fixture.usage->ports().size(), 2u) << "without a reading every later tick asks again";
    EXPECT_TRUE(fixture.framesSent().empty());

    const WebBrowserChromeUsage reading{std::nullopt, 2048, 4};
    fixture.usage->setReading(reading);
    fixture.session->sendChromeUsageIfDue(fixture.now.addingTimeInterval(2));
    EXPECT_EQ(fixture.usage->ports().back(), std::optional<std::uint16_t>(40123));
    ASSERT_EQ(fixture.framesSent().size(), 1u);
    EXPECT_EQ(fixture.framesSent()[0], WebBrowserFrame(Payload::chromeUsage(reading), 2));

    // Hidden (not yet reported): 59.5 s after the last reading.
    fixture.session->sendChromeUsageIfDue(fixture.now.addingTimeInterval(2 + 59.4));
    EXPECT_EQ(fixture.framesSent().size(), 1u);
    EXPECT_EQ(fixture.usage->ports().size(), 3u) << "the provider is asked only when a reading is due";

    // A popup that opens brings one due at once, read at the session's clock.
    fixture.now = fixture.now.addingTimeInterval(2 + 2.5);
    fixture.emitFrame(Payload::popupVisibility(WebBrowserPopupVisibility::displayed));
    EXPECT_EQ(fixture.framesSent().size(), 2u);
    fixture.session->sendChromeUsageIfDue(fixture.now.addingTimeInterval(2.4));
    EXPECT_EQ(fixture.framesSent().size(), 2u);
    fixture.session->sendChromeUsageIfDue(fixture.now.addingTimeInterval(2.5));
    EXPECT_EQ(fixture.framesSent().size(), 3u);
}

TEST(WebBrowserChromeUsageSchedule, IsDueAtTheIntervalLessHalfASecond) {
    using Visibility = WebBrowserPopupVisibility;
    struct Case {
        std::optional<Visibility> visibility;
        std::optional<double> secondsSinceLast;
        bool due;
    };
    const Case cases[] = {
        {Visibility::displayed, std::nullopt, true},
        {std::nullopt, std::nullopt, true},
        {Visibility::displayed, 2.4, false},
        {Visibility::displayed, 2.5, true},
        {Visibility::hidden, 2.5, false},
        {Visibility::hidden, 59.4, false},
        {Visibility::hidden, 59.5, true},
        {std::nullopt, 59.4, false},
        {std::nullopt, 59.5, true},
        {Visibility::displayed, -0.1, true},
        {Visibility::hidden, -30, true},
        {Visibility::hidden, 0, false},
    };
    const WebBrowserChromeUsageSchedule schedule;
    const Date now(5000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.secondsSinceLast.value_or(-1));
        const auto last =
            c.secondsSinceLast ? std::optional(now.addingTimeInterval(-*c.secondsSinceLast)) : std::nullopt;
        EXPECT_EQ(schedule.isReadingDue(c.visibility, last, now), c.due);
    }
}

TEST(WebBrowserSessionID, PrintsAsTheUpperCaseUUIDText) {
    const auto uuid = *Platform::Foundation::UUID::parse("e621e1f8-c36c-495a-93fc-0c247a3e6e5f");
    EXPECT_EQ(WebBrowserSessionID(uuid).description(), "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    EXPECT_EQ(WebBrowserCommand::closeTab({17}).description(), "closeTab(17)");
}

} // namespace
} // namespace BrowserWatch
