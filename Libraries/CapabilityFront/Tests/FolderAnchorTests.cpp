/*
 * Checks how folder paths are reduced to stable keys and categories. HomeDirectoryCanonicalizer
 * rewrites the home directory to "~", FolderAnchor cuts a path to a bounded prefix or classifies
 * it, and FolderKey finds the bundle or folder that holds a file. FolderFeatureKeyDeriver joins
 * these steps, as its cases at the end show. The tests are tables of literal paths that share no
 * state, so they can run in any order.
 */
#include <CapabilityFront/FolderIntelligenceIndexing/features/FolderAnchor.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/features/FolderFeatureKeyDeriver.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/features/FolderKey.hpp>

#include <gtest/gtest.h>

namespace {

using namespace CapabilityFront;

// The home prefix must end at a component boundary or be followed by "_" and digits alone:
// "/Users/owner_12/x" becomes "~/x", while "owner_", "owner_2x" and "ownership" stay as they are.
// Trailing slashes on the home are ignored. A home of "/" or "" rewrites nothing, since otherwise
// every absolute path would count as lying inside it.
TEST(FolderAnchor, Canonicalize) {
    struct Case {
        const char* home;
        const char* path;
        const char* expected;
    };
    const Case cases[] = {
        {"/Users/owner", "/Users/owner", "~"},
        {"/Users/owner", "/Users/owner/", "~/"},
        {"/Users/owner", "/Users/owner/Music", "~/Music"},
        {"/Users/owner", "/Users/owner_2/Music", "~/Music"},
        {"/Users/owner", "/Users/owner_12", "~"},
        {"/Users/owner", "/Users/owner_12/x", "~/x"},
        {"/Users/owner", "/Users/owner_/Music", "/Users/owner_/Music"},
        {"/Users/owner", "/Users/owner_2x/Music", "/Users/owner_2x/Music"},
        {"/Users/owner", "/Users/ownership/Music", "/Users/ownership/Music"},
        {"/Users/owner/", "/Users/owner/Music", "~/Music"},
        {"/Users/owner//", "/Users/owner/Music", "~/Music"},
        {"/", "/Users/owner/Music", "/Users/owner/Music"},
        {"", "/Users/owner/Music", "/Users/owner/Music"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HomeDirectoryCanonicalizer(c.home).canonicalize(c.path), c.expected) << c.home << " " << c.path;
    }
    // Trimming trailing slashes must not turn the root into an empty string.
    EXPECT_EQ(HomeDirectoryCanonicalizer("/").homeDirectoryPath(), "/");
}

// An anchor holds at most five components, "~" counting as one. "/Users/USER" becomes "~" before
// the cut, so "/Users/USER/Library/Logs/a/b/c" keeps "b"; cutting first would stop at "a". Empty
// components vanish, a bare home gains a slash, and a relative path gets a leading one.
TEST(FolderAnchor, AnchorPath) {
    const std::pair<const char*, const char*> cases[] = {
        {"~/Library/Caches/com.example.app/data/blob", "~/Library/Caches/com.example.app/data"},
        {"~/Documents/Notes", "~/Documents/Notes"},
        {"~//Documents/Notes/", "~/Documents/Notes"},
        {"/Volumes/Work/a/b/c/d/e", "/Volumes/Work/a/b/c"},
        {"/Volumes/Work/a/b/c", "/Volumes/Work/a/b/c"},
        {"/a//b/", "/a/b"},
        {"~", "~/"},
        {"~/", "~/"},
        {"/Users/USER/", "~/"},
        {"/Users/USER/Library/Logs/a/b/c", "~/Library/Logs/a/b"},
        {"/", "/"},
        {"a/b", "/a/b"},
    };
    for (const auto& [path, expected] : cases) {
        EXPECT_EQ(FolderAnchor::anchorPath(path), expected) << path;
    }
}

// Several rules can fit one path, so precedence matters: "/System/Library/Caches/x" is
// systemLibrary, not caches, and an ".app" ending beats the home directory. Some names match by
// prefix, so "Logs2" still counts as logs. Letter case matters for "~/library/Caches", which falls
// back to userDir, but not for "/OPT/x", "group containers" or "Tool.APP".
TEST(FolderAnchor, Classify) {
    using C = AnchorCategory;
    using D = LibraryDomain;
    using T = ContainerType;
    struct Case {
        const char* path;
        AnchorClassification expected;
    };
    // Some categories need an entry below the named directory: "~/Library/Containers" alone is
    // userDir, and "/usr/local" stays unknown while "/usr/local/bin" is developer.
    const Case cases[] = {
        {"/System/Library/Caches/x", {C::systemLibrary, D::system, T::none}},
        {"/Library/Caches/x", {C::caches, D::system, T::none}},
        {"/Library/Fonts", {C::systemLibrary, D::system, T::none}},
        {"/Users/USER/Library/Containers/com.x/Data", {C::containers, D::user, T::appContainer}},
        {"~/Library/Containers", {C::userDir, D::user, T::none}},
        {"~/Library/Group Containers/G.com.x", {C::groupContainers, D::user, T::groupContainer}},
        {"~/Library/group containers/x", {C::groupContainers, D::user, T::groupContainer}},
        {"~/library/Caches", {C::userDir, D::user, T::none}},
        {"~/Library/Logs2", {C::logs, D::user, T::none}},
        {"~/Library/Caches.old", {C::caches, D::user, T::none}},
        {"~/Library/Application Support/App", {C::applicationSupport, D::user, T::none}},
        {"~/Library/Preferences", {C::preferences, D::user, T::none}},
        {"~/Library/Frameworks/X", {C::frameworks, D::user, T::none}},
        {"/private/varnish", {C::privateVar, D::none, T::none}},
        {"/var/log", {C::privateVar, D::none, T::none}},
        {"/usr/local", {C::unknown, D::none, T::none}},
        {"/usr/local/bin", {C::developer, D::none, T::none}},
        {"/OPT/x", {C::developer, D::none, T::none}},
        {"/Applications/Mail.app", {C::application, D::app, T::none}},
        {"~/Applications/x", {C::application, D::app, T::none}},
        {"~/Downloads/Tool.app/", {C::application, D::app, T::none}},
        {"Tool.APP", {C::application, D::app, T::none}},
        {"~/Code/site/src/app.js", {C::userDir, D::user, T::none}},
        {"~", {C::userDir, D::user, T::none}},
        {"/Volumes/W/repo/.git/hooks", {C::project, D::none, T::none}},
        {"/Volumes/W/Projects/x", {C::project, D::none, T::none}},
        {"/Volumes/W/x", {C::unknown, D::none, T::none}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FolderAnchor::classify(c.path), c.expected) << c.path;
    }
}

TEST(FolderAnchor, CategoryRawValuesAreExact) {
    EXPECT_EQ(Platform::Foundation::fromRawValue<AnchorCategory>("GroupContainers"), AnchorCategory::groupContainers);
    // The lookup is case sensitive, and a value that doesn't match gives nullopt instead of a
    // default category.
    EXPECT_EQ(Platform::Foundation::fromRawValue<AnchorCategory>("groupcontainers"), std::nullopt);
    EXPECT_EQ(Platform::Foundation::rawValue(ContainerType::appContainer), "app_container");
    // Adding or removing a category fails here until the number is changed too.
    EXPECT_EQ(std::size(rawValues(AnchorCategory{})), 14U);
}

TEST(FolderKey, Bundles) {
    // The ending is compared without regard to case and past a trailing slash, but it must close
    // the last component, so "Foo.app.zip" is no bundle.
    EXPECT_TRUE(FolderKey::hasBundleSuffix("/x/Foo.FRAMEWORK"));
    EXPECT_TRUE(FolderKey::hasBundleSuffix("/x/Foo.kext/"));
    EXPECT_FALSE(FolderKey::hasBundleSuffix("/x/Foo.app.zip"));
    // The cut falls at the outermost bundle: "/A.app/Contents/B.app/x" yields "/A.app". A path
    // with no bundle in it gives nullopt.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"/Applications/Mail.app/Contents/MacOS", "/Applications/Mail.app"},
        {"~/Dev/Tool.APP/x", "~/Dev/Tool.APP"},
        {"/Library/Extensions/X.kext/", "/Library/Extensions/X.kext"},
        {"/A.app/Contents/B.app/x", "/A.app"},
        {"/a/b/c.txt", std::nullopt},
    };
    for (const auto& [path, expected] : cases) {
        EXPECT_EQ(FolderKey::bundleTruncatedPath(path), expected) << path;
    }
}

