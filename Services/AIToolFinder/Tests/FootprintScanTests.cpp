#include "ScanFixtures.hpp"

#include <AIToolFinder/Catalog/AIJunkCatalog.hpp>
#include <AIToolFinder/Scan/AIJunkScanTasksFactory.hpp>
#include <AIToolFinder/Scan/AgentFootprintScanner.hpp>

#include <Platform/Concurrency/CancellationError.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <unistd.h>

namespace AIToolFinder {
namespace {

using Platform::Foundation::URL;
using Testing::CountingSizer;
using Testing::FixtureFileManager;
using Testing::FixtureHome;

class FootprintScanTest : public ::testing::Test {
protected:
    FootprintScanTest() { home.addFolder("tmp"); }

    [[nodiscard]] URL temporaryFolder() const { return URL::fileURL(home / "tmp", true); }
    [[nodiscard]] std::shared_ptr<AgentFootprintScanTask>
    task(AgentFootprintScanner::ToolErrorCallback onToolError = nullptr) const {
        return AIJunkScanTasksFactory(files, sizer, temporaryFolder()).makeAgentFootprintScanTask(onToolError);
    }
    [[nodiscard]] AIJunkItem temporaryItem(const std::string& name, bool isDirectory) const {
        const URL url = temporaryFolder().appendingPathComponent(name).standardized();
        return AIJunkItem{url, url.path().size(), isDirectory};
    }

    FixtureHome home;
    Testing::ScopedCacheFolder cacheFolder{home / ".cache"};
    std::shared_ptr<FixtureFileManager> files = std::make_shared<FixtureFileManager>(home.fileManager());
    std::shared_ptr<CountingSizer> sizer = std::make_shared<CountingSizer>();
    Platform::ScanTasks::ControlObject control;
};

TEST_F(FootprintScanTest, NothingFoundGivesAnEmptyListAndCompleteProgress) {
    const auto scan = task();
    EXPECT_TRUE(scan->execute().empty());
    EXPECT_EQ(scan->progressable().completedUnitsCount(), 7);
    EXPECT_EQ(scan->progressValue(), 1.0);
}

TEST_F(FootprintScanTest, CountsOnlyOwnTemporaryFoldersByTheirExactNames) {
    const std::string own = "claude-" + std::to_string(::getuid());
    home.addFolder("tmp/opencode");
    home.addFile("tmp/" + own);
    home.addFolder("tmp/claude-" + std::to_string(::getuid() + 1));
    home.addFolder("tmp/Codex-browser-use");
    home.addFolder("tmp/codex-browser-use-2");
    const auto findings = task()->execute();
    EXPECT_EQ(findings, (std::vector<AIJunkFindings>{
                            {"claude_code", "Claude Code", {{AIJunkKind::temporary, {temporaryItem(own, false)}}}},
                            {"opencode", "OpenCode", {{AIJunkKind::temporary, {temporaryItem("opencode", true)}}}},
                        }));
    // Sized before it is asked whether it is a folder.
    EXPECT_EQ(sizer->sized(), (std::vector<std::string>{temporaryItem(own, false).url.path(),
                                                        temporaryItem("opencode", true).url.path()}));
}

TEST_F(FootprintScanTest, SkipsLinksAndForeignTemporaryFolders) {
    home.addFolder("elsewhere");
    home.addLink("tmp/claude-" + std::to_string(::getuid()), home / "elsewhere");
    home.addFolder("tmp/opencode");
    files->ownedByAnotherUser.insert((home / "tmp/opencode").string());
    EXPECT_TRUE(task()->execute().empty());
}

TEST_F(FootprintScanTest, TemporaryFolderItemsFollowTheToolsOwnOfTheSameKind) {
    home.addFolder(".claude/shell-snapshots");
    home.addFile(".claude/debug");
    home.addFolder("tmp/claude-" + std::to_string(::getuid()));
    const auto findings = task()->execute();
    ASSERT_EQ(findings.size(), 1u);
    ASSERT_EQ(findings[0].groups.size(), 2u);
    EXPECT_EQ(findings[0].groups[0].kind, AIJunkKind::logs);
    const AIJunkGroup& temporary = findings[0].groups[1];
    EXPECT_EQ(temporary.kind, AIJunkKind::temporary);
    ASSERT_EQ(temporary.items.size(), 2u);
    EXPECT_EQ(temporary.items[0].url.path(), home.file(".claude/shell-snapshots"));
    EXPECT_EQ(temporary.items[1], temporaryItem("claude-" + std::to_string(::getuid()), true));
}

TEST_F(FootprintScanTest, MergingKeepsTheFirstFindingsPerCatalogToolInCatalogOrder) {
    const AIJunkItem a{URL::fileURL("/a"), 1, false};
    const AIJunkItem b{URL::fileURL("/b"), 2, false};
    const AIJunkItem c{URL::fileURL("/c"), 3, true};
    home.addFolder("tmp/codex-browser-use");
    const AgentFootprintScanner scanner(files, sizer, control, temporaryFolder());
    const auto merged = scanner.mergedFindings({
        {"codex", "Codex", {{AIJunkKind::caches, {a}}, {AIJunkKind::temporary, {b}}}},
        {"unknown", "Unknown", {{AIJunkKind::caches, {a}}}},
        {"codex", "Second", {{AIJunkKind::logs, {c}}}},
        {"claude_code", "Claude Code", {}},
        {"cursor", "Cursor", {{AIJunkKind::logs, {c}}}},
    });
    EXPECT_EQ(merged,
              (std::vector<AIJunkFindings>{
                  {"codex",
                   "Codex",
                   {{AIJunkKind::caches, {a}}, {AIJunkKind::temporary, {b, temporaryItem("codex-browser-use", true)}}}},
                  {"cursor", "Cursor", {{AIJunkKind::logs, {c}}}},
              }));
    EXPECT_EQ(AgentFootprintScanner::merge({}, {{"opencode", "From the folder", {{AIJunkKind::temporary, {a}}}}}),
              (std::vector<AIJunkFindings>{{"opencode", "From the folder", {{AIJunkKind::temporary, {a}}}}}));
}

TEST_F(FootprintScanTest, AFailingToolIsReportedOnceAndTheOthersStillCount) {
    home.addFolder(".codex/tmp");
    home.addFolder(".local/share/cursor-agent");
    const std::string cursorFolder = home.file(".local/share/cursor-agent");
    files->onQuery = [&](const std::string& path) {
        if (path == cursorFolder) {
            throw std::runtime_error("unreadable");
        }
    };
    std::vector<std::string> failed;
    const auto scan = task([&](const AIJunkTool& tool, std::exception_ptr error) {
        failed.push_back(tool.identifier());
        EXPECT_THROW(std::rethrow_exception(error), std::runtime_error);
    });
    const auto findings = scan->execute();
    EXPECT_EQ(failed, (std::vector<std::string>{"cursor"}));
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0].toolIdentifier, "codex");
    EXPECT_EQ(scan->progressable().completedUnitsCount(), 7);
}

