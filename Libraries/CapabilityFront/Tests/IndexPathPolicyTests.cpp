/*
 * Checks which paths the folder index may enter, how it compares them, and which folders it treats
 * as one indivisible item. The plain tests give the policy strings and create nothing on disk,
 * while the fixture builds real repositories for the checks that look for .git. Run state matters
 * throughout: beginRun() sets the run's roots, fetches the extra exclusions and forgets earlier
 * repository probes, and endRun() drops the extras again.
 */
#include "FolderIndexTesting.hpp"

#include <CapabilityFront/FolderIntelligenceIndexing/running/IndexPathPolicy.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace CapabilityFront;
using CapabilityFront::Testing::TemporaryFolder;
using Reason = IndexPathPolicy::ExclusionReason;
namespace fs = std::filesystem;

// Only the text is worked on, so no path needs to exist. In a/../../b the first .. cancels a and
// the second has nothing left to cancel, which gives ../b, whereas an absolute path cannot climb
// above /, so /.. becomes /.
TEST(IndexPathPolicy, StandardisesPathsLexically) {
    const std::pair<const char*, const char*> cases[] = {
        {"/a//b/", "/a/b"},    {"/a/./b/.", "/a/b"}, {"/a/b/../c", "/a/c"}, {"/..", "/"},     {"/", "/"},
        {"a/../../b", "../b"}, {"//", "/"},          {"/a/b/..", "/a"},     {"a/./b", "a/b"}, {"", ""},
    };
    for (const auto& [path, expected] : cases) {
        EXPECT_EQ(IndexPathPolicy::standardizedPath(path), expected) << path;
    }
    // Normalising also lowers the case, beyond ASCII too: Ä becomes ä.
    EXPECT_EQ(IndexPathPolicy::normalizedPath("/Users/ÄRGER//Docs/"), "/users/ärger/docs");
}

