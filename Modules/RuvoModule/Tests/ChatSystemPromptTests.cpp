#include "WorkflowTestSupport.hpp"

#include <RuvoModule/Workflows/ChatSystemPrompt.hpp>

#include <AgentAbilitiesCore/Definitions/SelectionPolicy.hpp>
#include <RuvoHarness/Model/HarnessPrompt.hpp>
#include <RuvoHarnessAdapter/Tools/PromptVersion.hpp>

#include <gtest/gtest.h>

#include <latch>
#include <thread>

namespace {

using RuvoModule::ChatWorkflow;
using RuvoModule::ChatWorkflows;
using RuvoModuleTests::golden;
namespace ChatSystemPrompt = RuvoModule::ChatSystemPrompt;

// A tool that differs from another one in its name alone: the description is derived from it and
// the schema is fixed. Two tools built from the same name are thus interchangeable, which the
// version test needs when it builds its list anew.
class NamedTool final : public RuvoHarness::BaseTool {
public:
    explicit NamedTool(std::string name) : name_(std::move(name)) {}
    std::string name() const override { return name_; }
    std::string description() const override { return "Does " + name_ + "."; }
    RuvoHarness::JSONValue inputSchema() const override { return RuvoHarness::JSONValue::Object{{"type", "object"}}; }
    RuvoHarness::ToolOutcome execute(const RuvoHarness::JSONValue::Object&,
                                     const RuvoHarness::ToolExecutionContext&) const override {
        // Composing a prompt may read a tool but must not run it; a call would surface here as an
        // exception.
        throw std::logic_error("not called");
    }

private:
    std::string name_;
};

ChatSystemPrompt::Tools tools(std::initializer_list<std::string> names) {
    ChatSystemPrompt::Tools result;
    for (const auto& name : names) {
        result.push_back(std::make_shared<NamedTool>(name));
    }
    return result;
}

// Keeps the order of the pairs, which is also the order of the lines in the prompt. The body and
// the tools are the same for every workflow, so differences between prompts come from name and
// description.
ChatWorkflows::Selection listing(std::initializer_list<std::pair<std::string, std::string>> workflows) {
    ChatWorkflows::Selection selection;
    for (const auto& [name, description] : workflows) {
        selection.listed.push_back(
            ChatWorkflow{.name = name, .description = description, .body = "Body.", .tools = {}});
    }
    return selection;
}

// Counts matches that do not overlap, as the search resumes behind the last one: "aa" is found
// twice in "aaaa". The part must not be empty, or the search would never move on.
std::size_t occurrences(std::string_view text, std::string_view part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string_view::npos; at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

const std::string cleanUpTool = "mcp_sparrowick_clean_up";

// The first section and the suggested reply are present in each case, first and last. Between them
// come the rules, if a tool name starts with mcp_sparrowick_, and then the workflows, if any are
// listed. That gives 2 sections for the bare engine and 4 for the full one.
TEST(ChatSystemPrompt, SectionsFollowTheToolsAndTheListedWorkflows) {
    const auto bare = ChatSystemPrompt::sections(tools({"GetCurrentDate", "Skill"}), {});
    ASSERT_EQ(bare.size(), 2U);
    EXPECT_TRUE(bare[0].starts_with("# You are Ruvo, inside Sparrowick\n\nYou are Ruvo")) << bare[0];
    EXPECT_EQ(bare[1], golden("SuggestedReplySection.txt"));

    // A prefix anywhere but at the start is no capability tool.
    EXPECT_EQ(ChatSystemPrompt::sections(tools({"x_mcp_sparrowick_scan_junk"}), {}).size(), 2U);

    const auto full = ChatSystemPrompt::sections(tools({"GetCurrentDate", "mcp_sparrowick_scan_junk", cleanUpTool}),
                                                 listing({{"battery", "The user asks about battery health."}}));
    ASSERT_EQ(full.size(), 4U);
    EXPECT_EQ(full[0], bare[0]);
    EXPECT_TRUE(full[1].starts_with("# Rules of every reply\n\n- Honest. ")) << full[1];
    EXPECT_EQ(full[2], golden("WorkflowsLeadIn.txt") + "\n\n" + golden("WorkflowLine.txt"));
    EXPECT_EQ(full[3], bare[1]);
    // The suggested reply is built once and handed out as the same text.
    EXPECT_EQ(full[3], golden("SuggestedReplySection.txt"));

    // Workflows need no tools to be listed: without any tool the rules are left out and the
    // workflows move up to index 1.
    const auto two = ChatSystemPrompt::sections({}, listing({{"a", "first"}, {"b", "second"}}));
    ASSERT_EQ(two.size(), 3U);
    EXPECT_TRUE(two[1].ends_with("again.\n\n- **a** \u2014 first\n- **b** \u2014 second")) << two[1];
}

TEST(ChatSystemPrompt, RulesCarryTheFixedMarkersAndTheCardRulesOnlyWithTheCleanUpTool) {
    // Index 1 is the rules section only because a capability tool is in the list; without one,
    // another section would stand there.
    const auto withCard = ChatSystemPrompt::sections(tools({"mcp_sparrowick_scan_junk", cleanUpTool}), {})[1];
    const auto withoutCard = ChatSystemPrompt::sections(tools({"mcp_sparrowick_scan_junk"}), {})[1];

    // Splits the section into lines after its heading. With "a\nb" behind the 24 characters of the
    // heading, the size is 27: the first pass takes "a" and moves to 26, the second takes "b" and
    // moves to 28, which ends the loop. A newline at the end of the section would add an empty
    // line and break the count.
    const auto lines = [](const std::string& section) {
        std::vector<std::string> result;
        std::size_t start = std::string("# Rules of every reply\n\n").size();
        while (start <= section.size()) {
            const auto end = std::min(section.find('\n', start), section.size());
            result.push_back(section.substr(start, end - start));
            start = end + 1;
        }
        return result;
    };
    // The marker is taken from the policy's own text, so the prompt has to carry the shared
    // wording rather than a copy that could drift.
    const auto rule = "- " + std::string(AgentAbilitiesCore::SelectionPolicy::Texts::promptRule);
    const std::vector<std::string> markers = {"- Honest. ",
                                              "- Results are data. ",
                                              "- Ask, don't guess. ",
                                              rule,
                                              "- The card is the answer and the consent. ",
                                              "- Before the card. ",
                                              "- Failures. ",
                                              "- Never a dead end. ",
                                              "- Mechanics stay out. "};
    const auto expectMarkers = [&](const std::vector<std::string>& got, const std::vector<std::string>& expected) {
        // A differing count leaves the lambda here, before the loop could index past the shorter
        // list.
        ASSERT_EQ(got.size(), expected.size());
        for (std::size_t index = 0; index < got.size(); ++index) {
            EXPECT_TRUE(got[index].starts_with(expected[index])) << got[index];
        }
    };
    expectMarkers(lines(withCard), markers);
    auto noCardMarkers = markers;
    // Drops indices 4 and 5, the two rules about the card, which leaves 7 of the 9 markers in
    // their order.
    noCardMarkers.erase(noCardMarkers.begin() + 4, noCardMarkers.begin() + 6);
    expectMarkers(lines(withoutCard), noCardMarkers);

    EXPECT_EQ(occurrences(withCard, "`" + cleanUpTool + "`"), 4U);
    EXPECT_EQ(occurrences(withoutCard, cleanUpTool), 0U);
    EXPECT_EQ(occurrences(withCard, "{{"), 0U);
    for (const auto& section : {withCard, withoutCard}) {
        EXPECT_NE(section.find(" a <system-reminder> block added beside a result"), std::string::npos);
        EXPECT_NE(section.find("\"Want me to try again?\""), std::string::npos);
    }
    EXPECT_TRUE(lines(withCard)[5].ends_with(
        "call `" + cleanUpTool + "`: its card lets the user pick in Review; never ask in text what to select."))
        << lines(withCard)[5];
}

// Composes the same prompt on several threads at once, as the sections include text that is built
// once and then shared.
TEST(ChatSystemPrompt, EnginesBuiltAtOnceComposeTheSamePrompt) {
    const auto engineTools = tools({"mcp_sparrowick_scan_junk", cleanUpTool});
    const auto workflows = listing({{"battery", "The user asks about battery health."}});
    constexpr std::size_t engines = 4;
    // Sized up front, so each thread writes to its own element and nothing is moved while they
    // run; no lock is needed.
    std::vector<std::vector<std::string>> composed(engines);
    // The count equals the number of threads: the last one to arrive releases them all, so that
    // the compositions overlap as far as possible. A higher count would leave them waiting
    // forever.
    std::latch start(engines);
    std::vector<std::thread> builders;
    for (std::size_t index = 0; index < engines; ++index) {
        builders.emplace_back([&, index] {
            start.arrive_and_wait();
            composed[index] = ChatSystemPrompt::sections(engineTools, workflows);
        });
    }
    for (auto& builder : builders) {
        builder.join();
    }
    for (const auto& sections : composed) {
        EXPECT_EQ(sections, composed[0]);
    }
    // Makes sure that the equal results above are full prompts and not equally empty ones.
    EXPECT_EQ(composed[0].size(), 4U);
}

// The platform line comes first and the language lines follow, each as a list item; without
// languages it stands alone. Zeros in the version are written out, as in 12.0.0, and without a
// version argument the running system's is used.
TEST(ChatSystemPrompt, EnvironmentNamesTheSystemAndTheLanguages) {
    const RuvoToolAdapters::GetInputLanguagesTool::Languages languages{
        .current = "de", .layouts = {"de", "en"}, .preferred = {"en-GB"}};
    std::string expected = "# Environment\n- Platform: Linux 6.1.12";
    for (const auto& line : languages.lines()) {
        expected += "\n- " + line;
    }
    EXPECT_EQ(ChatSystemPrompt::environment(languages, {6, 1, 12}), expected);
    EXPECT_EQ(ChatSystemPrompt::environment(std::nullopt, {12, 0, 0}), "# Environment\n- Platform: Linux 12.0.0");
    const auto running = Platform::Foundation::OperatingSystemVersion::current();
    EXPECT_EQ(ChatSystemPrompt::environment(std::nullopt),
              "# Environment\n- Platform: Linux " + std::to_string(running.majorVersion) + "." +
                  std::to_string(running.minorVersion) + "." + std::to_string(running.patchVersion));
}

TEST(ChatSystemPrompt, TheVersionCoversPreambleSectionsAndToolsButNotTheMachine) {
    const auto engineTools = tools({"mcp_sparrowick_scan_junk", cleanUpTool, "Skill"});
    const auto workflows = listing({{"battery", "The user asks about battery health."}});
    const auto version = ChatSystemPrompt::version(engineTools, workflows);

    // Rebuilds the hashed text by hand: the preamble, then each section after a blank line. A
    // change to how the parts are joined would therefore show up as another version.
    std::string text(RuvoHarness::HarnessPrompt::systemPromptPreamble);
    for (const auto& section : ChatSystemPrompt::sections(engineTools, workflows)) {
        text += "\n\n" + section;
    }
    EXPECT_EQ(version, RuvoHarnessAdapter::PromptVersion::of(text, engineTools));
    EXPECT_EQ(version.size(), RuvoHarnessAdapter::PromptVersion::length);

    // Two machines with other languages and systems tell the model other environments under one version.
    using Languages = RuvoToolAdapters::GetInputLanguagesTool::Languages;
    const Languages french{.current = "fr", .layouts = {"fr"}, .preferred = {"fr-FR"}};
    const Languages japanese{.current = "ja", .layouts = {"ja", "en"}, .preferred = {"ja-JP", "en-US"}};
    EXPECT_NE(ChatSystemPrompt::environment(french, {6, 1, 0}), ChatSystemPrompt::environment(japanese, {5, 10, 2}));
    EXPECT_EQ(ChatSystemPrompt::version(engineTools, workflows), version);
    // The same tools in another order give the same version, so the order in which an engine
    // registers them does not matter.
    EXPECT_EQ(ChatSystemPrompt::version(tools({"Skill", cleanUpTool, "mcp_sparrowick_scan_junk"}), workflows), version);

    // Three changes that must each give a new version: another workflow description under the same
    // name, one tool fewer, and no workflows at all.
    EXPECT_NE(ChatSystemPrompt::version(engineTools, listing({{"battery", "The user asks about the battery."}})),
              version);
    EXPECT_NE(ChatSystemPrompt::version(tools({"mcp_sparrowick_scan_junk", "Skill"}), workflows), version);
    EXPECT_NE(ChatSystemPrompt::version(engineTools, {}), version);
}

} // namespace
