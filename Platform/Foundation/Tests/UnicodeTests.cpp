#include <Platform/Foundation/Hasher.hpp>
#include <Platform/Foundation/Unicode.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <unordered_set>

namespace Unicode = Platform::Foundation::Unicode;
using Platform::Foundation::hashValues;

namespace {

TEST(UnicodeEquivalence, CanonicallyEquivalentTextsAreEqualAndHashAlike) {
    struct Case {
        const char* name;
        std::string a;
        std::string b;
        bool equal;
    };
    const Case cases[] = {
        {"precomposed and decomposed e acute", "caf\u00E9", "cafe\u0301", true},
        {"ascii identical", "hello", "hello", true},
        {"ascii different", "hello", "Hello", false},
        {"empty", "", "", true},
        {"combining marks in either order", "q\u0307\u0323", "q\u0323\u0307", true},
        {"hangul syllable and jamo", "\uD55C", "\u1112\u1161\u11AB", true},
        {"angstrom sign and A with ring", "\u212B", "\u00C5", true},
        {"compatibility forms stay distinct", "\uFB01", "fi", false},
        {"narrow no-break space is not a space", "a\u202Fb", "a b", false},
        {"different accents", "\u00E9", "\u00E8", false},
        {"ascii against non-ascii", "e", "\u00E9", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Unicode::equivalent(c.a, c.b), c.equal);
        EXPECT_EQ(Unicode::equivalent(c.b, c.a), c.equal);
        if (c.equal) {
            EXPECT_EQ(Unicode::canonicalHash(c.a), Unicode::canonicalHash(c.b));
            EXPECT_EQ(Unicode::canonicalComposition(c.a), Unicode::canonicalComposition(c.b));
        }
    }
}

TEST(UnicodeEquivalence, OptionalAndListHelpersCompareElementsAsText) {
    using Texts = std::vector<std::string>;
    using Maybe = std::optional<std::string>;
    EXPECT_TRUE(Unicode::equivalent(Maybe{"\u00E9"}, Maybe{"e\u0301"}));
    EXPECT_TRUE(Unicode::equivalent(Maybe{}, Maybe{}));
    EXPECT_FALSE(Unicode::equivalent(Maybe{}, Maybe{""}));
    EXPECT_NE(hashValues(Maybe{}), hashValues(Maybe{""}));
    EXPECT_EQ(hashValues(Maybe{"\u00E9"}), hashValues(Maybe{"e\u0301"}));

    EXPECT_TRUE(Unicode::equivalent(Texts{"a", "\u00E9"}, Texts{"a", "e\u0301"}));
    EXPECT_FALSE(Unicode::equivalent(Texts{"a"}, Texts{"a", ""}));
    EXPECT_FALSE(Unicode::equivalent(Texts{"a", "b"}, Texts{"b", "a"}));
    EXPECT_EQ(hashValues(Texts{"a", "\u00E9"}), hashValues(Texts{"a", "e\u0301"}));
    // The length is fed first, so moving a text between neighbouring lists changes the hash.
    EXPECT_NE(hashValues(Texts{"a", "b"}, Texts{}), hashValues(Texts{"a"}, Texts{"b"}));
    EXPECT_NE(hashValues(Texts{"ab"}), hashValues(Texts{"a", "b"}));
    EXPECT_NE(hashValues(Texts{"a", "b"}), hashValues(Texts{"b", "a"}));
}

TEST(UnicodeEquivalence, ContainerKeysMatchCanonicallyEquivalentTexts) {
    std::unordered_set<std::string, Unicode::CanonicalHash, Unicode::CanonicalEqual> keys{"r\u00E9sum\u00E9"};
    EXPECT_TRUE(keys.contains(std::string("re\u0301sume\u0301")));
    EXPECT_FALSE(keys.contains(std::string("resume")));
}

TEST(UnicodeEquivalence, IllFormedBytesCompareByteForByte) {
    const std::string truncated = "caf\xC3";
    const std::string stray = "caf\x80";
    EXPECT_TRUE(Unicode::equivalent(truncated, truncated));
    EXPECT_FALSE(Unicode::equivalent(truncated, stray));
    EXPECT_FALSE(Unicode::equivalent(truncated, "caf\uFFFD"));
    EXPECT_EQ(Unicode::canonicalComposition("e\u0301\xFF"), "\u00E9\xFF");
}

TEST(UnicodeScalars, AppendedScalarsAreTheirUTF8AtEveryLengthBoundary) {
    // The last scalar of each encoded length and the first of the next.
    const std::u32string scalars = {0x41, 0x7F, 0x80, 0x7FF, 0x800, 0xFFFF, 0x10000, 0x1F600, 0x10FFFF};
    std::string text;
    for (const char32_t scalar : scalars) {
        Unicode::appendScalar(text, scalar);
    }
    EXPECT_EQ(text, "A\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF0\x90\x80\x80\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF");
    EXPECT_EQ(Unicode::scalars(text), scalars);
}

TEST(UnicodeGraphemes, CountsUserPerceivedCharacters) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t count;
    };
    const Case cases[] = {
        {"empty", "", 0},
        {"ascii", "abc", 3},
        {"crlf is one", "a\r\nb", 3},
        {"lone cr and lf", "\n\r", 2},
        {"combining acute", "e\u0301", 1},
        {"stacked combining marks", "a\u0301\u0323\u0308", 1},
        {"family ZWJ sequence", "\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466", 1},
        {"rainbow flag ZWJ sequence", "\U0001F3F3\uFE0F\u200D\U0001F308", 1},
        {"one flag", "\U0001F1E9\U0001F1EA", 1},
        {"two flags", "\U0001F1E9\U0001F1EA\U0001F1EB\U0001F1F7", 2},
        {"odd regional indicator left over", "\U0001F1E9\U0001F1EA\U0001F1EB", 2},
        {"skin tone modifier", "\U0001F44D\U0001F3FD", 1},
        {"skin-toned ZWJ sequence", "\U0001F469\U0001F3FD\u200D\U0001F4BB", 1},
        {"hangul jamo", "\u1112\u1161\u11AB", 1},
        {"mixed", "a\U0001F44D\U0001F3FDe\u0301!", 4},
        {"ill-formed byte counts as one",
         "a\xFF"
         "b",
         3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Unicode::graphemeCount(c.text), c.count);
        EXPECT_EQ(Unicode::graphemes(c.text).size(), c.count);
    }
}

