/*
 * Drives two small tools through the path a model's tool call takes: arguments and a context go
 * into execute, an outcome comes out, and a result block wraps it under the call's identifier.
 * Fixture holds the session, signal, registry and user and hands them to each context it builds,
 * so a test can act on them beforehand or inspect them afterwards. Other tests pin the tool names
 * and argument keys, the schema given to the model, the null checks of a batch context, the state
 * a per-call context shares with it, and the verdicts of a permission gate.
 */
#include <RuvoHarness/Engine/ToolConcurrencyConfig.hpp>
#include <RuvoHarness/Model/PermissionDecision.hpp>
#include <RuvoHarness/Model/TextBlock.hpp>
#include <RuvoHarness/Model/ToolPermissionGate.hpp>
#include <RuvoHarness/Model/ToolResultBlock.hpp>
#include <RuvoHarness/Model/UserInteractionDelegate.hpp>
#include <RuvoHarness/Model/UserInteractionError.hpp>
#include <RuvoHarness/Tools/BaseTool.hpp>
#include <RuvoHarness/Tools/InternalToolArgument.hpp>
#include <RuvoHarness/Tools/InternalToolName.hpp>
#include <RuvoHarness/Tools/InterruptionSignal.hpp>
#include <RuvoHarness/Tools/ToolExecutionContext.hpp>
#include <RuvoHarness/Tools/ToolInvocation.hpp>
#include <RuvoHarness/Tools/ToolProviding.hpp>
#include <RuvoHarness/Tools/ToolSessionState.hpp>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace RuvoHarness {
namespace {

using Platform::Foundation::URL;

/// Reads a file after asking the user, the way the harness tools use their context: it resolves against the
/// working directory, records what it read, stops when interrupted and reports expected failures as outcomes.
class ConfirmedReadTool final : public BaseTool {
public:
    std::string name() const override { return std::string(InternalToolName::read); }
    std::string description() const override { return "Reads a file once the user agrees."; }
    JSONValue inputSchema() const override {
        return JSONValue::Object{
            {"type", "object"},
            {"properties", JSONValue::Object{{"file_path", JSONValue::Object{{"type", "string"}}}}},
            {"required", JSONValue::Array{"file_path"}},
        };
    }
    // The answer does not depend on the arguments, so the gate can let this tool through even for
    // an empty call.
    bool isReadOnly(const JSONValue::Object&) const override { return true; }

