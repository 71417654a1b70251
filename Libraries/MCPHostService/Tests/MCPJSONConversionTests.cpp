/*
 * Checks the conversions between the two JSON value types in both directions. The tests look at
 * kinds, member order and key bytes directly, and compare written text where value equality alone
 * would miss a difference. One shared fixture covers nesting and extreme numbers, and two
 * spellings of one word exercise the key rules.
 */
#include <MCPHostService/MCPJSONConversion.hpp>

#include <Platform/Foundation/JSONWriter.hpp>

#include <gtest/gtest.h>

#include <string>

using namespace MCPHostService;
namespace Foundation = Platform::Foundation;

namespace {

// The same text in two forms: in UTF-8 the composed one takes 5 bytes and the decomposed one 7.
const std::string composedKey = "\u00e9t\u00e9";
const std::string decomposedKey = "e\u0301te\u0301";

/// Objects in arrays in objects, an NFD key, integer 1 beside number 1.0, and every other case.
Foundation::JSONValue nestedFixture() {
    Foundation::JSONObject inner{{decomposedKey, 1}, {"number", 1.0}, {"text", "caf\u00e9"}};
    Foundation::JSONArray list{Foundation::JSONValue(inner), 1, 1.0, nullptr, true, "", Foundation::JSONArray{}};
    // `min` is the smallest 64-bit integer, written as a subtraction because 9223372036854775808
    // does not fit the type. `tiny` is the smallest positive double, which any loss of precision
    // would turn into something else.
    return Foundation::JSONObject{{"z", Foundation::JSONValue(list)},
                                  {"a", Foundation::JSONObject{{"deep", Foundation::JSONArray{inner}}}},
                                  {"empty", Foundation::JSONObject{}},
                                  {"min", std::int64_t{-9223372036854775807 - 1}},
                                  {"tiny", 5e-324}};
}

TEST(MCPJSONConversionTests, NestedDocumentsRoundTripBothWaysUnchanged) {
    const Foundation::JSONValue fixture = nestedFixture();
    const MCPJSONValue converted = mcpJSONValue(fixture);

    const MCPJSONObject& top = *converted.objectValue();
    ASSERT_EQ(top.size(), 5u);
    EXPECT_EQ(top.members()[0].first, "z");
    const MCPJSONValue::Array& list = *top.find("z")->arrayValue();
    ASSERT_EQ(list.size(), 7u);
    EXPECT_EQ(list[1].kind(), MCPJSONValue::Kind::integer);
    EXPECT_EQ(list[2].kind(), MCPJSONValue::Kind::number);
    const MCPJSONObject& inner = *list[0].objectValue();
    EXPECT_EQ(inner.members()[0].first, decomposedKey); // bytes kept, not normalised
    // The lookup uses the composed spelling although the member is held under the decomposed one.
    EXPECT_EQ(*inner.find(composedKey), MCPJSONValue(1));
    EXPECT_EQ(*inner.find("number"), MCPJSONValue(1.0));

    const Foundation::JSONValue back = jsonValue(converted);
    EXPECT_EQ(back, fixture);
    // The writer follows member order and writes bytes as held, so equal texts show both are kept.
    EXPECT_EQ(Foundation::JSONWriter::write(back), Foundation::JSONWriter::write(fixture));

    // The second conversion builds its own arrays and objects, so this equality has to compare
    // contents and cannot stop at shared pointers.
    EXPECT_EQ(mcpJSONValue(back), converted);
    EXPECT_EQ(mcpJSONValue(back).hash(), converted.hash());
}

TEST(MCPJSONConversionTests, FromMCPEveryCaseKeepsItsKind) {
    const MCPJSONValue value(MCPJSONObject{
        {"list", MCPJSONValue::Array{nullptr, false, 7, 7.0, "s", MCPJSONValue::Array{}, MCPJSONObject{}}}});
    const Foundation::JSONValue converted = jsonValue(value);
    // The writer prints 7.0 as 7, so the text cannot tell the two apart and the kinds are checked
    // separately below.
    EXPECT_EQ(Foundation::JSONWriter::write(converted), R"({"list":[null,false,7,7,"s",[],{}]})");
    const auto& list = *converted.objectValue()->find("list")->arrayValue();
    EXPECT_EQ(list[2].kind(), Foundation::JSONValue::Kind::integer);
    EXPECT_EQ(list[3].kind(), Foundation::JSONValue::Kind::number);
    EXPECT_EQ(mcpJSONValue(converted), value);
}

TEST(MCPJSONConversionTests, TheTwoFormsOfOneKeyBecomeOneMember) {
    const Foundation::JSONObject core{{composedKey, 1}, {"b", 2}, {decomposedKey, 3}};
    // The core compares keys by bytes, so both spellings count and it holds three members.
    ASSERT_EQ(core.size(), 3u);
    const MCPJSONObject converted = mcpJSONObject(core);
    ASSERT_EQ(converted.size(), 2u);
    // The third member finds the first by its text and replaces 1 with 3, while the composed key
    // keeps its place ahead of "b".
    EXPECT_EQ(converted.members()[0].first, composedKey);
    EXPECT_EQ(converted.members()[0].second, MCPJSONValue(3));
    EXPECT_EQ(Foundation::JSONWriter::write(Foundation::JSONValue(jsonObject(converted))),
              "{\"" + composedKey + "\":3,\"b\":2}");
}

} // namespace
