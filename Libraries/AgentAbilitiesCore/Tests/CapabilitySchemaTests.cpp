/*
 * Checks how capability schemas are projected to JSON, how parameter values compare and hash, and
 * which arguments the builders refuse. The shared fixture cases feed both the golden-file
 * comparison and a recursive check of number and flag kinds, so a new fixture needs golden text
 * under its file name. The last fixture also serves the schema equality checks, which makes its
 * position matter. The death tests run each bad construction in a child process and look for a
 * message that names the broken rule.
 */
#include "GoldenFiles.hpp"
#include "SchemaFixtures.hpp"

#include <AgentAbilitiesCore/Catalog/CapabilitySchema.hpp>

#include <Platform/Foundation/JSONCoding.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace AgentAbilitiesCore;
namespace Foundation = Platform::Foundation;

namespace {

using GoldenFiles::golden;
using namespace SchemaFixtures;

// Sorted keys make the text independent of the order in which members were added. The line break
// is appended here, so the golden text has to end with it too.
std::string writtenJSON(const CapabilityJSON& value) {
    static const Foundation::JSONEncoder encoder({.prettyPrinted = true, .sortedKeys = true, .escapesSlashes = false});
    return encoder.encode(value) + "\n";
}

TEST(CapabilitySchemaTests, ProjectionsMatchGoldenFiles) {
    for (const auto& c : schemaCases()) {
        EXPECT_EQ(writtenJSON(c.schema().jsonSchema()), golden(c.file)) << c.file;
    }
}

// The golden text cannot tell 1 from 1.0 or true from "true": check the kinds themselves.
void expectKeywordKinds(const CapabilityJSON& schema, const std::string& where) {
    // Keys are matched by name at any depth, also inside a map of properties. A fixture parameter
    // named like one of these keywords would be taken for the keyword and fail, because its value
    // is an object.
    static const std::set<std::string> integers{"minimum",  "maximum",       "minItems",
                                                "maxItems", "minProperties", "maxProperties"};
    // Only the boolean form of additionalProperties passes; a nested schema there would be
    // reported.
    static const std::set<std::string> flags{"uniqueItems", "additionalProperties"};
    if (const auto* object = schema.objectValue()) {
        for (const auto& [key, value] : *object) {
            if (integers.contains(key)) {
                EXPECT_EQ(value.kind(), CapabilityJSON::Kind::integer) << where << "." << key;
            } else if (flags.contains(key)) {
                EXPECT_EQ(value.kind(), CapabilityJSON::Kind::boolean) << where << "." << key;
            }
            // Scalars are visited too and end the recursion, being neither object nor array.
            expectKeywordKinds(value, where + "." + key);
        }
    } else if (const auto* array = schema.arrayValue()) {
        for (const auto& element : *array) {
            // Elements keep the path of their array, so a failure message shows no index.
            expectKeywordKinds(element, where);
        }
    }
}

TEST(CapabilitySchemaTests, NumbersAreIntegersAndFlagsAreBooleans) {
    for (const auto& c : schemaCases()) {
        expectKeywordKinds(c.schema().jsonSchema(), c.file);
    }
}

TEST(CapabilitySchemaTests, RequiredNamesAreSortedByBytes) {
    // The bytes decide: B is 0x42, the underscore 0x5F, a 0x61 and b 0x62. So B comes before the
    // lower-case names, and a_b before ab because 0x5F is less than 0x62. An order that ignores
    // case or follows a locale would fail.
    const CapabilitySchema schema({{"b", CapabilityParameter::string("b")},
                                   {"B", CapabilityParameter::string("B")},
                                   {"a_b", CapabilityParameter::string("a_b")},
                                   {"ab", CapabilityParameter::string("ab")}},
                                  {"b", "ab", "B", "a_b"});
    EXPECT_EQ(*schema.jsonSchema().objectValue()->find("required"),
              CapabilityJSON(Foundation::JSONArray{"B", "a_b", "ab", "b"}));
}

TEST(CapabilitySchemaTests, KindsCompareListsInOrderAndMapsAndSetsAsUnordered) {
    using Range = CapabilityParameter::IntegerRange;
    // Properties and summary are fixed, so two results can differ only in the required set or in
    // maxItems.
    const auto objects = [](std::set<std::string> required, std::int64_t maxItems) {
        return CapabilityParameter::objectArray({{"a", "A"}, {"b", "B"}}, std::move(required), maxItems, "s");
    };
    struct Case {
        std::string name;
        CapabilityParameter a;
        CapabilityParameter b;
        bool equal;
    };
    // Each pair differs in one respect, so a failure points to the field that was ignored. Absent
    // and empty are distinct: free text is not a one-of with no values, and a missing range is not
    // equal to a given one. Summaries compare by canonical equivalence, so an accented letter
    // equals its base letter followed by the combining accent.
    const Case cases[] = {
        {"same allowed list", CapabilityParameter::oneOf({"x", "y"}, "s"), CapabilityParameter::oneOf({"x", "y"}, "s"),
         true},
        {"allowed list reordered", CapabilityParameter::oneOf({"x", "y"}, "s"),
         CapabilityParameter::oneOf({"y", "x"}, "s"), false},
        {"free text and empty list", CapabilityParameter::string("s"), CapabilityParameter::oneOf({}, "s"), false},
        {"summaries differ", CapabilityParameter::string("s"), CapabilityParameter::string("t"), false},
        {"summaries canonically equivalent", CapabilityParameter::string("caf\u00e9"),
         CapabilityParameter::string("cafe\u0301"), true},
        {"ranges differ", CapabilityParameter(Kind::Integer{Range{1, 50}}, "s"),
         CapabilityParameter(Kind::Integer{Range{1, 49}}, "s"), false},
        {"range and none", CapabilityParameter(Kind::Integer{Range{1, 50}}, "s"),
         CapabilityParameter(Kind::Integer{}, "s"), false},
        {"required set built in another order", objects({"a", "b"}, 3), objects({"b", "a"}, 3), true},
        {"required sets differ", objects({"a"}, 3), objects({"b"}, 3), false},
        {"object maxItems differ", objects({"a"}, 3), objects({"a"}, 4), false},
        {"string and one-of arrays", CapabilityParameter::stringArray(1, 1, "s"),
         CapabilityParameter::oneOfArray({"x"}, "s"), false},
        {"member kinds differ", CapabilityParameter::oneKeyObject({{"m", CapabilityParameter::string("m")}}, "s"),
         CapabilityParameter::oneKeyObject({{"m", CapabilityParameter(Kind::Boolean{}, "m")}}, "s"), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << c.name;
        // Only equal pairs must share a hash; unequal ones may collide. For the canonically
        // equivalent summaries this means that hashing the raw bytes is not enough.
        if (c.equal) {
            EXPECT_EQ(std::hash<CapabilityParameter>{}(c.a), std::hash<CapabilityParameter>{}(c.b)) << c.name;
        }
    }

    const auto schema = schemaCases().back().schema();
    EXPECT_EQ(schema, schemaCases().back().schema());
    EXPECT_EQ(std::hash<CapabilitySchema>{}(schema), std::hash<CapabilitySchema>{}(schemaCases().back().schema()));
    // The parameters are the same, so the required names alone make the difference. The last
    // fixture must therefore have a scan_id parameter and must not require exactly that one name.
    EXPECT_NE(schema, CapabilitySchema(schema.parameters(), {"scan_id"}));
}

TEST(CapabilitySchemaDeathTests, ViolatedPreconditionsStopTheProcess) {
    // In this style the child process starts the test program afresh instead of continuing from a
    // fork, which matters when other threads are running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        std::string name;
        std::function<void()> build;
        // Matched as a regular expression found anywhere in the child's error output, so a part of
        // the message is enough.
        std::string message;
    };
    const Case cases[] = {
        {"negative minItems", [] { (void)CapabilityParameter::stringArray(-1, 3, "s"); }, "stringArray"},
        {"minItems above maxItems", [] { (void)CapabilityParameter::stringArray(4, 3, "s"); }, "stringArray"},
        {"empty one-of array", [] { (void)CapabilityParameter::oneOfArray({}, "s"); }, "oneOfArray"},
        {"required name not a property",
         [] {
             (void)CapabilityParameter::objectArray({{"a", "A"}}, {"b"}, 3, "s");
         },
         "required property \"b\""},
        {"negative object maxItems",
         [] {
             (void)CapabilityParameter::objectArray({{"a", "A"}}, {"a"}, -1, "s");
         },
         "maxItems"},
        {"empty one-key object", [] { (void)CapabilityParameter::oneKeyObject({}, "s"); }, "oneKeyObject"},
        {"required name not a parameter",
         [] {
             (void)CapabilitySchema({{"a", CapabilityParameter::string("a")}}, {"a", "z"});
         },
         "required name \"z\""},
    };
    for (const auto& c : cases) {
        EXPECT_DEATH(c.build(), c.message) << c.name;
    }
    // The edges of the rules are allowed.
    EXPECT_EQ(CapabilityParameter::stringArray(0, 0, "s").kind(), Kind(Kind::StringArray{0, 0}));
    // An empty required set fits an empty property map, and 0 is the lowest maxItems accepted,
    // while -1 above stops the process.
    EXPECT_EQ(CapabilityParameter::objectArray({}, {}, 0, "s").kind(), Kind(Kind::ObjectArray{{}, {}, 0}));
}

} // namespace