    ToolOutcome execute(const JSONValue::Object& arguments, const ToolExecutionContext& context) const override {
        const auto argument = arguments.find(std::string(InternalToolArgument::filePath));
        // A missing key and a value that is not a string both end as a null pointer, so one check
        // covers the two and execute reports a validation failure instead of throwing.
        const std::string* relative = argument == arguments.end() ? nullptr : argument->second.ifString();
        if (!relative) {
            return ToolOutcome::failure(ToolResultFailure::Kind::validationFailure, "file_path is required", true,
                                        std::nullopt);
        }
        // Checked before the question is asked, so an interrupted call does not prompt the user.
        // The outcome carries no results, which is why the block made from it has empty content.
        if (context.interruptionSignal().isInterrupted()) {
            return ToolOutcome{ToolOutcome::Status::cancelled(), {}, std::nullopt};
        }
        // The delegate may be null when nobody can answer. This has to come before the askUser
        // call, which goes through the pointer.
        if (!context.userDelegate()) {
            return ToolOutcome::failure(ToolResultFailure::Kind::permissionDenied,
                                        UserInteractionError::noDelegateAvailable().description(), false, std::nullopt);
        }
        const UserAnswer answer =
            context.userDelegate()->askUser("Read " + *relative + "?", AskUserOptions::confirmation(), std::nullopt);
        // Only an explicit yes passes. A confirmed(false) ends here, and so does an answer of
        // another kind, such as free text.
        if (answer != UserAnswer::confirmed(true)) {
            return ToolOutcome::failure(ToolResultFailure::Kind::permissionDenied, "The user declined.", false,
                                        std::nullopt);
        }
        // The read is recorded only after all the early returns, so a refused, invalid or
        // interrupted call leaves no trace in the session. With "/work/project" and "notes.txt"
        // the recorded path is "/work/project/notes.txt".
        const std::string path = context.cwd().appendingPathComponent(*relative).path();
        context.session().recordRead(path);
        return ToolOutcome::success(
            {ToolResult::text("contents of " + path),
             ToolResult::json({{"session", context.sessionID()},
                               {"messages", static_cast<int>(context.conversation().size())},
                               {"tools", static_cast<int>(context.toolRegistry().list().size())}})},
            JSONValue::Object{{"model", context.model().wireModelID().rawValue}});
    }
};

/// A tool that leaves the defaults alone.
class PlainTool final : public BaseTool {
public:
    // isReadOnly is not overridden here, so the gate sees the base class default, which counts the
    // tool as mutating.
    std::string name() const override { return "Plain"; }
    std::string description() const override { return "Does nothing."; }
    JSONValue inputSchema() const override { return JSONValue::Object{{"type", "object"}}; }
    ToolOutcome execute(const JSONValue::Object&, const ToolExecutionContext&) const override {
        return ToolOutcome::success("done", std::nullopt);
    }
};

// Holds tools by name in a sorted map. Listing therefore follows the names, not the order of
// construction, and a second tool with a name already present is dropped by emplace.
class MapRegistry final : public ToolProviding {
public:
    explicit MapRegistry(std::vector<std::shared_ptr<const BaseTool>> tools) {
        for (auto& tool : tools) {
            // The std::move is only a cast at this point, and the name is returned as its own
            // string, so asking the tool for its name in the same call is fine.
            tools_.emplace(tool->name(), std::move(tool));
        }
    }
    // Returns null for an unknown name, which apiSchemas relies on to skip it.
    std::shared_ptr<const BaseTool> get(const std::string& name) override {
        const auto found = tools_.find(name);
        return found == tools_.end() ? nullptr : found->second;
    }
    std::vector<std::shared_ptr<const BaseTool>> list() override {
        std::vector<std::shared_ptr<const BaseTool>> all;
        for (const auto& [name, tool] : tools_) {
            all.push_back(tool);
        }
        return all;
    }
    // Keeps the order of the requested names but leaves out unknown ones, so the result can be
    // shorter than the request and must not be matched up by index.
    std::vector<JSONValue> apiSchemas(const std::vector<std::string>& names) override {
        std::vector<JSONValue> schemas;
        for (const auto& name : names) {
            if (auto tool = get(name)) {
                schemas.push_back(tool->apiSchema());
            }
        }
        return schemas;
    }
    std::vector<std::string> search(const std::vector<std::string>&) override { return {}; }

private:
    std::map<std::string, std::shared_ptr<const BaseTool>> tools_;
};

// Gives the same prepared answer to each question and keeps the questions, so a test can check the
// exact wording afterwards. The expectation on the options runs inside the tool's call and fails
// the running test if the tool asks for anything but a confirmation.
class ConfirmingUser final : public UserInteractionDelegate {
public:
    explicit ConfirmingUser(UserAnswer answer) : answer_(std::move(answer)) {}
    // Denies outright, so a tool call that came to depend on this prompt would show up as a
    // refusal; the tools here ask through askUser.
    PromptDecision promptForPermission(const ToolInvocation&) override { return PromptDecision::deny; }
    UserAnswer askUser(const std::string& question, const AskUserOptions& options,
                       const std::optional<std::string>&) override {
        questions.push_back(question);
        EXPECT_EQ(options, AskUserOptions::confirmation());
        return answer_;
    }
    std::vector<std::string> questions;

private:
    UserAnswer answer_;
};

/// Lets read-only calls through and refuses the rest, as a cautious gate would.
class ReadOnlyGate final : public ToolPermissionGate {
public:
    // The arguments are passed along because a tool may be read-only for some calls and not for
    // others; the gate itself knows no tool by name.
    PermissionDecision decide(const ToolInvocation& invocation, const ToolExecutionContext&) override {
        return invocation.tool->isReadOnly(invocation.arguments)
                   ? PermissionDecision::allow(PermissionDecision::Reason::allowedAsReadOnly)
                   : PermissionDecision::deny(PermissionDecision::Reason::confirmationRequired);
    }
};

// Owns the objects that contexts share. The registry's initializer uses read and plain, so those
// two must stay declared before it: members are initialized in order of declaration.
struct Fixture {
    std::shared_ptr<const BaseTool> read = std::make_shared<ConfirmedReadTool>();
    std::shared_ptr<const BaseTool> plain = std::make_shared<PlainTool>();
    std::shared_ptr<ToolSessionState> session = std::make_shared<ToolSessionState>();
    std::shared_ptr<InterruptionSignal> signal = std::make_shared<InterruptionSignal>();
    std::shared_ptr<MapRegistry> registry = std::make_shared<MapRegistry>(std::vector{read, plain});
    std::shared_ptr<ConfirmingUser> user;

