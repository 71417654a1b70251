/*
 * Pins the JSON form of the folder result documents, the folder card and the tool outputs that
 * carry them, along with their hashing, equality and small value helpers. One table pairs golden
 * files with fixture values: the round-trip tests walk it, and the failure tests look up an entry
 * by file name, edit its golden text and expect the read to throw. Because writing is compared as
 * exact text, a change to a key, its order or its escaping has to be made in the golden file as
 * well. The later tests compare vocabularies, shares, day texts and lead texts with literals
 * instead.
 */
#include "FolderDocumentFixtures.hpp"
#include "GoldenCases.hpp"
#include "JSONEdits.hpp"
#include "VocabularyTestSupport.hpp"

#include <AgentAbilitiesCore/Outputs/FolderToolOutput.hpp>

#include <Platform/Foundation/DecodingError.hpp>
#include <Platform/Foundation/EncodingError.hpp>
#include <Platform/Foundation/JSONReader.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

using namespace FolderDocumentFixtures;
using namespace JSONEdits;
using namespace GoldenCases;
using ResultDocumentFixtures::goldenDocument;
namespace Foundation = Platform::Foundation;
using AgentAbilitiesCore::FolderCardToolOutput;

// The closures of each entry hold their own copy of the value, so the list stays usable after the
// fixtures' temporaries are gone. Tests that edit golden texts find their entry here by file name;
// a name absent from the list makes find throw.
std::vector<GoldenCase> folderCases() {
    return {
        goldenCase("ResultFolders.json", folders()),
        goldenCase("ResultProfile.json", profile()),
        goldenCase("ResultDormantSpace.json", dormantSpace(30)),
        goldenCase("ResultDormantSpaceUnobserved.json", dormantSpace(std::nullopt)),
        goldenCase("ResultRecentChangesEmptyWeek.json", emptyWeek()),
        goldenCase("ResultAppFootprint.json", appFootprint()),
        goldenCase("ResultFolderCardShown.json", R::FolderCard{.card = Card::Kind::folder, .isShown = true}),
        goldenCase("ResultMessageEmpty.json", R::Message{}),
        goldenCase("FolderCardFull.json", fullCard()),
        goldenCase("FolderCardMinimal.json", minimalCard()),
    };
}

TEST(FolderDocuments, GoldenFilesRoundTrip) {
    for (const auto& c : folderCases()) {
        SCOPED_TRACE(c.file);
        const std::string text = goldenDocument(c.file);
        EXPECT_EQ(c.encode(), text);
        // A type that satisfies R::Root is read here through R::decode, while the hash in the next
        // check comes from a read by the plain decoder, so both ways of reading are covered.
        EXPECT_TRUE(c.readsBack(text));
        EXPECT_EQ(c.hashOfRead(text), c.hash);
    }
}

TEST(FolderDocuments, MissingOptionalKeysReadLikeNulls) {
    for (const auto& c : folderCases()) {
        SCOPED_TRACE(c.file);
        const std::string text = goldenDocument(c.file);
        // The nulls go at every depth, yet the result is still compared with the original value: a
        // missing key has to give an empty optional, not an error or some default.
        EXPECT_TRUE(c.readsBack(withoutNulls(text)));
    }
    // The card's optionals may also be written null.
    std::string minimal = goldenDocument("FolderCardMinimal.json");
    // Replacing changes the first "{" alone, which opens the card itself, so the three nulls
    // become members of the outermost object.
    EXPECT_TRUE(readsAs(replacing(minimal, "{", R"({"folder":null,"mac":null,"guidedCleanup":null,)"), minimalCard()));
}

// An entry that was not found still writes its full set of keys: 23 in all, of which 6 carry a
// value and 17 are null. A reader can therefore rely on the same shape for a folder whatever its
// status.
TEST(FolderDocuments, NotFoundEntryWritesEveryKey) {
    // The position matters: the third folder of the fixture has to stay the one that was not
    // found.
    const std::string entry = encoded(folders().folders[2]);
    EXPECT_EQ(keys(entry).size(), 23U);
    const auto value = Foundation::JSONReader::read(entry);
    std::set<std::string> nonNull;
    for (const auto& [key, member] : *value.objectValue()) {
        if (!member.isNull()) {
            nonNull.insert(key);
        }
    }
    EXPECT_EQ(nonNull,
              (std::set<std::string>{"reference_index", "status", "activity", "quiet", "related", "largest_parts"}));
    EXPECT_EQ(encoded(F::Owner{F::Owner::Kind::macos, std::nullopt}), R"({"kind":"macos","name":null})");
    // The empty tool is the first field of the struct but the last key of the text, because keys
    // are written in alphabetical order.
    EXPECT_EQ(encoded(F::Related{std::nullopt, "span_view", "r"}),
              R"({"module":"span_view","reason":"r","tool":null})");
}

