/*
 * Follows turn settings on their two-stage way into a model request: makeRoundContext fixes the
 * system prompt and its token estimate, then makeRequest joins that round with the messages and a
 * compactor. The fixture fills a registry with stub tools and owns a scripted compactor, whose
 * preset token count decides whether the compacted or the cropped messages go out. Because the
 * compactor also records what it receives, the tests can check the inputs handed over as well as
 * the finished request. Context window ratios and the summing of usage are checked apart from
 * this, without the fixture.
 */
#include <RuvoHarness/Engine/ContextWindowState.hpp>
#include <RuvoHarness/Engine/RequestAssembler.hpp>
#include <RuvoHarness/Engine/TokenEstimator.hpp>
#include <RuvoHarness/Model/HarnessPrompt.hpp>
#include <RuvoHarness/Tools/ToolRegistry.hpp>

#include "MessageFixtures.hpp"

#include <gtest/gtest.h>

namespace RuvoHarness {
namespace {

using Fixtures::assistant;
using Fixtures::text;
using Fixtures::user;

// Stub tool whose name and description both derive from one string, so tools with different names
// can be told apart in a request by their descriptions too.
class DescribedTool final : public BaseTool {
public:
    explicit DescribedTool(std::string name) : name_(std::move(name)) {}
    std::string name() const override { return name_; }
    std::string description() const override { return name_ + " things"; }
    JSONValue inputSchema() const override { return JSONValue::Object{{"type", "object"}}; }
    ToolOutcome execute(const JSONValue::Object&, const ToolExecutionContext&) const override {
        return ToolOutcome::success("", std::nullopt);
    }

private:
    std::string name_;
};

/// Answers compact and crop with what the test sets, and records what it was given.
class ScriptedCompactor final : public ConversationCompactor {
public:
    CompactorConfig config() const override { return configuration; }
    void setConfig(CompactorConfig config) override { configuration = std::move(config); }
    CompactionResult compact(const std::vector<ConversationMessage>& messages,
                             const CompactionContext& context) override {
        // Recorded by copy, so a later comparison sees the messages as they were when the call
        // came in.
        compacted.push_back(messages);
        contexts.push_back(context);
        // The second value is the token count that makeRequest weighs against the summarisation
        // threshold. It is whatever the test preset and has no relation to the messages passed in.
        return CompactionResult{0, compactTokens, {compactedMessage}, {}};
    }
    CompactionResult crop(const std::vector<ConversationMessage>& messages, const CompactionContext&) override {
        cropped.push_back(messages);
        return CompactionResult{0, 0, {croppedMessage}, {}};
    }

    // The 1000-token budget is the limit the tests probe with 999 and 1000. settings() hands this
    // same configuration to the turn, so changing a number here moves the point at which cropping
    // starts.
    CompactorConfig configuration{
        {true, TokenBudget::tokens(1000)}, TokenBudget::tokens(500), TokenBudget::tokens(100), 0.4, 400, 0, 2};
    std::int64_t compactTokens = 0;
    ConversationMessage compactedMessage = user(90, {text("compacted")});
    ConversationMessage croppedMessage = user(91, {text("cropped")});
    std::vector<std::vector<ConversationMessage>> compacted;
    std::vector<std::vector<ConversationMessage>> cropped;
    std::vector<CompactionContext> contexts;
};

class RequestAssemblerTests : public testing::Test {
protected:
    RequestAssemblerTests() {
        // Registered out of alphabetical order. The schema test compares against registry->list(),
        // so it holds whichever order the registry keeps.
        for (const char* name : {"Zeta", "Alpha", "ToolSearch", "Mid"}) {
            registry->registerTool(std::make_shared<DescribedTool>(name));
        }
    }

    // Reads the compactor's configuration at the moment of the call, so a test that changes it
    // must do so first.
    TurnSettings settings(std::optional<std::string> prompt) const {
        return TurnSettings{Model(ModelVendor::anthropic, "claude-x", 200000), std::move(prompt), 4096, 10,
                            compactor.configuration};
    }