TEST(IndexPathPolicy, ExcludesFixedLocationsAndTrashIgnoringCaseWithTheirReasons) {
    const std::string h = "/home/u";
    // nullopt selects the default prefixes below the home folder; an empty list selects none.
    IndexPathPolicy policy(h, std::nullopt, nullptr);
    struct Case {
        std::string path;
        bool excluded;
        std::optional<Reason> reason;
    };
    // Prefixes match whole path components: Library/Mail covers Library/Mail/V10 but not
    // Library/Mailboxes. Trash is recognised by its folder name, so it is also found outside the
    // home folder.
    const Case cases[] = {
        {h + "/Library/Mail", true, Reason::mailOrMessages},
        {h + "/Library/Mail/V10", true, Reason::mailOrMessages},
        {h + "/Library/Mailboxes", false, std::nullopt},
        {h + "/Library/MAIL/x", true, Reason::mailOrMessages},
        {h + "/Library/Messages", true, Reason::mailOrMessages},
        {h + "/Library/CloudStorage/Drive", true, Reason::cloudStorage},
        {h + "/Library/Mobile Documents", true, Reason::cloudStorage},
        {h + "/Library/Keychains/login", true, Reason::keychains},
        {h + "//Library/./Mail/", true, Reason::mailOrMessages},
        {h + "/x/../Library/Mail", true, Reason::mailOrMessages},
        {h + "/.Trash", true, Reason::trash},
        {"/Volumes/X/.Trash/y", true, Reason::trash},
        {h + "/ÄRGER/.TRASH", true, Reason::trash},
        {h + "/.Trashes", false, std::nullopt},
        {h + "/Documents", false, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(policy.isExcluded(c.path), c.excluded) << c.path;
        EXPECT_EQ(policy.exclusionReason(c.path), c.reason) << c.path;
    }
    EXPECT_EQ(IndexPathPolicy::defaultExcludedPrefixes(h).front(), h + "/Library/CloudStorage");
    EXPECT_EQ(IndexPathPolicy::promptProtectedFolders.back(), "Library/Application Support/com.apple.TCC");
}

TEST(IndexPathPolicy, AnEmptyPrefixListLeavesTrashAndRunExtrasOnly) {
    int asked = 0;
    // The provider counts its calls to prove that neither the constructor nor isExcluded() asks
    // for the extras; beginRun() does, once.
    IndexPathPolicy policy("/home/u", std::vector<std::string>{}, [&] {
        ++asked;
        return std::vector<std::string>{"/home/u/.Local/Share/Keyrings"};
    });
    EXPECT_FALSE(policy.isExcluded("/home/u/Library/Mail"));
    EXPECT_TRUE(policy.isExcluded("/home/u/.Trash"));
    EXPECT_FALSE(policy.isExcluded("/home/u/.local/share/keyrings/login"));
    EXPECT_EQ(asked, 0);

    policy.beginRun({"/home/u"});
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(policy.isExcluded("/home/u/.local/share/keyrings/login"));
    EXPECT_TRUE(policy.isExcludedByRunExtras("/home/u/.local/share/keyrings"));
    EXPECT_FALSE(policy.isExcludedByRunExtras("/home/u/.Trash"));
    // Run extras carry no reason, so a path can be excluded while exclusionReason() gives nothing.
    // Use isExcluded() for the decision itself.
    EXPECT_EQ(policy.exclusionReason("/home/u/.local/share/keyrings/login"), std::nullopt);
    policy.endRun();
    EXPECT_FALSE(policy.isExcluded("/home/u/.local/share/keyrings/login"));
}

TEST(IndexPathPolicy, GitInternalRootsAndMonitoredRootsCompareExactly) {
    // The name .git must match in full and in exact case, unlike the exclusions, which ignore
    // case.
    const std::pair<const char*, bool> git[] = {{"/h/dev/repo/.git", true},
                                                {"/h/dev/repo/.git/objects", true},
                                                {"/h/dev/repo/.github", false},
                                                {"/h/dev/repo/.GIT", false}};
    for (const auto& [path, expected] : git) {
        EXPECT_EQ(IndexPathPolicy::isGitInternal(path), expected) << path;
    }
    IndexPathPolicy policy("/h", std::nullopt, nullptr);
    EXPECT_TRUE(policy.allowsRoot("/h"));
    EXPECT_TRUE(policy.allowsRoot("/h/x"));
    // /hx begins with the same characters as /h but is a sibling, not a folder below it.
    EXPECT_FALSE(policy.allowsRoot("/hx"));
    EXPECT_FALSE(policy.allowsRoot("/"));
    policy.beginRun({"/h/a", "/h/b"});
    policy.beginRun({"/h/c"});
    // The home folder counts as monitored although neither run named it.
    EXPECT_TRUE(policy.isMonitoredRoot("/h"));
    EXPECT_TRUE(policy.isMonitoredRoot("/h/c"));
    EXPECT_FALSE(policy.isMonitoredRoot("/h/a")) << "a second run replaces the first";
    // The path is compared as given, so a trailing slash is enough to miss; callers must pass the
    // standardised form.
    EXPECT_FALSE(policy.isMonitoredRoot("/h/c/"));
}

class IndexPathPolicyOnDisk : public ::testing::Test {
protected:
    // Covers both forms of a repository marker, a .git folder and a .git file, and puts one into
    // the home folder itself to show that a root stays divisible.
    void SetUp() override {
        fs::create_directories(h + "/dev/repo/.git");
        fs::create_directories(h + "/dev/repo/src/x");
        fs::create_directories(h + "/dev/filed");
        std::ofstream(h + "/dev/filed/.git") << "gitdir: elsewhere";
        std::ofstream(h + "/.git") << "";
    }
    // The order of these members matters: h is read from temporary, and policy is built from h.
    TemporaryFolder temporary;
    std::string h = temporary.path().string();
    IndexPathPolicy policy{h, std::nullopt, nullptr};
};

TEST_F(IndexPathPolicyOnDisk, BundlesAndRepositoriesAreAtomicButRootsNever) {
    // A bundle is known by its extension in any case, a repository by the .git inside it.
    EXPECT_TRUE(policy.isAtomic("/Applications/Foo.APP"));
    EXPECT_TRUE(policy.isAtomic(h + "/dev/repo"));
    EXPECT_TRUE(policy.isAtomic(h + "/dev/filed"));
    EXPECT_FALSE(policy.isAtomic(h + "/dev"));
    EXPECT_FALSE(policy.isAtomic(h)) << "the home folder, although it holds .git";
    policy.beginRun({h + "/dev/repo"});
    EXPECT_FALSE(policy.isAtomic(h + "/dev/repo")) << "a run root";
}

TEST_F(IndexPathPolicyOnDisk, AtomicAncestorIsTheOutermostBelowTheLongestRoot) {
    struct Case {
        std::string path;
        std::optional<std::string> expected;
    };
    // Of two nested bundles the outer one wins: A.app is returned for a path ending in B.app.
    // Paths below no root, such as those in /opt, are still searched.
    const Case cases[] = {
        {h + "/dev/repo/src/x", h + "/dev/repo"},
        {h + "/Apps/A.app/Contents/B.app", h + "/Apps/A.app"},
        {h + "/dev/repo", h + "/dev/repo"},
        {h, std::nullopt},
        {h + "/dev", std::nullopt},
        {"/opt/X.app/Contents", "/opt/X.app"},
        {"/opt/plain", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(policy.atomicAncestorOrSelf(c.path), c.expected) << c.path;
    }
    policy.beginRun({h + "/dev/repo"});
    EXPECT_EQ(policy.atomicAncestorOrSelf(h + "/dev/repo/src/x"), std::nullopt) << "the root is never returned";
    // With repo as the longest root the search starts below it, so the bundle inside is found
    // instead of the repository.
    EXPECT_EQ(policy.atomicAncestorOrSelf(h + "/dev/repo/src/K.bundle/y"), h + "/dev/repo/src/K.bundle");
}

TEST_F(IndexPathPolicyOnDisk, RepositoryProbesAreRememberedUntilTheNextRun) {
    policy.beginRun({h});
    EXPECT_FALSE(policy.isAtomic(h + "/dev"));
    // The marker appears after the first probe, so only a remembered answer can still be false.
    fs::create_directory(h + "/dev/.git");
    EXPECT_FALSE(policy.isAtomic(h + "/dev")) << "cached";
    policy.beginRun({h});
    EXPECT_TRUE(policy.isAtomic(h + "/dev"));
}

} // namespace
