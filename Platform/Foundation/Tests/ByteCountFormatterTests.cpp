/*
 * Checks the text for file sizes from a table of counts, many of them on either side of a change
 * of unit or rounding.
 */
#include <Platform/Foundation/ByteCountFormatter.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

using Platform::Foundation::ByteCountFormatter;

TEST(ByteCountFormatter, FileStyle) {
    struct Case {
        std::int64_t count;
        const char* text;
    };
    // Units step by 1000, with no decimals for KB, at most one for MB and two from GB on. Rounding
    // can carry into the next unit: 999'500 would be 1000 KB and reads 1 MB. The smallest integer
    // has no positive counterpart in 64 bits.
    const Case cases[] = {
        {0, "0 bytes"},
        {1, "1 byte"},
        {2, "2 bytes"},
        {999, "999 bytes"},
        {1000, "1 KB"},
        {1499, "1 KB"},
        {1500, "2 KB"},
        {999'499, "999 KB"},
        {999'500, "1 MB"},
        {1'234'567, "1.2 MB"},
        {1'250'000, "1.3 MB"},
        {999'949'999, "999.9 MB"},
        {999'950'000, "1 GB"},
        {1'005'000'000, "1.01 GB"},
        {1'250'000'000, "1.25 GB"},
        {123'456'789'012, "123.46 GB"},
        {999'995'000'000, "1 TB"},
        {1'500'000'000'000, "1.5 TB"},
        {1'000'000'000'000'000'000, "1 EB"},
        {std::numeric_limits<std::int64_t>::max(), "9.22 EB"},
        {-1, "-1 byte"},
        {-1'500'000, "-1.5 MB"},
        {std::numeric_limits<std::int64_t>::min(), "-9.22 EB"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ByteCountFormatter::fileString(c.count), c.text) << c.count;
    }
}

} // namespace