// Removing a key takes it out of every object in the document, so a name that several objects
// share, such as count, disappears from all of them at once. One object that requires it is enough
// to make the read throw.
TEST(FolderDocuments, MissingRequiredKeysFailTheDocument) {
    struct Case {
        const char* file;
        std::vector<const char*> keys;
    };
    const Case cases[] = {
        // Folder, Activity, FileTypes, Total, Part (folder_id) and Child (file_count) keys.
        {"ResultFolders.json",
         {"folders", "reference_index", "status", "activity", "quiet", "related", "largest_parts", "days_ago_from",
          "writes", "deletes", "bytes_written", "media_audio", "count", "folder_id", "file_count", "reason", "kind"}},
        {"ResultProfile.json",
         {"other_apps", "other_groups", "file_types", "grouping", "groups", "apps", "covered_file_count",
          "share_percent", "label", "key", "parent_name", "folder_count", "size_bytes"}},
        {"ResultDormantSpace.json",
         {"min_size_bytes", "covered_size_bytes", "uncounted_size_bytes", "total", "other_folders", "quiet",
          "confidence", "related", "quiet_days", "dormant", "file_count"}},
        {"ResultRecentChangesEmptyWeek.json", {"days", "total", "other_folders", "bytes_written", "count"}},
        {"ResultAppFootprint.json", {"owners", "other_owners", "macos", "owner_not_sure", "folders", "related"}},
        {"ResultFolderCardShown.json", {"card", "is_shown", "schema_version"}},
        {"ResultMessageEmpty.json", {"message"}},
        {"FolderCardFull.json",
         {"id",     "kind",       "title",      "subtitle", "solutions", "options",      "followUps", "request",
          "reason", "action",     "steps",      "kindLine", "factsLine", "largestItems", "target",    "share",
          "type",   "volumeName", "categories", "category", "bytes",     "kinds"}},
    };
    // Kept in a variable because find returns a reference into this vector; a temporary list would
    // leave that reference dangling.
    const auto all = folderCases();
    for (const auto& c : cases) {
        // The lookup stays outside the expected-throw check, so a misspelled file name ends the
        // test as a failure and is not taken for a failed read.
        const auto& golden = find(all, c.file);
        for (const char* key : c.keys) {
            SCOPED_TRACE(std::string(c.file) + " without " + key);
            // A listed key has to occur in its golden file: removing an absent key leaves the
            // document readable, nothing is thrown and the check fails.
            EXPECT_ANY_THROW(golden.readsBack(withoutKey(ResultDocumentFixtures::goldenDocument(c.file), key)));
        }
    }
    // A file target without its location; the folder's own location is optional.
    const std::string full = goldenDocument("FolderCardFull.json");
    // The file case stays but its payload becomes an empty object. Naming DecodingError matters,
    // since replacing itself throws invalid_argument when the searched text does not occur.
    EXPECT_THROW(decoded<Card>(replacing(full, R"({"location":"\/Users\/u\/movie.mov"})", "{}")),
                 Foundation::DecodingError);
}

