/*
 * Runs the server and client transports over real Unix socket pairs whose far ends the test holds,
 * playing the peer by writing and reading frames itself. On the server side it checks the order of
 * callbacks around the payloads. On the client side Workers supplies the function that opens a
 * worker and counts openings and terminations, which shows whether a worker was kept or replaced.
 * Each Call has a recorder of its own, so a late delivery shows up under the call it reached.
 * Frames and losses arrive asynchronously, so tests wait on a recorder or a channel before they
 * compare.
 */
#include "BridgeTestSupport.hpp"

#include <CleanupLinkCore/Transport/FrameReading.hpp>
#include <CleanupLinkCore/Transport/SocketPairClientTransport.hpp>
#include <CleanupLinkCore/Transport/SocketPairServerTransport.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <sys/socket.h>
#include <unistd.h>

namespace CleanupLinkCore {
namespace {

using Testing::eventually;
using Testing::Recorder;

// The caller owns both descriptors. The tests hand the local one to a FrameChannel and close the
// peer themselves.
std::pair<int, int> makeSocketPair() {
    int ends[2];
    EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
    return {ends[0], ends[1]};
}

void writeFrame(int descriptor, std::string_view payload) {
    const std::string frame = makeFrame(payload);
    // A short write would leave the reader waiting for the rest of the frame, so the whole size
    // must go out in one call.
    ASSERT_EQ(::write(descriptor, frame.data(), frame.size()), static_cast<ssize_t>(frame.size()));
}

std::string readFrameFrom(int descriptor) {
    DescriptorByteSource source(descriptor);
    return readFrame(source).value_or("<none>");
}

TEST(SocketPairServerTransport, ReportsTheClientAroundThePayloads) {
    // Both ways of ending, the server's own stop and the peer's close, must produce the same four
    // events.
    for (const bool stopped : {false, true}) {
        SCOPED_TRACE(stopped ? "stop()" : "end of stream");
        const auto [local, peer] = makeSocketPair();
        Recorder recorder;
        const std::thread::id caller = std::this_thread::get_id();
        std::atomic<bool> trueOnCaller = false;
        SocketPairServerTransport transport(FrameChannel::make(local), [&] { recorder.event("onClosed"); });
        transport.start(
            [&](std::string payload, FrameSender sender) {
                recorder.event("frame " + payload + (sender == ::getpid() ? " from here" : ""));
            },
            [&](bool connected) {
                if (connected) {
                    trueOnCaller = std::this_thread::get_id() == caller;
                }
                recorder.event(connected ? "true" : "false");
            });
        // There is no wait before this check: start must already have reported the connection, on
        // the calling thread, by the time it returns.
        EXPECT_EQ(recorder.events(), std::vector<std::string>{"true"});
        EXPECT_TRUE(trueOnCaller);
        writeFrame(peer, "one");
        ASSERT_TRUE(recorder.waitForEvents(2));
        ASSERT_TRUE(transport.send("reply").has_value());
        EXPECT_EQ(readFrameFrom(peer), "reply");
        if (stopped) {
            transport.stop();
        } else {
            ::close(peer);
        }
        // The four are "true", the frame, "false" and "onClosed", so onClosed comes after the
        // disconnect has been reported.
        ASSERT_TRUE(recorder.waitForEvents(4));
        EXPECT_EQ(recorder.events(), (std::vector<std::string>{"true", "frame one from here", "false", "onClosed"}));
        EXPECT_EQ(transport.send("late"), std::unexpected(BridgeTransportError::notConnected()));
        // In the other case the peer was closed above, and closing the number again could hit a
        // descriptor that has since reused it.
        if (stopped) {
            ::close(peer);
        }
    }
}

/// Opens workers over socket pairs whose far ends the test holds, and counts what happens to them.
class Workers {
public:
    // The returned function refers to this object, so a Workers has to outlive the transport; the
    // tests declare it first.
    SocketPairClientTransport::Open opener() {
        return [this]() -> std::expected<WorkerConnection, WorkerStartFailure> {
            std::lock_guard lock(mutex_);
            // Counted before the failure check, so an opening that fails counts too.
            opened_ += 1;
            if (failure_) {
                return std::unexpected(*failure_);
            }
            const auto [local, peer] = makeSocketPair();
            peers_.push_back(peer);
            auto channel = FrameChannel::make(local);
            // Only a weak pointer is kept, so the test does not prolong the channel's life and can
            // watch for its release.
            channels_.push_back(channel);
            // Closing here means that the transport receives a channel that is already dead, as if
            // the worker had vanished right after its start.
            if (closeAtOnce_) {
                channel->close();
            }
            // Termination is only counted; the peer stays open until closePeer or the destructor
            // closes it.
            return WorkerConnection{channel, [this] { terminated_ += 1; }};
        };
    }
    ~Workers() {
        for (const int peer : peers_) {
            // closePeer leaves -1 behind, so a descriptor is not closed twice.
            if (peer >= 0) {
                ::close(peer);
            }
        }
    }

