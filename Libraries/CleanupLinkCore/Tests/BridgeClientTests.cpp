/*
 * Runs a CleanupBridgeClient against a scripted worker over an in-memory transport pair and checks
 * what a call returns, what the client logs and which transport operations it makes. A test sets
 * the Fixture's script, and where needed the reported workers or failing sends, before it starts a
 * call in a task of its own. The client's frames go through ScriptedTransport to the pair's server
 * end, whose handler records each frame and then runs the script; replies come back over the pair.
 * Time limits run on a manual clock, so a test waits until the client's timers sleep on it before
 * it moves the time.
 */
#include "BridgeTestSupport.hpp"

#include <CleanupLinkCore/Client/CleanupBridgeClient.hpp>
#include <CleanupLinkCore/Transport/FrameReading.hpp>
#include <CleanupLinkCore/Transport/InMemoryBridgeTransport.hpp>
#include <CleanupLinkCore/Wire/CleanupBridgeMessage.hpp>

#include <Platform/Concurrency/ManualClock.hpp>
#include <Platform/Concurrency/Task.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace CleanupLinkCore {

// GoogleTest finds this printer by argument-dependent lookup, so it stands in the namespace of the
// outcome type and outside the unnamed one below.
void PrintTo(const BridgeInvocationOutcome& outcome, std::ostream* stream) {
    *stream << outcome.description();
    // A served outcome also shows its result's text, so that a failed comparison tells which
    // answer arrived.
    if (const auto* served = outcome.as<BridgeInvocationOutcome::Served>()) {
        *stream << " \"" << served->result.text << "\"";
    }
}

namespace {

using Message = CleanupBridgeMessage;
using Outcome = BridgeInvocationOutcome;
using Platform::Concurrency::Duration;
using Platform::Concurrency::ManualClock;
using Platform::Concurrency::Task;
using Platform::Foundation::JSONObject;
using Platform::Foundation::UUID;
using Testing::contains;
using Testing::Latch;
using Testing::Recorder;

/// The in-memory client end, reporting the workers a test scripts (the in-memory pair alone always reports
/// `answered`), failing sends when told to, and listing the operations called.
class ScriptedTransport final : public BridgeClientTransport {
public:
    explicit ScriptedTransport(std::shared_ptr<BridgeClientTransport> inner) : inner_(std::move(inner)) {}

    // The inner connect runs first and only a success is replaced by the next scripted worker, so
    // a failed connect uses up no entry. With the list empty the inner result passes through
    // unchanged.
    std::expected<ConnectedWorker, WorkerStartFailure> connect(PayloadHandler onMessage,
                                                               std::function<void()> onConnectionLoss) override {
        // Recorded before connecting, so an attempt that finds no worker is listed too.
        record("connect");
        auto result = inner_->connect(std::move(onMessage), std::move(onConnectionLoss));
        // Locked only after the inner connect has returned, so a callback that runs during it can
        // use this transport without deadlocking on the mutex.
        const std::lock_guard lock(mutex_);
        if (result && !workers_.empty()) {
            result = workers_.front();
            workers_.pop_front();
        }
        return result;
    }
    // While failures are left, each send uses up one and its payload never reaches the pair. After
    // failSends(2), two sends return deliveryFailed("scripted") and the third goes through. Sends
    // are not listed among the operations.
    std::expected<void, BridgeTransportError> send(std::string_view payload) override {
        {
            // The lock ends with this block, before the payload is passed on: a worker script may
            // call failSends() while it handles the frame, and that takes the same mutex.
            const std::lock_guard lock(mutex_);
            if (failingSends_ > 0) {
                failingSends_ -= 1;
                return std::unexpected(BridgeTransportError::deliveryFailed("scripted"));
            }
        }
        return inner_->send(payload);
    }
    void disconnect() override {
        record("disconnect");
        inner_->disconnect();
    }
    void discardWorker() override {
        record("discardWorker");
        inner_->discardWorker();
    }

