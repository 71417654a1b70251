/*
 * Drives the skill server against scripted hosts and compares what it sends with the expected
 * JSON-RPC messages. The first tests talk to a served instance through `Session`, which does the
 * handshake, answers the server's questions and collects notifications, while small handlers echo
 * their input or block at a chosen point. The `Run` tests feed lines through `HostPipes` instead
 * and pair `SlowWork` with a manual clock, so that the order of input end, liveness check and
 * answer is fixed by waiting for states, not by real time. The last test runs the entry point in a
 * death test, since it ends the process.
 */
#include <Platform/SkillServer/RSkillServer.hpp>

#include <Platform/SkillServer/Testing/HostPipes.hpp>

#include <Platform/MCP/InMemoryTransport.hpp>

#include <Platform/Concurrency/AsyncThrowingStream.hpp>
#include <Platform/Concurrency/ManualClock.hpp>
#include <Platform/Concurrency/Task.hpp>
#include <Platform/Concurrency/Testing/WorkPastTheEnd.hpp>
#include <Platform/Concurrency/Wait.hpp>

#include <Platform/Foundation/JSONEncoder.hpp>
#include <Platform/Foundation/JSONReader.hpp>
#include <Platform/Foundation/JSONWriter.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <latch>
#include <limits>
#include <mutex>

#include <fcntl.h>
#include <unistd.h>

using namespace Platform::SkillServer;
using Platform::Foundation::JSONObject;
using Platform::Foundation::JSONReader;
using Platform::Foundation::JSONValue;
using Platform::Foundation::JSONWriter;

namespace {

/// Answers with what it was given: the arguments, and the answer to its question when it could ask one.
class EchoHandling final : public RSkillToolHandling {
public:
    // The calls made on `progress` here are the script behind the exact notification lists in the
    // two progress tests, so a changed, added or reordered step call changes what they must
    // expect.
    ToolCallOutcome handle(const std::string& toolName, std::string_view arguments,
                           const ToolCallContext& context) const override {
        // A plain text search is enough to pick the branch, because the arguments arrive as JSON
        // text and just one test sends a "steps" key.
        if (context.progress && arguments.find("steps") != std::string_view::npos) {
            // Two steps that each run from 0 to 1, as a scan and then a clean do.
            for (const auto* name : {"first", "second"}) {
                auto step = context.progress->begin(name, false);
                step->update(0);
                step->activity(name);
                step->update(0.5);
                step->update(1);
                step->activity(name);
            }
        } else if (context.progress) {
            auto step = context.progress->begin(toolName, false);
            step->activity("starting");
            step->update(0.5);
            step->activity("half");
        }
        // Stays as it is when the context has no prompt function, which tells "could not ask"
        // apart from "none", where the question was asked and brought no answer.
        std::string answer = "no prompt";
        if (context.prompt) {
            const auto reply = context.confirm("Title", "Message", "Yes", "No");
            answer = !reply                                   ? "none"
                     : *reply == ConfirmationAnswer::allowed  ? "allowed"
                     : *reply == ConfirmationAnswer::declined ? "declined"
                                                              : "cancelled";
        }
        // Carries structured content on purpose: the test for failed calls expects the server to
        // leave it out of the answer when the error flag is set.
        if (toolName == "fail") {
            return {"[boom] failed", R"({"code":"boom"})", true};
        }
        // The arguments are spliced in unquoted, so they must be valid JSON themselves; a call
        // with none still works because the server hands over "{}".
        return {answer, std::string(R"({"arguments":)") + std::string(arguments) + "}", false};
    }
    std::pair<int, int> handlingVersion() const override { return {1, 0}; }
};

Platform::RSkillManifest::Manifest::ToolDeclaration declaration(std::string name) {
    Platform::RSkillManifest::Manifest::ToolDeclaration tool;
    tool.name = std::move(name);
    // Reads `tool.name`, not the parameter, which was moved from on the line before.
    tool.title = "Title of " + tool.name;
    tool.description = "d";
    tool.inputSchema = JSONObject{{"type", "object"}};
    tool.outputSchema = JSONObject{{"type", "object"}};
    Platform::RSkillManifest::ToolAnnotations hints;
    hints.readOnlyHint = true;
    tool.annotations = hints;
    return tool;
}

// Takes the names by value so that each can be moved into its declaration; the order given is the
// order `tools/list` is expected to answer in.
RSkillServer::Configuration configuration(std::vector<std::string> tools = {"echo", "fail"}) {
    RSkillServer::Configuration result;
    result.manifest.identifier = "com.example.host.RSkill";
    for (auto& tool : tools) {
        result.manifest.tools.push_back(declaration(std::move(tool)));
    }
    // Shapes the errors the server raises itself, such as "[invalid_input] Unknown tool nope." for
    // an undeclared tool. The code goes into the JSON unescaped, so it must hold no quotes or
    // backslashes.
    result.errorOutcome = [](const std::string& code, const std::string& message) {
        return ToolCallOutcome{"[" + code + "] " + message, R"({"code":")" + code + R"("})", true};
    };
    return result;
}

/// A client on the other end of an in-memory connection that answers elicitations with `action`.
class Session {
public:
    // Returns with the handshake done: the answer to `initialize` is read and dropped here, so the
    // first message a test reads belongs to its own request. Whether `elicitation` is declared
    // decides if handlers get a prompt function.
    explicit Session(bool elicitation, std::string action = "accept",
                     std::shared_ptr<const RSkillToolHandling> handling = std::make_shared<EchoHandling>(),
                     const RSkillServer::Configuration& served = configuration())
        : action_(std::move(action)) {
        auto [client, server] = Platform::MCP::InMemoryTransport::makeConnectedPair();
        client_ = client;
        // Made once and kept, so that all the reading methods below take from one iterator and
        // each message is seen once, in order.
        messages_.emplace(client_->messages().makeIterator());
        server_ = RSkillServer::serve(served, std::move(handling), server);
        send(std::string(R"({"jsonrpc":"2.0","id":0,"method":"initialize","params":{"capabilities":)") +
             (elicitation ? R"({"elicitation":{}})" : "{}") + "}}");
        (void)next();
    }
    ~Session() { server_->stop(); }

