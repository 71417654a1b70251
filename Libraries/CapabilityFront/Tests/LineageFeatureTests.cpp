/*
 * Checks the features computed for a pair of one folder and one candidate app, from splitting text
 * into tokens up to the finished vector of named numbers. Paths, banded event counts and app
 * details are first turned into folder and app features, and LineageFeatureVector::build then
 * combines both and picks the values a manifest names. The small builders at the top fix the
 * inputs that a test does not vary, so many expected numbers below come from them.
 */
#include <CapabilityFront/FolderIntelligenceIndexing/features/LineageAppInventory.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/features/LineageCandidateApp.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/features/LineageFeatureVector.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/features/LineageFeatureVectorError.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/features/LineageFolderContext.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/features/LineageHashing.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/features/LineageTokens.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/features/StaticPathFeatures.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <thread>
#include <unistd.h>

namespace {

using namespace CapabilityFront;
using ::testing::ElementsAre;
using Tokens = std::vector<std::string>;

// Bands run from newest to oldest. In each, the first counter is the number of events, the second
// feeds the write fraction and the third the unlink fraction. The fixed values reappear in the
// tests: depth 4, burstiness 4.5, 12 files and 4096 bytes. The code bucket holds 0 files, so the
// histogram counts as 2 distinct extensions, not 3.
FolderBandedAggregateRecord bandedRecord(EventCounters last6h, EventCounters sixHoursToOneDay,
                                         EventCounters oneToThreeDays, EventCounters threeToSevenDays,
                                         EventCounters older) {
    return FolderBandedAggregateRecord(
        1, "/Users/owner/x", "~/stored/anchor", 4, last6h, sixHoursToOneDay, oneToThreeDays, threeToSevenDays, older,
        0.1, 0.2, 3.0, 4.5, 12, 4096,
        ExtensionHistogram({{ExtensionBucket::mediaImage, 3}, {ExtensionBucket::text, 1}, {ExtensionBucket::code, 0}}),
        std::nullopt);
}

// The feature path is given apart from the record, whose own stored path is "~/stored/anchor", so
// a test can tell which of the two a feature was read from.
LineageFolderContext context(std::string featurePath, const FolderBandedAggregateRecord& record) {
    return LineageFolderContext(LineageFeatureInput{record, std::move(featurePath)});
}

// The default executable path has five components and lies outside the home folder, which gives a
// path depth of 5.
LineageCandidateApp app(std::string bundleID, std::string_view name = "Notes",
                        std::optional<std::string> version = "1.0") {
    return LineageCandidateApp(std::move(bundleID), name, "/Applications/Notes.app/Contents/MacOS/Notes", version, 3,
                               "/Users/owner");
}

TEST(LineageTokens, RunsOfLowercaseLettersAndDigits) {
    EXPECT_THAT(lineageTokens("com.example.NotesApp"), ElementsAre("com", "example", "notesapp"));
    // Runs shorter than three characters are dropped, so "My" and "Go" leave nothing.
    EXPECT_THAT(lineageTokens("My Go App"), ElementsAre("app"));
    // Non-ASCII letters split runs; ÄBC lowercases to äbc, leaving "bc", too short.
    EXPECT_THAT(lineageTokens("ÄBCde café123 abc ABC"), ElementsAre("bcde", "caf", "123", "abc"));
    // Twenty distinct tokens go in and the first 16 are kept, so the last one is tok115, not
    // tok119.
    std::string many;
    for (int i = 0; i < 20; ++i) {
        many += "tok" + std::to_string(100 + i) + " ";
    }
    const auto tokens = lineageTokens(many);
    ASSERT_EQ(tokens.size(), 16u);
    EXPECT_EQ(tokens.front(), "tok100");
    EXPECT_EQ(tokens.back(), "tok115");
    EXPECT_TRUE(lineageTokens("").empty());
}

TEST(LineageCandidateApp, DerivedFields) {
    const LineageCandidateApp safari("com.apple.Safari", "Safari", "/Users/owner/Applications/X.app/Contents/MacOS/X",
                                     std::nullopt, 2, "/Users/owner");
    EXPECT_TRUE(safari.isAppleBundle);
    // The count is that of the dots: "com.apple.Safari" has three parts and gives 2.
    EXPECT_EQ(safari.segmentCount, 2);
    // The home prefix is shortened to "~", which counts as one component: ~, Applications, X.app,
    // Contents, MacOS, X makes 6. Unshortened, the path would have 7.
    EXPECT_EQ(safari.executablePathDepth, 6);
    EXPECT_FALSE(safari.versionPresent);
    EXPECT_EQ(safari.subExecutableCount, 2);
    EXPECT_EQ(safari.bundleIDHash, LineageHashing::bundleHash("com.apple.Safari"));
    EXPECT_THAT(safari.bundleTokens, ElementsAre("com", "apple", "safari"));
    EXPECT_THAT(safari.nameTokens, ElementsAre("safari"));

    // Starting with "com.apple" is not enough; the name part must end there.
    EXPECT_FALSE(app("com.applesauce.x").isAppleBundle);
    // An empty version string counts as no version, just like nullopt.
    EXPECT_FALSE(app("com.x.y", "N", "").versionPresent);
    EXPECT_TRUE(app("com.x.y").versionPresent);
    EXPECT_EQ(app("com.x.y").executablePathDepth, 5);
    // A home with a trailing "/" is not rewritten: the test looks for "/Users/owner//".
    EXPECT_EQ(LineageCandidateApp("a.b", "", "/Users/owner/Applications/X.app/Contents/MacOS/X", "", 0, "/Users/owner/")
                  .executablePathDepth,
              7);
}

TEST(LineageCandidateApp, CandidatesKeepTheLastOfEachIdentifier) {
    const auto a1 = app("com.a", "First");
    const auto b = app("com.b");
    const auto a2 = app("com.a", "Second");
    const auto empty = app("");
    const std::vector<LineageCandidateApp> input{empty, a1, b, a2, empty};
    // Entries without an identifier are dropped, and of the two "com.a" entries the later one
    // stays in its own place, after b.
    EXPECT_EQ(LineageCandidateApp::candidates(input), (std::vector<LineageCandidateApp>{b, a2}));

    // The inventory does not remove duplicates from its candidates, so 3 remain, but it adds their
    // identifiers to the installed set.
    const LineageAppInventory inventory({a1, a2, b}, {"com.installed"});
    EXPECT_EQ(inventory.candidates.size(), 3u);
    EXPECT_EQ(inventory.installedBundleIDs, (std::set<std::string>{"com.a", "com.b", "com.installed"}));
}

TEST(LineageCandidateApp, SubExecutablesCountsHelperAppsAndServices) {
    // The process id keeps test processes that run at the same time out of each other's folder;
    // the removal that follows clears what an aborted run with the same id may have left.
    const auto bundle = std::filesystem::temp_directory_path() / ("Lineage-" + std::to_string(::getpid()) + ".app");
    std::filesystem::remove_all(bundle);
    for (const char* folder : {"Contents/Helpers/Helper.app", "Contents/XPCServices/Net.xpc",
                               "Contents/XPCServices/Other.XPC", "Contents/Resources/Inner.app"}) {
        std::filesystem::create_directories(bundle / folder);
    }
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // count. Of the five items made here, only two count.
    std::ofstream(bundle / "Contents/Helpers/tool") << "x";
    EXPECT_EQ(LineageCandidateApp::subExecutableCountOfApp(bundle), 2);
    // A bundle that does not exist gives 0 instead of an exception.
    EXPECT_EQ(LineageCandidateApp::subExecutableCountOfApp(bundle / "missing"), 0);
    std::filesystem::remove_all(bundle);
}

TEST(StaticPathFeatures, Flags) {
    struct Case {
        const char* path;
        bool hidden, bundle, container, cache, tmp, log, db, prefs, framework;
    };
    // The cache, tmp, log and database flags look for parts of words without regard to case:
    // "catalog" sets log, "Restore" sets the store flag and "TEMP" sets tmp. Bundles and
    // containers are matched by case, so "Mail.APP" and "containers" fail. A folder called just
    // "app" counts as a bundle, and ".." counts as hidden because it starts with a dot.
    const Case cases[] = {
        {"/Users/x/dev/app/src", false, true, false, false, false, false, false, false, false},
        {"/x/Mail.APP", false, false, false, false, false, false, false, false, false},
        {"/x/Mail.app/Contents", false, true, false, false, false, false, false, false, false},
        {"/x/.cache", true, false, false, true, false, false, false, false, false},
        {"/x/../y", true, false, false, false, false, false, false, false, false},
        {"~/Library/Containers/a/Data", false, false, true, false, false, false, false, false, false},
        {"~/Library/containers/a", false, false, false, false, false, false, false, false, false},
        {"/x/catalog/Restore/TEMP", false, false, false, false, true, true, true, false, false},
        {"/x/app.db/Prefs/Frameworks", false, false, false, false, false, false, true, true, true},
    };
    for (const auto& c : cases) {
        const StaticPathFeatures f{c.path};
        EXPECT_EQ(f.isHiddenPath, c.hidden) << c.path;
        EXPECT_EQ(f.isBundlePath, c.bundle) << c.path;
        EXPECT_EQ(f.isContainerPath, c.container) << c.path;
        EXPECT_EQ(f.hasCache, c.cache) << c.path;
        EXPECT_EQ(f.hasTmp, c.tmp) << c.path;
        EXPECT_EQ(f.hasLog, c.log) << c.path;
        EXPECT_EQ(f.hasDbOrStore, c.db) << c.path;
        EXPECT_EQ(f.hasPreferences, c.prefs) << c.path;
        EXPECT_EQ(f.hasFramework, c.framework) << c.path;
    }
    // Doubled and trailing slashes add no depth.
    EXPECT_EQ(StaticPathFeatures("/a//b/c/").depth, 3);
    // The hash is taken of the last component without its trailing slashes; it differs from a
    // bundle hash of the same text only in its two-character prefix, here "n_".
    EXPECT_EQ(StaticPathFeatures("~/Docs/Notes//").nameHash(), "n_" + LineageHashing::bundleHash("Notes").substr(2));
}

TEST(LineageFolderFeatures, BandsAndFractions) {
    // Events per band are 0, 2, 3, 4 and 5. The first two bands make 2 for the last day, the first
    // four make 9 for the week, and all five make 14. Writes add up to 0+1+1+0+0 = 2 and unlinks
    // to 1, giving 2/14 and 1/14.
    const LineageFolderFeatures recent(
        bandedRecord({0, 0, 0, 0, 0}, {2, 1, 1, 0, 9}, {3, 1, 0, 0, 0}, {4, 0, 0, 0, 0}, {5, 0, 0, 0, 0}),
        "~/Library/Caches/x");
    EXPECT_EQ(recent.anchorCategory, AnchorCategory::caches);
    // The depth is the record's stored 4, not a count taken from the feature path.
    EXPECT_EQ(recent.anchorDepth, 4);
    EXPECT_EQ(recent.daysSinceLastEvent, 0);
    EXPECT_EQ(recent.eventBurstiness, 4.5);
    EXPECT_EQ(recent.eventsLast24h, 2);
    EXPECT_EQ(recent.eventsLast7d, 9);
    EXPECT_EQ(recent.eventsTotalLifetime, 14);
    EXPECT_EQ(recent.fileCount, 12);
    EXPECT_EQ(recent.nDistinctExtensions, 2);
    EXPECT_EQ(recent.totalSizeBytes, 4096);
    EXPECT_DOUBLE_EQ(recent.writeFraction, 2.0 / 14);
    EXPECT_DOUBLE_EQ(recent.unlinkFraction, 1.0 / 14);

    // The newest band with events decides the age: 0 days within the first day, 2 for one to three
    // days and 5 for three to seven. Events in the oldest band alone give no number, the same as
    // no events at all. The checks after the loop use entries 3 and 4 by index, so new cases
    // belong at the end.
    const std::pair<FolderBandedAggregateRecord, std::optional<int>> cases[] = {
        {bandedRecord({1, 0, 0, 0, 0}, {}, {}, {}, {}), 0},
        {bandedRecord({}, {}, {1, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, {}), 2},
        {bandedRecord({}, {}, {}, {1, 0, 0, 0, 0}, {1, 0, 0, 0, 0}), 5},
        {bandedRecord({}, {}, {}, {}, {7, 7, 9, 0, 0}), std::nullopt},
        {bandedRecord({}, {}, {}, {}, {}), std::nullopt},
    };
    for (const auto& [record, days] : cases) {
        EXPECT_EQ(LineageFolderFeatures(record, "~/x").daysSinceLastEvent, days);
    }
    const LineageFolderFeatures olderOnly(cases[3].first, "~/.x/y.app");
    EXPECT_EQ(olderOnly.eventsTotalLifetime, 7);
    EXPECT_EQ(olderOnly.writeFraction, 1);
    // Nine unlinks against seven events would be 9/7; the fraction is capped at 1.
    EXPECT_EQ(olderOnly.unlinkFraction, 1);
    EXPECT_TRUE(olderOnly.isBundlePath);
    EXPECT_TRUE(olderOnly.isHiddenPath);
    const LineageFolderFeatures quiet(cases[4].first, "~/x");
    // Without events the fractions are 0 rather than the result of dividing by zero.
    EXPECT_EQ(quiet.writeFraction, 0);
    EXPECT_EQ(quiet.unlinkFraction, 0);
}

TEST(LineageFolderContext, PathTokensAndImpliedBundle) {
    // "~" and "Library" yield no tokens here.
    EXPECT_THAT(pathTokens("~/Library/Application Support/com.example.Notes/Cache"),
                ElementsAre("application", "support", "com", "example", "notes", "cache"));
    EXPECT_THAT(pathTokens("/abc"), ElementsAre("abc"));
    EXPECT_TRUE(pathTokens("/").empty());

    // A component must fit as a whole, which rules out "com.example.notes extra". It needs at
    // least three dotted parts ("ab.cd" fails) and a first part that is neither a digit nor a
    // single letter ("1.2.3" and "a.b.c" fail), though later parts may be one letter. When two
    // components fit, the later wins: org.x.y over com.a.b. Backslashes separate components too.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"~/Library/Application Support/com.example.Notes/Cache", "com.example.Notes"},
        {"~/Library/Containers/com.a.b/Data/Library/Caches/org.x.y", "org.x.y"},
        {R"(C:\Users\x\com.win.app\data)", "com.win.app"},
        {"~/Library/Caches/1.2.3", std::nullopt},
        {"~/Library/Caches/ab.cd", std::nullopt},
        {"~/Library/Caches/a.b.c", std::nullopt},
        {"~/x/com.example.notes extra", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [path, expected] : cases) {
        EXPECT_EQ(impliedBundle(path), expected) << path;
    }
}

TEST(LineageFolderContext, AnchorHashComesFromTheFeaturePath) {
    const auto folder = context("~/Library/Caches/com.example.app/data/blob", bandedRecord({}, {}, {}, {}, {}));
    // The last component, "blob", is left out of the hashed path, and the record's own
    // "~/stored/anchor" plays no part.
    EXPECT_EQ(folder.anchorHash, LineageHashing::anchorHash("~/Library/Caches/com.example.app/data"));
    EXPECT_EQ(folder.features.anchorCategory, AnchorCategory::caches);
}

TEST(LineageFolderContext, ImpliedBundleIsSafeFromManyThreads) {
    std::vector<std::thread> threads;
    // The threads only add to this atomic counter, and the check runs on the main thread after the
    // joins: 4 threads times 50 calls makes 200.
    std::atomic<int> matches = 0;
    for (int i = 0; i < 4; ++i) {
        threads.emplace_back([&] {
            for (int j = 0; j < 50; ++j) {
                matches += impliedBundle("~/Library/Containers/com.a.b/Data").has_value() ? 1 : 0;
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(matches, 200);
}

TEST(LineageFeatureVector, PairFeatures) {
    const auto folder =
        context("~/Library/Application Support/com.example.Notes/Cache", bandedRecord({}, {}, {}, {}, {7, 2, 1, 0, 0}));
    const auto notes = LineageCandidateApp("com.example.Notes", "Notes Cache Pro",
                                           "/Users/owner/Apps/Notes.app/Contents/MacOS/Notes", "2", 1, "/Users/owner");
    // "anchor_depth" stands both first and last, so the 26 names yield 25 values.
    const std::vector<std::string> manifest{"anchor_depth",
                                            "bundle_id_segment_count",
                                            "days_since_last_event",
                                            "event_burstiness",
                                            "events_last_24h",
                                            "events_last_7d",
                                            "events_total_lifetime",
                                            "exec_path_depth",
                                            "file_count",
                                            "is_apple_bundle",
                                            "is_bundle_path",
                                            "is_hidden_path",
                                            "n_distinct_extensions",
                                            "n_sub_executables",
                                            "pair_bundle_tokens_in_path",
                                            "pair_implied_bundle_match",
                                            "pair_last_token_in_name",
                                            "pair_name_tokens_in_path",
                                            "pair_name_tokens_jaccard",
                                            "total_size_bytes",
                                            "unlink_fraction",
                                            "version_present",
                                            "write_fraction",
                                            "cat__ApplicationSupport",
                                            "cat__Caches",
                                            "anchor_depth"};
    const auto values = LineageFeatureVector::build(folder, notes, manifest);
    // The record's only events are in the oldest band, so the age is unknown and becomes -1, while
    // both recent counts are 0. Lifetime events are 7, with 2 writes and 1 unlink, hence 2/7 and
    // 1/7. The category columns are 1 for the folder's own category and 0 for the other.
    const std::map<std::string, double> expected{
        {"anchor_depth", 4},
        {"bundle_id_segment_count", 2},
        {"days_since_last_event", -1},
        {"event_burstiness", 4.5},
        {"events_last_24h", 0},
        {"events_last_7d", 0},
        {"events_total_lifetime", 7},
        {"exec_path_depth", 6},
        {"file_count", 12},
        {"is_apple_bundle", 0},
        {"is_bundle_path", 0},
        {"is_hidden_path", 0},
        {"n_distinct_extensions", 2},
        {"n_sub_executables", 1},
        // Bundle tokens com, example, notes are all among the path tokens; the name tokens notes, cache, pro
        // share two with the six path tokens: 2 / 7.
        {"pair_bundle_tokens_in_path", 3},
        {"pair_implied_bundle_match", 1},
        {"pair_last_token_in_name", 1},
        {"pair_name_tokens_in_path", 2},
        {"pair_name_tokens_jaccard", 2.0 / 7},
        {"total_size_bytes", 4096},
        {"unlink_fraction", 1.0 / 7},
        {"version_present", 1},
        {"write_fraction", 2.0 / 7},
        {"cat__ApplicationSupport", 1},
        {"cat__Caches", 0}};
    EXPECT_EQ(values.toMap(), expected);
    EXPECT_TRUE(LineageFeatureVector::build(folder, notes, std::vector<std::string>{}).empty());

    // A plan resolved once reads the same values, names once each in name order, whatever the manifest repeats.
    std::vector<std::string> repeated = manifest;
    // Doubling the manifest makes every name a repeat, so the plan has to reduce 52 names to 25.
    repeated.insert(repeated.end(), manifest.begin(), manifest.end());
    const auto plan = std::make_shared<const LineageFeatureVector::Plan>(repeated);
    const auto planned = LineageFeatureVector::build(folder, notes, plan);
    EXPECT_EQ(planned, values);
    EXPECT_TRUE(std::ranges::is_sorted(plan->names()));
    EXPECT_EQ(plan->names().size(), expected.size());
    EXPECT_EQ(planned.at("cat__ApplicationSupport"), 1);
    EXPECT_FALSE(planned.contains("cat__Logs"));
    // A name that was not requested is absent, and reading it throws instead of returning 0.
    EXPECT_THROW((void)planned.at("cat__Logs"), std::out_of_range);
}

TEST(LineageFeatureVector, MatchesAndJaccardEdges) {
    // Builds a vector with a single name in its manifest, so each check below concerns one feature
    // only.
    const auto pairValue = [](const LineageFolderContext& folder, const LineageCandidateApp& candidate,
                              const char* name) {
        return LineageFeatureVector::build(folder, candidate, std::vector<std::string>{name}).at(name);
    };
    const auto record = bandedRecord({}, {}, {}, {}, {});
    const auto notesFolder = context("~/x/com.example.Notes/notes/cache", record);
    // The identifier implied by the path is compared by case: "com.example.Notes" does not match
    // "com.example.notes".
    EXPECT_EQ(pairValue(notesFolder, app("com.example.notes"), "pair_implied_bundle_match"), 0);
    // A path that implies no identifier gives 0, not a match.
    EXPECT_EQ(pairValue(context("~/x", record), app("x"), "pair_implied_bundle_match"), 0);

    const auto cacheFolder = context("/notes/cache", record);
    // The path tokens are notes and cache and the name token is notes: one shared out of two makes
    // 0.5.
    EXPECT_EQ(pairValue(cacheFolder, app("a.b", "Notes"), "pair_name_tokens_jaccard"), 0.5);
    EXPECT_EQ(pairValue(cacheFolder, app("a.b", "Notes"), "pair_last_token_in_name"), 0);
    // "/" has no tokens and "Go" is too short to be one, so both sets are empty; the result is 0
    // instead of 0/0.
    EXPECT_EQ(pairValue(context("/", record), app("a.b", "Go"), "pair_name_tokens_jaccard"), 0);
    EXPECT_EQ(pairValue(context("/", record), app("a.b", "Go"), "pair_last_token_in_name"), 0);
}

TEST(LineageFeatureVector, UnknownNamesCarryTheExactName) {
    const auto folder = context("~/Library/Caches/x", bandedRecord({}, {}, {}, {}, {}));
    EXPECT_EQ(
        LineageFeatureVector::build(folder, app("a.b"), std::vector<std::string>{"cat__Caches"}).at("cat__Caches"), 1);
    // Names are matched exactly, so a wrong case or the bare "cat__" prefix is refused. The valid
    // "file_count" placed before each one shows that the error carries the offending name, not the
    // first in the list.
    for (const char* name : {"cat__caches", "cat__", "File_count", "n_folders"}) {
        try {
            (void)LineageFeatureVector::build(folder, app("a.b"), std::vector<std::string>{"file_count", name});
            ADD_FAILURE() << name;
        } catch (const LineageFeatureVectorError& error) {
            EXPECT_EQ(error, LineageFeatureVectorError::unknownFeature(name));
        }
    }
}

} // namespace
