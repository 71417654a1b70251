/*
 * Covers the way of a skill from registry to conversation: SkillRegistry resolves names, SkillTool
 * lets a model load a skill's content by name, and makeSubmissionMessage places a chosen skill in
 * a user message. The helpers at the top supply skill definitions, one shared execution context
 * and a way to capture argument errors. Two kinds of failure are kept apart throughout: malformed
 * arguments throw, while an unknown name comes back as an ordinary failed outcome.
 */
#include <RuvoHarness/Engine/ToolConcurrencyConfig.hpp>
#include <RuvoHarness/Skills/SkillRegistry.hpp>
#include <RuvoHarness/Skills/SkillTool.hpp>
#include <RuvoHarness/Skills/SubmissionMessage.hpp>
#include <RuvoHarness/Tools/InterruptionSignal.hpp>
#include <RuvoHarness/Tools/ToolArgumentError.hpp>
#include <RuvoHarness/Tools/ToolExecutionContext.hpp>
#include <RuvoHarness/Tools/ToolRegistry.hpp>
#include <RuvoHarness/Tools/ToolSessionState.hpp>

#include <Platform/Core/Error.hpp>

#include <gtest/gtest.h>

namespace RuvoHarness {
namespace {

using Platform::Foundation::URL;

// The default content names "x" whatever name is passed: the registry goes by the definition's own
// name field and does not read the header.
SkillDefinition skill(const std::string& name, std::string content = "---\nname: x\n---\n") {
    return SkillDefinition{name, "about " + name, std::move(content), "host", std::nullopt};
}

/// The skill tool consults nothing of its context.
const ToolExecutionContext& toolContext() {
    // Built on first use and shared by every test after that, so the returned reference stays
    // valid between calls.
    static const ToolExecutionContext toolContext(
        URL::fileURL("/work", true), "session-1", Model(ModelVendor::anthropic, "claude-x", 200000),
        std::make_shared<ToolSessionState>(), {}, nullptr, std::make_shared<InterruptionSignal>(),
        std::make_shared<ToolRegistry>(), nullptr,
        std::make_shared<const ToolConcurrencyConfig>(ToolConcurrencyConfig::defaultConfig()));
    return toolContext;
}

// Returns a copy of the argument error, or null if the call succeeds. Any other exception passes
// through and fails the test.
std::optional<ToolArgumentError> thrownError(const SkillTool& tool, const JSONValue::Object& arguments) {
    try {
        (void)tool.execute(arguments, toolContext());
    } catch (const ToolArgumentError& error) {
        return error;
    }
    return std::nullopt;
}

TEST(SkillRegistryTests, ALaterDefinitionOfANameReplacesTheEarlierOne) {
    // Three definitions leave two entries: the second "b" replaces the first, and list() gives
    // them by name, with "a" ahead of "b" although "b" was registered first.
    SkillRegistry registry({skill("b", "first b"), skill("a"), skill("b", "second b")});
    EXPECT_EQ(registry.get("b")->content, "second b");
    EXPECT_EQ(registry.list(), (std::vector{skill("a"), skill("b", "second b")}));

    registry.registerSkill(skill("a", "new a"));
    EXPECT_EQ(registry.get("a")->content, "new a");
    // Names match exactly, with neither case folding nor trimming of spaces.
    EXPECT_EQ(registry.get("A"), std::nullopt);
    EXPECT_EQ(registry.get(" a"), std::nullopt);
    EXPECT_FALSE(registry.isEmpty());
    EXPECT_TRUE(SkillRegistry().isEmpty());
}

TEST(SkillToolTests, DescribesItselfFromTheRegistryCopyItWasMadeWith) {
    // The braces matter: with parentheses around SkillRegistry() this line would declare a
    // function instead of creating a tool.
    const SkillTool empty{SkillRegistry()};
    EXPECT_EQ(empty.name(), "Skill");
    EXPECT_EQ(empty.description(), "Load a named skill's full content. (No skills are configured.)");

    SkillRegistry registry({skill("b"), skill("a")});
    const SkillTool tool(registry);
    // Added after the tool was made, so it appears neither in the tool's description nor in its
    // registry.
    registry.registerSkill(skill("c"));
    EXPECT_EQ(tool.description(), "Load a named skill's full content into the conversation. Available skills: a, b");
    EXPECT_EQ(tool.registry().get("c"), std::nullopt);

    EXPECT_EQ(
        tool.inputSchema(),
        JSONValue(JSONValue::Object{
            {"type", "object"},
            {"required", JSONValue::Array{"name"}},
            {"properties",
             JSONValue::Object{{"name", JSONValue::Object{{"type", "string"},
                                                          {"description", "Skill name to load (case sensitive)"}}}}},
        }));
}

TEST(SkillToolTests, ExecutionGivesTheContentOrARecoverableNotFound) {
    // A header with CRLF line endings shows that the tool returns the content whole and
    // unconverted, header included.
    const std::string content = "---\r\nname: a\r\ndescription: d\r\n---\r\nDo it.\r\n";
    const SkillTool tool{SkillRegistry({skill("b"), skill("a", content)})};

    EXPECT_EQ(tool.execute({{"name", "a"}}, toolContext()), ToolOutcome::success(content, std::nullopt));
    // Case matters here too. The message lists the available names in sorted order, and the
    // outcome is marked recoverable, so a caller can try again with one of them.
    EXPECT_EQ(tool.execute({{"name", "A"}}, toolContext()),
              ToolOutcome::failure(ToolResultFailure::Kind::notFound, "Unknown skill 'A'. Available: a, b", true,
                                   std::nullopt));
    EXPECT_EQ(SkillTool(SkillRegistry()).execute({{"name", "a"}}, toolContext()),
              ToolOutcome::failure(ToolResultFailure::Kind::notFound, "Unknown skill 'a'. Available: (none)", true,
                                   std::nullopt));

    // An absent field and a field of the wrong type give different errors, and both are thrown
    // instead of returned.
    EXPECT_EQ(thrownError(tool, {}), ToolArgumentError::missingField("name"));
    EXPECT_EQ(thrownError(tool, {})->description(), "Missing required field: name");
    // An explicit null counts as a wrong type, not as a missing field.
    for (const JSONValue& value : {JSONValue(1), JSONValue(true), JSONValue(nullptr), JSONValue(JSONValue::Array{}),
                                   JSONValue(JSONValue::Object{})}) {
        EXPECT_EQ(thrownError(tool, {{"name", value}}), ToolArgumentError::wrongType("name", "String"));
    }
    // The answer does not depend on the arguments: neither a missing name nor an unknown skill
    // makes this call fail.
    EXPECT_TRUE(tool.isReadOnly({}));
    EXPECT_TRUE(tool.isReadOnly({{"name", "missing"}}));
}

TEST(SubmissionMessageTests, SkillTextAndAttachmentsInThatOrderStampedForTheUser) {
    MessageRequest request;
    request.skill =
        SkillDefinition{"plan", "Plans", "---\nname: plan\n---\nSteps", "user", "/data/skills/plan/SKILL.md"};
    request.text = "go";
    request.attachments = {MessageRequest::Attachment({*URL::parse("file:///a.txt")}),
                           MessageRequest::Attachment({*URL::parse("file:///b.txt")})};
    const DeviceInformation device{"device-1", "Desk", DeviceInformation::Platform::macOS};

    const auto message = makeSubmissionMessage(request, device);
    EXPECT_EQ(message.role, ConversationMessage::Role::user);
    // One skill, one text and two attachments make four blocks. The checks below index them, so
    // this has to hold first.
    ASSERT_EQ(message.content.size(), 4U);
    EXPECT_EQ(message.content[0].as<SkillBlock>()->name(), "plan");
    EXPECT_EQ(message.content[1], ContentBlock(TextBlock{"go"}));
    EXPECT_EQ(message.content[2], ContentBlock(request.attachments[0]));
    EXPECT_EQ(message.content[3], ContentBlock(request.attachments[1]));
    EXPECT_EQ(message.usage, std::nullopt);
    // The device's platform enumerator is stored in the origin as the string "macOS".
    EXPECT_EQ(message.origin, (MessageOrigin{DeviceContext{"device-1", "Desk", "macOS"}, std::nullopt, "0.6.2",
                                             MessageOrigin::Source::user}));

    // Empty text adds no block at all, so with the attachments gone only the skill block remains.
    request.text = "";
    request.attachments.clear();
    const auto skillOnly = makeSubmissionMessage(request, std::nullopt);
    EXPECT_EQ(skillOnly.content.size(), 1U);
    EXPECT_EQ(skillOnly.origin, (MessageOrigin{std::nullopt, std::nullopt, "0.6.2", MessageOrigin::Source::user}));
    // Each call makes a new message ID, even when the same request object is used again.
    EXPECT_NE(skillOnly.messageID, message.messageID);
}

} // namespace
} // namespace RuvoHarness
