/*
 * Feeds argument maps to the validator and checks either the "field: reason" text of the broken
 * rule it reports or the values it accepts. A shared static schema supplies the parameters, and
 * outcome() flattens a result into one string that table rows can compare. Several rows break more
 * than one rule at once, so the order of the validator's checks is part of what is pinned. The
 * last test uses golden schemas instead and compares acceptance alone.
 */
#include "ResultDocumentFixtures.hpp"
#include "SchemaFixtures.hpp"

#include <AgentAbilitiesCore/Catalog/CapabilityInputValidator.hpp>

#include <Platform/Foundation/JSONCoding.hpp>

#include <Platform/Foundation/JSONWriter.hpp>

#include <gtest/gtest.h>

#include <algorithm>

#include <string>

using namespace AgentAbilitiesCore;
namespace Foundation = Platform::Foundation;

namespace {

using Param = CapabilityParameter;
using K = CapabilityParameter::Kind;

CapabilityArgumentMap arguments(const std::string& json) {
    return Foundation::JSONDecoder().decode<CapabilityArgumentMap>(json);
}

/// One parameter of each kind; "mode" and "filter.kind" have allowed lists.
const CapabilitySchema& schema() {
    // Built on the first call and then shared by reference. "id" is the sole required name, so a
    // test aimed at another parameter has to supply it. Allowed values are reported as declared
    // here: "cats" gives "b, a", not "a, b".
    static const CapabilitySchema value(
        {
            {"mode", Param::oneOf({"junk", "all"}, "")},
            {"name", Param::string("")},
            {"limit", Param(K::Integer{Param::IntegerRange{-5, 50}}, "")},
            {"flag", Param(K::Boolean{}, "")},
            {"tags", Param::stringArray(1, 3, "")},
            {"rows", Param::objectArray({{"x", ""}, {"y", ""}, {"z", ""}}, {"y", "z"}, 2, "")},
            {"cats", Param::oneOfArray({"b", "a"}, "")},
            {"filter", Param::oneKeyObject({{"kind", Param::oneOf({"junk", "all"}, "")},
                                            {"on", Param(K::Boolean{}, "")},
                                            {"deep", Param::oneKeyObject({{"n", Param(K::Integer{}, "")}}, "")}},
                                           "")},
            {"id", Param::string("")},
        },
        {"id"});
    return value;
}

std::string outcome(const CapabilityArgumentMap& given, const CapabilitySchema& against = schema()) {
    const auto result = CapabilityInputValidator().validate(given, against);
    if (result) {
        return "ok";
    }
    // std::get throws std::bad_variant_access for any other kind of failure, so such a result
    // fails the test instead of being turned into text.
    const auto& invalid = std::get<CapabilityFailure::InvalidInput>(result.error().value());
    return invalid.field + ": " + invalid.reason;
}

TEST(CapabilityInputValidatorTests, OneReasonPerRule) {
    struct Case {
        std::string json; // merged with "id":"s"
        std::string expected;
    };
    const Case cases[] = {
        {R"({})", "ok"},
        {R"({"mode":1})", "mode: must be a string"},
        {R"({"mode":"JUNK"})", "mode: must be one of: junk, all"},
        {R"({"limit":"3"})", "limit: must be an integer"},
        {R"({"limit":1.5})", "limit: must be an integer"},
        {R"({"limit":51})", "limit: must be between -5 and 50"},
        {R"({"limit":-6})", "limit: must be between -5 and 50"},
        {R"({"limit":-5,"flag":false})", "ok"},
        {R"({"flag":"true"})", "flag: must be a boolean"},
        {R"({"tags":"a"})", "tags: must be an array of strings"},
        {R"({"tags":[]})", "tags: must hold 1\u20133 items"},
        {R"({"tags":[1,2,3,4]})", "tags: must hold 1\u20133 items"},
        {R"({"tags":["a",1]})", "tags: items must be strings"},
        {R"({"tags":["a","a"]})", "tags: items must not repeat"},
        {R"({"rows":{}})", "rows: must be an array of objects"},
        {R"({"rows":[]})", "ok"},
        {R"({"rows":[1,2,3]})", "rows: must hold at most 2 items"},
        {R"({"rows":[1]})", "rows: items must be objects"},
        {R"({"rows":[{"w":1,"v":"a"}]})", "rows: items must not have v"},
        {R"({"rows":[{"x":"1"}]})", "rows: every item needs y"},
        {R"({"rows":[{"y":"1","z":2}]})", "rows: item members must be strings"},
        {R"({"rows":[{"y":"1","z":"2"},{"y":"1","z":"2"}]})", "rows: items must not repeat"},
        {R"({"rows":[{"y":"1","z":"2"},{"q":"1"}]})", "rows: items must not have q"},
        {R"({"rows":[{"y":"1","z":"2"},{"z":"2","y":"1"}]})", "rows: items must not repeat"},
        {R"({"cats":"a"})", "cats: must be an array of strings"},
        {R"({"cats":[]})", "cats: must hold at least 1 item"},
        {R"({"cats":["a",1]})", "cats: items must be strings"},
        {R"({"cats":["a","c","d"]})", "cats: c is not one of: b, a"},
        {R"({"cats":["a","a"]})", "cats: items must not repeat"},
        {R"({"filter":[]})", "filter: must be an object"},
        {R"({"filter":{}})", "filter: must hold exactly 1 member"},
        {R"({"filter":{"on":true,"kind":"all"}})", "filter: must hold exactly 1 member"},
        {R"({"filter":{"size":1}})", "filter: size is not one of: deep, kind, on"},
        {R"({"filter":{"kind":"other"}})", "filter: kind must be one of: junk, all"},
        {R"({"filter":{"kind":"\"junk\""}})", "filter: kind must be one of: junk, all"},
        {R"({"filter":{"on":null}})", "filter: on must be a boolean"},
        {R"({"filter":{"deep":{"n":"1"}}})", "filter: deep n must be an integer"},
        {R"({"filter":{"deep":{"n":1}}})", "ok"},
        {R"({"name":null})", "name: must be a string"},
    };
    for (const auto& c : cases) {
        auto given = arguments(c.json);
        // Missing required names are reported before bad values, so without this entry even
        // {"mode":1} would give "id: required".
        given.emplace("id", CapabilityJSON("s"));
        EXPECT_EQ(outcome(given), c.expected) << c.json;
    }
}

