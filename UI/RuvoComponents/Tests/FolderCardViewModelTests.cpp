/*
 * Checks how the folder card view model turns a card message into ring texts, rows, solutions and
 * a Mac overview, and how it passes taps on to callbacks. The first tests call its text helpers
 * directly with tables of input and expected output. The others build a model from a fixture
 * message, read its observable properties, and in places set a second message to see what changes.
 * Taps are checked through a recorder that stores what the callbacks receive.
 */
#include <RuvoComponents/FolderCard/FolderCardViewModel.hpp>

#include "FolderCardFixtures.hpp"
#include "TranscriptFixtures.hpp"

#include <Platform/Foundation/Testing/ScopedUserLocale.hpp>
#include <Platform/Foundation/UserFolders.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace RuvoComponents {
namespace {

using DomainCard = RuvoDomain::FolderCard;
using FolderModel = FolderCardViewModel;
using Platform::Foundation::Locale;
using Platform::Foundation::URL;
using namespace Testing;

TEST(FolderCardRingText, RoundsHalvesUpAndTakesTheFirstRowThatApplies) {
    struct Case {
        std::int64_t bytes;
        std::string number;
        std::string unit;
    };
    // Halves round up: 1'499 bytes give 1 KB, 1'500 give 2 and 2'500 give 3, where rounding to
    // even would give 2. A single byte still counts as 1 KB, while zero and negative sizes give 0.
    // The unit changes as soon as rounding would reach 1000, so 999'499 stays 999 KB but 999'500
    // becomes 1 MB. GB and TB have one decimal until the number rounds to 100, and TB is the last
    // unit, hence 1235 TB.
    const Case cases[] = {
        {0, "0", "KB"},
        {-5, "0", "KB"},
        {1, "1", "KB"},
        {1'499, "1", "KB"},
        {1'500, "2", "KB"},
        {2'500, "3", "KB"},
        {999'499, "999", "KB"},
        {999'500, "1", "MB"},
        {999'500'000, "1.0", "GB"},
        {1'234'567'890, "1.2", "GB"},
        {99'950'000'000, "100", "GB"},
        {999'500'000'000, "1.0", "TB"},
        {1'234'567'890'123'456, "1235", "TB"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FolderModel::ringText(c.bytes, Locale("en_US")), std::pair(c.number, c.unit)) << c.bytes;
    }
    // The locale passed in decides the decimal separator; the rounding and the unit stay the same.
    const auto german = FolderModel::ringText(1'234'567'890, Locale("de_DE"));
    EXPECT_EQ(german.first, "1,2");
    EXPECT_EQ(german.second, "GB");
}

TEST(FolderCardDescribeRequest, NeedsTheFolderPrefixAndASCIIDigitsOnly) {
    struct Case {
        std::string id;
        std::optional<std::string> request;
    };
    // The prefix is case-sensitive and must be followed by at least one digit. The Arabic-Indic
    // row would pass a check that accepts Unicode digits, so the digits have to be compared as
    // ASCII.
    const Case cases[] = {
        {"f_123", "What's in folder f_123?"},
        {"f_0", "What's in folder f_0?"},
        {"f_", std::nullopt},
        {"f_12a", std::nullopt},
        {"F_123", std::nullopt},
        {"g_123", std::nullopt},
        {"f_\u0661\u0662", std::nullopt}, // Arabic-Indic digits
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FolderModel::describeRequest(c.id), c.request) << c.id;
    }
}

TEST(FolderCardShortenedPath, KeepsEmptyPiecesAndShortensFiveOrMore) {
    struct Case {
        std::string path;
        std::string shown;
    };
    // Pieces are counted between slashes, empty ones included, and five or more shrink to the
    // first two, an ellipsis and the last. "/Users/me/Library/Caches/x" has six, the first being
    // empty, and "a//b//c" has five, so its second, empty piece leaves the double slash in
    // "a//…/c". "~/Library/Caches/x" has four and stays whole.
    const Case cases[] = {
        {"/Users/me/Library/Caches/x", "/Users/\u2026/x"},
        {"~/a/b/c/d", "~/a/\u2026/d"},
        {"~/Library/Caches/x", "~/Library/Caches/x"},
        {"/a/b/c", "/a/b/c"},
        {"a//b//c", "a//\u2026/c"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FolderModel::shortenedPath(c.path), c.shown) << c.path;
    }
}

TEST(FolderCardViewModel, DerivesTheFolderPartAndSolutions) {
    // Declared before the model so that the locale is in force for everything the model formats,
    // from construction to the last read.
    const Platform::Foundation::Testing::ScopedUserLocale english; // the sizes, shares and counts as written below
    // Both solutions have the same title on purpose. The request, when present, replaces the title
    // as the shown text and as the identity, which keeps the two rows distinct.
    FolderModel model(
        message(card({solution(std::nullopt, "Clean caches", std::nullopt),
                      solution(std::string("case-1"), "Clean caches", std::string("Scan my caches"))},
                     folder(2'500'000'000, std::nullopt, {fileItem("clip.mov", "~/Movies/clip.mov", 1'500)}))));
    EXPECT_EQ(model.title().get(), "Downloads");
    EXPECT_EQ(model.ringNumber().get(), "2.5");
    EXPECT_EQ(model.ringUnit().get(), "GB");
    ASSERT_EQ(model.largestItems().get().size(), 1u);
    EXPECT_EQ(model.largestItems().get()[0].id, 0);
    EXPECT_EQ(model.largestItems().get()[0].size, "2 KB");
    const auto solutions = model.solutions().get();
    ASSERT_EQ(solutions.size(), 2u);
    EXPECT_EQ(solutions[0].title, "Clean caches");
    EXPECT_EQ(solutions[0].identity(), "Clean caches");
    EXPECT_EQ(solutions[1].title, "Scan my caches");
    EXPECT_EQ(solutions[1].identity(), "Scan my caches");
    EXPECT_TRUE(model.hasContent());
    EXPECT_FALSE(model.mac().get().has_value());
}

TEST(FolderCardViewModel, ACardWithoutAFolderKeepsThePreviousRingAndItems) {
    FolderModel model(message(card({}, folder(1'500, std::nullopt, {fileItem("a", "/a", 1)}))));
    // The new card has no folder, so folder() empties, but the ring keeps "2" from the earlier
    // 1'500 bytes and the item row stays. Only folder() therefore tells whether ring and items
    // belong to the current card.
    model.setMessage(message(card({}, std::nullopt, diskMac(1'000, 400, 600, {}))));
    EXPECT_FALSE(model.folder().get().has_value());
    EXPECT_EQ(model.ringNumber().get(), "2");
    EXPECT_EQ(model.largestItems().get().size(), 1u);
    EXPECT_TRUE(model.mac().get().has_value());
}

TEST(FolderCardViewModel, OtherMessagesLeaveTheInitialValues) {
    // A message of another kind carries no card, so the model keeps its defaults, with scanning
    // enabled.
    FolderModel model(ChatUIMessage::toolProgressMessage(turnA(), ToolCallProgressContents({}, false, false)));
    EXPECT_EQ(model.title().get(), "");
    EXPECT_FALSE(model.hasContent());
    EXPECT_TRUE(model.isScanEnabled().get());
    EXPECT_TRUE(model.solutions().get().empty());
}

TEST(FolderCardViewModel, AnUnchangedCardNotifiesNobody) {
    const auto first = message(card({}, folder(1'500, std::nullopt, {}), diskMac(1'000, 400, 600, {})));
    FolderModel model(first);
    int changes = 0;
    // The first closure reads the properties to be watched and the second counts change notices.
    // The subtitle is left unread, so its change below must not count.
    Platform::Concurrency::withObservationTracking(
        [&] {
            (void)model.mac().get();
            (void)model.folder().get();
            (void)model.solutions().get();
            (void)model.ringNumber().get();
        },
        [&] { ++changes; });
    // Same card, another subtitle: only the subtitle changes.
    model.setMessage(message(card({}, folder(1'500, std::nullopt, {}), diskMac(1'000, 400, 600, {}), "Other")));
    // True is already the starting value, so this call must not cause a notice either.
    model.setIsScanEnabled(true);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(model.subtitle().get(), "Other");
}

TEST(FolderCardMacOverview, DiskArcsDropSmallAndUnknownCategoriesAndPutOtherLast) {
    struct Case {
        const char* name;
        std::vector<DomainCard::Mac::CategorySize> categories;
        std::vector<std::pair<std::string, double>> arcs;
    };
    // Shares are bytes divided by the disk total of 1'000: 4 bytes are 0.4 % and dropped, 5 bytes
    // are 0.5 % and kept as 0.005. The arcs run from largest to smallest, equal shares are ordered
    // by category, and "other" goes last even at 0.6. Category names are case-sensitive, so
    // "Documents" is dropped as unknown, and so is a negative size.
    const Case cases[] = {
        {"0.4 % dropped, 0.5 % kept", {{"documents", 4}, {"desktop", 5}}, {{"desktop", 0.005}}},
        {"other largest still last",
         {{"other", 600}, {"documents", 100}, {"applications", 200}},
         {{"applications", 0.2}, {"documents", 0.1}, {"other", 0.6}}},
        {"equal shares by category",
         {{"downloads", 100}, {"applications", 100}},
         {{"applications", 0.1}, {"downloads", 0.1}}},
        {"unknown and negative", {{"music", 300}, {"Documents", 300}, {"desktop", -50}}, {}},
    };
    for (const auto& c : cases) {
        FolderModel model(message(card({}, std::nullopt, diskMac(1'000, 400, 600, c.categories))));
        const auto mac = model.mac().get();
        ASSERT_TRUE(mac && mac->disk) << c.name;
        std::vector<std::pair<std::string, double>> arcs;
        for (const auto& arc : mac->disk->arcs) {
            arcs.emplace_back(arc.category, arc.share);
        }
        // The doubles are compared exactly. This works as long as a share is one division, since
        // 5.0 / 1000.0 rounds to the same double as the literal 0.005; summing or scaling shares
        // first could break it.
        EXPECT_EQ(arcs, c.arcs) << c.name;
    }
}

TEST(FolderCardMacOverview, DiskLinesAndRingComeFromTheDiskFigures) {
    // The ring shows the used bytes, not the total or the free ones. The arc's name is a display
    // text, "Documents", separate from the category key "documents".
    FolderModel model(
        message(card({}, std::nullopt,
                     diskMac(500'000'000'000, 120'000'000'000, 380'000'000'000, {{"documents", 50'000'000'000}}))));
    const auto disk = model.mac().get()->disk;
    EXPECT_EQ(disk->ringNumber, "120");
    EXPECT_EQ(disk->ringUnit, "GB");
    EXPECT_EQ(disk->subtitle, "120 GB of 500 GB used");
    EXPECT_EQ(disk->factsLine, "380 GB free");
    EXPECT_EQ(disk->arcs.at(0).name, "Documents");

    // Without a total no share can be computed, so the arcs are empty even though a category is
    // given. The ring needs only the used bytes and still shows 2 for 1'500.
    FolderModel empty(message(card({}, std::nullopt, diskMac(0, 1'500, 0, {{"documents", 10}}))));
    const auto noTotal = empty.mac().get()->disk;
    EXPECT_TRUE(noTotal->arcs.empty());
    EXPECT_EQ(noTotal->ringNumber, "2");
    EXPECT_FALSE(noTotal->subtitle.empty());
    EXPECT_FALSE(noTotal->factsLine.empty());
}

TEST(FolderCardMacOverview, HomeShareIsCappedAndNeedsADiskTotal) {
    const Platform::Foundation::Testing::ScopedUserLocale english; // the sizes, shares and counts as written below
    struct Case {
        const char* name;
        DomainCard::Mac::Home home;
        std::optional<double> share;
        std::optional<std::string> subtitle;
        std::optional<std::string> factsLine;
        std::string ringNumber;
    };
    // A home part lists its size, file count and disk total in that order. With 250 of 1'000 bytes
    // the share is 0.25, and with 2'000 of 1'000 it is cut from 2.0 to 1.0. Share and subtitle
    // both need a size and a total other than 0; the facts line depends on the file count alone,
    // and the ring number on the size alone, staying empty without one.
    const Case cases[] = {
        {"a quarter", {250, 1'200, 1'000}, 0.25, "25%, 1 KB of your home folder", "1.2K files", "1"},
        {"larger than the disk",
         {2'000, std::nullopt, 1'000},
         1.0,
         "100%, 1 KB of your home folder",
         std::nullopt,
         "2"},
        {"no disk total", {2'000, 950, std::nullopt}, std::nullopt, std::nullopt, "950 files", "2"},
        {"disk total 0", {2'000, std::nullopt, 0}, std::nullopt, std::nullopt, std::nullopt, "2"},
        {"no size", {std::nullopt, 3'000'000, 1'000}, std::nullopt, std::nullopt, "3M files", ""},
    };
    for (const auto& c : cases) {
        FolderModel model(message(card({}, std::nullopt, DomainCard::Mac{std::nullopt, {}, c.home})));
        const auto home = model.mac().get()->home;
        // The home part must be present in each case, even without a size, because its facts line
        // can still be shown.
        ASSERT_TRUE(home) << c.name;
        EXPECT_EQ(home->share, c.share) << c.name;
        EXPECT_EQ(home->subtitle, c.subtitle) << c.name;
        EXPECT_EQ(home->factsLine, c.factsLine) << c.name;
        EXPECT_EQ(home->ringNumber, c.ringNumber) << c.name;
    }
}

TEST(FolderCardMacOverview, KindsKeepTheCardsOrderAndOnlyKnownKinds) {
    // The unknown kind "nope" is skipped and the others keep the card's order, so 2'000 bytes stay
    // ahead of 5'000'000. The home part is included because kinds alone do not produce an
    // overview, as the second model shows.
    FolderModel model(message(card({}, std::nullopt,
                                   DomainCard::Mac{std::nullopt,
                                                   {{"warm_regular", 2'000}, {"nope", 1}, {"dormant_store", 5'000'000}},
                                                   DomainCard::Mac::Home{1'000, std::nullopt, std::nullopt}})));
    const auto kinds = model.mac().get()->kinds;
    ASSERT_EQ(kinds.size(), 2u);
    EXPECT_EQ(kinds[0].kind, "warm_regular");
    EXPECT_EQ(kinds[0].icon.name(), "KindWarmRegular");
    EXPECT_EQ(kinds[1].size, "5 MB");

    FolderModel onlyKinds(
        message(card({}, std::nullopt, DomainCard::Mac{std::nullopt, {{"warm_regular", 2'000}}, std::nullopt})));
    EXPECT_FALSE(onlyKinds.mac().get().has_value());
    EXPECT_FALSE(onlyKinds.hasContent());
}

// Stores what the model sends to its two callbacks. The callbacks capture this object's address,
// so it must not be moved or destroyed while the model can still call them.
struct Recorder {
    std::vector<URL> shown;
    std::vector<std::string> described;

    void attach(FolderModel& model) {
        model.onShowInFinder = [this](const URL& url) { shown.push_back(url); };
        model.onDescribeFolder = [this](const std::string& text) { described.push_back(text); };
    }
};

TEST(FolderCardViewModel, RevealsLocationsUnderTheUserDatabasesHome) {
    const auto home = Platform::Foundation::UserFolders::homeOfRealUser();
    // The home folder is dereferenced for the expected paths below, so the test has to stop here
    // if there is none.
    ASSERT_TRUE(home);
    struct Case {
        std::optional<DomainCard::Folder> folder;
        std::optional<DomainCard::Mac> mac;
        std::optional<std::string> path;
    };
    // A leading "~" is replaced by the home folder, and an absolute path is used as it is. Without
    // a folder the card reveals the home folder, provided the Mac part has a home entry. A folder
    // without a location, or a Mac part with only a disk, reveals nothing.
    const Case cases[] = {
        {folder(1, std::string("~/Documents/Work"), {}), std::nullopt, home->string() + "/Documents/Work"},
        {folder(1, std::string("/Volumes/Data"), {}), std::nullopt, "/Volumes/Data"},
        {std::nullopt, DomainCard::Mac{std::nullopt, {}, DomainCard::Mac::Home{1, 1, 1}}, home->string()},
        {folder(1, std::nullopt, {}), std::nullopt, std::nullopt},
        {std::nullopt, diskMac(1, 1, 0, {}), std::nullopt},
    };
    for (const auto& c : cases) {
        FolderModel model(message(card({}, c.folder, c.mac)));
        Recorder recorder;
        recorder.attach(model);
        model.showLocationInFinder();
        if (!c.path) {
            EXPECT_TRUE(recorder.shown.empty());
            continue;
        }
        ASSERT_EQ(recorder.shown.size(), 1u);
        // The second argument marks the URL as a directory, which the model must do as well for
        // the two to match.
        EXPECT_EQ(recorder.shown[0], URL::fileURL(*c.path, true));
        EXPECT_TRUE(recorder.shown[0].hasDirectoryPath());
    }
}

TEST(FolderCardViewModel, OpensFileItemsAsFilesAndDescribesFoldersWithGoodIdentifiers) {
    const auto home = Platform::Foundation::UserFolders::homeOfRealUser();
    // The four rows cover each outcome of a tap: the file is revealed with "~" expanded, f_42 is
    // sent as a request, and both the malformed identifier and the missing one call nothing.
    FolderModel model(message(card({}, folder(1, std::nullopt,
                                              {fileItem("clip.mov", "~/Movies/clip.mov", 1), folderItem("Work", "f_42"),
                                               folderItem("Odd", "f_x"), folderItem("Bare", std::nullopt)}))));
    Recorder recorder;
    recorder.attach(model);
    for (const auto& item : model.largestItems().get()) {
        model.open(item);
    }
    ASSERT_EQ(recorder.shown.size(), 1u);
    EXPECT_EQ(recorder.shown[0], URL::fileURL(home->string() + "/Movies/clip.mov", false));
    EXPECT_FALSE(recorder.shown[0].hasDirectoryPath());
    EXPECT_EQ(recorder.described, std::vector<std::string>{"What's in folder f_42?"});
}

TEST(FolderCardViewModel, AbsentCallbacksDoNothing) {
    // The location, the file and the valid folder identifier would each reach a callback if one
    // were set. The test passes by getting through these calls without an exception or crash.
    FolderModel model(message(card({solution(std::nullopt, "A", std::nullopt)},
                                   folder(1, std::string("~/x"), {fileItem("f", "~/f", 1), folderItem("d", "f_1")}))));
    model.showLocationInFinder();
    for (const auto& item : model.largestItems().get()) {
        model.open(item);
    }
    SUCCEED();
}

} // namespace
} // namespace RuvoComponents
