/*
 * Pins how a requested folder name is cut into folded pieces, matched against paths and compared
 * with near misses. Requests enter through FolderName::make, whose pieces decide what names and
 * isExactly answer, while ownName, the last piece, is what closeness compares with a candidate.
 * Most tests are tables of inputs and expected answers run in a loop. Two others cover what a
 * table cannot: one repeats the same pairs in another order of calls, and one checks closeness on
 * random names against a slow, literal version of its rule.
 */
#include <CapabilityFront/Folders/FolderName.hpp>
#include <CapabilityFront/Folders/FolderNameSimilarity.hpp>

#include <Platform/Foundation/Unicode.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <optional>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

using namespace CapabilityFront;
using Closeness = FolderNameSimilarity::Closeness;
using Strings = std::vector<std::string>;

// The home that the name helper passes by default. With it, "/Users/someone/Projects" is cut to
// the single piece "projects".
const Strings someone{"/Users/someone"};
// "Café/Übersicht" with precomposed letters and with combining marks.
const std::string composed = "Caf\u00e9/\u00dcbersicht";
// Different bytes from the text above but the same text to Unicode, so a byte comparison would
// tell the two apart.
const std::string decomposed = "Cafe\u0301/U\u0308bersicht";

// A request that make refuses is reported as a failure, and the placeholder piece "?" lets the
// rest of the test run on instead of reading an empty optional.
FolderName name(const std::string& text, const Strings& homes = someone) {
    auto made = FolderName::make(text, homes);
    EXPECT_TRUE(made.has_value()) << text;
    return made.value_or(FolderName{text, {"?"}, false});
}

// A prepared name has three parts: the text as written, with only the outer whitespace trimmed;
// the folded pieces; and whether the request reads from home. Inner oddities such as a doubled or
// trailing slash stay in the text but leave no piece.
TEST(FolderName, Preparation) {
    struct Case {
        std::string request;
        Strings homes;
        std::optional<FolderName> expected;
    };
    const auto made = [](std::string text, Strings folded, bool home) {
        return std::optional(FolderName{std::move(text), std::move(folded), home});
    };
    // Relative and "~/" requests read from home. An absolute one does so only when its first
    // pieces match a home with the same case, so "/users/someone/Projects" keeps all three pieces.
    // The first matching home in the list wins, not the longest: "/Users/someone/Work/Site" gives
    // "work", "site" or just "site" depending on the order. A ".." is kept as a piece and not
    // resolved. A request left with no pieces gives no name.
    const std::vector<Case> cases{
        {" \tDownloads  \n", someone, made("Downloads", {"downloads"}, true)},
        {"~/Projects/Site", someone, made("~/Projects/Site", {"projects", "site"}, true)},
        {"Projects/Site", someone, made("Projects/Site", {"projects", "site"}, true)},
        {"./Projects/Site", someone, made("./Projects/Site", {"projects", "site"}, true)},
        {"Projects//Site/", {}, made("Projects//Site/", {"projects", "site"}, true)},
        {"/Users/someone/Projects", someone, made("/Users/someone/Projects", {"projects"}, true)},
        // A request that is exactly a home names the home's own pieces.
        {"/Users/someone", someone, made("/Users/someone", {"users", "someone"}, false)},
        {"/users/someone/Projects", someone, made("/users/someone/Projects", {"users", "someone", "projects"}, false)},
        {"/Users/someone/Work/Site",
         {"/Users/someone", "/Users/someone/Work"},
         made("/Users/someone/Work/Site", {"work", "site"}, true)},
        {"/Users/someone/Work/Site",
         {"/Users/someone/Work", "/Users/someone"},
         made("/Users/someone/Work/Site", {"site"}, true)},
        // A home of no pieces never matches; "." pieces leave the request, not the home.
        {"/Users/./someone/X", {"/", "/Users/someone"}, made("/Users/./someone/X", {"x"}, true)},
        {"/Users/someone/X", {"/Users/./someone"}, made("/Users/someone/X", {"users", "someone", "x"}, false)},
        {"/Volumes/Backup/Site", someone, made("/Volumes/Backup/Site", {"volumes", "backup", "site"}, false)},
        {"~someone/Documents", someone, made("~someone/Documents", {"~someone", "documents"}, false)},
        {"~/~old", someone, made("~/~old", {"~old"}, true)},
        {"Projects/../Site", someone, made("Projects/../Site", {"projects", "..", "site"}, true)},
        {composed, {}, made(composed, {"caf\u00e9", "\u00fcbersicht"}, true)},
        {decomposed, {}, made(decomposed, {"caf\u00e9", "\u00fcbersicht"}, true)},
        {"~", someone, std::nullopt},
        {"~/", someone, std::nullopt},
        {"/", someone, std::nullopt},
        {"//", someone, std::nullopt},
        {".", someone, std::nullopt},
        {"./", someone, std::nullopt},
        {"~/./.", someone, std::nullopt},
        {" \n\t ", someone, std::nullopt},
        {"", someone, std::nullopt},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(FolderName::make(testCase.request, testCase.homes), testCase.expected) << testCase.request;
    }
    EXPECT_EQ(name("Downloads").ownName(), "downloads");
    // Same pieces, different texts: different names.
    EXPECT_NE(name("~/Projects/Site"), name("Projects/Site"));
    // Equality takes in the text as well as the pieces, so the texts too must match across the two
    // spellings.
    EXPECT_EQ(name(composed), name(decomposed)) << "texts compare as Unicode text";
    // Names that compare equal must hash alike, or an unordered set could hold both.
    EXPECT_EQ(std::hash<FolderName>{}(name(composed)), std::hash<FolderName>{}(name(decomposed)));
    // The second "Site" is a duplicate, but "site" stays: its pieces are the same and its text is
    // not.
    const std::unordered_set<FolderName> set{name("Site"), name("Site"), name("site")};
    EXPECT_EQ(set.size(), 2U);
}