    // Replaces whatever an earlier list had left. Each successful connect takes one entry from the
    // front.
    void reportWorkers(std::vector<ConnectedWorker> workers) {
        const std::lock_guard lock(mutex_);
        workers_.assign(workers.begin(), workers.end());
    }
    // Sets the number of sends to fail; it does not add to failures still outstanding.
    void failSends(int count) {
        const std::lock_guard lock(mutex_);
        failingSends_ = count;
    }
    [[nodiscard]] std::vector<std::string> operations() const {
        const std::lock_guard lock(mutex_);
        return operations_;
    }

private:
    // Takes mutex_, which is not recursive, so callers must not hold it.
    void record(std::string operation) {
        const std::lock_guard lock(mutex_);
        operations_.push_back(std::move(operation));
    }

    std::shared_ptr<BridgeClientTransport> inner_;
    mutable std::mutex mutex_;
    std::deque<ConnectedWorker> workers_; // guarded by mutex_
    int failingSends_ = 0;                // guarded by mutex_
    std::vector<std::string> operations_; // guarded by mutex_
};

/// The worker end: records every message it gets and lets each test script its replies. By default it greets with
/// contract 4 and serves every invoke with "ok".
struct Fixture {
    using Script = std::function<void(const Message& message, Fixture& fixture)>;

    Recorder log;      // events: the client's log lines
    Recorder received; // frames: payloads the worker got
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    InMemoryBridgeTransport pair = InMemoryBridgeTransport::makePair();
    std::shared_ptr<ScriptedTransport> transport = std::make_shared<ScriptedTransport>(pair.client());
    // The tests below show the limits at work: 2.0 s for the hello of a worker that answered
    // before, 45.0 s for that of a new one, the waiting notice after 5.0 s, and a discard after 3
    // silent attempts. The initializer uses clock, transport and, when a line is logged, log, so
    // these must stay declared above the client.
    CleanupBridgeClient client{transport, HelloLimits(2.0, 45.0, 5.0, 3, clock),
                               [this](const std::string& line) { log.event(line); }};
    std::mutex scriptMutex;
    Script script = greetAndServe; // guarded by scriptMutex
    std::atomic<int> waitingNotices = 0;
    std::mutex progressMutex;
    std::vector<std::pair<double, std::optional<std::string>>> progress; // guarded by progressMutex

    // Static, so that it can be the default script and also the fallback that other scripts call
    // for messages they don't treat specially. Cancel requests and answers get no reply.
    static void greetAndServe(const Message& message, Fixture& fixture) {
        if (message.as<Message::Hello>()) {
            fixture.reply(Message::Hello{4});
        } else if (const auto* request = message.as<Message::Request>();
                   request && request->call.kind() == CleanupBridgeCall::Kind::invoke) {
            fixture.reply(Message::InvocationResult{request->id, BridgeInvocationResult("ok", nullptr, false)});
        }
    }

    Fixture() {
        pair.server()->start(
            [this](std::string payload, FrameSender) {
                // Recorded before the script runs, so a script that counts messages() finds the
                // current message included.
                received.frame(payload);
                Script current;
                {
                    // The script is copied under the lock and run without it, so setScript() can
                    // swap it while one is still running; the new script takes effect with the
                    // next frame.
                    const std::lock_guard lock(scriptMutex);
                    current = script;
                }
                current(Message::decode(payload), *this);
            },
            [](bool) {});
    }
    // The server's handler uses this fixture's members, so the server end is stopped before they
    // are destroyed.
    ~Fixture() { pair.server()->stop(); }

    void setScript(Script next) {
        const std::lock_guard lock(scriptMutex);
        script = std::move(next);
    }
    // The send result is dropped on purpose: tests judge a reply by what the client makes of it.
    void reply(const Message& message) { (void)pair.server()->send(message.encode()); }

