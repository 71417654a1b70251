/*
 * Drives an MCPServer over its in-memory transport with literal JSON-RPC text and compares the
 * replies as text, so even the order of keys counts. Small helpers build the tools, the call
 * requests and the expected results, and Client sends a message and reads the next one. The tests
 * go from protocol requests and tool listing through calls and progress to overlapping calls,
 * stopping and restarting. Handlers run apart from the test's own thread, so state they share with
 * a test is atomic, behind a mutex or passed through promises.
 */
#include <MCPHostService/MCPServer.hpp>

#include <Platform/MCP/MCPError.hpp>

#include <Platform/Concurrency/ManualClock.hpp>
#include <Platform/Concurrency/TaskContext.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <future>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

using namespace MCPHostService;

namespace {

using Stream = Platform::Concurrency::AsyncThrowingStream<std::string>;

/// The client end, spoken to in JSON-RPC text.
class Client {
public:
    // transport_ is declared before messages_ and so is initialised first, which the iterator
    // needs because it is made from transport_.
    explicit Client(MCPInMemoryClientTransport end)
        : transport_(std::move(end.transport)), messages_(transport_->messages().makeIterator()) {}

    void send(const std::string& text) { transport_->send(text); }
    /// The next message, or none once the connection ended.
    std::optional<std::string> next() { return messages_.next(); }
    // Fits only messages that get exactly one reply. After a notification it would wait for a
    // message that may not come, and with progress on the way it would return the report instead
    // of the answer. An ended connection yields a text that matches no expected answer.
    std::string exchange(const std::string& text) {
        send(text);
        return next().value_or("<ended>");
    }

private:
    std::shared_ptr<Platform::MCP::Transport> transport_;
    Stream::Iterator messages_;
};

MCPToolResponse plain(std::string text) {
    return MCPToolResponse(std::move(text), std::nullopt, false, std::nullopt, std::nullopt);
}

// Schema and description are the same for every tool made here, so expected listings differ only
// in name and hints.
MCPToolRegistration tool(std::string name, MCPToolRegistration::Handler handler, bool readOnly = false,
                         bool destructive = false) {
    const MCPJSONValue schema(MCPJSONObject{{"type", "object"}, {"properties", MCPJSONObject{}}});
    return MCPToolRegistration(std::move(name), "Does it.", schema, readOnly, destructive, std::move(handler));
}

// params goes in as raw JSON text, so the caller must pass a complete object.
std::string call(int id, const std::string& params) {
    return R"({"jsonrpc":"2.0","id":)" + std::to_string(id) + R"(,"method":"tools/call","params":)" + params + "}";
}

// The text is inserted without escaping, so it must hold no quotes or backslashes.
std::string textResult(int id, const std::string& text, bool isError = false) {
    return R"({"jsonrpc":"2.0","id":)" + std::to_string(id) + R"(,"result":{"content":[{"type":"text","text":")" +
           text + R"("}],"isError":)" + (isError ? "true" : "false") + "}}";
}

const MCPServerInfo info("sparrowick", "1.0", "Use the tools.");

TEST(MCPServerTests, AnswersTheProtocolRequestsItself) {
    MCPServer server(info, {});
    Client client(server.startInMemory());
    struct Case {
        const char* sent;
        const char* answer;
    };
    // Ids come back as they were sent, number or string, and as null when the text cannot be
    // parsed. The version 2025-06-18 is echoed, while 1999-01-01 is answered with 2025-11-25.
    const Case cases[] = {
        {R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2025-06-18","capabilities":{},"clientInfo":{"name":"c","version":"1"}}})",
         R"({"jsonrpc":"2.0","id":1,"result":{"protocolVersion":"2025-06-18","capabilities":{"tools":{"listChanged":false}},"serverInfo":{"name":"sparrowick","version":"1.0"},"instructions":"Use the tools."}})"},
        {R"({"jsonrpc":"2.0","id":"s","method":"initialize","params":{"protocolVersion":"1999-01-01"}})",
         R"({"jsonrpc":"2.0","id":"s","result":{"protocolVersion":"2025-11-25","capabilities":{"tools":{"listChanged":false}},"serverInfo":{"name":"sparrowick","version":"1.0"},"instructions":"Use the tools."}})"},
        {R"({"jsonrpc":"2.0","id":"p","method":"ping"})", R"({"jsonrpc":"2.0","id":"p","result":{}})"},
        {R"({"jsonrpc":"2.0","id":3,"method":"resources/list"})",
         R"({"jsonrpc":"2.0","id":3,"error":{"code":-32601,"message":"Method not found"}})"},
        {R"({"jsonrpc":"2.0","id":4,"method":"tools/call","params":{"arguments":{}}})",
         R"({"jsonrpc":"2.0","id":4,"error":{"code":-32602,"message":"Invalid params"}})"},
        {R"({"jsonrpc":"2.0","id":5,"method":"tools/call","params":{"name":5}})",
         R"({"jsonrpc":"2.0","id":5,"error":{"code":-32602,"message":"Invalid params"}})"},
        {"this is not JSON", R"({"jsonrpc":"2.0","id":null,"error":{"code":-32700,"message":"Parse error"}})"},
    };
    // All cases share one connection, so each also shows that the errors before it did not end the
    // connection.
    for (const Case& c : cases) {
        EXPECT_EQ(client.exchange(c.sent), c.answer) << c.sent;
    }
    // Notifications get no reply: the next message answers the ping after them.
    client.send(R"({"jsonrpc":"2.0","method":"notifications/initialized"})");
    // Request 1 was answered in the loop above, so this cancellation has nothing to stop and must
    // pass silently.
    client.send(R"({"jsonrpc":"2.0","method":"notifications/cancelled","params":{"requestId":1}})");
    EXPECT_EQ(client.exchange(R"({"jsonrpc":"2.0","id":9,"method":"ping"})"),
              R"({"jsonrpc":"2.0","id":9,"result":{}})");
    server.stop();
}

