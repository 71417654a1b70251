#include <Platform/DataDetection/PatternDataDetector.hpp>
#include <Platform/DataDetection/PatternMatcher.hpp>
#include <Platform/DataDetection/ScanText.hpp>

#include <gtest/gtest.h>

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
