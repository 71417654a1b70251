/*
 * Checks the canned answers that stand in for real tool work: which example belongs to which
 * result kind, what a call returns, when progress is reported and what a tool without an example
 * answers. Calls go through a default-built ValidationFixtureHandling with the tool name as a
 * plain string, and a recording reporter turns progress into strings that can be compared. The
 * last test covers HeadlessComposition::errorOutcome, which likewise puts the error code both in
 * brackets in the text and in the structured document.
 */
#include <SparrowickRSkill/HeadlessComposition.hpp>
#include <SparrowickRSkill/ValidationFixtureHandling.hpp>

#include <AgentAbilitiesCore/Catalog/SparrowickCapabilityCatalog.hpp>
#include <AgentAbilitiesCore/Definitions/WorkerFailureTexts.hpp>
#include <AgentAbilitiesCore/ResultSchema/ResultSchemaResources.hpp>

#include <RSkillContractCore/JSONValue.hpp>

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

using namespace SparrowickRSkill;
using AgentAbilitiesCore::CapabilityDescriptor;
using AgentAbilitiesCore::CapabilityEffect;
using AgentAbilitiesCore::CapabilityID;
using AgentAbilitiesCore::CapabilitySchema;
using Platform::SkillServer::RSkillProgressReporter;
using Platform::SkillServer::ToolCallContext;
using Platform::SkillServer::ToolCallOutcome;
using Kind = AgentAbilitiesCore::ResultSchemaV2::Kind;

