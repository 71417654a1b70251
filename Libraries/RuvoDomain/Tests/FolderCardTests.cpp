/*
 * Checks how FolderCard is written to JSON, read back, refused and compared. Small builders make
 * card values, and two text helpers wrap JSON fragments, so a case spells out just the part it is
 * about. The fully filled card is tied to the golden FolderCardFull.json: its encoded text must
 * equal that file exactly, and the member table at the end walks the same file. A change to the
 * full builder therefore needs the golden and the table's paths changed with it. The tests share
 * constants only and can run in any order.
 */
#include "CardTestSupport.hpp"

#include <RuvoDomain/Cards/FolderCard.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using namespace RuvoDomain;
using namespace CardTestSupport;
using Target = FolderCard::Folder::Item::Target;

namespace {

// The same UUID text stands in the golden and in the JSON written out below, so all of them have
// to change together.
const auto folderCardID = Phantom<FolderCard, UUID>(*UUID::parse("0B5E7A3C-1D2F-4A6B-8C9D-0E1F2A3B4C5D"));
// The ends of the 64-bit range show whether sizes stay integers on their way through JSON. Passed
// through a double, 9223372036854775807 would become 9223372036854775808 and the golden comparison
// would fail.
constexpr auto int64Max = std::numeric_limits<std::int64_t>::max();
constexpr auto int64Min = std::numeric_limits<std::int64_t>::min();

// The three items cover a file target, a folder target with an id and one without. Their sizes,
// int64Min, -5 and 0, also pin that negative values are carried through unchanged. Shares default
// to nullopt, which is distinct from an empty list.
FolderCard::Folder folder(std::optional<std::vector<FolderCard::Folder::TypeShare>> shares = std::nullopt) {
    return {int64Max,
            "Downloads folder",
            "1,204 files",
            std::move(shares),
            {{"Archive.zip", Target::file("/Users/me/Downloads/Archive.zip"), int64Min},
             {"Projects", Target::folder("f-1"), -5},
             {"Old", Target::folder(std::nullopt), 0}},
            "/Users/me/Downloads"};
}

// The second member of Home stays empty, so its key is absent from the golden and the member table
// has no row for it. The categories add up to 150 against 600 used bytes; the card takes such
// figures as given.
FolderCard::Mac mac() {
    return {FolderCard::Mac::Disk{"Macintosh HD", 1000, 600, 400, {{"Apps", 100}, {"System", 50}}},
            {{"Photos", 30}},
            FolderCard::Mac::Home{12, std::nullopt, int64Max}};
}

// The first solution fills its optional members and the second leaves them empty, so the golden
// shows both forms. The member table looks into solutions.0, so the filled one must stay first.
// The share 0.1 has no exact binary form and so pins how fractions are printed.
FolderCard fullFolderCard() {
    return FolderCard(folderCardID, FolderCard::Kind::recommendations, "Downloads", "Your largest folder",
                      {{"case-1", "Remove old archives", "Remove the archives in Downloads", "They are large"},
                       {std::nullopt, "Review", std::nullopt, "Worth a look"}},
                      folder(std::vector<FolderCard::Folder::TypeShare>{{"zip", 0.5}, {"pdf", 0.1}}), mac());
}

// Holds everything but the two optional parts constant, so a difference between two bare cards
// comes from the folder or the mac passed in.
FolderCard bareCard(std::optional<FolderCard::Folder> f = std::nullopt,
                    std::optional<FolderCard::Mac> m = std::nullopt) {
    return FolderCard(folderCardID, FolderCard::Kind::folder, "Title", "Subtitle", {}, std::move(f), std::move(m));
}

TEST(FolderCardCoding, WritesTheGoldenForms) {
    // Compares text, not parsed JSON, so key order and spacing count as well.
    EXPECT_EQ(encoded(fullFolderCard()), cardGolden("FolderCardFull.json"));
    EXPECT_EQ(decoded<FolderCard>(cardGolden("FolderCardFull.json")), fullFolderCard());

    struct Case {
        const char* name;
        FolderCard card;
        std::string json;
    };
    // Stops before the closing brace: each case adds either a lone brace or further members and
    // then the brace. The texts follow the fixed values in bareCard.
    const std::string head =
        R"({"identifier":{"value":"0B5E7A3C-1D2F-4A6B-8C9D-0E1F2A3B4C5D"},"kind":"folder","title":"Title",)"
        R"("subtitle":"Subtitle","solutions":[])";
    // Separates absent from empty. A nullopt drops its key, as the missing location shows, while
    // an empty vector is written as [] and a Home without values as {}.
    const Case cases[] = {
        {"no folder, no mac", bareCard(), head + "}"},
        {"empty shares",
         bareCard(FolderCard::Folder{1, "k", "f", std::vector<FolderCard::Folder::TypeShare>{}, {}, std::nullopt}),
         head + R"(,"folder":{"sizeBytes":1,"kindLine":"k","factsLine":"f","shares":[],"largestItems":[]}})"},
        {"absent shares", bareCard(FolderCard::Folder{1, "k", "f", std::nullopt, {}, std::nullopt}),
         head + R"(,"folder":{"sizeBytes":1,"kindLine":"k","factsLine":"f","largestItems":[]}})"},
        {"empty home", bareCard(std::nullopt, FolderCard::Mac{std::nullopt, {}, FolderCard::Mac::Home{}}),
         head + R"(,"mac":{"kinds":[],"home":{}}})"},
        {"no home", bareCard(std::nullopt, FolderCard::Mac{std::nullopt, {}, std::nullopt}),
         head + R"(,"mac":{"kinds":[]}})"},
    };
    // Goes both ways, because reading must keep the distinction too: "home":{} has to come back as
    // a present Home, not as no home.
    for (const auto& c : cases) {
        EXPECT_EQ(encoded(c.card), c.json) << c.name;
        EXPECT_EQ(decoded<FolderCard>(c.json), c.card) << c.name;
    }
    // Picks the empty and the absent shares by position, so these indices depend on the order of
    // the table above.
    EXPECT_NE(cases[1].card, cases[2].card);
}

// Pastes members in directly after the solutions, so the argument must be empty or start with a
// comma. The identifier is in lower case here; the comparison with bareCard thus also shows that
// reading ignores the case of UUID digits.
std::string folderCardWith(const std::string& members, const std::string& kind = "folder") {
    return R"({"identifier":{"value":"0b5e7a3c-1d2f-4a6b-8c9d-0e1f2a3b4c5d"},"kind":")" + kind +
           R"(","title":"Title","subtitle":"Subtitle","solutions":[])" + members + "}";
}