    /// Stops the server; the messages left to read then end.
    void stop() { server_->stop(); }

    void send(const std::string& text) { client_->send(text); }
    // Expects a message to come: if the stream has ended, `value` throws
    // `std::bad_optional_access`. A test that reads up to the end uses `nextOrEnd`.
    JSONValue next() { return JSONReader::read(messages_->next().value()); }
    std::string nextText() { return messages_->next().value(); }
    std::optional<std::string> nextOrEnd() { return messages_->next(); }

    /// Sends a request and collects what arrives until its answer, answering the server's requests on the way.
    JSONValue request(const std::string& method, const std::string& params, std::vector<JSONValue>* notes = nullptr) {
        // The id is the same for each request and is not compared on the way back, so one request
        // must be answered before the next is sent.
        send(R"({"jsonrpc":"2.0","id":"r","method":")" + method + R"(","params":)" + params + "}");
        while (true) {
            JSONValue message = next();
            const JSONObject& object = *message.objectValue();
            // Has to come before the check for an id, since answers carry an id too and would
            // otherwise be taken for questions from the server.
            if (object.contains("result") || object.contains("error")) {
                return message;
            }
            if (object.contains("id")) {
                prompts.push_back(*object.find("params"));
                // Written back as JSON, so that the reply repeats the server's id in its own type,
                // a string with its quotes or a number without.
                const std::string id = JSONWriter::write(*object.find("id"));
                // "error" is not sent as an action but turns the whole reply into a JSON-RPC
                // error; other values, even unknown ones, go out as the result's action.
                send(action_ == "error"
                         ? R"({"jsonrpc":"2.0","id":)" + id + R"(,"error":{"code":-1,"message":"no"}})"
                         : R"({"jsonrpc":"2.0","id":)" + id + R"(,"result":{"action":")" + action_ + R"("}})");
            } else if (notes) {
                notes->push_back(*object.find("params"));
            }
        }
    }

