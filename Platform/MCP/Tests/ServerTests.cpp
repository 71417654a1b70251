/*
 * Runs a server against a scripted client, over an in-memory pair where single messages matter and
 * over real pipes where the end of input or the volume matters. Handlers run while the server goes
 * on reading, so a handler can block in a request to the client until the test sends the answer,
 * cancels the call or closes the connection. The tests fix their order with promises, pings and
 * the messages they read instead of sleeping. State that handlers share with the test is captured
 * by reference and is atomic, locked or passed through a promise.
 */
#include <Platform/MCP/InMemoryTransport.hpp>
#include <Platform/MCP/MCPError.hpp>
#include <Platform/MCP/Server.hpp>
#include <Platform/MCP/StdioTransport.hpp>

#include <Platform/Concurrency/CancellationError.hpp>
#include <Platform/Foundation/JSONReader.hpp>
#include <Platform/Foundation/JSONWriter.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <future>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include <unistd.h>

using namespace Platform::MCP;
using Platform::Foundation::JSONObject;
using Platform::Foundation::JSONReader;
using Platform::Foundation::JSONValue;

namespace {

/// A client end that reads one message at a time.
struct Client {
    std::shared_ptr<InMemoryTransport> transport;
    Platform::Concurrency::AsyncThrowingStream<std::string>::Iterator messages;

    // The stream is taken from the member, not from the parameter, which has been moved from by
    // then; this relies on transport being declared before messages.
    explicit Client(std::shared_ptr<InMemoryTransport> end)
        : transport(std::move(end)), messages(transport->messages().makeIterator()) {}

    void send(std::string_view text) { transport->send(std::string(text)); }
    // Waits for the next message and throws if the stream has ended, so a missing message fails
    // the test.
    JSONValue next() { return JSONReader::read(messages.next().value()); }
};

// No limit on running requests is given here; the pipelining test expects the default one to
// apply.
Server makeServer() {
    return Server({"test", "1", std::nullopt}, std::nullopt, {ServerCapabilities::Tools{}});
}

TEST(ServerTests, RequestsToTheClientAwaitItsAnswerOrError) {
    auto server = makeServer();
    // The two requests go out one after the other: the second is sent only after the client has
    // answered the first. An error answer surfaces as an MCPError carrying the client's message,
    // here "no".
    server.setRequestHandler("ask", [](const std::optional<JSONValue>&, const RequestContext& context) {
        JSONObject answers;
        answers.insertOrAssign("capabilities", context.clientCapabilities().value_or(JSONValue()));
        answers.insertOrAssign("first", context.sendRequest("client/one", JSONObject{{"n", 1}}));
        try {
            (void)context.sendRequest("client/two", JSONObject{});
        } catch (const MCPError& error) {
            answers.insertOrAssign("error", error.message());
        }
        return JSONValue(std::move(answers));
    });
    auto [clientEnd, serverEnd] = InMemoryTransport::makeConnectedPair();
    Client client(clientEnd);
    server.start(serverEnd);
    client.send(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"capabilities":{"elicitation":{}}}})");
    (void)client.next();
    client.send(R"({"jsonrpc":"2.0","id":"q","method":"ask"})");

    const auto first = client.next();
    EXPECT_EQ(*first.objectValue()->find("method"), JSONValue("client/one"));
    // The identifier is echoed as JSON text, so the test works whether the server picks numbers or
    // strings.
    const auto firstID = Platform::Foundation::JSONWriter::write(*first.objectValue()->find("id"));
    client.send(R"({"jsonrpc":"2.0","id":)" + firstID + R"(,"result":{"ok":true}})");
    const auto second = client.next();
    const auto secondID = Platform::Foundation::JSONWriter::write(*second.objectValue()->find("id"));
    // Distinct identifiers are what lets an answer be matched to its own request.
    EXPECT_NE(firstID, secondID);
    client.send(R"({"jsonrpc":"2.0","id":)" + secondID + R"(,"error":{"code":-1,"message":"no"}})");

    const auto answer = client.next();
    EXPECT_EQ(*answer.objectValue()->find("result"),
              JSONReader::read(R"({"capabilities":{"elicitation":{}},"first":{"ok":true},"error":"no"})"));
    server.stop();
}

