/*
 * Exercises the registry as a collection of tools keyed by name: adding, replacing, removing,
 * listing, building schemas and searching. The tests fill it with a minimal tool that carries just
 * a name and a description. They compare pointers where it matters which instance was kept, and
 * names where the order matters.
 */
#include <RuvoHarness/Tools/ToolRegistry.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace RuvoHarness {
namespace {

class NamedTool final : public BaseTool {
public:
    NamedTool(std::string name, std::string description)
        : name_(std::move(name)), description_(std::move(description)) {}

    std::string name() const override { return name_; }
    std::string description() const override { return description_; }
    JSONValue inputSchema() const override { return JSONValue::Object{{"type", "object"}}; }
    ToolOutcome execute(const JSONValue::Object&, const ToolExecutionContext&) const override {
        return ToolOutcome::success(name_, std::nullopt);
    }

private:
    std::string name_;
    std::string description_;
};

std::shared_ptr<const BaseTool> tool(std::string name, std::string description = "") {
    return std::make_shared<NamedTool>(std::move(name), std::move(description));
}

std::vector<std::string> toolNames(const ToolRegistry::Tools& tools) {
    std::vector<std::string> result;
    for (const auto& entry : tools) {
        result.push_back(entry->name());
    }
    return result;
}

TEST(ToolRegistryTests, TheLastRegistrationOfANameWins) {
    const auto first = tool("Read", "first");
    const auto second = tool("Read", "second");
    // Two of the three tools share a name, so the count is 2, and the pointer comparison shows
    // that the later instance replaced the earlier one.
    ToolRegistry registry({first, tool("Bash"), second});
    EXPECT_EQ(registry.toolCount(), 2u);
    EXPECT_EQ(registry.get("Read"), second);
    EXPECT_EQ(registry.get("read"), nullptr);

    registry.registerTool(first);
    EXPECT_EQ(registry.get("Read"), first);
    registry.unregister("Read");
    // Removing a name that is not registered changes nothing.
    registry.unregister("Missing");
    EXPECT_EQ(toolNames(registry.list()), std::vector<std::string>{"Bash"});
}

TEST(ToolRegistryTests, ListsInCodePointOrderAndRemovesByPrefix) {
    ToolRegistry registry;
    EXPECT_TRUE(registry.list().empty());
    // Code point order puts capitals before small letters, so Zed comes before mcp__a, and É
    // (U+00C9) comes after all of ASCII. A locale-aware sort would put Édit elsewhere.
    registry.registerTools({tool("mcp__b"), tool("Édit"), tool("Bash"), tool("mcp__a"), tool("AskUser"), tool("Zed")});
    EXPECT_EQ(toolNames(registry.list()),
              (std::vector<std::string>{"AskUser", "Bash", "Zed", "mcp__a", "mcp__b", "Édit"}));

    // Prefixes are case-sensitive, so this one removes nothing and the six tools stay.
    registry.unregisterPrefix("MCP");
    EXPECT_EQ(registry.toolCount(), 6u);
    registry.unregisterPrefix("mcp__");
    EXPECT_EQ(toolNames(registry.list()), (std::vector<std::string>{"AskUser", "Bash", "Zed", "Édit"}));
    // An empty prefix matches every name and so empties the registry.
    registry.unregisterPrefix("");
    EXPECT_EQ(registry.toolCount(), 0u);
}

TEST(ToolRegistryTests, SchemasFollowTheNamesGiven) {
    const auto read = tool("Read", "Reads files");
    ToolRegistry registry({read, tool("Bash")});
    // The result follows the argument, not the registry: an unknown name is skipped and a repeated
    // one gives its schema again, so three names yield two schemas.
    const auto schemas = registry.apiSchemas({"Read", "Unknown", "Read"});
    EXPECT_EQ(schemas, (std::vector<JSONValue>{read->apiSchema(), read->apiSchema()}));
    EXPECT_TRUE(registry.apiSchemas({}).empty());
}

TEST(ToolRegistryTests, SearchMatchesAnyTermInNameOrDescriptionIgnoringCase) {
    ToolRegistry registry({tool("WebFetch", "Fetches a page"), tool("Grep", "Searches file contents"),
                           tool("Glob", "Finds FILES by pattern"), tool("Bash", "Runs commands")});
    // No terms means no matches, not the whole registry.
    EXPECT_TRUE(registry.search({}).empty());
    // The term is found inside "FILES" for Glob and "file" for Grep. Names come back sorted,
    // although Grep was registered first.
    EXPECT_EQ(registry.search({"FILE"}), (std::vector<std::string>{"Glob", "Grep"}));
    EXPECT_EQ(registry.search({"fetch", "bash"}), (std::vector<std::string>{"Bash", "WebFetch"}));
    EXPECT_EQ(registry.search({"nothing"}), std::vector<std::string>{});
    // A term may match anywhere inside a word, so a single letter is enough to find the four
    // tools.
    EXPECT_EQ(registry.search({"s"}).size(), 4u);
}

} // namespace
} // namespace RuvoHarness
