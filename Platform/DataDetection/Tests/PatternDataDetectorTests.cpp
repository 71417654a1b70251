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

} // namespace