    std::vector<JSONValue> prompts;

private:
    std::string action_;
    std::shared_ptr<Platform::MCP::InMemoryTransport> client_;
    std::optional<Platform::Concurrency::AsyncThrowingStream<std::string>::Iterator> messages_;
    // Declared last and so destroyed first, while the client's end of the connection and its
    // iterator still exist.
    std::unique_ptr<Platform::MCP::Server> server_;
};

// For answers that hold a result; an error answer has none to point to. The reference points into
// `answer`, so with a temporary it may be used only within the same full expression, or copied, as
// `const auto result` does.
const JSONValue& resultOf(const JSONValue& answer) {
    return *answer.objectValue()->find("result");
}

TEST(RSkillServerTests, ListsTheManifestToolsWithTitlesSchemasAndAnnotations) {
    Session session(false);
    const auto answer = session.request("tools/list", "{}");
    EXPECT_EQ(resultOf(answer),
              JSONReader::read(R"({"tools":[{"name":"echo","title":"Title of echo","description":"d",)"
                               R"("inputSchema":{"type":"object"},"outputSchema":{"type":"object"},)"
                               R"("annotations":{"readOnlyHint":true}},)"
                               R"({"name":"fail","title":"Title of fail","description":"d",)"
                               R"("inputSchema":{"type":"object"},"outputSchema":{"type":"object"},)"
                               R"("annotations":{"readOnlyHint":true}}]})"));
}

// Covers four calls: with arguments, without them (the handler then sees "{}"), a tool that fails,
// and a name that is not declared. The last is still answered as a tool result with `isError`, not
// as a JSON-RPC error.
TEST(RSkillServerTests, CallsGetCompactArgumentsAndAnswerTextFlagAndStructuredContentOnlyOnSuccess) {
    Session session(false);
    EXPECT_EQ(resultOf(session.request("tools/call", R"({"name":"echo","arguments":{ "a" : [1, "/"] }})")),
              JSONReader::read(R"({"content":[{"type":"text","text":"no prompt"}],)"
                               R"("structuredContent":{"arguments":{"a":[1,"/"]}},"isError":false})"));
    EXPECT_EQ(*resultOf(session.request("tools/call", R"({"name":"echo"})")).objectValue()->find("structuredContent"),
              JSONReader::read(R"({"arguments":{}})"));
    EXPECT_EQ(resultOf(session.request("tools/call", R"({"name":"fail"})")),
              JSONReader::read(R"({"content":[{"type":"text","text":"[boom] failed"}],"isError":true})"));
    EXPECT_EQ(resultOf(session.request("tools/call", R"({"name":"nope"})")),
              JSONReader::read(R"({"content":[{"type":"text","text":"[invalid_input] Unknown tool nope."}],)"
                               R"("isError":true})"));
    EXPECT_TRUE(session.prompts.empty());
}

/// Answers the document of the case its arguments name: as a value for "document", as its encoded bytes for "bytes".
class DocumentHandling final : public RSkillToolHandling {
public:
    explicit DocumentHandling(std::vector<JSONValue> documents) : documents_(std::move(documents)) {}

