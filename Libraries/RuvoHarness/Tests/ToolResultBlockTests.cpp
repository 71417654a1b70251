/*
 * Pins the stored JSON form of tool result blocks and the ways a block is built from plain text or
 * from a tool's outcome. Blocks pass through the default encoder and decoder, and the text is
 * compared exactly, so key order and escaping count as part of the format. The remaining tests
 * cover the flattened text of a block, its error flag, and that an outcome and the block made from
 * it agree on both.
 */
#include <RuvoHarness/Model/ToolResultBlock.hpp>

#include <Platform/Foundation/DecodingError.hpp>

#include <gtest/gtest.h>

#include <cmath>

namespace RuvoHarness {
namespace {

using Platform::Foundation::URL;
using Status = ToolResultBlock::Status;

std::string writeResult(const ToolResultBlock& block) {
    return defaultJSONEncoder().encode(block);
}
ToolResultBlock readResult(std::string_view text) {
    return defaultJSONDecoder().decode<ToolResultBlock>(text);
}
// Only the file URL is set, so the stored form of this image holds a ref and no other member.
ToolResult imageResult() {
    return ToolResult::image(
        BinaryReferenceBlock{std::nullopt, FileURLRef(*URL::parse("file:///i.png")), std::nullopt});
}

TEST(ToolResultBlockTests, StoredFormsRoundTrip) {
    struct Case {
        ToolResultBlock block;
        std::string json;
    };
    // Keys are written in sorted order, so a part built as b, a is stored as a, b, and slashes are
    // not escaped. A failure kind given as a plain string, such as quotaHit, survives the trip
    // unchanged. Missing metadata leaves its key out, while an empty object is written as {}, so
    // the two stay distinct when read back.
    const Case cases[] = {
        {ToolResultBlock("t1", Status::failure(ToolResultFailure(ToolResultFailure::Kind::notFound, "boom", false)),
                         {ToolResult::text("boom")}, std::nullopt),
         R"({"blocks":[{"text":"boom","type":"text"}],"status":{"kind":"notFound","message":"boom","recoverable":false,)"
         R"("type":"failure"},"toolUseId":"t1"})"},
        {ToolResultBlock("t2", Status::failure(ToolResultFailure("quotaHit", "later", true)), {}, std::nullopt),
         R"({"blocks":[],"status":{"kind":"quotaHit","message":"later","recoverable":true,"type":"failure"},)"
         R"("toolUseId":"t2"})"},
        {ToolResultBlock("t3", Status::cancelled(), {}, JSONValue::Object{}),
         R"({"blocks":[],"metadata":{},"status":{"type":"cancelled"},"toolUseId":"t3"})"},
        {ToolResultBlock("t4", Status::interrupted(), {ToolResult::json({{"b", 1}, {"a", "x/y"}}), imageResult()},
                         JSONValue::Object{{"exitCode", 0}}),
         R"({"blocks":[{"json":{"a":"x/y","b":1},"type":"json"},{"image":{"ref":{"url":"file:///i.png"}},"type":"image"}],)"
         R"("metadata":{"exitCode":0},"status":{"type":"interrupted"},"toolUseId":"t4"})"},
        {ToolResultBlock("t5", Status::success(), {ToolResult::unknown(UnknownBlock{"audio", R"({"src":"x"})"})},
                         std::nullopt),
         R"({"blocks":[{"src":"x","type":"audio"}],"status":{"type":"success"},"toolUseId":"t5"})"},
    };
    for (const auto& c : cases) {
        // Both directions are compared with the same literal, so a change made to the writer and
        // the reader together still fails here instead of silently altering the stored form.
        EXPECT_EQ(writeResult(c.block), c.json);
        EXPECT_EQ(readResult(c.json), c.block) << c.json;
    }
    // An explicit null reads the same as a missing key, although the writer leaves the key out.
    EXPECT_EQ(readResult(R"({"blocks":[],"status":{"type":"success"},"toolUseId":"t","metadata":null})").metadata,
              std::nullopt);
}

TEST(ToolResultBlockTests, UnknownPartsKeepTheirMembersWithoutType) {
    auto part = [](std::string_view json) { return defaultJSONDecoder().decode<ToolResult>(json); };
    // The type moves into its own field and the other members are kept as JSON text, so a part of
    // an unknown type can be written back later.
    EXPECT_EQ(part(R"({"type":"audio","src":"x"})"), ToolResult::unknown(UnknownBlock{"audio", R"({"src":"x"})"}));
    // Type names are case-sensitive: "Text" is not the text part, so it is kept as an unknown one
    // even though its members would fit.
    EXPECT_EQ(part(R"({"type":"Text","text":"t"})"), ToolResult::unknown(UnknownBlock{"Text", R"({"text":"t"})"}));

    struct Case {
        UnknownBlock stored;
        std::string written;
    };
    // On writing, the stored type wins over a "type" member inside the payload, so video becomes
    // audio. A payload that is not an object, or not JSON at all, adds no members, and the result
    // is still a valid object with its type.
    const Case cases[] = {
        {{"audio", R"({"type":"video","src":"x"})"}, R"({"src":"x","type":"audio"})"},
        {{"audio", R"(["not","an","object"])"}, R"({"type":"audio"})"},
        {{"audio", "not json"}, R"({"type":"audio"})"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(defaultJSONEncoder().encode(ToolResult::unknown(c.stored)), c.written);
    }
}

TEST(ToolResultBlockTests, ContentFlattensPartsOnePerLine) {
    ToolResultBlock block("t", Status::failure(ToolResultFailure("k", "m", true)),
                          {ToolResult::text("a"), ToolResult::json({{"b", 1}}), imageResult(),
                           ToolResult::unknown(UnknownBlock{"u", "{}"})},
                          std::nullopt);
    // JSON parts are written compactly, while images and unknown parts are replaced by
    // placeholders. Newlines stand only between parts, and the failure message "m" does not appear
    // because the text comes from the parts, not from the status.
    EXPECT_EQ(block.content(), "a\n{\"b\":1}\n[image]\n[unsupported content]");
    EXPECT_EQ(ToolResultBlock("t", Status::success(), {}, std::nullopt).content(), "");
    // JSON has no way to write NaN. A part that holds one flattens to an empty object instead of
    // throwing.
    EXPECT_EQ(ToolResult::json({{"n", std::nan("")}}).flattened(defaultJSONEncoder()), "{}");
}

TEST(ToolResultBlockTests, IsErrorForEveryStatusButSuccess) {
    const std::pair<Status, bool> cases[] = {{Status::success(), false},
                                             {Status::failure(ToolResultFailure("k", "m", false)), true},
                                             {Status::cancelled(), true},
                                             {Status::interrupted(), true}};
    for (const auto& [status, isError] : cases) {
        EXPECT_EQ(ToolResultBlock("t", status, {}, std::nullopt).isError(), isError);
    }
}

TEST(ToolResultBlockTests, TextInitialiserMakesOnePartAndAnUnknownFailure) {
    // The flag chooses between failure and success. For a failure the text is used twice, as the
    // message and as the single part, and since plain text names no kind, the failure is unknown
    // and not recoverable.
    EXPECT_EQ(ToolResultBlock("t", "it broke", true, JSONValue::Object{{"k", 1}}),
              ToolResultBlock("t",
                              Status::failure(ToolResultFailure(ToolResultFailure::Kind::unknown, "it broke", false)),
                              {ToolResult::text("it broke")}, JSONValue::Object{{"k", 1}}));
    EXPECT_EQ(ToolResultBlock("t", "fine", false, std::nullopt),
              ToolResultBlock("t", Status::success(), {ToolResult::text("fine")}, std::nullopt));
}

TEST(ToolResultBlockTests, EachOutcomeBecomesItsResultBlock) {
    const JSONValue::Object metadata{{"lines", 3}};
    struct Case {
        ToolOutcome outcome;
        ToolResultBlock expected;
    };
    // A failed outcome yields its message both in the status and as a text part, so readers of the
    // parts alone still see it. A cancelled outcome keeps its empty parts and its empty metadata
    // object as they are.
    const Case cases[] = {
        {ToolOutcome::success("done", metadata),
         ToolResultBlock("t", Status::success(), {ToolResult::text("done")}, metadata)},
        {ToolOutcome::success({ToolResult::text("a"), imageResult()}, std::nullopt),
         ToolResultBlock("t", Status::success(), {ToolResult::text("a"), imageResult()}, std::nullopt)},
        {ToolOutcome::failure(ToolResultFailure::Kind::timeout, "too slow", true, std::nullopt),
         ToolResultBlock("t", Status::failure(ToolResultFailure(ToolResultFailure::Kind::timeout, "too slow", true)),
                         {ToolResult::text("too slow")}, std::nullopt)},
        {ToolOutcome{ToolOutcome::Status::cancelled(), {}, JSONValue::Object{}},
         ToolResultBlock("t", Status::cancelled(), {}, JSONValue::Object{})},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToolResultBlock("t", c.outcome), c.expected);
        // The outcome and its block must agree on these two answers, so that a caller may ask
        // either one.
        EXPECT_EQ(c.outcome.isError(), c.expected.isError());
        EXPECT_EQ(c.outcome.content(), c.expected.content());
    }
}

TEST(ToolOutcomeTests, FailureFlattensToItsMessage) {
    ToolOutcome outcome = ToolOutcome::failure(ToolResultFailure::Kind::notFound, "No such file", true, std::nullopt);
    EXPECT_EQ(outcome.content(), "No such file");
    EXPECT_TRUE(outcome.isError());
    // This has to be an ASSERT, because the next line dereferences the pointer.
    ASSERT_NE(outcome.status.ifFailure(), nullptr);
    EXPECT_TRUE(outcome.status.ifFailure()->recoverable());

    // Naming the vector type selects the overload that takes parts. Bare braces could also stand
    // for an empty text.
    ToolOutcome empty = ToolOutcome::success(std::vector<ToolResult>{}, std::nullopt);
    EXPECT_FALSE(empty.isError());
    EXPECT_EQ(empty.content(), "");
    EXPECT_EQ(
        ToolOutcome::success({ToolResult::text("a"), imageResult(), ToolResult::text("b")}, std::nullopt).content(),
        "a\n[image]\nb");
}

} // namespace
} // namespace RuvoHarness