namespace {

// Keeps the events of the reporter and of its steps in one list, so their relative order can be
// compared. A step holds a plain pointer back to its reporter, so the reporter has to outlive the
// steps it handed out.
struct ValidationReporter final : RSkillProgressReporter {
    struct Recorded final : Step {
        ValidationReporter* owner;
        explicit Recorded(ValidationReporter* owner) : owner(owner) {}
        // std::to_string prints six decimals, so a fraction of 1 is recorded as "update 1.000000".
        void update(double fraction) override { owner->events.push_back("update " + std::to_string(fraction)); }
        void activity(const std::string& text) override { owner->events.push_back("activity " + text); }
    };
    std::vector<std::string> events;
    std::shared_ptr<Step> begin(const std::string& title, bool throttled) override {
        events.push_back("begin " + title + (throttled ? " throttled" : ""));
        return std::make_shared<Recorded>(this);
    }
};

// Only the name and the kind vary between the cases. The result of make is dereferenced unchecked,
// so the name must be one that it accepts.
CapabilityDescriptor withKind(std::string_view name, std::optional<Kind> kind) {
    return CapabilityDescriptor{
        *CapabilityID::make(name), "", CapabilitySchema::empty, CapabilityEffect::readOnly, kind, true, {}, false};
}

std::string unavailable(const std::string& name) {
    return "[unavailable] " + name + " has no example result.";
}

TEST(ValidationFixtureHandlingTests, EveryResultKindHasItsExampleOrNone) {
    // A missing name on the right means that example must return nothing for that kind, which also
    // holds for a descriptor without a kind.
    const std::vector<std::pair<std::optional<Kind>, std::optional<std::string>>> cases{
        {Kind::scan, "scan.found"},
        {Kind::level, "level.categories"},
        {Kind::clean, "clean.succeeded"},
        {Kind::status, "status.enabled"},
        {Kind::diskSpace, "disk-space"},
        {Kind::folders, "folders"},
        {Kind::profile, "profile"},
        {Kind::dormantSpace, "dormant-space"},
        {Kind::recentChanges, "recent-changes"},
        {Kind::appFootprint, "app-footprint"},
        {Kind::message, "message"},
        {Kind::run, "run"},
        {Kind::performance, "performance.maintenance"},
        {Kind::performanceAction, "performance-action.succeeded"},
        {Kind::error, std::nullopt},
        {Kind::folderCard, std::nullopt},
        {Kind::battery, std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto& [kind, name] : cases) {
        const auto example = ValidationFixtureHandling::example(withKind("some_tool", kind));
        // This has to stop the test on a mismatch, because the block below dereferences the
        // expected name whenever an example exists.
        ASSERT_EQ(example.has_value(), name.has_value());
        if (example) {
            EXPECT_EQ(example->name, *name);
            EXPECT_FALSE(example->text.empty());
            // The name must also lead to example data in the schema, since the structured part of
            // an answer is looked up by it.
            EXPECT_TRUE(AgentAbilitiesCore::ResultSchemaV2::exampleData(*name)) << *name;
        }
    }
    // The tool name goes before the kind: with the same Kind::scan, some_tool gets "scan.found"
    // and select_items gets its own example.
    EXPECT_EQ(ValidationFixtureHandling::example(withKind("select_items", Kind::scan))->name, "select.after-deselect");
}

TEST(ValidationFixtureHandlingTests, AnswersExampleBytesAndTextWhateverTheArguments) {
    const ValidationFixtureHandling handling;
    // The arguments cannot be parsed as JSON, so a handling that read them first would fail here.
    const auto outcome = handling.handle("select_items", "not json at all", {});
    EXPECT_EQ(outcome, (ToolCallOutcome{
                           "Example selection: one row unticked. Nothing on this Mac changed.",
                           AgentAbilitiesCore::ResultSchemaV2::exampleData("select.after-deselect")->string(), false}));
    EXPECT_EQ(handling.handlingVersion(), (std::pair{1, 0}));
}

TEST(ValidationFixtureHandlingTests, ScanToolsJumpToCompleteOnlyWithAReporter) {
    const ValidationFixtureHandling handling;
    auto reporter = std::make_shared<ValidationReporter>();
    const auto outcome = handling.handle("scan_junk", "{}", ToolCallContext{reporter, {}});
    EXPECT_EQ(outcome.text, "Example scan result. Nothing was scanned on this Mac.");
    // One step named after the tool and a single jump to 1, with nothing in between. A throttled
    // step would show as "begin scan_junk throttled".
    EXPECT_EQ(reporter->events, (std::vector<std::string>{"begin scan_junk", "update 1.000000"}));
    // Without a reporter in the context the same call must still succeed.
    EXPECT_FALSE(handling.handle("scan_junk", "{}", {}).isError);

    auto other = std::make_shared<ValidationReporter>();
    EXPECT_FALSE(handling.handle("get_status", "{}", ToolCallContext{other, {}}).isError);
    // A tool that does not scan leaves the reporter alone even when it is given one.
    EXPECT_TRUE(other->events.empty());
}

TEST(ValidationFixtureHandlingTests, ToolsWithoutExamplesAnswerUnavailable) {
    const ValidationFixtureHandling handling;
    // "Scan_Junk" differs from the working "scan_junk" in case alone, so names have to match
    // exactly.
    for (const std::string name : {"get_battery_status", "Scan_Junk", "ab", "no_such_tool"}) {
        const auto outcome = handling.handle(name, "{}", {});
        EXPECT_TRUE(outcome.isError) << name;
        EXPECT_EQ(outcome.text, unavailable(name));
        const auto document = RSkillContractCore::decodeJSONValue(outcome.structuredContent.bytes());
        EXPECT_EQ(*RSkillContractCore::subscript(document, "code")->stringValue(), "unavailable");
    }
}

TEST(HeadlessCompositionTests, ErrorOutcomeAddsTheRuleOfTheCode) {
    using AgentAbilitiesCore::WorkerFailureTexts;
    // The code decides which rule follows the message. With "disabled" none does, and the text is
    // just "[disabled] Unknown tool x.".
    const std::vector<std::pair<std::string, std::string>> cases{
        {"invalid_input", "Unknown tool x. " + std::string(WorkerFailureTexts::invalidArgumentsRule)},
        {"internal_error", "Unknown tool x. " + std::string(WorkerFailureTexts::shellInternalErrorRule)},
        {"disabled", "Unknown tool x."},
    };
    for (const auto& [code, text] : cases) {
        const auto outcome = HeadlessComposition::errorOutcome(code, "Unknown tool x.");
        EXPECT_TRUE(outcome.isError);
        EXPECT_EQ(outcome.text, "[" + code + "] " + text);
        const auto document = RSkillContractCore::decodeJSONValue(outcome.structuredContent.bytes());
        EXPECT_EQ(*RSkillContractCore::subscript(document, "code")->stringValue(), code);
    }
}

} // namespace