    ToolCallOutcome handle(const std::string& toolName, std::string_view arguments,
                           const ToolCallContext&) const override {
        // The case number is an index into the documents; `at` throws for one past the end instead
        // of reading beyond the vector.
        const JSONValue& document = documents_.at(
            static_cast<std::size_t>(*JSONReader::read(arguments).objectValue()->find("case")->intValue()));
        if (toolName == "document") {
            return {"t", StructuredContent::document(document), false};
        }
        // The same fallback as `StructuredContent::bytes` has, so that a document that cannot be
        // encoded is expected to answer as an empty object in both forms.
        std::string bytes = "{}";
        try {
            bytes = Platform::Foundation::JSONEncoder().encode(document);
        } catch (...) {
        }
        return {"t", std::move(bytes), false};
    }
    std::pair<int, int> handlingVersion() const override { return {1, 0}; }

private:
    std::vector<JSONValue> documents_;
};

// Each document is answered twice, once as a tree and once as encoded text, and the two raw
// messages must match to the byte. Parsed values would not do for the comparison, as they would
// hide differences in key order or in how a number is spelled.
TEST(RSkillServerTests, ADocumentAnswersTheSameBytesAsItsEncodedText) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Mixes number spellings, a slash, a NaN, an invalid UTF-8 byte and values that are no object
    // at the top. The string with a NUL passes its length, 8, because a constructor that takes
    // only the pointer would stop at the NUL.
    std::vector<JSONValue> documents{
        JSONObject{{"zeta", "a/b"}, {"alpha", Platform::Foundation::JSONArray{1, 2.0, 2.5, -0.0, 1e300, 1e-7}}},
        JSONObject{{"bad", nan}},
        JSONValue(std::string("bad \xff")),
        JSONValue(std::string("nul \0 in", 8)),
        JSONValue(Platform::Foundation::JSONArray{}),
        JSONValue(9007199254740994.0)};
    JSONValue deep = JSONObject{};
    // Wraps the empty object 600 times, to compare both ways on deep nesting as well.
    for (int level = 0; level < 600; ++level) {
        deep = JSONObject{{"k", std::move(deep)}};
    }
    documents.push_back(std::move(deep));
    // The handler gets a copy of the documents, so the loop below can still go by the size of the
    // local vector.
    Session session(false, "accept", std::make_shared<DocumentHandling>(documents),
                    configuration({"document", "bytes"}));
    for (std::size_t index = 0; index < documents.size(); ++index) {
        // Left open after the "name" key, so that only the tool name and the closing braces
        // differ. Index 3 gives {"arguments":{"case":3},"name": and then "document"}} or "bytes"}}
        // ends the message.
        const std::string params = R"({"arguments":{"case":)" + std::to_string(index) + "},\"name\":";
        session.send(R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":)" + params + R"("document"}})");
        const auto fromDocument = session.nextText();
        // Uses the same id as the request before it, since the id is part of the answer and the
        // whole texts are compared.
        session.send(R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":)" + params + R"("bytes"}})");
        const auto fromBytes = session.nextText();
        // Without this, two equal error answers would pass the comparison below.
        EXPECT_NE(fromBytes.find(R"("result":{"content":)"), std::string::npos) << fromBytes;
        EXPECT_EQ(fromDocument, fromBytes) << index;
    }
}

// The three actions of the protocol each map to their own answer. A JSON-RPC error and an unknown
// action both end as no answer, never as consent.
TEST(RSkillServerTests, ElicitationAnswersBecomeConfirmationAnswers) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"accept", "allowed"}, {"decline", "declined"}, {"cancel", "cancelled"}, {"error", "none"}, {"odd", "none"}};
    for (const auto& [action, answer] : cases) {
        // A new session for each case, because the action is fixed when the session is made and
        // the prompts pile up over its life.
        Session session(true, action);
        const auto result = resultOf(session.request("tools/call", R"({"name":"echo"})"));
        EXPECT_EQ(*result.objectValue()->find("content"),
                  JSONReader::read(R"([{"type":"text","text":")" + answer + R"("}])"))
            << action;
        ASSERT_EQ(session.prompts.size(), 1U);
        // Title and message are joined by an empty line, the schema asks for no fields, and the
        // labels "Yes" and "No" do not appear in the request.
        EXPECT_EQ(session.prompts.front(), JSONReader::read(R"({"message":"Title\n\nMessage",)"
                                                            R"("requestedSchema":{"type":"object","properties":{}}})"));
    }
}

/// Asks one question and counts down once its call is done with it.
class AskingHandling final : public RSkillToolHandling {
public:
    // Does not look at the answer: what counts is that `confirm` returned, which the latch then
    // shows to the test's thread.
    ToolCallOutcome handle(const std::string&, std::string_view, const ToolCallContext& context) const override {
        (void)context.confirm("Title", "Message", "Yes", "No");
        asked.count_down();
        return {"asked", "{}", false};
    }
    std::pair<int, int> handlingVersion() const override { return {1, 0}; }

    // Counts from 1 and cannot be reset, so one instance may serve a single call; counting down
    // again would break the latch's precondition. It is mutable because `handle` is const.
    mutable std::latch asked{1};
};

