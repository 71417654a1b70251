/*
 * Checks how invocations, callers and progress values are decoded from JSON and encoded again, and
 * how the typed argument getters treat values of another shape. The decoding tests compare error
 * kind and location as well as success, because the order in which keys are read decides which
 * error a caller sees. decodedAs() is the common entry point, and decoding errors leave it as
 * exceptions that the tests catch or expect.
 */
#include "ResultDocumentFixtures.hpp"

#include <AgentAbilitiesCore/Testing/CapabilityArgumentsAccess.hpp>

#include <AgentAbilitiesCore/Catalog/CapabilityInputValidator.hpp>
#include <AgentAbilitiesCore/Catalog/CapabilityInvocation.hpp>

#include <Platform/Foundation/DecodingError.hpp>
#include <Platform/Foundation/JSONCoding.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using namespace AgentAbilitiesCore;
namespace Foundation = Platform::Foundation;

namespace {

template <typename T> T decodedAs(const std::string& text) {
    return Foundation::JSONDecoder().decode<T>(text);
}

TEST(CapabilityInvocationTests, GoldenRoundTrips) {
    const auto text = ResultDocumentFixtures::goldenDocument("CapabilityInvocation.json");
    const auto invocation = decodedAs<CapabilityInvocation>(text);
    EXPECT_EQ(invocation.requestID.uuidString(), "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    EXPECT_EQ(invocation.id.rawValue(), "browse_scan");
    EXPECT_EQ(invocation.caller, CapabilityCaller::rSkill);
    EXPECT_EQ(invocation.arguments.at("limit").kind(), CapabilityJSON::Kind::integer);
    // Compares the exact text, so key order, spacing and number format must all match the golden
    // file.
    EXPECT_EQ(Foundation::JSONEncoder().encode(invocation), text);

    auto changed = invocation;
    // Replaces the integer with a double. The two kinds never compare equal, so the invocation
    // differs even if the numeric value is the same.
    changed.arguments["limit"] = CapabilityJSON(10.0);
    EXPECT_NE(changed, invocation);
    // Hashes two separately decoded objects, which shows that the hash depends on content and not
    // on identity.
    EXPECT_EQ(std::hash<CapabilityInvocation>{}(decodedAs<CapabilityInvocation>(text)),
              std::hash<CapabilityInvocation>{}(invocation));
}

TEST(CapabilityInvocationTests, TheFirstBadKeyDecides) {
    // A bare member without braces, so that rows can put it in front of their other members.
    const std::string uuid = R"("requestID":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F")";
    struct Case {
        std::string json;
        Foundation::DecodingError::Kind kind;
        std::string key;
    };
    using K = Foundation::DecodingError::Kind;
    // The rows fix the reading order as requestID, id, arguments, caller. In the second row all
    // four are bad and requestID is reported; each of the next two repairs the key reported before
    // it, which moves the error on to id and then to arguments. The last row shows that a missing
    // id is reported as keyNotFound.
    const Case cases[] = {
        {"{" + uuid + R"(,"id":"get_status","arguments":{}})", K::keyNotFound, "caller"},
        {R"({"requestID":"nope","id":"X","arguments":[],"caller":{}})", K::dataCorrupted, "requestID"},
        {"{" + uuid + R"(,"id":"X","arguments":[],"caller":{}})", K::dataCorrupted, "id"},
        {"{" + uuid + R"(,"id":"get_status","arguments":[],"caller":{}})", K::typeMismatch, "arguments"},
        {"{" + uuid + R"(,"arguments":{},"caller":{"rSkill":{}}})", K::keyNotFound, "id"},
    };
    for (const auto& c : cases) {
        try {
            (void)decodedAs<CapabilityInvocation>(c.json);
            // Reached only when decoding did not throw; without it a row that wrongly decodes
            // would pass unnoticed.
            ADD_FAILURE() << c.json;
        } catch (const Foundation::DecodingError& error) {
            EXPECT_EQ(error.kind(), c.kind) << c.json;
            // For a missing key the name is taken from key(); for the other kinds the coding path
            // leads to the bad value.
            const auto where =
                error.kind() == Foundation::DecodingError::Kind::keyNotFound ? error.key() : error.codingPathText();
            EXPECT_EQ(where, c.key) << error.description();
        }
    }
}

TEST(CapabilityCallerTests, OneCaseKeyHoldingAnObject) {
    struct Case {
        std::string json;
        std::optional<CapabilityCaller> caller;
        std::string error;
        // Errors about the number of keys are located at the caller itself, so only the row whose
        // key holds a non-object overrides this.
        std::string path = "caller";
    };
    const std::string keyCount = "Invalid number of keys found, expected one.";
    // Only recognised case names are counted. An extra "other" is ignored, {"assistant":{}}
    // therefore counts as zero keys, and two recognised names are too many. The value must be an
    // object, but its content is not looked at: {"anything":[1]} is accepted.
    const Case cases[] = {
        {R"({"inAppAssistant":{}})", CapabilityCaller::inAppAssistant, ""},
        {R"({"rSkill":{"anything":[1]}})", CapabilityCaller::rSkill, ""},
        {R"({"inAppAssistant":{},"other":1})", CapabilityCaller::inAppAssistant, ""},
        {"{}", std::nullopt, keyCount},
        {R"({"assistant":{}})", std::nullopt, keyCount},
        {R"({"inAppAssistant":{},"rSkill":{}})", std::nullopt, keyCount},
        {R"({"inAppAssistant":true})", std::nullopt, "Expected to decode", "caller.inAppAssistant"},
    };
    for (const auto& c : cases) {
        // The wrapping object gives the coding path its first component, "caller".
        const std::string json = R"({"caller":)" + c.json + "}";
        try {
            const auto caller = decodedAs<std::map<std::string, CapabilityCaller>>(json).at("caller");
            // Also covers rows that should fail: their expected caller is empty, and an empty
            // optional never equals a decoded value.
            EXPECT_EQ(caller, c.caller) << c.json;
        } catch (const Foundation::DecodingError& error) {
            EXPECT_FALSE(c.caller) << c.json;
            EXPECT_EQ(error.kind(), Foundation::DecodingError::Kind::typeMismatch) << c.json;
            EXPECT_EQ(error.codingPathText(), c.path) << c.json;
            // Compares just the leading part, so a row may give the start of a longer message.
            EXPECT_EQ(error.debugDescription().substr(0, c.error.size()), c.error) << c.json;
        }
    }
    EXPECT_EQ(Foundation::JSONEncoder().encode(CapabilityCaller::inAppAssistant), R"({"inAppAssistant":{}})");
}

TEST(CapabilityProgressTests, ClampsButDecodesAsWritten) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Values are limited to 0 through 1: -0.5 becomes 0, 1.5 becomes 1, and 0.25 is kept.
    const std::pair<double, double> clamps[] = {{-0.5, 0}, {-0.0, 0}, {0.25, 0.25}, {1.0, 1}, {1.5, 1}};
    for (const auto& [given, stored] : clamps) {
        const CapabilityProgress progress(given);
        EXPECT_EQ(progress.fraction(), stored) << given;
        // -0.0 == 0 is true, so the equality check above cannot tell the zeros apart; the sign bit
        // can.
        EXPECT_FALSE(std::signbit(progress.fraction())) << given;
    }
    EXPECT_TRUE(std::isnan(CapabilityProgress(nan).fraction()));
    // NaN is unequal to itself, so two progress values built from it differ too.
    EXPECT_NE(CapabilityProgress(nan), CapabilityProgress(nan));

