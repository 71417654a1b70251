#include <Platform/SkillServer/RSkillServer.hpp>

#include <Platform/MCP/InMemoryTransport.hpp>

#include <Platform/Foundation/JSONReader.hpp>
#include <Platform/Foundation/JSONWriter.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>

using namespace Platform::SkillServer;
using Platform::Foundation::JSONObject;
using Platform::Foundation::JSONReader;
using Platform::Foundation::JSONValue;
using Platform::Foundation::JSONWriter;

namespace {

/// Answers with what it was given: the arguments, and the answer to its question when it could ask one.
class EchoHandling final : public RSkillToolHandling {
public:
    ToolCallOutcome handle(const std::string& toolName, std::string_view arguments,
                           const ToolCallContext& context) const override {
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
        std::string answer = "no prompt";
        if (context.prompt) {
            const auto reply = context.confirm("Title", "Message", "Yes", "No");
            answer = !reply                                   ? "none"
                     : *reply == ConfirmationAnswer::allowed  ? "allowed"
                     : *reply == ConfirmationAnswer::declined ? "declined"
                                                              : "cancelled";
        }
        if (toolName == "fail") {
            return {"[boom] failed", R"({"code":"boom"})", true};
        }
        return {answer, std::string(R"({"arguments":)") + std::string(arguments) + "}", false};
    }
    std::pair<int, int> handlingVersion() const override { return {1, 0}; }
};

Platform::RSkillManifest::Manifest::ToolDeclaration declaration(std::string name) {
    Platform::RSkillManifest::Manifest::ToolDeclaration tool;
    tool.name = std::move(name);
    tool.title = "Title of " + tool.name;
    tool.description = "d";
    tool.inputSchema = JSONObject{{"type", "object"}};
    tool.outputSchema = JSONObject{{"type", "object"}};
    Platform::RSkillManifest::ToolAnnotations hints;
    hints.readOnlyHint = true;
    tool.annotations = hints;
    return tool;
}

RSkillServer::Configuration configuration() {
    RSkillServer::Configuration result;
    result.manifest.identifier = "com.example.host.RSkill";
    result.manifest.tools = {declaration("echo"), declaration("fail")};
    result.errorOutcome = [](const std::string& code, const std::string& message) {
        return ToolCallOutcome{"[" + code + "] " + message, R"({"code":")" + code + R"("})", true};
    };
    return result;
}

/// A client on the other end of an in-memory connection that answers elicitations with `action`.
class Session {
public:
    explicit Session(bool elicitation, std::string action = "accept") : action_(std::move(action)) {
        auto [client, server] = Platform::MCP::InMemoryTransport::makeConnectedPair();
        client_ = client;
        messages_.emplace(client_->messages().makeIterator());
        server_ = RSkillServer::serve(configuration(), std::make_shared<EchoHandling>(), server);
        send(std::string(R"({"jsonrpc":"2.0","id":0,"method":"initialize","params":{"capabilities":)") +
             (elicitation ? R"({"elicitation":{}})" : "{}") + "}}");
        (void)next();
    }
    ~Session() { server_->stop(); }

    void send(const std::string& text) { client_->send(text); }
    JSONValue next() { return JSONReader::read(messages_->next().value()); }

    /// Sends a request and collects what arrives until its answer, answering the server's requests on the way.
    JSONValue request(const std::string& method, const std::string& params, std::vector<JSONValue>* notes = nullptr) {
        send(R"({"jsonrpc":"2.0","id":"r","method":")" + method + R"(","params":)" + params + "}");
        while (true) {
            JSONValue message = next();
            const JSONObject& object = *message.objectValue();
            if (object.contains("result") || object.contains("error")) {
                return message;
            }
            if (object.contains("id")) {
                prompts.push_back(*object.find("params"));
                const std::string id = JSONWriter::write(*object.find("id"));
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
    std::unique_ptr<Platform::MCP::Server> server_;
};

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

TEST(RSkillServerTests, ElicitationAnswersBecomeConfirmationAnswers) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"accept", "allowed"}, {"decline", "declined"}, {"cancel", "cancelled"}, {"error", "none"}, {"odd", "none"}};
    for (const auto& [action, answer] : cases) {
        Session session(true, action);
        const auto result = resultOf(session.request("tools/call", R"({"name":"echo"})"));
        EXPECT_EQ(*result.objectValue()->find("content"),
                  JSONReader::read(R"([{"type":"text","text":")" + answer + R"("}])"))
            << action;
        ASSERT_EQ(session.prompts.size(), 1U);
        EXPECT_EQ(session.prompts.front(), JSONReader::read(R"({"message":"Title\n\nMessage",)"
                                                            R"("requestedSchema":{"type":"object","properties":{}}})"));
    }
}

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
    const auto folder = std::filesystem::temp_directory_path() / ("rskill-bundle-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const auto noError = [](const std::string&, const std::string&) { return ToolCallOutcome{}; };
    EXPECT_THROW((void)RSkillServer::Configuration::bundled(Platform::Foundation::Bundle(folder), {}, noError),
                 RSkillServer::ConfigurationError);
    std::ofstream(folder / "manifest.json") << R"({"identifier":"x"})";
    try {
        (void)RSkillServer::Configuration::bundled(Platform::Foundation::Bundle(folder), {}, noError);
        FAIL();
    } catch (const RSkillServer::ConfigurationError& error) {
        EXPECT_NE(error.description().find("is not a manifest"), std::string::npos);
    }
    std::ofstream(folder / "manifest.json")
        << R"({"identifier":"x","hostAppBundleIdentifier":"h","teamIdentifier":"t","tools":[]})";
    EXPECT_EQ(
        RSkillServer::Configuration::bundled(Platform::Foundation::Bundle(folder), {}, noError).manifest.identifier,
        "x");
    std::filesystem::remove_all(folder);
    EXPECT_TRUE(RSkillServer::isValidationRun("1"));
    EXPECT_FALSE(RSkillServer::isValidationRun("true"));
    EXPECT_FALSE(RSkillServer::isValidationRun(nullptr));
}

} // namespace