TEST(RSkillServerTests, ACallCancelledWhileItsQuestionWaitsWithdrawsTheQuestion) {
    const auto handling = std::make_shared<AskingHandling>();
    Session session(true, "accept", handling);
    // Sent by hand rather than through `request`, which would answer the question when it arrives
    // and leave nothing to cancel.
    session.send(R"({"jsonrpc":"2.0","id":"c","method":"tools/call","params":{"name":"echo"}})");
    const auto question = session.next();
    ASSERT_EQ(*question.objectValue()->find("method"), JSONValue("elicitation/create"));
    session.send(R"({"jsonrpc":"2.0","method":"notifications/cancelled","params":{"requestId":"c"}})");
    // Waits before stopping, so that it is the cancellation that frees the call from its question
    // and not the stop. If cancelling did not reach the question, the test would hang here.
    handling->asked.wait();
    // Ends the message stream, which is what lets the loop below finish.
    session.stop();
    std::vector<JSONValue> rest;
    while (auto text = session.nextOrEnd()) {
        rest.push_back(JSONReader::read(*text));
    }
    // The question is withdrawn, and the call goes unanswered.
    ASSERT_EQ(rest.size(), 1U);
    EXPECT_EQ(*rest.front().objectValue()->find("method"), JSONValue("notifications/cancelled"));
    // The notice names the id the server gave its own question, not "c", the id of the call the
    // client cancelled.
    EXPECT_EQ(*rest.front().objectValue()->find("params")->objectValue()->find("requestId"),
              *question.objectValue()->find("id"));
}

// The same call runs twice and only the one with a `progressToken` yields notes. A message without
// a fraction moves progress on by 0.001, so "half" goes out at 0.501 after the update to 0.5, and
// without a total.
TEST(RSkillServerTests, ProgressGoesOutOnlyWithAToken) {
    Session session(false);
    std::vector<JSONValue> notes;
    (void)session.request("tools/call", R"({"name":"echo"})", &notes);
    EXPECT_TRUE(notes.empty());
    (void)session.request("tools/call", R"({"name":"echo","_meta":{"progressToken":"t"}})", &notes);
    EXPECT_EQ(notes,
              (std::vector<JSONValue>{JSONReader::read(R"({"progressToken":"t","progress":0,"message":"starting"})"),
                                      JSONReader::read(R"({"progressToken":"t","progress":0.5,"total":1})"),
                                      JSONReader::read(R"({"progressToken":"t","progress":0.501,"message":"half"})")}));
}

// The first step sends 0, 0.001, 0.5, 1 and, for its last message, 1.001, which is past the total
// of 1 and so goes without one. The token is a number here and must come back as a number.
TEST(RSkillServerTests, ProgressRisesStrictlyAcrossStepsAndLeavesTheTotalOutPastIt) {
    Session session(false);
    std::vector<JSONValue> notes;
    (void)session.request("tools/call", R"({"name":"echo","arguments":{"steps":2},"_meta":{"progressToken":7}})",
                          &notes);
    const auto note = [](std::string_view fields) {
        return JSONReader::read(std::string(R"({"progressToken":7,)") + std::string(fields) + "}");
    };
    EXPECT_EQ(notes, (std::vector<JSONValue>{
                         note(R"("progress":0,"total":1)"),
                         note(R"("progress":0.001,"message":"first")"),
                         note(R"("progress":0.5,"total":1)"),
                         note(R"("progress":1,"total":1)"),
                         note(R"("progress":1.001,"message":"first")"),
                         // The second step's fractions do not rise above what was sent: only its messages go out.
                         note(R"("progress":1.002,"message":"second")"),
                         note(R"("progress":1.003,"message":"second")"),
                     }));
}

TEST(RSkillServerTests, BundledConfigurationReadsTheManifestOrSaysWhy) {
    // The process id keeps test processes that run at the same time out of each other's folder,
    // and removing it first clears what an earlier run with the same id may have left.
    const auto folder = std::filesystem::temp_directory_path() / ("rskill-bundle-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const auto noError = [](const std::string&, const std::string&) { return ToolCallOutcome{}; };
    // The folder is still empty here, so this is the case of a missing manifest; the next one has
    // a manifest that is JSON but lacks fields.
    EXPECT_THROW((void)RSkillServer::Configuration::bundled(Platform::Foundation::Bundle(folder), {}, noError),
                 RSkillServer::ConfigurationError);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the bundle is read.
    std::ofstream(folder / "manifest.json") << R"({"identifier":"x"})";
    try {
        (void)RSkillServer::Configuration::bundled(Platform::Foundation::Bundle(folder), {}, noError);
        FAIL();
    } catch (const RSkillServer::ConfigurationError& error) {
        EXPECT_NE(error.description().find("is not a manifest"), std::string::npos);
    }
    // Opening the file again truncates it, so nothing of the incomplete manifest remains.
    std::ofstream(folder / "manifest.json")
        << R"({"identifier":"x","hostAppBundleIdentifier":"h","teamIdentifier":"t","tools":[]})";
    EXPECT_EQ(
        RSkillServer::Configuration::bundled(Platform::Foundation::Bundle(folder), {}, noError).manifest.identifier,
        "x");
    std::filesystem::remove_all(folder);
    // Of the values tried only "1" asks for a validation run; "true" and an unset variable's null
    // pointer do not.
    EXPECT_TRUE(RSkillServer::isValidationRun("1"));
    EXPECT_FALSE(RSkillServer::isValidationRun("true"));
    EXPECT_FALSE(RSkillServer::isValidationRun(nullptr));
}

} // namespace

