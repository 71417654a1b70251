/*
 * Pins how JSON text maps to value kinds, when two values are equal, and what removing file paths
 * leaves behind. Most tests go through read(), so they depend on the decoder's choice between
 * integer and number as well as on the value type.
 */
#include <AgentAbilitiesCore/Catalog/CapabilityJSON.hpp>

#include <Platform/Foundation/JSONCoding.hpp>

#include <gtest/gtest.h>

#include <string>

using namespace AgentAbilitiesCore;
namespace Foundation = Platform::Foundation;

namespace {

using JSONKind = CapabilityJSON::Kind;

CapabilityJSON read(const std::string& text) {
    return Foundation::JSONDecoder().decode<CapabilityJSON>(text);
}

TEST(CapabilityJSONTests, ReadsEachCaseInTheOrderOfAttempts) {
    struct Case {
        std::string json;
        JSONKind kind;
    };
    // Integers cover the signed 64-bit range. 9223372036854775807 is the largest and stays an
    // integer; one more no longer fits and becomes a number. Quoted digits stay a string.
    const Case cases[] = {
        {"true", JSONKind::boolean},
        {"false", JSONKind::boolean},
        {"1", JSONKind::integer},
        {"-7", JSONKind::integer},
        {"1.5", JSONKind::number},
        {"\"12\"", JSONKind::string},
        {"null", JSONKind::null},
        {"[]", JSONKind::array},
        {"{}", JSONKind::object},
        {"9223372036854775807", JSONKind::integer},
        {"-9223372036854775808", JSONKind::integer},
        {"9223372036854775808", JSONKind::number},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(read(c.json).kind(), c.kind) << c.json;
    }
    // The kind alone would not show lost digits. A double cannot hold this value exactly, so
    // equality proves it was not read through one.
    EXPECT_EQ(read("9223372036854775807"), CapabilityJSON(std::int64_t{9223372036854775807}));
    EXPECT_EQ(read("\"12\""), CapabilityJSON("12"));
    EXPECT_TRUE(read("[]").arrayValue()->empty());
    EXPECT_TRUE(read("{}").objectValue()->empty());
}

TEST(CapabilityJSONTests, IntegersAndNumbersNeverCompareEqual) {
    EXPECT_NE(CapabilityJSON(1), CapabilityJSON(1.0));
    EXPECT_NE(CapabilityJSON(true), CapabilityJSON(1));
    EXPECT_NE(CapabilityJSON("1"), CapabilityJSON(1));
    EXPECT_EQ(CapabilityJSON(1.5), CapabilityJSON(1.5));
    // Member order in an object does not matter for equality, while element order in an array
    // does.
    EXPECT_EQ(read("{\"a\":1,\"b\":[1,2]}"), read("{\"b\":[1,2],\"a\":1}"));
    EXPECT_NE(read("[1,2]"), read("[2,1]"));
}

TEST(CapabilityJSONTests, RemovingFilePathsDropsEveryPathMemberAndNothingElse) {
    // Only the exact key "path" is dropped, together with whatever it holds, even null or another
    // object. "Path", "paths" and "file_path" stay, as do strings whose value is "path". {"path":
    // 1} becomes {}, so its array keeps its length.
    const auto fixture = read(R"({
        "path": "/Users/a",
        "name": "root",
        "items": [
            {"path": "/Users/a/x", "Path": "kept", "paths": ["kept"], "file_path": "kept", "size": 3,
             "rows": [{"path": "/deep", "kind": "path"}, "path", 4]},
            "path",
            [{"path": 1}]
        ],
        "meta": {"path": {"path": "nested"}, "owner": {"path": null, "label": "path"}}
    })");
    const auto expected = read(R"({
        "name": "root",
        "items": [
            {"Path": "kept", "paths": ["kept"], "file_path": "kept", "size": 3,
             "rows": [{"kind": "path"}, "path", 4]},
            "path",
            [{}]
        ],
        "meta": {"owner": {"label": "path"}}
    })");
    EXPECT_EQ(removingFilePaths(fixture), expected);
    // Copies the member, because the object it is found in belongs to a temporary that is gone
    // after this statement.
    const auto items = *removingFilePaths(fixture).objectValue()->find("items");
    EXPECT_EQ(items.arrayValue()->at(1), CapabilityJSON("path"));
    // A value that is neither object nor array comes back unchanged.
    EXPECT_EQ(removingFilePaths(CapabilityJSON("path")), CapabilityJSON("path"));
    EXPECT_EQ(removingFilePaths(CapabilityJSON(2.5)), CapabilityJSON(2.5));
    EXPECT_EQ(removingFilePaths(CapabilityJSON()), CapabilityJSON());
}

} // namespace
