/*
 * Checks the bridge server from outside, by the frames a raw client gets back and the lines the
 * server logs. A fixture joins the server to a link, a scripted capability port, a fake enablement
 * provider and a manual clock; a test starts the server, connects, sends messages and then reads
 * two recorders. Calls run on other threads, so a test waits for a frame or a line before it
 * compares. A hello sent last often serves as a marker: once it is answered, the frames before it
 * have been dealt with. What a script captures by reference is declared before the fixture, so
 * that it outlives the server.
 */
#include "BridgeTestSupport.hpp"

#include <CleanupLinkCore/Server/CleanupBridgeServer.hpp>
#include <CleanupLinkCore/Testing/FakeBridgeEnablementProvider.hpp>
#include <CleanupLinkCore/Testing/FakeCapabilityBridgePort.hpp>
#include <CleanupLinkCore/Transport/InMemoryBridgeTransport.hpp>
#include <CleanupLinkCore/Transport/SocketPairClientTransport.hpp>
#include <CleanupLinkCore/Transport/SocketPairServerTransport.hpp>
#include <CleanupLinkCore/Wire/CleanupBridgeMessage.hpp>

#include <Platform/Concurrency/Cancellation.hpp>
#include <Platform/Concurrency/ManualClock.hpp>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace CleanupLinkCore {
namespace {

using BridgeMessage = CleanupBridgeMessage;
using Platform::Foundation::JSONObject;
using Platform::Foundation::UUID;
using Testing::contains;
using Testing::FakeBridgeEnablementProvider;
using Testing::FakeCapabilityBridgePort;
using Testing::Latch;
using Testing::Recorder;

// The order of these three matters: globals of one file are initialised from top to bottom, and
// firstText is made from first. Both texts are valid, which the unchecked dereference relies on.
const UUID first = *UUID::parse("6F1C2A3B-9D4E-4F50-8A61-72B83C94D0E5");
const UUID second = *UUID::parse("0D7E1B2C-3A4F-4B5C-9D6E-7F8091A2B3C4");
const std::string firstText = first.uuidString();

/// The two ends of a link to the server.
struct Link {
    // Names the link in the trace of a failed check, since some tests run the same steps over both
    // kinds.
    const char* name;
    std::shared_ptr<BridgeServerTransport> server;
    std::shared_ptr<BridgeClientTransport> client;
    /// Opens once the server's end has stopped reading and reported the client gone; none in memory.
    std::shared_ptr<Latch> ended;
};

// With no latch in ended, the fixture's destructor has nothing to wait for.
Link inMemoryLink() {
    const auto pair = InMemoryBridgeTransport::makePair();
    return {"in memory", pair.server(), pair.client(), nullptr};
}

/// A socket pair, whose server end runs each call on the thread that read it while another reads on.
Link socketPairLink() {
    int ends[2];
    // An EXPECT, because ASSERT returns without a value and so does not compile in a function that
    // returns one.
    EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
    // Made once, outside the opener below, so that connecting takes up the existing end of the
    // pair and starts nothing. The latch is captured by value, which keeps it alive for the reader
    // even if the Link has gone.
    auto clientChannel = FrameChannel::make(ends[1]);
    auto ended = std::make_shared<Latch>();
    return {"socket pair",
            std::make_shared<SocketPairServerTransport>(FrameChannel::make(ends[0]), [ended] { ended->open(); }),
            std::make_shared<SocketPairClientTransport>(
                [clientChannel]() -> std::expected<WorkerConnection, WorkerStartFailure> {
                    // The second member is what ends a worker process; here the server lives in
                    // this process, so there is none to end.
                    return WorkerConnection{clientChannel, nullptr};
                }),
            ended};
}

/// A server over a link (the in-memory pair unless told), with a raw client that sends messages and records what
/// comes back.
struct ServerFixture {
    Recorder log; // events: log lines
    /// Shared with the client's callbacks: the link may deliver the loss that stopping the server causes after
    /// the fixture is gone.
    std::shared_ptr<Recorder> receivedBox = std::make_shared<Recorder>();
    Recorder& received = *receivedBox; // frames: payloads the client got
    // Handed to the server as its clock, so time-outs run out when a test advances it and not with
    // real time.
    std::shared_ptr<Platform::Concurrency::ManualClock> clock = std::make_shared<Platform::Concurrency::ManualClock>();
    std::shared_ptr<FakeCapabilityBridgePort> port;
    std::shared_ptr<FakeBridgeEnablementProvider> enablement;
    // Must stay above server: members are initialised in the order of their declaration, and the
    // server is built from link, port and enablement.
    Link link;
    std::unique_ptr<CleanupBridgeServer> server;