// Takes one complete JSON value as the target. The text added after it closes the item, the array
// and the folder, and folderCardWith closes the card.
std::string folderWithTarget(const std::string& target) {
    return folderCardWith(R"(,"folder":{"sizeBytes":1,"kindLine":"k","factsLine":"f","largestItems":[)"
                          R"({"name":"n","sizeBytes":2,"target":)" +
                          target + "}]}");
}

TEST(FolderCardCoding, ReadsOptionalsAndTargets) {
    // An explicit null reads like a missing key for the optional parts, and an unknown key is
    // skipped.
    EXPECT_EQ(decoded<FolderCard>(folderCardWith(R"(,"folder":null,"mac":null,"unknown":[1])")), bareCard());
    EXPECT_EQ(decoded<FolderCard>(folderCardWith("", "recommendations")).kind(), FolderCard::Kind::recommendations);

    struct Case {
        std::string target;
        Target expected;
    };
    // A null id and a missing id give the same target. The key "other" beside "folder" does no
    // harm, since only known case names count towards the one key a target must have.
    const Case cases[] = {
        {R"({"folder":{}})", Target::folder(std::nullopt)},
        {R"({"folder":{"id":null}})", Target::folder(std::nullopt)},
        {R"({"folder":{"id":"x"},"other":1})", Target::folder("x")},
        {R"({"file":{"location":"/a"}})", Target::file("/a")},
    };
    for (const auto& c : cases) {
        // The at(0) throws if reading lost the item, which fails the test instead of reading past
        // the end.
        const auto card = decoded<FolderCard>(folderWithTarget(c.target));
        EXPECT_EQ(card.folder()->largestItems.at(0).target, c.expected) << c.target;
    }
    // A missing id is written as no key at all, although null is accepted on reading.
    EXPECT_EQ(encoded(Target::folder(std::nullopt)), R"({"folder":{}})");
    // An empty id is still an id, and the same text as a folder id and as a file location gives
    // two different targets.
    EXPECT_NE(Target::folder(std::nullopt), Target::folder(""));
    EXPECT_NE(Target::folder("/a"), Target::file("/a"));
}

