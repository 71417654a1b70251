#include <Platform/DataDetection/PatternDataDetector.hpp>

#include <gtest/gtest.h>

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

} // namespace