TEST(ServerTests, RequestsReadBeforeTheEndOfTheInputAreStillAnswered) {
    // A client that pipes in its requests and closes its end at once, as `printf ... | server` does.
    int input[2];
    int output[2];
    ASSERT_EQ(::pipe(input), 0);
    ASSERT_EQ(::pipe(output), 0);
    const std::string requests = R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{}})"
                                 "\n"
                                 R"({"jsonrpc":"2.0","id":2,"method":"ping"})"
                                 "\n";
    // The two short lines fit into the pipe's buffer, so the write returns although nothing reads
    // the pipe yet.
    ASSERT_EQ(::write(input[1], requests.data(), requests.size()), static_cast<ssize_t>(requests.size()));
    ::close(input[1]);
    {
        auto server = makeServer();
        server.start(std::make_shared<StdioTransport>(input[0], output[1]));
        // Returns once the input has ended. The answers stay in the output pipe until they are
        // read below, which works because they are small.
        server.wait();
        server.stop();
    }
    ::close(output[1]);
    std::string written;
    char buffer[4096];
    ssize_t count = 0;
    // The read gives 0 only because the write end was closed just before; with it open, the loop
    // would block after the last answer.
    while ((count = ::read(output[0], buffer, sizeof buffer)) > 0) {
        written.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(input[0]);
    ::close(output[0]);
    EXPECT_NE(written.find(R"("id":1,"result":{"protocolVersion")"), std::string::npos) << written;
    EXPECT_NE(written.find(R"({"jsonrpc":"2.0","id":2,"result":{}})"), std::string::npos) << written;
}

TEST(ServerTests, AClosedConnectionEndsTheWaitForAnAnswer) {
    auto server = makeServer();
    std::mutex mutex;
    std::condition_variable ended;
    std::optional<std::int64_t> code;
    server.setRequestHandler("ask", [&](const std::optional<JSONValue>&, const RequestContext& context) {
        try {
            (void)context.sendRequest("client/one", JSONObject{});
        } catch (const MCPError& error) {
            // The code is set under the mutex that the test's wait holds while checking it, so the
            // wake-up cannot be missed.
            std::lock_guard lock(mutex);
            code = error.code();
            ended.notify_all();
        }
        return JSONValue(JSONObject{});
    });
    auto [clientEnd, serverEnd] = InMemoryTransport::makeConnectedPair();
    Client client(clientEnd);
    server.start(serverEnd);
    client.send(R"({"jsonrpc":"2.0","id":1,"method":"ask"})");
    (void)client.next();
    // The client has already read the handler's request, so the close hits a call whose request is
    // out and unanswered.
    clientEnd->close();
    std::unique_lock lock(mutex);
    // The predicate covers a handler that finished before this wait began, as well as spurious
    // wake-ups.
    ended.wait(lock, [&] { return code.has_value(); });
    EXPECT_EQ(code, MCPError::connectionClosed);
    lock.unlock();
    server.wait();
}

/// The method of `message`, or the empty text for an answer.
std::string methodOf(const JSONValue& message) {
    const JSONValue* method = message.objectValue()->find("method");
    // A method that is absent or not a string counts as none. The message itself must be an
    // object, as that is not checked.
    return method && method->stringValue() ? *method->stringValue() : std::string();
}

