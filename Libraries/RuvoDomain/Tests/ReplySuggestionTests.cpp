/*
 * Checks how a suggested reply is cleaned and validated, and how it is taken out of an answer that
 * carries it between suggested_reply markers. ReplySuggestion::make either returns normalised text
 * or nothing. ReplySuggestionTag::split handles a finished answer and uses the same rules for the
 * text in the tag, while visiblePart decides what may be shown when the answer is still arriving.
 * The two treat an unclosed tag differently: split gives its text back, visiblePart hides it.
 */
#include <RuvoDomain/Chat/ReplySuggestion.hpp>
#include <RuvoDomain/Chat/ReplySuggestionTag.hpp>

#include "CodingTestSupport.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace RuvoDomain;

namespace {

// Three emoji held together by two joiners: 18 bytes and five code points, but a single character
// to a reader.
const std::string familyEmoji = "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7";

TEST(ReplySuggestion, ValidatesAndNormalises) {
    struct Case {
        std::string name;
        std::string text;
        std::optional<std::string> expected;
    };
    // Runs of spaces and tabs become one space; other spaces are trimmed at the ends but kept
    // inside. Line breaks are trimmed at the ends too, but refused inside. The limit of 120
    // applies after cleaning: 60 + 5 + 59 is 124 characters raw, but 60 + 1 + 59 = 120 passes.
    // Literals are split after hex escapes because a following a or b would be read as another hex
    // digit.
    const Case cases[] = {
        {"trimmed", "  hi  ", "hi"},
        {"blank runs and tabs collapse", "  a  b\tc ", "a b c"},
        {"other spaces are trimmed but not collapsed",
         "\xE3\x80\x80"
         "a\xC2\xA0\xC2\xA0"
         "b\r\n",
         "a\xC2\xA0\xC2\xA0"
         "b"},
        {"empty", "", std::nullopt},
        {"blanks only", " \n ", std::nullopt},
        {"tabs only", "\t\t", std::nullopt},
        {"a space left at an edge by a dropped tab",
         "\t\xC2\xA0"
         "a",
         "a"},
        {"line feed inside", "a\nb", std::nullopt},
        {"next line inside",
         "a\xC2\x85"
         "b",
         std::nullopt},
        {"line separator inside",
         "a\xE2\x80\xA8"
         "b",
         std::nullopt},
        {"separators at the ends are trimmed",
         "\xE2\x80\xA8"
         "a\xE2\x80\xA9",
         "a"},
        {"less-than", "a < b", std::nullopt},
        {"right-to-left override",
         "a\xE2\x80\xAE"
         "b",
         std::nullopt},
        {"first strong isolate",
         "a\xE2\x81\xA8"
         "b",
         std::nullopt},
        {"bell",
         "a\x07"
         "b",
         std::nullopt},
        {"greater-than is fine", "a > b", "a > b"},
        {"120 characters", std::string(120, 'x'), std::string(120, 'x')},
        {"121 characters", std::string(121, 'x'), std::nullopt},
        {"120 after collapsing", std::string(60, 'x') + "     " + std::string(59, 'y'),
         std::string(60, 'x') + " " + std::string(59, 'y')},
    };
    for (const auto& c : cases) {
        const auto suggestion = ReplySuggestion::make(c.text);
        // Stops the test on a mismatch, because the check below dereferences the expected value
        // and needs it to be present whenever a suggestion is.
        ASSERT_EQ(suggestion.has_value(), c.expected.has_value()) << c.name;
        if (suggestion) {
            EXPECT_EQ(suggestion->text(), *c.expected) << c.name;
        }
    }
}

TEST(ReplySuggestion, CountsUserPerceivedCharacters) {
    std::string text = familyEmoji;
    // Starts at 1 because the text already holds one emoji, which makes 120 characters in 2160
    // bytes. One more letter is then too many.
    for (int i = 1; i < 120; ++i) {
        text += familyEmoji;
    }
    EXPECT_TRUE(ReplySuggestion::make(text).has_value());
    EXPECT_FALSE(ReplySuggestion::make(text + "e").has_value());
    // 119 letters and an accented e make 120 characters, although they take 121 code points and
    // 122 bytes.
    EXPECT_TRUE(ReplySuggestion::make(std::string(119, 'a') + "e\xCC\x81").has_value());
}

TEST(ReplySuggestion, CanonicallyEquivalentTextsAreEqualWithEqualHashes) {
    const auto composed = ReplySuggestion::make("caf\xC3\xA9");
    const auto decomposed = ReplySuggestion::make("cafe\xCC\x81");
    EXPECT_EQ(*composed, *decomposed);
    EXPECT_EQ(std::hash<ReplySuggestion>{}(*composed), std::hash<ReplySuggestion>{}(*decomposed));
    EXPECT_NE(*composed, *ReplySuggestion::make("cafe"));
}

std::optional<ReplySuggestion> suggestion(const char* text) {
    return ReplySuggestion::make(text);
}

TEST(ReplySuggestionTag, SplitsCompleteAnswers) {
    struct Case {
        std::string name;
        std::string text;
        ReplySuggestionTag::Split expected;
    };
    // A suggestion needs exactly one well-formed tag with valid content; any further marker spoils
    // it, but all markers are still removed. Removal repeats when it creates a new marker:
    // "<sugg<suggested_reply>ested_reply>" first becomes "<suggested_reply>" and then nothing.
    // Trailing white space is cut only if a marker was found.
    const Case cases[] = {
        {"no marker keeps every byte", "Answer  \n\n", {"Answer  \n\n", std::nullopt}},
        {"one tag",
         "Answer\n\n<suggested_reply>  Clean   it\tnow </suggested_reply>",
         {"Answer", suggestion("Clean it now")}},
        {"text after the tag stays", "A <suggested_reply>x</suggested_reply> B \n", {"A  B", suggestion("x")}},
        {"leading white space stays", "  A<suggested_reply>x</suggested_reply>", {"  A", suggestion("x")}},
        {"two tags", "A<suggested_reply>x</suggested_reply>B<suggested_reply>y</suggested_reply>", {"AB", {}}},
        {"stray close beside a valid tag", "A</suggested_reply>B<suggested_reply>x</suggested_reply>", {"AB", {}}},
        {"stray close alone", "A </suggested_reply> B", {"A  B", {}}},
        {"invalid content", "A<suggested_reply>a\nb</suggested_reply>", {"A", {}}},
        {"over-long content", "A<suggested_reply>" + std::string(121, 'x') + "</suggested_reply>", {"A", {}}},
        {"empty content", "A<suggested_reply></suggested_reply>", {"A", {}}},
        {"unclosed open keeps the text after it", "A <suggested_reply>rest ", {"A rest", {}}},
        {"open inside a tag drops the first open",
         "A<suggested_reply>x<suggested_reply>y</suggested_reply>",
         {"Ax", {}}},
        {"open after an open without close", "A<suggested_reply>x<suggested_reply>y", {"Axy", {}}},
        {"marker case matters", "A<Suggested_Reply>x</Suggested_Reply>", {"A<Suggested_Reply>x</Suggested_Reply>", {}}},
        {"a removed open joins its neighbours into a marker", "<sugg<suggested_reply>ested_reply>", {"", {}}},
        {"a removed close joins its neighbours into a marker", "A</sug</suggested_reply>gested_reply>B", {"AB", {}}},
        {"joins nest", "<sugg<sugg</suggested_reply>ested_reply>ested_reply>!", {"!", {}}},
        {"a joined marker spoils the suggestion", "<sugg<suggested_reply>x</suggested_reply>ested_reply>", {"", {}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReplySuggestionTag::split(c.text), c.expected) << c.name;
    }
}

TEST(ReplySuggestionTag, ShowsOnlyWhatCanNeverTurnOutToBeATag) {
    struct Case {
        std::string name;
        std::string text;
        std::string expected;
    };
    // Holds back an ending that could still grow into a marker. "A<sug</suggested_reply>g" becomes
    // "A<sugg" once the close is removed, and since that begins a marker, just "A" is shown. "a
    // <b" is shown whole because no marker starts with "<b". Text after an open marker stays
    // hidden until a second open shows that the first was not a tag, which releases the x in "Ax".
    const Case cases[] = {
        {"no marker trims trailing white space only", "  Answer \n\t", "  Answer"},
        {"open tag streaming", "Answer\n\n<suggested_reply>Clean", "Answer"},
        {"open marker alone", "Answer <suggested_reply>", "Answer"},
        {"complete tag", "Answer <suggested_reply>Clean</suggested_reply> more", "Answer  more"},
        {"holds back a lone <", "Answer <", "Answer"},
        {"holds back the start of a close marker", "Answer</sugg", "Answer"},
        {"holds back the start of an open marker", "Answer<suggested_repl", "Answer"},
        {"marker name without < is shown", "Answer suggested_reply>", "Answer suggested_reply>"},
        {"a < that cannot start a marker is shown", "a <b", "a <b"},
        {"stray close removed", "A</suggested_reply>B", "AB"},
        {"after a complete tag the tail is held back", "<suggested_reply>x</suggested_reply>B</sug", "B"},
        {"open after an open stays hidden", "A<suggested_reply>x<suggested_reply>y", "Ax"},
        {"a removed close joins its neighbours into a marker", "</sug</suggested_reply>gested_reply>", ""},
        {"text before a removed marker may still join", "A<sug</suggested_reply>g", "A"},
        {"text before an open tag may still join", "A<sugg<suggested_reply>x", "A"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReplySuggestionTag::visiblePart(c.text), c.expected) << c.name;
    }
}

TEST(ReplySuggestionTag, StreamedPrefixesNeverShowAMarker) {
    const std::string answer = "Here is the plan.\n\n<suggested_reply>Clean it now</suggested_reply>";
    std::string previous;
    // Runs up to and including the full length, so the finished answer is tested too. The text is
    // plain ASCII, so cutting at any byte does not split a character.
    for (std::size_t length = 0; length <= answer.size(); ++length) {
        const auto visible = ReplySuggestionTag::visiblePart(answer.substr(0, length));
        EXPECT_EQ(visible.find('<'), std::string::npos) << length;
        EXPECT_TRUE(std::string("Here is the plan.").starts_with(visible)) << length;
        // The visible text may only grow from one prefix to the next; together with the prefix
        // check above, this means that nothing already shown is taken back or altered.
        EXPECT_GE(visible.size(), previous.size()) << length;
        previous = visible;
    }
    EXPECT_EQ(previous, "Here is the plan.");
}

} // namespace

namespace {

using namespace RuvoDomain::Testing;

TEST(ReplySuggestion, IsABareStringNormalisedOnReading) {
    // Reading applies the same cleaning as make, so writing the value again gives the cleaned text
    // and not the one that was read.
    const auto read = decoded<ReplySuggestion>(R"("  Clean   it ")");
    EXPECT_EQ(read.text(), "Clean it");
    EXPECT_EQ(encoded(read), R"("Clean it")");
    // A string that fails validation is corrupted data with a fixed message, while an object fails
    // earlier for its type. The \n in the second case is a JSON escape, which becomes a real line
    // feed before the text is validated.
    const DecodingCase cases[] = {
        {"blank", R"("   ")", Kind::dataCorrupted, "", "Not a valid reply suggestion"},
        {"two lines", R"("a\nb")", Kind::dataCorrupted, "", "Not a valid reply suggestion"},
        {"object", R"({"text":"a"})", Kind::typeMismatch, ""},
    };
    expectDecodingFailures<ReplySuggestion>(cases);
}

} // namespace