    // The defaults give a trusted client, enabled access and no check of the sender. The parameter
    // link hides the member of that name and has been moved from by the time the server is built,
    // hence this->link there. The log callback holds this, so the fixture must stay where it was
    // constructed.
    explicit ServerFixture(
        FakeCapabilityBridgePort::Script script = {}, std::shared_ptr<FakeBridgeEnablementProvider> provider = nullptr,
        CleanupBridgeServer::PeerCheck peerCheck = [] { return std::nullopt; },
        CleanupBridgeServer::SenderCheck senderCheck = nullptr, Link link = inMemoryLink())
        : port(std::make_shared<FakeCapabilityBridgePort>(std::move(script))),
          enablement(provider ? std::move(provider) : std::make_shared<FakeBridgeEnablementProvider>()),
          link(std::move(link)),
          server(std::make_unique<CleanupBridgeServer>(
              this->link.server, port, enablement, [this](const std::string& line) { log.event(line); },
              std::move(peerCheck), std::move(senderCheck), clock)) {}
    ~ServerFixture() {
        // The server goes first, by hand: stopping it is what makes a socket pair's reader finish.
        // Waiting for the latch before this would block, as nothing else here ends the link.
        server.reset();
        // The reader reports the client gone to the log after the server has stopped.
        if (link.ended) {
            link.ended->wait();
        }
    }

