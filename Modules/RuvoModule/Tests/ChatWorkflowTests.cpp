/*
 * Checks how workflow texts are parsed, loaded from a bundle, selected for a chat and offered as
 * skills. Parsing reads the front matter, collects the tool placeholders and rewrites those the
 * catalog enables. Loading does this for a list of file names, and selection then narrows the
 * result by disabled workflow names and available tools. The parser and selection tests use inline
 * texts, the shipped workflows are read from the module's resources, and a temporary folder
 * supplies files that cannot be loaded.
 */
#include "WorkflowTestSupport.hpp"

#include <RuvoModule/Resources/RuvoModuleResources.hpp>
#include <RuvoModule/Workflows/ChatWorkflow.hpp>

#include <AgentAbilitiesCore/Catalog/SparrowickCapabilityCatalog.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

namespace {

using AgentAbilitiesCore::CapabilityID;
using RuvoModule::ChatWorkflow;
using RuvoModule::ChatWorkflows;
using RuvoModuleTests::catalogOf;

// Dereferences each result of make directly, so callers may pass only names that form valid
// identifiers.
std::unordered_set<CapabilityID> ids(std::initializer_list<std::string_view> names) {
    std::unordered_set<CapabilityID> result;
    for (const auto name : names) {
        result.insert(*CapabilityID::make(name));
    }
    return result;
}

TEST(ChatWorkflow, ParsesTheFrontMatterAndRefusesBrokenFiles) {
    const auto catalog = catalogOf({});
    // An empty nameAndDescription means that the text must be refused as a whole.
    struct Case {
        std::string_view label;
        std::string_view text;
        std::optional<std::pair<std::string, std::string>> nameAndDescription;
    };
    // Keys and values are split at the first colon and trimmed of spaces and tabs at both ends.
    // For example, " \tname\t :  a b \t" gives the key "name" and the value "a b", with the inner
    // space kept. The last value of a repeated key counts, even an empty one: "name: a" followed
    // by "name:" leaves no name, so the file is refused.
    const std::vector<Case> cases = {
        {"no second delimiter", "---\nname: a\ndescription: b\nbody", std::nullopt},
        {"only the opening line", "---", std::nullopt},
        {"first line not the delimiter", "\n---\nname: a\ndescription: b\n---\nbody", std::nullopt},
        {"activation manual", "---\nname: a\ndescription: b\nactivation: manual\n---\nbody", std::nullopt},
        {"activation with a suffix", "---\nname: a\ndescription: b\nactivation: models\n---\nx", std::nullopt},
        {"otherwise with an empty value", "---\nname: a\ndescription: b\notherwise:\n---\nbody", std::nullopt},
        {"empty name", "---\nname:  \ndescription: b\n---\nbody", std::nullopt},
        {"no description", "---\nname: a\n---\nbody", std::nullopt},
        {"activation model", "---\nname: a\ndescription: b\nactivation: model\n---\nbody",
         std::pair<std::string, std::string>{"a", "b"}},
        {"spaces and tabs trimmed", "---\n \tname\t :  a b \t\n description\t:\tc\n---\n",
         std::pair<std::string, std::string>{"a b", "c"}},
        {"value keeps what follows the first colon", "---\nname: a\ndescription: see: this: now\n---\n",
         std::pair<std::string, std::string>{"a", "see: this: now"}},
        {"line without a colon ignored", "---\nname: a\njust words\ndescription: b\n---\n",
         std::pair<std::string, std::string>{"a", "b"}},
        {"a later key replaces an earlier one", "---\nname: a\nname: z\ndescription: b\n---\n",
         std::pair<std::string, std::string>{"z", "b"}},
        {"a later empty name withdraws the file", "---\nname: a\nname:\ndescription: b\n---\n", std::nullopt},
        {"other keys ignored", "---\nname: a\ndescription: b\nversion: 2\n---\n",
         std::pair<std::string, std::string>{"a", "b"}},
        // A carriage return is no white space of the front matter: "---\r" never closes it.
        {"CRLF line ends", "---\r\nname: a\r\ndescription: b\r\n---\r\nbody\r\n", std::nullopt},
        {"CR kept in a value", "---\nname: a\r\ndescription: b\n---\n",
         std::pair<std::string, std::string>{"a\r", "b"}},
    };
    for (const auto& entry : cases) {
        const auto workflow = ChatWorkflow::parse(entry.text, catalog);
        // Stops the test on a mismatch, so the expected pair is dereferenced below only when it
        // exists.
        ASSERT_EQ(workflow.has_value(), entry.nameAndDescription.has_value()) << entry.label;
        if (workflow) {
            EXPECT_EQ(workflow->name, entry.nameAndDescription->first) << entry.label;
            EXPECT_EQ(workflow->description, entry.nameAndDescription->second) << entry.label;
        }
    }
}

// Only the first delimiter after the opening line ends the front matter. The later "---" and
// "last: line" are body text, and trimming affects just the outer ends of the body, not the blank
// line inside it.
TEST(ChatWorkflow, TheBodyIsEverythingAfterTheClosingLineTrimmed) {
    const auto workflow = ChatWorkflow::parse(
        "---\nname: a\ndescription: b\n---\n\n  First line\n---\n\nlast: line\t\n\n", catalogOf({}));
    ASSERT_TRUE(workflow);
    EXPECT_EQ(workflow->body, "First line\n---\n\nlast: line");
    EXPECT_TRUE(workflow->tools.empty());
}

TEST(ChatWorkflow, PlaceholdersOfEnabledCapabilitiesBecomeToolNames) {
    const auto catalog = catalogOf({{"scan_junk", true}, {"clean_up", false}, {"get_status", true}});
    // The rewritten text and the collected tools are checked separately, because a placeholder can
    // be collected without being rewritten.
    struct Case {
        std::string_view body;
        std::string_view rewritten;
        std::unordered_set<CapabilityID> tools;
    };
    // A well-formed placeholder is collected even if its capability is disabled, like clean_up, or
    // not in the catalog, like unknown_tool; both keep their text. A capital letter, a leading
    // digit, a hyphen, an empty name and the two-letter "ab" are not accepted as identifiers, so
    // nothing is collected. With three braces the inner two pairs match and the outer ones remain.
    // A repeated placeholder is rewritten each time but collected once, since tools is a set.
    const std::vector<Case> cases = {
        {"Run {{tool:scan_junk}}.", "Run `mcp_sparrowick_scan_junk`.", ids({"scan_junk"})},
        {"Then {{tool:clean_up}}.", "Then {{tool:clean_up}}.", ids({"clean_up"})},
        {"{{tool:Scan_junk}}", "{{tool:Scan_junk}}", {}},
        {"{{tool:9lives}} and {{tool:ab}}", "{{tool:9lives}} and {{tool:ab}}", {}},
        {"{{tool:unknown_tool}}", "{{tool:unknown_tool}}", ids({"unknown_tool"})},
        {"{{tool:}} {{tool:scan-junk}} {tool:scan_junk}", "{{tool:}} {{tool:scan-junk}} {tool:scan_junk}", {}},
        {"{{{tool:get_status}}}", "{`mcp_sparrowick_get_status`}", ids({"get_status"})},
        {"{{tool:scan_junk}}{{tool:get_status}} {{tool:scan_junk}}",
         "`mcp_sparrowick_scan_junk``mcp_sparrowick_get_status` `mcp_sparrowick_scan_junk`",
         ids({"scan_junk", "get_status"})},
    };
    for (const auto& entry : cases) {
        const auto text = "---\nname: a\ndescription: d\n---\n" + std::string(entry.body);
        const auto workflow = ChatWorkflow::parse(text, catalog);
        ASSERT_TRUE(workflow) << entry.body;
        EXPECT_EQ(workflow->body, entry.rewritten) << entry.body;
        EXPECT_EQ(workflow->tools, entry.tools) << entry.body;
    }

    // The description is collected and rewritten too; a placeholder split by the joining line break is none.
    const auto described =
        ChatWorkflow::parse("---\nname: a\ndescription: Use {{tool:get_status}} {{tool:\n---\nclean_up}}", catalog);
    ASSERT_TRUE(described);
    EXPECT_EQ(described->description, "Use `mcp_sparrowick_get_status` {{tool:");
    EXPECT_EQ(described->tools, ids({"get_status"}));
}

TEST(ChatWorkflows, SelectionKeepsOrderAndDropsDisabledOrUnavailableWorkflows) {
    // The catalog does not contain get_battery_status, so the "offline" workflow keeps its
    // placeholder text but still lists that capability among its tools.
    const auto catalog = catalogOf({{"scan_junk", true}, {"clean_up", true}});
    ChatWorkflows workflows;
    for (const auto* text : {"---\nname: plain\ndescription: no tools\n---\nJust talk.",
                             "---\nname: junk\ndescription: d\n---\n{{tool:scan_junk}} then {{tool:clean_up}}",
                             "---\nname: offline\ndescription: d\n---\n{{tool:get_battery_status}}",
                             "---\nname: status\ndescription: d\n---\n{{tool:scan_junk}}"}) {
        // Parsing must succeed for every text above, as the result is dereferenced without a
        // check.
        workflows.all.push_back(*ChatWorkflow::parse(text, catalog));
    }
    const auto names = [](const ChatWorkflows::Selection& selection) {
        std::vector<std::string> result;
        for (const auto& workflow : selection.listed) {
            result.push_back(workflow.name);
        }
        return result;
    };
    // Available tools are given by registered name. GetCurrentDate belongs to none of the
    // workflows and shows that additional tools do not affect the selection.
    const std::set<std::string> all = {"mcp_sparrowick_scan_junk", "mcp_sparrowick_clean_up", "GetCurrentDate"};
    // "offline" drops out because its battery tool is not available. "plain" needs no tools, so no
    // set of available tools can remove it.
    EXPECT_EQ(names(workflows.selection({}, all)), (std::vector<std::string>{"plain", "junk", "status"}));
    // The first argument names the workflows that are turned off. Of the three left above, only
    // "junk" remains.
    EXPECT_EQ(names(workflows.selection({"plain", "status"}, all)), (std::vector<std::string>{"junk"}));
    // A capability turned off remotely takes every workflow naming it along.
    EXPECT_EQ(names(workflows.selection({}, {"mcp_sparrowick_scan_junk"})),
              (std::vector<std::string>{"plain", "status"}));
    // The bare identifier is no registered tool name.
    EXPECT_EQ(names(workflows.selection({}, {"scan_junk", "clean_up"})), (std::vector<std::string>{"plain"}));
    // Disabled names are compared exactly, so "Plain" does not turn off "plain". It is the only
    // one listed because no tools are available.
    EXPECT_EQ(names(workflows.selection({"Plain"}, {})), (std::vector<std::string>{"plain"}));
}

TEST(ChatWorkflows, ListedWorkflowsBecomeSkillsFoundByExactName) {
    const auto catalog = catalogOf({{"scan_junk", true}});
    ChatWorkflows::Selection selection;
    selection.listed.push_back(
        *ChatWorkflow::parse("---\nname: junk\ndescription: D {{tool:scan_junk}}\n---\nB", catalog));
    // Shares its name with the entry before it. The first one listed must win, both in the direct
    // lookup and in the registry.
    selection.listed.push_back(*ChatWorkflow::parse("---\nname: junk\ndescription: second\n---\nC", catalog));
    selection.listed.push_back(*ChatWorkflow::parse("---\nname: battery\ndescription: E\n---\nF", catalog));

    // A skill takes its content from the workflow body and its description in rewritten form. It
    // has no path.
    const RuvoHarness::SkillDefinition junk{.name = "junk",
                                            .description = "D `mcp_sparrowick_scan_junk`",
                                            .content = "B",
                                            .source = "sparrowick",
                                            .path = std::nullopt};
    EXPECT_EQ(selection.skill("junk"), junk);
    EXPECT_EQ(selection.skill("Junk"), std::nullopt);
    EXPECT_EQ(selection.skill("junk "), std::nullopt);

    const auto registry = selection.skillRegistry();
    // The registry holds the duplicate name once and returns its names alphabetically, although
    // "battery" was listed last.
    EXPECT_EQ(registry.names(), (std::vector<std::string>{"battery", "junk"}));
    EXPECT_EQ(registry.get("junk"), junk);
    EXPECT_EQ(registry.get("battery")->content, "F");
    EXPECT_TRUE(ChatWorkflows::Selection{}.skillRegistry().isEmpty());
}

// RUVO_MODULE_RESOURCES has to be defined by the build as the path of the resource folder. Going
// there directly lets the tests below check and copy the files without a bundle.
const std::filesystem::path sourceWorkflows = std::filesystem::path(RUVO_MODULE_RESOURCES) / "Workflows";

TEST(ChatWorkflows, TheSevenShippedFilesLoadAgainstTheChatCatalog) {
    const auto& catalog = AgentAbilitiesCore::SparrowickCapabilityCatalog::inAppChat();
    const auto names = ChatWorkflows::names();
    // Fixes the order as well as the names, because loading keeps the order of the list and the
    // loop below pairs both by index.
    ASSERT_EQ(std::vector<std::string_view>(names.begin(), names.end()),
              (std::vector<std::string_view>{"recommendations", "guided-cleanup", "review-and-clean", "after-clean",
                                             "not-supported", "understand-a-folder", "battery"}));
    const auto loaded = ChatWorkflows::load(RuvoModule::RuvoModuleResources::bundle(), names, catalog);
    // Stops the test if a file was skipped, as the loop below would otherwise read past the end of
    // the loaded list.
    ASSERT_EQ(loaded.all.size(), 7U);
    std::set<std::string> enabled;
    for (const auto& descriptor : catalog.enabledDescriptors()) {
        // Builds the names under which the tools are registered, since selection compares against
        // those and not against bare identifiers.
        enabled.insert(RuvoModule::capabilityToolName(descriptor.id.rawValue()));
    }
    for (std::size_t index = 0; index < names.size(); ++index) {
        const auto& workflow = loaded.all[index];
        EXPECT_EQ(workflow.name, names[index]);
        EXPECT_FALSE(workflow.tools.empty()) << workflow.name;
        // Every placeholder names a capability the chat enables, so all of them were rewritten.
        EXPECT_EQ(workflow.body.find("{{"), std::string::npos) << workflow.name;
        EXPECT_EQ(workflow.description.find("{{"), std::string::npos) << workflow.name;
    }
    // With nothing turned off and every enabled tool available, selection must return the complete
    // list in unchanged order.
    EXPECT_EQ(loaded.selection({}, enabled).listed, loaded.all);
}

TEST(ChatWorkflows, ShippedFilesUseLineFeedsAndActivationModel) {
    std::size_t files = 0;
    for (const auto name : ChatWorkflows::names()) {
        // Binary mode keeps carriage returns visible; text mode may translate line ends on some
        // platforms and so hide them.
        std::ifstream file(sourceWorkflows / (std::string(name) + ".md"), std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        // A file that cannot be opened also yields an empty text, so a missing file fails here.
        ASSERT_FALSE(text.empty()) << name;
        ++files;
        EXPECT_EQ(text.find('\r'), std::string::npos) << name;
        // The line breaks on both sides make this match a whole line, so a value such as "models"
        // would not pass.
        EXPECT_NE(text.find("\nactivation: model\n"), std::string::npos) << name;
        EXPECT_EQ(text.find("\notherwise"), std::string::npos) << name;
    }
    EXPECT_EQ(files, 7U);
}

// Gives each test its own temporary bundle folder with a Workflows directory inside, which is
// removed again afterwards.
class ChatWorkflowsFolder : public testing::Test {
protected:
    void SetUp() override {
        // The fixture's address in the name keeps fixtures that exist at the same time in one
        // process apart.
        folder_ = std::filesystem::temp_directory_path() /
                  ("ruvo-workflows-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        // An earlier run that ended before its teardown may have left a folder with the same name,
        // so it is emptied first.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_ / "Workflows");
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    void write(const std::string& name, std::string_view text) const {
        // Binary mode writes the bytes unchanged. The temporary stream closes at the end of the
        // statement, so the file is complete before it is loaded.
        std::ofstream(folder_ / "Workflows" / name, std::ios::binary) << text;
    }
    std::filesystem::path folder_;
};

TEST_F(ChatWorkflowsFolder, MissingUnreadableOrMalformedFilesAreSkipped) {
    const auto catalog = AgentAbilitiesCore::SparrowickCapabilityCatalog::inAppChat();
    // Copies six of the seven shipped files and leaves out one from the middle, to show that a gap
    // does not end loading.
    for (const auto name : ChatWorkflows::names()) {
        if (name != "after-clean") {
            std::filesystem::copy_file(sourceWorkflows / (std::string(name) + ".md"),
                                       folder_ / "Workflows" / (std::string(name) + ".md"));
        }
    }
    const Platform::Foundation::Bundle bundle(folder_);
    const auto six = ChatWorkflows::load(bundle, ChatWorkflows::names(), catalog);
    ASSERT_EQ(six.all.size(), 6U);
    EXPECT_EQ(six.all[2].name, "review-and-clean");
    // In the full list "not-supported" has index 4. Without "after-clean" it moves up to 3, and
    // the remaining order is kept.
    EXPECT_EQ(six.all[3].name, "not-supported");

    write("broken.md", "---\nname: broken\ndescription: never closed\n");
    // The byte e9 followed by a line break is not valid UTF-8, so this file is skipped although
    // its front matter is otherwise complete.
    write("latin1.md", "---\nname: latin\ndescription: caf\xe9\n---\nbody");
    write("named.md", "---\nname: other\ndescription: d\n---\nbody");
    // A directory that bears the name of a workflow file exists but cannot be read as one.
    std::filesystem::create_directories(folder_ / "Workflows" / "folder.md");
    // The first four names are skipped for different reasons: no closing delimiter, invalid text,
    // no file, and a directory. "named" is requested twice and loaded twice, because loading does
    // not remove duplicates, which leaves 2 entries.
    const std::vector<std::string_view> names = {"broken", "latin1", "absent", "folder", "named", "named"};
    const auto loaded = ChatWorkflows::load(bundle, names, catalog);
    ASSERT_EQ(loaded.all.size(), 2U);
    // The name comes from the front matter, not from the file.
    EXPECT_EQ(loaded.all[0].name, "other");
    EXPECT_EQ(loaded.all[1], loaded.all[0]);
}

} // namespace