namespace {

/// Work whose calls run until `finish` or until the work is ended, answering liveness as told, or, while it is
/// `starting`, only once the check is cancelled; records how the work was ended.
class SlowWork final : public RSkillToolHandling {
public:
    explicit SlowWork(bool answers, bool starting = false) : answers_(answers), starting_(starting) {}

    // Announces itself before it blocks, so that a test can wait for the call to be under way. If
    // the work was both finished and ended by the time it wakes, ended wins, and the outcome is
    // "lost" with the error flag.
    ToolCallOutcome handle(const std::string&, std::string_view, const ToolCallContext&) const override {
        std::unique_lock lock(mutex_);
        ++running_;
        changed_.notify_all();
        changed_.wait(lock, [&] { return finished_ || ended_; });
        return {ended_ ? "lost" : "done", "{}", ended_};
    }
    std::pair<int, int> handlingVersion() const override { return {1, 0}; }
    // Counts the check on entry, so `waitForCheck` returns while a check of starting work is still
    // blocked.
    bool workAnswers(double) const override {
        std::unique_lock lock(mutex_);
        ++checks_;
        changed_.notify_all();
        // The predicate is never true, so only a cancellation ends this wait. The lock is released
        // meanwhile, which lets `finish` and `endWork` go on from other threads.
        if (starting_) {
            (void)Platform::Concurrency::waitUnlessCancelled(changed_, lock, [] { return false; });
            ++cancelledChecks_;
        }
        return answers_;
    }
    // Keeps the grace it was given for the tests to compare and wakes a blocked `handle`, so that
    // the call's thread can end.
    void endWork(double seconds) const override {
        const std::lock_guard lock(mutex_);
        endings_.push_back(seconds);
        ended_ = true;
        changed_.notify_all();
    }

    // `running_` is never counted down, so this means that a call has started, not that one is
    // still running.
    void waitUntilRunning() const {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return running_ > 0; });
    }
    // Stays in force: a call that starts after it returns "done" without blocking.
    void finish() const {
        const std::lock_guard lock(mutex_);
        finished_ = true;
        changed_.notify_all();
    }
    std::vector<double> endings() const {
        const std::lock_guard lock(mutex_);
        return endings_;
    }
    int checks() const {
        const std::lock_guard lock(mutex_);
        return checks_;
    }
    void waitForCheck() const {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return checks_ > 0; });
    }
    int cancelledChecks() const {
        const std::lock_guard lock(mutex_);
        return cancelledChecks_;
    }

private:
    const bool answers_;
    const bool starting_;
    mutable std::mutex mutex_;
    mutable std::condition_variable_any changed_;
    mutable int running_ = 0;             // guarded by mutex_
    mutable int checks_ = 0;              // guarded by mutex_
    mutable int cancelledChecks_ = 0;     // guarded by mutex_
    mutable bool finished_ = false;       // guarded by mutex_
    mutable bool ended_ = false;          // guarded by mutex_
    mutable std::vector<double> endings_; // guarded by mutex_
};

const std::string initialize = R"({"jsonrpc":"2.0","id":0,"method":"initialize","params":{"capabilities":{}}})";
const std::string echoCall = R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"echo"}})";

using Platform::Concurrency::Duration;
using Platform::Concurrency::ManualClock;
using Platform::SkillServer::Testing::HostPipes;

} // namespace

