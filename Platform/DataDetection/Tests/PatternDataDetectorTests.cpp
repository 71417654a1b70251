#include <Platform/DataDetection/PatternDataDetector.hpp>
#include <Platform/DataDetection/PatternMatcher.hpp>
#include <Platform/DataDetection/ScanText.hpp>

#include <gtest/gtest.h>

#include <algorithm>

#include <random>
#include <string>
#include <vector>

namespace {

using namespace Platform::DataDetection;

TEST(PatternDataDetector, DataResultsComeInTextOrderWithoutOverlaps) {
    const auto detector = PatternDataDetector::make(CheckingType::link | CheckingType::date, "US");
    ASSERT_NE(detector, nullptr);
    const std::string text = "see http://www.example.com/x. and www.test.org on 2024-03-01 or 01/02/2024";
    std::vector<std::string> found;
    for (const auto& result : detector->results(text)) {
        found.push_back(text.substr(result.range.lowerBound, result.range.length()));
        if (result.kind == CheckingType::link) {
            ASSERT_TRUE(result.address.has_value());
            EXPECT_EQ(result.address->scheme, "http");
        }
    }
    EXPECT_EQ(found,
              (std::vector<std::string>{"http://www.example.com/x", "www.test.org", "2024-03-01", "01/02/2024"}));
    EXPECT_EQ(PatternDataDetector::make(1 | 4), nullptr);
}

TEST(PatternDataDetector, PhoneNumbersBesideRunsOfDigitsTooLongForOne) {
    const auto detector = PatternDataDetector::make(CheckingType::phoneNumber, "US");
    ASSERT_NE(detector, nullptr);
    const std::string number = "+1 650-253-0000";
    for (const std::string& run : {std::string(41, '7'), std::string(20, '1') + "-" + std::string(21, '2'),
                                   std::string(100000, '5')}) {
        const std::string text = run + " " + number + " " + run;
        const auto results = detector->results(text);
        ASSERT_EQ(results.size(), 1U) << run.size();
        EXPECT_EQ(text.substr(results[0].range.lowerBound, results[0].range.length()), number);
        EXPECT_TRUE(detector->results(run).empty());
    }
}

// One character the phone library refuses (a terminal colour code, a stray control or a byte that is not UTF-8)
// would otherwise hide every number of the text.
TEST(PatternDataDetector, PhoneNumbersAroundCharactersThePhoneLibraryRefuses) {
    const auto detector = PatternDataDetector::make(CheckingType::phoneNumber, "US");
    ASSERT_NE(detector, nullptr);
    const std::string number = "+1 650-253-0000";
    for (const std::string& odd : {std::string("\x1b[31m"), std::string("\x11"), std::string("\xff"),
                                   std::string("\xe2\x82"), std::string("\x7f")}) {
        const std::string text = "call " + number + odd + " or " + odd + number + " later" + odd;
        std::vector<std::size_t> starts;
        for (const auto& result : detector->results(text)) {
            EXPECT_EQ(text.substr(result.range.lowerBound, result.range.length()), number);
            starts.push_back(result.range.lowerBound);
        }
        EXPECT_EQ(starts, (std::vector<std::size_t>{5, 5 + number.size() + odd.size() + 4 + odd.size()}));
    }
}

std::vector<std::string> resultTexts(const PatternDataDetector& detector, const std::string& text) {
    std::vector<std::string> found;
    for (const auto& result : detector.results(text)) {
        const std::string kind = result.kind == CheckingType::phoneNumber ? "phone " : "date ";
        found.push_back(kind + text.substr(result.range.lowerBound, result.range.length()));
    }
    return found;
}

/// Whether every result of `exact` lies inside one of `bounded`.
bool covers(const std::vector<DataDetectorResult>& bounded, const std::vector<DataDetectorResult>& exact) {
    return std::all_of(exact.begin(), exact.end(), [&](const DataDetectorResult& result) {
        return std::any_of(bounded.begin(), bounded.end(), [&](const DataDetectorResult& outer) {
            return outer.range.lowerBound <= result.range.lowerBound &&
                   result.range.upperBound <= outer.range.upperBound;
        });
    });
}

// Past its limit of validations in a text the phone library is not asked again: the numbers of the pieces it has
// read stay, and from the first piece it has not read on every run of a number's shape is reported, a number it would
// refuse too, but not a run of fewer than four digits; a run that overlaps a date becomes one result with it.
TEST(PatternDataDetector, PhoneNumbersPastTheValidationLimitAreReportedByTheirShape) {
    const std::string line = "Call 650-253-0001 or 650-253-0002, fax 123-4567.\n";
    std::string words;
    while (words.size() < 2100) {
        words += "Words without a digit. ";
    }
    // The first line is read alone, far from the rest: the library validates six numbers there, its two, the pieces
    // read again after the number it refuses and the closing ones.
    const std::string text =
        line + words + "\non 2024-03-01 or (650) 253-0005 x 7, 12 and Jan 5, 2024 650-253-0006.\n" + line;
    const auto types = CheckingType::phoneNumber | CheckingType::date;
    const PatternDataDetector unbounded(types, "US", 1000);
    const PatternDataDetector none(types, "US", 0);
    const PatternDataDetector six(types, "US", 6);
    EXPECT_EQ(resultTexts(unbounded, text),
              (std::vector<std::string>{"phone 650-253-0001", "phone 650-253-0002", "date 2024-03-01",
                                        "phone (650) 253-0005 x 7", "date Jan 5, 2024", "phone 650-253-0006",
                                        "phone 650-253-0001", "phone 650-253-0002"}));
    const std::vector<std::string> byShape{
        "date 2024-03-01",    "phone (650) 253-0005 x 7", "date Jan 5, 2024 650-253-0006",
        "phone 650-253-0001", "phone 650-253-0002",       "phone 123-4567"};
    std::vector<std::string> expected{"phone 650-253-0001", "phone 650-253-0002"};
    expected.insert(expected.end(), byShape.begin(), byShape.end());
    EXPECT_EQ(resultTexts(six, text), expected);
    expected.insert(expected.begin() + 2, "phone 123-4567");
    EXPECT_EQ(resultTexts(none, text), expected);
    for (const PatternDataDetector* bounded : {&none, &six}) {
        EXPECT_TRUE(covers(bounded->results(text), unbounded.results(text)));
    }
}

// A run of a number's shape holds every number the library finds in it, from any offset: with extensions of every
// label, brackets and plus signs before the digits, digits of other scripts and in full width, numbers the library
// finds inside a longer run, and runs joined by punctuation.
TEST(PatternDataDetector, PhoneNumbersByShapeHoldEveryNumberTheLibraryFinds) {
    const std::vector<std::string> texts{
        "650-253-0000 ext. 12", "650-253-0000 EXTENSION: 12", "650-253-0000 extensio\u0301n 12",
        "650-253-0000 Ext\u00F3n 1", "650-253-0000, x 12", "650-253-0000 #12", "650-253-0000 ~ 12",
        "650-253-0000 int 3", "650-253-0000 anexo 3", "650-253-0000 \u0434\u043E\u0431. 3",
        "650-253-0000 \uFF58\uFF54\uFF4E 3",
        "650-253-0000;ext=44", "650-253-0000     -  123#", "650-253-0000 \uFF03 5", "+1 650 253 0000",
        "(650) 253-0000", "[650] 253 0000", "+ (650) 253-0000", "\uFF0B1 650 253 0000", "\uFF08650\uFF09253-0000",
        "\uFF16\uFF15\uFF10-\uFF12\uFF15\uFF13-\uFF10\uFF10\uFF10\uFF10",
        "\u0666\u0665\u0660 \u0662\u0665\u0663 \u0660\u0660\u0660\u0660",
        "2024 650-253-0000", "12345 - 650-253-0000", "650-253-0000/650-253-0001", "650-253-0000 650-253-0001",
        "650.253.0000. 650.253.0001", "650\u2013253\u20130000", "650\u00A0253\u30000000", "650\u00AD253\u200B0000",
        "1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8 9 0 1 2 3 4 650-253-0000", "tel:+1-650-253-0000", "abc650-253-0000",
        "650-253-0000\u0301", "\u0600650-253-0000", "x650-253-0000x", "(+44) 20 7946 0958", "+44 (0)20 7946 0958",
        "Jan 5, 2024 650-253-0000", "12/31/2024 650-253-0000", "http://example.com/650 253 0000",
    };
    const auto types = CheckingType::phoneNumber | CheckingType::date | CheckingType::link | CheckingType::address;
    const PatternDataDetector unbounded(types, "US", 1000);
    const PatternDataDetector none(types, "US", 0);
    for (const std::string& number : texts) {
        for (const std::string& text :
             {number, "call " + number + " now", "(" + number + ")", number + "\n" + number}) {
            const auto exact = unbounded.results(text);
            const auto bounded = none.results(text);
            EXPECT_TRUE(covers(bounded, exact)) << text;
            EXPECT_FALSE(bounded.empty()) << text;
        }
    }
}

// A text's first offset asked is decided from the scalars on both sides where it can be, without breaking the whole
// text: each offset of texts mixing every kind of scalar that grapheme breaking joins (marks, joiners, controls, CR
// LF, prepended, Hangul and Indic scalars, regional indicators, emoji) and ill-formed bytes is a boundary exactly where
// the whole text's breaking puts one.
TEST(ScanText, BoundariesDecidedLocallyAreThoseOfTheWholeText) {
    const std::vector<std::string> pieces{
        "a", " ", "\u041E", "\u0435", "\u00E9", "e\u0301", "\u0301", "\u200D", "\u200C", "\u00AD", "\r", "\n",
        "\r\n", "\t", "\x7F", "\u0600", "\u0605", "\u1100", "\u1161", "\u11A8", "\uAC00", "\uAC01", "\u0915",
        "\u094D", "\u0937", "\u0903", "\U0001F1E9", "\U0001F1EA", "\U0001F468", "\U0001F469", "\u2764", "\uFE0F",
        "\U0001F3FB", "\xFF", "\xE0\x80", "\xD0", "\xF0\x9F\x98", "\xED\xA0\x80", "\uFFFD", "\u0E33", "\u0E40",
    };
    std::mt19937 random(269);
    std::uniform_int_distribution<std::size_t> piece(0, pieces.size() - 1);
    for (int round = 0; round < 400; ++round) {
        std::string text;
        for (int count = 0; count < 12; ++count) {
            text += pieces[piece(random)];
        }
        Prefilters::enabled = false;
        const ScanText whole(text);
        std::vector<bool> expected;
        for (std::size_t offset = 0; offset <= text.size(); ++offset) {
            expected.push_back(whole.isBoundary(offset));
        }
        Prefilters::enabled = true;
        for (std::size_t offset = 0; offset <= text.size(); ++offset) {
            const ScanText fresh(text);
            EXPECT_EQ(fresh.isBoundary(offset), expected[offset]) << "offset " << offset << " of " << text;
        }
    }
}

} // namespace
