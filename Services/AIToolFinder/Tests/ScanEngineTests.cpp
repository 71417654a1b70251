#include "ScanFixtures.hpp"

#include <AIToolFinder/Catalog/AIJunkCatalog.hpp>
#include <AIToolFinder/Detail/RecordFactory.hpp>
#include <AIToolFinder/Scan/AIJunkScanEngine.hpp>

#include <Platform/Concurrency/CancellationError.hpp>
#include <Platform/Foundation/Coding.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <thread>

namespace AIToolFinder {
namespace {

using detail::RecordFactory;
using Platform::Foundation::URL;
using Testing::CountingSizer;
using Testing::FixtureFileManager;
using Testing::FixtureHome;

const AIJunkTool& catalogTool(const std::string& identifier) {
    return *std::ranges::find(AIJunkCatalog::tools(), identifier, &AIJunkTool::identifier);
}

class ScanEngineTest : public ::testing::Test {
protected:
    [[nodiscard]] AIJunkScanEngine engine() const {
        return AIJunkScanEngine(files, AIJunkRoots(home.url(), URL::fileURL(home / ".cache", true)), sizer,
                                std::make_shared<AIJunkIgnoreRules>(), flag, control);
    }
    [[nodiscard]] AIJunkFindings scan(const AIJunkTool& tool) const { return engine().scan(tool); }
    // The items of each group as paths below the home, "kind: a, b".
    [[nodiscard]] std::vector<std::string> described(const AIJunkFindings& findings) const {
        std::vector<std::string> lines;
        for (const AIJunkGroup& group : findings.groups) {
            std::string line = std::string(Platform::Foundation::rawValue(group.kind)) + ":";
            for (const AIJunkItem& item : group.items) {
                line += " " + item.url.path().substr(home.path().string().size() + 1) + (item.isDirectory ? "/" : "");
            }
            lines.push_back(line);
        }
        return lines;
    }

