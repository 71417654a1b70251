/*
 * Drives a frame channel and its reader over Unix socket pairs, with the far end played by the
 * test itself, a second channel or a forked child. Bytes enter through raw writes or `send`,
 * reader threads turn them into callbacks, and a Recorder collects those so that the test's thread
 * can wait for a count and then compare exact contents. The channel closes the descriptor it was
 * given, so tests close only the ends that no channel took. Most callbacks refer to locals of the
 * test by reference, and those locals have to outlive the reader threads.
 */
#include "BridgeTestSupport.hpp"

#include <CleanupLinkCore/Transport/FrameChannel.hpp>
#include <CleanupLinkCore/Transport/FrameReading.hpp>

#include <Platform/Concurrency/ProgramEnd.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace CleanupLinkCore {
namespace {

using Testing::eventually;
using Testing::frameReaderThreads;
using Testing::Recorder;

// Has no destructor: an end given to a channel is closed by that channel, and closing it here as
// well could hit a descriptor number reused in the meantime. Each test closes the remaining end
// itself.
struct SocketPair {
    int local = -1;
    int peer = -1;
    SocketPair() {
        int ends[2];
        // An EXPECT because googletest's fatal assertions return from the function, which a
        // constructor does not allow.
        EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
        local = ends[0];
        peer = ends[1];
    }
};

// The recorder is held by reference and must stay alive until the reader has made its last
// callback. One "closed" event stands for one report that reading ended, so counting events shows
// whether it was reported twice.
void startRecording(FrameChannel& channel, Recorder& recorder) {
    channel.startReading([&recorder](std::string payload) { recorder.frame(std::move(payload)); },
                         [&recorder] { recorder.event("closed"); });
}

/// Drops the test's reference and waits until every reader thread has let go of the channel too.
void waitForReadersToEnd(std::shared_ptr<FrameChannel>& channel) {
    // Watches without owning, so the object expires once the last shared reference is gone. Any
    // other copy held by the test would make this wait run out. A comparison of events after it
    // also catches a second report, since no reader is left to add one later.
    const std::weak_ptr<FrameChannel> watched = channel;
    channel.reset();
    ASSERT_TRUE(eventually([&] { return watched.expired(); }));
}

/// Runs `body` in a forked child that exits when it returns; the parent gets the child's pid.
template <typename Body> pid_t forkPeer(Body body) {
    // The child has a copy of the calling thread alone, but of every open descriptor. A socket end
    // therefore counts as closed only when both processes have let go of it, which is why bodies
    // and callers close the ends they do not use.
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Leaves through `_exit`, so the child neither runs the parent's exit handlers nor goes on
        // with the remaining tests.
        body();
        ::_exit(0);
    }
    return pid;
}

// Collects the child and checks that it ended by exiting and not by a signal; any exit code is
// accepted. It blocks until the child ends, so whatever the child waits for has to happen before
// the call.
void reap(pid_t pid) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status));
}

// Global because a signal handler is a plain function and cannot capture; atomic because it runs
// on the reader thread while the test's thread reads the count.
std::atomic<int> interruptions{0};