// The last piece is prepared as if it were a request of its own. "Site" therefore reads from home
// though its path was absolute, "~bob" does not, and a last piece of "~", "." or whitespace gives
// no name, with no falling back to the piece before it.
TEST(FolderName, LastComponent) {
    struct Case {
        std::string path;
        std::optional<FolderName> expected;
    };
    const std::vector<Case> cases{
        {"/Users/someone/Projects/Site/", FolderName{"Site", {"site"}, true}},
        {"Archive/~bob", FolderName{"~bob", {"~bob"}, false}},
        {"a/~", std::nullopt},
        {"a/.", std::nullopt},
        {"a/ \n", std::nullopt},
        {"///", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(FolderName::lastComponentOf(testCase.path), testCase.expected) << testCase.path;
    }
}

// Folding lowercases and composes but does not strip accents, so "Café" and "Cafe" remain
// different names that can at best be close.
TEST(FolderName, FoldingKeepsAccentsAndWidths) {
    EXPECT_EQ(FolderName::fold("Caf\u00e9"), "caf\u00e9");
    // The letter and its combining accent come out as one precomposed letter, the same result as
    // the line above.
    EXPECT_EQ(FolderName::fold("CAFE\u0301"), "caf\u00e9");
    EXPECT_EQ(FolderName::fold("\uff33ite"), "\uff53ite") << "a full-width letter is lowercased, not narrowed";
    EXPECT_EQ(FolderName::fold("R\u00c9SUM\u00c9S"), "r\u00e9sum\u00e9s");
    EXPECT_EQ(FolderName::fold("Node_Modules-2"), "node_modules-2");
    EXPECT_EQ(FolderName::fold("\u00c5RHUS \u0130\u017d"), "\u00e5rhus i\u0307\u017e");
    EXPECT_EQ(FolderName::fold("A\u030aRHUS"), "\u00e5rhus") << "a combining ring composes first";
}

// names asks whether the request's pieces are the last pieces of the path. isExactly also asks
// that the path has no further pieces and that the request reads from home.
TEST(FolderName, NamesAndIsExactly) {
    struct Case {
        FolderName request;
        std::string path;
        bool names;
        bool isExactly;
    };
    // Paths here are relative to home, which is why "/Users/someone/Projects/Site" is exactly
    // "Projects/Site". Whole pieces are compared, so "Site" does not name "Sites", and the match
    // must reach the end of the path, so "Projects/Site" does not name "Projects/Site/Old".
    const std::vector<Case> cases{
        {name("Site"), "site", true, true},
        {name("Site"), "SITE", true, true},
        {name("Site"), "Archive/Site", true, false},
        {name("Site"), "Archive/2019/site", true, false},
        {name("Site"), "//Site//", true, true},
        {name("Site"), "Sites", false, false},
        {name("Projects/Site"), "Work/Projects/Site", true, false},
        {name("Projects/Site"), "projects/site", true, true},
        {name("Projects/Site"), "Site", false, false},
        {name("Projects/Site"), "Projects/Site/Old", false, false},
        {name("Projects/Site"), "Work/Site", false, false},
        {name("~/Projects/Site"), "Projects/Site", true, true},
        {name("~/Projects/Site"), "Archive/Projects/Site", true, false},
        {name("/Users/someone/Projects/Site"), "Projects/Site", true, true},
        // Never exact when the request does not read from home, even with equal pieces.
        {name("/Volumes/Backup/Site"), "Volumes/Backup/Site", true, false},
        {name("~someone/Documents"), "~someone/Documents", true, false},
        {name(decomposed), composed, true, true},
        {name(composed), "Archive/" + decomposed, true, false},
        {name("Cafe"), "Caf\u00e9", false, false},
        {name("Projects/../Site"), "Projects/../Site", true, true},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(testCase.request.names(testCase.path), testCase.names)
            << testCase.request.text << " names " << testCase.path;
        EXPECT_EQ(testCase.request.isExactly(testCase.path), testCase.isExactly)
            << testCase.request.text << " is exactly " << testCase.path;
    }
}

// An empty expectation means not close, which includes a candidate equal to the request after
// folding: that one is a match, not a near miss.
TEST(FolderNameSimilarity, Closeness) {
    struct Case {
        std::string request;
        std::string candidate;
        std::optional<Closeness> expected;
    };
    // A family of three and one with a boy: three characters each, one apart.
    const std::string family = "\U0001F468\u200D\U0001F469\u200D\U0001F467";
    // Only the last code point differs from the family above, so a count by code points or bytes
    // would give other lengths than the three characters the rows rely on.
    const std::string familyWithBoy = "\U0001F468\u200D\U0001F469\u200D\U0001F466";
    // The allowance is one edit, or two once the longer name has six characters. "Donwloads" is
    // two edits away at nine characters and passes as a typo; "Dosc" is also two away but at four
    // characters fails. "Fotoss" is three edits from "Photos" and fails as well. Names under three
    // characters are never close, even when one contains the other, as with "Go" and "Gone".
    const std::vector<Case> cases{
        {"Downloads", "Old Downloads", Closeness::holds},
        {"Downloads", "downloads-2023", Closeness::holds},
        {"Downloads", "Donwloads", Closeness::typo},
        {"Downloads", "downloads", std::nullopt},
        {"Downloads", "Dwnlds", std::nullopt},
        {"Downloads", "Downl", Closeness::holds},
        {"Docs", "Dosc", std::nullopt},
        {"Docs", "Doc", Closeness::holds},
        {"Docs", "Docx", Closeness::typo},
        {"Docs", "Do", std::nullopt},
        {"Music", "Muisc", std::nullopt},
        {"Music", "Musik", Closeness::typo},
        {"Photos", "photos", std::nullopt},
        {"Photos", "My Photos", Closeness::holds},
        {"Photos", "Fotos", Closeness::typo},
        {"Photos", "Fotoss", std::nullopt},
        {"Go", "Go2", std::nullopt},
        {"Go", "Gone", std::nullopt},
        {"Work/Projects", "Project", Closeness::holds},
        {"Work/Projects", "Work", std::nullopt},
        {"Caf\u00e9", "Cafe", Closeness::typo},
        {"Caf\u00e9", "CAFE\u0301S", Closeness::holds},
        {"ab" + family, "ab", std::nullopt},
        {"ab" + family, "AB" + familyWithBoy, Closeness::typo},
        {"ab" + family, "xy" + familyWithBoy, std::nullopt},
        // CR LF is one character: one insertion apart.
        {"abc", "AB\r\nC", Closeness::typo},
        {"Downloads", std::string(300, 'x') + "DOWNLOADS", Closeness::holds},
        {"Downloads", std::string(300, 'x'), std::nullopt},
        {"\u00dcbersicht", "Ubersicht", Closeness::typo},
        {"Site", "Sit\u00e9", Closeness::typo},
        {"Sit\u00e9s", "Site", std::nullopt},
    };
    for (const auto& testCase : cases) {
        const FolderName request = name(testCase.request);
        EXPECT_EQ(FolderNameSimilarity::closeness(testCase.candidate, request), testCase.expected)
            << testCase.request << " / " << testCase.candidate;
        // isClose must say yes for exactly those rows where closeness gives a kind.
        EXPECT_EQ(FolderNameSimilarity::isClose(testCase.candidate, request), testCase.expected.has_value());
    }
}

// Each pair is asked twice, first with the candidate held while requests change, then with the
// request held while candidates change. Anything wrongly carried over from one call to the next
// would show as a difference.
TEST(FolderNameSimilarity, AnswersDoNotDependOnTheOrderOfCalls) {
    // The index filter tries one candidate against each request in turn; the answers must be those of fresh calls.
    const Strings requests{"Caf\u00e9",     "R\u00e9sum\u00e9s", "\u00dcbersicht", "Fotos",
                           "Docs",          "Na\u00efve",        "\u00c5rhus",     "Stra\u00dfe",
                           "\u00c9t\u00e9", "Se\u00f1or",        "Garc\u00eda"};
    const Strings candidates{"Cafe",   "caf\u00e9s", "Resumes", "R\u00c9SUM\u00c9", "Ubersicht",
                             "Photos", "Doc",        "Naive",   "Aarhus",           "Strasse",
                             "Ete",    "Senor",      "Garcia",  "\U0001F4C1 Docs"};
    // Filled candidate by candidate, so candidate c and request r sit at c times the number of
    // requests plus r. With eleven requests, the second candidate starts at index 11.
    std::vector<std::optional<Closeness>> byCandidate;
    for (const auto& candidate : candidates) {
        for (const auto& request : requests) {
            byCandidate.push_back(FolderNameSimilarity::closeness(candidate, name(request)));
        }
    }
    for (std::size_t r = 0; r < requests.size(); ++r) {
        for (std::size_t c = 0; c < candidates.size(); ++c) {
            EXPECT_EQ(FolderNameSimilarity::closeness(candidates[c], name(requests[r])),
                      byCandidate[c * requests.size() + r])
                << requests[r] << " / " << candidates[c];
        }
    }
    // Two answers are fixed by hand, since the loops above would also pass if both passes were
    // wrong in the same way. "Cafe" is one edit from "Café", and "cafés" contains it.
    EXPECT_EQ(byCandidate[0], Closeness::typo);
    EXPECT_EQ(byCandidate[requests.size() + 0], Closeness::holds);
}

// Closeness as the rule reads: folded candidate, grapheme counts, containment, then the full distance.
std::optional<Closeness> plainCloseness(const std::string& candidate, const std::string& own) {
    // Only the candidate is folded here; own must arrive folded, as ownName returns it.
    const std::string folded = FolderName::fold(candidate);
    const std::size_t candidateCount = Platform::Foundation::Unicode::graphemeCount(folded);
    const std::size_t ownCount = Platform::Foundation::Unicode::graphemeCount(own);
    // This comes before the containment test, which would otherwise report equal names and very
    // short ones as holding each other.
    if (candidateCount < 3 || ownCount < 3 || folded == own) {
        return std::nullopt;
    }
    // The search runs over bytes, not characters, so a match may end inside a character: "aab" is
    // found in "aab" followed by a combining mark.
    if (folded.find(own) != std::string::npos || own.find(folded) != std::string::npos) {
        return Closeness::holds;
    }
    const std::size_t longer = std::max(candidateCount, ownCount);
    const std::size_t allowance = longer >= 6 ? 2 : 1;
    // Each edit changes the length by at most one, so a larger difference in length already rules
    // out a typo. Leaving early does not change the answer.
    if (longer - std::min(candidateCount, ownCount) > allowance) {
        return std::nullopt;
    }
    if (FolderNameSimilarity::editDistance(folded, own) <= allowance) {
        return Closeness::typo;
    }
    return std::nullopt;
}

// Candidates are made by editing the request, because two unrelated random names would seldom be
// close and would mostly test the empty answer.
TEST(FolderNameSimilarity, ClosenessAgreesWithThePlainRule) {
    // Few letters, so that random names often come within a few edits, with every scalar of U+0080 to U+00FF in
    // both cases, combining marks, line breaks and characters beyond Latin-1.
    Strings alphabet{"a",      "b",      "e",      "s",          "A",
                     "E",      "S",      " ",      "-",          "\r",
                     "\n",     "\r\n",   "\u0301", "\u0308",     "\u0130",
                     "\u0100", "\u0101", "\u03a3", "\U0001F4C1", "\U0001F468\u200D\U0001F469"};
    for (char32_t scalar = 0x80; scalar <= 0xFF; ++scalar) {
        // Writes the scalar as two bytes of UTF-8: the upper bits go in the lead byte, the lower
        // six in the second. For 0xE9 that gives 0xC3 0xA9.
        alphabet.push_back({static_cast<char>(0xC0 | (scalar >> 6)), static_cast<char>(0x80 | (scalar & 0x3F))});
    }
    // The fixed seed makes a failure repeatable with the same standard library. The standard does
    // not fix how the distribution maps the engine's numbers, so another library may draw other
    // names.
    std::mt19937 random(7);
    // Gives an index from 0 to count - 1. The count must be at least one, since zero would wrap
    // around to the largest value.
    const auto pick = [&](std::size_t count) {
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
    };
    // Letters mostly from the first few entries, sometimes from the whole alphabet.
    const auto character = [&] { return alphabet[pick(4) == 0 ? pick(alphabet.size()) : pick(9)]; };
    std::size_t close = 0;
    for (int round = 0; round < 4000; ++round) {
        Strings pieces;
        // One to nine pieces, drawn once before the loop. Pieces are not always characters: a "\r"
        // followed by "\n" joins into one, and a combining mark attaches to what stands before it.
        for (std::size_t i = 0, length = 1 + pick(9); i < length; ++i) {
            pieces.push_back(character());
        }
        std::string request;
        for (const auto& piece : pieces) {
            request += piece;
        }
        const auto own = FolderName::make(request);
        // A request of nothing but spaces and line breaks has no pieces and so no name to compare.
        if (!own) {
            continue;
        }
        // Each variant starts again from the request's own pieces, so edits do not pile up from
        // one to the next. With no edits the candidate equals the request, which covers the empty
        // answer.
        for (int variant = 0; variant < 5; ++variant) {
            // Up to three edits of the request's characters, some in other cases.
            Strings edited = pieces;
            for (std::size_t edit = 0, edits = pick(4); edit < edits; ++edit) {
                // The position may be one past the end, which lets an insertion append. The other
                // edits do nothing there, and this also keeps the draw valid when earlier edits
                // have removed every piece.
                const std::size_t at = pick(edited.size() + 1);
                switch (pick(4)) {
                case 0:
                    edited.insert(edited.begin() + static_cast<std::ptrdiff_t>(at), character());
                    break;
                case 1:
                    if (at < edited.size()) {
                        edited.erase(edited.begin() + static_cast<std::ptrdiff_t>(at));
                    }
                    break;
                case 2:
                    if (at < edited.size()) {
                        edited[at] = character();
                    }
                    break;
                default:
                    // The single-byte pieces are all ASCII, which toupper can take. Changing one
                    // byte of a longer piece could break its UTF-8.
                    if (at < edited.size() && edited[at].size() == 1) {
                        edited[at] = std::string(1, static_cast<char>(std::toupper(edited[at][0])));
                    }
                    break;
                }
            }
            std::string candidate;
            for (const auto& piece : edited) {
                candidate += piece;
            }
            const auto expected = plainCloseness(candidate, own->ownName());
            close += expected.has_value();
            // Stops at the first mismatch, as one wrong rule could otherwise report thousands of
            // pairs.
            ASSERT_EQ(FolderNameSimilarity::closeness(candidate, *own), expected)
                << "request \"" << request << "\", candidate \"" << candidate << "\"";
        }
    }
    // The names come close often enough for the comparison to mean something.
    EXPECT_GT(close, 2000U);
}

// Insertions, removals and replacements cost one each, counted in whole characters. A swap of
// neighbours has no price of its own, so "ab" to "ba" costs two. A flag is two code points but one
// character, so one flag for another costs one, as does removing a CR LF.
TEST(FolderNameSimilarity, EditDistance) {
    struct Case {
        std::string a;
        std::string b;
        std::size_t distance;
    };
    const std::vector<Case> cases{
        {"", "", 0},
        {"", "abc", 3},
        {"abc", "", 3},
        {"kitten", "sitting", 3},
        {"ab", "ba", 2},
        {"flaw", "lawn", 2},
        {"photos", "fotos", 2},
        {"caf\u00e9", "cafe", 1},
        {"\U0001F1E9\U0001F1EA", "\U0001F1EB\U0001F1F7", 1},
        {"a\r\nb", "ab", 1},
        {std::string(100, 'a'), std::string(98, 'a') + "bb", 2},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(FolderNameSimilarity::editDistance(testCase.a, testCase.b), testCase.distance)
            << testCase.a << " / " << testCase.b;
        // The distance must be the same in both directions.
        EXPECT_EQ(FolderNameSimilarity::editDistance(testCase.b, testCase.a), testCase.distance);
    }
}

// Candidates that fold alike are offered once, in the spelling that came first, so the order of
// the input decides between "Archive" and "ARCHIVE".
TEST(FolderNameSimilarity, Similar) {
    struct Case {
        std::string request;
        Strings candidates;
        Strings expected;
    };
    // In the long row, "zzz" is not close and "Downloads" is the request itself. Six of the others
    // contain the request, and the limit of five drops "Zip Downloads", the last in order,
    // together with the typo "Donwloads".
    const std::vector<Case> cases{
        {"Archiv", {"Archive", "archive", "ARCHIVE"}, {"Archive"}},
        {"Archiv", {"ARCHIVE", "Archive"}, {"ARCHIVE"}},
        // Holds before typos, then the localized order with numbers by value; at most five.
        {"Downloads",
         {"Donwloads", "Zip Downloads", "Old Downloads", "downloads 10", "Downloads 2", "My Downloads",
          "Downloads Archive", "zzz", "Downloads"},
         {"Downloads 2", "downloads 10", "Downloads Archive", "My Downloads", "Old Downloads"}},
        {"Downloads", {"Downlaods", "Dowloads", "Downloads old"}, {"Downloads old", "Dowloads", "Downlaods"}},
        {"Downloads", {"Pictures", "Go"}, {}},
        {"Downloads", {}, {}},
        {"Go", {"Go1", "Gone"}, {}},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(FolderNameSimilarity::similar(name(testCase.request), testCase.candidates), testCase.expected)
            << testCase.request;
    }
}

// Texts that the collation treats as equal still get a fixed order, so sorting them does not
// depend on how they came in.
TEST(FolderNameSimilarity, LocalizedOrderIsTotal) {
    using FolderNameSimilarity::localizedOrder;
    // Digits compare as a number: character by character, the 1 of "10" would come before the 2.
    EXPECT_TRUE(localizedOrder("App 2", "app 10") < 0);
    EXPECT_TRUE(localizedOrder("b", "A") > 0);
    // Equal to the collation, ordered by code points.
    EXPECT_TRUE(localizedOrder("Site", "site") < 0);
    // Swapping the arguments must turn the sign round, as sorting needs.
    EXPECT_TRUE(localizedOrder("site", "Site") > 0);
    // The full-width letters have higher code points than the plain ones, so they come second.
    EXPECT_TRUE(localizedOrder("site", "\uff53\uff49\uff54\uff45") < 0);
    EXPECT_TRUE(localizedOrder("site", "site") == 0);
}

} // namespace
