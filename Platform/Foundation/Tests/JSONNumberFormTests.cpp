#include <Platform/Foundation/JSONWriter.hpp>

#include <gtest/gtest.h>

namespace {

using Platform::Foundation::JSONValue;
using Platform::Foundation::JSONWriter;

TEST(JSONNumberForm, WholeDoublesStayDecimalUpToTwoToTheFiftyThird) {
    struct Case {
        double value;
        const char* expected;
    };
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