// The last component is dropped as the file's name, even with a slash after it, and a folder
// inside a bundle is shortened to the bundle. nullopt marks a file directly in the home, which is
// distinct from the empty string for a file in the root. A path without a slash comes back whole.
TEST(FolderKey, FolderOfAFile) {
    const HomeDirectoryCanonicalizer home("/Users/owner");
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"/Users/owner/notes.txt", std::nullopt},
        {"/Users/owner/Docs/a/b.txt", "~/Docs/a"},
        {"/Users/owner/Apps/X.app/Contents/Info.plist", "~/Apps/X.app"},
        {"/x.txt", ""},
        {"plain", "plain"},
        {"/srv/data/file/", "/srv/data"},
    };
    for (const auto& [path, expected] : cases) {
        EXPECT_EQ(FolderKey::folder(path, home), expected) << path;
    }
}

// The expected values are the canonical path, its anchor and the depth. Depth is counted on the
// full path with "~" included, so "~/a/b/c/d/e" has depth 6 although its anchor keeps five
// components.
TEST(FolderFeatureKeyDeriver, Keys) {
    const FolderFeatureKeyDeriver deriver{HomeDirectoryCanonicalizer("/Users/owner")};
    EXPECT_EQ(deriver.keys("/Users/owner/Documents/Notes"), (FolderFeatureKeys{"~/Documents/Notes", "~/Documents/Notes", 3}));
    EXPECT_EQ(deriver.keys("/Users/owner/a/b/c/d/e"), (FolderFeatureKeys{"~/a/b/c/d/e", "~/a/b/c/d", 6}));
    EXPECT_EQ(deriver.keys("/").featureDepth, 0);
    EXPECT_EQ(deriver.keys("").featureDepth, 0);
}

} // namespace