    // Returns once the server has logged the client, so a test's own frames come after that line.
    // A failed ASSERT in here leaves this helper and not the test that called it.
    void startAndConnect() {
        server->start();
        // The callbacks hold the recorder itself and not the fixture, so a loss delivered late
        // still finds it alive.
        ASSERT_TRUE(link.client
                        ->connect([box = receivedBox](std::string payload) { box->frame(std::move(payload)); },
                                  [box = receivedBox] { box->event("connection lost"); })
                        .has_value());
        ASSERT_TRUE(waitForLine("bridge: client connected"));
    }
    void send(const BridgeMessage& message) { ASSERT_TRUE(link.client->send(message.encode()).has_value()); }
    void sendInvoke(const UUID& id, const std::string& capability = "scan_junk") {
        send(BridgeMessage::Request{id, CleanupBridgeCall::invoke(capability, JSONObject{})});
    }
    // Looks through the whole log so far, so a line from before the call counts too. To see a
    // second occurrence of the same text, a test needs another sign.
    [[nodiscard]] bool waitForLine(const std::string& line) {
        return log.waitUntil([&](const auto&, const auto& lines) { return contains(lines, line); });
    }
    // The count is a total since the fixture was made, not the number of new frames:
    // messages(2)[1] is the second frame ever received. All frames present are decoded, possibly
    // more than were waited for, so comparing the whole vector also shows that nothing extra had
    // come by then.
    [[nodiscard]] std::vector<BridgeMessage> messages(std::size_t count) {
        EXPECT_TRUE(received.waitForFrames(count));
        std::vector<BridgeMessage> decoded;
        for (const auto& payload : received.frames()) {
            decoded.push_back(BridgeMessage::decode(payload));
        }
        return decoded;
    }
};

// The reply expected for a call whose script returned this plain text: no structured part and no
// error flag.
BridgeMessage served(const UUID& id, const std::string& text) {
    return BridgeMessage::InvocationResult{id, BridgeInvocationResult(text, nullptr, false)};
}

// The invoke goes out before the first hello, which shows that a call needs no greeting.
TEST(CleanupBridgeServer, AnswersEveryHelloAndServesWithoutOne) {
    ServerFixture fixture;
    fixture.startAndConnect();
    fixture.sendInvoke(first);
    fixture.send(BridgeMessage::Hello{3});
    fixture.send(BridgeMessage::Hello{4});
    ASSERT_TRUE(fixture.waitForLine("bridge: invoke " + firstText + " served"));
    ASSERT_TRUE(fixture.waitForLine("bridge: hello from a client speaking contract 4"));
    EXPECT_TRUE(contains(fixture.log.events(), "bridge: hello from a client speaking contract 3"));
    const auto messages = fixture.messages(3);
    // Both hellos, of contract 3 and of contract 4, are answered with the server's own 4, so two
    // of the three frames are equal. They are counted, not indexed, because the call runs beside
    // the reading and its result may land before, between or after them.
    EXPECT_EQ(std::count(messages.begin(), messages.end(), BridgeMessage(BridgeMessage::Hello{4})), 2);
    EXPECT_TRUE(contains(fixture.received.frames(), served(first, "ok scan_junk").encode()));
}

TEST(CleanupBridgeServer, ARepeatedIdIsIgnoredWhileItsRequestRuns) {
    Latch release;
    ServerFixture fixture([&](const auto& call, const auto&, const auto&) {
        // Keeps the first request running until the test has seen its repetition ignored.
        release.wait();
        return BridgeInvocationResult("done " + call.capability, nullptr, false);
    });
    fixture.startAndConnect();
    fixture.sendInvoke(first, "one");
    ASSERT_TRUE(fixture.waitForLine("bridge: invoke " + firstText + " started"));
    fixture.sendInvoke(first, "two");
    ASSERT_TRUE(fixture.waitForLine("bridge: ignored a repeated request id " + firstText));
    release.open();
    // A single frame, from capability "one": the repeated request neither ran nor got a reply of
    // its own.
    EXPECT_EQ(fixture.messages(1), std::vector<BridgeMessage>{served(first, "done one")});
    // The result reaches the client before this line is logged, so the frame alone does not show
    // that the request is over. Reusing the id without this wait could find it still taken.
    ASSERT_TRUE(fixture.waitForLine("bridge: invoke " + firstText + " served"));
    fixture.sendInvoke(first, "three");
    EXPECT_EQ(fixture.messages(2)[1], served(first, "done three"));
    // The calls are "one" and "three"; "two" did not reach the port.
    EXPECT_EQ(fixture.port->calls().size(), 2U);
}

// A worker's log shares the agent host's standard error: a write to it may block while the pipe is full, or end
// the process, so a finished call's result must not wait behind its line.
TEST(CleanupBridgeServer, AResultGoesOutBeforeItsServedLine) {
    const std::string servedLine = "bridge: invoke " + firstText + " served";
    Recorder log;
    Recorder received;
    Latch logReleased;
    // Built by hand and not with the fixture, because the log callback has to block. The server is
    // declared last and so destroyed first, while the recorders and the latch it uses still exist.
    const Link link = inMemoryLink();
    CleanupBridgeServer server(
        link.server, std::make_shared<FakeCapabilityBridgePort>(), std::make_shared<FakeBridgeEnablementProvider>(),
        [&](const std::string& line) {
            // Stands in for a log that is blocked. If the server logged before sending, it would
            // be stuck here and no frame would arrive.
            if (line == servedLine) {
                logReleased.wait();
            }
            log.event(line);
        },
        [] { return std::nullopt; }, nullptr, std::make_shared<Platform::Concurrency::ManualClock>());
    server.start();
    ASSERT_TRUE(link.client->connect([&](std::string payload) { received.frame(std::move(payload)); }, [] {}));
    ASSERT_TRUE(
        log.waitUntil([](const auto&, const auto& lines) { return contains(lines, "bridge: client connected"); }));
    ASSERT_TRUE(link.client->send(
        BridgeMessage(BridgeMessage::Request{first, CleanupBridgeCall::invoke("scan_junk", JSONObject{})}).encode()));

    const bool answered = received.waitForFrames(1);
    // Opened before the assertion: a failed ASSERT returns at once, and the server would then be
    // destroyed while its thread still waits in the log callback.
    logReleased.open();
    ASSERT_TRUE(answered) << "the result waited for the log";
    EXPECT_EQ(BridgeMessage::decode(received.frames()[0]), served(first, "ok scan_junk"));
    EXPECT_TRUE(log.waitUntil([&](const auto&, const auto& lines) { return contains(lines, servedLine); }));
}

TEST(CleanupBridgeServer, RefusedCalls) {
    struct Case {
        const char* name;
        bool enabled;
        std::optional<std::string> peerRefusal;
        std::string code;
        std::string message;
        std::string line;
        // How often the enablement provider is asked. It is 0 for the untrusted client, as trust
        // is checked first and a refusal there ends the matter.
        int enablementAsked;
    };
    const Case cases[] = {
        {"access disabled", false, std::nullopt, "disabled",
         "Access to Sparrowick is turned off. It can be turned on in Sparrowick Settings.",
         "bridge: invoke refused, access is disabled", 1},
        {"untrusted client", true, "pid 7 does not satisfy the requirement (other executable)", "untrusted_caller",
         "This rSkill only serves its declared hosts.", "bridge: invoke refused, the client is not trusted", 0},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        ServerFixture fixture({}, std::make_shared<FakeBridgeEnablementProvider>(testCase.enabled),
                              [refusal = testCase.peerRefusal] { return refusal; });
        fixture.startAndConnect();
        fixture.sendInvoke(first);
        // The hello is answered after the refusal, so refusing a call for either of these reasons
        // leaves the link open.
        fixture.send(BridgeMessage::Hello{4});
        const auto messages = fixture.messages(2);
        // Spelled out field by field, which pins the form of a refusal: the message as text, the
        // same message beside its code in the structured part, and the error flag set.
        EXPECT_EQ(messages[0],
                  BridgeMessage(BridgeMessage::InvocationResult{
                      first, BridgeInvocationResult(testCase.message,
                                                    JSONObject{{"code", testCase.code}, {"message", testCase.message}},
                                                    true)}));
        EXPECT_EQ(messages[1], BridgeMessage(BridgeMessage::Hello{4}));
        EXPECT_TRUE(fixture.port->calls().empty());
        EXPECT_EQ(fixture.enablement->askedCount(), testCase.enablementAsked);
        const auto lines = fixture.log.events();
        EXPECT_TRUE(contains(lines, testCase.line));
        if (testCase.peerRefusal) {
            EXPECT_TRUE(contains(lines, "bridge: the client is not trusted: " + *testCase.peerRefusal));
        }
    }
}

// Another process that holds the checked client's end speaks: what it sends never reaches a call, and the link is
// closed behind anything but a hello.
TEST(CleanupBridgeServer, AFrameFromAnotherSenderLeavesTheConnectionUntrusted) {
    const std::string reason = "the message was sent by pid 9, not by pid 7";
    const BridgeMessage refused = BridgeMessage::InvocationResult{
        second, BridgeInvocationResult::failure("untrusted_caller", "This rSkill only serves its declared hosts.")};
    struct Case {
        // Also selects a step: for "malformed" the test sends broken text and leaves the frame of
        // the case unused.
        const char* name;
        BridgeMessage frame;
        std::vector<BridgeMessage> replies;
        // Whether the client is expected to lose the connection after the frame.
        bool closes;
    };
    const Case cases[] = {
        {"hello", BridgeMessage::Hello{4}, {BridgeMessage::Hello{4}}, false},
        {"invoke",
         BridgeMessage::Request{second, CleanupBridgeCall::invoke("scan_junk", JSONObject{})},
         {refused},
         true},
        {"cancel", BridgeMessage::Request{second, CleanupBridgeCall::cancel(first)}, {}, true},
        {"answer", BridgeMessage::Answer{first, true}, {}, true},
        {"malformed", BridgeMessage::Hello{4}, {}, true},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const auto question = BridgeQuestion::quitApps({"Mail"});
        // Atomic, as the test sets it while the server's threads read it in the sender check.
        // Every frame here really comes from this process; the flag makes the check report
        // otherwise.
        std::atomic<bool> stranger{false};
        // Shared: the call may return only after the server that cancelled it is gone.
        const auto answers = std::make_shared<Recorder>();
        {
            ServerFixture fixture(
                [answers, question](const auto& call, const auto&, const auto& ask) {
                    if (call.capability == "asks") {
                        answers->event(ask(question) ? "yes" : "no");
                    }
                    return BridgeInvocationResult("ok", nullptr, false);
                },
                nullptr, [] { return std::nullopt; },
                [&](FrameSender sender) -> std::optional<std::string> {
                    if (stranger) {
                        return reason;
                    }
                    EXPECT_EQ(sender, ::getpid()) << "an in-memory frame comes from this process";
                    return std::nullopt;
                });
            fixture.startAndConnect();
            // This call stays open on its question, which gives the stranger's cancel and answer a
            // real target. Without it they would have no effect even if the server accepted them.
            fixture.sendInvoke(first, "asks");
            ASSERT_EQ(fixture.messages(1)[0], BridgeMessage(BridgeMessage::Question{first, question}));

            // Safe to switch only now: the question has arrived, so the frame that started the
            // call has already passed the check.
            stranger = true;
            if (std::string(testCase.name) == "malformed") {
                ASSERT_TRUE(fixture.link.client->send("{").has_value());
            } else {
                fixture.send(testCase.frame);
            }
            ASSERT_TRUE(fixture.waitForLine("bridge: the client is not trusted: " + reason));
            if (testCase.closes) {
                // The loss of the connection is the one event the client's callbacks record, so
                // the first event is that loss.
                ASSERT_TRUE(fixture.received.waitForEvents(1));
            } else {
                // The next call comes from the right sender again and is still refused: one
                // foreign frame spoils the connection, not just itself.
                stranger = false;
                fixture.sendInvoke(second);
            }
            auto replies = testCase.replies;
            if (!testCase.closes) {
                replies.push_back(refused); // the connection stays untrusted
            }
            // The first frame is the question from before. For the hello case two more follow, its
            // answer and the refusal, so 3 are awaited; for a refused invoke it is 2, and for the
            // other cases just the 1.
            const auto messages = fixture.messages(1 + replies.size());
            EXPECT_EQ(std::vector<BridgeMessage>(messages.begin() + 1, messages.end()), replies);
            // The one call is "asks"; no invoke sent after the switch reached the port.
            EXPECT_EQ(fixture.port->calls().size(), 1U);
            EXPECT_FALSE(
                contains(fixture.log.events(), "bridge: cancel " + firstText + " requested by " + second.uuidString()));
            EXPECT_FALSE(contains(fixture.log.events(), "bridge: answer yes for " + firstText));
        }
        // Read after the server is gone, since the open question may be given up only then. It has
        // to end as "no": a "yes" would mean that the stranger's answer got through.
        ASSERT_TRUE(answers->waitForEvents(1));
        EXPECT_EQ(answers->events(), std::vector<std::string>{"no"});
    }
}

// Values that are not finite become 0, even positive infinity, which a plain clamp would turn into
// 1. Finite ones are limited to the range: 1.7 gives 1, -0.2 gives 0, and 0.35 passes unchanged.
TEST(CleanupBridgeServer, ProgressFractionsAreClamped) {
    ServerFixture fixture([](const auto&, const auto& progress, const auto&) {
        for (const double fraction : {1.7, -0.2, std::nan(""), std::numeric_limits<double>::infinity(),
                                      -std::numeric_limits<double>::infinity(), 0.35}) {
            progress(fraction, std::nullopt);
        }
        progress(1, std::string("Done"));
        return BridgeInvocationResult("ok", nullptr, false);
    });
    fixture.startAndConnect();
    fixture.sendInvoke(first);
    // Six fractions, the one with a text, and the result make 8 frames. They are compared in
    // order, so progress must also arrive in the order reported and ahead of the result.
    const auto messages = fixture.messages(8);
    std::vector<BridgeMessage> expected;
    for (const double fraction : {1.0, 0.0, 0.0, 0.0, 0.0, 0.35}) {
        expected.push_back(BridgeMessage::Progress{first, fraction, std::nullopt});
    }
    expected.push_back(BridgeMessage::Progress{first, 1, std::string("Done")});
    expected.push_back(served(first, "ok"));
    EXPECT_EQ(messages, expected);
}

TEST(CleanupBridgeServer, CancelRequests) {
    // Over a socket pair each call runs on the thread that read it, and the cancel or the answer reaches it
    // through the thread that took over reading.
    for (const auto makeLink : {inMemoryLink, socketPairLink}) {
        Link link = makeLink();
        SCOPED_TRACE(link.name);
        ServerFixture fixture(
            [](const auto&, const auto&, const auto&) {
                // Nothing but a cancellation lets the script return, so the result below proves
                // that the cancel arrived.
                Testing::waitUntilCancelled();
                return BridgeInvocationResult("stopped", nullptr, false);
            },
            nullptr, [] { return std::nullopt; }, nullptr, std::move(link));
        fixture.startAndConnect();
        const UUID unknown = UUID::random();
        // Cancelling an id that is not running is logged and gets no reply; the comparison with a
        // single frame below would show one.
        fixture.send(BridgeMessage::Request{second, CleanupBridgeCall::cancel(unknown)});
        ASSERT_TRUE(
            fixture.waitForLine("bridge: cancel " + unknown.uuidString() + " requested by " + second.uuidString()));
        fixture.sendInvoke(first);
        ASSERT_TRUE(fixture.waitForLine("bridge: invoke " + firstText + " started"));
        const UUID canceller = UUID::random();
        fixture.send(BridgeMessage::Request{canceller, CleanupBridgeCall::cancel(first)});
        // The cancelled call still sends its result, under its own id. The cancel request has an
        // id as well, but gets no frame for it.
        EXPECT_EQ(fixture.messages(1), std::vector<BridgeMessage>{served(first, "stopped")});
        ASSERT_TRUE(fixture.waitForLine("bridge: invoke " + firstText + " served"));
        EXPECT_TRUE(
            contains(fixture.log.events(), "bridge: cancel " + firstText + " requested by " + canceller.uuidString()));
    }
}

TEST(CleanupBridgeServer, Questions) {
    // Over a socket pair each call runs on the thread that read it, and the cancel or the answer reaches it
    // through the thread that took over reading.
    for (const auto makeLink : {inMemoryLink, socketPairLink}) {
        Link link = makeLink();
        SCOPED_TRACE(link.name);
        const auto question = BridgeQuestion::quitApps({"Mail"});
        ServerFixture fixture(
            [&](const auto&, const auto&, const auto& ask) {
                // Blocks this call until the question is answered, runs out of time or is
                // cancelled; the last two give false.
                const bool answer = ask(question);
                return BridgeInvocationResult(answer ? "yes" : "no", nullptr, false);
            },
            nullptr, [] { return std::nullopt; }, nullptr, std::move(link));
        fixture.startAndConnect();

        // Answered in time.
        fixture.sendInvoke(first, "once");
        ASSERT_EQ(fixture.messages(1)[0], BridgeMessage(BridgeMessage::Question{first, question}));
        fixture.send(BridgeMessage::Answer{first, true});
        EXPECT_EQ(fixture.messages(2)[1], served(first, "yes"));
        EXPECT_TRUE(contains(fixture.log.events(), "bridge: question for " + firstText));
        EXPECT_TRUE(contains(fixture.log.events(), "bridge: answer yes for " + firstText));

        // Not answered within 300 s: false, and the late answer is only logged. The first question's time-out leaves
        // first, so that the sleep waited for below is the second's.
        fixture.clock->waitForSleeperCount(0);
        fixture.sendInvoke(second, "late");
        ASSERT_EQ(fixture.messages(3)[2], BridgeMessage(BridgeMessage::Question{second, question}));
        // The time-out must be asleep on the clock before the clock moves. Advanced too early, the
        // 300 s would pass before the sleep began, and the question would stay open.
        fixture.clock->waitForSleepers(1);
        fixture.clock->advance(Platform::Concurrency::Duration::seconds(std::int64_t{300}));
        EXPECT_EQ(fixture.messages(4)[3], served(second, "no"));
        fixture.send(BridgeMessage::Answer{second, true});
        ASSERT_TRUE(fixture.waitForLine("bridge: answer yes for " + second.uuidString()));
        // The frames so far are question, "yes", question, "no". If the late answer had caused
        // one, it would be fifth in place of this hello.
        fixture.send(BridgeMessage::Hello{4});
        EXPECT_EQ(fixture.messages(5)[4], BridgeMessage(BridgeMessage::Hello{4})); // nothing came for the late answer
    }
}

TEST(CleanupBridgeServer, ASecondQuestionOfOneRequestIsRefusedAtOnce) {
    const auto question = BridgeQuestion::quitApps({"Mail"});
    Latch firstAsked;
    // The script needs the fixture, which does not exist yet while the script is handed to its
    // constructor. The pointer is set before a call is sent, so the script does not see it null.
    ServerFixture* fixtureRef = nullptr;
    ServerFixture fixture([&](const auto&, const auto&, const auto& ask) {
        std::optional<bool> firstAnswer;
        // On a thread of its own, because asking blocks and the call has to ask again meanwhile.
        std::thread asking([&] { firstAnswer = ask(question); });
        // Opens once the client holds the first question, so that one is surely pending when the
        // second is asked.
        firstAsked.wait();
        // Returns false with nobody having answered and the clock standing still, so it is neither
        // an answer nor a time-out.
        const bool secondAnswer = ask(question);
        // Sent after the second question was refused, so this yes can belong only to the first.
        fixtureRef->send(BridgeMessage::Answer{first, true});
        // The join comes before firstAnswer is read: the other thread writes it without a lock.
        asking.join();
        return BridgeInvocationResult(std::string(secondAnswer ? "second yes" : "second no") +
                                          (*firstAnswer ? ", first yes" : ", first no"),
                                      nullptr, false);
    });
    fixtureRef = &fixture;
    fixture.startAndConnect();
    fixture.sendInvoke(first);
    ASSERT_EQ(fixture.messages(1)[0], BridgeMessage(BridgeMessage::Question{first, question}));
    firstAsked.open();
    // One question and the result: the second question was not sent to the client.
    const auto messages = fixture.messages(2);
    EXPECT_EQ(messages[1], served(first, "second no, first yes"));
}

TEST(CleanupBridgeServer, AClientLeavingCancelsWhatRuns) {
    const auto question = BridgeQuestion::quitApps({"Mail"});
    // -1 until the question returns, then 1 for yes or 0 for no, which tells a refused question
    // from one still open.
    std::atomic<int> askedAnswer = -1;
    ServerFixture fixture([&](const auto& call, const auto&, const auto& ask) {
        if (call.capability == "asks") {
            askedAnswer = ask(question) ? 1 : 0;
        } else {
            Testing::waitUntilCancelled();
        }
        return BridgeInvocationResult("late", nullptr, false);
    });
    fixture.startAndConnect();
    // A departure with nothing running, to compare with the later one that has two requests to
    // cancel.
    fixture.link.client->disconnect();
    ASSERT_TRUE(fixture.waitForLine("bridge: client disconnected"));
    ASSERT_TRUE(fixture.link.client->connect([&](std::string payload) { fixture.received.frame(payload); }, [] {}));
    fixture.sendInvoke(first, "waits");
    fixture.sendInvoke(second, "asks");
    // Waits until "asks" is blocked on its question. The invoke of "waits" was sent before it, so
    // both are running when the client leaves.
    ASSERT_EQ(fixture.messages(1)[0], BridgeMessage(BridgeMessage::Question{second, question}));
    fixture.link.client->disconnect();
    ASSERT_TRUE(fixture.waitForLine("bridge: cancelling 2 running request(s)"));
    ASSERT_TRUE(Testing::eventually([&] { return askedAnswer.load() != -1; }));
    EXPECT_EQ(askedAnswer.load(), 0);
    ASSERT_TRUE(fixture.link.client->connect([&](std::string payload) { fixture.received.frame(payload); }, [] {}));
    fixture.send(BridgeMessage::Hello{4});
    // The frame after the question is the hello's answer, so the client that came back got no
    // result of the cancelled calls.
    EXPECT_EQ(fixture.messages(2)[1], BridgeMessage(BridgeMessage::Hello{4}));
    const auto lines = fixture.log.events();
    EXPECT_FALSE(contains(lines, "bridge: invoke " + firstText + " served"));
    EXPECT_FALSE(contains(lines, "bridge: invoke " + second.uuidString() + " served"));
    // The first departure, with nothing running, logged only itself.
    const auto firstLeaving = std::find(lines.begin(), lines.end(), "bridge: client disconnected");
    ASSERT_NE(firstLeaving, lines.end());
    EXPECT_EQ(*(firstLeaving + 1), "bridge: client connected");
}

TEST(CleanupBridgeServer, IgnoredMessages) {
    ServerFixture fixture;
    fixture.startAndConnect();
    fixture.send(BridgeMessage::Progress{first, 0.5, std::nullopt});
    fixture.send(BridgeMessage::Question{first, BridgeQuestion::quitApps({})});
    fixture.send(BridgeMessage::InvocationResult{first, BridgeInvocationResult("t", nullptr, false)});
    // An answer is a message that clients do send, so even with no question open it is logged as
    // an answer and not as one of the ignored types.
    fixture.send(BridgeMessage::Answer{first, false});
    ASSERT_TRUE(fixture.link.client->send("{\"type\":\"bye\"}").has_value());
    fixture.send(BridgeMessage::Hello{4});
    // The five messages before the hello brought no reply, and none of them closed the link.
    EXPECT_EQ(fixture.messages(1), std::vector<BridgeMessage>{BridgeMessage::Hello{4}});
    ASSERT_TRUE(fixture.waitForLine("bridge: hello from a client speaking contract 4"));
    const auto lines = fixture.log.events();
    for (const char* type : {"progress", "question", "invocation_result"}) {
        EXPECT_TRUE(
            contains(lines, std::string("bridge: ignored a ") + type + " message, which only the worker sends"));
    }
    EXPECT_TRUE(contains(lines, "bridge: answer no for " + firstText));
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.starts_with("bridge: ignored a malformed message: ") && line.find("bye") != std::string::npos;
    }));
}