TEST(ServerTests, ACancelledCallEndsUnansweredAndWithdrawsItsRequestToTheClient) {
    auto server = makeServer();
    std::promise<void> cancelled;
    // The exception is passed on after the signal, so the call ends as cancelled; swallowing it
    // would return a result for request 7.
    server.setRequestHandler("slow", [&](const std::optional<JSONValue>&, const RequestContext& context) {
        try {
            (void)context.sendRequest("client/never", JSONObject{});
        } catch (const Platform::Concurrency::CancellationError&) {
            cancelled.set_value();
            throw;
        }
        return JSONValue(JSONObject{});
    });
    auto [clientEnd, serverEnd] = InMemoryTransport::makeConnectedPair();
    Client client(clientEnd);
    server.start(serverEnd);
    client.send(R"({"jsonrpc":"2.0","id":7,"method":"slow"})");
    const auto asked = client.next(); // the request to the client: the call is waiting
    // Kept as a value to build the late answer and to compare with the withdrawal's requestId.
    const JSONValue askedID = *asked.objectValue()->find("id");
    client.send(R"({"jsonrpc":"2.0","method":"notifications/cancelled","params":{"requestId":7}})");
    client.send(R"({"jsonrpc":"2.0","id":8,"method":"ping"})");
    // The withdrawal leaves before the call's wait ends, so it comes before the answer to a ping sent after that;
    // a late answer to the withdrawn request is dropped quietly.
    EXPECT_EQ(cancelled.get_future().wait_for(std::chrono::seconds(30)), std::future_status::ready);
    client.send(R"({"jsonrpc":"2.0","id":)" + Platform::Foundation::JSONWriter::write(askedID) +
                R"(,"result":{"late":true}})");
    // Marks the end of what has to be collected: once 9 is answered, the server has also read past
    // the late answer.
    client.send(R"({"jsonrpc":"2.0","id":9,"method":"ping"})");
    std::vector<JSONValue> withdrawals;
    std::vector<JSONValue> answered;
    // Sorts messages into withdrawals and answers until the answer to 9 arrives; the order within
    // each list is kept.
    while (answered.empty() || answered.back() != JSONValue(9)) {
        const auto message = client.next();
        if (methodOf(message) == "notifications/cancelled") {
            withdrawals.push_back(*message.objectValue()->find("params"));
        } else {
            answered.push_back(*message.objectValue()->find("id"));
        }
    }
    // An exact match shows that call 7 got no answer in between and that the late result provoked
    // none.
    EXPECT_EQ(answered, (std::vector<JSONValue>{8, 9}));
    ASSERT_EQ(withdrawals.size(), 1U);
    EXPECT_EQ(*withdrawals[0].objectValue()->find("requestId"), askedID);
    EXPECT_TRUE(withdrawals[0].objectValue()->find("reason")->stringValue());
    server.stop();
    // After the stop the stream runs to its end, which catches an answer to call 7 that came later
    // than the one to ping 9.
    while (auto rest = client.messages.next()) {
        EXPECT_EQ(rest->find(R"("id":7)"), std::string::npos) << *rest;
    }
}

TEST(ServerTests, ARequestAnsweredBeforeItsCallIsCancelledIsNotWithdrawn) {
    auto server = makeServer();
    std::promise<void> returned;
    server.setRequestHandler("ask", [&](const std::optional<JSONValue>&, const RequestContext& context) {
        // The destructor signals whether sendRequest returns or throws, so a wrongly cancelled
        // call is not mistaken for a hanging one.
        struct Returned {
            std::promise<void>& promise;
            ~Returned() { promise.set_value(); }
        } signal{returned};
        return context.sendRequest("client/one", JSONObject{});
    });
    auto [clientEnd, serverEnd] = InMemoryTransport::makeConnectedPair();
    Client client(clientEnd);
    server.start(serverEnd);
    client.send(R"({"jsonrpc":"2.0","id":7,"method":"ask"})");
    const auto asked = client.next();
    // One reader takes them in order: the answer is taken before the cancellation is read.
    client.send(R"({"jsonrpc":"2.0","id":)" +
                Platform::Foundation::JSONWriter::write(*asked.objectValue()->find("id")) + R"(,"result":{}})");
    client.send(R"({"jsonrpc":"2.0","method":"notifications/cancelled","params":{"requestId":7}})");
    EXPECT_EQ(returned.get_future().wait_for(std::chrono::seconds(30)), std::future_status::ready);
    server.stop();
    // Stopping ends the stream, so this loop sees everything the server still sent, not just what
    // had arrived so far.
    while (auto rest = client.messages.next()) {
        EXPECT_EQ(rest->find("notifications/cancelled"), std::string::npos) << *rest;
    }
}

/// The "Threads:" count of this process.
std::size_t threadCount() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("Threads:")) {
            // Skips the 8 characters of "Threads:"; stoul then passes over the blanks before the
            // number.
            return std::stoul(line.substr(8));
        }
    }
    // Reached when the status file cannot be opened or has no such line.
    return 0;
}

