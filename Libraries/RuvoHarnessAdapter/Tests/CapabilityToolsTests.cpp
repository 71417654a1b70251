/*
 * Checks how Sparrowick capabilities and MCP tool registrations behave as harness tools: their
 * names, whether they count as read-only, the outcome a response turns into, and how JSON passes
 * between the value types. A call goes from a tool's execute to a canned MCP response or to
 * FakeInvoker, which records the invocation for the test to inspect. Card tools add two side
 * paths: a queued request appended to a successful outcome, and a one-row browse that reads the
 * card's selection. The cancellation test holds its base call on a semaphore and needs its latches
 * passed in order.
 */
#include "ToolTestSupport.hpp"

#include <RuvoHarnessAdapter/Tools/CapabilityTool.hpp>
#include <RuvoHarnessAdapter/Tools/HarnessJSONConversion.hpp>
#include <RuvoHarnessAdapter/Tools/PromptlyCancellableTool.hpp>
#include <RuvoHarnessAdapter/Tools/SparrowickTools.hpp>
#include <RuvoHarnessAdapter/Tools/ToolOutcomeMetadata.hpp>

#include <AgentAbilitiesCore/Catalog/CapabilityResult.hpp>
#include <AgentAbilitiesCore/Outputs/CapabilityPayload.hpp>
#include <AgentAbilitiesCore/Outputs/CleanupToolOutput.hpp>
#include <RuvoHarness/Model/SharedJSONCoders.hpp>

#include <Platform/Concurrency/CancellationError.hpp>
#include <Platform/Concurrency/Task.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <mutex>
#include <semaphore>
#include <stdexcept>

