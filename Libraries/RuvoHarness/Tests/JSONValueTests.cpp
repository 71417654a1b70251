/*
 * Checks how JSON text maps to values and back, and how those values compare, hash and convert to
 * records. The read and write helpers go through the default decoder and encoder, so the tests
 * cover those settings along with the value type. Much of the file turns on one distinction:
 * integers and doubles are separate cases, and a whole number in text is read as an integer when
 * it fits.
 */
#include <RuvoHarness/Model/JSONValue.hpp>

#include <Platform/Foundation/DecodingError.hpp>
#include <Platform/Foundation/EncodingError.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <unordered_set>

namespace RuvoHarness {
namespace {

JSONValue read(std::string_view text) {
    return defaultJSONDecoder().decode<JSONValue>(text);
}
std::string write(const JSONValue& value) {
    return defaultJSONEncoder().encode(value);
}

TEST(JSONValueTests, ReadsEachCaseByTheFirstRuleThatFits) {
    struct Case {
        std::string text;
        JSONValue expected;
    };
    // The integer rule is tried before the double rule and looks at the value, not the spelling,
    // so 1.0 and 3e0 become integers. Past the 64-bit range the number falls to a double:
    // 9223372036854775808 is one above the maximum. With a trailing .0, even 9223372036854775807
    // is read as a double, which rounds to 9223372036854775808.0.
    const Case cases[] = {
        {"null", JSONValue()},
        {"true", JSONValue(true)},
        {"1", JSONValue(1)},
        {"1.0", JSONValue(1)},
        {"3e0", JSONValue(3)},
        {"-0.0", JSONValue(0)},
        {"1.5", JSONValue(1.5)},
        {"9223372036854775807", JSONValue(std::numeric_limits<std::int64_t>::max())},
        {"-9223372036854775808", JSONValue(std::numeric_limits<std::int64_t>::min())},
        {"9223372036854775808", JSONValue(9223372036854775808.0)},
        {"9223372036854775807.0", JSONValue(9223372036854775808.0)},
        {"-9223372036854775809", JSONValue(-9223372036854775809.0)},
        {R"("x/y")", JSONValue("x/y")},
        {R"([null,[1,"a"],{}])",
         JSONValue(JSONValue::Array{JSONValue(), JSONValue::Array{1, "a"}, JSONValue::Object{}})},
        {R"({"k":{"n":null}})", JSONValue(JSONValue::Object{{"k", JSONValue::Object{{"n", nullptr}}}})},
    };
    for (const auto& c : cases) {
        JSONValue value = read(c.text);
        EXPECT_EQ(value, c.expected) << c.text;
        EXPECT_EQ(value.kind(), c.expected.kind()) << c.text;
    }
}

TEST(JSONValueTests, WritesSortedCompactTextWithBareSlashes) {
    struct Case {
        JSONValue value;
        std::string text;
    };
    // Keys are sorted at each level, whatever order they were read in, so equal objects give
    // identical text. A whole double loses its fraction and is written as 2.
    const Case cases[] = {
        {read(R"({"b":1,"a":{"d":2,"c":3}})"), R"({"a":{"c":3,"d":2},"b":1})"},
        {JSONValue(2.0), "2"},
        {JSONValue(0.1), "0.1"},
        {JSONValue(-1e300), "-1e+300"},
        {JSONValue("a/b \"q\""), R"("a/b \"q\"")"},
        {JSONValue(JSONValue::Array{true, nullptr, std::int64_t{-7}}), "[true,null,-7]"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(write(c.value), c.text);
    }
}

// The round trip does not keep the case: 2.0 is written as "2", which reads back as the integer 2,
// and integer and double are never equal. Code that compares a stored value with its source has to
// allow for this.
TEST(JSONValueTests, WholeDoubleComesBackAsAnUnequalInt) {
    JSONValue written(2.0);
    JSONValue readBack = read(write(written));
    EXPECT_EQ(readBack, JSONValue(2));
    EXPECT_NE(readBack, written);
}

TEST(JSONValueTests, NonFiniteNumbersFailTheEncode) {
    for (double number : {std::nan(""), std::numeric_limits<double>::infinity()}) {
        // The bad number sits at index 1 of the array under "list", so the path in the error must
        // read list.1, with array positions counted from zero.
        JSONValue nested(JSONValue::Object{{"list", JSONValue::Array{1, number}}});
        try {
            (void)write(nested);
            // Without this line the test would pass if the encoder returned normally.
            ADD_FAILURE() << "encoded a non-finite number";
        } catch (const Platform::Foundation::EncodingError& error) {
            EXPECT_EQ(error.codingPathText(), "list.1");
        }
    }
}

TEST(JSONValueTests, AccessorsAnswerOnlyForTheirCases) {
    EXPECT_EQ(JSONValue(3.0).intValue(), 3);
    EXPECT_EQ(JSONValue(-2.0).intValue(), -2);
    EXPECT_EQ(JSONValue(2.5).intValue(), std::nullopt);
    EXPECT_EQ(JSONValue(-2.5).intValue(), std::nullopt);
    // This is 2^63, a whole number but one more than the largest 64-bit integer. Converting such a
    // double, a NaN or an infinity to an integer is undefined in C++, so the range has to be
    // checked before the cast.
    EXPECT_EQ(JSONValue(9223372036854775808.0).intValue(), std::nullopt);
    EXPECT_EQ(JSONValue(std::nan("")).intValue(), std::nullopt);
    EXPECT_EQ(JSONValue(std::numeric_limits<double>::infinity()).intValue(), std::nullopt);
    EXPECT_EQ(JSONValue("3").intValue(), std::nullopt);
    // Widening works in this direction too: an integer answers as a double. Booleans and strings
    // are not turned into numbers, nor numbers into booleans or strings.
    EXPECT_EQ(JSONValue(3).doubleValue(), 3.0);
    EXPECT_EQ(JSONValue(true).intValue(), std::nullopt);
    EXPECT_EQ(JSONValue(1).boolValue(), std::nullopt);
    EXPECT_EQ(JSONValue("s").stringValue(), "s");
    EXPECT_EQ(JSONValue(1).stringValue(), std::nullopt);
    EXPECT_EQ(JSONValue(JSONValue::Array{1}).arrayValue(), JSONValue::Array{1});
    EXPECT_EQ(JSONValue(JSONValue::Array{1}).objectValue(), std::nullopt);
}

TEST(JSONValueTests, EqualityAndHashAreStructural) {
    EXPECT_NE(JSONValue(1), JSONValue(1.0));
    EXPECT_EQ(JSONValue(0.0), JSONValue(-0.0));
    // Doubles follow the usual floating-point rules: NaN differs from itself, while 0.0 equals
    // -0.0.
    EXPECT_NE(JSONValue(std::nan("")), JSONValue(std::nan("")));
    EXPECT_NE(JSONValue(JSONValue::Array{1, 2}), JSONValue(JSONValue::Array{2, 1}));
    EXPECT_EQ(read(R"({"a":1,"b":[true]})"), read(R"({"b":[true],"a":1})"));

    std::hash<JSONValue> hash;
    // Equal values must have equal hashes or unordered containers lose them. The two zeros differ
    // in their bits, so hashing the raw bits would break this.
    EXPECT_EQ(hash(JSONValue(0.0)), hash(JSONValue(-0.0)));
    EXPECT_EQ(hash(read(R"({"a":1,"b":2})")), hash(read(R"({"b":2,"a":1})")));
    // These are seven kinds of empty or zero value, and none may equal another. Integer 0 and
    // double 0.0 both stay in the set.
    std::unordered_set<JSONValue> distinct{JSONValue(),
                                           JSONValue(false),
                                           JSONValue(0),
                                           JSONValue(0.0),
                                           JSONValue(""),
                                           JSONValue(JSONValue::Array{}),
                                           JSONValue(JSONValue::Object{})};
    EXPECT_EQ(distinct.size(), 7u);
}

// A small record with one required and one optional field, enough to exercise both kinds of key.
struct Point {
    std::int64_t x = 0;
    std::optional<std::string> label;

    void encode(Platform::Foundation::Encoder& encoder) const {
        auto container = encoder.container();
        container.encode("x", x);
        container.encodeIfPresent("label", label);
    }
    static Point decode(const Platform::Foundation::Decoder& decoder) {
        auto container = decoder.container();
        // A missing "x" throws, while a missing "label" gives nullopt.
        return Point{container.decode<std::int64_t>("x"), container.decodeIfPresent<std::string>("label")};
    }
    friend bool operator==(const Point&, const Point&) = default;
};

TEST(JSONValueTests, ConvertsToAndFromRecords) {
    JSONValue value = JSONValue::encoding(Point{4, "p/q"});
    EXPECT_EQ(value, JSONValue(JSONValue::Object{{"label", "p/q"}, {"x", 4}}));
    EXPECT_EQ(value.decoded<Point>(), (Point{4, "p/q"}));

    EXPECT_EQ(JSONValue(JSONValue::Object{{"x", 2.0}}).decoded<Point>(), (Point{2, std::nullopt}))
        << "a whole double reads as the record's integer";
    try {
        (void)JSONValue(JSONValue::Object{{"label", "l"}}).decoded<Point>();
        // Reached when decoding succeeds without "x", which would otherwise go unnoticed.
        ADD_FAILURE() << "decoded without the required key";
    } catch (const Platform::Foundation::DecodingError& error) {
        EXPECT_EQ(error.kind(), Platform::Foundation::DecodingError::Kind::keyNotFound);
        EXPECT_EQ(error.key(), "x");
    }
}

} // namespace
} // namespace RuvoHarness
