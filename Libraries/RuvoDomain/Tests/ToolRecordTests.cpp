/*
 * Checks the JSON forms, equality, hashing and reading errors of tool parameters, calls, results,
 * progress, replies and turn failure reasons. Values are compared with exact JSON text through the
 * shared coding helpers, and tables of malformed JSON state the expected error kind and the path
 * where it arises. Parameters come first because calls and results contain them, and calls and
 * results in turn appear inside progress and reply records. The enum-like types share one layout:
 * an object whose single known key names the case and whose value holds the payload.
 */
#include <RuvoDomain/Turn/HelperTools.hpp>
#include <RuvoDomain/Turn/ToolCall.hpp>
#include <RuvoDomain/Turn/ToolCallExecutionState.hpp>
#include <RuvoDomain/Turn/ToolCallProgress.hpp>
#include <RuvoDomain/Turn/ToolCallReply.hpp>
#include <RuvoDomain/Turn/ToolCallResult.hpp>
#include <RuvoDomain/Turn/ToolCallResultReply.hpp>
#include <RuvoDomain/Turn/ToolParameterValue.hpp>
#include <RuvoDomain/Turn/TurnFailureReason.hpp>

#include "CodingTestSupport.hpp"

#include <Platform/Core/Error.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace RuvoDomain;
using namespace RuvoDomain::Testing;
namespace Foundation = Platform::Foundation;