TEST(FolderCardCoding, ReadingFailures) {
    struct Case {
        const char* name;
        std::string json;
        ExpectedError error;
    };
    // Leaves the folder object open, so a case can close it at once to omit largestItems or add
    // members first.
    const std::string folderStart = R"(,"folder":{"sizeBytes":1,"kindLine":"k","factsLine":"f")";
    // Errors carry a dotted path in which list positions appear as numbers. A missing required key
    // gives keyNotFound, but null in its place gives valueNotFound. Case names match exactly, so
    // "Folder" as a target counts as no key and fails with the same message as two keys. The size
    // 9223372036854775808 is one above the 64-bit maximum and is refused, not wrapped or rounded.
    const Case cases[] = {
        {"kind in another case", folderCardWith("", "Folder"), {Kind::dataCorrupted, "kind"}},
        {"missing solutions",
         R"({"identifier":{"value":"0B5E7A3C-1D2F-4A6B-8C9D-0E1F2A3B4C5D"},"kind":"folder",)"
         R"("title":"t","subtitle":"s"})",
         {Kind::keyNotFound, "solutions"}},
        {"null title",
         R"({"identifier":{"value":"0B5E7A3C-1D2F-4A6B-8C9D-0E1F2A3B4C5D"},"kind":"folder",)"
         R"("title":null,"subtitle":"s","solutions":[]})",
         {Kind::valueNotFound, "title"}},
        {"bad identifier",
         R"({"identifier":{"value":"not-a-uuid"},"kind":"folder","title":"t","subtitle":"s",)"
         R"("solutions":[]})",
         {Kind::dataCorrupted, "identifier.value"}},
        {"missing largestItems", folderCardWith(folderStart + "}"), {Kind::keyNotFound, "folder.largestItems"}},
        {"missing kinds", folderCardWith(R"(,"mac":{})"), {Kind::keyNotFound, "mac.kinds"}},
        {"missing categories",
         folderCardWith(R"(,"mac":{"kinds":[],"disk":{"volumeName":"v","totalBytes":1,"usedBytes":1,"freeBytes":1}})"),
         {Kind::keyNotFound, "mac.disk.categories"}},
        {"file without location",
         folderWithTarget(R"({"file":{}})"),
         {Kind::keyNotFound, "folder.largestItems.0.target.file.location"}},
        {"both targets",
         folderWithTarget(R"({"folder":{},"file":{"location":"/a"}})"),
         {Kind::typeMismatch, "folder.largestItems.0.target", "Invalid number of keys found, expected one."}},
        {"no target",
         folderWithTarget(R"({"Folder":{}})"),
         {Kind::typeMismatch, "folder.largestItems.0.target", "Invalid number of keys found, expected one."}},
        {"byte count beyond 64 bits",
         folderCardWith(R"(,"mac":{"kinds":[{"kind":"k","sizeBytes":9223372036854775808}]})"),
         {Kind::dataCorrupted, "mac.kinds.0.sizeBytes"}},
        {"fractional byte count",
         folderCardWith(R"(,"mac":{"kinds":[{"kind":"k","sizeBytes":1.5}]})"),
         {Kind::dataCorrupted, "mac.kinds.0.sizeBytes"}},
        {"share as text",
         folderCardWith(folderStart + R"(,"largestItems":[],"shares":[{"type":"t","share":"1"}]})"),
         {Kind::typeMismatch, "folder.shares.0.share"}},
    };
    for (const auto& c : cases) {
        // Adds the case name to failures reported from inside expectDecodingError, which would
        // otherwise not tell the rows apart.
        SCOPED_TRACE(c.name);
        expectDecodingError<FolderCard>(c.json, c.error);
    }
}