    FixtureHome home;
    std::shared_ptr<FixtureFileManager> files = std::make_shared<FixtureFileManager>(home.fileManager());
    std::shared_ptr<CountingSizer> sizer = std::make_shared<CountingSizer>();
    std::shared_ptr<Platform::FileKeeper::SWCancellationFlag> flag =
        std::make_shared<Platform::FileKeeper::SWCancellationFlag>();
    Platform::ScanTasks::ControlObject control;
};

JunkLocation at(std::string path, Target target, AIJunkKind kind) {
    return RecordFactory::location(std::move(path), std::move(target), kind);
}

TEST_F(ScanEngineTest, AToolThatLeftNothingGivesItsNamesAndNoGroups) {
    for (const AIJunkTool& tool : AIJunkCatalog::tools()) {
        EXPECT_EQ(scan(tool), (AIJunkFindings{tool.identifier(), tool.name(), {}})) << tool.identifier();
    }
    EXPECT_TRUE(sizer->sized().empty());
}

TEST_F(ScanEngineTest, MeasuresStandardisedItemsAndMergesLocationAndIdentityLogs) {
    home.addFile("Library/Logs/Claude/main.log");
    home.addFile("Library/Logs/com.anthropic.claudefordesktop.helper.log");
    home.addFolder("Library/Application Support/Claude/GPUCache");
    const auto findings = scan(catalogTool("claude_desktop"));
    EXPECT_EQ(described(findings),
              (std::vector<std::string>{
                  "caches: Library/Application Support/Claude/GPUCache/",
                  "logs: Library/Logs/Claude/ Library/Logs/com.anthropic.claudefordesktop.helper.log",
              }));
    const AIJunkItem& log = findings.groups[1].items[1];
    EXPECT_EQ(log.size, log.url.path().size()); // the sizer's answer, unchanged
    EXPECT_EQ(log.url, log.url.standardized());
}

TEST_F(ScanEngineTest, GroupsComeInTheOrderOfTheirKindsText) {
    home.addFile("t/x");
    home.addFile("s/1.0");
    home.addFile("c/x");
    const auto tool = RecordFactory::tool("t", "T",
                                          {at("t", Target::node(), AIJunkKind::temporary),
                                           at("s", Target::children(), AIJunkKind::staleVersions),
                                           at(home.file("c"), Target::node(), AIJunkKind::caches)},
                                          {});
    EXPECT_EQ(described(scan(tool)), (std::vector<std::string>{"caches: c/", "staleVersions: s/1.0", "temporary: t/"}));
}

TEST_F(ScanEngineTest, GlobMatchesFilesFourFoldersDeepInListingOrder) {
    for (const char* file : {"g/a.log", "g/sub/b.log", "g/sub/c.txt", "g/.hidden.log", "g/a/b/c/d/x.log",
                             "g/a/b/c/d/e/x.log", "g/folder.log/inner.txt"}) {
        home.addFile(file);
    }
    const auto tool = RecordFactory::tool("t", "T", {at("g", Target::glob("*.log"), AIJunkKind::logs)}, {});
    // Listed in reverse name order: "sub" first, then "a.log", "a", ".hidden.log".
    EXPECT_EQ(described(scan(tool)),
              (std::vector<std::string>{"logs: g/sub/b.log g/a.log g/a/b/c/d/x.log g/.hidden.log"}));
}

TEST_F(ScanEngineTest, GlobEntersNoLinkToAFolder) {
    home.addFile("outside/a.log");
    home.addFile("outside/deep/b.log");
    home.addFile("g/own.log");
    home.addFile("g/real/c.log");
    home.addLink("g/link", home / "outside");
    home.addLink("g/real/deeper", home / "outside/deep");
    home.addLink("g/folder-link.log", home / "outside");
    // A link to a file is an entry like a file, and only its name is tested.
    home.addLink("g/file-link.log", home / "outside/a.log");
    const auto tool = RecordFactory::tool("t", "T", {at("g", Target::glob("*.log"), AIJunkKind::logs)}, {});
    EXPECT_EQ(described(scan(tool)), (std::vector<std::string>{"logs: g/real/c.log g/own.log g/file-link.log"}));
}

TEST_F(ScanEngineTest, ChildrenAreSortedWithoutHiddenNames) {
    home.addFile("v/.DS_Store");
    home.addFolder("v/2.0.1");
    home.addFile("v/1.9.0");
    const auto tool = RecordFactory::tool("t", "T", {at("v", Target::children(), AIJunkKind::caches)}, {});
    EXPECT_EQ(described(scan(tool)), (std::vector<std::string>{"caches: v/1.9.0 v/2.0.1/"}));
}

TEST_F(ScanEngineTest, StaleVersionsLeaveOutTheActiveOneAndHardLinkedFiles) {
    const std::string versions = ".local/share/claude/versions/";
    home.addFolder(versions + "1.0");
    home.addFolder(versions + "2.0");
    home.addFile(versions + "3.0");
    std::filesystem::create_hard_link(home / (versions + "3.0"), home / "claude-binary");
    const AIJunkTool& claude = catalogTool("claude_code");

    EXPECT_TRUE(scan(claude).groups.empty()) << "no link: no version is known to be in use";
    home.addLink(".local/bin/claude", home / (versions + "2.0"));
    EXPECT_EQ(described(scan(claude)), (std::vector<std::string>{"staleVersions: " + versions + "1.0/"}));

    std::filesystem::remove(home / ".local/bin/claude");
    home.addLink(".local/bin/claude", home / "elsewhere/2.0");
    EXPECT_TRUE(scan(claude).groups.empty()) << "the version in use is not in the folder";
}

TEST_F(ScanEngineTest, BundleFamiliesMatchWholeNamesAndRealContainerCaches) {
    for (const char* name : {"com.openai.codex", "com.openai.codex.agent", "com.openai.codex-updates",
                             "com.openai.codexx", "Com.openai.codex"}) {
        home.addFolder(std::string("Library/Caches/") + name);
    }
    home.addFile(".cache/com.openai.codex.cli");
    home.addFile("Library/Logs/com.openai.codex-beta.log");
    home.addFile("Library/Containers/com.openai.codex/Data/Library/Caches/b");
    home.addFile("Library/Containers/com.openai.codex/Data/Library/Caches/a");
    home.addFile("Library/Containers/com.openai.codex/Data/Library/Caches/.hidden");
    home.addFile("Library/Containers/com.openai.codex.linked/Data/Elsewhere/Caches/z");
    home.addLink("Library/Containers/com.openai.codex.linked/Data/Library",
                 home / "Library/Containers/com.openai.codex.linked/Data/Elsewhere");
    home.addFile("Library/Containers/com.openai.codex-file/Data");

    const auto tool = RecordFactory::tool("t", "T", {}, {AIToolIdentity::bundleFamily("com.openai.codex")});
    const std::string containers = "Library/Containers/com.openai.codex/Data/Library/Caches/";
    EXPECT_EQ(described(scan(tool)),
              (std::vector<std::string>{
                  "caches: Library/Caches/com.openai.codex.agent/ Library/Caches/com.openai.codex-updates/ "
                  "Library/Caches/com.openai.codex/ .cache/com.openai.codex.cli " +
                      containers + "a " + containers + "b",
                  "logs: Library/Logs/com.openai.codex-beta.log",
              }));
}

TEST_F(ScanEngineTest, FolderNamesAndElectronFoldersAreFoundInTheirRoots) {
    home.addFolder("Library/Caches/Codex");
    home.addFolder(".cache/Codex");
    home.addFile("Library/Application Support/Codex/Service Worker/CacheStorage/x");
    home.addFolder("Library/Application Support/Codex/User");
    EXPECT_EQ(described(scan(catalogTool("codex"))),
              (std::vector<std::string>{"caches: Library/Caches/Codex/ .cache/Codex/ "
                                        "Library/Application Support/Codex/Service Worker/CacheStorage/"}));
}

TEST_F(ScanEngineTest, APauseHoldsTheScanUntilAnotherThreadReleasesIt) {
    home.addFile("one");
    home.addFile("two");
    const auto tool = RecordFactory::tool(
        "t", "T", {at("one", Target::node(), AIJunkKind::caches), at("two", Target::node(), AIJunkKind::caches)}, {});
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "cancel" : "resume");
        Platform::ScanTasks::ControlObject pausable;
        std::mutex mutex;
        std::condition_variable changed;
        bool paused = false;
        auto counting = std::make_shared<CountingSizer>();
        counting->onSize = [&](const auto&) {
            std::lock_guard lock(mutex);
            if (!paused) {
                pausable.pause();
                paused = true;
                changed.notify_all();
            }
        };
        const AIJunkScanEngine engine(files, AIJunkRoots(home.url(), std::nullopt), counting,
                                      std::make_shared<AIJunkIgnoreRules>(), flag, pausable);
        std::optional<AIJunkFindings> findings;
        bool cancelled = false;
        std::jthread scanning([&] {
            try {
                findings = engine.scan(tool);
            } catch (const Platform::Concurrency::CancellationError&) {
                cancelled = true;
            }
        });
        {
            std::unique_lock lock(mutex);
            ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(30), [&] { return paused; }));
        }
        cancel ? pausable.cancel() : pausable.resume();
        scanning.join();
        EXPECT_EQ(cancelled, cancel);
        EXPECT_EQ(counting->sized().size(), cancel ? 1u : 2u);
        EXPECT_EQ(findings.has_value(), !cancel);
    }
}

TEST_F(ScanEngineTest, ACancelledControlStopsBeforeTheFirstLocation) {
    home.addFile(".codex/tmp");
    control.cancel();
    EXPECT_THROW((void)scan(catalogTool("codex")), Platform::Concurrency::CancellationError);
    EXPECT_TRUE(sizer->sized().empty());
    EXPECT_TRUE(files->listedFolders().empty());
}

} // namespace
} // namespace AIToolFinder