TEST(MCPServerTests, InstructionsAreLeftOutWhenAbsent) {
    MCPServer server(MCPServerInfo("s", "2", std::nullopt), {});
    Client client(server.startInMemory());
    // The instructions key must be missing altogether, not null or an empty string.
    EXPECT_EQ(
        client.exchange(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2024-11-05"}})"),
        R"({"jsonrpc":"2.0","id":1,"result":{"protocolVersion":"2024-11-05","capabilities":{"tools":{"listChanged":false}},"serverInfo":{"name":"s","version":"2"}}})");
}

TEST(MCPServerTests, ListsEveryRegistrationInOrderWithBothHints) {
    // This test sends no tools/call, so what the handler returns does not matter.
    const auto none = [](const MCPToolCall&) { return plain(""); };
    struct Case {
        std::vector<MCPToolRegistration> tools;
        std::string answer;
    };
    const std::string schema = R"("inputSchema":{"type":"object","properties":{}})";
    const std::string readOnlyTool = R"({"name":"get_status","description":"Does it.",)" + schema +
                                     R"(,"annotations":{"readOnlyHint":true,"destructiveHint":false}})";
    const std::string destructiveTool = R"({"name":"clean_up","description":"Does it.",)" + schema +
                                        R"(,"annotations":{"readOnlyHint":false,"destructiveHint":true}})";
    const Case cases[] = {
        {{}, R"({"jsonrpc":"2.0","id":1,"result":{"tools":[]}})"},
        {{tool("get_status", none, true)}, R"({"jsonrpc":"2.0","id":1,"result":{"tools":[)" + readOnlyTool + "]}}"},
    };
    for (const Case& c : cases) {
        MCPServer server(info, c.tools);
        Client client(server.startInMemory());
        // The cursor must make no difference: the whole list comes in one answer.
        EXPECT_EQ(client.exchange(R"({"jsonrpc":"2.0","id":1,"method":"tools/list","params":{"cursor":"ignored"}})"),
                  c.answer);
    }
    // Both tools named clean_up are listed, in the order given and each with its own hints.
    // Listing does not merge names, although a call by name reaches the earlier registration.
    MCPServer server(info, {tool("clean_up", none, false, true), tool("get_status", none, true),
                            tool("clean_up", none, true, false)});
    Client client(server.startInMemory());
    const std::string secondCleanUp = R"({"name":"clean_up","description":"Does it.",)" + schema +
                                      R"(,"annotations":{"readOnlyHint":true,"destructiveHint":false}})";
    EXPECT_EQ(client.exchange(R"({"jsonrpc":"2.0","id":2,"method":"tools/list"})"),
              R"({"jsonrpc":"2.0","id":2,"result":{"tools":[)" + destructiveTool + "," + readOnlyTool + "," +
                  secondCleanUp + "]}}");
}

