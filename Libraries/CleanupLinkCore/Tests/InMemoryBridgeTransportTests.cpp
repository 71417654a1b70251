/*
 * Drives both ends of an in-memory transport inside one process and compares the ordered log of
 * their callbacks with an expected list. A Pair binds the server and client callbacks to one
 * Recorder; a test starts the server, connects the client, sends or ends the connection, and then
 * waits for the log to reach the expected length. Results of connect and send are checked at once
 * on the test's thread, while deliveries run on the transport's queue and are seen through the
 * recorder. The server has to be started before a connect can be answered.
 */
#include "BridgeTestSupport.hpp"

#include <CleanupLinkCore/Transport/InMemoryBridgeTransport.hpp>

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include <unistd.h>

namespace CleanupLinkCore {
namespace {

using Testing::Recorder;
using Events = std::vector<std::string>;

/// A pair whose two ends report into one recorder: every delivery runs on the one queue, so the order is total.
struct Pair {
    Recorder recorder; // outlives the transport, whose queue runs what is left when it goes
    InMemoryBridgeTransport transport = InMemoryBridgeTransport::makePair();

    void startServer() {
        transport.server()->start(
            [this](std::string payload, FrameSender sender) {
                EXPECT_EQ(sender, ::getpid()) << "both ends are in this process";
                recorder.event("server got " + payload);
            },
            [this](bool connected) { recorder.event(connected ? "server true" : "server false"); });
    }
    // The callbacks run later on the queue, so they hold their own copy of the name. The name
    // prefixes each client event, which makes a delivery to the wrong connection visible in the
    // log.
    std::expected<ConnectedWorker, WorkerStartFailure> connect(const std::string& name = "client") {
        return transport.client()->connect(
            [this, name](std::string payload) { recorder.event(name + " got " + payload); },
            [this, name] { recorder.event(name + " lost"); });
    }
    /// Waits for `expected` exactly: a later delivery would have to come after the last one awaited.
    void expectEvents(const Events& expected) {
        // The wait comes first because events still queued would make the comparison fail. A
        // failed ASSERT returns from this helper only; the calling test goes on.
        ASSERT_TRUE(recorder.waitForEvents(expected.size()));
        EXPECT_EQ(recorder.events(), expected);
    }
};

const auto spawnFailed = std::unexpected(WorkerStartFailure::spawnFailed);
const auto notConnected = std::unexpected(BridgeTransportError::notConnected());

TEST(InMemoryBridgeTransport, ConnectNeedsAStartedListeningFreeServer) {
    Pair pair;
    EXPECT_EQ(pair.connect(), spawnFailed);
    pair.startServer();
    EXPECT_EQ(pair.connect(), ConnectedWorker::answered);
    // The server takes one client at a time. The refused connect must also leave the first one in
    // place, which the next send proves by reaching "client".
    EXPECT_EQ(pair.connect("second"), spawnFailed);
    ASSERT_TRUE(pair.transport.server()->send("to the first").has_value());
    pair.expectEvents({"server true", "client got to the first"});

    // Clearing the flag stops new connects only: the open connection still carries "still open" to
    // the server.
    pair.transport.setIsAppListening(false);
    ASSERT_TRUE(pair.transport.client()->send("still open").has_value());
    pair.transport.client()->disconnect();
    // The disconnect above has freed the server, so only the listening flag can cause this
    // refusal.
    EXPECT_EQ(pair.connect("refused"), spawnFailed);
    pair.transport.setIsAppListening(true);
    EXPECT_EQ(pair.connect("again"), ConnectedWorker::answered);
    pair.expectEvents(
        {"server true", "client got to the first", "server got still open", "server false", "server true"});
}

TEST(InMemoryBridgeTransport, DeliveriesKeepTheirOrderAndBytes) {
    Pair pair;
    pair.startServer();
    ASSERT_EQ(pair.connect(), ConnectedWorker::answered);
    ASSERT_TRUE(pair.transport.server()->send("a").has_value());
    // An empty payload is still a delivery of its own, logged as "client got " with nothing after
    // the space.
    ASSERT_TRUE(pair.transport.server()->send("").has_value());
    // Nothing waits for the queue before this call, so the expected list also requires that sends
    // accepted earlier reach the client ahead of "server false". The side that disconnects gets no
    // "lost" event.
    pair.transport.client()->disconnect();
    pair.transport.client()->discardWorker(); // not connected: nothing
    pair.expectEvents({"server true", "client got a", "client got ", "server false"});
    EXPECT_EQ(pair.transport.server()->send("late"), notConnected);
}

TEST(InMemoryBridgeTransport, CountsOnlyConnectedClientSends) {
    Pair pair;
    pair.startServer();
    EXPECT_EQ(pair.transport.client()->send("early"), notConnected);
    ASSERT_EQ(pair.connect(), ConnectedWorker::answered);
    ASSERT_TRUE(pair.transport.client()->send("one").has_value());
    ASSERT_TRUE(pair.transport.client()->send("two").has_value());
    pair.transport.client()->disconnect();
    EXPECT_EQ(pair.transport.client()->send("gone"), notConnected);
    // Four sends were tried; "early" and "gone" failed with notConnected, which leaves 2.
    EXPECT_EQ(pair.transport.clientSentCount(), 2);
    pair.expectEvents({"server true", "server got one", "server got two", "server false"});
}

TEST(InMemoryBridgeTransport, EndingsTellTheRightSides) {
    struct Case {
        const char* name;
        std::function<void(Pair&)> end;
        Events events; // after "server true"; then a reconnect's "server true" shows nothing else came
    };
    const Case cases[] = {
        {"dropConnection, twice",
         [](Pair& pair) {
             pair.transport.dropConnection();
             pair.transport.dropConnection();
         },
         {"server false", "client lost"}},
        {"Server.stop", [](Pair& pair) { pair.transport.server()->stop(); }, {"client lost"}},
        {"Client.disconnect", [](Pair& pair) { pair.transport.client()->disconnect(); }, {"server false"}},
        {"Client.discardWorker", [](Pair& pair) { pair.transport.client()->discardWorker(); }, {"server false"}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        Pair pair;
        pair.startServer();
        ASSERT_EQ(pair.connect(), ConnectedWorker::answered);
        testCase.end(pair);
        // Checked without waiting for the queue: the connection must already be down for senders
        // when the ending call returns.
        EXPECT_EQ(pair.transport.client()->send("after"), notConnected);
        // After Server.stop the server must be started again before a connect can be answered. In
        // the other cases this is a second start on a server that was not stopped, and the log
        // must show no event from it.
        pair.startServer();
        ASSERT_EQ(pair.connect("next"), ConnectedWorker::answered);
        Events expected{"server true"};
        expected.insert(expected.end(), testCase.events.begin(), testCase.events.end());
        expected.push_back("server true");
        pair.expectEvents(expected);
    }
}

TEST(InMemoryBridgeTransport, ADeliveryUsesTheCallbackStoredWhenItWasQueued) {
    Pair pair;
    pair.startServer();
    std::mutex gate;
    // The test's thread holds the gate, so the first delivery blocks on it and everything sent
    // meanwhile stays queued behind it.
    std::unique_lock holding(gate);
    ASSERT_TRUE(pair.transport.client()
                    ->connect(
                        [&](std::string payload) {
                            // Recorded before the lock is taken, so that the test can see that the
                            // delivery has begun.
                            pair.recorder.event("first got " + payload);
                            const std::lock_guard wait(gate);
                        },
                        [] {})
                    .has_value());
    ASSERT_TRUE(pair.transport.server()->send("hold").has_value());
    ASSERT_TRUE(pair.recorder.waitForEvents(2)); // the queue now waits inside the first delivery
    // Accepted while the first connection is current, but run only after "second" has connected.
    // It must still be logged as "first got queued".
    ASSERT_TRUE(pair.transport.server()->send("queued").has_value());
    pair.transport.client()->disconnect();
    ASSERT_EQ(pair.connect("second"), ConnectedWorker::answered);
    holding.unlock();
    pair.expectEvents({"server true", "first got hold", "first got queued", "server false", "server true"});
}

} // namespace
} // namespace CleanupLinkCore