namespace {

using Value = ToolParameterValue;
using CallID = Phantom<ToolCall, std::string>;

// Fixes the payload type at std::int64_t, so that a literal such as 20 is converted here and plays
// no part in the choice between Value's constructors.
Value integer(std::int64_t v) {
    return Value(v);
}
// Builds the string first, because a char pointer converts to bool more readily than to a string
// in overload resolution.
Value text(const char* v) {
    return Value(std::string(v));
}
// Precondition: the text must parse, as the result is dereferenced without a check.
Foundation::URL toolURL(const char* text) {
    return *Foundation::URL::parse(text);
}

// Builds a fresh record on each use, so two results are equal by content and not by identity. The
// default parameters hold one integer, limit = 20.
ToolCall sampleCall(ToolParameters parameters = {{"limit", integer(20)}}) {
    return ToolCall(CallID("toolu_01"), RuvoToolID("chat", "scan_junk"), std::move(parameters));
}

TEST(ToolParameterValue, WritesEachCaseUnderItsName) {
    struct Case {
        Value value;
        std::string json;
    };
    // The key names the case and the payload sits under "_0". That key is what keeps 3.0f a float
    // although it is written as 3. 0.1f is written as 0.1, not as the longer digits it has once
    // widened to double. Nested arrays repeat the layout for their elements, down to an empty
    // inner array.
    const Case cases[] = {
        {Value(2.5f), R"({"float":{"_0":2.5}})"},
        {Value(0.1f), R"({"float":{"_0":0.1}})"},
        {Value(3.0f), R"({"float":{"_0":3}})"},
        {integer(42), R"({"int":{"_0":42}})"},
        {integer(std::numeric_limits<std::int64_t>::min()), R"({"int":{"_0":-9223372036854775808}})"},
        {Value(true), R"({"bool":{"_0":true}})"},
        {text("a/b"), R"({"string":{"_0":"a/b"}})"},
        {Value(toolURL("file:///tmp/a%20b.txt")), R"({"url":{"_0":"file:///tmp/a%20b.txt"}})"},
        {Value(Foundation::Date(86400.5)), R"({"date":{"_0":86400.5}})"},
        {Value(Value::Array{integer(1), Value(false)}), R"({"array":{"_0":[{"int":{"_0":1}},{"bool":{"_0":false}}]}})"},
        {Value(Value::Array{Value(Value::Array{})}), R"({"array":{"_0":[{"array":{"_0":[]}}]}})"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(expectRoundTrip(c.value), c.json);
    }
}

TEST(ToolParameterValue, ReadsNumbersByTheCaseRules) {
    EXPECT_EQ(decoded<Value>(R"({"float":{"_0":3}})"), Value(3.0f));
    // An unknown key beside a known one is ignored; what counts is that exactly one known case is
    // present.
    EXPECT_EQ(decoded<Value>(R"({"int":{"_0":1},"other":{"_0":true}})"), integer(1));
    // A number written with a decimal point still reads as an integer when its fraction is zero;
    // 1.5 in the table below does not.
    EXPECT_EQ(decoded<Value>(R"({"int":{"_0":3.0}})"), integer(3));
    // Wrong JSON types, such as true for a float, give typeMismatch, while a fitting type with an
    // impossible value gives dataCorrupted: 9223372036854775808 is one above the 64-bit maximum,
    // and 1e39 exceeds the float range. An empty path means the error belongs to the outer object,
    // as when no case or two cases are found. In "array._0.1" the 1 is the zero-based index of the
    // second element.
    const DecodingCase cases[] = {
        {"no case", "{}", Kind::typeMismatch, "", invalidNumberOfKeys},
        {"two cases", R"({"int":{"_0":1},"bool":{"_0":true}})", Kind::typeMismatch, "", invalidNumberOfKeys},
        {"case in other letter case", R"({"Int":{"_0":1}})", Kind::typeMismatch, "", invalidNumberOfKeys},
        {"missing payload", R"({"string":{}})", Kind::keyNotFound, "string._0"},
        {"case value not an object", R"({"int":1})", Kind::typeMismatch, "int"},
        {"fraction as int", R"({"int":{"_0":1.5}})", Kind::dataCorrupted, "int._0"},
        {"int above 64 bits", R"({"int":{"_0":9223372036854775808}})", Kind::dataCorrupted, "int._0"},
        {"float out of range", R"({"float":{"_0":1e39}})", Kind::dataCorrupted, "float._0"},
        {"true as float", R"({"float":{"_0":true}})", Kind::typeMismatch, "float._0"},
        {"number as bool", R"({"bool":{"_0":1}})", Kind::typeMismatch, "bool._0"},
        {"bad url", R"({"url":{"_0":"a b"}})", Kind::dataCorrupted, "url._0"},
        {"bad element", R"({"array":{"_0":[{"int":{"_0":1}},{"nope":{}}]}})", Kind::typeMismatch, "array._0.1",
         invalidNumberOfKeys},
    };
    expectDecodingFailures<Value>(cases);
}

TEST(ToolParameterValue, DatesFollowTheCoderInUse) {
    using Strategy = Foundation::DateCodingStrategy;
    // Date(0) is the start of 2001 in UTC, which lies 978307200 seconds after 1970; the
    // milliseconds form below is that number times 1000.
    const Value referenceDate(Foundation::Date(0));
    const Foundation::JSONEncoder millisecondsEncoder({.dateCodingStrategy = Strategy::millisecondsSince1970});
    const Foundation::JSONDecoder millisecondsDecoder({.dateCodingStrategy = Strategy::millisecondsSince1970});
    const auto text = millisecondsEncoder.encode(referenceDate);
    EXPECT_EQ(text, R"({"date":{"_0":978307200000}})");
    EXPECT_EQ(millisecondsDecoder.decode<Value>(text), referenceDate);
    // The same text read without the milliseconds strategy gives another date, so writer and
    // reader must agree on the strategy.
    EXPECT_NE(decoded<Value>(text), referenceDate);

    const Foundation::JSONEncoder isoEncoder({.dateCodingStrategy = Strategy::iso8601});
    EXPECT_EQ(isoEncoder.encode(referenceDate), R"({"date":{"_0":"2001-01-01T00:00:00Z"}})");
}

TEST(ToolParameterValue, EqualityAndHashFollowTheCaseAndPayload) {
    const std::hash<Value> hash;
    // The two zeros differ in their bits but compare equal, so their hashes must match as well;
    // hashing the raw bits would break that.
    EXPECT_EQ(Value(0.0f), Value(-0.0f));
    EXPECT_EQ(hash(Value(0.0f)), hash(Value(-0.0f)));
    // A NaN payload keeps the floating-point rule of being unequal to itself, so such a value
    // cannot be found again by equality.
    const Value nan(std::numeric_limits<float>::quiet_NaN());
    EXPECT_NE(nan, nan);
    // The case is part of the value: integer 1 and float 1 differ.
    EXPECT_NE(integer(1), Value(1.0f));
    EXPECT_NE(Value(toolURL("file:///tmp/a")), Value(toolURL("file:///tmp/a/")));
    // Text compares by Unicode canonical equivalence and not by bytes. The first form has one
    // precomposed letter in 5 bytes, the second a plain e plus a combining accent in 6. Equal
    // values need equal hashes, so the hash must follow the same rule.
    EXPECT_EQ(text("caf\xC3\xA9"), text("cafe\xCC\x81"));
    EXPECT_EQ(hash(text("caf\xC3\xA9")), hash(text("cafe\xCC\x81")));
    EXPECT_NE(Value(Value::Array{integer(1), integer(2)}), Value(Value::Array{integer(2), integer(1)}));
    // An empty array and an array holding one empty array must hash apart, so the nesting has to
    // enter the hash.
    EXPECT_NE(hash(Value(Value::Array{})), hash(Value(Value::Array{Value(Value::Array{})})));
}

TEST(ToolParameterValue, DictionariesUseTheParameterNamesAndRefuseNonFiniteFloats) {
    const ToolParameters parameters{{"limit", integer(20)}};
    EXPECT_EQ(encoded(parameters), R"({"limit":{"int":{"_0":20}}})");

    // Parameter names follow the same canonical equivalence as text values, both in equivalent and
    // in hashParameters. Dropping the accent altogether, as in "cafe", gives a different name.
    const ToolParameters composed{{"caf\xC3\xA9", integer(1)}};
    const ToolParameters decomposed{{"cafe\xCC\x81", integer(1)}};
    EXPECT_TRUE(equivalent(composed, decomposed));
    EXPECT_EQ(hashParameters(composed), hashParameters(decomposed));
    EXPECT_FALSE(equivalent(composed, ToolParameters{{"cafe", integer(1)}}));

    // JSON has no number for NaN. One such value makes the whole encoding throw, although "a"
    // could be written, and the error also passes through a ToolCall that contains the parameters.
    const ToolParameters withNaN{{"a", integer(1)}, {"b", Value(std::numeric_limits<float>::quiet_NaN())}};
    EXPECT_THROW((void)encoded(withNaN), Foundation::EncodingError);
    EXPECT_THROW((void)encoded(sampleCall(withNaN)), Foundation::EncodingError);
}

TEST(ToolCall, ExactFormsOfCallsProgressAndReplies) {
    const auto call = sampleCall();
    // Reused below as part of the expected reply text, so a change to the form of a call shows up
    // in both places. The comparison is on text, which makes the key order count too.
    const std::string callJSON =
        R"({"identifier":{"value":"toolu_01"},"toolID":{"manifestID":"chat","commandID":"scan_junk"},)"
        R"("parameters":{"limit":{"int":{"_0":20}}}})";
    EXPECT_EQ(expectRoundTrip(call), callJSON);

    // The last three fields are an absent direct call, an empty attachment list and an absent
    // display text. The absent ones leave no key behind, while the empty list is still written as
    // [].
    const ToolCallResult plain{CallID("toolu_01"), ToolCallResult::ExecutionStatus::success, "done", {}, {}, {}, {}};
    const std::string plainJSON =
        R"({"toolCallID":{"value":"toolu_01"},"status":"success","rawOutput":"done","usedParameters":{},"attachments":[]})";
    EXPECT_EQ(expectRoundTrip(plain), plainJSON);

    // States without a payload are written as the case key with an empty object, not as a bare
    // string.
    EXPECT_EQ(expectRoundTrip(ToolCallExecutionState::idle()), R"({"idle":{}})");
    EXPECT_EQ(expectRoundTrip(ToolCallExecutionState::executing()), R"({"executing":{}})");
    EXPECT_EQ(expectRoundTrip(ToolCallExecutionState::cancelled()), R"({"cancelled":{}})");

    // Fills the optional fields that the plain result leaves out, and puts a line break into the
    // output so that escaping is covered.
    const ToolCallResult full{CallID("toolu_01"),
                              ToolCallResult::ExecutionStatus::failure,
                              "line 1\nline 2",
                              call.parameters(),
                              DirectToolCall{"Scan", RuvoToolID("chat", "scan"), "caches", {}},
                              {FileSystemItem{toolURL("file:///Users/me/Library/Caches/")}},
                              "Could not scan"};
    const ToolCallProgress progress{call, ToolCallExecutionState::finished(full), "Scanning"};
    // The expected text comes from ToolCallProgress.json, so a deliberate change to the form of
    // calls, states or results has to be made in that file as well.
    EXPECT_EQ(expectRoundTrip(progress), golden("ToolCallProgress.json"));

    // An empty text is still written, because the key is required when a reply is read back.
    const ToolCallReply reply{"", call};
    EXPECT_EQ(expectRoundTrip(reply), R"({"text":"","toolCall":)" + callJSON + "}");
    EXPECT_EQ(expectRoundTrip(ToolCallResultReply{plain}), R"({"toolCallResult":)" + plainJSON + "}");
}

TEST(ToolCall, ReadingErrors) {
    const std::string callJSON =
        R"({"identifier":{"value":"t"},"toolID":{"manifestID":"m","commandID":"c"},"parameters":{}})";
    // An empty attachment list may not be left out when reading, which matches how it is written.
    // For a bad parameter the path includes the parameter's own name, here "a".
    const DecodingCase results[] = {
        {"no attachments", R"({"toolCallID":{"value":"t"},"status":"success","rawOutput":"","usedParameters":{}})",
         Kind::keyNotFound, "attachments"},
        {"status in other letter case",
         R"({"toolCallID":{"value":"t"},"status":"Success","rawOutput":"","usedParameters":{},"attachments":[]})",
         Kind::dataCorrupted, "status"},
        {"bad parameter",
         R"({"toolCallID":{"value":"t"},"status":"success","rawOutput":"","usedParameters":{"a":{}},"attachments":[]})",
         Kind::typeMismatch, "usedParameters.a", invalidNumberOfKeys},
    };
    expectDecodingFailures<ToolCallResult>(results);

    // An explicit null for an optional field reads the same as a missing key.
    const auto result = decoded<ToolCallResult>(
        R"({"toolCallID":{"value":"t"},"status":"cancelled","rawOutput":"","usedParameters":{},"attachments":[],"displayText":null})");
    EXPECT_FALSE(result.displayText.has_value());

    // A state without payload still needs an object as its value, so true is refused. The finished
    // case must carry its result under "_0".
    const DecodingCase states[] = {
        {"case value not an object", R"({"executing":true})", Kind::typeMismatch, "executing"},
        {"two cases", R"({"idle":{},"cancelled":{}})", Kind::typeMismatch, "", invalidNumberOfKeys},
        {"finished without result", R"({"finished":{}})", Kind::keyNotFound, "finished._0"},
    };
    expectDecodingFailures<ToolCallExecutionState>(states);

    // Errors inside the nested call keep the full path from the reply down to the missing key.
    const DecodingCase replies[] = {
        {"no text", R"({"toolCall":)" + callJSON + "}", Kind::keyNotFound, "text"},
        {"bad call",
         R"({"text":"","toolCall":{"identifier":{"value":"t"},"toolID":{"manifestID":"m"},"parameters":{}}})",
         Kind::keyNotFound, "toolCall.toolID.commandID"},
    };
    expectDecodingFailures<ToolCallReply>(replies);
}

TEST(ToolCallResult, CancellationAndFailureResults) {
    const auto cancelled = ToolCallResult::cancellationResult(sampleCall());
    // The result takes over the call's identifier and parameters, and its message joins manifest
    // and command with a dot.
    EXPECT_EQ(cancelled, (ToolCallResult{CallID("toolu_01"),
                                         ToolCallResult::ExecutionStatus::cancelled,
                                         "Execution was cancelled for tool chat.scan_junk",
                                         sampleCall().parameters(),
                                         {},
                                         {},
                                         {}}));
    // The dot stays when the manifest part is empty, which gives ".scan".
    const auto unnamedManifest = ToolCall(CallID("t"), RuvoToolID("", "scan"), {});
    EXPECT_EQ(ToolCallResult::cancellationResult(unnamedManifest).rawOutput, "Execution was cancelled for tool .scan");

    // A minimal error whose description is known, so the output of the failure result can be
    // traced back to it.
    struct Failure : Platform::Core::Error {
        std::string description() const override { return "The disk is gone."; }
    };
    // make_exception_ptr wraps the error without a throw and catch in the test. The result's raw
    // output is then the error's own description, and its identifier and parameters come from the
    // call.
    const auto failed = ToolCallResult::failureResult(unnamedManifest, std::make_exception_ptr(Failure()));
    EXPECT_EQ(failed.status, ToolCallResult::ExecutionStatus::failure);
    EXPECT_EQ(failed.rawOutput, "The disk is gone.");
    EXPECT_EQ(failed.toolCallID, CallID("t"));
    EXPECT_TRUE(failed.usedParameters.empty());
    EXPECT_EQ(
        encoded(failed),
        R"({"toolCallID":{"value":"t"},"status":"failure","rawOutput":"The disk is gone.","usedParameters":{},"attachments":[]})");
}

TEST(ToolCallRecords, EqualityCoversEveryField) {
    const auto call = sampleCall();
    // An absent step text and an empty one are different values, so code that treats them alike
    // would lose this distinction.
    const ToolCallProgress absentStep{call, ToolCallExecutionState::executing(), std::nullopt};
    const ToolCallProgress emptyStep{call, ToolCallExecutionState::executing(), ""};
    EXPECT_NE(absentStep, emptyStep);
    EXPECT_NE((ToolCallReply{"a", call}), (ToolCallReply{"b", call}));
    EXPECT_NE(call, sampleCall({{"limit", integer(21)}}));
    // The two calls are built separately, so the hash has to depend on content alone.
    EXPECT_EQ(std::hash<ToolCall>{}(call), std::hash<ToolCall>{}(sampleCall()));
    // The cancelled state differs from a finished state whose result says cancelled; comparing by
    // status alone would merge them.
    EXPECT_NE(ToolCallExecutionState::cancelled(),
              ToolCallExecutionState::finished(ToolCallResult::cancellationResult(call)));
}

TEST(HelperTools, MatchesTheCommandIdentifierExactly) {
    const HelperTools helpers({"current_date", "load_skill"});
    // The manifest plays no part: "any" and an empty one both match. A helper name in the manifest
    // position does not count, and letter case matters.
    EXPECT_TRUE(helpers.contains(RuvoToolID("any", "current_date")));
    EXPECT_TRUE(helpers.contains(RuvoToolID("", "load_skill")));
    EXPECT_FALSE(helpers.contains(RuvoToolID("current_date", "scan")));
    EXPECT_FALSE(helpers.contains(RuvoToolID("m", "Current_date")));
    // The order in which the names are given has no effect on equality.
    EXPECT_EQ(helpers, HelperTools({"load_skill", "current_date"}));
    EXPECT_NE(helpers, HelperTools({"load_skill"}));
}

TEST(TurnFailureReason, FormsDescriptionsAndErrors) {
    using Reason = TurnFailureReason;
    struct Case {
        Reason reason;
        std::string json;
        std::string description;
    };
    // The known case keeps its payload under "_0", while the two text cases use the key
    // "description". A known reason describes itself by its kind's word, and an empty generic text
    // stays empty.
    const Case cases[] = {
        {Reason::known(Reason::Kind::rateLimited), R"({"known":{"_0":"rateLimited"}})", "rateLimited"},
        {Reason::known(Reason::Kind::tokenBudgetReached), R"({"known":{"_0":"tokenBudgetReached"}})",
         "tokenBudgetReached"},
        {Reason::authentication("expired"), R"({"authentication":{"description":"expired"}})", "expired"},
        {Reason::generic(""), R"({"generic":{"description":""}})", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(expectRoundTrip(c.reason), c.json);
        EXPECT_EQ(c.reason.description(), c.description);
    }
    // Runs over allKinds, so a kind added to that list is covered without touching this test.
    for (const auto kind : Reason::allKinds) {
        expectRoundTrip(Reason::known(kind));
    }
    // A key that names no case is ignored here as well.
    EXPECT_EQ(decoded<Reason>(R"({"known":{"_0":"network"},"extra":1})"), Reason::known(Reason::Kind::network));
    // The same text in another case is another reason, and the hash must tell them apart too.
    EXPECT_NE(Reason::authentication("x"), Reason::generic("x"));
    EXPECT_NE(std::hash<Reason>{}(Reason::authentication("x")), std::hash<Reason>{}(Reason::generic("x")));

    // A wrongly cased kind is still a string, so it is reported as dataCorrupted at the payload
    // and not as a type mismatch. The generic case does not accept "_0" in place of "description".
    const DecodingCase errors[] = {
        {"no case", "{}", Kind::typeMismatch, "", invalidNumberOfKeys},
        {"two cases", R"({"known":{"_0":"network"},"generic":{"description":""}})", Kind::typeMismatch, "",
         invalidNumberOfKeys},
        {"kind in other letter case", R"({"known":{"_0":"RateLimited"}})", Kind::dataCorrupted, "known._0"},
        {"authentication without description", R"({"authentication":{}})", Kind::keyNotFound,
         "authentication.description"},
        {"generic with _0", R"({"generic":{"_0":"x"}})", Kind::keyNotFound, "generic.description"},
    };
    expectDecodingFailures<Reason>(errors);
}

} // namespace
