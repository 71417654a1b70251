/*
 * Checks how the resolver splits a tool list into names the model may call at once and tools it
 * has to find through "ToolSearch" first. The helpers build numbered tools, a config and a fake
 * search exchange; resolve() takes the tools and the conversation so far, and the tests compare
 * the two halves of its answer. The resolvers are given the whole conversation on each call, so
 * what an earlier search unlocked is read back from its messages. The last test covers pinning(),
 * which extends a config instead of resolving one.
 */
#include <RuvoHarness/Engine/DeferredToolsResolver.hpp>

#include <RuvoHarness/Tools/BaseTool.hpp>

#include "MessageFixtures.hpp"

#include <gtest/gtest.h>

namespace RuvoHarness {
namespace {

using Fixtures::assistant;
using Fixtures::user;
using Mode = DeferredToolsConfig::Mode;
using PinnedTool = DeferredToolsConfig::PinnedTool;

std::vector<HarnessPrompt::DeferredTool> tools(std::size_t count) {
    std::vector<HarnessPrompt::DeferredTool> list;
    for (std::size_t index = 0; index < count; ++index) {
        list.push_back({"Tool" + std::to_string(index), "does " + std::to_string(index)});
    }
    return list;
}

DeferredToolsConfig resolverConfig(Mode mode, std::vector<PinnedTool> pins = {}, std::int64_t limit = 1000) {
    return DeferredToolsConfig(std::move(mode), std::move(pins), limit);
}

std::vector<std::string> searchableNames(const DeferredToolsResolution& resolution) {
    std::vector<std::string> names;
    for (const auto& tool : resolution.searchableTools) {
        names.push_back(tool.name);
    }
    return names;
}

/// A tool search call and its result, which lists `names`.
std::vector<ConversationMessage> searchExchange(const std::string& callName, std::vector<JSONValue> names) {
    // The result carries the id of the call, "search-1", which is what ties it to the tool name in
    // the assistant message. Only the middle of its three contents has a "tools" array, so the
    // resolver has to pass over plain text and unrelated JSON. The names are JSON values so that a
    // test can slip in one that is not a string.
    return {assistant(1, {ToolUseBlock{"search-1", {}, callName}}),
            user(2, {ToolResultBlock("search-1", ToolResultBlock::Status::success(),
                                     {ToolResult::text("found"), ToolResult::json({{"result", "ok"}, {"tools", names}}),
                                      ToolResult::json({{"unexpected", 1}})},
                                     std::nullopt)})};
}

TEST(DeferredToolsResolverTests, InactiveDeferralMakesEveryToolButToolSearchCallable) {
    auto list = tools(300);
    list.push_back({"ToolSearch", "search"});
    // Two ways to be inactive: no config at all, or a threshold of 400 that the 301 tools do not
    // reach. With nothing deferred there is nothing to search for, so "ToolSearch" itself is left
    // out of the callable names.
    for (const auto& resolver :
         {DeferredToolsResolver(std::nullopt), DeferredToolsResolver(resolverConfig(Mode::automatic(400)))}) {
        const auto resolution = resolver.resolve(list, {});
        EXPECT_FALSE(resolution.isDeferringActive);
        EXPECT_EQ(resolution.callableToolNames.size(), 300U);
        EXPECT_FALSE(resolution.callableToolNames.contains("ToolSearch"));
        EXPECT_TRUE(resolution.searchableTools.empty());
    }
    // The threshold is exclusive: 64 tools at a limit of 64 stay callable, and the 65th turns
    // deferral on.
    EXPECT_FALSE(DeferredToolsResolver(resolverConfig(Mode::automatic(64))).resolve(tools(64), {}).isDeferringActive);
    EXPECT_TRUE(DeferredToolsResolver(resolverConfig(Mode::automatic(64))).resolve(tools(65), {}).isDeferringActive);

    // Forced mode ignores the tool count, so it is active even for an empty list.
    const auto none = DeferredToolsResolver(resolverConfig(Mode::force())).resolve({}, {});
    EXPECT_TRUE(none.isDeferringActive);
    EXPECT_TRUE(none.callableToolNames.empty());
    EXPECT_TRUE(none.searchableTools.empty());
}

TEST(DeferredToolsResolverTests, ActiveDeferralKeepsToolSearchPinsAndUnlockedNamesCallable) {
    auto list = tools(4);
    list.push_back({"ToolSearch", "search"});
    // One pin is an exact name and the other a pattern: "*3" matches "Tool3", which leaves "Tool1"
    // and "Tool2" to be searched for.
    const DeferredToolsResolver resolver(
        resolverConfig(Mode::force(), {PinnedTool::tool("Tool0"), PinnedTool::match("*3")}));

    const auto before = resolver.resolve(list, {});
    EXPECT_EQ(before.callableToolNames, (std::set<std::string>{"Tool0", "Tool3", "ToolSearch"}));
    EXPECT_EQ(searchableNames(before), (std::vector<std::string>{"Tool1", "Tool2"}));
    EXPECT_EQ(before.searchableTools[0].description, "does 1");

    // The search unlocks "Tool2", which moves from the searchable half to the callable one.
    // "NotRegistered" is dropped, because a name from the conversation counts only if the tool
    // list has it.
    const auto after = resolver.resolve(list, searchExchange("ToolSearch", {"Tool2", "NotRegistered"}));
    EXPECT_EQ(after.callableToolNames, (std::set<std::string>{"Tool0", "Tool2", "Tool3", "ToolSearch"}));
    EXPECT_EQ(searchableNames(after), std::vector<std::string>{"Tool1"});

    // Only results answering a "ToolSearch" call unlock, and only when they read as a search answer.
    EXPECT_EQ(searchableNames(resolver.resolve(list, searchExchange("Read", {"Tool2"}))),
              (std::vector<std::string>{"Tool1", "Tool2"}));
    // One entry that is not a string spoils the whole answer, so the valid "Tool2" next to it
    // stays locked too.
    EXPECT_EQ(searchableNames(resolver.resolve(list, searchExchange("ToolSearch", {1, "Tool2"}))),
              (std::vector<std::string>{"Tool1", "Tool2"}));
}

TEST(DeferredToolsResolverTests, DescriptionsAreCutToTheLimitInCharacters) {
    // Three emoji held together by two zero-width joiners: 18 bytes and 5 code points, but a
    // single character to a reader. A limit counted in bytes or code points would cut the text far
    // too early.
    const std::string family = "\U0001F468\u200D\U0001F469\u200D\U0001F467";
    std::string longest;
    for (int index = 0; index < 1000; ++index) {
        longest += family;
    }
    // "Exact" is 1000 such characters, just at the default limit, and stays whole. "Over" has
    // 1001, so its last one gives way to an ellipsis that is added on top of the limit.
    const std::vector<HarnessPrompt::DeferredTool> list{{"Exact", longest}, {"Over", longest + "x"}, {"Empty", ""}};
    const auto cut = DeferredToolsResolver(resolverConfig(Mode::force())).resolve(list, {});
    ASSERT_EQ(cut.searchableTools.size(), 3U);
    EXPECT_EQ(cut.searchableTools[0].description, longest);
    EXPECT_EQ(cut.searchableTools[1].description, longest + "\u2026");
    EXPECT_EQ(cut.searchableTools[2].description, "");

    // A negative limit acts like zero: a text that is not empty shrinks to the bare ellipsis,
    // while an empty one has nothing to cut and gets none.
    const auto negative = DeferredToolsResolver(resolverConfig(Mode::force(), {}, -5)).resolve(list, {});
    EXPECT_EQ(negative.searchableTools[0].description, "\u2026");
    EXPECT_EQ(negative.searchableTools[2].description, "");
}

class StubTool final : public BaseTool {
public:
    explicit StubTool(std::string name) : name_(std::move(name)) {}
    std::string name() const override { return name_; }
    std::string description() const override { return {}; }
    JSONValue inputSchema() const override { return JSONValue::Object{}; }
    ToolOutcome execute(const JSONValue::Object&, const ToolExecutionContext&) const override {
        return ToolOutcome::success("", std::nullopt);
    }

private:
    std::string name_;
};

TEST(DeferredToolsResolverTests, PinningAppendsEachNameNotYetPinned) {
    std::vector<std::shared_ptr<const BaseTool>> tools;
    for (const char* name : {"Custom", "WebFetch", "Custom", "Other"}) {
        tools.push_back(std::make_shared<StubTool>(name));
    }
    // "WebFetch" is already covered by the pattern "Web*" and the second "Custom" by the pin added
    // for the first, so only "Custom" and "Other" are appended, in tool order. Mode and limit
    // carry over unchanged.
    const auto pinned = resolverConfig(Mode::automatic(10), {PinnedTool::match("Web*")}, 7).pinning(tools);
    EXPECT_EQ(pinned,
              resolverConfig(Mode::automatic(10),
                             {PinnedTool::match("Web*"), PinnedTool::tool("Custom"), PinnedTool::tool("Other")}, 7));
}

} // namespace
} // namespace RuvoHarness