    // The limits belong to the constructor. Decoding keeps 1.5 as written, so code that reads a
    // decoded fraction cannot assume it is at most 1.
    const auto wide = decodedAs<CapabilityProgress>(R"({"fraction":1.5})");
    EXPECT_EQ(wide.fraction(), 1.5);
    EXPECT_EQ(wide.stage(), std::nullopt);
    // A null stage reads the same as an absent one, whereas a missing fraction throws.
    EXPECT_EQ(decodedAs<CapabilityProgress>(R"({"fraction":0.5,"stage":null})").stage(), std::nullopt);
    EXPECT_EQ(decodedAs<CapabilityProgress>(R"({"fraction":0.5,"stage":"Sizing"})").stage(), "Sizing");
    EXPECT_THROW((void)decodedAs<CapabilityProgress>(R"({"stage":"Sizing"})"), Foundation::DecodingError);
    EXPECT_EQ(Foundation::JSONEncoder().encode(CapabilityProgress(0.5)), R"({"fraction":0.5})");
    // A whole fraction is written as 1, not 1.0, and the stage member appears only when there is a
    // stage.
    EXPECT_EQ(Foundation::JSONEncoder().encode(CapabilityProgress(1, "Done")), R"({"fraction":1,"stage":"Done"})");

    const auto negativeZero = decodedAs<CapabilityProgress>(R"({"fraction":-0.0})");
    EXPECT_EQ(negativeZero, CapabilityProgress(0));
    // Equal values must have equal hashes. Decoding can leave a negative zero here, which equals
    // zero but has different bits, so a hash of the raw bits would break this.
    EXPECT_EQ(std::hash<CapabilityProgress>{}(negativeZero), std::hash<CapabilityProgress>{}(CapabilityProgress(0)));
    EXPECT_NE(CapabilityProgress(0.5, "a"), CapabilityProgress(0.5));
}