    // Runs invoke in a task, so that the test's thread stays free to move the clock, reply or
    // cancel while the call waits. The fixture must outlive the task. Unless a test passes its own
    // ask, questions are declined.
    [[nodiscard]] Task<Outcome> call(
        std::string capability = "scan_junk",
        CleanupBridgeClient::Ask ask = [](const BridgeQuestion&) { return false; }) {
        // The capability and ask are captured by copy because the parameters are gone once call()
        // has returned.
        return Task<Outcome>([this, capability, ask] {
            return client.invoke(
                capability, JSONObject{},
                [this](double fraction, const std::optional<std::string>& stage) {
                    const std::lock_guard lock(progressMutex);
                    progress.emplace_back(fraction, stage);
                },
                ask, [this] { waitingNotices += 1; });
        });
    }
    // Decodes all frames received so far in arrival order, hellos included, which is why tests
    // that look for requests filter them.
    [[nodiscard]] std::vector<Message> messages() const {
        std::vector<Message> decoded;
        for (const auto& payload : received.frames()) {
            decoded.push_back(Message::decode(payload));
        }
        return decoded;
    }
    [[nodiscard]] bool waitForLine(const std::string& line) {
        return log.waitUntil([&](const auto&, const auto& lines) { return contains(lines, line); });
    }
    /// The id of the n-th request the worker received.
    [[nodiscard]] UUID requestID(std::size_t index) {
        // The index starts at 0 and counts invokes and cancels alike: index 1 waits until two
        // requests have arrived. A failed wait only marks the test as failed, and the default UUID
        // is returned below.
        EXPECT_TRUE(received.waitUntil([&](const auto& frames, const auto&) {
            std::size_t requests = 0;
            for (const auto& payload : frames) {
                requests += std::holds_alternative<Message::Request>(Message::decode(payload).value()) ? 1 : 0;
            }
            return requests > index;
        }));
        std::size_t seen = 0;
        for (const auto& message : messages()) {
            if (const auto* request = message.as<Message::Request>()) {
                if (seen++ == index) {
                    return request->id;
                }
            }
        }
        return UUID();
    }
    void advance(double seconds) { clock->advance(Duration::seconds(seconds)); }
};

// A worker that receives frames but never replies, which lets the hello run into its time limit.
void ignoreEverything(const Message&, Fixture&) {}

const Outcome helloTimedOut = Outcome::unserved(BridgeUnservedReason::helloTimedOut());

TEST(CleanupBridgeClient, CallsRunOneAfterAnother) {
    Fixture fixture;
    fixture.setScript([&](const Message& message, Fixture& worker) {
        // The current message is already counted, so two messages are the first call's hello and
        // its request. Only that request is held back; the second call's request is the fourth
        // message and is served at once.
        if (message.as<Message::Request>() && worker.messages().size() == 2) {
            return; // answered below
        }
        Fixture::greetAndServe(message, worker);
    });
    auto first = fixture.call();
    const UUID firstID = fixture.requestID(0);
    auto second = fixture.call();
    auto cancelled = fixture.call();
    // Cancelled while the first call still occupies the client, so this call ends without ever
    // connecting, as the two connects checked below show.
    cancelled.cancel();
    EXPECT_EQ(fixture.messages().size(), 2U); // the later calls wait
    fixture.reply(Message::InvocationResult{firstID, BridgeInvocationResult("first", nullptr, false)});
    EXPECT_EQ(first.value(), Outcome::served(BridgeInvocationResult("first", nullptr, false)));
    EXPECT_EQ(second.value(), Outcome::served(BridgeInvocationResult("ok", nullptr, false)));
    EXPECT_EQ(cancelled.value(), Outcome::cancelled());
    const auto messages = fixture.messages();
    ASSERT_EQ(messages.size(), 4U); // hello, request, then the second call's; nothing of the cancelled one
    // The second call connects anew and therefore greets again before its request.
    EXPECT_EQ(messages[2], Message(Message::Hello{4}));
    EXPECT_EQ(fixture.transport->operations(),
              (std::vector<std::string>{"connect", "disconnect", "connect", "disconnect"}));
    const std::string id = firstID.uuidString();
    const auto lines = fixture.log.events();
    ASSERT_GE(lines.size(), 2U);
    EXPECT_EQ(lines[0], "bridge: invoke " + id + " forwarded to the worker");
    EXPECT_EQ(lines[1], "bridge: invoke " + id + " answered by the worker");
    // Two lines for each of the two served calls; the cancelled one adds none.
    EXPECT_EQ(lines.size(), 4U);
}

TEST(CleanupBridgeClient, AWorkerThatAnsweredBeforeIsReplacedOnce) {
    Fixture fixture;
    fixture.setScript(ignoreEverything);
    // The first connect finds a worker that answered before, which gets the short limit and one
    // replacement; the second finds a new one, which gets the long limit.
    fixture.transport->reportWorkers({ConnectedWorker::answered, ConnectedWorker::started});
    auto call = fixture.call();
    // One sleeper means the 2.0 s limit alone: no waiting notice is armed for a worker that
    // answered before. Waiting for it makes sure that the advance counts towards the timer.
    fixture.clock->waitForSleepers(1);
    fixture.advance(2.0);
    ASSERT_TRUE(fixture.waitForLine("bridge: the worker that answered before does not answer now; a new worker is "
                                    "started"));
    fixture.clock->waitForSleepers(2); // 45.0 s, and the notice after 5.0 s
    fixture.advance(5.0);
    ASSERT_TRUE(Testing::eventually([&] { return fixture.waitingNotices.load() == 1; }));
    // Together with the 5.0 s above this reaches exactly 45.0 s, the new worker's limit. The call
    // now ends instead of replacing the worker again.
    fixture.advance(40.0);
    EXPECT_EQ(call.value(), helloTimedOut);
    EXPECT_EQ(fixture.log.events(),
              (std::vector<std::string>{"bridge: the worker did not answer hello within 2.0 s",
                                        "bridge: the worker that answered before does not answer now; a new worker "
                                        "is started",
                                        "bridge: the worker did not answer hello within 45.0 s"}));
    EXPECT_EQ(fixture.transport->operations(),
              (std::vector<std::string>{"connect", "discardWorker", "connect", "disconnect"}));
    EXPECT_EQ(fixture.waitingNotices.load(), 1);
}

TEST(CleanupBridgeClient, ANewWorkerSilentThreeTimesIsDiscarded) {
    Fixture fixture;
    fixture.setScript(ignoreEverything);
    // One entry for each of the next four calls: the first three stay without a hello, a silent
    // worker counting on from the started one, and the fourth is greeted.
    fixture.transport->reportWorkers(
        {ConnectedWorker::started, ConnectedWorker::silent, ConnectedWorker::silent, ConnectedWorker::started});
    for (int attempt = 1; attempt <= 3; ++attempt) {
        SCOPED_TRACE(attempt);
        auto call = fixture.call();
        // Both the hello limit and the waiting notice must be asleep before the time jumps past
        // them.
        fixture.clock->waitForSleepers(2);
        fixture.advance(45.0);
        EXPECT_EQ(call.value(), helloTimedOut);
    }
    EXPECT_TRUE(contains(fixture.log.events(), "bridge: the new worker sent no hello 3 times; it is discarded"));
    fixture.setScript(Fixture::greetAndServe);
    EXPECT_EQ(fixture.call().value(), Outcome::served(BridgeInvocationResult("ok", nullptr, false)));

    // The started worker reset the count: two more silent calls keep it.
    fixture.setScript(ignoreEverything);
    // Two silent calls stay below the limit of 3, so both end in a plain disconnect.
    fixture.transport->reportWorkers({ConnectedWorker::silent, ConnectedWorker::silent});
    for (int attempt = 1; attempt <= 2; ++attempt) {
        auto call = fixture.call();
        fixture.clock->waitForSleepers(2);
        fixture.advance(45.0);
        EXPECT_EQ(call.value(), helloTimedOut);
    }
    // Six calls, six connects. Only the third ends in discardWorker, where the count reaches 3;
    // the others disconnect.
    EXPECT_EQ(fixture.transport->operations(),
              (std::vector<std::string>{"connect", "disconnect", "connect", "disconnect", "connect", "discardWorker",
                                        "connect", "disconnect", "connect", "disconnect", "connect", "disconnect"}));
    const auto lines = fixture.log.events();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "bridge: the new worker sent no hello 3 times; it is discarded"),
              1);
}