TEST(FolderDocuments, ValuesOutsideTheirTablesFail) {
    struct Case {
        const char* file;
        const char* from;
        const char* to;
    };
    // Most replacements are near misses: a different letter case, camel case for snake case, or a
    // shortened word. Others are valid somewhere else: "macos" is an owner kind in the folders
    // document but not in the app footprint. Two change the shape instead, by dropping a total or
    // renaming a key.
    const Case cases[] = {
        {"ResultFolders.json", R"("status":"quick_look")", R"("status":"quickLook")"},
        {"ResultFolders.json", R"("needs_full_disk_access")", R"("needs_full_disk")"},
        {"ResultFolders.json", R"("confidence":"fairly_sure")", R"("confidence":"Fairly_sure")"},
        {"ResultFolders.json", R"("kind":"macos")", R"("kind":"system")"},
        {"ResultFolders.json", R"("partial":true)", R"("partial":"true")"},
        {"ResultProfile.json", R"("folder_kind")", R"("kind")"},
        {"ResultDormantSpace.json", R"("confidence":"unsure")", R"("confidence":"maybe")"},
        {"ResultDormantSpace.json", R"({"dormant":3,"total":5})", R"({"dormant":3})"},
        {"ResultDormantSpace.json", R"("kind":"dormant_space")", R"("kind":"dormant")"},
        {"ResultRecentChangesEmptyWeek.json", R"({"bytes_written":0,"count":0},"schema)",
         R"({"size_bytes":0,"count":0},"schema)"},
        {"ResultAppFootprint.json", R"("kind":"removed_app")", R"("kind":"macos")"},
        {"ResultFolderCardShown.json", R"("card":"folder")", R"("card":"Folder")"},
        {"FolderCardFull.json", R"("action":"clean_up")", R"("action":"cleanUp")"},
        {"FolderCardFull.json", R"("kind":"folder")", R"("kind":"Folder")"},
        {"FolderCardFull.json", R"("category":"documents")", R"("category":"Documents")"},
        {"FolderCardFull.json", R"("id":"5F0C8A4E)", R"("id":"XF0C8A4E)"},
    };
    const auto all = folderCases();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.to);
        const auto& golden = find(all, c.file);
        // The first match is the one replaced, so the longer search texts carry neighbouring
        // characters to pick out the intended place.
        EXPECT_ANY_THROW(golden.readsBack(replacing(ResultDocumentFixtures::goldenDocument(c.file), c.from, c.to)));
    }
    // The folder "kind" of the folder documents is free text.
    EXPECT_EQ(
        decoded<R::DormantSpace>(replacing(goldenDocument("ResultDormantSpace.json"), "a large store of files", "x"))
            .folders[0]
            .kind,
        "x");
}

// The raw values are compared as ordered vectors, so adding, renaming or reordering an enum case
// requires a matching change here.
TEST(FolderDocuments, Vocabularies) {
    using AgentAbilitiesCore::Testing::expectRoundTripsAndDistinctCases;
    using AgentAbilitiesCore::Testing::rawValuesOf;
    using Texts = std::vector<std::string>;
    EXPECT_EQ(rawValuesOf(R::allCases<F::Status>()), (Texts{"described", "quick_look", "not_covered", "not_found"}));
    EXPECT_EQ(rawValuesOf(R::allCases<F::NotCoveredReason>()),
              (Texts{"outside_home", "too_broad", "cloud_folder", "mail_or_messages", "private_data", "trash",
                     "needs_full_disk_access", "not_indexed_without_full_disk_access", "not_indexed_yet"}));
    EXPECT_EQ(rawValuesOf(R::allCases<F::Confidence>()), (Texts{"sure", "fairly_sure", "unsure"}));
    EXPECT_EQ(rawValuesOf(R::allCases<F::Owner::Kind>()), (Texts{"app", "removed_app", "macos"}));
    EXPECT_EQ(rawValuesOf(R::allCases<R::Profile::Grouping>()), (Texts{"folder_kind", "file_type"}));
    // This owner kind is a separate enum from F::Owner::Kind and has no macos case.
    EXPECT_EQ(rawValuesOf(R::allCases<R::AppFootprint::Owner::Kind>()), (Texts{"app", "removed_app"}));
    EXPECT_EQ(rawValuesOf(R::allCases<Card::Kind>()), (Texts{"folder", "recommendations"}));
    EXPECT_EQ(rawValuesOf(R::allCases<Card::Option::Action>()),
              (Texts{"start", "clean_up", "remove", "uninstall", "run", "scan", "continue", "end"}));
    EXPECT_EQ(rawValuesOf(R::allCases<Card::Mac::Category>()),
              (Texts{"documents", "applications", "desktop", "downloads", "other"}));
    expectRoundTripsAndDistinctCases(R::allCases<F::NotCoveredReason>());
    expectRoundTripsAndDistinctCases(R::allCases<Card::Option::Action>());
    // Lookup by raw value is exact: the written form is "clean_up", and the camel-case spelling
    // yields no value instead of a close match.
    EXPECT_FALSE(Foundation::fromRawValue<Card::Option::Action>("cleanUp"));
    EXPECT_FALSE(Foundation::fromRawValue<Card::Kind>("Folder"));
}