TEST(UnicodeGraphemes, ClustersAndPrefixesKeepWholeCharacters) {
    const std::string text = "e\u0301\U0001F1E9\U0001F1EAx";
    const std::vector<std::string_view> expected{"e\u0301", "\U0001F1E9\U0001F1EA", "x"};
    EXPECT_EQ(Unicode::graphemes(text), expected);
    EXPECT_EQ(Unicode::graphemePrefix(text, 0), "");
    EXPECT_EQ(Unicode::graphemePrefix(text, 2), "e\u0301\U0001F1E9\U0001F1EA");
    EXPECT_EQ(Unicode::graphemePrefix(text, 9), text);
    EXPECT_EQ(Unicode::graphemePrefix("a\r\nb", 2), "a\r\n");
}

TEST(UnicodeCharacterClasses, WhitespaceNewlineAndSeparatorSets) {
    struct Case {
        char32_t scalar;
        bool whitespace;
        bool newline;
        bool separator;
    };
    const Case cases[] = {
        {U' ', true, false, true},     {U'\t', true, false, false}, {U'\n', false, true, false},
        {U'\r', false, true, false},   {0x0B, false, true, false},  {0x0C, false, true, false},
        {0x85, false, true, false},    {0xA0, true, false, true},   {0x202F, true, false, true},
        {0x3000, true, false, true},   {0x2028, false, true, true}, {0x2029, false, true, true},
        {0x200B, false, false, false}, {U'a', false, false, false}, {0xFEFF, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<unsigned>(c.scalar));
        EXPECT_EQ(Unicode::isWhitespace(c.scalar), c.whitespace);
        EXPECT_EQ(Unicode::isNewline(c.scalar), c.newline);
        EXPECT_EQ(Unicode::isSeparator(c.scalar), c.separator);
        EXPECT_EQ(Unicode::isWhitespaceOrNewline(c.scalar), c.whitespace || c.newline);
    }
    EXPECT_EQ(Unicode::generalCategory(U'A'), Unicode::GeneralCategory::uppercaseLetter);
    EXPECT_EQ(Unicode::generalCategory(0x0301), Unicode::GeneralCategory::nonspacingMark);
    EXPECT_EQ(Unicode::generalCategory(U'7'), Unicode::GeneralCategory::decimalNumber);
    EXPECT_EQ(Unicode::generalCategory(U'('), Unicode::GeneralCategory::openPunctuation);
    EXPECT_EQ(Unicode::generalCategory(0x20AC), Unicode::GeneralCategory::currencySymbol);
    EXPECT_EQ(Unicode::generalCategory(0x200D), Unicode::GeneralCategory::format);
    EXPECT_EQ(Unicode::generalCategory(0xE000), Unicode::GeneralCategory::privateUse);
    EXPECT_EQ(Unicode::generalCategory(0x0378), Unicode::GeneralCategory::unassigned);
}