TEST(CleanupBridgeClient, TheWaitingNoticeComesOnlyForASlowNewWorker) {
    Fixture fixture;
    // Hellos go unanswered here, and the test sends the greeting itself once the notice has come.
    // The request that follows is served as usual.
    fixture.setScript([](const Message& message, Fixture& worker) {
        if (!message.as<Message::Hello>()) {
            Fixture::greetAndServe(message, worker);
        }
    });
    fixture.transport->reportWorkers({ConnectedWorker::started});
    auto slow = fixture.call();
    fixture.clock->waitForSleepers(2);
    // Reaches the notice at 5.0 s but not the hello limit at 45.0 s, so the call is still waiting
    // when the hello arrives.
    fixture.advance(5.0);
    ASSERT_TRUE(Testing::eventually([&] { return fixture.waitingNotices.load() == 1; }));
    fixture.reply(Message::Hello{4});
    EXPECT_EQ(slow.value(), Outcome::served(BridgeInvocationResult("ok", nullptr, false)));

    fixture.setScript(Fixture::greetAndServe);
    fixture.transport->reportWorkers({ConnectedWorker::silent});
    EXPECT_EQ(fixture.call().value(), Outcome::served(BridgeInvocationResult("ok", nullptr, false)));
    EXPECT_EQ(fixture.call().value(), Outcome::served(BridgeInvocationResult("ok", nullptr, false))); // answered
    // 60 s is beyond every limit, so a timer left over from a finished call would show up as a
    // second notice or as a sleeper.
    fixture.advance(60.0); // cancelled timers fire nothing
    EXPECT_EQ(fixture.waitingNotices.load(), 1);
    EXPECT_EQ(fixture.clock->sleeperCount(), 0U);
}