// The share is a whole percentage, rounded with halves going up and held between 0 and 100; a
// covered size of zero or less gives 0 and so avoids a division by zero.
TEST(FolderDocuments, GroupShare) {
    struct Case {
        std::int64_t size;
        std::int64_t covered;
        std::int64_t share;
    };
    // 125 of 1000 is 12.5 and becomes 13, where rounding halves to even would give 12; 4 of 1000
    // is 0.4 and becomes 0. 1200 of 1000 would be 120 and is capped at 100. The largest int64
    // cannot be multiplied by 100 in its own type, so the last two rows also guard against
    // overflow at both ends.
    const Case cases[] = {
        {125, 1000, 13},
        {5, 1000, 1},
        {995, 1000, 100},
        {1200, 1000, 100},
        {0, 1000, 0},
        {125, 0, 0},
        {125, -5, 0},
        {4, 1000, 0},
        {-5, 1000, 0},
        {std::numeric_limits<std::int64_t>::max(), 1, 100},
        {std::numeric_limits<std::int64_t>::min(), 1, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(R::Profile::Group::share(c.size, c.covered), c.share) << c.size << " of " << c.covered;
    }
}

TEST(FolderDocuments, DayTextIsTheUTCDay) {
    using Platform::Foundation::Date;
    // 23:30 at one hour behind UTC is 00:30 UTC on the next day, so the day, month and year all
    // change.
    EXPECT_EQ(F::dayText(*Date::fromISO8601("2024-12-31T23:30:00-01:00")), "2025-01-01");
    EXPECT_EQ(F::dayText(*Date::fromISO8601("2024-12-31T23:59:59Z")), "2024-12-31");
    // A tenth of a second before midnight still belongs to the old day: the fraction must not be
    // rounded up to 1735776000, which is the first second of January 2.
    EXPECT_EQ(F::dayText(Date::fromTimeIntervalSince1970(1'735'775'999.9)), "2025-01-01");
    EXPECT_EQ(F::dayText(Date::fromTimeIntervalSince1970(1'735'776'000)), "2025-01-02");
    EXPECT_EQ(F::dayText(Date::fromTimeIntervalSince1970(0)), "1970-01-01");
    // Times before 1970 need division that rounds down. Truncating -1 / 86400 toward zero would
    // give day 0 and the text 1970-01-01.
    EXPECT_EQ(F::dayText(Date::fromTimeIntervalSince1970(-1)), "1969-12-31");
    // 951782400 is 11016 whole days, the leap day of 2000; a century year divisible by 400 keeps
    // its February 29.
    EXPECT_EQ(F::dayText(Date::fromTimeIntervalSince1970(951'782'400)), "2000-02-29");
}

// A target is an object with one key that names the case and holds its payload. An absent folder
// id is left out of that payload, unlike the empty members of the result documents, which are
// written as null.
TEST(FolderCardRecord, TargetCoding) {
    using Target = Card::Folder::Item::Target;
    EXPECT_EQ(encoded(Target::folder(std::nullopt)), R"({"folder":{}})");
    EXPECT_EQ(decoded<Target>(R"({"folder":{}})"), Target::folder(std::nullopt));
    // Unknown keys do not count toward the one-key rule, so "other" is passed over.
    EXPECT_EQ(decoded<Target>(R"({"file":{"location":"\/a"},"other":1})"), Target::file("/a"));
    // Two known keys, no key, and a key in the wrong letter case, which counts as unknown, all end
    // in the same error.
    for (const char* text : {R"({"folder":{},"file":{"location":"\/a"}})", R"({})", R"({"Folder":{}})"}) {
        try {
            (void)decoded<Target>(text);
            // Reached when the decode returns normally, which would otherwise let the loop pass
            // without checking anything.
            ADD_FAILURE() << text;
        } catch (const Foundation::DecodingError& error) {
            EXPECT_EQ(error.kind(), Foundation::DecodingError::Kind::typeMismatch) << text;
            EXPECT_EQ(error.debugDescription(), "Invalid number of keys found, expected one.") << text;
        }
    }
    // The case decides first: a folder without id and a file at "" differ.
    EXPECT_NE(Target::folder(std::nullopt), Target::file(""));
    EXPECT_NE(Target::folder("a"), Target::folder(std::nullopt));
    // The payload text is the same in both, so the hash has to take in the case as well.
    EXPECT_NE(std::hash<Target>{}(Target::folder("a")), std::hash<Target>{}(Target::file("a")));
}

TEST(FolderCardRecord, ValuesAndChoices) {
    using Share = Card::Folder::TypeShare;
    EXPECT_EQ((Share{"t", 0.0}), (Share{"t", -0.0}));
    // The two zeros compare equal although their bits differ, so hashing the raw bits would break
    // the rule that equal values have equal hashes.
    EXPECT_EQ(std::hash<Share>{}(Share{"t", 0.0}), std::hash<Share>{}(Share{"t", -0.0}));
    // NaN differs from itself, so two shares built alike are unequal; the next check shows that
    // such a share cannot be written, as JSON has no NaN.
    EXPECT_NE((Share{"t", std::nan("")}), (Share{"t", std::nan("")}));
    EXPECT_THROW((void)encoded(Share{"t", std::nan("")}), Foundation::EncodingError);
    EXPECT_EQ(encoded(Card::Mac::Home{}), "{}");
    EXPECT_EQ(decoded<Card::Mac::Home>("{}"), Card::Mac::Home{});

    EXPECT_EQ(minimalCard().choices(), Card::Choices::none);
    const auto card = fullCard();
    const auto choices = card.choices();
    // The choices are the part of a card the user can pick from: options, follow-ups and guided
    // cleanup, carried over unchanged.
    EXPECT_EQ(choices.options, card.options);
    EXPECT_EQ(choices.followUps, card.followUps);
    EXPECT_EQ(choices.guidedCleanup, card.guidedCleanup);
    EXPECT_NE(choices, Card::Choices::none);
    EXPECT_NE(std::hash<Card::Choices>{}(choices), std::hash<Card::Choices>{}(Card::Choices::none));
    auto other = card;
    // Works as a check because the full card has follow-ups; clearing an empty list would leave
    // the copy equal.
    other.followUps.clear();
    EXPECT_NE(other, card);
}

// Runs the rules shared by the outputs with an optional display. Output cannot be deduced from the
// decltype parameter, so callers name it explicitly.
template <typename Output> void expectDisplayRules(const decltype(Output::structured)& document) {
    const Output without{"Two folders.", document, std::nullopt};
    const Output empty{"Two folders.", document, ""};
    const Output table{"Two folders.\n", document, " | a | b |"};
    EXPECT_EQ(without.leadText(), "Two folders.");
    EXPECT_EQ(empty.leadText(), "Two folders.\n<display>\n\n</display>");
    // The text is not trimmed: its own newline is followed by the one that starts the display
    // block, which leaves a blank line between them.
    EXPECT_EQ(table.leadText(), "Two folders.\n\n<display>\n | a | b |\n</display>");
    EXPECT_NE(without, empty);
    EXPECT_NE(std::hash<Output>{}(without), std::hash<Output>{}(empty));
    // An absent display leaves its key out instead of writing null, though the read below accepts
    // null too.
    EXPECT_EQ(keys(encoded(without)), (std::set<std::string>{"structured", "text"}));
    const std::string written = encoded(table);
    // Searching backwards from position 0 can match at the start alone, so this is a prefix test.
    EXPECT_EQ(written.rfind(R"({"display":" | a | b |","structured":{)", 0), 0U) << written;
    EXPECT_EQ(decoded<Output>(written), table);
    EXPECT_EQ(decoded<Output>(replacing(encoded(without), "{", R"({"display":null,"extra":1,)")), without);
    EXPECT_THROW(decoded<Output>(withoutKey(written, "text")), Foundation::DecodingError);
    EXPECT_THROW(decoded<Output>(R"({"text":"t"})"), Foundation::DecodingError);
    // The structured member is present here but lacks the keys its document requires, so the error
    // has to come up from the nested read.
    EXPECT_THROW(decoded<Output>(R"({"text":"t","structured":{}})"), Foundation::DecodingError);
}

TEST(FolderToolOutputs, LeadTextCodingAndEquality) {
    expectDisplayRules<AgentAbilitiesCore::FoldersToolOutput>(folders());
    expectDisplayRules<AgentAbilitiesCore::ProfileToolOutput>(profile());
    expectDisplayRules<AgentAbilitiesCore::DormantSpaceToolOutput>(dormantSpace(30));
    expectDisplayRules<AgentAbilitiesCore::RecentChangesToolOutput>(emptyWeek());
    expectDisplayRules<AgentAbilitiesCore::AppFootprintToolOutput>(appFootprint());

    // The card output is built from a text and a document, with no display. Leaving isShown unset
    // gives false, which is still written.
    const FolderCardToolOutput card{"Shown.", R::FolderCard{.card = Card::Kind::recommendations}};
    EXPECT_EQ(encoded(card),
              R"({"structured":{"card":"recommendations","is_shown":false,"kind":"folder_card","schema_version":2},)"
              R"("text":"Shown."})");
    // A display key in the text is ignored like any unknown key, so the value read equals the one
    // without it.
    EXPECT_EQ(decoded<FolderCardToolOutput>(replacing(encoded(card), "{", R"({"display":"| x |",)")), card);
    EXPECT_NE(card,
              (FolderCardToolOutput{"Shown.", R::FolderCard{.card = Card::Kind::recommendations, .isShown = true}}));
}

} // namespace