TEST(FrameChannel, DribbledAndInterruptedFramesArriveWhole) {
    struct sigaction action {};
    action.sa_handler = [](int) { interruptions.fetch_add(1); };
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0; // no SA_RESTART: blocked reads return EINTR
    struct sigaction previous {};
    ASSERT_EQ(::sigaction(SIGUSR1, &action, &previous), 0);

    // The payloads have 29, 0 and 300 bytes, each behind a 4-byte header, so 341 bytes go out one
    // at a time. The empty one checks that a frame without payload is still delivered.
    const std::string stream =
        makeFrame(R"({"contract":4,"type":"hello"})") + makeFrame("") + makeFrame(std::string(300, 'z'));
    SocketPair pair;
    int control[2];
    ASSERT_EQ(::pipe(control), 0);
    // Writes one byte for each token it gets, which lets the parent place a signal before every
    // byte. It closes its copy of the pipe's write end, as otherwise its read could not see the
    // end of the pipe if the parent stopped early.
    const pid_t child = forkPeer([&] {
        ::close(pair.local);
        ::close(control[1]);
        for (const char byte : stream) {
            char token = 0;
            if (::read(control[0], &token, 1) != 1 || ::write(pair.peer, &byte, 1) != 1) {
                ::_exit(1);
            }
        }
    });
    ::close(pair.peer);
    ::close(control[0]);

    // Readers of earlier tests may still be ending under the same name, so the new reader is found
    // as the thread id missing from this snapshot. It has to be taken before `startRecording`.
    const std::vector<int> threads = frameReaderThreads();
    const std::set<int> before(threads.begin(), threads.end());
    auto channel = FrameChannel::make(pair.local);
    Recorder recorder;
    startRecording(*channel, recorder);
    int reader = 0;
    ASSERT_TRUE(eventually([&] {
        for (const int thread : frameReaderThreads()) {
            if (!before.contains(thread)) {
                reader = thread;
            }
        }
        return reader != 0;
    }));

    // The signal goes out before the token that releases the byte. The reader still lacks at least
    // that byte, so its thread still exists when it is signalled, even in the last round.
    for (std::size_t index = 0; index < stream.size(); ++index) {
        ::syscall(SYS_tgkill, ::getpid(), reader, SIGUSR1);
        const char token = 1;
        ASSERT_EQ(::write(control[1], &token, 1), 1);
    }
    // The child exits after its last byte, which closes the only remaining peer end and so ends
    // the stream.
    ASSERT_TRUE(recorder.waitForEvents(1));
    ::close(control[1]);
    reap(child);
    EXPECT_EQ(recorder.frames(),
              (std::vector<std::string>{R"({"contract":4,"type":"hello"})", "", std::string(300, 'z')}));
    EXPECT_EQ(recorder.events(), std::vector<std::string>{"closed"});
    // Not compared with the number of signals sent: a signal that arrives while the same one is
    // pending merges with it.
    EXPECT_GT(interruptions.load(), 0);
    ::sigaction(SIGUSR1, &previous, nullptr);
}

// A polling read asks between polls whether to go on; what the peer does meanwhile happens inside that question,
// so each case sees the poll meet the frame, the end of the stream, or give up and block for what follows.
TEST(FrameChannel, APollingReadTakesWhatArrivesAndBlocksOnceItGivesUp) {
    // What the peer does inside the first question. `writesFrameAsPollingEnds` writes as well, but
    // answers that polling should stop.
    enum class Peer { writesFrame, closes, writesFrameAsPollingEnds };
    struct Case {
        const char* name;
        Peer peer;
        std::optional<std::string> read;
        // -1 where the number depends on timing; the test then asks for at least one question.
        int questions; // how often the poll asked whether to go on
    };
    const Case cases[] = {
        {"a frame while it polls", Peer::writesFrame, "answer", -1},
        {"the end of the stream while it polls", Peer::closes, std::nullopt, -1},
        {"a frame once it gave up", Peer::writesFrameAsPollingEnds, "late answer", 1},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        SocketPair pair;
        DescriptorByteSource source(pair.local);
        int questions = 0;
        bool peerClosed = false;
        // Runs on the thread that called `readFrame`, so no second thread is needed. The write has
        // to come before the false answer: the read blocks after that, and nobody else could
        // supply the frame.
        source.setPolling([&] {
            if (++questions == 1) {
                switch (test.peer) {
                case Peer::writesFrame:
                case Peer::writesFrameAsPollingEnds: {
                    const std::string frame =
                        makeFrame(test.peer == Peer::writesFrame ? "answer" : "late answer");
                    EXPECT_EQ(::write(pair.peer, frame.data(), frame.size()), static_cast<ssize_t>(frame.size()));
                    break;
                }
                case Peer::closes:
                    ::close(pair.peer);
                    peerClosed = true;
                    break;
                }
            }
            // True keeps the poll going; false ends it. In the last case the answer is false at
            // once, so exactly one question is expected.
            return test.peer != Peer::writesFrameAsPollingEnds;
        });
        EXPECT_EQ(readFrame(source), test.read);
        if (test.questions >= 0) {
            EXPECT_EQ(questions, test.questions);
        } else {
            EXPECT_GE(questions, 1);
        }
        // The `closes` case has already closed this end, and a second close could hit a reused
        // descriptor number.
        if (!peerClosed) {
            ::close(pair.peer);
        }
        ::close(pair.local);
    }
}