TEST(CleanupBridgeClient, HelloFailures) {
    struct Case {
        const char* name;
        std::function<void(Fixture&)> arrange;
        Outcome outcome;
        std::vector<std::string> lines;
        std::vector<std::string> operations;
    };
    // Each case gives the full log and operation list. With no server there is nothing to
    // disconnect, so only the connect is listed. In the retry case failSends(2) uses one failure
    // on the first hello and one on the hello after the replacement, hence two equal log lines
    // around the notice of a new worker.
    const Case cases[] = {
        {"contract 3",
         [](Fixture& fixture) {
             fixture.setScript([](const Message&, Fixture& worker) { worker.reply(Message::Hello{3}); });
         },
         Outcome::unserved(BridgeUnservedReason::contractMismatch(3, 4)),
         {"bridge: the worker speaks bridge contract 3, this build speaks 4"},
         {"connect", "disconnect"}},
        {"lost before the hello of a new worker",
         [](Fixture& fixture) {
             // The worker is reported as new, so losing it ends the call with no second connect.
             fixture.transport->reportWorkers({ConnectedWorker::started});
             fixture.setScript([](const Message&, Fixture& worker) { worker.pair.dropConnection(); });
         },
         Outcome::unserved(BridgeUnservedReason::startFailed(WorkerStartFailure::lostBeforeHello)),
         {"bridge: the connection was lost before hello"},
         {"connect", "disconnect"}},
        {"no worker",
         [](Fixture& fixture) { fixture.pair.server()->stop(); },
         Outcome::unserved(BridgeUnservedReason::startFailed(WorkerStartFailure::spawnFailed)),
         {"bridge: no worker to connect to (spawnFailed)"},
         {"connect"}},
        {"hello not sent, to a worker that answered before: one retry",
         [](Fixture& fixture) { fixture.transport->failSends(2); },
         Outcome::unserved(BridgeUnservedReason::startFailed(WorkerStartFailure::helloNotSent)),
         {"bridge: could not send hello: deliveryFailed(scripted)",
          "bridge: the worker that answered before does not answer now; a new worker is started",
          "bridge: could not send hello: deliveryFailed(scripted)"},
         {"connect", "discardWorker", "connect", "disconnect"}},
        {"request not sent",
         [](Fixture& fixture) {
             fixture.setScript([](const Message& message, Fixture& worker) {
                 // Armed before the greeting goes out: the client's hello has already passed, so
                 // the next send, its request, is the one that fails. The other way round the
                 // request could slip through first.
                 worker.transport->failSends(1);
                 Fixture::greetAndServe(message, worker);
             });
         },
         Outcome::lost(false),
         {"bridge: could not send the request: deliveryFailed(scripted)",
          "bridge: the worker terminated mid-call (before the request was sent)"},
         {"connect", "disconnect"}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // A fresh fixture for each case, so that log and operations start empty and can be
        // compared whole.
        Fixture fixture;
        testCase.arrange(fixture);
        EXPECT_EQ(fixture.call().value(), testCase.outcome);
        EXPECT_EQ(fixture.log.events(), testCase.lines);
        EXPECT_EQ(fixture.transport->operations(), testCase.operations);
    }
}

// Requests are bounded below the frame, so that an answer quoting its arguments back still fits its frame: a larger
// one is the caller's invalid input, not a lost worker, and the next call goes through.
TEST(CleanupBridgeClient, ARequestAboveTheBoundIsInvalidInputAndTheNextCallGoesThrough) {
    struct Case {
        const char* name;
        std::size_t size;
        bool sent;
    };
    // The size is that of the string alone; the encoded request adds its id, capability and key.
    // The first case therefore leaves 1000 bytes of room for them, while the second exceeds the
    // bound by its string alone.
    const Case cases[] = {
        {"well under the bound", CleanupBridgeClient::maximumRequestSize - 1000, true},
        {"over the bound, yet within a frame", CleanupBridgeClient::maximumRequestSize + 1, false},
        {"beyond a frame", maximumFramePayloadSize, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture fixture;
        const JSONObject arguments{{"apps", std::string(c.size, 'x')}};
        // The handlers are left empty, which works because this worker answers at once and sends
        // neither progress nor questions.
        const auto outcome =
            Task<Outcome>([&] { return fixture.client.invoke("scan_junk", arguments, {}, {}, {}); }).value();
        const auto* served = outcome.as<Outcome::Served>();
        // A refused request also comes back as served, with an error result, and not as lost.
        ASSERT_NE(served, nullptr) << outcome.description();
        if (c.sent) {
            EXPECT_FALSE(served->result.isError) << served->result.text;
            continue;
        }
        EXPECT_TRUE(served->result.isError);
        EXPECT_TRUE(served->result.text.starts_with("[invalid_input] Invalid arguments: they are too large"))
            << served->result.text;
        // Pins the limit as the text spells it, so a change to that number must be made here too.
        EXPECT_NE(served->result.text.find("at most 1048576)"), std::string::npos) << served->result.text;
        const auto* code = served->result.structured.objectValue()->find("code");
        ASSERT_NE(code, nullptr);
        EXPECT_EQ(*code, Platform::Foundation::JSONValue("invalid_input"));
        // A log line about a terminated worker would mean that the oversized request was treated
        // as a lost connection.
        EXPECT_FALSE(std::ranges::any_of(fixture.log.events(), [](const std::string& line) {
            return line.find("terminated") != std::string::npos;
        }));

        // The same client must still be usable after the refusal.
        EXPECT_EQ(fixture.call().value(), Outcome::served(BridgeInvocationResult("ok", nullptr, false)));
        std::size_t requests = 0;
        for (const auto& message : fixture.messages()) {
            requests += message.as<Message::Request>() ? 1 : 0;
        }
        // This one request belongs to the second call; nothing of the refused one reached the
        // worker.
        EXPECT_EQ(requests, 1U);
    }
}

TEST(CleanupBridgeClient, RelayKeepsToItsOwnRequest) {
    Fixture fixture;
    const UUID other = UUID::random();
    // Mixes the call's own messages with some under a foreign id, a malformed one and a second
    // hello. Only the two progress reports and the result under the request's own id may have an
    // effect.
    fixture.setScript([&](const Message& message, Fixture& worker) {
        if (message.as<Message::Hello>()) {
            worker.reply(Message::Progress{other, 0.1, std::nullopt}); // before the hello: dropped
            worker.reply(Message::Hello{4});
        } else if (const auto* request = message.as<Message::Request>()) {
            worker.reply(Message::Progress{other, 0.2, std::nullopt});
            worker.reply(Message::Progress{request->id, 0.5, std::string("Scanning")});
            (void)worker.pair.server()->send("{\"type\":\"bye\"}");
            // Sent ahead of the call's own result, so a client that ignored the id would return
            // "other" instead of "mine".
            worker.reply(Message::InvocationResult{other, BridgeInvocationResult("other", nullptr, false)});
            worker.reply(Message::Question{other, BridgeQuestion::quitApps({"Mail"})});
            worker.reply(Message::Hello{4});
            worker.reply(Message::Progress{request->id, 1, std::nullopt});
            // The error flag belongs to the result: a result with it set still makes a served
            // outcome.
            worker.reply(Message::InvocationResult{request->id, BridgeInvocationResult("mine", nullptr, true)});
        }
    });
    EXPECT_EQ(fixture.call().value(), Outcome::served(BridgeInvocationResult("mine", nullptr, true)));
    // The foreign reports of 0.1 and 0.2 are missing; the call's own two arrive in the order sent.
    EXPECT_EQ(fixture.progress, (std::vector<std::pair<double, std::optional<std::string>>>{
                                    {0.5, std::string("Scanning")}, {1.0, std::nullopt}}));
    const auto lines = fixture.log.events();
    // Only the start of the line is compared, as the rest depends on the malformed message.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.starts_with("bridge: ignored a malformed message from the worker: ");
    }));
    // The foreign question must not be put to the user under this call's id.
    EXPECT_FALSE(contains(lines, "bridge: invoke " + fixture.requestID(0).uuidString() + " asks the user"));
}