// The host's input ends while a call runs: the call is awaited while its work answers, and answered; work that no
// longer answers is ended at once, and the run ends without answering.
TEST(RSkillServerRun, AfterTheInputEndsACallIsAwaitedWhileItsWorkAnswers) {
    for (const bool answers : {true, false}) {
        SCOPED_TRACE(answers ? "work that answers" : "work that stopped answering");
        // The pipes, the work and the clock are shared with the run, so the test can steer and
        // inspect them while it goes on and after it has ended.
        const auto pipes = std::make_shared<HostPipes>();
        const auto work = std::make_shared<SlowWork>(answers);
        const auto clock = std::make_shared<ManualClock>();
        RSkillServer::Run run(configuration(), work, pipes, 2.0, clock);
        pipes->write(initialize);
        (void)pipes->written(1);
        pipes->write(echoCall);
        // If the input ended before the call had started, there might be no call for the run to
        // wait for, and the checks would not be made.
        work->waitUntilRunning();
        pipes->endInput();

        if (answers) {
            // Asked at once, then after each grace period.
            clock->waitForSleeperUntil(clock->now() + Duration::seconds(2.0));
            EXPECT_EQ(work->checks(), 1);
            clock->advance(Duration::seconds(2.0));
            clock->waitForSleeperUntil(clock->now() + Duration::seconds(2.0));
            EXPECT_EQ(work->checks(), 2);
            EXPECT_TRUE(work->endings().empty());
            work->finish();
            run.wait();
            // Two messages: the answer to `initialize` and the one to the call, which was written
            // although the input had ended.
            const auto written = pipes->written();
            ASSERT_EQ(written.size(), 2u);
            EXPECT_NE(written[1].find(R"("text":"done")"), std::string::npos) << written[1];
            // The work is ended after its last answer too, and then with the full grace of 2 s.
            EXPECT_EQ(work->endings(), std::vector<double>{2.0});
        } else {
            run.wait();
            EXPECT_EQ(work->checks(), 1);
            EXPECT_EQ(pipes->written().size(), 1u) << "nothing answered once the work stopped answering";
            // A grace of 0: work that has stopped answering is not given time to end by itself.
            EXPECT_EQ(work->endings(), std::vector<double>{0.0});
        }
    }
}

// Ended from outside (SIGTERM) while a call runs: the work is ended with its grace, and nothing more is written.
TEST(RSkillServerRun, TerminatingEndsTheWorkAndAnswersNothingMore) {
    const auto pipes = std::make_shared<HostPipes>();
    const auto work = std::make_shared<SlowWork>(true);
    RSkillServer::Run run(configuration(), work, pipes, 2.0, std::make_shared<ManualClock>());
    pipes->write(initialize);
    (void)pipes->written(1);
    pipes->write(echoCall);
    work->waitUntilRunning();
    // `terminator` gives a callable, which is called here while the host's input is still open.
    run.terminator()();
    run.wait();
    EXPECT_EQ(pipes->written().size(), 1u);
    EXPECT_EQ(work->endings(), std::vector<double>{2.0});
    // Termination does not ask whether the work answers; the liveness check belongs to the host
    // going away.
    EXPECT_EQ(work->checks(), 0);
}

// The input ends with every call answered: the run ends at once, and the work still gets its grace to end.
TEST(RSkillServerRun, AnInputThatEndsAfterItsAnswersEndsTheRun) {
    const auto pipes = std::make_shared<HostPipes>();
    const auto work = std::make_shared<SlowWork>(true);
    // Finished beforehand, so the call is answered without blocking.
    work->finish();
    RSkillServer::Run run(configuration(), work, pipes, 2.0, std::make_shared<ManualClock>());
    pipes->write(initialize);
    pipes->write(echoCall);
    (void)pipes->written(2);
    // Comes after both answers were seen, so no call is running when the input ends.
    pipes->endInput();
    run.wait();
    EXPECT_EQ(work->endings(), std::vector<double>{2.0});
    EXPECT_EQ(work->checks(), 0) << "no call ran, so no work was asked about";
}