TEST(CapabilityArgumentsTests, GettersGiveNothingForAnotherShape) {
    // The reader takes 10.0 as an integer; a double stored by a caller stays one.
    auto values = decodedAs<CapabilityArgumentMap>(R"({
        "int": 10, "digits": "10", "null": null, "flag": true,
        "two": ["b", "a"], "empty": [], "mixed": ["a", 1], "single": "a",
        "objs": [{"k": "v"}], "badObjs": [{"k": "v", "n": 1}], "notObj": ["a"], "obj": {"k": 1}
    })");
    values["whole"] = CapabilityJSON(10.0);
    // The map is moved from here, so values must not be read after this point.
    const auto arguments = CapabilityArgumentsAccess::make(std::move(values));
    using Strings = std::vector<std::string>;
    using Maps = std::vector<std::map<std::string, std::string>>;
    EXPECT_EQ(arguments.integer("int"), 10);
    EXPECT_EQ(arguments.string("digits"), "10");
    EXPECT_EQ(arguments.boolean("flag"), true);
    EXPECT_EQ(arguments.strings("two"), (Strings{"b", "a"}));
    EXPECT_EQ(arguments.strings("empty"), Strings{});
    EXPECT_EQ(arguments.objects("objs"), (Maps{{{"k", "v"}}}));
    // An empty array has no element of the wrong type, so it satisfies both strings() and
    // objects().
    EXPECT_EQ(arguments.objects("empty"), Maps{});
    EXPECT_EQ(arguments.object("obj")->size(), 1U);

    struct Case {
        const char* getter;
        const char* name;
        bool gives;
    };
    // Nothing is converted: "10" is not parsed as an integer, and 10.0 stored as a double is not
    // narrowed to one. One bad element rejects the whole array, so "mixed" gives nothing rather
    // than just "a". objects() needs string members, which is why "n": 1 spoils "badObjs".
    const Case cases[] = {
        {"integer", "whole", false},  {"integer", "digits", false},  {"integer", "missing", false},
        {"string", "int", false},     {"boolean", "int", false},     {"strings", "mixed", false},
        {"strings", "single", false}, {"objects", "badObjs", false}, {"objects", "notObj", false},
        {"object", "two", false},
    };
    // A name that matches no branch falls through to object(), so a misspelt getter in a row would
    // test that one instead.
    const auto gives = [&](const std::string& getter, const char* name) {
        if (getter == "integer")
            return arguments.integer(name).has_value();
        if (getter == "string")
            return arguments.string(name).has_value();
        if (getter == "boolean")
            return arguments.boolean(name).has_value();
        if (getter == "strings")
            return arguments.strings(name).has_value();
        if (getter == "objects")
            return arguments.objects(name).has_value();
        return arguments.object(name).has_value();
    };
    for (const auto& c : cases) {
        EXPECT_EQ(gives(c.getter, c.name), c.gives) << c.getter << " " << c.name;
    }
    for (const auto* getter : {"integer", "string", "boolean", "strings", "objects", "object"}) {
        // A stored null gives the same empty answer as a missing name, whichever getter is used.
        EXPECT_FALSE(gives(getter, "null")) << getter;
    }
}

} // namespace
