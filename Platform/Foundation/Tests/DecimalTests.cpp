/*
 * Checks that decimal text is parsed exactly or refused, and that equality and hash go by numeric
 * value. Parsed values are compared through their description, which gives one canonical spelling
 * per number, so 1.5 and 1.50 come out alike.
 */
#include <Platform/Foundation/Decimal.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace Platform::Foundation {
namespace {

TEST(Decimal, ParsesExactlyAndCanonically) {
    struct Case {
        std::string text;
        std::optional<std::string> canonical; // absent: not a number
    };
    // Only significant digits count against the limit of 38: the long 0.00…01 has one and is kept.
    // Exponents are folded into plain digits, so 25E-3 is written as 0.025, and negative zero
    // loses its sign.
    const Case cases[] = {
        {"1.5", "1.5"},
        {"1.50", "1.5"},
        {"-0.0", "0"},
        {"+0", "0"},
        {"100", "100"},
        {"0.001", "0.001"},
        {".5", "0.5"},
        {"7.", "7"},
        {"-12.250", "-12.25"},
        {"1e3", "1000"},
        {"25E-3", "0.025"},
        {"12345678901234567890123456789012345678", "12345678901234567890123456789012345678"},
        {"0.00000000000000000000000000000000000000000000001", "0.00000000000000000000000000000000000000000000001"},
        {"123456789012345678901234567890123456789", std::nullopt}, // 39 significant digits
        {"", std::nullopt},
        {"-", std::nullopt},
        {".", std::nullopt},
        {"1,5", std::nullopt},
        {"1.000,5", std::nullopt},
        {"1.2.3", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"abc", std::nullopt},
        {"1e", std::nullopt},
        {"0x10", std::nullopt},
        {"NaN", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto parsed = Decimal::parse(c.text);
        // Fatal, so the first text wrongly accepted or refused ends the test.
        ASSERT_EQ(parsed.has_value(), c.canonical.has_value()) << c.text;
        if (parsed) {
            EXPECT_EQ(parsed->description(), *c.canonical) << c.text;
        }
    }
}

TEST(Decimal, NumericEqualityAndHash) {
    const auto a = *Decimal::parse("1.5");
    const auto b = *Decimal::parse("1.50");
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<Decimal>{}(a), std::hash<Decimal>{}(b));
    EXPECT_EQ(*Decimal::parse("-0.0"), Decimal());
    EXPECT_EQ(*Decimal::parse("120"), Decimal(120));
    EXPECT_NE(*Decimal::parse("1.5"), *Decimal::parse("-1.5"));
    // Both numbers have the digits 15 and differ only in where the point stands, so the scale must
    // take part in equality.
    EXPECT_NE(*Decimal::parse("1.5"), *Decimal::parse("15"));
    // The magnitude of INT64_MIN is one more than INT64_MAX, so it cannot be negated as a signed
    // 64-bit value on the way to text.
    EXPECT_EQ(Decimal(INT64_MIN).description(), "-9223372036854775808");
}

} // namespace
} // namespace Platform::Foundation
