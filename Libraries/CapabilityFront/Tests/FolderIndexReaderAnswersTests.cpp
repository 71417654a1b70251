/*
 * Checks the answers a folder index reader gives to a list of requests, from parsing a request to
 * the figures returned. SetUp writes an index with chosen anchors into one temporary folder and
 * real files into another that serves as home, so a request can be met from the index or by
 * walking the disk. Most tests go through ask(), which builds a reader on the shared fixture, and
 * unpack the answers with facts() or look(). Fixture switches such as isOn, canRead and the seam's
 * failOn must be set before the call they are meant to affect.
 */
#include "FolderIndexReaderTesting.hpp"
#include "FolderScanTesting.hpp"

#include <CapabilityFront/FolderIntelligenceService/FolderPredictionPayloads.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>

namespace {

using namespace CapabilityFront;
using CapabilityFront::Testing::FixtureRow;
using CapabilityFront::Testing::ReaderFixture;
using CapabilityFront::Testing::TemporaryFolder;
using CapabilityFront::Testing::writeFile;
using FolderInsightServiceAPI::FolderAnswer;
using FolderInsightServiceAPI::FolderFacts;
using FolderInsightServiceAPI::FolderQuickLook;
using FolderInsightServiceAPI::NotCoveredReason;
using Platform::Foundation::Date;

// Passed to the reader as the current time, so event ages in the fixture are exact: one at
// 2'000'000'000 - 8 * 86400 is 8 days old whenever the tests run.
const Date now = Date::fromTimeIntervalSince1970(2'000'000'000);

/// Lists one folder slowly: the reader's clock moves past any deadline as the listing starts.
class SlowFileSystem final : public FolderFileSystem {
public:
    // Keeps a reference to the clock, not a copy, so the fixture that owns the clock must outlive
    // this object.
    SlowFileSystem(std::string slowFolder, std::atomic<double>& clockSeconds)
        : slowFolder_(std::move(slowFolder)), clockSeconds_(clockSeconds) {}
    // The path must equal slowFolder exactly, so listing one of its subfolders leaves the clock
    // alone. The clock moves before the real listing starts, which makes the deadline pass while
    // the walk is inside the folder.
    void listDirectory(const std::string& path, const EntryVisitor& visit) const override {
        if (path == slowFolder_) {
            clockSeconds_ = clockSeconds_ + 5;
        }
        FolderFileSystem::listDirectory(path, visit);
    }

private:
    std::string slowFolder_;
    std::atomic<double>& clockSeconds_;
};

class FolderIndexReaderAnswersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A row whose anchor names its own path is the root of an anchor; a row with a shorter
        // anchor is folded into that one. Projects/app/src therefore adds its 20 to the 40 of
        // Projects, and Stuff, with the anchor ~/, belongs to home itself.
        std::vector<FixtureRow> rows = {
            {h + "/Downloads", 100, "~/Downloads"},
            {h + "/Projects", 40, "~/Projects"},
            {h + "/Projects/app/src", 20, "~/Projects"},
            {h + "/Stuff", 5, "~/"},
            {h + "/Desktop/Shots", 30, "~/Desktop/Shots"},
            {h + "/Big", 1, "~/Big"},
            {h + "/Code2", 1, "~/Code2"},
            {h + "/Code2/a/vendor", 50, "~/Code2/a/vendor"},
            {h + "/Code2/b/vendor", 40, "~/Code2/b/vendor"},
            {h + "/Code2/c/lib", 30, "~/Code2/c/lib"},
        };
        // Makes c01 to c12 with sizes 10 to 120. Only c12 is an anchor of its own; the other
        // eleven belong to ~/Big.
        for (int i = 1; i <= 12; ++i) {
            const std::string name = (i < 10 ? "c0" : "c") + std::to_string(i);
            rows.push_back({h + "/Big/" + name, i * 10, i == 12 ? "~/Big/" + name : "~/Big"});
        }
        Testing::writeFixtureIndex(data.path(), rows,
                                   {FolderPredictionRecord(h + "/Projects", "cold", "r1", coldPayload(1.0),
                                                           Date::fromTimeIntervalSince1970(9))},
                                   [&](FolderIndexDatabase& store) {
                                       store.setTrackingOriginIfAbsent(Date::fromTimeIntervalSince1970(1'900'000'000));
                                       // The bucket lies 8 days before now, so its counters fall
                                       // in the window of days 7 to 29 and not in that of days 0
                                       // to 6.
                                       store.appendEventBuckets(
                                           {EventBucketDelta(h + "/Projects/app/src", 2'000'000'000 - 8 * 86400,
                                                             EventCounters{6, 5, 1, 0, 12})},
                                           FolderIndexCheckpoint("V", 1));
                                       // The database assigns the ids, so they are read back here
                                       // while the store is still open. Tests build their f_
                                       // requests from this map instead of assuming numbers.
                                       for (const auto& row : rows) {
                                           ids[row.path] = store.folder(row.path)->id();
                                       }
                                   });
        // The folders from here on exist on disk but have no index row, so an answer about them
        // has to come from looking at the disk.
        writeFile(home.path() / "Tree" / "a.txt", 10);
        writeFile(home.path() / "Tree" / ".hidden" / "b.txt", 20);
        writeFile(home.path() / "Elsewhere" / "c.txt", 30);
        // The link leads to a folder with a text file of its own. Were it entered, Tree would show
        // three text files instead of two.
        std::filesystem::create_directory_symlink(home.path() / "Elsewhere", home.path() / "Tree" / "link");
        writeFile(home.path() / "Documents" / "Notes" / "n.txt", 5);
        writeFile(home.path() / "Slow" / "s.txt", 5);
    }

    // at() throws for a path that is not a fixture row, so a mistyped path fails the test instead
    // of asking about another folder.
    [[nodiscard]] std::string id(const std::string& path) const { return "f_" + std::to_string(ids.at(path)); }
    // std::get throws when the answer holds another alternative, so the wrong kind of answer fails
    // the test at once. Keep the answer alive while the returned reference is in use.
    [[nodiscard]] static const FolderFacts& facts(const FolderAnswer& answer) {
        return std::get<FolderFacts>(answer.value());
    }
    [[nodiscard]] static const FolderQuickLook& look(const FolderAnswer& answer) {
        return std::get<FolderQuickLook>(answer.value());
    }
    // Builds a new reader on every call, so nothing a reader remembers carries over to the next
    // ask(). The open and close counts do carry over, because the fixture owns the seam.
    [[nodiscard]] std::vector<FolderAnswer> ask(const std::vector<std::string>& requests, bool children = false) {
        return fixture.reader()->answers(requests, children, now);
    }

    // Members are initialised in the order declared: h needs home, and fixture needs data and h.
    // Reordering them would use a member before it is built.
    TemporaryFolder data;
    TemporaryFolder home;
    const std::string h = home.path().string();
    ReaderFixture fixture{data.path(), h};
    std::unordered_map<std::string, std::int64_t> ids;
};

// The injected failure shows that the tracking origin is read even when there is nothing to
// answer. The close count still reaches 2, so the connection is also closed when that read throws.
TEST_F(FolderIndexReaderAnswersTest, AnEmptyRequestListStillOpensReadsTheOriginAndCloses) {
    EXPECT_TRUE(ask({}).empty());
    EXPECT_EQ(fixture.seam->opens, 1);
    EXPECT_EQ(fixture.seam->closes, 1);
    fixture.seam->failOn = "trackingOrigin";
    EXPECT_THROW((void)ask({}), std::runtime_error);
    EXPECT_EQ(fixture.seam->closes, 2);
}

// The 16 fixed cases take answers 0 to 15 and the three requests appended later take 16 to 18. A
// new case shifts those later indexes.
TEST_F(FolderIndexReaderAnswersTest, RequestsAreParsedAndDecidedInOrder) {
    const std::string leaf = home.path().filename().string();
    // Twenty nines exceed the largest 64-bit id and f_12a merely starts with digits; both are
    // refused whole, not cut down to a number. A lone ~ is not found, while ~/ and the home path
    // are understood but too broad. ~/Stuff has an index row, yet its anchor is home, so it is too
    // broad as well.
    const std::pair<std::string, FolderAnswer> cases[] = {
        {"f_", FolderAnswer::notFound()},
        {"f_12a", FolderAnswer::notFound()},
        {"f_99999999999999999999", FolderAnswer::notFound()},
        {"f_987654", FolderAnswer::notFound()},
        {"~", FolderAnswer::notFound()},
        {"", FolderAnswer::notFound()},
        {"relative/Projects", FolderAnswer::notFound()},
        {"~/", FolderAnswer::notCovered(NotCoveredReason::tooBroad)},
        {h, FolderAnswer::notCovered(NotCoveredReason::tooBroad)},
        {"~/Stuff", FolderAnswer::notCovered(NotCoveredReason::tooBroad)},
        {"~/.Trash/old", FolderAnswer::notCovered(NotCoveredReason::trash)},
        {"~/Library/Mail/V10", FolderAnswer::notCovered(NotCoveredReason::mailOrMessages)},
        {"~/Library/Keychains", FolderAnswer::notCovered(NotCoveredReason::privateData)},
        {"~/Library/CloudStorage/Box", FolderAnswer::notCovered(NotCoveredReason::cloudFolder)},
        {"/etc", FolderAnswer::notCovered(NotCoveredReason::outsideHome)},
        {"~/Missing", FolderAnswer::notCovered(NotCoveredReason::notIndexedYet)},
    };
    std::vector<std::string> requests;
    for (const auto& [request, expected] : cases) {
        requests.push_back(request);
    }
    requests.push_back("DOWNLOADS");
    // Leaves home, comes back in through home's last component, passes a dot and ends in a slash.
    // Once standardised it is plain h/Projects.
    requests.push_back(h + "/../" + leaf + "/./Projects/");
    requests.push_back(id(h + "/Projects"));
    const auto answers = ask(requests);
    ASSERT_EQ(answers.size(), requests.size());
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(answers[i], cases[i].second) << cases[i].first;
    }
    EXPECT_EQ(facts(answers[16]).displayName(), "Downloads");
    EXPECT_EQ(facts(answers[17]).displayName(), "Projects");
    // The same folder asked for by id and by path must give equal answers.
    EXPECT_EQ(answers[18], answers[17]);
    EXPECT_EQ(fixture.seam->opens, 1) << "one connection per call";
    EXPECT_EQ(fixture.seam->closes, 1);
}

// DOWNLOADS is still understood as a folder name, but this home has no such folder on disk, so it
// ends as not indexed yet. The key store sees no lookup, so being switched off is noticed before
// the key is fetched.
TEST_F(FolderIndexReaderAnswersTest, WithoutAnIndexIdsAreNotFoundAndPathsAreLookedAtOnDisk) {
    fixture.isOn = false;
    const auto answers = ask({id(h + "/Projects"), "f_7", "DOWNLOADS", "~/Tree"});
    EXPECT_EQ(answers[0], FolderAnswer::notFound());
    EXPECT_EQ(answers[1], FolderAnswer::notFound());
    EXPECT_EQ(answers[2], FolderAnswer::notCovered(NotCoveredReason::notIndexedYet));
    EXPECT_EQ(look(answers[3]).fileCount(), 3) << "the stat reader counts the link as a file";
    EXPECT_EQ(fixture.store->lookupCount(), 0U);
}

// The lower-case request still finds the row. The size is 40 + 20, and the text count is 2 + 2
// because a fixture row holds two files by default. One of the two rows is the anchor itself,
// which leaves one subfolder.
TEST_F(FolderIndexReaderAnswersTest, AFolderDeepInsideAnAnchorDescribesTheAnchor) {
    const auto answer = ask({"~/projects/app/src"}).at(0);
    const FolderFacts& described = facts(answer);
    EXPECT_EQ(described.displayName(), "Projects");
    EXPECT_EQ(described.folderID(), id(h + "/Projects"));
    EXPECT_EQ(described.totalSizeBytes(), 60);
    EXPECT_EQ(described.subfolderCount(), 1);
    EXPECT_EQ(described.observedSince(), Date::fromTimeIntervalSince1970(1'900'000'000));
    ASSERT_EQ(described.activity().size(), 3U);
    EXPECT_EQ(described.activity()[1], FolderInsightServiceAPI::ActivityWindow({7, 29}, 6, 5, 1, 12));
    EXPECT_TRUE(described.hasPrediction());
    EXPECT_FALSE(described.isPredictionStale());
    // The payload was stored with 1.0 and comes back as exp(1.0), so callers get the exponential
    // of the stored value. A missing value would show up as 0 and fail.
    EXPECT_DOUBLE_EQ(described.coldness().value_or(0), std::exp(1.0));
    EXPECT_EQ(described.fileTypes().text(), 4);
    EXPECT_EQ(described.fileTypeBytes(), std::nullopt) << "the rows carry no byte figures";
    EXPECT_EQ(described.children(), std::nullopt);
}

// Without disk access the refusal wins over everything else known: Notes exists on disk, Shots has
// an index row and Documents is a bare name. With access, the reason for a missing folder depends
// on whether the index has a row under the same protected folder, which holds for Desktop and not
// for Documents.
TEST_F(FolderIndexReaderAnswersTest, ProtectedFolders) {
    fixture.canRead = false;
    const auto unreadable = ask({"~/Documents/Notes", "~/Desktop/Shots", "Documents"});
    for (const auto& answer : unreadable) {
        EXPECT_EQ(answer, FolderAnswer::notCovered(NotCoveredReason::needsFullDiskAccess));
    }
    fixture.canRead = true;
    const auto readable = ask({"~/Documents/Missing", "~/Desktop/Missing", "~/Documents/Notes", "~/Desktop/Shots"});
    EXPECT_EQ(readable[0], FolderAnswer::notCovered(NotCoveredReason::notIndexedWithoutFullDiskAccess));
    EXPECT_EQ(readable[1], FolderAnswer::notCovered(NotCoveredReason::notIndexedYet))
        << "the index holds a folder under the desktop";
    EXPECT_EQ(look(readable[2]).fileCount(), 1);
    EXPECT_EQ(facts(readable[3]).displayName(), "Shots");
}

TEST_F(FolderIndexReaderAnswersTest, SymbolicLinksAreFollowedAtMostThirtyTwoTimes) {
    // The links exist only in this map, which the environment's lambda reads by reference, so the
    // map must outlive the reader. l32 and l33 are real folders, which gives the walk something to
    // find wherever it stops.
    std::map<std::string, std::string> links;
    // Links l0 to l32 are 33, one more than is followed. Thirty-two steps from l0 end at l32, and
    // a 33rd would end at l33. Even links have a relative target and odd ones an absolute target,
    // so one chain covers both forms.
    for (int i = 0; i < 33; ++i) {
        const std::string next = "l" + std::to_string(i + 1);
        links[h + "/l" + std::to_string(i)] = i % 2 == 0 ? next : h + "/" + next;
    }
    links[h + "/out"] = "/outside-home/folder";
    links[h + "/Ln"] = "Projects";
    writeFile(home.path() / "l32" / "one.txt", 1);
    writeFile(home.path() / "l33" / "one.txt", 1);
    writeFile(home.path() / "l33" / "two.txt", 1);
    auto environment = fixture.environment();
    environment.symlinkDestination = [&](const std::string& path) -> std::optional<std::string> {
        const auto found = links.find(path);
        return found == links.end() ? std::nullopt : std::optional(found->second);
    };
    const auto answers =
        fixture.reader(std::move(environment))->answers({"~/l0", "~/out/x", "~/Ln/app/src"}, false, now);
    EXPECT_EQ(look(answers[0]).displayName(), "l32");
    EXPECT_EQ(answers[1], FolderAnswer::notCovered(NotCoveredReason::outsideHome));
    EXPECT_EQ(facts(answers[2]).displayName(), "Projects") << "a relative link target joins the link's folder";
}

// By falling size the ten listed children run from c12 with 120 down to c03 with 30. That leaves
// c01 and c02, hence 2 folders and 10 + 20. c11 comes second and has no id, because it belongs to
// the anchor ~/Big.
TEST_F(FolderIndexReaderAnswersTest, ChildrenBeyondTenAreSummed) {
    const auto answer = ask({"~/Big"}, true).at(0);
    const auto& children = facts(answer).children();
    ASSERT_TRUE(children);
    ASSERT_EQ(children->folders().size(), 10U);
    EXPECT_EQ(children->otherCount(), 2);
    EXPECT_EQ(children->otherSizeBytes(), 10 + 20);
    EXPECT_EQ(children->folders()[0].name(), "c12");
    EXPECT_EQ(children->folders()[0].folderID(), id(h + "/Big/c12")) << "the root of an anchor of its own";
    EXPECT_EQ(children->folders()[1].folderID(), std::nullopt);
    EXPECT_EQ(children->folders()[1].parentName(), std::nullopt);
    EXPECT_EQ(children->directFileCount(), 2);
}

// Two parts are called vendor, so a and b tell them apart, while lib is unique and gets no parent
// name. All three rows are anchors of their own and so carry ids.
TEST_F(FolderIndexReaderAnswersTest, LargestPartsWithEqualNamesCarryTheirParentNames) {
    const auto answer = ask({"~/Code2"}).at(0);
    const auto& parts = facts(answer).largestParts();
    ASSERT_EQ(parts.size(), 3U);
    EXPECT_EQ(parts[0], FolderInsightServiceAPI::FolderPart(id(h + "/Code2/a/vendor"), "vendor", 50, "a"));
    EXPECT_EQ(parts[1], FolderInsightServiceAPI::FolderPart(id(h + "/Code2/b/vendor"), "vendor", 40, "b"));
    EXPECT_EQ(parts[2], FolderInsightServiceAPI::FolderPart(id(h + "/Code2/c/lib"), "lib", 30, std::nullopt));
}

// Tree alone could be answered from disk, but the failure while serving Downloads discards that
// answer too: the caller gets an exception, not a shorter list.
TEST_F(FolderIndexReaderAnswersTest, AnIndexFailureMidCallClosesTheIndexAndReturnsNoPartialList) {
    fixture.seam->failOn = "anchorSummary";
    EXPECT_THROW((void)ask({"~/Tree", "Downloads"}), std::runtime_error);
    EXPECT_EQ(fixture.seam->opens, 1);
    EXPECT_EQ(fixture.seam->closes, 1);
}

// a.txt, .hidden/b.txt and the link make three files, and .hidden is the one subfolder. The link
// is not typed as text, which leaves two text files.
TEST_F(FolderIndexReaderAnswersTest, QuickLookWalksHiddenFoldersButNoLinks) {
    const auto answer = ask({"~/Tree"}).at(0);
    const FolderQuickLook& tree = look(answer);
    EXPECT_EQ(tree.displayName(), "Tree");
    EXPECT_EQ(tree.fileCount(), 3) << "the link counts as a file but is not entered";
    EXPECT_EQ(tree.subfolderCount(), 1);
    EXPECT_EQ(tree.fileTypes().text(), 2);
    EXPECT_FALSE(tree.isPartial());
    EXPECT_LE(tree.largestFileSizeBytes(), tree.totalSizeBytes());
}

TEST_F(FolderIndexReaderAnswersTest, QuickLookDatesAreNotLaterThanNowAndTheLargestFileNotLargerThanTheTotal) {
    std::filesystem::create_directories(home.path() / "Sparse");
    std::ofstream(home.path() / "Sparse" / "big.bin").close();
    // Growing an empty file leaves a hole: its length is 1,048,576 bytes but little or nothing is
    // allocated. The largest file must be measured like the total, by space on disk, or it would
    // come out larger than the total.
    std::filesystem::resize_file(home.path() / "Sparse" / "big.bin", 1 << 20);
    // This lies before the files were written, so their real modification times are in the future
    // of the call and both dates are cut back to it.
    const Date early = Date::fromTimeIntervalSince1970(1'000'000'000);
    const auto answers = fixture.reader()->answers({"~/Tree", "~/Sparse"}, false, early);
    EXPECT_EQ(look(answers[0]).newestFileModifiedAt(), early);
    EXPECT_EQ(look(answers[0]).oldestFileModifiedAt(), early);
    const FolderQuickLook& sparse = look(answers[1]);
    EXPECT_LT(sparse.totalSizeBytes(), 1 << 20) << "the on-disk size of a sparse file";
    EXPECT_EQ(sparse.largestFileSizeBytes(), sparse.totalSizeBytes());
}

// One budget serves the whole call. Listing Slow moves the clock 5 seconds, past the limit, so
// Tree is not walked and comes back with zeros and the partial flag. Missing gets its usual
// answer, as that needs no walk.
TEST_F(FolderIndexReaderAnswersTest, AUsedUpBudgetLeavesLaterQuickLooksPartial) {
    auto environment = fixture.environment();
    // The slow file system and the reader's clock must share the fixture's clockSeconds, otherwise
    // the jump would not be seen as elapsed time.
    environment.fileSystem = std::make_shared<SlowFileSystem>(h + "/Slow", fixture.clockSeconds);
    const auto answers = fixture.reader(std::move(environment))->answers({"~/Slow", "~/Tree", "~/Missing"}, false, now);
    EXPECT_TRUE(look(answers[0]).isPartial()) << "cancelled inside the slow folder";
    EXPECT_EQ(answers[1],
              FolderAnswer::quickLook(FolderQuickLook("Tree", 0, 0, 0, FolderIndexReader::fileTypeCounts({}),
                                                      std::nullopt, std::nullopt, 0, true)));
    EXPECT_EQ(answers[2], FolderAnswer::notCovered(NotCoveredReason::notIndexedYet));
}

// A path that matches home apart from case takes home's own spelling, and doubled or trailing
// slashes disappear. A path elsewhere is returned as given, and the root keeps its slash.
TEST_F(FolderIndexReaderAnswersTest, HomeCasedPaths) {
    const auto reader = fixture.reader();
    std::string upper = h;
    for (auto& c : upper) {
        // std::toupper is undefined for negative values other than EOF, which a plain char can
        // hold for non-ASCII bytes, hence the cast to unsigned char first.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    const std::pair<std::string, std::string> cases[] = {
        {upper + "//Tree/", h + "/Tree"}, {upper, h}, {"/elsewhere/Tree", "/elsewhere/Tree"}, {"/", "/"}};
    for (const auto& [path, expected] : cases) {
        EXPECT_EQ(reader->homeCasedPath(path), expected) << path;
    }
}

} // namespace