TEST(ServerTests, PipelinedCallsRunBoundedQueueInOrderAndAQueuedCancelledCallNeverRuns) {
    constexpr int callCount = 3000;
    constexpr std::size_t bound = Server::defaultMaximumRunningRequests;
    int input[2];
    int output[2];
    ASSERT_EQ(::pipe(input), 0);
    ASSERT_EQ(::pipe(output), 0);

    // The first calls hold their workers until the ping after the cancellation is answered, so the cancelled
    // call is still queued when the cancellation is read.
    std::promise<void> opened;
    // A shared future, because many handler threads wait for the same opening.
    const std::shared_future<void> gate = opened.get_future().share();
    std::atomic<std::size_t> running = 0;
    std::atomic<std::size_t> mostRunning = 0;
    std::atomic<std::size_t> mostThreads = 0;
    std::mutex seenMutex;
    std::set<std::int64_t> seen;
    auto server = makeServer();
    server.setCallToolHandler([&](const CallToolRequest& request, const RequestContext& context) {
        const auto now = ++running;
        // Raises the maximum without a lock. With 3 stored and now at 5 it stores 5; if another
        // thread stored 6 first, the failed exchange reloads most as 6 and the loop ends.
        for (auto most = mostRunning.load(); now > most && !mostRunning.compare_exchange_weak(most, now);) {
        }
        for (auto threads = threadCount(), most = mostThreads.load();
             threads > most && !mostThreads.compare_exchange_weak(most, threads);) {
        }
        {
            std::lock_guard lock(seenMutex);
            // Records a call as soon as its handler starts, so a cancelled call that ran would
            // show up even if unanswered. The dereference holds because each call here has an
            // integer identifier.
            seen.insert(*std::get_if<std::int64_t>(&context.requestID().value()));
        }
        // Keeps the worker occupied until the ping is answered. The ping must therefore be
        // answered without waiting for a free worker, or the test would hang.
        gate.wait();
        --running;
        return CallToolResult{{{request.name}}, std::nullopt, std::nullopt};
    });

    // About 90 bytes per call make some 270 kB, more than a pipe usually holds, so writing needs
    // its own thread and has to cope with partial writes.
    std::thread writer([&] {
        std::string text;
        for (int id = 1; id <= callCount; ++id) {
            text += R"({"jsonrpc":"2.0","id":)" + std::to_string(id) +
                    R"(,"method":"tools/call","params":{"name":"echo","arguments":{}}})"
                    "\n";
        }
        // The cancelled identifier is the last call's and is spelled out, so it has to change
        // together with callCount.
        text += R"({"jsonrpc":"2.0","method":"notifications/cancelled","params":{"requestId":3000}})"
                "\n"
                R"({"jsonrpc":"2.0","id":"ping","method":"ping"})"
                "\n";
        for (std::size_t written = 0; written < text.size();) {
            const auto count = ::write(input[1], text.data() + written, text.size() - written);
            ASSERT_GT(count, 0);
            written += static_cast<std::size_t>(count);
        }
    });
    std::set<std::string> answered;
    std::thread reader([&] {
        std::string pending;
        char buffer[65536];
        ssize_t count = 0;
        // Stops at 3000 distinct identifiers: 2999 calls and the ping. If the cancelled call were
        // answered, it could take one of these places.
        while (answered.size() < callCount && (count = ::read(output[0], buffer, sizeof buffer)) > 0) {
            pending.append(buffer, static_cast<std::size_t>(count));
            // One read may bring several lines or end inside one; the unfinished rest stays in
            // pending for the next read.
            for (auto end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
                const auto message = JSONReader::read(pending.substr(0, end));
                pending.erase(0, end + 1);
                const auto id = Platform::Foundation::JSONWriter::write(*message.objectValue()->find("id"));
                // The identifier is compared as JSON text, so a string keeps its quotes while call
                // 2999 is stored as plain 2999.
                if (id == R"("ping")") {
                    opened.set_value();
                }
                answered.insert(id);
            }
        }
    });
    // Counted after the writer and reader were started, so these two do not count towards the
    // server's threads.
    const auto before = threadCount();
    server.start(std::make_shared<StdioTransport>(input[0], output[1]));
    writer.join();
    // The input stays open until all expected answers are in; closing it afterwards ends the
    // server's reading and lets wait return. Joining also makes answered readable from this
    // thread.
    reader.join();
    ::close(input[1]);
    server.wait();
    server.stop();
    ::close(input[0]);
    ::close(output[0]);
    ::close(output[1]);

    EXPECT_EQ(answered.size(), static_cast<std::size_t>(callCount)); // every call but the cancelled one, and the ping
    EXPECT_FALSE(answered.contains("3000"));
    EXPECT_TRUE(answered.contains("2999"));
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(callCount - 1));
    EXPECT_FALSE(seen.contains(3000));
    // Equality, not just an upper bound: the held calls must fill every worker the limit allows.
    EXPECT_EQ(mostRunning.load(), bound);
    // The read loop, which reads the input itself, beside the workers.
    EXPECT_LE(mostThreads.load(), before + bound + 1);
}

} // namespace
