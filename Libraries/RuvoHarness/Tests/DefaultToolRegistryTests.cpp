/*
 * Checks which tools the default registry holds and who wins when a memory system brings a tool of
 * the same name. The tests build the registry with a web search provider that finds nothing and,
 * in the second test, a memory system whose tools clash with built-in names on purpose. No tool is
 * run: names, read-only flags and descriptions tell the tools apart.
 */
#include <RuvoHarness/Tools/MemorySystem.hpp>
#include <RuvoHarness/Tools/ToolRegistry.hpp>
#include <RuvoHarness/Tools/WebSearchProvider.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace RuvoHarness {
namespace {

class NoResults final : public WebSearchProvider {
public:
    std::vector<WebSearchResult> search(const std::string&, std::int64_t) const override { return {}; }
};

class MemoryTool final : public BaseTool {
public:
    MemoryTool(std::string name, std::string description)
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

class Memory final : public MemorySystem {
public:
    std::vector<std::shared_ptr<const BaseTool>> tools() const override {
        // "MemorySave" is new to the registry, while "Read" and "Bash" collide with built-in
        // tools. The descriptions differ from the built-in ones, so a test can see which of two
        // tools with the same name survived.
        return {std::make_shared<MemoryTool>("MemorySave", "save"), std::make_shared<MemoryTool>("Read", "memory read"),
                std::make_shared<MemoryTool>("Bash", "memory shell")};
    }
    void refresh() override {}
};

std::vector<std::string> names(ToolRegistry& registry) {
    std::vector<std::string> result;
    for (const auto& tool : registry.list()) {
        result.push_back(tool->name());
    }
    return result;
}

TEST(DefaultToolRegistry, HoldsEveryBuiltInTool) {
    const auto registry = ToolRegistry::defaultRegistry(std::make_shared<NoResults>());
    // The comparison is on the ordered list, so it pins the alphabetical order of list() as well
    // as the set of names.
    EXPECT_EQ(names(*registry),
              (std::vector<std::string>{"AskUser", "Bash", "Edit", "Glob", "Grep", "Read", "ToolSearch", "ViewImage",
                                        "WebFetch", "WebSearch", "Write"}));
    const std::vector<std::pair<std::string, bool>> readOnly = {
        {"Read", true},      {"Write", false},    {"Edit", false},     {"Glob", true},    {"Grep", true},
        {"ViewImage", true}, {"WebFetch", false}, {"WebSearch", true}, {"AskUser", true}, {"ToolSearch", true},
    };
    for (const auto& [name, expected] : readOnly) {
        EXPECT_EQ(registry->get(name)->isReadOnly({}), expected) << name;
    }
}

TEST(DefaultToolRegistry, MemoryToolsGoBetweenToolSearchAndTheShell) {
    const auto registry = ToolRegistry::defaultRegistry(std::make_shared<NoResults>(), std::make_shared<Memory>());
    // 11 built-in tools plus 3 memory tools give 14 registrations; "Read" and "Bash" occur twice,
    // which leaves 12.
    EXPECT_EQ(registry->toolCount(), 12u);
    // A memory tool replaces a harness tool registered before it, and the shell replaces a memory tool after it.
    EXPECT_EQ(registry->get("Read")->description(), "memory read");
    EXPECT_NE(registry->get("Bash")->description(), "memory shell");
    EXPECT_EQ(registry->get("MemorySave")->description(), "save");
}

} // namespace
} // namespace RuvoHarness