TEST(MCPServerTests, CallsReachTheirHandlersAndAnswerWithOneTextItem) {
    // The mutex and seen are declared before the server, so they outlive it and the handler that
    // refers to them.
    std::mutex mutex;
    std::optional<MCPJSONObject> seen; // guarded by mutex
    const auto record = [&](const MCPToolCall& call) {
        std::lock_guard lock(mutex);
        seen = call.arguments();
        return plain("recorded");
    };
    // Two tools share the name first; the answer expected below is that of the earlier one.
    const std::vector<MCPToolRegistration> tools{
        tool("echo", record),
        tool("first", [](const MCPToolCall&) { return plain("first one"); }),
        tool("first", [](const MCPToolCall&) { return plain("second one"); }),
        tool("empty", [](const MCPToolCall&) { return plain(""); }),
        tool("full",
             [](const MCPToolCall&) {
                 return MCPToolResponse("done", MCPJSONObject{{"kind", "scan"}, {"n", 1.5}}, true, "busy",
                                        "Sparrowick is busy.");
             }),
        tool("caf\u00e9", [](const MCPToolCall&) { return plain("composed"); }),
    };
    MCPServer server(info, tools);
    Client client(server.startInMemory());
    struct Case {
        const char* params;
        std::string answer;
    };
    const Case cases[] = {
        {R"({"name":"nope"})", textResult(1, "Unknown tool nope.", true)},
        {R"({"name":"first"})", textResult(1, "first one")},
        {R"({"name":"empty"})", textResult(1, "")},
        {R"({"name":"cafe\u0301"})", textResult(1, "composed")},
        {R"({"name":"full","arguments":null})",
         R"({"jsonrpc":"2.0","id":1,"result":{"content":[{"type":"text","text":"done"}],"structuredContent":{"kind":"scan","n":1.5},"isError":true}})"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(client.exchange(call(1, c.params)), c.answer) << c.params;
    }

    EXPECT_EQ(client.exchange(call(2, R"({"name":"echo"})")), textResult(2, "recorded"));
    // A call without arguments gives the handler an empty object. seen was unset until this call,
    // so the comparison also shows that the handler ran.
    EXPECT_EQ(seen, MCPJSONObject{});
    EXPECT_EQ(
        client.exchange(call(
            3,
            R"({"name":"echo","arguments":{"n":null,"b":false,"i":-3,"d":2.5,"s":"x/y","a":[1,[2]],"o":{"k":{}}}})")),
        textResult(3, "recorded"));
    // The members span every kind of JSON value, and the nested array and object show that the
    // conversion goes below the top level.
    const MCPJSONObject expected{{"n", nullptr},
                                 {"b", false},
                                 {"i", -3},
                                 {"d", 2.5},
                                 {"s", "x/y"},
                                 {"a", MCPJSONValue::Array{1, MCPJSONValue::Array{2}}},
                                 {"o", MCPJSONObject{{"k", MCPJSONObject{}}}}};
    std::lock_guard lock(mutex);
    EXPECT_EQ(seen, expected);
    // The kind follows from the text: -3 becomes an integer and 2.5 a number.
    EXPECT_EQ(seen->find("i")->kind(), MCPJSONValue::Kind::integer);
    EXPECT_EQ(seen->find("d")->kind(), MCPJSONValue::Kind::number);
}

TEST(MCPServerTests, AServerWithoutRegistrationsKnowsNoTool) {
    MCPServer server(info, {});
    Client client(server.startInMemory());
    EXPECT_EQ(client.exchange(call(1, R"({"name":"scan_junk","arguments":{"a":1}})")),
              textResult(1, "Unknown tool scan_junk.", true));
}

TEST(MCPServerTests, ProgressGoesOutUnchangedWithTheTokenAsSent) {
    // Of these four reports three go out. NaN has no JSON form and is dropped along with its
    // message, while the fall from 0.5 to 0.25 and the 1.5 above the total of 1 pass unchanged.
    const auto reporting = [](const MCPToolCall& call) {
        call.reportProgress()(0.5, std::nullopt);
        call.reportProgress()(std::numeric_limits<double>::quiet_NaN(), "dropped");
        call.reportProgress()(0.25, "back");
        call.reportProgress()(1.5, std::nullopt);
        return plain("reported");
    };
    MCPServer server(info, {tool("work", reporting)});
    Client client(server.startInMemory());

    // Without a progress token nothing is reported: the first message back is already the result.
    EXPECT_EQ(client.exchange(call(1, R"({"name":"work"})")), textResult(1, "reported"));

    client.send(call(2, R"({"name":"work","_meta":{"progressToken":"tok"}})"));
    const std::string progress =
        R"({"jsonrpc":"2.0","method":"notifications/progress","params":{"progressToken":"tok",)";
    // A report without text has no message key, and the result comes after the reports that the
    // handler made before returning.
    EXPECT_EQ(client.next(), progress + R"("progress":0.5,"total":1}})");
    EXPECT_EQ(client.next(), progress + R"("progress":0.25,"total":1,"message":"back"}})");
    EXPECT_EQ(client.next(), progress + R"("progress":1.5,"total":1}})");
    EXPECT_EQ(client.next(), textResult(2, "reported"));

    // A numeric token must come back as the number 7, not as a string; the first report is enough
    // to show it.
    client.send(call(3, R"({"name":"work","_meta":{"progressToken":7}})"));
    EXPECT_EQ(
        client.next(),
        R"({"jsonrpc":"2.0","method":"notifications/progress","params":{"progressToken":7,"progress":0.5,"total":1}})");
}

/// Blocks each call until the test opens the gate named by its "gate" argument.
struct Gates {
    // Handlers and the test reach both maps from different threads. Waiting on a future happens
    // outside this lock, or open could never get in.
    std::mutex mutex;
    std::map<std::string, std::promise<void>> promises;      // guarded by mutex
    std::map<std::string, std::shared_future<void>> futures; // guarded by mutex

    // Whoever asks first, handler or test, creates the gate. The shared future is stored because
    // get_future may be called only once per promise, and later askers need copies.
    std::shared_future<void> future(const std::string& name) {
        std::lock_guard lock(mutex);
        if (!futures.contains(name)) {
            futures[name] = promises[name].get_future().share();
        }
        return futures[name];
    }
    // Opening a gate before its handler waits works too, as the wait then returns at once. Each
    // gate can be opened only once, because a second set_value throws.
    void open(const std::string& name) {
        (void)future(name);
        // Taken only after future has returned, because future locks the same non-recursive mutex.
        std::lock_guard lock(mutex);
        promises[name].set_value();
    }
};

TEST(MCPServerTests, OverlappingCallsAnswerInTheOrderTheyFinish) {
    // The gates and the counter are declared before the server, so they still exist while it is
    // destroyed.
    Gates gates;
    std::atomic<int> started = 0;
    MCPServer server(info, {tool("wait", [&](const MCPToolCall& call) {
                         // Each call in this test passes a string as gate, which both dereferences
                         // rely on.
                         const std::string name = *call.arguments().find("gate")->stringValue();
                         ++started;
                         gates.future(name).wait();
                         return plain(name);
                     })});
    Client client(server.startInMemory());
    client.send(call(1, R"({"name":"wait","arguments":{"gate":"a"}})"));
    client.send(call(2, R"({"name":"wait","arguments":{"gate":"b"}})"));
    client.send(call(3, R"({"name":"wait","arguments":{"gate":"c"}})"));
    // Call 1 is still blocked when call 2 answers, so the server must run calls side by side.
    // Reading each answer before opening the next gate fixes the order b, c, a; opening all gates
    // at once would leave it to chance.
    gates.open("b");
    EXPECT_EQ(client.next(), textResult(2, "b"));
    gates.open("c");
    EXPECT_EQ(client.next(), textResult(3, "c"));
    gates.open("a");
    EXPECT_EQ(client.next(), textResult(1, "a"));
    EXPECT_EQ(started.load(), 3);
}

TEST(MCPServerTests, StopEndsARunningCallAndTheConnection) {
    // Fulfilled when the handler runs, so that stop meets a call in progress and not one still
    // waiting to start.
    std::promise<void> entered;
    std::atomic<bool> sawCancellation = false;
    MCPServer server(info, {tool("forever", [&](const MCPToolCall&) {
                         entered.set_value();
                         const Platform::Concurrency::ManualClock frozen;
                         try {
                             // Nothing advances this clock, so the hour never passes and only
                             // cancellation can end the sleep. Whatever the sleep throws is
                             // swallowed, so that the handler goes on to record the cancellation
                             // flag.
                             frozen.sleepFor(Platform::Concurrency::Duration::seconds(std::int64_t(3600)));
                         } catch (...) {
                         }
                         sawCancellation = Platform::Concurrency::TaskContext::current().isCancelled();
                         return plain("never sent");
                     })});
    Client client(server.startInMemory());
    client.send(call(1, R"({"name":"forever"})"));
    entered.get_future().wait();
    server.stop();
    // This holds only if stop has waited for the handler, which sets the flag after its sleep
    // ends.
    EXPECT_TRUE(sawCancellation.load());
    // The stream ends without the response that the handler returned after being cancelled.
    EXPECT_EQ(client.next(), std::nullopt);
    EXPECT_THROW(client.send(R"({"jsonrpc":"2.0","id":2,"method":"ping"})"), Platform::MCP::MCPError);
}

TEST(MCPServerTests, EachStartMakesANewConnectionAndARunningServerCannotStartAgain) {
    MCPServer server(info, {tool("t", [](const MCPToolCall&) { return plain("t"); })});
    Client first(server.startInMemory());
    // The refused start must leave the running connection alone, which the exchange below shows.
    EXPECT_THROW((void)server.startInMemory(), Platform::MCP::MCPError);
    EXPECT_EQ(first.exchange(call(1, R"({"name":"t"})")), textResult(1, "t"));
    server.stop();
    EXPECT_EQ(first.next(), std::nullopt);

    // The same registrations serve the new connection, which needs its own Client because the
    // first one's stream has ended.
    Client second(server.startInMemory());
    EXPECT_EQ(second.exchange(call(2, R"({"name":"t"})")), textResult(2, "t"));
    server.stop();
}

} // namespace
