/*
 * Checks the reader beyond single answers: opening the index, the overview and its cache, stored
 * predictions, path rules, and lookups by id and by name. SetUp writes homeRows and
 * homePredictions into a temporary index, with /h/x as a home path that is only text here. The
 * expected sums are worked out from those rows, so changing a row means recomputing them across
 * the tests. Cache tests keep one reader and move the now argument, while others build a new
 * reader so that no earlier overview is reused.
 */
#include "FolderIndexReaderTesting.hpp"

#include <CapabilityFront/FolderIntelligenceIndexing/database/FolderIndexReadError.hpp>
#include <CapabilityFront/FolderIntelligenceService/FolderIndexReaderError.hpp>
#include <CapabilityFront/FolderIntelligenceService/FolderPredictionPayloads.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

namespace {

using namespace CapabilityFront;
using CapabilityFront::Testing::FixtureRow;
using CapabilityFront::Testing::ReaderFixture;
using CapabilityFront::Testing::TemporaryFolder;
using FolderInsightServiceAPI::FolderPrediction;
using FolderInsightServiceAPI::IndexOverview;
using FolderInsightServiceAPI::OverviewFolder;
using FolderInsightServiceAPI::OverviewParent;
using Platform::Foundation::Date;

const Date now = Date::fromTimeIntervalSince1970(2'000'000'000);
const Date computedAt = Date::fromTimeIntervalSince1970(1'000);

// The sizes add up to 520. Library and Projects have other anchors beneath them and act as
// parents, which leaves nine leaves. Documents has no row, so Work and Documents/Projects have no
// parent anchor.
const std::vector<FixtureRow> homeRows = {
    {"/h/x/Downloads", 100, "~/Downloads"},
    {"/h/x/Desktop", 60, "~/Desktop"},
    {"/h/x/Documents/Work", 200, "~/Documents/Work"},
    {"/h/x/Documents/Projects", 15, "~/Documents/Projects"},
    {"/h/x/Library", 50, "~/Library"},
    {"/h/x/Library/Caches/App", 30, "~/Library/Caches/App"},
    {"/h/x/Library/Containers/C", 40, "~/Library/Containers/C"},
    {"/h/x/Projects", 10, "~/Projects"},
    {"/h/x/Projects/a", 5, "~/Projects/a"},
    {"/h/x/Code/Projects", 3, "~/Code/Projects"},
    {"/opt/data", 7, "/opt/data"},
};

// With the fixture's tag r1, the Downloads rows are current, the lineage one through its r1+apps.
// form. The row of Projects/a is stale, because r1.1 merely begins with the tag.
std::vector<FolderPredictionRecord> homePredictions() {
    return {
        FolderPredictionRecord("/h/x/Downloads", "cold", "r1", coldPayload(2.0), computedAt),
        FolderPredictionRecord("/h/x/Downloads", "archetype", "r1", archetypePayload("hoard", 3, 0.5), computedAt),
        FolderPredictionRecord("/h/x/Downloads", "lineage", "r1+apps.0123",
                               lineagePayload({FolderLineage::Label::app, "com.example.app", std::nullopt, 0.9}),
                               computedAt),
        FolderPredictionRecord("/h/x/Projects/a", "cold", "r1.1", coldPayload(1.0), computedAt),
    };
}

class FolderIndexReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        Testing::writeFixtureIndex(temporary.path(), homeRows, homePredictions(), [](FolderIndexDatabase& store) {
            store.setTrackingOriginIfAbsent(Date::fromTimeIntervalSince1970(1'500'000'000));
            store.appendEventBuckets(
                {EventBucketDelta("/h/x/Downloads", 2'000'000'000 - 21600, EventCounters{4, 3, 1, 0, 77})},
                FolderIndexCheckpoint("V", 1));
        });
    }

    // Returns the first folder with that display name, or null. The pointer leads into the
    // overview, which must stay alive while it is used. Names can repeat: Documents/Projects and
    // Code/Projects both show as Projects.
    [[nodiscard]] static const OverviewFolder* folder(const IndexOverview& overview, const std::string& name) {
        for (const auto& folder : overview.folders()) {
            if (folder.displayName() == name) {
                return &folder;
            }
        }
        return nullptr;
    }
    // Searches the parents list, which is separate from folders(): Library is found here and not
    // among the leaves.
    [[nodiscard]] static const OverviewParent* parent(const IndexOverview& overview, const std::string& name) {
        for (const auto& parent : overview.parents()) {
            if (parent.displayName() == name) {
                return &parent;
            }
        }
        return nullptr;
    }
    // Joins parent and own name, so folders with the same name stay distinct, and keeps the
    // overview's order so that a comparison checks sorting too.
    [[nodiscard]] static std::vector<std::string> folderNames(const IndexOverview& overview) {
        std::vector<std::string> names;
        for (const auto& folder : overview.folders()) {
            names.push_back(folder.parentName() + "|" + folder.displayName());
        }
        return names;
    }

    TemporaryFolder temporary;
    ReaderFixture fixture{temporary.path()};
};

// The odd slashes in the home path come back unchanged, so homeDirectoryPath() returns the text as
// given. No key lookup has happened by then, so a reader can be built without reaching the key
// store.
TEST_F(FolderIndexReaderTest, ConstructionKeepsTheHomePathAndTouchesNothing) {
    fixture.home = "/h//x/";
    const auto reader = fixture.reader();
    EXPECT_EQ(reader->databaseURL().path(), (temporary.path() / "FolderIntelligence" / "index.db").string());
    EXPECT_EQ(reader->homeDirectoryPath(), "/h//x/");
    EXPECT_EQ(reader->releaseTag(), "r1");
    EXPECT_EQ(fixture.store->lookupCount(), 0U);
    EXPECT_EQ(FolderIndexReader::wellKnownFolderNames,
              (std::array<std::string, 6>{"Downloads", "Desktop", "Documents", "Movies", "Music", "Pictures"}));

    auto environment = fixture.environment();
    environment.loadReleaseTag = {};
    EXPECT_EQ(fixture.reader(std::move(environment))->releaseTag(), std::nullopt)
        << "the test program carries no model release";
}

// Two kinds of result when switched off: overview and locations come back empty, while folders,
// folderNames and totals throw, so their callers can tell a missing index from an empty match.
TEST_F(FolderIndexReaderTest, AnIndexSwitchedOffAnswersEmptyWithoutReadingTheKeychain) {
    fixture.isOn = false;
    const auto reader = fixture.reader();
    EXPECT_EQ(reader->overview(7, now), IndexOverview(std::nullopt, 0, 0, 0, false, {}, {}));
    EXPECT_TRUE(reader->locations({"f_1"}).empty());
    EXPECT_THROW((void)reader->folders(
                     {"Projects"}, [](const std::string&) { return true; }, 5),
                 FolderIndexReaderError);
    EXPECT_THROW((void)reader->folderNames(
                     {"Projects"}, [](const std::string&) { return true; }, 5),
                 FolderIndexReaderError);
    EXPECT_THROW((void)reader->totals({"Downloads"}), FolderIndexReaderError);
    EXPECT_EQ(fixture.store->lookupCount(), 0U);
    EXPECT_EQ(fixture.seam->opens, 0);
}

// Absent or unusable prerequisites (no key, a store that is unavailable, a key of the wrong
// length, no file) stay silent. A key of the right length that the index rejects, or an error
// thrown while opening, is logged. Either way openDatabase() returns null and totals() throws.
TEST_F(FolderIndexReaderTest, OpeningFailuresGiveNoIndexAndLogOnlyRealFailures) {
    using Platform::SecretStore::InMemorySecretStore;
    // arrange runs before the reader is built and may change the fixture, the environment or both.
    // An empty logged means the log must stay empty.
    struct Case {
        const char* name;
        std::function<void(ReaderFixture&, FolderIndexReader::Environment&)> arrange;
        std::optional<std::string> logged;
    };
    const Case cases[] = {
        {"no key item", [](ReaderFixture& f, auto&) { f.store = std::make_shared<InMemorySecretStore>(); },
         std::nullopt},
        {"store unavailable", [](ReaderFixture& f, auto&) { f.store->setUnavailable(true); }, std::nullopt},
        {"a 16-byte key",
         [](ReaderFixture& f, auto&) {
             f.store->insert({{std::string(FolderIndexReader::keychainService), "IndexKey", std::nullopt},
                              Platform::Foundation::Data::fromString("sixteen-byte-key"),
                              "key"});
         },
         std::nullopt},
        {"no index file", [](ReaderFixture& f, auto&) { f.root = f.root / "elsewhere"; }, std::nullopt},
        {"another key",
         [](ReaderFixture& f, auto&) {
             f.store->insert({{std::string(FolderIndexReader::keychainService), "IndexKey", std::nullopt},
                              Platform::Foundation::Data::fromString("another-32-byte-key-0123456789ab"),
                              "key"});
         },
         "The folder index could not be opened: keyRejected"},
        {"no connection",
         [](ReaderFixture&, FolderIndexReader::Environment& environment) {
             environment.openIndex = [](const auto&, const auto&) -> std::unique_ptr<FolderIndexReadConnection> {
                 throw FolderIndexReadError::cannotOpen(14);
             };
         },
         "The folder index could not be opened: cannotOpen(code: 14)"},
        {"another error",
         [](ReaderFixture&, FolderIndexReader::Environment& environment) {
             environment.openIndex = [](const auto&, const auto&) -> std::unique_ptr<FolderIndexReadConnection> {
                 throw std::runtime_error("disk on fire");
             };
         },
         "The folder index could not be opened: disk on fire"},
    };
    for (const auto& c : cases) {
        ReaderFixture f(temporary.path());
        auto environment = f.environment();
        c.arrange(f, environment);
        // The environment was made before arrange ran, so a store replaced there has to be handed
        // over again. Without this the first case would still find the key.
        environment.secretStore = f.store;
        const auto reader = f.reader(std::move(environment));
        EXPECT_EQ(reader->openDatabase(), nullptr) << c.name;
        EXPECT_THROW((void)reader->totals({"Downloads"}), FolderIndexReaderError) << c.name;
        const auto entries = f.log->entries();
        if (!c.logged) {
            EXPECT_TRUE(entries.empty()) << c.name;
            continue;
        }
        // Two entries, because openDatabase() and totals() each try to open the index and each
        // logs its own failure.
        ASSERT_EQ(entries.size(), 2U) << c.name;
        EXPECT_EQ(entries[0].message, *c.logged) << c.name;
        EXPECT_EQ(entries[0].category, "FolderIntelligenceLifecycle");
        EXPECT_EQ(entries[0].subsystem, "FolderIntelligenceService/FolderIndexReader");
        EXPECT_EQ(entries[0].type, Platform::OSLog::LogType::error);
    }
}

// Downloads, Desktop, Work, Documents/Projects and Containers/C are unreadable here and add up to
// 415; the other six rows make 105 with two files each. Library still counts with its own 50 but
// is in neither list: it is no leaf, and it is not offered as a parent.
TEST_F(FolderIndexReaderTest, OverviewWithProtectedFoldersUnreadable) {
    fixture.canRead = false;
    const auto overview = fixture.reader()->overview(7, now);
    EXPECT_EQ(overview.observedSince(), Date::fromTimeIntervalSince1970(1'500'000'000));
    EXPECT_EQ(overview.coveredSizeBytes(), 50 + 30 + 10 + 5 + 3 + 7)
        << "~/Library holds protected folders but is not in one";
    EXPECT_EQ(overview.uncountedSizeBytes(), 200 + 100 + 60 + 40 + 15);
    EXPECT_EQ(overview.coveredFileCount(), 12);
    EXPECT_TRUE(overview.hasLineage());
    // The order follows falling size: 30, 7, 5, 3.
    EXPECT_EQ(folderNames(overview),
              (std::vector<std::string>{"Caches|App", "opt|data", "Projects|a", "Code|Projects"}))
        << "leaves only, in the index's order, absolute anchors included";
    ASSERT_EQ(overview.parents().size(), 1U) << "~/Library is no parent while its protected folders are unreadable";
    EXPECT_EQ(overview.parents()[0].displayName(), "Projects");
    EXPECT_EQ(overview.parents()[0].childCount(), 1);
    // Its anchor parent would be Library, which is not listed, so no id is given that the overview
    // cannot resolve.
    EXPECT_EQ(folder(overview, "App")->parentFolderID(), std::nullopt);
    EXPECT_EQ(folder(overview, "a")->parentFolderID(), overview.parents()[0].folderID());
}

// Eleven rows less the two parents, Library and Projects, give nine folders, and the covered size
// is the full 520.
TEST_F(FolderIndexReaderTest, OverviewFoldersAndParentsWhenReadable) {
    const auto overview = fixture.reader()->overview(7, now);
    EXPECT_EQ(overview.uncountedSizeBytes(), 0);
    EXPECT_EQ(overview.coveredSizeBytes(), 520);
    EXPECT_EQ(overview.folders().size(), 9U);

    const OverviewParent* library = parent(overview, "Library");
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(library->childCount(), 2) << "the protected ~/Library/Containers/C counts";
    EXPECT_EQ(library->parentName(), "~");
    EXPECT_EQ(library->parentFolderID(), std::nullopt);
    EXPECT_EQ(folder(overview, "C")->parentFolderID(), library->folderID());
    EXPECT_EQ(folder(overview, "Work")->parentFolderID(), std::nullopt) << "~/Documents is no anchor";

    const OverviewFolder* downloads = folder(overview, "Downloads");
    ASSERT_NE(downloads, nullptr);
    EXPECT_EQ(downloads->parentName(), "~");
    EXPECT_EQ(downloads->folderID().rfind("f_", 0), 0U);
    // The bucket's counters 4, 3, 1, 0, 77 come through as 4, 3, 1 and 77.
    EXPECT_EQ(downloads->activity(), FolderInsightServiceAPI::ActivityWindow({0, 6}, 4, 3, 1, 77));
    EXPECT_EQ(downloads->fileTypes().text(), 2);
    EXPECT_TRUE(downloads->hasPrediction());
    EXPECT_FALSE(downloads->isPredictionStale());
    ASSERT_TRUE(downloads->coldness());
    EXPECT_DOUBLE_EQ(*downloads->coldness(), std::exp(2.0));
    EXPECT_EQ(downloads->archetypeName(), "hoard");
    // The owner comes from the lineage row, whose version r1+apps.0123 counts as current for the
    // tag r1.
    EXPECT_EQ(downloads->owner(), FolderPrediction::Owner::app("com.example.app", 0.9));

    const OverviewFolder* a = folder(overview, "a");
    EXPECT_TRUE(a->hasPrediction());
    EXPECT_TRUE(a->isPredictionStale()) << "a cold row whose version only begins with the tag";
    EXPECT_EQ(a->owner(), std::nullopt);

    const OverviewFolder* app = folder(overview, "App");
    EXPECT_FALSE(app->hasPrediction());
    EXPECT_FALSE(app->isPredictionStale());
    EXPECT_EQ(app->coldness(), std::nullopt);
    EXPECT_EQ(app->archetypeName(), std::nullopt);
    EXPECT_EQ(app->owner(), std::nullopt);
}

// The home row has nothing beneath it here, so it would be listed as a leaf. While protected
// folders are unreadable its 9 goes to the uncounted size instead, unlike Library in the shared
// rows, whose own size stays covered.
TEST_F(FolderIndexReaderTest, ALeafHomeAnchorIsLeftOutWhileProtectedFoldersAreUnreadable) {
    TemporaryFolder other;
    Testing::writeFixtureIndex(other.path(), {{"/h/x", 9, "~/"}});
    ReaderFixture f(other.path());
    f.canRead = false;
    const auto hidden = f.reader()->overview(7, now);
    EXPECT_TRUE(hidden.folders().empty());
    EXPECT_EQ(hidden.uncountedSizeBytes(), 9);
    f.canRead = true;
    const auto shown = f.reader()->overview(7, now);
    ASSERT_EQ(shown.folders().size(), 1U);
    EXPECT_EQ(shown.folders()[0].displayName(), "~");
    EXPECT_TRUE(shown.parents().empty());
}

// An entry is reused while its age is below 60 seconds, and also when now lies before its build,
// as with -30. At exactly 60 it is rebuilt. That second build is stored at now + 60, so the call
// at now + 119 sees an age of 59 and reuses it.
TEST_F(FolderIndexReaderTest, TheCacheReusesAnOverviewWithinSixtySecondsOfItsBuild) {
    const auto reader = fixture.reader();
    const auto first = reader->overview(7, now);
    EXPECT_EQ(reader->overview(7, now.addingTimeInterval(59)), first);
    EXPECT_EQ(reader->overview(7, now.addingTimeInterval(-30)), first);
    EXPECT_EQ(fixture.seam->opens, 1);
    (void)reader->overview(7, now.addingTimeInterval(60));
    EXPECT_EQ(fixture.seam->opens, 2);
    (void)reader->overview(7, now.addingTimeInterval(119));
    EXPECT_EQ(fixture.seam->opens, 2) << "the stored time is the building call's now";
    EXPECT_EQ(fixture.seam->closes, 2);
}

// 0 becomes 1 and 200 becomes 91 on the way to the index, but the cache compares the number as
// given. So 0 and 1 are built separately, as are 91 and 200, while the repeated 1 and 200 are
// reused: four reads for six calls.
TEST_F(FolderIndexReaderTest, DayCountsAreClampedForTheIndexButCachedAsGiven) {
    const auto reader = fixture.reader();
    for (const std::ptrdiff_t days : {0, 1, 91, 200, 1, 200}) {
        (void)reader->overview(days, now);
    }
    EXPECT_EQ(fixture.seam->days(), (std::vector<std::ptrdiff_t>{1, 1, 91, 91}));
}

// Both host switches are part of what an overview is cached under, so an overview with protected
// folders is never returned after access is withdrawn. Going back to the first state finds the
// first entry again. The call made while off opens nothing, which keeps the count at 2.
TEST_F(FolderIndexReaderTest, SwitchingHostAnswersChangesTheKey) {
    const auto reader = fixture.reader();
    const auto readable = reader->overview(7, now);
    fixture.canRead = false;
    const auto unreadable = reader->overview(7, now);
    EXPECT_NE(readable, unreadable);
    fixture.isOn = false;
    EXPECT_EQ(reader->overview(7, now).folders().size(), 0U);
    fixture.isOn = true;
    fixture.canRead = true;
    EXPECT_EQ(reader->overview(7, now), readable);
    EXPECT_EQ(fixture.seam->opens, 2) << "the overview made while off is cached too, and the first is reused";
}

TEST_F(FolderIndexReaderTest, AFailedBuildKeepsTheOlderEntryAndClosesTheIndex) {
    const auto reader = fixture.reader();
    const auto first = reader->overview(7, now);
    fixture.seam->failOn = "indexOverview";
    // At 90 seconds the entry is too old, so a build starts and fails. The exception reaches the
    // caller rather than the stale overview.
    EXPECT_THROW((void)reader->overview(7, now.addingTimeInterval(90)), std::runtime_error);
    // indexOverview is still set to fail, so a result at this point can only come from the kept
    // entry, which is 30 seconds old for this call.
    EXPECT_EQ(reader->overview(7, now.addingTimeInterval(30)), first);
    fixture.seam->failOn = "trackingOrigin";
    EXPECT_THROW((void)reader->overview(7, now.addingTimeInterval(200)), std::runtime_error);
    // The first build and the two failed ones opened the index; the reuse in between did not. The
    // equal close count covers a failure in either read.
    EXPECT_EQ(fixture.seam->opens, 3);
    EXPECT_EQ(fixture.seam->closes, 3);
}

TEST_F(FolderIndexReaderTest, ConcurrentRequestsForOneKeyBuildOnce) {
    const auto reader = fixture.reader();
    std::vector<std::jthread> threads;
    // Sized in full before the threads start: each writes its own element, and no growth can move
    // the elements under them.
    std::vector<IndexOverview> seen(8, IndexOverview(std::nullopt, 0, 0, 0, false, {}, {}));
    for (std::size_t i = 0; i < seen.size(); ++i) {
        // Even threads ask for 7 days and odd ones for 30, so eight requests share two keys.
        threads.emplace_back([&, i] { seen[i] = reader->overview(i % 2 == 0 ? 7 : 30, now); });
    }
    // Destroying a jthread joins it, so all results are in place before they are compared.
    threads.clear();
    EXPECT_EQ(fixture.seam->opens, 2) << "one build per key";
    EXPECT_EQ(seen[0], seen[2]);
    EXPECT_EQ(seen[1], seen[7]);
}

// The payload is a cold one in every row, whatever the model, which shows that staleness does not
// depend on it. Rows are passed in directly, so the index need not hold /p.
TEST_F(FolderIndexReaderTest, StoredPredictionsFollowTheVersionRuleAlone) {
    const auto row = [](const char* model, const char* version) {
        return FolderPredictionRecord("/p", model, version, coldPayload(1), computedAt);
    };
    struct Case {
        std::vector<FolderPredictionRecord> rows;
        std::optional<std::string> tag;
        bool stale;
    };
    // No rows means no predictions and nothing stale, even without a tag. Rows without a tag are
    // stale. A cold or archetype version must equal the tag, so r1.2 fails against r1. A lineage
    // version needs the +apps. part, so a plain r1 is stale there.
    const Case cases[] = {
        {{}, std::nullopt, false},
        {{row("cold", "r1")}, std::nullopt, true},
        {{row("cold", "r1"), row("lineage", "r1+apps.anything")}, "r1", false},
        {{row("lineage", "r1")}, "r1", true},
        {{row("cold", "r1.2")}, "r1", true},
        {{row("archetype", "r1")}, "r1", false},
    };
    for (const auto& c : cases) {
        // The tag is set before the reader is built, and each case gets a new reader.
        fixture.releaseTag = c.tag;
        const auto [predictions, stale] = fixture.reader()->storedPredictions("/p", c.rows);
        EXPECT_EQ(stale, c.stale) << c.rows.size();
        EXPECT_EQ(predictions.has_value(), !c.rows.empty());
        if (predictions) {
            EXPECT_EQ(predictions->isStale, c.stale);
        }
    }
}

TEST(FolderIndexReaderPaths, ParentAnchorsAndStandardisation) {
    // Holding ~ in the set shows that home is never given as a parent: ~/Downloads and ~/Library/
    // still get none.
    const std::unordered_set<std::string> anchors = {"~/Library", "/opt", "~/a/b", "~"};
    // The search moves upwards from the folder above the path, so /opt is not its own parent and
    // ~/a/b/c/d passes c to reach ~/a/b. Trailing slashes are dropped first, or /opt/data// would
    // not reach /opt.
    const std::pair<const char*, std::optional<std::string>> parents[] = {
        {"~/Library/Caches/App", "~/Library"},
        {"~/Library/", std::nullopt},
        {"~/Downloads", std::nullopt},
        {"/opt/data//", "/opt"},
        {"/opt", std::nullopt},
        {"~/a/b/c/d", "~/a/b"},
        {"relative", std::nullopt},
        {"/", std::nullopt},
    };
    for (const auto& [path, parent] : parents) {
        EXPECT_EQ(FolderIndexReader::parentAnchorPath(path, anchors), parent) << path;
    }
    // Works on the text alone. A .. removes the component before it and stops at the root, so /..
    // gives /. The result starts with a slash even for relative or empty input: a//b/../c becomes
    // /a/c.
    const std::pair<const char*, const char*> standardised[] = {
        {"/h/x/../x/./Documents/", "/h/x/Documents"},  {"", "/"}, {"/..", "/"}, {"a//b/../c", "/a/c"},
        {"/h/x/Documents/../Desktop", "/h/x/Desktop"},
    };
    for (const auto& [path, expected] : standardised) {
        EXPECT_EQ(FolderIndexReader::lexicallyStandardizedPath(path), expected) << path;
    }
}

// The result is spelt from the home path and the built-in folder name, not from the argument.
// Matching ends at a component boundary, so Documentsy is not taken for Documents.
TEST_F(FolderIndexReaderTest, ProtectedFolderTestsIgnoreCaseAndReturnTheBuiltPath) {
    const auto reader = fixture.reader();
    EXPECT_EQ(reader->protectedFolder("/H/X/documents/Notes"), "/h/x/Documents");
    EXPECT_EQ(reader->protectedFolder("/h/x/Library/Containers"), "/h/x/Library/Containers");
    EXPECT_EQ(reader->protectedFolder("/h/x/Documentsy"), std::nullopt);
    EXPECT_TRUE(reader->containsProtectedFolder("/h/x/LIBRARY"));
    EXPECT_FALSE(reader->containsProtectedFolder("/h/x/Documents")) << "strictly inside only";
    // The list is empty while protected folders are readable, so there is then nothing for a name
    // search to leave out. It follows canRead on an existing reader.
    EXPECT_TRUE(reader->excludedSubtrees().empty());
    fixture.canRead = false;
    EXPECT_EQ(reader->excludedSubtrees().size(), 15U);
    EXPECT_EQ(reader->excludedSubtrees()[0], "/h/x/Desktop");
}

TEST_F(FolderIndexReaderTest, LocationsOfFolderIDs) {
    std::unordered_map<std::string, std::int64_t> ids;
    {
        // Reopens the index to collect the ids and to add a row for home itself. Kept out of
        // homeRows, that row does not disturb the overview sums. The store is closed before a
        // reader opens the file.
        FolderIndexDatabase store(std::make_shared<Testing::TestInfoProvider>(temporary.path()));
        store.bootstrap();
        for (const auto& row : homeRows) {
            ids[row.path] = store.folder(row.path)->id();
        }
        (void)store.upsertFolders({FolderScanRecord("/h/x", 1, 0, 1, std::nullopt, 1, std::nullopt, std::nullopt,
                                                    std::nullopt, std::nullopt, ExtensionHistogram(), std::nullopt)},
                                  Date(), std::nullopt);
        store.write([](Platform::SQLite::Database& db) {
            // Runs after the upsert so that it replaces the derived anchor, the same order
            // writeFixtureIndex uses.
            db.execute("UPDATE folders SET anchor_path = '~/' WHERE path = '/h/x'");
        });
        ids["/h/x"] = store.folder("/h/x")->id();
        store.close();
    }
    const auto id = [&](const std::string& path) { return "f_" + std::to_string(ids.at(path)); };
    const std::string a = id("/h/x/Projects/a");
    // Leading zeros are accepted, and the result is keyed by the request text, so this form and
    // the plain id appear as two keys for one folder.
    const std::string padded = "f_00" + std::to_string(ids.at("/h/x/Projects/a"));
    // Signs, a full-width digit, an overflowing number and trailing letters do not count as ids
    // and are left out without an error. The repeated id yields one key, since the result is a
    // map.
    const std::vector<std::string> requests = {"f_",
                                               "f_-1",
                                               "f_+1",
                                               "f_１",
                                               "f_99999999999999999999",
                                               "f_12a",
                                               padded,
                                               a,
                                               a,
                                               id("/h/x/Downloads"),
                                               id("/opt/data"),
                                               id("/h/x"),
                                               id("/h/x/Desktop"),
                                               id("/h/x/Library"),
                                               "f_987654"};
    fixture.canRead = false;
    const auto unreadable = fixture.reader()->locations(requests);
    EXPECT_EQ(unreadable, (std::unordered_map<std::string, std::string>{{padded, "~/Projects/a"}, {a, "~/Projects/a"}}))
        << "protected, holding protected, absolute and home anchors are left out";
    fixture.canRead = true;
    const auto readable = fixture.reader()->locations(requests);
    // The five are the padded and the plain id of Projects/a, Downloads, Desktop and Library.
    // /opt/data and home stay out even with access.
    EXPECT_EQ(readable.size(), 5U);
    EXPECT_EQ(readable.at(id("/h/x/Library")), "~/Library");
    EXPECT_EQ(readable.at(id("/h/x/Downloads")), "~/Downloads");
    EXPECT_EQ(fixture.seam->closes, 2);
}

TEST_F(FolderIndexReaderTest, FoldersByNameAreHomeRelativeAndLeaveOutUnreadableProtectedOnes) {
    const auto reader = fixture.reader();
    std::vector<std::string> offered;
    // Records what is offered before deciding, which shows that the callback sees paths relative
    // to home and in sorted order, and that a refused one is missing from the result.
    const auto accept = [&](const std::string& path) {
        offered.push_back(path);
        return path != "Code/Projects";
    };
    EXPECT_EQ(reader->folders({"Projects"}, accept, 10), (std::vector<std::string>{"Documents/Projects", "Projects"}));
    EXPECT_EQ(offered, (std::vector<std::string>{"Code/Projects", "Documents/Projects", "Projects"}));
    // From here on Documents/Projects is unreadable and drops out, while the lower-case name still
    // matches the others.
    fixture.canRead = false;
    EXPECT_EQ(reader->folders(
                  {"projects"}, [](const std::string&) { return true; }, 10),
              (std::vector<std::string>{"Code/Projects", "Projects"}));
    EXPECT_TRUE(reader
                    ->folders(
                        {"Projects"}, [](const std::string&) { return true; }, 0)
                    .empty());
    EXPECT_TRUE(reader
                    ->folderNames(
                        {"Projects"}, [](const std::string&) { return true; }, -1)
                    .empty());
    // folderNames finds Projects from a name with one wrong letter and lists it once, although two
    // readable folders bear it.
    EXPECT_EQ(reader->folderNames(
                  {"Projectz"}, [](const std::string&) { return true; }, 10),
              (std::vector<std::string>{"Projects"}));
    // Five calls, five connections: a limit of 0 or below gives an empty list but still opens and
    // closes the index.
    EXPECT_EQ(fixture.seam->opens, 5);
    EXPECT_EQ(fixture.seam->closes, 5);
}

// Five names resolve to a folder strictly inside home. The home folder itself, its parent, the
// empty name and an unknown one are absent from the result rather than reported as zero.
TEST_F(FolderIndexReaderTest, TotalsByNameKeyedAsGiven) {
    const auto reader = fixture.reader();
    const std::vector<std::string> names = {
        "Documents/../Desktop", ".", "..", "", "Nope", "Projects", "Library", "Desktop", "../x/Downloads"};
    // Sizes cover the whole subtree: Projects is 10 + 5 and Library is 50 + 30 + 40. Desktop is
    // reached by two spellings, and each spelling keeps its own key.
    const auto readable = reader->totals(names);
    EXPECT_EQ(readable.size(), 5U);
    EXPECT_EQ(readable.at("Documents/../Desktop").sizeBytes(), 60);
    EXPECT_EQ(readable.at("Projects").sizeBytes(), 15);
    EXPECT_EQ(readable.at("Library").sizeBytes(), 120);
    EXPECT_EQ(readable.at("../x/Downloads").sizeBytes(), 100) << "back inside the home folder";
    fixture.canRead = false;
    // Library drops out along with the protected folders, because its total would include the
    // unreadable Containers/C. Only Projects remains.
    const auto unreadable = reader->totals(names);
    EXPECT_EQ(unreadable.size(), 1U);
    EXPECT_TRUE(unreadable.contains("Projects"));

    // Projects is readable in this state, so the call does reach the failing read. Equal counts
    // afterwards show that the connection was closed on the way out.
    fixture.seam->failOn = "subtreeTotals";
    EXPECT_THROW((void)reader->totals({"Projects"}), std::runtime_error);
    EXPECT_EQ(fixture.seam->opens, fixture.seam->closes);
}

} // namespace
