/*
 * Fixes the rules for error codes and for the messages paired with them, along with the exact
 * wording of their errors. Most checks run over tables of cases, and contractErrorOf turns a
 * thrown contract error into a value that can be compared. The same rules are tried through direct
 * construction and through JSON decoding, since both must reject the same input with the same
 * error. The known codes and their default messages are compared with a golden file, so a change
 * of wording has to be made there too.
 */
#include <RSkillContractCore/CodedMessage.hpp>
#include <RSkillContractCore/RSkillContractCoding.hpp>
#include <RSkillContractCore/RSkillErrorCode.hpp>

#include <Platform/Foundation/JSONCoding.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace RSkillContractCore;
namespace Foundation = Platform::Foundation;

namespace {

// The range is written with an en dash, U+2013, not a hyphen; the comparison is exact, so the two
// must not be swapped.
const std::string codeReason = "must be snake_case, 1\u201364 characters";

/// The error `body` throws, or none.
std::optional<RSkillContractError> contractErrorOf(const std::function<void()>& body) {
    // Only a contract error is turned into a value. An exception of another type, such as a
    // DecodingError, leaves this function and fails the calling test.
    try {
        body();
    } catch (const RSkillContractError& error) {
        return error;
    }
    return std::nullopt;
}

TEST(ErrorCodeTests, CodeRuleHoldsForEveryWayOfMakingACode) {
    struct Case {
        std::string text;
        bool valid;
    };
    // The rows sit on the edges of the rule: 64 characters pass and 65 fail, and digits and
    // underscores are accepted after the first letter but not in its place. The accented rows show
    // that a letter outside ASCII is refused both alone and after a valid start.
    const Case cases[] = {
        {"a", true},
        {"a1", true},
        {"a_", true},
        {"a__b", true},
        {std::string(64, 'z'), true},
        {"", false},
        {std::string(65, 'z'), false},
        {"Busy", false},
        {"busY", false},
        {"1a", false},
        {"_a", false},
        {"a-b", false},
        {"a b", false},
        {"\u00e9", false},
        {"a\u00e9", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RSkillErrorCode::make(c.text).has_value(), c.valid) << c.text;
        const auto validating = contractErrorOf([&] { (void)RSkillErrorCode::validating(c.text); });
        // The writer quotes and escapes the text, so the decoder receives a proper JSON string and
        // only the code rule can refuse it. The contract error must come out of the decoder as it
        // is, not wrapped in a DecodingError.
        const auto decoding = contractErrorOf(
            [&] { (void)Foundation::JSONDecoder().decode<RSkillErrorCode>(Foundation::JSONWriter::write(c.text)); });
        if (c.valid) {
            EXPECT_FALSE(validating) << c.text;
            EXPECT_FALSE(decoding) << c.text;
            EXPECT_EQ(RSkillErrorCode::make(c.text)->rawValue(), c.text);
        } else {
            // Both throwing routes must report the identical error, while make() above signals the
            // same refusal by returning no value.
            for (const auto& error : {validating, decoding}) {
                ASSERT_TRUE(error) << c.text;
                EXPECT_EQ(*error, RSkillContractError::invalidValue("code", codeReason)) << c.text;
                EXPECT_EQ(error->description(), "Invalid code: " + codeReason) << c.text;
            }
        }
    }
    // Not a string at all: the decoder's own error.
    EXPECT_THROW((void)Foundation::JSONDecoder().decode<RSkillErrorCode>("5"), Foundation::DecodingError);
    // A code is written as a bare JSON string, not as an object around one.
    EXPECT_EQ(Foundation::JSONEncoder().encode(RSkillErrorCode::scanExpired), "\"scan_expired\"");
}

// Reads a whole expected-output file from the Golden folder under the test directory, which the
// build supplies as a macro. Binary mode keeps the line endings as stored, since the result is
// compared byte for byte. A file that cannot be opened records a failure with its name, and the
// returned text is then empty.
std::string golden(const std::string& name) {
    std::ifstream file(std::string(RUVO_TEST_DIR) + "/Golden/" + name, std::ios::binary);
    EXPECT_TRUE(file.good()) << name;
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(ErrorCodeTests, KnownCodesSetsAndMessagesMatchTheTable) {
    std::string table = "# code | shared with the capability layer | default message\n";
    // The order of this list is the order of the rows in the golden file, so a new code must be
    // put at the same place in both. The row for scanExpired, for instance, starts with
    // "scan_expired | yes | ".
    for (const auto* code :
         {&RSkillErrorCode::invalidInput, &RSkillErrorCode::busy, &RSkillErrorCode::disabled,
          &RSkillErrorCode::cancelled, &RSkillErrorCode::timedOut, &RSkillErrorCode::internalError,
          &RSkillErrorCode::unavailable, &RSkillErrorCode::scanNotFound, &RSkillErrorCode::scanExpired,
          &RSkillErrorCode::selectionChanged, &RSkillErrorCode::permissionRequired, &RSkillErrorCode::notReady,
          &RSkillErrorCode::appTerminated, &RSkillErrorCode::starting, &RSkillErrorCode::startFailed,
          &RSkillErrorCode::versionMismatch, &RSkillErrorCode::untrustedCaller}) {
        EXPECT_TRUE(code->isKnown()) << code->rawValue();
        ASSERT_TRUE(code->defaultMessage()) << code->rawValue();
        table += code->rawValue() + " | " +
                 (RSkillErrorCode::sharedWithAgentAbilities().contains(*code) ? "yes" : "no") + " | " +
                 std::string(*code->defaultMessage()) + "\n";
    }
    EXPECT_EQ(table, golden("ErrorCodes.txt"));
    // The sizes catch a code that was added to a set but not to the list above, which the table
    // comparison alone would not notice.
    EXPECT_EQ(RSkillErrorCode::known().size(), 17U);
    EXPECT_EQ(RSkillErrorCode::sharedWithAgentAbilities().size(), 11U);
    // Every shared code must also be a known one; the three checks after the loop show that the
    // shared set is a proper subset.
    for (const auto& code : RSkillErrorCode::sharedWithAgentAbilities()) {
        EXPECT_TRUE(RSkillErrorCode::known().contains(code)) << code.rawValue();
    }
    EXPECT_TRUE(RSkillErrorCode::known().contains(RSkillErrorCode::scanNotFound));
    EXPECT_FALSE(RSkillErrorCode::sharedWithAgentAbilities().contains(RSkillErrorCode::scanNotFound));
    EXPECT_TRUE(RSkillErrorCode::sharedWithAgentAbilities().contains(RSkillErrorCode::scanExpired));
}

// A code this build does not know still decodes and keeps its text, so a peer with newer codes can
// be understood. It merely has no default message, and the standard message falls back to a
// general sentence.
TEST(ErrorCodeTests, AWellFormedUnknownCodeIsAValue) {
    const auto quota = Foundation::JSONDecoder().decode<RSkillErrorCode>("\"quota_exceeded\"");
    EXPECT_EQ(quota.rawValue(), "quota_exceeded");
    EXPECT_EQ(quota.description(), "quota_exceeded");
    EXPECT_FALSE(quota.isKnown());
    EXPECT_EQ(quota.defaultMessage(), std::nullopt);
    // unchecked() takes text that breaks the code rule without throwing; "Busy" has a capital
    // letter and would be refused by validating().
    EXPECT_EQ(RSkillErrorCode::unchecked("Busy").defaultMessage(), std::nullopt);
    const auto standard = CodedMessage<RSkillErrorCode>::standard(quota);
    EXPECT_EQ(standard.code(), quota);
    EXPECT_EQ(standard.message(), "Sparrowick could not complete the request.");
    // The hash of a code equals the hash of its raw text.
    EXPECT_EQ(std::hash<RSkillErrorCode>{}(quota), std::hash<std::string>{}("quota_exceeded"));
}

TEST(CodedMessageTests, MessageRule) {
    const std::string lengthReason = "must be 1\u2013500 characters";
    const std::string pathReason = "must not contain a file path";
    std::string emoji;
    // Each of these characters takes four bytes in UTF-8, so 500 of them are 2000 bytes. That they
    // pass below shows that the limit counts characters, not bytes.
    for (int index = 0; index < 500; ++index) {
        emoji += "\U0001F9F9";
    }
    struct Case {
        std::string name;
        std::string message;
        std::optional<std::string> reason;
    };
    // Length is checked before paths: the row with a path and 507 characters expects the length
    // reason. The last three rows mark where the path check stops: folder names are
    // case-sensitive, a slash between letters is allowed, and a root folder counts only with its
    // closing slash.
    const Case cases[] = {
        {"500 letters", std::string(500, 'a'), std::nullopt},
        {"500 emoji", emoji, std::nullopt},
        {"501 letters", std::string(501, 'a'), lengthReason},
        {"501 emoji", emoji + "\U0001F9F9", lengthReason},
        {"empty", "", lengthReason},
        {"too long with a path", "/Users/" + std::string(500, 'a'), lengthReason},
        {"leading slash", "/x", pathReason},
        {"home shorthand", "a ~/b", pathReason},
        {"file URL", "file://x", pathReason},
        {"library folder", "in /Library/ x", pathReason},
        {"users folder", "see /Users/alice", pathReason},
        {"private folder", "in /private/var", pathReason},
        {"volumes", "on /Volumes/Disk", pathReason},
        {"linux home", "see /home/a/b", pathReason},
        {"linux root home", "in /root/x", pathReason},
        {"linux media", "on /media/usb", pathReason},
        {"linux mounts", "on /mnt/disk", pathReason},
        {"linux run", "in /run/user", pathReason},
        {"linux tmp", "in /tmp/x", pathReason},
        {"linux var", "in /var/log", pathReason},
        {"lower-case users in mid-text", "the /users/ folder", std::nullopt},
        {"slash between letters", "a/b", std::nullopt},
        {"a root without its closing slash", "see /home", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto error = contractErrorOf([&] { (void)CodedMessage(RSkillErrorCode::busy, c.message); });
        if (!c.reason) {
            EXPECT_FALSE(error) << c.name;
            // A message that is accepted has no error to inspect, and reading the empty optional
            // below would be undefined.
            continue;
        }
        ASSERT_TRUE(error) << c.name;
        EXPECT_EQ(error->field(), "message") << c.name;
        EXPECT_EQ(error->reason(), *c.reason) << c.name;
    }
    EXPECT_EQ(RSkillContractError::invalidValue("message", lengthReason).description(),
              "Invalid message: must be 1\u2013500 characters");
}

TEST(CodedMessageTests, DecodingChecksTheCodeThenTheMessage) {
    using Message = CodedMessage<RSkillErrorCode>;
    const auto decoded = Foundation::JSONDecoder().decode<Message>(R"({"message":"ok","code":"busy"})");
    EXPECT_EQ(decoded, Message(RSkillErrorCode::busy, "ok"));

    const auto codeError =
        contractErrorOf([] { (void)Foundation::JSONDecoder().decode<Message>(R"({"code":"Busy","message":"ok"})"); });
    ASSERT_TRUE(codeError);
    EXPECT_EQ(codeError->field(), "code");
    // The code is read first: a bad code wins over a bad message.
    const auto bothBad =
        contractErrorOf([] { (void)Foundation::JSONDecoder().decode<Message>(R"({"code":"Busy","message":""})"); });
    ASSERT_TRUE(bothBad);
    EXPECT_EQ(bothBad->field(), "code");
    const auto lengthError =
        contractErrorOf([] { (void)Foundation::JSONDecoder().decode<Message>(R"({"code":"busy","message":""})"); });
    ASSERT_TRUE(lengthError);
    EXPECT_EQ(*lengthError, RSkillContractError::invalidValue("message", "must be 1\u2013500 characters"));
    const auto pathError = contractErrorOf(
        [] { (void)Foundation::JSONDecoder().decode<Message>(R"({"code":"busy","message":"see /home/a"})"); });
    ASSERT_TRUE(pathError);
    EXPECT_EQ(pathError->reason(), "must not contain a file path");

    // These inputs fail before either contract rule applies, because a key is absent or a value
    // has the wrong JSON type. They must therefore surface as the decoder's own error rather than
    // as a contract error.
    struct DecoderCase {
        std::string json;
        Foundation::DecodingError::Kind kind;
    };
    const DecoderCase decoderCases[] = {
        {R"({"code":"busy"})", Foundation::DecodingError::Kind::keyNotFound},
        {R"({"message":"ok"})", Foundation::DecodingError::Kind::keyNotFound},
        {R"({"code":"busy","message":5})", Foundation::DecodingError::Kind::typeMismatch},
        {R"({"code":7,"message":"ok"})", Foundation::DecodingError::Kind::typeMismatch},
        {R"(["busy","ok"])", Foundation::DecodingError::Kind::typeMismatch},
    };
    for (const auto& c : decoderCases) {
        try {
            (void)Foundation::JSONDecoder().decode<Message>(c.json);
            // Without this line an input that decodes by mistake would pass unnoticed, since the
            // checks sit in the catch block.
            ADD_FAILURE() << c.json << " decoded";
        } catch (const Foundation::DecodingError& error) {
            EXPECT_EQ(error.kind(), c.kind) << c.json;
        }
    }
    // The loop above already requires this same input to fail, so this block only adds that the
    // error names the absent key.
    try {
        (void)Foundation::JSONDecoder().decode<Message>(R"({"code":"busy"})");
    } catch (const Foundation::DecodingError& error) {
        EXPECT_EQ(error.key(), "message");
    }
}

TEST(CodedMessageTests, EncodingWritesCodeThenMessageAndStandardSkipsTheRule) {
    using Message = CodedMessage<RSkillErrorCode>;
    EXPECT_EQ(
        RSkillContractCoding::makeEncoder().encode(Message::standard(RSkillErrorCode::disabled)),
        R"({"code":"disabled","message":"Access to Sparrowick is turned off. It can be turned on in Sparrowick Settings."})");
    EXPECT_EQ(Foundation::JSONEncoder().encode(Message(RSkillErrorCode::busy, "b")),
              R"({"code":"busy","message":"b"})");
    EXPECT_EQ(Message::standard(RSkillErrorCode::busy),
              Message(RSkillErrorCode::busy, "Sparrowick is busy with another task."));
    EXPECT_EQ(Message::maxMessageLength, 500U);

    // The first text uses the single character U+00E9, the second an e followed by the combining
    // accent U+0301. Their bytes differ, yet they are the same Unicode text, so the messages must
    // be equal and hash alike.
    const Message a(RSkillErrorCode::busy, "caf\u00e9");
    const Message b(RSkillErrorCode::busy, "cafe\u0301");
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<Message>{}(a), std::hash<Message>{}(b));
    EXPECT_NE(a, Message(RSkillErrorCode::cancelled, "caf\u00e9"));
}

} // namespace
