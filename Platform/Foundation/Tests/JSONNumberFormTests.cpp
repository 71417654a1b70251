/*
 * Pins the text written for doubles, including where it switches to exponent form, and checks that
 * floats at the ends of their range survive encoding and decoding while larger numbers are
 * refused.
 */
#include <Platform/Foundation/JSONDecoder.hpp>
#include <Platform/Foundation/JSONEncoder.hpp>
#include <Platform/Foundation/JSONWriter.hpp>

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

using Platform::Foundation::JSONValue;
using Platform::Foundation::JSONWriter;

TEST(JSONNumberForm, WholeDoublesStayDecimalUpToTwoToTheFiftyThird) {
    struct Case {
        double value;
        const char* expected;
    };
    // 9007199254740992 is 2 to the 53rd and still written in full; the next double, 2 higher,
    // takes an exponent. At the small end 0.0001 stays decimal and 0.00001 does not. Negative zero
    // keeps its sign.
    const Case cases[] = {
        {700000000.0, "700000000"},
        {1e15, "1000000000000000"},
        {9007199254740992.0, "9007199254740992"},
        {9007199254740994.0, "9.007199254740994e+15"},
        {1e16, "1e+16"},
        {1e300, "1e+300"},
        {123456.789, "123456.789"},
        {0.1, "0.1"},
        {0.0001, "0.0001"},
        {0.00001, "1e-05"},
        {-2.5e-7, "-2.5e-07"},
        {0.0, "0"},
        {-0.0, "-0"},
        {-1234.5, "-1234.5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JSONWriter::write(JSONValue(c.value)), c.expected) << c.expected;
    }
}

} // namespace

namespace {

TEST(JSONNumberForm, FloatsReadBackWhatTheWriterWrites) {
    using Platform::Foundation::DecodingError;
    using Platform::Foundation::JSONDecoder;
    using Platform::Foundation::JSONEncoder;
    // The shortest decimal naming this float, 3.4028235e38, lies slightly above its exact value,
    // so a range check on the number before rounding it to float would wrongly refuse it.
    const float largest = std::numeric_limits<float>::max();
    for (float value : {largest, -largest, 0.1f, std::numeric_limits<float>::denorm_min()}) {
        const std::string text = JSONEncoder().encode(std::vector<float>{value});
        EXPECT_EQ(JSONDecoder().decode<std::vector<float>>(text), std::vector<float>{value}) << text;
    }
    EXPECT_THROW((void)JSONDecoder().decode<float>("1e39"), DecodingError);
    // Only just past the largest float, yet it must throw rather than become infinity or the
    // largest float.
    EXPECT_THROW((void)JSONDecoder().decode<float>("3.4028236e38"), DecodingError);
}

} // namespace