// The kernel names the writer of every read once either end has asked for credentials, which the channel does as
// it is made; a frame is named only when all its reads name one process.
TEST(FrameChannel, EachFrameNamesItsSender) {
    SocketPair pair;
    // Reaps the child before returning, so its bytes are in the socket before the next write and
    // the frames keep a known order. It also means the child is gone before reading starts, yet
    // its pid must still be reported.
    const auto writeFromChild = [&](const std::string& bytes) {
        const pid_t child = forkPeer([&] {
            if (::write(pair.peer, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
                ::_exit(1);
            }
        });
        reap(child);
        return child;
    };
    const auto write = [&](const std::string& bytes) {
        ASSERT_EQ(::write(pair.peer, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    };
    // Has to precede `make`, which is what asks for credentials: these bytes are queued without a
    // sender and the frame must come out as "none".
    write(makeFrame("before anyone asked"));
    auto channel = FrameChannel::make(pair.local);
    write(makeFrame("from here"));
    const pid_t child = writeFromChild(makeFrame("from a child"));
    const std::string mixed = makeFrame("header from here, payload from a child");
    // The first 4 bytes are the header. Header and payload thus come from two processes, and the
    // frame must name neither.
    write(mixed.substr(0, 4));
    (void)writeFromChild(mixed.substr(4));
    // Without a payload the header alone decides the sender.
    write(makeFrame(""));

    Recorder recorder;
    channel->startReading(
        [&](std::string payload, FrameSender sender) {
            const std::string from = !sender                 ? "none"
                                     : *sender == ::getpid() ? "this process"
                                     : *sender == child      ? "child"
                                                             : "other";
            recorder.frame(payload + ": " + from);
        },
        [&] { recorder.event("closed"); });
    ASSERT_TRUE(recorder.waitForFrames(5));
    EXPECT_EQ(recorder.frames(),
              (std::vector<std::string>{"before anyone asked: none", "from here: this process", "from a child: child",
                                        "header from here, payload from a child: none", ": this process"}));
    ::close(pair.peer);
    ASSERT_TRUE(recorder.waitForEvents(1));
}

TEST(FrameChannel, StreamsThatEndBadlyDeliverNothing) {
    struct Case {
        const char* name;
        std::string bytes;
        // Keeps the far end open, so that the refused header itself must end the reading, not the
        // end of the stream.
        bool peerStays; // until the parent's channel has closed its end
    };
    // The second header announces 10 bytes and 5 follow. The third reads 0x00400001, or 4194305,
    // one more than the limit, and the good frame after it must not be delivered. Lengths are
    // given explicitly because the bytes contain zeros, at which a plain literal would be cut.
    const Case cases[] = {
        {"peer closes mid-header", std::string("\x00\x00", 2), false},
        {"peer closes mid-payload", std::string("\x00\x00\x00\x0A", 4) + "12345", false},
        {"header above the limit, then a good frame", std::string("\x00\x40\x00\x01", 4) + makeFrame("late"), true},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        SocketPair pair;
        // The child closes its copy of the local end; with it open, the read of a staying peer
        // would never return, and `reap` would hang.
        const pid_t child = forkPeer([&] {
            ::close(pair.local);
            if (::write(pair.peer, testCase.bytes.data(), testCase.bytes.size()) !=
                static_cast<ssize_t>(testCase.bytes.size())) {
                ::_exit(1);
            }
            char byte = 0;
            if (testCase.peerStays) {
                (void)::read(pair.peer, &byte, 1);
            }
        });
        ::close(pair.peer);
        auto channel = FrameChannel::make(pair.local);
        Recorder recorder;
        startRecording(*channel, recorder);
        ASSERT_TRUE(recorder.waitForEvents(1));
        EXPECT_TRUE(channel->isClosed());
        EXPECT_EQ(channel->send("x"), std::unexpected(BridgeTransportError::notConnected()));
        reap(child); // a staying peer's read returned: the reader closed the descriptor
        waitForReadersToEnd(channel);
        EXPECT_TRUE(recorder.frames().empty());
        EXPECT_EQ(recorder.events(), std::vector<std::string>{"closed"});
    }
}

// The limit is 4194304 bytes. A payload one byte longer is refused by size before anything is
// written, so the channel stays open and the next frame arrives intact.
TEST(FrameChannel, LimitPayloadPassesAndOneByteMoreIsRefused) {
    SocketPair pair;
    auto sender = FrameChannel::make(pair.local);
    auto receiver = FrameChannel::make(pair.peer);
    Recorder recorder;
    // Reading must start before the large `send`: the frame does not fit the socket buffer, so the
    // sending thread needs someone to drain it.
    startRecording(*receiver, recorder);

    const std::string limit(maximumFramePayloadSize, 'a');
    EXPECT_TRUE(sender->send(limit).has_value());
    EXPECT_EQ(sender->send(std::string(maximumFramePayloadSize + 1, 'b')),
              std::unexpected(BridgeTransportError::deliveryFailed("frame of 4194305 bytes is too large")));
    EXPECT_FALSE(sender->isClosed());
    EXPECT_TRUE(sender->send("after").has_value());
    ASSERT_TRUE(recorder.waitForFrames(2));
    const auto frames = recorder.frames();
    EXPECT_EQ(frames[0], limit);
    EXPECT_EQ(frames[1], "after");
    sender->close();
    ASSERT_TRUE(recorder.waitForEvents(1));
}

TEST(FrameChannel, ConcurrentSendsNeverInterleave) {
    SocketPair pair;
    auto sender = FrameChannel::make(pair.local);
    auto receiver = FrameChannel::make(pair.peer);
    Recorder recorder;
    startRecording(*receiver, recorder);

    constexpr int perThread = 1000;
    // Makes each payload computable from its thread and index, so that the receiver can compare
    // whole frames. For example, thread 1 and index 8 give "1:8:" and 500 times 'b', since 8 % 7
    // is 1; index 100 gives 300000 filler bytes.
    const auto payload = [](int thread, int index) {
        // Every 100th frame is larger than the socket buffer, so its write goes out in pieces.
        const std::size_t filler = index % 100 == 0 ? 300000 : static_cast<std::size_t>(index % 7) * 500;
        return std::to_string(thread) + ":" + std::to_string(index) + ":" + std::string(filler, char('a' + thread));
    };
    std::vector<std::thread> threads;
    for (int thread = 0; thread < 2; ++thread) {
        threads.emplace_back([&, thread] {
            for (int index = 0; index < perThread; ++index) {
                ASSERT_TRUE(sender->send(payload(thread, index)).has_value());
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    ASSERT_TRUE(recorder.waitForFrames(2 * perThread));
    // The next index expected from each sender. Frames of the two threads may alternate freely,
    // but those of one thread must arrive in the order sent.
    int next[2] = {0, 0};
    for (const auto& frame : recorder.frames()) {
        const int thread = frame[0] - '0';
        // Guards the index into `next`, as a mangled frame could start with any byte.
        ASSERT_TRUE(thread == 0 || thread == 1) << frame.substr(0, 20);
        ASSERT_EQ(frame, payload(thread, next[thread])) << frame.substr(0, 20);
        next[thread] += 1;
    }
    EXPECT_EQ(next[0], perThread);
    EXPECT_EQ(next[1], perThread);
    sender->close();
    ASSERT_TRUE(recorder.waitForEvents(1));
}

TEST(FrameChannel, CloseEndsTheChannelOnce) {
    {
        SCOPED_TRACE("reading, closed twice");
        SocketPair pair;
        auto channel = FrameChannel::make(pair.local);
        Recorder first;
        Recorder second;
        startRecording(*channel, first);
        startRecording(*channel, second); // starts no second reader
        channel->close();
        channel->close();
        ASSERT_TRUE(first.waitForEvents(1));
        EXPECT_EQ(channel->send("x"), std::unexpected(BridgeTransportError::notConnected()));
        char byte = 0;
        // Zero means the end of the stream, so the channel's descriptor has really been closed.
        // The read blocks until then.
        EXPECT_EQ(::read(pair.peer, &byte, 1), 0);
        waitForReadersToEnd(channel);
        EXPECT_EQ(first.events(), std::vector<std::string>{"closed"});
        // The second call's callbacks were dropped, not queued or added to the first ones.
        EXPECT_TRUE(second.events().empty());
        ::close(pair.peer);
    }
    {
        SCOPED_TRACE("idle, then asked to read");
        SocketPair pair;
        auto channel = FrameChannel::make(pair.local);
        channel->close();
        char byte = 0;
        EXPECT_EQ(::read(pair.peer, &byte, 1), 0); // the descriptor is closed at once
        Recorder recorder;
        // Starting on a closed channel is ignored: no reader starts and no "closed" is reported,
        // even after another `close`.
        startRecording(*channel, recorder);
        channel->close();
        waitForReadersToEnd(channel);
        EXPECT_TRUE(recorder.events().empty());
        ::close(pair.peer);
    }
    {
        SCOPED_TRACE("closed after the end of the stream");
        SocketPair pair;
        auto channel = FrameChannel::make(pair.local);
        Recorder recorder;
        startRecording(*channel, recorder);
        ::close(pair.peer);
        ASSERT_TRUE(recorder.waitForEvents(1));
        channel->close();
        waitForReadersToEnd(channel);
        EXPECT_EQ(recorder.events(), std::vector<std::string>{"closed"});
    }
}

TEST(FrameChannel, ReaderThreadCarriesItsName) {
    // The full name is checked on the constant because the running thread shows only its first 15
    // characters, up to "Clea", which is what `frameReaderThreads` compares.
    EXPECT_EQ(FrameChannel::readerThreadName, "com.dravix.CleanupBridge.frames.read");
    // Told by thread ids: a reader of an earlier test may still be ending meanwhile.
    const std::vector<int> threads = frameReaderThreads();
    const std::set<int> before(threads.begin(), threads.end());
    SocketPair pair;
    auto channel = FrameChannel::make(pair.local);
    Recorder recorder;
    startRecording(*channel, recorder);
    EXPECT_TRUE(eventually([&] {
        return std::ranges::any_of(frameReaderThreads(), [&](int thread) { return !before.contains(thread); });
    }));
    channel->close();
    ASSERT_TRUE(recorder.waitForEvents(1));
    ::close(pair.peer);
}

// A handler that hands the reading over goes on with its frame while another thread delivers the next ones, in
// order; the end of the stream is still reported once.
TEST(FrameChannel, AHandlerThatHandsTheReadingOverRunsOnWhileTheNextFramesArrive) {
    SocketPair pair;
    auto channel = FrameChannel::make(pair.local);
    EXPECT_FALSE(channel->handOverReading()); // not on its reader
    Recorder recorder;
    Testing::Latch secondArrived;
    std::atomic<bool> handedOver = false;
    std::atomic<bool> handedOverAgain = false;
    // Plain ids suffice: the handlers write them before recording a frame, and the test reads them
    // after waiting on the same recorder, whose mutex orders the two.
    std::thread::id firstThread;
    std::thread::id laterThread;
    channel->startReading(
        [&](std::string payload) {
            if (payload == "first") {
                firstThread = std::this_thread::get_id();
                handedOver = channel->handOverReading();
                // A repeated call on the same thread still answers true, although the reading has
                // already moved on.
                handedOverAgain = channel->handOverReading();
                secondArrived.wait(); // read by the thread that took over
                recorder.frame("first done");
                return;
            }
            laterThread = std::this_thread::get_id();
            recorder.frame(std::move(payload));
            // The first frame recorded can only be "second", because "first done" waits for this
            // latch. Opening it here proves that another thread reads while the first handler is
            // still running.
            if (recorder.frames().size() == 1) {
                secondArrived.open();
            }
        },
        [&recorder] { recorder.event("closed"); });
    const std::string stream = makeFrame("first") + makeFrame("second") + makeFrame("third");
    ASSERT_EQ(::write(pair.peer, stream.data(), stream.size()), static_cast<ssize_t>(stream.size()));
    ASSERT_TRUE(recorder.waitForFrames(3));
    ::close(pair.peer);
    ASSERT_TRUE(recorder.waitForEvents(1));
    EXPECT_TRUE(handedOver);
    EXPECT_TRUE(handedOverAgain);
    EXPECT_NE(firstThread, laterThread);
    // The later frames in order, while the first was still handled.
    auto frames = recorder.frames();
    // "first done" may land before or after "third", depending on which thread is quicker, so it
    // is taken out before the order is compared. The size check below still requires it.
    std::erase(frames, "first done");
    EXPECT_EQ(frames, (std::vector<std::string>{"second", "third"}));
    EXPECT_EQ(recorder.frames().size(), 3U);
    EXPECT_EQ(recorder.events(), std::vector<std::string>{"closed"});
    waitForReadersToEnd(channel);
}

/// The channel's readers in a process of its own, whose exit status says whether the checks held: the program's
/// count of running jobs is the process's.
void countReadersAndTheWorkAHandlerKeeps() {
    SocketPair pair;
    auto channel = FrameChannel::make(pair.local);
    Recorder recorder;
    Testing::Latch keeping;
    Testing::Latch release;
    channel->startReading(
        [&](std::string) {
            if (channel->handOverReading()) {
                keeping.open();
                release.wait();
            }
        },
        [&recorder] { recorder.event("closed"); });
    EXPECT_TRUE(eventually([] { return Platform::Concurrency::ProgramEnd::runningJobs() == 1; }))
        << "the reader, waiting for a frame";
    const std::string frame = makeFrame("call");
    ASSERT_EQ(::write(pair.peer, frame.data(), frame.size()), static_cast<ssize_t>(frame.size()));
    keeping.wait();
    ::close(pair.peer);
    ASSERT_TRUE(recorder.waitForEvents(1));
    // The reader that took over has ended; the work kept on the first one still counts.
    EXPECT_TRUE(eventually([] { return Platform::Concurrency::ProgramEnd::runningJobs() <= 1; }));
    EXPECT_EQ(Platform::Concurrency::ProgramEnd::runningJobs(), 1U);
    release.open();
    EXPECT_TRUE(Platform::Concurrency::ProgramEnd::waitForRunningJobs(std::chrono::steady_clock::now() +
                                                                      std::chrono::seconds(30)));
    // `std::exit` does not destroy the locals of this function, and its status carries failed
    // expectations to the parent process.
    std::exit(testing::Test::HasFailure() ? 1 : 0);
}

// A program's end waits for the jobs of the runtime's threads: a handler's work on a reader that is no job would
// run on into the exit handlers.
TEST(FrameChannel, ItsReadersAndTheWorkAHandlerKeepsCountAsRunningJobs) {
    // This style starts the test program afresh for the child, so readers left from earlier tests
    // cannot add to the count of running jobs.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(countReadersAndTheWorkAHandlerKeeps(), testing::ExitedWithCode(0), "");
}

// A write that fails after part of the frame went out closes the channel: the peer could not find the next frame.
TEST(FrameChannel, PeerClosingDuringALargeWriteClosesTheChannel) {
    // With a reader the failure is reported as one "closed" event; without one there is nobody to
    // report it, so no event is expected.
    for (const bool reading : {true, false}) {
        SCOPED_TRACE(reading ? "reading" : "idle");
        SocketPair pair;
        // Takes 1000 bytes and exits, which closes the last peer end while most of the 4 MiB
        // payload is still unsent. The write is therefore sure to fail after part of the frame
        // went out.
        const pid_t child = forkPeer([&] {
            ::close(pair.local);
            char buffer[1000];
            std::size_t taken = 0;
            while (taken < sizeof buffer) {
                const ssize_t count = ::read(pair.peer, buffer + taken, sizeof buffer - taken);
                if (count <= 0) {
                    ::_exit(1);
                }
                taken += static_cast<std::size_t>(count);
            }
        });
        ::close(pair.peer);
        auto channel = FrameChannel::make(pair.local);
        Recorder recorder;
        if (reading) {
            startRecording(*channel, recorder);
        }
        const auto result = channel->send(std::string(maximumFramePayloadSize, 'q'));
        ASSERT_FALSE(result.has_value());
        // A reason is present only for a delivery that failed; the next `send` must instead say
        // that the channel is not connected.
        EXPECT_NE(result.error().deliveryFailureReason(), nullptr) << result.error().description();
        EXPECT_TRUE(channel->isClosed());
        EXPECT_EQ(channel->send("next"), std::unexpected(BridgeTransportError::notConnected()));
        reap(child);
        if (reading) {
            ASSERT_TRUE(recorder.waitForEvents(1));
        }
        channel->close();
        waitForReadersToEnd(channel);
        EXPECT_EQ(recorder.events().size(), reading ? 1U : 0U);
    }
}

TEST(FrameChannel, AWriteRefusedBeforeAnyByteLeavesTheChannelOpen) {
    // The sending direction is shut down before the channel exists, so the first write fails with
    // no byte out. The peer's stream is not cut inside a frame, and unlike after a partial write
    // the channel may stay open.
    SocketPair pair;
    ::shutdown(pair.local, SHUT_WR);
    auto channel = FrameChannel::make(pair.local);
    const auto result = channel->send("x");
    ASSERT_FALSE(result.has_value());
    EXPECT_NE(result.error().deliveryFailureReason(), nullptr);
    EXPECT_FALSE(channel->isClosed());
    channel->close();
    ::close(pair.peer);
}

} // namespace
} // namespace CleanupLinkCore