    void failWith(std::optional<WorkerStartFailure> failure) { failure_ = failure; }
    void closeAtOnce(bool close) { closeAtOnce_ = close; }
    [[nodiscard]] int peer(std::size_t index) const { return peers_.at(index); }
    /// The worker's end goes away, as when the worker exits.
    void closePeer(std::size_t index) { ::close(std::exchange(peers_.at(index), -1)); }
    [[nodiscard]] std::weak_ptr<FrameChannel> channel(std::size_t index) const { return channels_.at(index); }
    [[nodiscard]] int opened() const { return opened_; }
    [[nodiscard]] int terminated() const { return terminated_; }

private:
    std::mutex mutex_;
    std::vector<int> peers_;
    std::vector<std::weak_ptr<FrameChannel>> channels_;
    std::optional<WorkerStartFailure> failure_;
    bool closeAtOnce_ = false;
    std::atomic<int> opened_ = 0;
    std::atomic<int> terminated_ = 0;
};

struct Call {
    Recorder recorder;
    std::expected<ConnectedWorker, WorkerStartFailure> connect(SocketPairClientTransport& transport) {
        // Payloads and losses go to separate lists, so a test can require either one to be empty
        // on its own.
        return transport.connect([this](std::string payload) { recorder.frame(std::move(payload)); },
                                 [this] { recorder.event("lost"); });
    }
};

bool ended(const std::weak_ptr<FrameChannel>& channel) {
    // The weak pointer expires when the last owner lets go of the channel, so from then on nothing
    // can read from it.
    return eventually([&] { return channel.expired(); });
}

TEST(SocketPairClientTransport, TellsNewSilentAndAnsweringWorkersApart) {
    Workers workers;
    SocketPairClientTransport transport(workers.opener());
    Call first;
    EXPECT_EQ(first.connect(transport), ConnectedWorker::started);
    EXPECT_TRUE(isNew(ConnectedWorker::started));
    ASSERT_TRUE(transport.send("hello").has_value());
    EXPECT_EQ(readFrameFrom(workers.peer(0)), "hello");
    // disconnect detaches the call but keeps the worker: the next connect finds the same one, and
    // opened() stays at 1.
    transport.disconnect();

    Call second;
    // The kept worker has not sent a frame yet, so it is "silent" and still counts as new.
    EXPECT_EQ(second.connect(transport), ConnectedWorker::silent);
    EXPECT_TRUE(isNew(ConnectedWorker::silent));
    // One frame from the worker is enough to make the next connect report "answered".
    writeFrame(workers.peer(0), "greeting");
    ASSERT_TRUE(second.recorder.waitForFrames(1));
    transport.disconnect();

    Call third;
    EXPECT_EQ(third.connect(transport), ConnectedWorker::answered);
    EXPECT_FALSE(isNew(ConnectedWorker::answered));
    // Three connects shared one opening.
    EXPECT_EQ(workers.opened(), 1);
    EXPECT_TRUE(first.recorder.frames().empty());
    EXPECT_EQ(second.recorder.frames(), std::vector<std::string>{"greeting"});

    // Only the third call is attached now, so it alone hears of the loss; the second, already
    // disconnected, must record nothing.
    workers.closePeer(0);
    ASSERT_TRUE(third.recorder.waitForEvents(1));
    EXPECT_EQ(third.recorder.events(), std::vector<std::string>{"lost"});
    EXPECT_TRUE(second.recorder.events().empty());
    transport.discardWorker();
    EXPECT_EQ(workers.terminated(), 1);
}

TEST(SocketPairClientTransport, FailedAndVanishedStarts) {
    {
        SCOPED_TRACE("open fails");
        Workers workers;
        workers.failWith(WorkerStartFailure::codeCheckFailed);
        SocketPairClientTransport transport(workers.opener());
        Call call;
        EXPECT_EQ(call.connect(transport), std::unexpected(WorkerStartFailure::codeCheckFailed));
        EXPECT_EQ(transport.send("x"), std::unexpected(BridgeTransportError::notConnected()));
        // No worker was opened, so there is nothing to terminate.
        EXPECT_EQ(workers.terminated(), 0);
    }
    {
        SCOPED_TRACE("the channel is closed when connect looks");
        Workers workers;
        workers.closeAtOnce(true);
        SocketPairClientTransport transport(workers.opener());
        Call call;
        EXPECT_EQ(call.connect(transport), std::unexpected(WorkerStartFailure::lostBeforeHello));
        workers.closeAtOnce(false);
        // The failed attempt leaves the transport usable: the same object opens a second worker
        // and connects to it.
        EXPECT_EQ(call.connect(transport), ConnectedWorker::started);
        EXPECT_EQ(workers.opened(), 2);
        EXPECT_EQ(workers.terminated(), 1); // the vanished one was released
    }
}

TEST(SocketPairClientTransport, AWorkerLostBetweenCallsIsReplaced) {
    Workers workers;
    SocketPairClientTransport transport(workers.opener());
    Call first;
    ASSERT_EQ(first.connect(transport), ConnectedWorker::started);
    writeFrame(workers.peer(0), "hi");
    ASSERT_TRUE(first.recorder.waitForFrames(1));
    transport.disconnect();
    workers.closePeer(0);
    const auto channel = workers.channel(0);
    // The transport may have released the channel or merely closed it. Either shows that the loss
    // was noticed, and without this wait connect could still find the old worker alive.
    ASSERT_TRUE(eventually([&] {
        const auto held = channel.lock();
        return !held || held->isClosed();
    }));

    Call second;
    // The old worker had sent "hi", yet the result is "started" and not "answered": what it sent
    // does not carry over to its replacement.
    EXPECT_EQ(second.connect(transport), ConnectedWorker::started);
    EXPECT_EQ(workers.opened(), 2);
    EXPECT_EQ(workers.terminated(), 1);
    // The first call had disconnected before the loss, so it is not told.
    EXPECT_TRUE(first.recorder.events().empty());
    EXPECT_TRUE(second.recorder.events().empty());
}

TEST(SocketPairClientTransport, ADiscardedWorkerReachesNoLaterCall) {
    Workers workers;
    SocketPairClientTransport transport(workers.opener());
    Call first;
    std::mutex blockFirst;
    std::unique_lock holding(blockFirst);
    // The first frame's delivery waits while the worker is discarded and replaced; the second frame is already
    // queued on the old socket and is read after the replacement.
    ASSERT_EQ(transport.connect(
                  [&](std::string payload) {
                      // Recorded before blocking, so that the wait below can tell that the
                      // delivery has begun.
                      first.recorder.frame(payload);
                      const std::lock_guard wait(blockFirst);
                  },
                  [&] { first.recorder.event("lost"); }),
              ConnectedWorker::started);
    writeFrame(workers.peer(0), "early");
    writeFrame(workers.peer(0), "late");
    ASSERT_TRUE(first.recorder.waitForFrames(1));

    // The first delivery is still blocked here, so discarding must not wait for it; otherwise the
    // test would hang.
    transport.discardWorker();
    EXPECT_EQ(workers.terminated(), 1);
    Call second;
    EXPECT_EQ(second.connect(transport), ConnectedWorker::started);
    holding.unlock();
    // Once the old channel is gone, "late" can no longer be delivered, so the comparisons below
    // are final.
    ASSERT_TRUE(ended(workers.channel(0)));

    writeFrame(workers.peer(1), "fresh");
    ASSERT_TRUE(second.recorder.waitForFrames(1));
    EXPECT_EQ(second.recorder.frames(), std::vector<std::string>{"fresh"});
    EXPECT_EQ(first.recorder.frames(), std::vector<std::string>{"early"});
    // Discarding is the caller's own act and is not reported as a loss.
    EXPECT_TRUE(first.recorder.events().empty());
    EXPECT_TRUE(second.recorder.events().empty());
    EXPECT_EQ(workers.opened(), 2);
}

} // namespace
} // namespace CleanupLinkCore
