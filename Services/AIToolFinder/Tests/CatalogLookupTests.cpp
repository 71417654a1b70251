#include <AIToolFinder/Catalog/AIJunkCatalog.hpp>
#include <AIToolFinder/Catalog/AIJunkCatalogLookup.hpp>
#include <AIToolFinder/Detail/RecordFactory.hpp>

#include <gtest/gtest.h>

namespace AIToolFinder {
namespace {

using Platform::Foundation::URL;

struct LookupCase {
    std::string text;
    std::optional<std::string> identifier;
};

void expectMatches(const AIJunkCatalogLookup& lookup, const std::vector<LookupCase>& cases) {
    for (const LookupCase& c : cases) {
        const auto tool = lookup.tool(c.text);
        EXPECT_EQ(tool ? std::optional(tool->identifier()) : std::nullopt, c.identifier) << c.text;
    }
}

TEST(AIJunkCatalogLookup, MatchesPathsAndBundleIdentifiersToTheFirstOwningTool) {
    const AIJunkCatalogLookup lookup(AIJunkRoots(URL::fileURL("/Users/a", true), std::nullopt), AIJunkCatalog::tools());
    expectMatches(lookup,
                  {
                      {"/Users/a/.claude/debug", "claude_code"},
                      {"/Users/a/.claude/debug/x.txt", "claude_code"},
                      {"/Users/a/.claude/debugger", std::nullopt},
                      {"/Users/a/.claude/./cache/../debug//x", "claude_code"},
                      {"/Users/a/Library/Caches/claude-cli-nodejs/x", "claude_code"},
                      {"/Library/Caches/claude-cli-nodejs", std::nullopt},
                      {"/Users/a/Library/Caches/com.openai.codex.agent", "codex"},
                      {"/Library/Logs/com.openai.codex-beta/log.txt", "codex"},
                      {"/Users/a/Library/Caches/com.openai.codexapp", std::nullopt},
                      {"/Users/a/Library/Logs/com.openai.sky.CUAService", "codex"},
                      {"/Users/a/Library/Containers/com.openai.codex/Data/Library/Caches/y", "codex"},
                      {"/Users/a/Library/Containers/com.openai.codex/Data/Library/Caches", "codex"},
                      {"/Users/a/Library/Containers/com.openai.codex/Data/Documents", std::nullopt},
                      {"/Users/a/Library/Application Support/Cursor/GPUCache", "cursor"},
                      {"/Users/a/Library/Application Support/Cursor/User", std::nullopt},
                      {"/Users/a/Library/Application Support/Antigravity IDE/Code Cache/js", "gemini_antigravity"},
                      {"/Users/a/Library/Logs/Claude/main.log", "claude_desktop"},
                      {"/Users/a/Library/Caches/Codex", "codex"},
                      {"/Users/a/.local/share/cursor-agent/x.log", "cursor"},
                      {"com.google.antigravity", "gemini_antigravity"},
                      {"com.openai.codex-updates", "codex"},
                      {"com.google", std::nullopt},
                      {"Com.openai.codex", std::nullopt},
                      {"Cursor", std::nullopt},
                      {"/", std::nullopt},
                      {"/Users/a/Library/Caches/", std::nullopt},
                      {"/Users/a/Library/Caches//", std::nullopt},
                      {"", std::nullopt},
                  });
}

TEST(AIJunkCatalogLookup, ReadsPrivateVarAsVarOnly) {
    const AIJunkCatalogLookup lookup(
        AIJunkRoots(URL::fileURL("/Users/a", true), URL::fileURL("/private/var/folders/q/C", true)),
        AIJunkCatalog::tools());
    expectMatches(lookup, {
                              {"/private/var/folders/q/C/Codex", "codex"},
                              {"/var/folders/q/C/Codex/x", "codex"},
                              {"/var/folders/q/C/com.openai.codex.agent", "codex"},
                              {"/private/var/folders/q/C/Other", std::nullopt},
                          });
    const AIJunkCatalogLookup tmp(AIJunkRoots(URL::fileURL("/Users/a", true), URL::fileURL("/private/tmp/C", true)),
                                  AIJunkCatalog::tools());
    expectMatches(tmp, {
                           {"/private/tmp/C/Codex", "codex"},
                           {"/tmp/C/Codex", std::nullopt},
                       });
}

TEST(AIJunkCatalogLookup, AnEarlierToolWinsAndDirectoriesOwnWholeComponentsOnly) {
    using detail::RecordFactory;
    const auto node = [](const char* path) {
        return RecordFactory::location(path, Target::node(), AIJunkKind::caches);
    };
    const std::vector<AIJunkTool> tools{
        RecordFactory::tool("broad", "Broad", {node("/x")}, {}),
        RecordFactory::tool("claude", "Claude", {node("/y/Claude")}, {AIToolIdentity::folderName("Shared")}),
        RecordFactory::tool("specific", "Specific", {node("/x/Claude")}, {AIToolIdentity::folderName("Shared")}),
    };
    const AIJunkCatalogLookup lookup(AIJunkRoots(URL::fileURL("/Users/a", true), std::nullopt), tools);
    expectMatches(lookup, {
                              {"/x/Claude/y", "broad"},
                              {"/y/Claude", "claude"},
                              {"/y/Claude2", std::nullopt},
                              {"/y/Claude/../Claude2", std::nullopt},
                              {"/Users/a/Library/Caches/Shared/z", "claude"},
                          });
}

} // namespace
} // namespace AIToolFinder