TEST(CleanupBridgeClient, QuestionsAreAnsweredWhileTheCallRuns) {
    Fixture fixture;
    const auto question = BridgeQuestion::quitApps({"Mail", "Safari"});
    // The request is held open by a question, and only the answer brings the result. An answer
    // carries the id of its request, so replying under answer->id ends the right call.
    fixture.setScript([&](const Message& message, Fixture& worker) {
        if (const auto* request = message.as<Message::Request>()) {
            worker.reply(Message::Question{request->id, question});
        } else if (const auto* answer = message.as<Message::Answer>()) {
            worker.reply(Message::InvocationResult{
                answer->id, BridgeInvocationResult(answer->accepted ? "quit" : "kept", nullptr, false)});
        } else {
            Fixture::greetAndServe(message, worker);
        }
    });
    std::atomic<int> asked = 0;
    auto call = fixture.call("quit_apps", [&](const BridgeQuestion& received) {
        // The sum is 1 only if the right question was asked exactly once: a repeat gives 2, and a
        // different question adds 100.
        asked += received == question ? 1 : 100;
        return true;
    });
    EXPECT_EQ(call.value(), Outcome::served(BridgeInvocationResult("quit", nullptr, false)));
    EXPECT_EQ(asked.load(), 1);
    const std::string id = fixture.requestID(0).uuidString();
    EXPECT_EQ(fixture.log.events(), (std::vector<std::string>{"bridge: invoke " + id + " forwarded to the worker",
                                                              "bridge: invoke " + id + " asks the user",
                                                              "bridge: invoke " + id + " answered by the worker"}));
}