TEST(UnicodeCharacterClasses, NumericTypesWholeNumberValuesAndSymbols) {
    struct Case {
        char32_t scalar;
        bool numeric;
        std::optional<long long> whole;
        bool symbol;
    };
    const Case cases[] = {
        {U'7', true, 7, false},   {0x0667, true, 7, false},   {0xFF19, true, 9, false},   {0x00BD, true, {}, false},
        {0x2163, true, 4, false}, {0x4E03, true, 7, false},   {U'A', false, {}, false},   {U'+', false, {}, true},
        {U'$', false, {}, true},  {U'^', false, {}, true},    {0x00A9, false, {}, true},  {U'!', false, {}, false},
        {U'_', false, {}, false}, {0x1F600, false, {}, true}, {0x0301, false, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<unsigned>(c.scalar));
        EXPECT_EQ(Unicode::hasNumericType(c.scalar), c.numeric);
        EXPECT_EQ(Unicode::wholeNumberValue(c.scalar), c.whole);
        EXPECT_EQ(Unicode::isSymbol(c.scalar), c.symbol);
    }
}

TEST(UnicodeCharacterClasses, UppercaseAndCasedScalars) {
    struct Case {
        char32_t scalar;
        bool uppercase;
        bool cased;
    };
    const Case cases[] = {
        {U'A', true, true},   {U'a', false, true},  {0x0416, true, true},   {0x01C5, false, true},
        {0x2160, true, true}, {U'7', false, false}, {0x05D0, false, false}, {0x00DF, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<unsigned>(c.scalar));
        EXPECT_EQ(Unicode::isUppercase(c.scalar), c.uppercase);
        EXPECT_EQ(Unicode::isCased(c.scalar), c.cased);
    }
    EXPECT_EQ(Unicode::uppercased("stra\u00DFe \u0436 \u01C6"), "STRASSE \u0416 \u01C4");
}

TEST(UnicodeCharacterClasses, TrimmingRemovesOnlyTheEnds) {
    struct Case {
        std::string text;
        std::string trimmed;
    };
    const Case cases[] = {
        {"  example.com \n", "example.com"},
        {"\u3000\u00A0a b\u2029", "a b"},
        {" \t\r\n ", ""},
        {"", ""},
        {"\xFF x \xFF", "\xFF x \xFF"},
        {"\u200Bzero width\u200B", "\u200Bzero width\u200B"},
        {"\u00E9 ", "\u00E9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Unicode::trimmingWhitespaceAndNewlines(c.text), c.trimmed);
    }
    EXPECT_EQ(Unicode::trimming("--a-b--", [](char32_t s) { return s == U'-'; }), "a-b");
}

TEST(UnicodeTransforms, LowercasingCompatibilityCompositionAndScalars) {
    EXPECT_EQ(Unicode::lowercased("Hello \u00C9COLE \u0130 \u03A3"), "hello \u00E9cole i\u0307 \u03C3");
    EXPECT_EQ(Unicode::lowercased("ABC"), "abc");
    EXPECT_EQ(Unicode::lowercased("AB\xFF"
                                  "C"),
              "ab\xFF"
              "c");
    EXPECT_EQ(Unicode::compatibilityComposition("Screenshot 10.24\u202FPM"), "Screenshot 10.24 PM");
    EXPECT_EQ(Unicode::compatibilityComposition("\uFB01le e\u0301"), "file \u00E9");
    EXPECT_EQ(Unicode::scalars("a\u00E9\U0001F600\xC3"), (std::u32string{U'a', 0xE9, 0x1F600, 0xFFFD}));
    EXPECT_EQ(Unicode::scalars("\xED\xA0\x80"), (std::u32string{0xFFFD, 0xFFFD, 0xFFFD}));
    EXPECT_EQ(Unicode::scalars("\xC0\xAF"), (std::u32string{0xFFFD, 0xFFFD}));
}

TEST(UnicodeTransforms, CaseInsensitiveContainsFoldsCaseButNotAccents) {
    struct Case {
        const char* text;
        const char* other;
        bool contains;
    };
    const Case cases[] = {
        {"Google Chrome Updater", "chrome", true},
        {"STRASSE", "stra\u00DFe", true},
        {"Stra\u00DFe", "STRASSE", true},
        {"Caf\u00E9 Helper", "CAFE\u0301", true},
        {"Cafe\u0301 Helper", "caf\u00C9", true},
        {"Caf\u00E9", "cafe", false},
        {"\u01F0", "J\u030C", true},
        {"Mail", "mails", false},
        {"anything", "", true},
        {"", "a", false},
        {"\u03A3\u039F\u03A6\u0399\u0391", "\u03C3\u03BF\u03C6", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Unicode::caseInsensitiveContains(c.text, c.other), c.contains) << c.text << " / " << c.other;
    }
    EXPECT_EQ(Unicode::caseFolded("\u00DF\u0130A"), "ssi\u0307a");
}

} // namespace