TEST(CapabilityInputValidatorTests, UnknownThenRequiredThenValuesInNameOrder) {
    struct Case {
        std::string json;
        std::string expected;
    };
    // The first row has two unknown names, a bad "mode" and no "id", yet reports beta: unknown
    // names come first, and the smaller name wins over the order in the text. Null counts as
    // absent for a required name. In the fourth row flag, mode and tags are bad, and flag sorts
    // first.
    const Case cases[] = {
        {R"({"zeta":1,"beta":2,"mode":3})", "beta: unknown parameter"},
        {R"({"limit":"x"})", "id: required"},
        {R"({"id":null})", "id: required"},
        {R"({"id":"s","tags":[],"flag":1,"mode":2})", "flag: must be a boolean"},
        {R"({"id":1})", "id: must be a string"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(outcome(arguments(c.json)), c.expected) << c.json;
    }
    EXPECT_EQ(outcome({}, CapabilitySchema::empty), "ok");
    // A null value does not excuse an unknown name, although it makes a required one count as
    // missing.
    EXPECT_EQ(outcome(arguments(R"({"a":null})"), CapabilitySchema::empty), "a: unknown parameter");
}

TEST(CapabilityInputValidatorTests, UnwrapsQuotedEnumeratedStringsOnly) {
    struct Case {
        std::string value;
        std::string expected;
        std::string stored;
    };
    // At most one outer pair of quotes comes off. Two pairs leave junk still quoted, which is not
    // an allowed value, and a lone opening quote is not a pair.
    const Case cases[] = {
        {"\"junk\"", "ok", "junk"},
        {"junk", "ok", "junk"},
        {"\"other\"", "mode: must be one of: junk, all", ""},
        {"\"\"", "mode: must be one of: junk, all", ""},
        {"\"junk", "mode: must be one of: junk, all", ""},
        {"\"\"junk\"\"", "mode: must be one of: junk, all", ""},
    };
    for (const auto& c : cases) {
        CapabilityArgumentMap given{{"id", "s"}, {"mode", CapabilityJSON(c.value)}};
        EXPECT_EQ(outcome(given), c.expected) << c.value;
        if (c.expected == "ok") {
            // Acceptance alone would not show the unwrapping, so the returned arguments are read
            // too.
            EXPECT_EQ(CapabilityInputValidator().validate(given, schema())->string("mode"), c.stored) << c.value;
        }
    }
    // Free text keeps its quotes, and so do names that are not enumerated strings.
    const CapabilityArgumentMap quotedName{{"id", "\"s\""}, {"name", "\"junk\""}};
    // Comparing the whole map also shows that no entries are added for parameters left out.
    EXPECT_EQ(CapabilityInputValidator().validate(quotedName, schema())->values(), quotedName);
}

// The rows python3-jsonschema also judges (check_validator_agreement.py), against the golden schemas.
TEST(CapabilityInputValidatorTests, AgreesWithTheAgreementRows) {
    const auto rows = Foundation::JSONDecoder().decode<Foundation::JSONArray>(
        ResultDocumentFixtures::goldenDocument("ValidatorAgreement.json"));
    // An empty list would skip the loop and let the test pass without checking a row.
    ASSERT_FALSE(rows.empty());
    for (const auto& row : rows) {
        // Each row must be an object with "schema", "arguments" and "valid", because the lookups
        // below are dereferenced directly.
        const auto& fields = *row.objectValue();
        const auto& file = *fields.find("schema")->stringValue();
        const auto found = std::ranges::find(SchemaFixtures::schemaCases(), file, &SchemaFixtures::SchemaCase::file);
        // Has to be fatal, since found is dereferenced below and a misspelt file name would leave
        // it at end().
        ASSERT_NE(found, SchemaFixtures::schemaCases().end()) << file;
        CapabilityArgumentMap given;
        for (const auto& [name, value] : *fields.find("arguments")->objectValue()) {
            given.emplace(name, value);
        }
        const bool valid = CapabilityInputValidator().validate(given, found->schema()).has_value();
        EXPECT_EQ(valid, *fields.find("valid")->boolValue()) << file << " " << Foundation::JSONWriter::write(row);
    }
}

} // namespace