TEST(CleanupBridgeClient, AQuestionOvertakenByTheResultSendsNoAnswer) {
    Fixture fixture;
    // Question and result are sent back to back, so the call can end while the user is still being
    // asked.
    fixture.setScript([](const Message& message, Fixture& worker) {
        if (const auto* request = message.as<Message::Request>()) {
            worker.reply(Message::Question{request->id, BridgeQuestion::quitApps({"Mail"})});
            worker.reply(Message::InvocationResult{request->id, BridgeInvocationResult("done", nullptr, false)});
        } else {
            Fixture::greetAndServe(message, worker);
        }
    });
    Latch answer;
    std::atomic<bool> returned = false;
    auto call = fixture.call("scan_junk", [&](const BridgeQuestion&) {
        // Holds the question open until the test has seen the call's result.
        answer.wait();
        returned = true;
        return true;
    });
    // The latch is still closed here, so this would hang if the call waited for ask to return
    // before taking the result.
    EXPECT_EQ(call.value(), Outcome::served(BridgeInvocationResult("done", nullptr, false)));
    answer.open();
    // The ask callback refers to the latch and the flag of this test, so it must have finished
    // with them before they go out of scope. Only now is there a late answer that could be sent
    // wrongly.
    ASSERT_TRUE(Testing::eventually([&] { return returned.load(); }));
    fixture.setScript(Fixture::greetAndServe);
    // A further call gives a stray answer the chance to turn up among the worker's messages.
    EXPECT_EQ(fixture.call().value(), Outcome::served(BridgeInvocationResult("ok", nullptr, false)));
    for (const auto& message : fixture.messages()) {
        EXPECT_EQ(message.as<Message::Answer>(), nullptr);
    }
}