TEST(FolderCardCoding, RequiredAndOptionalMembersOfTheGolden) {
    // Each row gives the path of an object in the golden, a key in it and whether that key is
    // required. The id is looked up in largestItems.1 because item 0 is a file and item 2 has no
    // id to write.
    expectMembers<FolderCard>(cardGolden("FolderCardFull.json"),
                              {
                                  {"", "identifier", true},
                                  {"identifier", "value", true},
                                  {"", "kind", true},
                                  {"", "title", true},
                                  {"", "subtitle", true},
                                  {"", "solutions", true},
                                  {"", "folder", false},
                                  {"", "mac", false},
                                  {"solutions.0", "caseID", false},
                                  {"solutions.0", "title", true},
                                  {"solutions.0", "request", false},
                                  {"solutions.0", "reason", true},
                                  {"folder", "sizeBytes", true},
                                  {"folder", "kindLine", true},
                                  {"folder", "factsLine", true},
                                  {"folder", "shares", false},
                                  {"folder", "largestItems", true},
                                  {"folder", "location", false},
                                  {"folder.shares.0", "type", true},
                                  {"folder.shares.0", "share", true},
                                  {"folder.largestItems.0", "name", true},
                                  {"folder.largestItems.0", "target", true},
                                  {"folder.largestItems.0", "sizeBytes", true},
                                  {"folder.largestItems.0.target.file", "location", true},
                                  {"folder.largestItems.1.target.folder", "id", false},
                                  {"mac", "disk", false},
                                  {"mac", "kinds", true},
                                  {"mac", "home", false},
                                  {"mac.disk", "volumeName", true},
                                  {"mac.disk", "totalBytes", true},
                                  {"mac.disk", "usedBytes", true},
                                  {"mac.disk", "freeBytes", true},
                                  {"mac.disk", "categories", true},
                                  {"mac.disk.categories.0", "category", true},
                                  {"mac.disk.categories.0", "bytes", true},
                                  {"mac.kinds.0", "kind", true},
                                  {"mac.kinds.0", "sizeBytes", true},
                                  {"mac.home", "sizeBytes", false},
                                  {"mac.home", "diskTotalBytes", false},
                              });
}

TEST(FolderCard, EqualityAndHash) {
    const std::hash<FolderCard> hash;
    EXPECT_EQ(fullFolderCard(), fullFolderCard());
    EXPECT_EQ(hash(fullFolderCard()), hash(fullFolderCard()));

    // Zero and minus zero compare equal but differ in their bits, so a hash taken from the raw
    // bits would give equal cards different hashes.
    const auto positive = bareCard(folder(std::vector<FolderCard::Folder::TypeShare>{{"zip", 0.0}}));
    const auto negative = bareCard(folder(std::vector<FolderCard::Folder::TypeShare>{{"zip", -0.0}}));
    EXPECT_EQ(positive, negative);
    EXPECT_EQ(hash(positive), hash(negative));

    // NaN is unequal to itself, and one such share makes the whole card unequal to itself. JSON
    // has no NaN, so writing the card throws.
    const auto notANumber = bareCard(folder(std::vector<FolderCard::Folder::TypeShare>{{"zip", std::nan("")}}));
    EXPECT_NE(notANumber, notANumber);
    EXPECT_THROW((void)encoded(notANumber), Foundation::EncodingError);

    // Takes a copy and swaps two entries; the other arguments repeat the full card, so the order
    // of the solutions alone must make the cards unequal.
    auto reordered = fullFolderCard().solutions();
    std::swap(reordered[0], reordered[1]);
    EXPECT_NE(FolderCard(folderCardID, FolderCard::Kind::recommendations, "Downloads", "Your largest folder", reordered,
                         fullFolderCard().folder(), fullFolderCard().mac()),
              fullFolderCard());
    auto kinds = mac();
    kinds.kinds.push_back({"Mail", 1});
    EXPECT_NE(bareCard(std::nullopt, kinds), bareCard(std::nullopt, mac()));
    // A Home with no values is not the same as no Home, matching the two forms in JSON.
    EXPECT_NE(bareCard(std::nullopt, FolderCard::Mac{std::nullopt, {}, FolderCard::Mac::Home{}}),
              bareCard(std::nullopt, FolderCard::Mac{std::nullopt, {}, std::nullopt}));
    EXPECT_EQ(bareCard(folder()).folder()->shares, std::nullopt);
}

} // namespace