TEST_F(FootprintScanTest, ACancelDuringTheThirdToolFinishesItAndReturnsNothing) {
    home.addFolder(".claude/cache");
    home.addFolder("tmp/opencode");
    const std::string codexFirst = home.file(".codex/tmp");
    files->onQuery = [&](const std::string& path) {
        if (path == codexFirst) {
            control.cancel();
        }
    };
    std::vector<std::string> events;
    const AgentFootprintScanner scanner(files, sizer, control, temporaryFolder());
    EXPECT_THROW((void)scanner.scan([&](const AIJunkTool& tool) { events.push_back("start " + tool.identifier()); },
                                    [&](const AIJunkTool& tool) { events.push_back("finish " + tool.identifier()); },
                                    [&](const AIJunkTool& tool, std::exception_ptr) {
                                        events.push_back("error " + tool.identifier());
                                    }),
                 Platform::Concurrency::CancellationError);
    EXPECT_EQ(events, (std::vector<std::string>{"start claude_code", "finish claude_code", "start claude_desktop",
                                                "finish claude_desktop", "start codex", "finish codex"}));

    const auto scan = task([](const AIJunkTool&, std::exception_ptr) { ADD_FAILURE() << "a cancel is no error"; });
    files->onQuery = [&](const std::string& path) {
        if (path == codexFirst) {
            scan->cancel();
        }
    };
    EXPECT_TRUE(scan->execute().empty());
    EXPECT_EQ(scan->progressable().completedUnitsCount(), 7);
}

TEST_F(FootprintScanTest, TheActivePathIsTheFirstLocationOfTheToolBeingScanned) {
    const auto scan = task();
    EXPECT_EQ(scan->taskProgressValue(), AgentFootprintScanTaskProgress{});
    std::vector<std::optional<std::string>> paths;
    auto subscription = scan->taskProgressValuePublisher().sink(
        [&](const AgentFootprintScanTaskProgress& progress) { paths.push_back(progress.activePath); });
    (void)scan->execute();
    ASSERT_EQ(paths.size(), 8u); // the initial value, then one per tool
    EXPECT_EQ(paths[1], home.file(".claude/debug"));
    EXPECT_EQ(paths[2], home.file("Library/Logs/Claude"));
    EXPECT_EQ(paths[7], home.file(".cache/chrome-devtools-mcp/chrome-profile/Default/Cache"));
    EXPECT_EQ(scan->taskProgressValue().activePath, paths[7]);
}

} // namespace
} // namespace AIToolFinder
