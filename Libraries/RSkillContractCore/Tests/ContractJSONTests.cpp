/*
 * Pins how contract JSON is read, looked up, compared and written. The tests build the same
 * JSONValue from text and directly from C++ values, so parsing, equality and hashing are checked
 * against one another. The last test reads the coder options as well as the written text, because
 * encoder and decoder must agree on how dates are coded.
 */
#include <RSkillContractCore/JSONValue.hpp>
#include <RSkillContractCore/RSkillContractCoding.hpp>

#include <Platform/Foundation/JSONCoding.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using namespace RSkillContractCore;
namespace Foundation = Platform::Foundation;

namespace {

using Kind = JSONValue::Kind;

TEST(ContractJSONTests, ReadsEachCase) {
    struct Case {
        std::string json;
        Kind kind;
        JSONValue value;
    };
    // The last two rows straddle the integer limit: 2^63 - 1 stays an integer, while 2^63 no
    // longer fits in std::int64_t and is read as a double, which holds this power of two exactly.
    const Case cases[] = {
        {"42", Kind::integer, JSONValue(42)},
        {"4.5", Kind::number, JSONValue(4.5)},
        {"true", Kind::boolean, JSONValue(true)},
        {"\"x\"", Kind::string, JSONValue("x")},
        {"null", Kind::null, JSONValue()},
        {"[]", Kind::array, JSONValue(Foundation::JSONArray{})},
        {"{}", Kind::object, JSONValue(Foundation::JSONObject{})},
        {"9223372036854775807", Kind::integer, JSONValue(std::numeric_limits<std::int64_t>::max())},
        {"9223372036854775808", Kind::number, JSONValue(9223372036854775808.0)},
    };
    for (const auto& c : cases) {
        const auto value = decodeJSONValue(c.json);
        EXPECT_EQ(value.kind(), c.kind) << c.json;
        EXPECT_EQ(value, c.value) << c.json;
        EXPECT_EQ(RSkillContractCoding::makeDecoder().decode<JSONValue>(c.json), c.value) << c.json;
    }
    EXPECT_THROW((void)decodeJSONValue("{\"a\":"), Foundation::DecodingError);
}

TEST(ContractJSONTests, KeyLookup) {
    const auto object = decodeJSONValue(R"({"a":null,"b":[1]})");
    // A key that holds null gives a pointer to a null value and an absent key gives nullptr, so a
    // caller can tell the two apart.
    ASSERT_NE(subscript(object, "a"), nullptr);
    EXPECT_TRUE(subscript(object, "a")->isNull());
    EXPECT_EQ(*subscript(object, "b"), decodeJSONValue("[1]"));
    EXPECT_EQ(subscript(object, "c"), nullptr);
    // A value that is not an object answers nullptr instead of throwing, even when the array or
    // string holds the very text asked for.
    EXPECT_EQ(subscript(decodeJSONValue(R"(["a"])"), "a"), nullptr);
    EXPECT_EQ(subscript(decodeJSONValue("{}"), "a"), nullptr);
    EXPECT_EQ(subscript(JSONValue("a"), "a"), nullptr);
}

TEST(ContractJSONTests, EqualityAndHash) {
    const JSONValue ab(Foundation::JSONObject{{"a", 1}, {"b", JSONValue(Foundation::JSONArray{"x", 2.5})}});
    const JSONValue ba(Foundation::JSONObject{{"b", JSONValue(Foundation::JSONArray{"x", 2.5})}, {"a", 1}});
    EXPECT_EQ(ab, ba);
    EXPECT_EQ(std::hash<JSONValue>{}(ab), std::hash<JSONValue>{}(ba));

    const JSONValue nan(std::numeric_limits<double>::quiet_NaN());
    EXPECT_NE(nan, nan);
    // The two zeros compare equal, so they must also hash alike although their bits differ.
    EXPECT_EQ(JSONValue(-0.0), JSONValue(0.0));
    EXPECT_EQ(std::hash<JSONValue>{}(JSONValue(-0.0)), std::hash<JSONValue>{}(JSONValue(0.0)));
    // Equality takes the kind into account: the integer 1 is not the number 1.0.
    EXPECT_NE(JSONValue(1), JSONValue(1.0));
    EXPECT_NE(decodeJSONValue("[1,2]"), decodeJSONValue("[2,1]"));
}

TEST(ContractJSONTests, ContractCodersSortKeysAndLeaveSlashesBare) {
    const JSONValue value(Foundation::JSONObject{{"b", 1}, {"a", "x/y"}});
    EXPECT_EQ(RSkillContractCoding::makeEncoder().encode(value), R"({"a":"x/y","b":1})");
    const JSONValue nested(Foundation::JSONObject{{"z", JSONValue(Foundation::JSONObject{{"d", 1}, {"c", 2}})}});
    EXPECT_EQ(RSkillContractCoding::makeEncoder().encode(nested), R"({"z":{"c":2,"d":1}})");
    const auto encoder = RSkillContractCoding::makeEncoder();
    const auto& options = encoder.options();
    EXPECT_FALSE(options.prettyPrinted);
    EXPECT_EQ(options.dateCodingStrategy, Foundation::DateCodingStrategy::secondsSinceReferenceDate);
    EXPECT_EQ(RSkillContractCoding::makeDecoder().options().dateCodingStrategy,
              Foundation::DateCodingStrategy::secondsSinceReferenceDate);
}

} // namespace