TEST(CleanupBridgeClient, CancellingAfterTheRequestSendsACancelRequest) {
    Fixture fixture;
    // Greets but leaves the invoke unanswered, so the call is still running when it is cancelled.
    fixture.setScript([](const Message& message, Fixture& worker) {
        if (message.as<Message::Hello>()) {
            worker.reply(Message::Hello{4});
        }
    });
    auto call = fixture.call();
    const UUID id = fixture.requestID(0);
    // The worker can see the request before the client has logged it as forwarded. Waiting for the
    // line makes sure the cancellation falls after the send.
    ASSERT_TRUE(fixture.waitForLine("bridge: invoke " + id.uuidString() + " forwarded to the worker"));
    call.cancel();
    EXPECT_EQ(call.value(), Outcome::cancelled());
    // Waits for the cancel request, which may reach the worker only after the call has returned.
    const UUID cancelID = fixture.requestID(1);
    const auto messages = fixture.messages();
    // The cancel names the invoke's id as its target but travels under a fresh id of its own.
    EXPECT_EQ(messages.back(), Message(Message::Request{cancelID, CleanupBridgeCall::cancel(id)}));
    EXPECT_NE(cancelID, id);
    EXPECT_TRUE(contains(fixture.log.events(), "bridge: invoke " + id.uuidString() + " cancelled by the host"));
    EXPECT_EQ(fixture.transport->operations(), (std::vector<std::string>{"connect", "disconnect"}));
}

TEST(CleanupBridgeClient, CancellingDuringTheHello) {
    Fixture fixture;
    fixture.setScript(ignoreEverything);
    auto call = fixture.call();
    // By default the pair reports a worker that answered before, so the hello limit is the only
    // timer.
    fixture.clock->waitForSleepers(1);
    // The hello reaches the worker on the pair's own thread, which may run after the timer is armed.
    ASSERT_TRUE(fixture.received.waitForFrames(1));
    call.cancel();
    EXPECT_EQ(call.value(), Outcome::cancelled());
    EXPECT_EQ(fixture.log.events(),
              std::vector<std::string>{"bridge: invoke cancelled by the host before it reached the worker"});
    // The invoke never reached the worker, so no cancel request is sent for it either.
    EXPECT_EQ(fixture.messages(), std::vector<Message>{Message::Hello{4}});
}

TEST(CleanupBridgeClient, TheConnectionLostAfterTheRequest) {
    Fixture fixture;
    fixture.setScript([](const Message& message, Fixture& worker) {
        if (message.as<Message::Request>()) {
            worker.pair.dropConnection();
        } else {
            Fixture::greetAndServe(message, worker);
        }
    });
    // The flag says that the request had been sent, so the worker may have begun the work; a
    // request that failed to go out gives lost(false) instead.
    EXPECT_EQ(fixture.call().value(), Outcome::lost(true));
    EXPECT_TRUE(contains(fixture.log.events(), "bridge: the worker terminated mid-call (after the request was sent)"));
}

} // namespace
} // namespace CleanupLinkCore