    // Passing nullopt leaves user null, which gives a context without a delegate; the default is a
    // user who agrees.
    explicit Fixture(std::optional<UserAnswer> answer = UserAnswer::confirmed(true)) {
        if (answer) {
            user = std::make_shared<ConfirmingUser>(*answer);
        }
    }

    // Each call builds a new context around the same shared objects. A signal raised or a file
    // recorded through one context is thus visible in the fixture and in the others. The
    // conversation holds one message, which the tool reports as "messages":1.
    ToolExecutionContext context() const {
        return ToolExecutionContext(
            URL::fileURL("/work/project", true), "session-1", Model(ModelVendor::anthropic, "claude-x", 200000),
            session, {ConversationMessage(ConversationMessage::Role::user, {TextBlock{"read it"}})}, user, signal,
            registry, nullptr, std::make_shared<const ToolConcurrencyConfig>(ToolConcurrencyConfig::defaultConfig()));
    }
};

// The model calls tools by these exact names and sends these exact keys.
TEST(BaseToolTests, BuiltInToolNamesAndSharedArgumentKeys) {
    const std::vector<std::pair<std::string_view, std::string_view>> texts = {
        {InternalToolName::agent, "Agent"},
        {InternalToolName::askUser, "AskUser"},
        {InternalToolName::bash, "Bash"},
        {InternalToolName::edit, "Edit"},
        {InternalToolName::glob, "Glob"},
        {InternalToolName::grep, "Grep"},
        {InternalToolName::read, "Read"},
        {InternalToolName::skill, "Skill"},
        {InternalToolName::toolSearch, "ToolSearch"},
        {InternalToolName::viewImage, "ViewImage"},
        {InternalToolName::webFetch, "WebFetch"},
        {InternalToolName::webSearch, "WebSearch"},
        {InternalToolName::write, "Write"},
        {InternalToolName::memoryDelete, "MemoryDelete"},
        {InternalToolName::memorySave, "MemorySave"},
        {InternalToolName::memorySearch, "MemorySearch"},
        {InternalToolName::memoryUpdate, "MemoryUpdate"},
        {InternalToolName::memoryUpdateMemoryMd, "MemoryUpdateMemoryMd"},
        {InternalToolArgument::command, "command"},
        {InternalToolArgument::filePath, "file_path"},
        {InternalToolArgument::path, "path"},
        {InternalToolArgument::url, "url"},
    };
    // Both sides are string views, so this compares characters rather than pointers.
    for (const auto& [constant, text] : texts) {
        EXPECT_EQ(constant, text);
    }
}

TEST(BaseToolTests, APISchemaHoldsNameDescriptionAndTheSchemaUnchanged) {
    const ConfirmedReadTool tool;
    // The whole object is compared, so an additional key would fail the test as much as a missing
    // one.
    EXPECT_EQ(tool.apiSchema(), JSONValue(JSONValue::Object{
                                    {"name", "Read"},
                                    {"description", "Reads a file once the user agrees."},
                                    {"input_schema", tool.inputSchema()},
                                }));
    // The default must stay false with and without arguments: a new tool that says nothing about
    // itself is then treated as one that changes things.
    EXPECT_FALSE(PlainTool().isReadOnly({}));
    EXPECT_FALSE(PlainTool().isReadOnly({{"file_path", "a"}}));
    EXPECT_TRUE(tool.isReadOnly({}));
}

TEST(BaseToolTests, AToolRunsWithItsContextAndItsOutcomeBecomesAToolResult) {
    const Fixture fixture;
    const ToolExecutionContext context = fixture.context();

    const ToolOutcome outcome = fixture.read->execute({{"file_path", "notes.txt"}}, context);
    // The block takes over the outcome's status and metadata and flattens its parts into text.
    const ToolResultBlock result("toolu_1", outcome);

    EXPECT_EQ(result.toolUseId, "toolu_1");
    EXPECT_EQ(result.status, ToolResultBlock::Status::success());
    // The text part and the JSON part are joined by a newline. The JSON keys come out sorted,
    // although the tool wrote session first. The counts are one message in the conversation and
    // two tools in the registry.
    EXPECT_EQ(result.content(),
              "contents of /work/project/notes.txt\n{\"messages\":1,\"session\":\"session-1\",\"tools\":2}");
    EXPECT_EQ(result.metadata, (JSONValue::Object{{"model", "claude-x"}}));
    EXPECT_TRUE(fixture.session->hasRead("/work/project/notes.txt"));
    EXPECT_EQ(fixture.user->questions, std::vector<std::string>{"Read notes.txt?"});
}

TEST(BaseToolTests, ExpectedFailuresAndInterruptionsBecomeFailedResults) {
    struct Case {
        std::string name;
        std::optional<UserAnswer> answer;
        bool interrupted;
        JSONValue::Object arguments;
        ToolResultBlock::Status status;
        std::string content;
    };
    // For a failure the block's content is the failure's message, so that text appears twice in a
    // row; a cancelled call has none. The missing argument is the one failure flagged true, the
    // two permission refusals are flagged false.
    const Case cases[] = {
        {"missing argument",
         UserAnswer::confirmed(true),
         false,
         {},
         ToolResultBlock::Status::failure({ToolResultFailure::Kind::validationFailure, "file_path is required", true}),
         "file_path is required"},
        {"declined",
         UserAnswer::confirmed(false),
         false,
         {{"file_path", "a"}},
         ToolResultBlock::Status::failure({ToolResultFailure::Kind::permissionDenied, "The user declined.", false}),
         "The user declined."},
        {"nobody to ask",
         std::nullopt,
         false,
         {{"file_path", "a"}},
         ToolResultBlock::Status::failure(
             {ToolResultFailure::Kind::permissionDenied, "No user interaction delegate is available", false}),
         "No user interaction delegate is available"},
        {"interrupted",
         UserAnswer::confirmed(true),
         true,
         {{"file_path", "a"}},
         ToolResultBlock::Status::cancelled(),
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each row, because a raised signal or a recorded read would otherwise
        // carry over into the next one.
        const Fixture fixture(c.answer);
        if (c.interrupted) {
            // The fixture is const, but the pointer leads to a mutable signal, so it can still be
            // raised. It must happen before execute, which looks at the signal once, before asking
            // the user.
            fixture.signal->raise(false);
        }
        const ToolResultBlock result("toolu_2", fixture.read->execute(c.arguments, fixture.context()));
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.content(), c.content);
        // This is the path "a" would resolve to, so a read recorded too early in execute would be
        // caught here.
        EXPECT_FALSE(fixture.session->hasRead("/work/project/a"));
    }
}

TEST(BaseToolTests, PerCallContextSharesTheBatchContextsState) {
    const Fixture fixture;
    const ToolExecutionContext batch = fixture.context();
    const ToolExecutionContext call(batch, nullptr);

    EXPECT_EQ(call.cwd(), URL::fileURL("/work/project", true));
    EXPECT_EQ(call.sessionID(), "session-1");
    EXPECT_EQ(call.model(), batch.model());
    // Addresses are compared, here and below, because equal copies would not do: a per-call
    // context has to reach the very objects of its batch.
    EXPECT_EQ(&call.conversation(), &batch.conversation());
    EXPECT_EQ(&call.session(), fixture.session.get());
    EXPECT_EQ(&call.interruptionSignal(), fixture.signal.get());
    EXPECT_EQ(&call.toolRegistry(), fixture.registry.get());
    EXPECT_EQ(call.userDelegate(), fixture.user);
    EXPECT_EQ(call.deferredToolsConfig(), nullptr);
    EXPECT_EQ(batch.progressReporter(), nullptr);

    // Raised after the per-call context was made. The call sees it only because it refers to the
    // live signal instead of a state taken at construction.
    fixture.signal->raise(true);
    EXPECT_TRUE(call.interruptionSignal().isForce());
}

TEST(BaseToolTests, ABatchContextRefusesANullForWhatItNeeds) {
    const Fixture fixture;
    const auto config = std::make_shared<const ToolConcurrencyConfig>(ToolConcurrencyConfig::defaultConfig());
    // Leaves the four required pointers to the caller, while the conversation is empty and the
    // delegate null in each call. The last expectation, which succeeds, thereby also shows that
    // those two may be absent.
    auto make = [&](std::shared_ptr<ToolSessionState> session, std::shared_ptr<InterruptionSignal> signal,
                    std::shared_ptr<ToolProviding> registry, std::shared_ptr<const ToolConcurrencyConfig> limits) {
        return ToolExecutionContext(URL::fileURL("/work/project", true), "s", Model(ModelVendor::anthropic, "m", 1),
                                    std::move(session), {}, nullptr, std::move(signal), std::move(registry), nullptr,
                                    std::move(limits));
    };
    // Each line nulls exactly one argument, so a throw can be put down to that argument.
    EXPECT_THROW((void)make(nullptr, fixture.signal, fixture.registry, config), std::invalid_argument);
    EXPECT_THROW((void)make(fixture.session, nullptr, fixture.registry, config), std::invalid_argument);
    EXPECT_THROW((void)make(fixture.session, fixture.signal, nullptr, config), std::invalid_argument);
    EXPECT_THROW((void)make(fixture.session, fixture.signal, fixture.registry, nullptr), std::invalid_argument);
    // The counterpart with nothing missing: without it, a constructor that threw for another
    // reason would pass the four checks above.
    EXPECT_EQ(make(fixture.session, fixture.signal, fixture.registry, config).toolConcurrencyConfig(), *config);
}

TEST(BaseToolTests, TheGateJudgesTheInvocationsToolAndArguments) {
    const Fixture fixture;
    ReadOnlyGate gate;
    const auto context = fixture.context();
    // The gate answers with reason constants and the expected values are built from text, so this
    // also pins the wording behind each reason.
    EXPECT_EQ(gate.decide(ToolInvocation{fixture.read, {{"file_path", "a"}}}, context),
              PermissionDecision::allow("read-only tools are allowed"));
    EXPECT_EQ(gate.decide(ToolInvocation{fixture.registry->get("Plain"), {}}, context),
              PermissionDecision::deny("Mutating tools require user confirmation"));
    // "Missing" is not registered and is skipped, leaving one schema for two names.
    EXPECT_EQ(fixture.registry->apiSchemas({"Plain", "Missing"}), std::vector<JSONValue>{fixture.plain->apiSchema()});
}

} // namespace
} // namespace RuvoHarness
