/*
 * Pins the JSON form of content blocks and the behaviour of the block type itself. Blocks travel
 * through the shared encoder and decoder as an envelope with a type and a payload; known types
 * decode into their own struct, while other types keep their payload as JSON text in an unknown
 * block. Round trips, normalised rewrites and refused input cover the coders, and the later tests
 * cover the case predicates, equality, hashing and the text made for file references.
 */
#include <RuvoHarness/Model/ContentBlock.hpp>

#include <Platform/Foundation/DecodingError.hpp>

#include <gtest/gtest.h>

namespace RuvoHarness {
namespace {

using Platform::Foundation::DecodingError;
using Platform::Foundation::URL;

// The expected strings in these tests rely on this encoder sorting keys and leaving slashes
// unescaped.
std::string writeBlock(const ContentBlock& block) {
    return defaultJSONEncoder().encode(block);
}
ContentBlock readBlock(std::string_view text) {
    return defaultJSONDecoder().decode<ContentBlock>(text);
}
// The parse result is dereferenced without a check, so callers must pass text that parses as a
// URL.
FileURLRef fileRef(std::string_view url) {
    return FileURLRef(*URL::parse(url));
}

TEST(ContentBlockTests, EveryKindWritesItsEnvelopeAndReadsBackEqual) {
    struct Case {
        ContentBlock block;
        std::string json;
    };
    // Optional fields set to nullopt write no key at all, whereas an empty string is still
    // written: the second skill has a description of "" but no path. An unknown block writes its
    // kind as the type and its stored text as real JSON, not as a quoted string. In each envelope
    // the payload comes before the type because keys are sorted.
    const Case cases[] = {
        {TextBlock{"hi"}, R"({"payload":{"text":"hi"},"type":"text"})"},
        {CompactionSummaryBlock("so far"), R"({"payload":{"text":"so far"},"type":"compaction_summary"})"},
        {SkillBlock("plan", "Plans", "Do it", "/s/plan"),
         R"({"payload":{"content":"Do it","description":"Plans","name":"plan","path":"/s/plan"},"type":"skill"})"},
        {SkillBlock("plan", "", "Do it", std::nullopt),
         R"({"payload":{"content":"Do it","description":"","name":"plan"},"type":"skill"})"},
        {ReasoningBlock{"hmm", "anthropic.messages", JSONValue(JSONValue::Object{{"signature", "s"}})},
         R"({"payload":{"raw":{"signature":"s"},"text":"hmm","wireFormat":"anthropic.messages"},"type":"reasoning"})"},
        {ReasoningBlock{"hmm", "openai.responses", std::nullopt},
         R"({"payload":{"text":"hmm","wireFormat":"openai.responses"},"type":"reasoning"})"},
        {FileReferenceBlock{fileRef("file:///tmp/a%20&%20%3Cb%3E.txt")},
         R"({"payload":{"ref":{"url":"file:///tmp/a%20&%20%3Cb%3E.txt"}},"type":"file_reference"})"},
        {BinaryReferenceBlock{std::nullopt, fileRef("file:///c/i.png"), std::nullopt},
         R"({"payload":{"ref":{"url":"file:///c/i.png"}},"type":"binary_reference"})"},
        {BinaryReferenceBlock{"image/png", fileRef("file:///c/i.png"), ImageMetadata{{640, 480}}},
         R"({"payload":{"imageMetadata":{"dimensions":{"height":480,"width":640}},"mimeType":"image/png",)"
         R"("ref":{"url":"file:///c/i.png"}},"type":"binary_reference"})"},
        {ToolUseBlock{"t1", {{"file_path", "/a/b"}, {"limit", 10}}, "Read"},
         R"({"payload":{"id":"t1","input":{"file_path":"/a/b","limit":10},"name":"Read"},"type":"tool_use"})"},
        {ToolResultBlock("t1", ToolResultBlock::Status::success(), {ToolResult::text("ok")}, std::nullopt),
         R"({"payload":{"blocks":[{"text":"ok","type":"text"}],"status":{"type":"success"},"toolUseId":"t1"},)"
         R"("type":"tool_result"})"},
        {TurnSealBlock::cancelled(false),
         R"({"payload":{"detail":"Cancelled.","meta":{"force":"false"},"reason":"cancelled"},"type":"turn_seal"})"},
        {UnknownBlock{"future_kind", R"({"a":[1,"x/y"],"z":1})"},
         R"({"payload":{"a":[1,"x/y"],"z":1},"type":"future_kind"})"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(writeBlock(c.block), c.json);
        // Reading back is checked separately, since a field lost on reading would not show in the
        // written text.
        EXPECT_EQ(readBlock(c.json), c.block) << c.json;
    }
}

// Unlike the round trip above, the stored text here differs from what gets written, so the checks
// run one way: read, write, then compare with the normalised form.
TEST(ContentBlockTests, StoredFormsReadAndWriteBackAsTheCodersWrite) {
    struct Case {
        std::string stored;
        std::string written;
    };
    // Payloads of unknown types are re-encoded with sorted keys and shortest numbers, so 1.0 comes
    // back as 1; a missing or null payload becomes an empty object. Known types drop keys they
    // don't know, such as "extra", and treat a null optional as absent. Type names are
    // case-sensitive, which makes "Text" an unknown type.
    const Case cases[] = {
        {R"({"type":"future_kind","payload":{"z":1,"a":[1.0,"x/y"]}})",
         R"({"payload":{"a":[1,"x/y"],"z":1},"type":"future_kind"})"},
        {R"({"type":"mystery"})", R"({"payload":{},"type":"mystery"})"},
        {R"({"type":"mystery","payload":null})", R"({"payload":{},"type":"mystery"})"},
        {R"({"type":"k","payload":"s"})", R"({"payload":"s","type":"k"})"},
        {R"({"type":"k","payload":2.5})", R"({"payload":2.5,"type":"k"})"},
        {R"({"type":"k","payload":[2,{"b":1,"a":0}]})", R"({"payload":[2,{"a":0,"b":1}],"type":"k"})"},
        {R"({"type":"Text","payload":{"text":"x"}})", R"({"payload":{"text":"x"},"type":"Text"})"},
        {R"({"payload":{"text":"x","extra":1},"type":"text","other":2})", R"({"payload":{"text":"x"},"type":"text"})"},
        {R"({"type":"reasoning","payload":{"text":"t","wireFormat":"w","raw":null}})",
         R"({"payload":{"text":"t","wireFormat":"w"},"type":"reasoning"})"},
        {R"({"type":"skill","payload":{"name":"n","description":"d","content":"c","path":null}})",
         R"({"payload":{"content":"c","description":"d","name":"n"},"type":"skill"})"},
        {R"({"type":"turn_seal","payload":{"reason":"paused","meta":{},"detail":"d"}})",
         R"({"payload":{"detail":"d","meta":{},"reason":"paused"},"type":"turn_seal"})"},
        {R"({"type":"binary_reference","payload":{"ref":{"url":"file:///i.png"},"mimeType":null,"imageMetadata":null}})",
         R"({"payload":{"ref":{"url":"file:///i.png"}},"type":"binary_reference"})"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(writeBlock(readBlock(c.stored)), c.written) << c.stored;
    }
    // Also checks the value in memory: the differently cased type must give an unknown block
    // holding its payload as text, not a text block.
    EXPECT_EQ(readBlock(R"({"type":"Text","payload":{"text":"x"}})"),
              ContentBlock(UnknownBlock{"Text", R"({"text":"x"})"}));
}

TEST(ContentBlockTests, MalformedBlocksFailToRead) {
    // A missing or null payload is accepted for unknown types but fails for known ones. Required
    // keys must be present even when their value could be empty, so a seal without meta fails
    // although an empty meta object reads fine. Faults deep inside a payload, such as dimensions
    // without a height or a result block without a type, fail the whole block.
    const std::string cases[] = {
        R"({"type":"tool_use"})",
        R"({"type":"text","payload":null})",
        R"({"payload":{"text":"x"}})",
        R"({"type":5,"payload":{}})",
        R"(["text"])",
        R"({"type":"text","payload":{"text":1}})",
        R"({"type":"tool_use","payload":{"id":"t","input":[],"name":"n"}})",
        R"({"type":"turn_seal","payload":{"reason":"failed","detail":"d"}})",
        R"({"type":"turn_seal","payload":{"reason":"failed","meta":{"kind":1},"detail":"d"}})",
        R"({"type":"file_reference","payload":{"ref":{"url":"not a url"}}})",
        R"({"type":"binary_reference","payload":{"mimeType":"image/png"}})",
        R"({"type":"binary_reference","payload":{"ref":{"url":"file:///i"},"imageMetadata":{"dimensions":{"width":1}}}})",
        R"({"type":"tool_result","payload":{"blocks":[],"status":{"type":"done"},"toolUseId":"t"}})",
        R"({"type":"tool_result","payload":{"blocks":[],"toolUseId":"t"}})",
        R"({"type":"tool_result","payload":{"blocks":[],"status":{"type":"failure","kind":"k","message":"m",)"
        R"("recoverable":"no"},"toolUseId":"t"}})",
        R"({"type":"tool_result","payload":{"blocks":[{"type":"json","json":[1]}],"status":{"type":"success"},)"
        R"("toolUseId":"t"}})",
        R"({"type":"tool_result","payload":{"blocks":[{"text":"a"}],"status":{"type":"success"},"toolUseId":"t"}})",
    };
    for (const auto& text : cases) {
        // The cast to void discards the result on purpose, as only the exception matters here.
        EXPECT_THROW((void)readBlock(text), DecodingError) << text;
    }
}

TEST(ContentBlockTests, UnknownPayloadWithTextThatIsNotUTF8KeepsAnEmptyObject) {
    // Only a decoder over values made in memory can hand over such text; a JSON document cannot hold it.
    namespace Foundation = Platform::Foundation;
    // Builds the envelope as a value and decodes it directly, which skips the JSON parser that
    // would otherwise see the bytes first.
    auto blockWith = [](Foundation::JSONValue payload) {
        return defaultJSONDecoder().decodeFromValue<ContentBlock>(
            Foundation::JSONValue(Foundation::JSONObject{{"type", "k"}, {"payload", std::move(payload)}}));
    };
    // The byte 0xff never occurs in UTF-8. One bad string discards the whole payload, including
    // the valid "ok" beside it, and the block keeps its type.
    EXPECT_EQ(blockWith(Foundation::JSONValue(Foundation::JSONArray{"ok", "bad\xff"})),
              ContentBlock(UnknownBlock{"k", "{}"}));
    // Keys are checked as well as values: 0xc3 opens a two-byte sequence that never ends here.
    EXPECT_EQ(blockWith(Foundation::JSONValue(Foundation::JSONObject{{"k\xc3", 1}})),
              ContentBlock(UnknownBlock{"k", "{}"}));
    // Complete non-ASCII text must survive in both key and value, written as itself and not as an
    // escape.
    EXPECT_EQ(blockWith(Foundation::JSONValue(Foundation::JSONObject{{"k\u00e9", "\u00e9"}})),
              ContentBlock(UnknownBlock{"k", "{\"k\u00e9\":\"\u00e9\"}"}));
}

// An unknown block holds its payload as plain text that can be set to anything, so the text is
// parsed when the block is written. That is why an encode call reports a decoding error.
TEST(ContentBlockTests, UnknownPayloadThatIsNotJSONFailsTheEncode) {
    EXPECT_THROW((void)writeBlock(UnknownBlock{"k", "{not json"}), DecodingError);
}

TEST(ContentBlockTests, EachPredicateHoldsForItsOwnCaseOnly) {
    // The order must follow the values of the case enum, because the loop below casts the index to
    // that enum. The unknown block has "text" as its kind to show that the stored name doesn't
    // make it a text block.
    const ContentBlock blocks[] = {
        BinaryReferenceBlock{std::nullopt, fileRef("file:///i"), std::nullopt},
        CompactionSummaryBlock("s"),
        FileReferenceBlock{fileRef("file:///f")},
        ReasoningBlock{"r", "w", std::nullopt},
        SkillBlock("n", "d", "c", std::nullopt),
        TextBlock{"t"},
        ToolResultBlock("t", "c", false, std::nullopt),
        ToolUseBlock{"t", {}, "n"},
        TurnSealBlock::cancelled(false),
        UnknownBlock{"text", "{}"},
    };
    for (std::size_t i = 0; i < std::size(blocks); ++i) {
        const ContentBlock& block = blocks[i];
        EXPECT_EQ(block.kind(), static_cast<ContentBlock::Case>(i));
        // Same order as the blocks, so that the predicate at index j belongs to the block at index
        // j.
        const bool answers[] = {block.isBinaryReference(), block.isCompactionSummary(),
                                block.isFileReference(),   block.isReasoning(),
                                block.isSkill(),           block.isText(),
                                block.isToolResult(),      block.isToolUse(),
                                block.isTurnSeal(),        block.isUnknown()};
        // Checks the full grid, ten blocks by ten predicates: just the diagonal may be true, which
        // also catches a predicate that answers yes for a foreign case.
        for (std::size_t j = 0; j < std::size(answers); ++j) {
            EXPECT_EQ(answers[j], i == j) << "block " << i << ", predicate " << j;
        }
    }
}

TEST(ContentBlockTests, EqualityAndHashFollowCaseAndPayload) {
    std::hash<ContentBlock> hash;
    // Both payloads hold the same "x", so the case has to take part in equality and, below, in the
    // hash.
    EXPECT_NE(ContentBlock(TextBlock{"x"}), ContentBlock(CompactionSummaryBlock("x")));
    EXPECT_NE(hash(ContentBlock(TextBlock{"x"})), hash(ContentBlock(CompactionSummaryBlock("x"))));
    // Payloads of unknown blocks compare as text, so a single space makes two blocks differ even
    // though their JSON means the same.
    EXPECT_NE(ContentBlock(UnknownBlock{"k", R"({"a":1})"}), ContentBlock(UnknownBlock{"k", R"({"a": 1})"}));
    // Blocks that were read from JSON don't have that problem: reading rewrites the payload with
    // sorted keys and no spaces, so both sides hold {"a":2,"b":1}.
    EXPECT_EQ(readBlock(R"({"type":"k","payload":{"b":1,"a":2}})"),
              readBlock(R"({"type":"k","payload":{"a":2, "b":1}})"));

    ContentBlock image = BinaryReferenceBlock{std::nullopt, fileRef("file:///i"), ImageMetadata{{1, 2}}};
    // Same numbers with width and height swapped, so a comparison that ignores which is which
    // would fail.
    ContentBlock otherImage = BinaryReferenceBlock{std::nullopt, fileRef("file:///i"), ImageMetadata{{2, 1}}};
    EXPECT_NE(image, otherImage);
    EXPECT_EQ(hash(image), hash(ContentBlock(image)));
    // The hash must depend on values alone, so a block rebuilt from its own JSON hashes like the
    // one it came from.
    EXPECT_EQ(hash(readBlock(writeBlock(image))), hash(image));
}

TEST(ContentBlockTests, FileReferenceWireTextUsesTheDecodedEscapedPath) {
    struct Case {
        std::string url;
        std::string wire;
    };
    // The path is percent-decoded first and escaped for markup second. For the first URL, %3Cb%3E
    // decodes to <b> and is then written as &lt;b&gt;. In the other order the decoded angle
    // brackets would land in the tag text unescaped.
    const Case cases[] = {
        {"file:///tmp/a%20&%20%3Cb%3E.txt", "<file-attachment>/tmp/a &amp; &lt;b&gt;.txt</file-attachment>"},
        {"file:///Users/%C3%A9l%C3%A8ve/R%C3%A9sum%C3%A9.pdf",
         "<file-attachment>/Users/élève/Résumé.pdf</file-attachment>"},
    };
    for (const auto& c : cases) {
        FileReferenceBlock block{fileRef(c.url)};
        EXPECT_EQ(block.wireText(), c.wire);
        // Making the wire text must leave the stored URL in its percent-encoded form.
        EXPECT_EQ(block.ref.url().absoluteString(), c.url);
    }
    // Starts from a plain path instead of URL text: the space gets encoded in the URL, as the last
    // check shows, and is decoded again for the wire text.
    FileURLRef made(URL::fileURL("/tmp/a & b.txt"));
    EXPECT_EQ(FileReferenceBlock{made}.wireText(), "<file-attachment>/tmp/a &amp; b.txt</file-attachment>");
    EXPECT_EQ(made.url().absoluteString().find(' '), std::string::npos);
}

} // namespace
} // namespace RuvoHarness
