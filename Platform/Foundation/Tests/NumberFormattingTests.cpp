#include <Platform/Foundation/NumberFormatting.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace Platform::Foundation {
namespace {

TEST(NumberFormatting, FixedFractionsWithoutGrouping) {
    struct Case {
        double value;
        int fractionDigits;
        const char* locale;
        std::string expected;
    };
    const Case cases[] = {
        {1, 1, "en_US", "1.0"},     {1.2, 1, "en_US", "1.2"},
        {1235, 0, "en_US", "1235"}, {1234567, 0, "en_US", "1234567"},
        {1.2, 1, "de_DE", "1,2"},   {1235, 0, "de_DE", "1235"},
        {0, 0, "C", "0"},           {999, 0, "en_GB.UTF-8", "999"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NumberFormatting::fixed(c.value, c.fractionDigits, Locale(c.locale)), c.expected)
            << c.value << " in " << c.locale;
    }
}

TEST(NumberFormatting, PercentsAreWholeInTheLocalesForm) {
    EXPECT_EQ(NumberFormatting::percent(0.256, Locale("en_US")), "26%");
    EXPECT_EQ(NumberFormatting::percent(1.0, Locale("en_US")), "100%");
    EXPECT_EQ(NumberFormatting::percent(0, Locale("en_US")), "0%");
    // German puts a no-break space before the sign.
    EXPECT_EQ(NumberFormatting::percent(0.5, Locale("de_DE")), "50\u00A0%");
}

TEST(NumberFormatting, CompactNamesShortenLargeCounts) {
    struct Case {
        std::int64_t value;
        std::string expected;
    };
    const Case cases[] = {{950, "950"}, {1200, "1.2K"}, {12345, "12K"}, {3000000, "3M"}, {0, "0"}};
    for (const auto& c : cases) {
        EXPECT_EQ(NumberFormatting::compactName(c.value, Locale("en_US")), c.expected) << c.value;
    }
    EXPECT_EQ(NumberFormatting::compactName(1200, Locale("de_DE")), "1200");
}

} // namespace
} // namespace Platform::Foundation