TEST(CleanupBridgeServer, TheEnablementQuestionHoldsBackLaterFrames) {
    // Holds the provider in its answer, and with it the server's reading, for as long as the test
    // needs.
    Latch answer;
    ServerFixture fixture({}, std::make_shared<FakeBridgeEnablementProvider>(true, [&] { answer.wait(); }));
    fixture.startAndConnect();
    fixture.sendInvoke(first);
    fixture.send(BridgeMessage::Hello{4});
    ASSERT_TRUE(Testing::eventually([&] { return fixture.enablement->askedCount() == 1; }));
    // The hello has been sent but not answered: frames behind the invoke wait until it is decided
    // whether the call may run.
    EXPECT_TRUE(fixture.received.frames().empty());
    answer.open();
    ASSERT_TRUE(fixture.waitForLine("bridge: hello from a client speaking contract 4"));
    const auto lines = fixture.log.events();
    const auto started = std::find(lines.begin(), lines.end(), "bridge: invoke " + firstText + " started");
    const auto hello = std::find(lines.begin(), lines.end(), "bridge: hello from a client speaking contract 4");
    // The hello is known to be in the log, so a missing "started" line fails here too: its search
    // would give the end, which is not before the hello.
    EXPECT_LT(started, hello);
}

// Six calls leave four lines. Stopping a server that is not running is silent, both before the
// first start and after a stop, while a second start is logged as ignored.
TEST(CleanupBridgeServer, StartAndStop) {
    ServerFixture fixture;
    fixture.server->stop();
    EXPECT_TRUE(fixture.log.events().empty());
    fixture.server->start();
    fixture.server->start();
    fixture.server->stop();
    fixture.server->stop();
    fixture.server->start();
    EXPECT_EQ(fixture.log.events(),
              (std::vector<std::string>{"bridge: listening", "bridge: start ignored, already running",
                                        "bridge: stopped", "bridge: listening"}));
    // Connects only after the restart, so the answer to the hello shows that a stopped server can
    // serve the same link again.
    ASSERT_TRUE(fixture.link.client->connect([&](std::string payload) { fixture.received.frame(payload); }, [] {}));
    fixture.send(BridgeMessage::Hello{4});
    EXPECT_EQ(fixture.messages(1), std::vector<BridgeMessage>{BridgeMessage::Hello{4}});
}

TEST(CleanupBridgeServer, NothingLogsOnceTheServerIsGone) {
    // The socket pair's reader reports the client gone on its own thread, after the server has stopped it; the
    // line is held back a little so that a destructor that did not wait for it would be gone by then.
    auto link = socketPairLink();
    Recorder log;
    auto server = std::make_unique<CleanupBridgeServer>(
        link.server, std::make_shared<FakeCapabilityBridgePort>(), std::make_shared<FakeBridgeEnablementProvider>(),
        [&log](const std::string& line) {
            if (line == "bridge: client disconnected") {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            log.event(line);
        },
        [] { return std::nullopt; }, nullptr);
    server->start();
    ASSERT_TRUE(link.client->connect([](std::string) {}, [] {}).has_value());
    // Has to return only after the reader's delayed line is in the log. If it returned earlier,
    // that line would follow "gone".
    server.reset();
    log.event("gone");
    // Lets the reader finish before the last line is read. Without this wait the check could pass
    // merely because a late line had not come yet.
    link.ended->wait();
    EXPECT_EQ(log.events().back(), "gone");
}

} // namespace
} // namespace CleanupLinkCore