    std::shared_ptr<ToolRegistry> registry = std::make_shared<ToolRegistry>();
    ScriptedCompactor compactor;
};

TEST_F(RequestAssemblerTests, ComposesTheSystemPromptFromItsThreeParts) {
    const std::string preamble(HarnessPrompt::systemPromptPreamble);
    DeferredToolsResolution searchable;
    searchable.isDeferringActive = true;
    searchable.searchableTools = {{"Later", "loads later"}};
    // Built by the same function the assembler's output is compared with, so the reminder's
    // wording can change without touching the cases.
    const std::string reminder = HarnessPrompt::deferredToolsSuffix(searchable.searchableTools);
    struct Case {
        bool preamble;
        std::optional<std::string> prompt;
        bool withSearchable;
        std::optional<std::string> expected;
    };
    // Parts are joined by one blank line, and an absent part leaves no separator behind: the
    // preamble with an empty prompt gives the preamble alone. A null and an empty prompt count the
    // same, and with nothing to join the result is null, not an empty string.
    const Case cases[] = {
        {false, std::nullopt, false, std::nullopt},
        {false, "", false, std::nullopt},
        {true, "", false, preamble},
        {false, std::nullopt, true, reminder},
        {false, "Be brief.", false, "Be brief."},
        {true, "Be brief.", true, preamble + "\n\nBe brief.\n\n" + reminder},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected.value_or("(none)"));
        const RequestAssembler assembler(registry, c.preamble);
        const auto round =
            assembler.makeRoundContext(settings(c.prompt), c.withSearchable ? searchable : DeferredToolsResolution{});
        EXPECT_EQ(round.systemPrompt, c.expected);
        // The estimate covers the joined text, separators included. Adding up estimates of the
        // single parts could differ through rounding.
        EXPECT_EQ(round.systemPromptTokens, c.expected ? TokenEstimator::estimate(*c.expected) : 0);
    }
}

TEST_F(RequestAssemblerTests, SendsCallableSchemasInRegistryOrderAndFitsTheMessages) {
    const RequestAssembler assembler(registry, false);
    DeferredToolsResolution partition;
    // Alpha and ToolSearch are registered but not callable, so they are left out. "Unregistered"
    // is callable but has no tool behind it, and is dropped without an error.
    partition.callableToolNames = {"Zeta", "Mid", "Unregistered"};
    const auto round = assembler.makeRoundContext(settings("Be brief."), partition);
    const std::vector messages{user(1, {text("hi")}), assistant(2, {text("hello")})};

    // One token below the threshold of 1000, so the compacted messages go out and crop is not
    // called.
    compactor.compactTokens = 999;
    const auto request = assembler.makeRequest(messages, round, compactor);
    std::vector<JSONValue> schemas;
    for (const auto& tool : registry->list()) {
        if (tool->name() == "Mid" || tool->name() == "Zeta") {
            schemas.push_back(tool->apiSchema());
        }
    }
    EXPECT_EQ(request.tools, schemas);
    EXPECT_EQ(request.messages, std::vector{compactor.compactedMessage});
    EXPECT_EQ(request.systemPrompt, "Be brief.");
    EXPECT_EQ(request.maxTokens, 4096);
    EXPECT_EQ(request.toolChoice, ToolChoice::auto_());
    EXPECT_EQ(request.model, round.settings.model);
    // One request compacts once. The index into contexts below relies on this.
    ASSERT_EQ(compactor.contexts.size(), 1U);
    EXPECT_EQ(compactor.contexts[0].systemPromptTokens, round.systemPromptTokens);
    EXPECT_EQ(compactor.contexts[0].maxTokens, 4096);
    EXPECT_EQ(compactor.contexts[0].compactionPromptTokens, 0);
    EXPECT_TRUE(compactor.cropped.empty());

    // Reaching the summarisation threshold exactly crops the messages as given, not the pruned ones.
    compactor.compactTokens = 1000;
    const auto cropped = assembler.makeRequest(messages, round, compactor);
    EXPECT_EQ(cropped.messages, std::vector{compactor.croppedMessage});
    ASSERT_EQ(compactor.cropped.size(), 1U);
    EXPECT_EQ(compactor.cropped[0], messages);

    // An empty partition names no callable tool, so the request carries no schemas although four
    // tools are registered.
    EXPECT_TRUE(assembler.makeRequest(messages, assembler.makeRoundContext(settings(std::nullopt), {}), compactor)
                    .tools.empty());
}

TEST(ContextWindowStateTests, RatiosNeverDivideByZero) {
    // With a window and a threshold of 0 the used tokens come back undivided, as if the divisor
    // were 1: 120 gives 120.0 and not infinity.
    const ContextWindowState zero{120, 0, 0, {}, 3};
    EXPECT_EQ(zero.ratioToThreshold(), 120.0);
    EXPECT_EQ(zero.ratioToContextWindow(), 120.0);
    // Here 50 of a threshold of 100 gives 0.5, and 50 of a window of 200 gives 0.25.
    const ContextWindowState half{50, 200, 100, {}, 3};
    EXPECT_EQ(half.ratioToThreshold(), 0.5);
    EXPECT_EQ(half.ratioToContextWindow(), 0.25);

    // Usage is summed field by field from a zero start, so the first field ends at 1 + 10 = 11 and
    // the last at 5 + 50 = 55.
    CostTracker tracker;
    tracker.record(UsageSnapshot{1, 2, 3, 4, 5});
    tracker.record(UsageSnapshot{10, 20, 30, 40, 50});
    EXPECT_EQ(tracker.total, (UsageSnapshot{11, 22, 33, 44, 55}));
}

} // namespace
} // namespace RuvoHarness
