/*
 * Pins down the JSON text of bridge messages, the four-byte length prefix put in front of it, and
 * the outcome values that calls end in. Messages are encoded and compared with stored files or
 * literals, then decoded and compared as values, so a change of spelling or prefix shows up even
 * when writer and reader still agree with each other. Further tests cover input the reader
 * tolerates, the error path for input it refuses, and numbers that cannot be written. The tests
 * share two constant ids and a file reader, keep no mutable state between them, and may run in any
 * order.
 */
#include <CleanupLinkCore/Outcome/BridgeInvocationOutcome.hpp>
#include <CleanupLinkCore/Transport/FrameReading.hpp>
#include <CleanupLinkCore/Wire/CleanupBridgeMessage.hpp>

#include <Platform/Foundation/DecodingError.hpp>
#include <Platform/Foundation/EncodingError.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <unordered_set>

namespace CleanupLinkCore {
namespace {

using Message = CleanupBridgeMessage;
using Platform::Foundation::DecodingError;
using Platform::Foundation::JSONObject;
using Platform::Foundation::UUID;

// The raw JSON literals below repeat this id, so a new value has to be put there as well, and in
// the golden files that hold it.
const UUID requestID = *UUID::parse("6F1C2A3B-9D4E-4F50-8A61-72B83C94D0E5");
const UUID freshID = *UUID::parse("0D7E1B2C-3A4F-4B5C-9D6E-7F8091A2B3C4");

// Binary mode keeps the bytes as stored, so even a trailing newline in a golden file counts as a
// difference. A file that cannot be opened gives an empty string, which then shows up as a
// mismatch with the payload.
std::string golden(const std::string& name) {
    std::ifstream file(std::string(RUVO_TEST_DIR) + "/Golden/" + name, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Compares against stored bytes, which a round trip cannot replace: a key renamed in both writer
// and reader would still round-trip but would no longer match the file.
TEST(WireFormat, FramesMatchTheGoldenBytes) {
    struct Case {
        const char* name;
        Message message;
        const char* goldenFile;
        // Prefix and payload together, in bytes; 0 skips the size check for that case.
        std::size_t frameSize;
    };
    // The cancel request travels under an id of its own, freshID, and names the request it cancels
    // inside the call. Swapping the two ids would change the golden text.
    const Case cases[] = {
        {"hello", Message::Hello{}, "HelloPayload.json", 33},
        {"request", Message::Request{requestID, CleanupBridgeCall::invoke("scan_junk", JSONObject{})},
         "ScanJunkRequestPayload.json", 4 + 127},
        {"cancel", Message::Request{freshID, CleanupBridgeCall::cancel(requestID)}, "ScanJunkCancelPayload.json", 0},
        {"progress", Message::Progress{requestID, 0.35, std::nullopt}, "ProgressWithoutStagePayload.json", 0},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const std::string payload = testCase.message.encode();
        EXPECT_EQ(payload, golden(testCase.goldenFile));
        const std::string frame = makeFrame(payload);
        if (testCase.frameSize != 0) {
            EXPECT_EQ(frame.size(), testCase.frameSize);
        }
        EXPECT_EQ(Message::decode(payload), testCase.message);
    }
    const std::string hello = makeFrame(Message(Message::Hello{}).encode());
    // The prefix counts the payload without itself, high byte first: 33 - 4 = 29 = 0x1D. The
    // explicit length 4 is needed because the literal starts with a zero byte, where a plain C
    // string would end.
    EXPECT_EQ(hello.substr(0, 4), std::string("\x00\x00\x00\x1D", 4));
    // The same for the request: 127 payload bytes give 0x7F, again without the four bytes of the
    // prefix.
    EXPECT_EQ(
        makeFrame(Message(Message::Request{requestID, CleanupBridgeCall::invoke("scan_junk", JSONObject{})}).encode())
            .substr(0, 4),
        std::string("\x00\x00\x00\x7F", 4));
}

TEST(WireFormat, EveryCaseRoundTrips) {
    const Message messages[] = {
        Message::Hello{3},
        Message::Request{requestID, CleanupBridgeCall::invoke(
                                        "clean", JSONObject{{"paths", Platform::Foundation::JSONArray{"/a", "é"}}})},
        Message::Progress{requestID, 1, std::string("Scanning")},
        Message::InvocationResult{requestID, BridgeInvocationResult("done", JSONObject{{"n", 2}}, false)},
        Message::Question{requestID, BridgeQuestion::quitApps({"Mail", "Safari"})},
        Message::Answer{requestID, true},
    };
    // Collects the decoded messages to show that no two of them compare equal.
    std::unordered_set<Message> distinct;
    for (const auto& message : messages) {
        const std::string payload = message.encode();
        SCOPED_TRACE(payload);
        // A message that is given up on the way out is written the same, its document moved into the text.
        EXPECT_EQ(Message(message).encode(), payload);
        const Message decoded = Message::decode(payload);
        EXPECT_EQ(decoded, message);
        // Equal messages must hash alike, or an unordered container would fail to find a decoded
        // message by its original.
        EXPECT_EQ(std::hash<Message>{}(decoded), std::hash<Message>{}(message));
        distinct.insert(decoded);
    }
    EXPECT_EQ(distinct.size(), std::size(messages));
}

// Ties each kind's numeric value to its position in the list and to its wire name, so inserting or
// reordering a kind fails here.
TEST(WireFormat, KindsListTheirTypesInOrder) {
    const char* expected[] = {"hello", "request", "progress", "question", "answer", "invocation_result"};
    // The argument picks the overload by its type.
    const auto kinds = rawValues(Message::Kind{});
    // Stops the test on a mismatch, since the loop would otherwise index past the end of the
    // shorter list.
    ASSERT_EQ(kinds.size(), std::size(expected));
    for (std::size_t index = 0; index < kinds.size(); ++index) {
        EXPECT_EQ(static_cast<std::size_t>(kinds[index].first), index);
        EXPECT_EQ(kinds[index].second, expected[index]);
    }
    EXPECT_EQ(Message(Message::InvocationResult{}).kind(), Message::Kind::invocationResult);
    EXPECT_EQ(Message(Message::Answer{}).kind(), Message::Kind::answer);
}

// Covers unknown keys, keys that belong to another message type, a lower-case UUID, a whole number
// as a fraction and null for an absent stage. The answer's "call":7 shows that a stray key is not
// even checked for its type.
TEST(WireFormat, ReadingAcceptsWhatTheWriterNeverWrites) {
    struct Case {
        const char* payload;
        Message expected;
    };
    const Case cases[] = {
        {R"({"type":"hello","contract":4,"id":"6F1C2A3B-9D4E-4F50-8A61-72B83C94D0E5","extra":[1]})", Message::Hello{4}},
        {R"({"type":"progress","id":"6f1c2a3b-9d4e-4f50-8a61-72b83c94d0e5","fraction":1,"stage":null})",
         Message::Progress{requestID, 1.0, std::nullopt}},
        {R"({"type":"answer","id":"6F1C2A3B-9D4E-4F50-8A61-72B83C94D0E5","accepted":false,"call":7})",
         Message::Answer{requestID, false}},
        {R"({"type":"request","id":"6F1C2A3B-9D4E-4F50-8A61-72B83C94D0E5","call":{"type":"invoke","capability":"x","arguments":null}})",
         Message::Request{requestID, CleanupBridgeCall::invoke("x", nullptr)}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.payload);
        EXPECT_EQ(Message::decode(testCase.payload), testCase.expected);
    }
}

TEST(WireFormat, DecodingFailures) {
    struct Case {
        const char* name;
        std::string payload;
        std::string descriptionPart; // empty: any decoding error
        // Keys from the root joined by dots, with array positions as numbers: a bad first app
        // gives question.apps.0. A missing key is named as if it were there, and a failure of the
        // whole document has an empty path.
        std::string path;
    };
    // A bare member without comma or braces; the cases below add those around it.
    const std::string id = R"("id":"6F1C2A3B-9D4E-4F50-8A61-72B83C94D0E5")";
    const Case cases[] = {
        {"unknown message type", R"({"type":"bye"})", "Unknown message type `bye`", "type"},
        {"unknown call type", R"({"type":"request",)" + id + R"(,"call":{"type":"stop"}})", "Unknown call type `stop`",
         "call.type"},
        {"unknown question kind", R"({"type":"question",)" + id + R"(,"question":{"kind":"quit_all","apps":[]}})",
         "Unknown question kind `quit_all`", "question.kind"},
        {"request without call", R"({"type":"request",)" + id + "}", "", "call"},
        {"answer without accepted", R"({"type":"answer",)" + id + "}", "", "accepted"},
        {"result without is_error",
         R"({"type":"invocation_result",)" + id + R"(,"result":{"text":"t","structured":{}}})", "", "result.is_error"},
        {"id not a UUID", R"({"type":"answer","id":"6F1C2A3B","accepted":true})", "", "id"},
        {"hello without contract", R"({"type":"hello"})", "", "contract"},
        {"type not a string", R"({"type":4})", "", "type"},
        {"no type", R"({"contract":4})", "", "type"},
        {"fraction a string", R"({"type":"progress",)" + id + R"(,"fraction":"1"})", "", "fraction"},
        {"apps not strings", R"({"type":"question",)" + id + R"(,"question":{"kind":"quit_apps","apps":[1]}})", "",
         "question.apps.0"},
        {"empty payload", "", "", ""},
        {"array", "[]", "", ""},
        {"not JSON", "{\"type\":", "", ""},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        try {
            (void)Message::decode(testCase.payload);
            // Reached only when decoding returned normally. An exception of another type is not
            // caught below and fails the test too.
            ADD_FAILURE() << "decoded";
        } catch (const DecodingError& error) {
            // An empty part is found at position 0, so those cases check just the exception type
            // and the path.
            EXPECT_NE(error.description().find(testCase.descriptionPart), std::string::npos) << error.description();
            EXPECT_EQ(error.codingPathText(), testCase.path);
        }
    }
}

// Without a third argument the message serves as the text and also stands beside the code in the
// structured part; a third argument replaces the text alone.
TEST(WireFormat, FailureResults) {
    const auto result = BridgeInvocationResult::failure("disabled", "Access is off.");
    EXPECT_EQ(result.text, "Access is off.");
    EXPECT_TRUE(result.isError);
    EXPECT_EQ(
        Message(Message::InvocationResult{requestID, result}).encode(),
        R"({"id":"6F1C2A3B-9D4E-4F50-8A61-72B83C94D0E5","result":{"is_error":true,"structured":{"code":"disabled","message":"Access is off."},"text":"Access is off."},"type":"invocation_result"})");
    EXPECT_EQ(BridgeInvocationResult::failure("c", "m", "shown").text, "shown");

    // JSON has no notation for infinity or NaN, so encoding must throw rather than write something
    // a reader would refuse.
    const Message nonFinite = Message::InvocationResult{
        requestID, BridgeInvocationResult("t", std::numeric_limits<double>::infinity(), false)};
    // The const message and the temporary copy on the next statement are both tried, because a
    // message given up on the way out may be written by a different overload.
    EXPECT_THROW((void)nonFinite.encode(), Platform::Foundation::EncodingError);
    EXPECT_THROW((void)Message(nonFinite).encode(), Platform::Foundation::EncodingError);
    // Here the number sits in a field of the message itself, not inside a structured document.
    EXPECT_THROW((void)Message(Message::Progress{requestID, std::nan(""), std::nullopt}).encode(),
                 Platform::Foundation::EncodingError);
}

TEST(CallOutcomes, CompareByCaseAndPayload) {
    using Reason = BridgeUnservedReason;
    using Outcome = BridgeInvocationOutcome;
    EXPECT_EQ(Reason::contractMismatch(3, 4), Reason::contractMismatch(3, 4));
    // The same two numbers swapped must differ: which side speaks which contract is part of the
    // value.
    EXPECT_NE(Reason::contractMismatch(3, 4), Reason::contractMismatch(4, 3));
    EXPECT_NE(Outcome::lost(false), Outcome::lost(true));
    // The results differ in the error flag alone, so comparing the text would not be enough.
    EXPECT_NE(Outcome::served(BridgeInvocationResult("t", nullptr, false)),
              Outcome::served(BridgeInvocationResult("t", nullptr, true)));
    EXPECT_NE(Outcome::unserved(Reason::helloTimedOut()), Outcome::unserved(Reason::noHostApp()));
    const std::unordered_set<Outcome> outcomes{Outcome::lost(false), Outcome::lost(true),
                                               Outcome::cancelled(), Outcome::unserved(Reason::helloTimedOut()),
                                               Outcome::cancelled(), Outcome::unserved(Reason::helloTimedOut())};
    // Six values go in, and the second cancelled and the second helloTimedOut collapse into the
    // first, leaving four. This needs equality and hash to agree.
    EXPECT_EQ(outcomes.size(), 4U);

    EXPECT_EQ(caseName(WorkerStartFailure::codeCheckFailed), "codeCheckFailed");
    // Descriptions nest: the outcome wraps the reason, which wraps the case name of the start
    // failure.
    EXPECT_EQ(Outcome::unserved(Reason::startFailed(WorkerStartFailure::spawnFailed)).description(),
              "unserved(startFailed(spawnFailed))");
    EXPECT_EQ(Reason::contractMismatch(3, 4).description(), "contractMismatch(worker: 3, client: 4)");
    EXPECT_EQ(Outcome::lost(true).description(), "lost(requestSent: true)");
}

} // namespace
} // namespace CleanupLinkCore
