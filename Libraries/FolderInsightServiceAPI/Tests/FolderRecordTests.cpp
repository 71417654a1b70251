/*
 * Pins down what equality means for the folder records and how reasons convert to and from text.
 * Small builders produce a fixed baseline record, and a case then changes one thing and states
 * whether the result still equals the baseline. Later tests compare the records made by factory
 * functions, check that list order counts, and send each listed reason through its text and back.
 */
#include <FolderInsightServiceAPI/FolderAnswer.hpp>
#include <FolderInsightServiceAPI/FolderInsightServiceAPI.hpp>
#include <FolderInsightServiceAPI/FolderTotals.hpp>
#include <FolderInsightServiceAPI/IndexOverview.hpp>

#include <FolderInsightEngineAPI/FolderInsightEngineAPI.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <unordered_set>

namespace {

using namespace FolderInsightServiceAPI;
using Platform::Foundation::Date;
using Owner = FolderPrediction::Owner;

// NaN is unequal to itself, so a record carrying it shows whether doubles are compared by number
// rather than by bits.
const double nan = std::numeric_limits<double>::quiet_NaN();
// A fixed instant, so records built separately carry equal dates; reading the clock would make
// them differ.
const Date someday = Date::fromTimeIntervalSince1970(1'700'000'000);

FileTypeCounts counts(std::ptrdiff_t code = 1) {
    return FileTypeCounts(code, 2, 3, 4, 5, 6, 7, 8, 9, 10);
}

// Takes the event count first and the bounds after it, the reverse of the ActivityWindow
// constructor: window(0, 7, 29) means no events between bounds 7 and 29.
ActivityWindow window(std::int64_t events = 4, std::ptrdiff_t lower = 0, std::ptrdiff_t upper = 6) {
    return ActivityWindow({lower, upper}, events, 2, 1, 4096);
}

/// Facts with every field set; each case below changes one thing.
struct FactsFields {
    std::string displayName = "Projects";
    std::vector<ActivityWindow> activity{window(), window(0, 7, 29), window(0, 30, 90)};
    std::optional<double> coldness = 3600;
    std::optional<Owner> owner = Owner::app("com.example.editor", 0.97);
    // Present but all zero, so that resetting it tests absence against zeros and not against other
    // numbers.
    std::optional<FileTypeBytes> fileTypeBytes = FileTypeBytes(0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    std::vector<FolderPart> largestParts{FolderPart("f_2", "src", 900, std::nullopt),
                                         FolderPart("f_3", "docs", 100, std::nullopt)};
    std::optional<FolderChildren> children =
        FolderChildren({ChildFolder("f_2", "src", 900, 10, std::nullopt)}, 0, 0, 1, 12);
};

// Called without arguments it gives the baseline. Values written out here, such as 1000 or
// "project", are the same in each record, so a test can vary only what FactsFields holds.
FolderFacts facts(const FactsFields& f = {}) {
    return FolderFacts("f_1", f.displayName, 1000, 20, 300, f.activity, someday, someday, true, f.coldness, "project",
                       f.owner, false, counts(), f.fileTypeBytes, someday, someday, 3, f.largestParts, f.children);
}

TEST(FolderRecords, FolderFactsEqualityIsFieldByField) {
    struct Case {
        const char* name;
        FactsFields other;
        bool equal;
    };
    // The baseline window at this index has 0 events and the same bounds, so only the counter
    // changes, from 0 to 5.
    const auto withActivity = [] {
        FactsFields f;
        f.activity[1] = window(5, 7, 29);
        return f;
    };
    // Same two parts in the other order, so a comparison that ignored order would wrongly pass.
    const auto reordered = [] {
        FactsFields f;
        std::swap(f.largestParts[0], f.largestParts[1]);
        return f;
    };
    // Applies any change to a fresh baseline, so it serves for setting a field as well as for
    // clearing one.
    const auto without = [](auto change) {
        FactsFields f;
        change(f);
        return f;
    };
    // The accent in the second row is a combining mark absent from "Projects", so the two names
    // are not canonically equivalent and must differ.
    const Case cases[] = {
        {"identical", {}, true},
        {"another name", without([](FactsFields& f) { f.displayName = "Proje\u0301cts"; }), false},
        {"one activity counter", withActivity(), false},
        {"largest parts reordered", reordered(), false},
        {"children absent", without([](FactsFields& f) { f.children.reset(); }), false},
        {"per-type bytes absent against all zero", without([](FactsFields& f) { f.fileTypeBytes.reset(); }), false},
        {"another owner probability", without([](FactsFields& f) { f.owner = Owner::app("com.example.editor", 0.5); }),
         false},
    };
    // The trace adds the row's name to a failure message, which would otherwise show only two
    // booleans.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(facts() == facts(c.other), c.equal);
    }
    // Same text in two encodings: 9 bytes with precomposed letters, 11 with an e followed by a
    // combining accent. A byte comparison would call them different.
    FactsFields accented;
    accented.displayName = "R\u00E9sum\u00E9s";
    FactsFields decomposed;
    decomposed.displayName = "Re\u0301sume\u0301s";
    EXPECT_EQ(facts(accented), facts(decomposed));

    FactsFields cold;
    cold.coldness = nan;
    EXPECT_NE(facts(cold), facts(cold)); // a NaN equals nothing, not even itself
    // Unlike NaN, an absent coldness equals another absent one.
    FactsFields unknownCold;
    unknownCold.coldness.reset();
    EXPECT_EQ(facts(unknownCold), facts(unknownCold));
}

TEST(FolderRecords, OwnersAndPredictions) {
    EXPECT_EQ(Owner::system(0.5), Owner::system(0.5));
    EXPECT_NE(Owner::app("com.a", 0.9), Owner::app("com.a", 0.8));
    EXPECT_NE(Owner::app("com.a", nan), Owner::app("com.a", nan));
    // Both carry probability 0.5, so the difference must come from the kind of owner and its
    // identifier.
    EXPECT_NE(Owner::system(0.5), Owner::removedApp("com.a", 0.5));
    EXPECT_EQ(Owner::unknown(), Owner::unknown());
    EXPECT_EQ(Owner::removedApp("caf\u00E9", 0.2), Owner::removedApp("cafe\u0301", 0.2));

    // No archetype at all and an archetype built from nullopt are two different states; the next
    // record differs from this one in nothing else.
    const FolderPrediction absent("/p", 1.0, std::nullopt, Owner::unknown(), someday, false);
    const FolderPrediction unnamed("/p", 1.0, FolderPrediction::Archetype(std::nullopt), Owner::unknown(), someday,
                                   false);
    EXPECT_NE(absent, unnamed);
    EXPECT_EQ(unnamed, unnamed);
    EXPECT_EQ(FolderPredictionResult::predicted(unnamed), FolderPredictionResult::predicted(unnamed));
    EXPECT_NE(FolderPredictionResult::predicted(unnamed), FolderPredictionResult::notIndexed());
    EXPECT_EQ(FolderPredictionResult::notIndexed(), FolderPredictionResult::notIndexed());
}

TEST(FolderRecords, AnswersCompareByCaseAndPayload) {
    const auto look = FolderQuickLook("Downloads", 10, 2, 8, counts(), std::nullopt, someday, 0, true);
    EXPECT_EQ(FolderAnswer::described(facts()), FolderAnswer::described(facts()));
    EXPECT_NE(FolderAnswer::described(facts()), FolderAnswer::quickLook(look));
    EXPECT_EQ(FolderAnswer::quickLook(look), FolderAnswer::quickLook(look));
    EXPECT_NE(FolderAnswer::notCovered(NotCoveredReason::trash), FolderAnswer::notCovered(NotCoveredReason::tooBroad));
    EXPECT_EQ(FolderAnswer::notFound(), FolderAnswer::notFound());
    // Fixes the positions of the first and fourth alternatives, so reordering them is caught here.
    EXPECT_EQ(FolderAnswer::described(facts()).value().index(), 0u);
    EXPECT_EQ(FolderAnswer::notFound().value().index(), 3u);
    EXPECT_EQ(FolderTotals(5, someday), FolderTotals(5, someday));
    EXPECT_NE(FolderTotals(5, someday), FolderTotals(5, std::nullopt));
}

TEST(FolderRecords, OverviewFolderListsAreOrdered) {
    // Folders from this helper differ only in their id, which leaves order as the sole difference
    // when two of them are swapped.
    const auto folder = [](std::string id) {
        return OverviewFolder(std::move(id), "Cache", "Library", 10, 1, counts(), std::nullopt, std::nullopt, someday,
                              window(0, 0, 29), false, std::nullopt, std::nullopt, std::nullopt, false, "f_9");
    };
    const auto parent = OverviewParent("f_9", "Library", "ada", 2, std::nullopt, someday, 7, std::nullopt);
    const auto overview = [&](std::vector<OverviewFolder> folders) {
        return IndexOverview(someday, 20, 2, 0, true, std::move(folders), {parent});
    };
    EXPECT_EQ(overview({folder("f_1"), folder("f_2")}), overview({folder("f_1"), folder("f_2")}));
    EXPECT_NE(overview({folder("f_1"), folder("f_2")}), overview({folder("f_2"), folder("f_1")}));
    // The folder lists match here; only the parent list differs, one entry against none.
    EXPECT_NE(overview({folder("f_1")}), IndexOverview(someday, 20, 2, 0, true, {folder("f_1")}, {}));
}

TEST(FolderRecords, NotCoveredReasonRawValues) {
    // Kept by hand: a reason added to the enum is not tested until it is listed here.
    const NotCoveredReason all[] = {
        NotCoveredReason::outsideHome,         NotCoveredReason::tooBroad,
        NotCoveredReason::cloudFolder,         NotCoveredReason::mailOrMessages,
        NotCoveredReason::privateData,         NotCoveredReason::trash,
        NotCoveredReason::needsFullDiskAccess, NotCoveredReason::notIndexedWithoutFullDiskAccess,
        NotCoveredReason::notIndexedYet,
    };
    std::unordered_set<std::string_view> texts;
    for (const auto reason : all) {
        EXPECT_EQ(notCoveredReason(rawValue(reason)), reason);
        // The hash of a reason must equal the hash of its text, not that of its enum number.
        EXPECT_EQ(std::hash<NotCoveredReason>{}(reason), std::hash<std::string_view>{}(rawValue(reason)));
        texts.insert(rawValue(reason));
    }
    // The set drops repeats, so nine entries for nine reasons prove that no two share a text.
    EXPECT_EQ(texts.size(), std::size(all));
    EXPECT_EQ(rawValue(NotCoveredReason::notIndexedWithoutFullDiskAccess), "not_indexed_without_full_disk_access");
    // Parsing is exact: a capital letter, a trailing space, an empty text and spaces in place of
    // underscores are each rejected.
    for (const char* text : {"Outside_home", "outside_home ", "", "not indexed yet"}) {
        EXPECT_FALSE(notCoveredReason(text)) << text;
    }
}

} // namespace