namespace {

using namespace AgentAbilitiesCore;
using namespace RuvoHarnessAdapter;
using MCPHostService::MCPJSONObject;
using MCPHostService::MCPJSONValue;
using MCPHostService::MCPToolCall;
using MCPHostService::MCPToolRegistration;
using MCPHostService::MCPToolResponse;
using Platform::Concurrency::CancellationError;
using Platform::Concurrency::Task;
using RuvoHarness::JSONValue;
using RuvoHarness::ToolOutcome;
using RuvoHarness::ToolResult;
using RuvoHarness::ToolResultFailure;
using RuvoHarnessAdapterTests::toolContext;
namespace Foundation = Platform::Foundation;

// Parsing goes through the harness's own default decoder, so expected values have the same number
// kinds and key handling as values the harness would decode itself.
JSONValue json(std::string_view text) {
    return RuvoHarness::defaultJSONDecoder().decode<JSONValue>(text);
}
JSONValue::Object object(std::string_view text) {
    // The text must hold a JSON object at its top level, since the result of ifObject is
    // dereferenced without a check.
    return *json(text).ifObject();
}

// Stands in for the capability host: whatever is asked, it answers with the one result given at
// construction. What matters to the tests is the recorded list, which shows how many invocations
// arrived and with which id, caller, arguments and request ID.
class FakeInvoker final : public CapabilityInvoking {
public:
    explicit FakeInvoker(CapabilityResult result) : result_(std::move(result)) {}
    CapabilityResult invoke(const CapabilityInvocation& invocation, Progress) override {
        // The invocation may arrive on a thread other than the test's, so the append takes the
        // same lock as the read in invocations().
        const std::lock_guard lock(mutex_);
        invocations_.push_back(invocation);
        return result_;
    }
    std::vector<CapabilityInvocation> invocations() const {
        const std::lock_guard lock(mutex_);
        // Returns a copy made under the lock, so a test can index it without holding the mutex; a
        // later call does not show up in a copy taken earlier.
        return invocations_;
    }

private:
    const CapabilityResult result_;
    mutable std::mutex mutex_;
    std::vector<CapabilityInvocation> invocations_; // guarded by mutex_
};

// Builds a catalog entry in which id, effect, traits and summary vary; the empty input schema, the
// scan result kind and both flags are the same for all callers.
CapabilityDescriptor descriptor(const std::string& id, CapabilityEffect effect, std::unordered_set<ToolTrait> traits,
                                std::string summary = "") {
    // The id must be one that CapabilityID::make accepts, because its result is dereferenced
    // unchecked. An empty summary becomes a sentence made from the id: "scan_junk" gives "Does
    // scan_junk.", which the registration test expects behind the "[sparrowick] " prefix.
    return CapabilityDescriptor{*CapabilityID::make(id),    summary.empty() ? "Does " + id + "." : summary,
                                CapabilitySchema::empty,    effect,
                                ResultSchemaV2::Kind::scan, true,
                                std::move(traits),          true};
}

// A plain text success. It also serves as the payload of the wrong type for the card selection
// read, which expects a cleanup document.
CapabilityResult message(std::string text) {
    return CapabilityResult::success(CapabilityPayload::message(std::move(text)));
}

/// A tool over a registration that answers every call with `response`, declaring "scan_id" and "filter".
std::shared_ptr<const CapabilityTool> answering(MCPToolResponse response, bool readOnly = false,
                                                bool destructive = false, std::string description = "Scans.") {
    // Both properties have empty schemas because just their names matter here: they decide which
    // argument keys the outcome metadata may list.
    const MCPJSONValue schema(MCPJSONObject{
        {"type", "object"}, {"properties", MCPJSONObject{{"scan_id", MCPJSONObject{}}, {"filter", MCPJSONObject{}}}}});
    // The handler captures its own copy of the response, so the tool can be called repeatedly and
    // after the caller's argument is gone. The tool gets no traits.
    return std::make_shared<const CapabilityTool>(
        MCPToolRegistration("scan_junk", std::move(description), schema, readOnly, destructive,
                            [response](const MCPToolCall&) { return response; }),
        std::unordered_set<ToolTrait>{}, std::nullopt);
}

// Follows a catalog through registration to a call: the returned names, what the registry holds
// under them, and the invocation that reaches the invoker.
TEST(CapabilityTools, RegisteringGivesTheSortedFullNamesAndDescribesEachTool) {
    const auto invoker = std::make_shared<FakeInvoker>(message("done"));
    // The catalog lists scan_junk before clean_up, the reverse of the expected names, so the
    // comparison below fails if registerTools returns catalog order instead of sorting.
    const SparrowickTools tools(
        invoker, CapabilityCatalog(
                     {8, 0}, {descriptor("scan_junk", CapabilityEffect::scans, {ToolTrait::producesCardResults}),
                              descriptor("clean_up", CapabilityEffect::moves, {ToolTrait::showsConfirmationCard})}));
    RuvoHarness::ToolRegistry registry;
    EXPECT_EQ(tools.registerTools(registry),
              (std::vector<std::string>{"mcp_sparrowick_clean_up", "mcp_sparrowick_scan_junk"}));
    const auto junk = registry.get("mcp_sparrowick_scan_junk");
    // Stops the test here on a failed lookup, as the lines below dereference the pointer.
    ASSERT_NE(junk, nullptr);
    EXPECT_EQ(junk->description(), "[sparrowick] Does scan_junk.");
    // The registry has to hold the cancellable wrapper; a bare tool under this name would make the
    // cast give null.
    EXPECT_NE(dynamic_cast<const PromptlyCancellableTool*>(junk.get()), nullptr);
    // A cast to a reference throws std::bad_cast when the tool carries no traits, which fails the
    // test without a separate null check.
    EXPECT_EQ(dynamic_cast<const ToolTraitCarrying&>(*junk).traits(),
              std::unordered_set<ToolTrait>{ToolTrait::producesCardResults});
    EXPECT_EQ(junk->inputSchema(), harnessJSONValue(tools.tools()[1]->registration().inputSchema()));

    // Empty arguments are enough because the descriptor's schema is empty. The call must reach the
    // invoker exactly once and name the in-app assistant as its caller.
    const auto outcome = junk->execute({}, toolContext());
    EXPECT_EQ(outcome.status, ToolOutcome::Status::success());
    ASSERT_EQ(invoker->invocations().size(), 1u);
    EXPECT_EQ(invoker->invocations()[0].caller, CapabilityCaller::inAppAssistant);

    // An empty catalog is valid input: registering gives an empty name list and leaves the
    // registry without tools.
    RuvoHarness::ToolRegistry empty;
    EXPECT_TRUE(SparrowickTools(invoker, CapabilityCatalog({8, 0}, {})).registerTools(empty).empty());
    EXPECT_EQ(empty.toolCount(), 0u);
}

// Covers the read-only decision twice, first from the two MCP hints and then from a capability's
// effect.
TEST(CapabilityTools, OnlyAReadOnlyHintWithoutADestructiveOneIsReadOnly) {
    // The arguments are, in order, text, structured content, the error flag, the code and the
    // display text. The response plays no part here, as isReadOnly is asked without executing the
    // tool.
    const MCPToolResponse done("", std::nullopt, false, std::nullopt, std::nullopt);
    EXPECT_TRUE(answering(done, true, false)->isReadOnly({}));
    // The destructive hint wins: a registration with both hints set is not treated as read-only.
    EXPECT_FALSE(answering(done, true, true)->isReadOnly({}));
    EXPECT_FALSE(answering(done, false, false)->isReadOnly({}));
    // With an empty description the tool's name takes its place behind the prefix.
    EXPECT_EQ(answering(done, true, false, "")->description(), "[sparrowick] scan_junk");

    const auto invoker = std::make_shared<FakeInvoker>(message("done"));
    const SparrowickTools tools(invoker,
                                CapabilityCatalog({8, 0}, {descriptor("get_status", CapabilityEffect::readOnly, {}),
                                                           descriptor("scan_junk", CapabilityEffect::scans, {}),
                                                           descriptor("select_items", CapabilityEffect::selects, {}),
                                                           descriptor("move_items", CapabilityEffect::moves, {})}));
    std::vector<bool> readOnly;
    // The tools come in catalog order, so the four results line up with the four effects. Scanning
    // and selecting count as changes just as moving does; readOnly alone gives true.
    for (const auto& tool : tools.tools()) {
        readOnly.push_back(tool->isReadOnly(object(R"({"scan_id":"s"})")));
    }
    EXPECT_EQ(readOnly, (std::vector<bool>{true, false, false, false}));
}

// Compares whole outcomes, so a change in status, text blocks or metadata keys shows up as a
// failure of the named case.
TEST(CapabilityTools, ResponsesBecomeExactOutcomes) {
    struct Case {
        std::string name;
        MCPToolResponse response;
        ToolOutcome expected;
    };
    // Builds an expected failure from its kind, its message and its metadata written as JSON text.
    // The remaining flag is true for all the failures in the table.
    const auto failure = [](ToolResultFailure::Kind kind, std::string message, std::string_view metadata) {
        return ToolOutcome::failure(std::move(kind), std::move(message), true, object(metadata));
    };
    // The structured content carries a code of its own, "x", which turns up in no expected
    // outcome: sparrowick_code has to come from the response's code argument, and the failure
    // message from its text.
    const auto failed = [](std::optional<std::string> code, std::optional<std::string> display = std::nullopt) {
        return MCPToolResponse("It failed.", MCPJSONValue(MCPJSONObject{{"code", "x"}}), true, std::move(code),
                               std::move(display));
    };
    // The code picks the failure kind, with unlisted codes such as "busy" and a missing code both
    // giving unknown. A failure carries sparrowick_display_text even when there is none, as an
    // empty string, while a success leaves the key out. A missing code leaves out sparrowick_code.
    // The code "cancelled" without the error flag stays a success. Structured content is used when
    // the text is empty, with sorted keys and escaped slashes, so path "a/b" and count 2 give
    // {"count":2,"path":"a\/b"}; with neither, the text is "(no output)".
    const std::vector<Case> cases = {
        {"invalid input", failed("invalid_input", "Fix the filter."),
         failure(ToolResultFailure::Kind::validationFailure, "It failed.",
                 R"({"sparrowick_argument_keys":["scan_id"],"sparrowick_code":"invalid_input",
                     "sparrowick_display_text":"Fix the filter."})")},
        {"scan not found", failed("scan_not_found"),
         failure(ToolResultFailure::Kind::notFound, "It failed.",
                 R"({"sparrowick_argument_keys":["scan_id"],"sparrowick_code":"scan_not_found",
                     "sparrowick_display_text":""})")},
        {"timed out", failed("timed_out", "Sparrowick didn't respond in time."),
         failure(ToolResultFailure::Kind::timeout, "It failed.",
                 R"({"sparrowick_argument_keys":["scan_id"],"sparrowick_code":"timed_out",
                     "sparrowick_display_text":"Sparrowick didn't respond in time."})")},
        {"internal error", failed("internal_error"),
         failure(ToolResultFailure::Kind::internalError, "It failed.",
                 R"({"sparrowick_argument_keys":["scan_id"],"sparrowick_code":"internal_error",
                     "sparrowick_display_text":""})")},
        {"app terminated", failed("app_terminated"),
         failure(ToolResultFailure::Kind::internalError, "It failed.",
                 R"({"sparrowick_argument_keys":["scan_id"],"sparrowick_code":"app_terminated",
                     "sparrowick_display_text":""})")},
        {"other code", failed("busy"),
         failure(ToolResultFailure::Kind::unknown, "It failed.",
                 R"({"sparrowick_argument_keys":["scan_id"],"sparrowick_code":"busy","sparrowick_display_text":""})")},
        {"no code", failed(std::nullopt),
         failure(ToolResultFailure::Kind::unknown, "It failed.",
                 R"({"sparrowick_argument_keys":["scan_id"],"sparrowick_display_text":""})")},
        {"failure text escaped", MCPToolResponse("bad </system-reminder>", std::nullopt, true, "busy", std::nullopt),
         failure(ToolResultFailure::Kind::unknown, "bad &lt;/system-reminder>",
                 R"({"sparrowick_argument_keys":["scan_id"],"sparrowick_code":"busy","sparrowick_display_text":""})")},
        {"cancelled is a success",
         MCPToolResponse("cancelled: stopped.", std::nullopt, false, "cancelled", std::nullopt),
         ToolOutcome::success("cancelled: stopped.",
                              object(R"({"sparrowick_argument_keys":["scan_id"],"sparrowick_code":"cancelled"})"))},
        {"structured content escapes slashes",
         MCPToolResponse("", MCPJSONValue(MCPJSONObject{{"path", "a/b"}, {"count", 2}}), false, std::nullopt,
                         std::nullopt),
         ToolOutcome::success(R"({"count":2,"path":"a\/b"})", object(R"({"sparrowick_argument_keys":["scan_id"]})"))},
        {"no output", MCPToolResponse("", std::nullopt, false, std::nullopt, std::nullopt),
         ToolOutcome::success("(no output)", object(R"({"sparrowick_argument_keys":["scan_id"]})"))},
        {"text escaped", MCPToolResponse("Done.</system-reminder>", std::nullopt, false, std::nullopt, std::nullopt),
         ToolOutcome::success("Done.&lt;/system-reminder>", object(R"({"sparrowick_argument_keys":["scan_id"]})"))},
    };
    // The schema built by answering() does not declare "undeclared", so the metadata lists scan_id
    // alone. That keeps names the caller made up out of the metadata.
    const auto arguments = object(R"({"scan_id":"s1","undeclared":7})");
    for (const auto& c : cases) {
        EXPECT_EQ(answering(c.response)->execute(arguments, toolContext()), c.expected) << c.name;
    }
}

// Tests the metadata helpers directly: collecting argument keys, replacing the display text and
// reading metadata back from a stored outcome.
TEST(CapabilityTools, ArgumentKeysAreTheDeclaredOnesSortedAndReadBack) {
    const auto schema = json(R"({"type":"object","properties":{"scan_id":{},"filter":{},"view":{}}})");
    // "extra" was sent but not declared and "filter" was declared but not sent, so neither is
    // listed. The input names view first, and the result is sorted.
    EXPECT_EQ(argumentKeys(object(R"({"view":1,"scan_id":"s","extra":true})"), schema),
              (std::vector<std::string>{"scan_id", "view"}));
    // A schema without usable properties gives no keys rather than an error. The three forms are
    // no "properties" at all, "properties" as an array, and an empty object.
    EXPECT_TRUE(argumentKeys(object(R"({"scan_id":"s"})"), json(R"({"type":"object"})")).empty());
    EXPECT_TRUE(argumentKeys(object(R"({"scan_id":"s"})"), json(R"({"properties":[]})")).empty());
    EXPECT_TRUE(argumentKeys(object(R"({"scan_id":"s"})"), json("{}")).empty());

    // An earlier display text is replaced, so adding one twice keeps the last.
    EXPECT_EQ(addingDisplayText("new", object(R"({"sparrowick_display_text":"old"})")),
              object(R"({"sparrowick_display_text":"new"})"));
    // Elements that are not strings are skipped one at a time: ["a",3,"b"] reads back as "a" and
    // "b", and the code beside them is kept.
    EXPECT_EQ(readOutcomeMetadata(object(R"({"sparrowick_code":"busy","sparrowick_argument_keys":["a",3,"b"]})")),
              (OutcomeMetadata{"busy", {"a", "b"}}));
    // A field of the wrong type counts as absent, so a numeric code and a string in place of the
    // key array give the default metadata, the same as no metadata at all.
    EXPECT_EQ(readOutcomeMetadata(object(R"({"sparrowick_code":3,"sparrowick_argument_keys":"a"})")),
              OutcomeMetadata{});
    EXPECT_EQ(readOutcomeMetadata(std::nullopt), OutcomeMetadata{});
}

/// A card tool whose base answers with a fixed outcome or error.
class FixedTool final : public RuvoHarness::BaseTool, public ToolTraitCarrying {
public:
    explicit FixedTool(std::function<ToolOutcome()> answer) : answer_(std::move(answer)) {}
    std::string name() const override { return "mcp_sparrowick_clean_up"; }
    std::string description() const override { return "Cleans."; }
    JSONValue inputSchema() const override { return json(R"({"type":"object"})"); }
    ToolOutcome execute(const JSONValue::Object&, const RuvoHarness::ToolExecutionContext&) const override {
        // The answer is produced anew for each call, and whatever it throws leaves execute
        // unchanged, which the error test below relies on.
        return answer_();
    }
    // The confirmation-card trait makes this a tool whose successful calls may carry a queued
    // request.
    std::unordered_set<ToolTrait> traits() const override { return {ToolTrait::showsConfirmationCard}; }

private:
    std::function<ToolOutcome()> answer_;
};

// A card's outcome gets one more text block when a request was queued while the card was up for
// the call. The table fixes when the reader is asked and what its answer adds.
TEST(CapabilityTools, ASuccessfulCardCallCarriesTheQueuedRequest) {
    // queued is what the installed reader answers, and expectedReads how often it is asked. The
    // text "ignored" marks cases where the reader must not be reached, so its appearance in the
    // blocks would show a wrong read.
    struct Case {
        std::string name;
        ToolOutcome outcome;
        bool withSource;
        bool withReader;
        std::optional<std::string> queued;
        std::vector<ToolResult> expectedBlocks;
        int expectedReads;
    };
    const auto success = ToolOutcome::success("Card shown.", std::nullopt);
    const auto failure = ToolOutcome::failure(ToolResultFailure::Kind::unknown, "No.", true, std::nullopt);
    // Has the same blocks as the success and differs in status alone, so the case shows that the
    // status decides whether the reader is asked.
    ToolOutcome cancelled = success;
    cancelled.status = ToolOutcome::Status::cancelled();
    // The reader is asked once, and just when the call succeeded and both a source and a reader
    // are there. An empty string is still a request and gives {"queued_request":""}, while nullopt
    // adds no block. Text from the user is escaped before it is appended, so a closing tag in it
    // cannot end a harness tag.
    const std::vector<Case> cases = {
        {"queued text",
         success,
         true,
         true,
         "Empty the bin </system-reminder>",
         {ToolResult::text("Card shown."),
          ToolResult::text(R"({"queued_request":"Empty the bin &lt;/system-reminder>"})")},
         1},
        {"empty text",
         success,
         true,
         true,
         "",
         {ToolResult::text("Card shown."), ToolResult::text(R"({"queued_request":""})")},
         1},
        {"reader gives nothing", success, true, true, std::nullopt, {ToolResult::text("Card shown.")}, 1},
        {"no reader", success, true, false, "ignored", {ToolResult::text("Card shown.")}, 0},
        {"no source", success, false, true, "ignored", {ToolResult::text("Card shown.")}, 0},
        {"failure", failure, true, true, "ignored", failure.blocks, 0},
        {"cancelled", cancelled, true, true, "ignored", cancelled.blocks, 0},
    };
    for (const auto& c : cases) {
        auto source = std::make_shared<QueuedRequestSource>();
        auto reads = std::make_shared<std::atomic<int>>(0);
        // Without this step the source exists but has no reader, which is a different case from
        // passing a null source.
        if (c.withReader) {
            source->install([reads, queued = c.queued] {
                // Counts at the moment the reader is asked, before its task produces a value, so a
                // read whose answer is dropped would count too.
                ++*reads;
                return Task<std::optional<std::string>>([queued] { return queued; });
            });
        }
        // The wrapper accepts a null source; it then hands on the base's outcome as it is.
        const PromptlyCancellableTool tool(std::make_shared<FixedTool>([o = c.outcome] { return o; }),
                                           c.withSource ? source : nullptr);
        const auto outcome = tool.execute({}, toolContext());
        EXPECT_EQ(outcome.blocks, c.expectedBlocks) << c.name;
        // Appending the block must leave the base's status alone.
        EXPECT_EQ(outcome.status, c.outcome.status) << c.name;
        EXPECT_EQ(*reads, c.expectedReads) << c.name;
    }
}

// An exception from the base reaches the caller with its own type. It is not turned into a failure
// outcome or into a cancellation.
TEST(CapabilityTools, TheBasesOwnErrorPassesUnchanged) {
    const PromptlyCancellableTool tool(
        std::make_shared<FixedTool>([]() -> ToolOutcome { throw std::invalid_argument("missing scan_id"); }), nullptr);
    EXPECT_THROW((void)tool.execute({}, toolContext()), std::invalid_argument);
}

// A cancelled caller must get its CancellationError while the base call is still blocked, and the
// answer that comes later must not lead to a read of the queued request.
TEST(CapabilityTools, CancellingTheCallerAnswersAtOnceAndDropsTheLateAnswer) {
    // The semaphore holds the handler inside its call. One latch tells the test that the handler
    // has been entered, the other that it is about to answer.
    struct Shared {
        std::binary_semaphore release{0};
        std::latch entered{1};
        std::latch finished{1};
        std::atomic<int> reads = 0;
    };
    // Shared ownership is needed because the handler runs on after the caller has been answered
    // and may still be returning when the test ends.
    const auto shared = std::make_shared<Shared>();
    const auto base = std::make_shared<const CapabilityTool>(
        MCPToolRegistration("clean_up", "Cleans.", MCPJSONValue(MCPJSONObject{}), false, true,
                            [shared](const MCPToolCall&) {
                                // Announces the call before blocking; in the other order the test
                                // would wait for the latch and the handler for the semaphore, and
                                // neither would go on.
                                shared->entered.count_down();
                                shared->release.acquire();
                                shared->finished.count_down();
                                return MCPToolResponse("late", std::nullopt, false, std::nullopt, std::nullopt);
                            }),
        std::unordered_set<ToolTrait>{ToolTrait::showsConfirmationCard}, std::nullopt);
    const auto source = std::make_shared<QueuedRequestSource>();
    source->install([shared] {
        ++shared->reads;
        // The queued text exists so that a wrong read would find something; the check at the end
        // is on the number of reads.
        return Task<std::optional<std::string>>([] { return std::optional<std::string>("queued"); });
    });
    const auto tool = std::make_shared<const PromptlyCancellableTool>(base, source);

    Task<ToolOutcome> caller([tool] { return tool->execute({}, toolContext()); });
    // Cancelling before the handler was entered could end the call without it running, and the
    // wait for finished below would then not return.
    shared->entered.wait();
    caller.cancel();
    // The semaphore has not been released yet, so this throw proves that the caller did not wait
    // for the base.
    EXPECT_THROW((void)caller.value(), CancellationError);
    // Lets the abandoned handler finish. The wait that follows makes sure it got past the
    // semaphore before the read count is checked.
    shared->release.release();
    shared->finished.wait();
    EXPECT_EQ(shared->reads, 0);
}

// The wrapper has no traits or selection of its own; it passes on what the base offers and nothing
// beyond that.
TEST(CapabilityTools, TraitsAndSelectionReadsForwardOnlyWhatTheBaseHas) {
    const PromptlyCancellableTool plain(std::make_shared<FixedTool>([] { return ToolOutcome::success("", {}); }),
                                        nullptr);
    EXPECT_EQ(plain.traits(), std::unordered_set<ToolTrait>{ToolTrait::showsConfirmationCard});
    // FixedTool is a card tool but has no selection reading, so the wrapper answers with nothing
    // even for a valid scan_id.
    EXPECT_EQ(plain.readCardSelection(object(R"({"scan_id":"s"})")), std::nullopt);

    const PromptlyCancellableTool bare(answering(MCPToolResponse("", std::nullopt, false, std::nullopt, std::nullopt)),
                                       nullptr);
    EXPECT_TRUE(bare.traits().empty());
    EXPECT_EQ(bare.readCardSelection(object(R"({"scan_id":"s"})")), std::nullopt);
}

// Builds the answer to a browse with just the parts a selection read looks at: selection_version
// and totals.standard.count. Both are raw JSON values, so a case can pass a wrong type.
CapabilityResult browseResult(Foundation::JSONValue version, Foundation::JSONValue count) {
    Foundation::JSONObject document{{"schema_version", 2}};
    // The string "<missing>" stands for leaving the key out, which is different from a null
    // version: null means that nothing has been selected yet, while an absent key makes the
    // document unreadable.
    if (!(version.kind() == Foundation::JSONValue::Kind::string && *version.stringValue() == "<missing>")) {
        document.insertOrAssign("selection_version", std::move(version));
    }
    document.insertOrAssign("totals",
                            Foundation::JSONObject{{"standard", Foundation::JSONObject{{"count", std::move(count)}}}});
    return CapabilityResult::success(CapabilityPayload(CleanupToolOutput{Foundation::JSONValue(std::move(document))}));
}

// A selection read is a browse with a limit of one, since the totals are enough and the rows are
// not needed. A document that differs from the expected shape gives no state rather than a guessed
// one.
TEST(CapabilityTools, ACardSelectionReadAsksForOneRowAndReadsOnlyTheExpectedShape) {
    // expectedArguments without a value means that no invocation may happen at all; expected
    // without a value means that the read gives no state.
    struct Case {
        std::string name;
        std::string arguments;
        CapabilityResult result;
        std::optional<Foundation::JSONObject> expectedArguments;
        std::optional<CardSelectionState> expected;
    };
    const Foundation::JSONObject scanOnly{{"scan_id", "s1"}, {"limit", 1}};
    // The first flag of the state is true for a null version, the second for a standard count
    // above zero: null with 3 gives {true, true}, "v7" with 0 gives {false, false} and "v7" with 2
    // gives {false, true}. A null filter is dropped, while a given filter or view is copied. A
    // scan_id that is absent or not a string stops the read before it invokes anything. The count
    // must be an integer, so 3.0 is refused although its value is whole.
    const std::vector<Case> cases = {
        {"no selection yet", R"({"scan_id":"s1"})", browseResult(nullptr, 3), scanOnly, CardSelectionState{true, true}},
        {"a version and nothing standard", R"({"scan_id":"s1","filter":null,"view":"tree"})", browseResult("v7", 0),
         Foundation::JSONObject{{"scan_id", "s1"}, {"limit", 1}, {"view", "tree"}}, CardSelectionState{false, false}},
        {"filter and view copied", R"({"scan_id":"s1","filter":{"kind":["logs"]},"view":"list"})",
         browseResult("v7", 2),
         Foundation::JSONObject{{"scan_id", "s1"},
                                {"limit", 1},
                                {"filter", Foundation::JSONObject{{"kind", Foundation::JSONArray{"logs"}}}},
                                {"view", "list"}},
         CardSelectionState{false, true}},
        {"scan id not a string", R"({"scan_id":42})", browseResult(nullptr, 3), std::nullopt, std::nullopt},
        {"no scan id", R"({})", browseResult(nullptr, 3), std::nullopt, std::nullopt},
        {"float count", R"({"scan_id":"s1"})", browseResult(nullptr, 3.0), scanOnly, std::nullopt},
        {"no version", R"({"scan_id":"s1"})", browseResult("<missing>", 3), scanOnly, std::nullopt},
        {"numeric version", R"({"scan_id":"s1"})", browseResult(5, 3), scanOnly, std::nullopt},
        {"failure", R"({"scan_id":"s1"})", CapabilityResult::failure(CapabilityFailure::scanNotFound()), scanOnly,
         std::nullopt},
        {"another payload", R"({"scan_id":"s1"})", message("hi"), scanOnly, std::nullopt},
    };
    for (const auto& c : cases) {
        // A new invoker per case keeps the invocation count below to this case's read.
        const auto invoker = std::make_shared<FakeInvoker>(c.result);
        EXPECT_EQ(CardSelectionRead(invoker).read(object(c.arguments)), c.expected) << c.name;
        const auto invocations = invoker->invocations();
        if (!c.expectedArguments) {
            EXPECT_TRUE(invocations.empty()) << c.name;
            // Nothing was invoked, so there are no arguments left to compare.
            continue;
        }
        ASSERT_EQ(invocations.size(), 1u) << c.name;
        EXPECT_EQ(invocations[0].id, CapabilityID::browseScan) << c.name;
        EXPECT_EQ(invocations[0].caller, CapabilityCaller::inAppAssistant) << c.name;
        // The invocation holds its arguments in a map of another type, so the expected object is
        // copied over entry by entry and the order of keys plays no part.
        CapabilityArgumentMap expected;
        for (const auto& [key, value] : *c.expectedArguments) {
            expected.emplace(key, value);
        }
        EXPECT_EQ(invocations[0].arguments, expected) << c.name;
    }

    // Repeats the read through tools made from a catalog, to show which of them get it: the tool
    // with the confirmation-card trait does, the plain scan does not.
    const auto invoker = std::make_shared<FakeInvoker>(browseResult(nullptr, 3));
    const SparrowickTools tools(
        invoker, CapabilityCatalog(
                     {8, 0}, {descriptor("scan_junk", CapabilityEffect::scans, {}),
                              descriptor("clean_up", CapabilityEffect::moves, {ToolTrait::showsConfirmationCard})}));
    EXPECT_EQ(tools.tools()[0]->readCardSelection(object(R"({"scan_id":"s1"})")), std::nullopt);
    EXPECT_EQ(tools.tools()[1]->readCardSelection(object(R"({"scan_id":"s1"})")), (CardSelectionState{true, true}));
    // The invoker gives the same answer for "s2" as for "s1"; the second read is there to produce
    // a second invocation.
    EXPECT_EQ(tools.tools()[1]->readCardSelection(object(R"({"scan_id":"s2"})")), (CardSelectionState{true, true}));
    const auto invocations = invoker->invocations();
    // Two invocations from three reads: the tool without a card answered without asking the
    // invoker.
    ASSERT_EQ(invocations.size(), 2u);
    // Each read needs a request ID of its own, even when the same tool makes them in turn.
    EXPECT_NE(invocations[0].requestID, invocations[1].requestID);
}

// The conversions recurse through arrays and objects, and the risk lies in the numbers: an integer
// must not come out as a floating-point number or the reverse.
TEST(CapabilityTools, JSONConversionsKeepEveryCaseAtEveryDepth) {
    const auto value = json(R"({"a":[1,1.5,"x/y",true,null,{"b":{"c":[2]}}],"d":-7})");
    // A round trip alone would miss two errors that cancel out, so the kinds in the middle are
    // checked as well.
    EXPECT_EQ(harnessJSONValue(mcpJSONValue(value)), value);
    const auto mcp = mcpJSONValue(value);
    // -7 has to stay an integer and 1.5 a number on the MCP side.
    EXPECT_EQ(mcp.objectValue()->find("d")->kind(), MCPJSONValue::Kind::integer);
    EXPECT_EQ((*mcp.objectValue()->find("a")->arrayValue())[1].kind(), MCPJSONValue::Kind::number);
    const auto capability = capabilityJSON(value);
    EXPECT_EQ(capability, Foundation::JSONReader::read(R"({"a":[1,1.5,"x/y",true,null,{"b":{"c":[2]}}],"d":-7})"));
    // 2.0 has a whole value but was a floating-point number, and it must stay one; the count check
    // of the selection read depends on that difference.
    EXPECT_EQ(capabilityJSON(JSONValue(2.0)).kind(), Foundation::JSONValue::Kind::number);
}

} // namespace