// A write to the host that fails is the host gone, though its input stays open: work that answers keeps its call,
// whose answer reaches nobody, and the run ends with it; work that stopped answering is ended at once.
TEST(RSkillServerRun, AFailedWriteEndsTheRunAsTheInputsEndDoes) {
    const std::string ping = R"({"jsonrpc":"2.0","id":2,"method":"ping"})";
    for (const bool answers : {true, false}) {
        SCOPED_TRACE(answers ? "work that answers" : "work that stopped answering");
        const auto pipes = std::make_shared<HostPipes>();
        const auto work = std::make_shared<SlowWork>(answers);
        const auto clock = std::make_shared<ManualClock>();
        RSkillServer::Run run(configuration(), work, pipes, 2.0, clock);
        pipes->write(initialize);
        (void)pipes->written(1);
        pipes->write(echoCall);
        work->waitUntilRunning();
        // Closed only after the answer to `initialize` was written and the call is running, which
        // leaves the ping's answer as the first write to fail.
        pipes->closeOutput();
        pipes->write(ping); // its answer is the write that fails

        if (answers) {
            clock->waitForSleeperUntil(clock->now() + Duration::seconds(2.0));
            // The clock is never advanced in this test, so the run stays in its first grace period
            // and makes a single check.
            EXPECT_EQ(work->checks(), 1);
            work->finish();
        }
        run.wait();
        EXPECT_EQ(work->checks(), 1);
        EXPECT_EQ(work->endings(), std::vector<double>{answers ? 2.0 : 0.0});
        // Just the answer to `initialize`: a failed `send` throws before it keeps the message.
        EXPECT_EQ(pipes->written().size(), 1u);
    }
}

// While the work is still starting its check may last long: the run still ends when the call is answered, or at
// once on `terminate`, and the check is cancelled.
TEST(RSkillServerRun, ACheckOfWorkStillStartingHoldsUpNeitherTheEndOfTheCallsNorTerminate) {
    for (const bool terminated : {false, true}) {
        SCOPED_TRACE(terminated ? "terminated" : "the call answered");
        const auto pipes = std::make_shared<HostPipes>();
        // Set to answer false, but only after its check is cancelled.
        const auto work = std::make_shared<SlowWork>(false, true);
        RSkillServer::Run run(configuration(), work, pipes, 2.0, std::make_shared<ManualClock>());
        pipes->write(initialize);
        (void)pipes->written(1);
        pipes->write(echoCall);
        work->waitUntilRunning();
        pipes->endInput();
        // Makes sure the check is already blocked when the call is answered or the run terminated;
        // otherwise there might be no check to cancel.
        work->waitForCheck();
        if (terminated) {
            run.terminate();
        } else {
            work->finish();
        }
        run.wait();
        EXPECT_EQ(work->cancelledChecks(), 1);
        // The full grace in both cases: the false that the cancelled check returns is not taken as
        // work that stopped answering, which would give 0.
        EXPECT_EQ(work->endings(), std::vector<double>{2.0});
        EXPECT_EQ(pipes->written().size(), terminated ? 1u : 2u);
    }
}

namespace {

/// Serves an input that ends at once, with a handler whose making started work that holds on until the exit
/// handlers have run, whatever cancels it.
[[noreturn]] void serveWithWorkHeldPastTheEnd() {
    // Reading from it gives end of file at once, so the server sees a host that has already closed
    // its input.
    const int nothing = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ::dup2(nothing, STDIN_FILENO);
    const auto makeHandler = [](std::optional<ValidationMode>) -> std::shared_ptr<const RSkillToolHandling> {
        Platform::Concurrency::Testing::WorkPastTheEnd::holdOn();
        (void)Platform::Concurrency::Task<void>::detached(
            [] { (void)Platform::Concurrency::Testing::WorkPastTheEnd::readOnceTheExitHandlersBegin(); });
        return std::make_shared<EchoHandling>();
    };
    // Must not return, as the function is declared `[[noreturn]]`. The wait of 100 ms is the "0.1
    // s" in the line the test expects.
    RSkillServer::main(
        configuration(), makeHandler, {}, [] { return std::string(); }, "rskill-test", {"--stdio"},
        std::chrono::milliseconds(100));
}

} // namespace

// Work still running when the wait for it ends would read what the exit handlers destroy: the process ends without
// them, with one line and the status it would have had.
TEST(RSkillServerMain, WorkRunningPastItsWaitEndsTheProcessWithoutItsExitHandlers) {
    // The threadsafe style runs the test binary anew for the child instead of going on from a bare
    // fork, which matters as this process has had threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Checks both the exit status and what the child wrote to stderr.
    EXPECT_EXIT(serveWithWorkHeldPastTheEnd(), testing::ExitedWithCode(0),
                "rskill-test: work still running after 0.1 s; ending without it\n");
}
