#include <Platform/Foundation/JSONCoding.hpp>

#include <gtest/gtest.h>

#include <malloc.h>

#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <string>
#include <thread>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RUVO_TEST_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define RUVO_TEST_ASAN 1
#endif
#ifdef RUVO_TEST_ASAN
#include <sanitizer/allocator_interface.h>
#endif

using namespace Platform::Foundation;

namespace {

JSONValue sample() {
    return JSONObject{
        {"zeta", "a/b"}, {"alpha", JSONArray{1, 2.0, 2.5}}, {"mid", JSONObject{{"y", true}, {"b", nullptr}}}};
}

TEST(JSONWriter, WritesEachOptionSet) {
    struct Case {
        JSONEncodingOptions options;
        const char* expected;
    };
    const Case cases[] = {
        {{}, R"({"zeta":"a\/b","alpha":[1,2,2.5],"mid":{"y":true,"b":null}})"},
        {{.sortedKeys = true}, R"({"alpha":[1,2,2.5],"mid":{"b":null,"y":true},"zeta":"a\/b"})"},
        {{.sortedKeys = true, .escapesSlashes = false},
         R"({"alpha":[1,2,2.5],"mid":{"b":null,"y":true},"zeta":"a/b"})"},
        {{.escapesSlashes = false}, R"({"zeta":"a/b","alpha":[1,2,2.5],"mid":{"y":true,"b":null}})"},
        {{.prettyPrinted = true, .sortedKeys = true},
         "{\n  \"alpha\" : [\n    1,\n    2,\n    2.5\n  ],\n  \"mid\" : {\n    \"b\" : null,\n    \"y\" : true\n  },\n"
         "  \"zeta\" : \"a\\/b\"\n}"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JSONWriter::write(sample(), c.options), c.expected);
    }
    EXPECT_EQ(JSONWriter::write(JSONObject{{"empty", JSONArray{}}, {"none", JSONObject{}}}, {.prettyPrinted = true}),
              "{\n  \"empty\" : [],\n  \"none\" : {}\n}");
}

TEST(JSONWriter, WritesNumbersAndTextByTheSystemRules) {
    const JSONEncoder encoder({.escapesSlashes = false});
    struct Case {
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {encoder.encode(2.0), "2"},
        {encoder.encode(-0.5), "-0.5"},
        {encoder.encode(0.1f), "0.1"},
        {encoder.encode(3.4028235e38f), "3.4028235e+38"},
        {encoder.encode(0.1), "0.1"},
        {encoder.encode(1e300), "1e+300"},
        {encoder.encode(std::numeric_limits<std::int64_t>::max()), "9223372036854775807"},
        {encoder.encode(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808"},
        {encoder.encode(std::uint8_t{200}), "200"},
        {encoder.encode(true), "true"},
        {encoder.encode(std::string("quote\" back\\ tab\t nl\n \x01 é 😀")),
         "\"quote\\\" back\\\\ tab\\t nl\\n \\u0001 é 😀\""},
        {encoder.encode(JSONValue()), "null"},
        {encoder.encode(JSONValue(0.1f)), "0.1"},
        {encoder.encode(JSONArray{1.1f, 2.0f, -3.25f}), "[1.1,2,-3.25]"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.text, c.expected);
    }
}

TEST(JSONWriter, RefusesValuesJSONCannotHold) {
    const JSONEncoder encoder;
    struct Case {
        const char* name;
        std::function<void()> encode;
        const char* path;
    };
    const std::vector<Case> cases = {
        {"NaN double", [&] { (void)encoder.encode(std::nan("")); }, ""},
        {"infinite float", [&] { (void)encoder.encode(std::numeric_limits<float>::infinity()); }, ""},
        {"NaN in a list",
         [&] {
             (void)encoder.encode(std::map<std::string, std::vector<double>>{{"xs", {1, std::nan("")}}});
         },
         "xs.1"},
        {"invalid UTF-8",
         [&] {
             (void)encoder.encode(std::vector<std::string>{"ok", "\xC3\x28"});
         },
         "1"},
        {"surrogate in UTF-8", [&] { (void)encoder.encode(std::string("\xED\xA0\x80")); }, ""},
        {"overlong UTF-8", [&] { (void)encoder.encode(std::string("\xC0\xAF")); }, ""},
        {"unsigned above Int64", [&] { (void)encoder.encode(std::numeric_limits<std::uint64_t>::max()); }, ""},
        {"NaN inside a built value",
         [&] {
             (void)encoder.encode(JSONValue(JSONObject{{"a", JSONArray{std::nan("")}}}));
         },
         "a.0"},
        {"invalid UTF-8 key",
         [&] {
             (void)encoder.encode(JSONValue(JSONObject{{"\xFF", 1}}));
         },
         "\xFF"},
    };
    for (const Case& c : cases) {
        try {
            c.encode();
            ADD_FAILURE() << c.name << " was encoded";
        } catch (const EncodingError& error) {
            EXPECT_EQ(error.codingPathText(), c.path) << c.name;
        }
    }
}

TEST(JSONWriter, EscapesAndChecksAtEveryPositionOfLongText) {
    struct Case {
        std::string character;
        std::string escaped;
        std::string escapedWithSlashes;
    };
    const Case cases[] = {
        {"\"", "\\\"", "\\\""},
        {"\\", "\\\\", "\\\\"},
        {"/", "/", "\\/"},
        {"\n", "\\n", "\\n"},
        {"\x01", "\\u0001", "\\u0001"},
        {"\x1F", "\\u001f", "\\u001f"},
        {"\x7F", "\x7F", "\x7F"},
        {"\xC3\xA9", "\xC3\xA9", "\xC3\xA9"},
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
    };
    const std::string plain = "abcdefghijklmnopqrstuvwxyz";
    for (const Case& c : cases) {
        for (std::size_t at = 0; at <= plain.size(); at += 3) {
            const std::string text = plain.substr(0, at) + c.character + plain.substr(at);
            EXPECT_EQ(JSONWriter::write(text, {.escapesSlashes = false}),
                      "\"" + plain.substr(0, at) + c.escaped + plain.substr(at) + "\"")
                << text;
            EXPECT_EQ(JSONWriter::write(text),
                      "\"" + plain.substr(0, at) + c.escapedWithSlashes + plain.substr(at) + "\"")
                << text;
        }
    }
    for (const char* invalid : {"\xC3\x28", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xC3"}) {
        for (std::size_t at = 0; at <= plain.size(); at += 5) {
            const std::string text = plain.substr(0, at) + invalid + (at < plain.size() ? plain.substr(at) : "");
            EXPECT_FALSE(isValidUTF8(text)) << at;
            EXPECT_THROW((void)JSONWriter::write(text), EncodingError) << at;
        }
    }
    // A document well past the writer's first buffer, and one written after a refused one.
    JSONArray rows(3000, JSONValue(plain));
    const std::string written = JSONWriter::write(rows);
    EXPECT_EQ(written.size(), 2 + 3000 * (plain.size() + 3) - 1);
    EXPECT_THROW((void)JSONWriter::write(JSONArray{plain, std::nan("")}), EncodingError);
    EXPECT_EQ(JSONWriter::write(JSONArray{plain}), "[\"" + plain + "\"]");
}

TEST(JSONWriter, EscapesAndChecksAtEveryPositionOfShortText) {
    // Every length around one and two words, so that each way of reading a string's last bytes meets each kind of
    // byte at each place.
    struct Case {
        std::string character;
        std::string escaped; // "/" bare
    };
    const Case cases[] = {
        {"\"", "\\\""},
        {"\\", "\\\\"},
        {"/", "/"},
        {"\t", "\\t"},
        {"\x1F", "\\u001f"},
        {std::string(1, '\0'), "\\u0000"},
        {"\xC3\xA9", "\xC3\xA9"},
        {"\xE2\x82\xAC", "\xE2\x82\xAC"},
    };
    const std::string plain = "abcdefghijklmnopq";
    for (std::size_t length = 0; length <= plain.size(); ++length) {
        const std::string head = plain.substr(0, length);
        EXPECT_EQ(JSONWriter::write(head), "\"" + head + "\"");
        for (std::size_t at = 0; at <= length; ++at) {
            for (const Case& c : cases) {
                const std::string text = head.substr(0, at) + c.character + head.substr(at);
                EXPECT_EQ(JSONWriter::write(text, {.escapesSlashes = false}),
                          "\"" + head.substr(0, at) + c.escaped + head.substr(at) + "\"")
                    << length << " " << at;
            }
            EXPECT_EQ(JSONWriter::write(head.substr(0, at) + "/" + head.substr(at)),
                      "\"" + head.substr(0, at) + "\\/" + head.substr(at) + "\"");
            EXPECT_THROW((void)JSONWriter::write(head.substr(0, at) + "\xE2\x82" + head.substr(at)), EncodingError)
                << length << " " << at;
        }
    }
}

TEST(JSONWriter, SortsEachObjectOfARunOfSimilarRecords) {
    // Objects at one depth with the same keys in the same order, in another order, with one key more or other keys.
    const JSONValue rows = JSONArray{
        JSONObject{{"b", 1}, {"a", 2}},
        JSONObject{{"b", 3}, {"a", 4}},
        JSONObject{{"a", 5}, {"b", 6}},
        JSONObject{{"b", 7}, {"c", 8}},
        JSONObject{{"b", 9}, {"a", 10}, {"c", JSONObject{{"y", 1}, {"x", JSONObject{{"b", 1}, {"a", 2}}}}}},
        JSONObject{{"b", 11}, {"a", 12}},
        JSONObject{{"\xC3\xA9", 1}, {"e", 2}, {"", 3}},
    };
    EXPECT_EQ(JSONWriter::write(rows, {.sortedKeys = true}),
              R"([{"a":2,"b":1},{"a":4,"b":3},{"a":5,"b":6},{"b":7,"c":8},)"
              R"({"a":10,"b":9,"c":{"x":{"a":2,"b":1},"y":1}},{"a":12,"b":11},)"
              "{\"\":3,\"e\":2,\"\xC3\xA9\":1}]");
}

TEST(JSONWriter, ValidatesUTF8) {
    struct Case {
        const char* text;
        bool valid;
    };
    const Case cases[] = {
        {"plain", true},
        {"\xC3\xA9", true},
        {"\xF0\x9F\x98\x80", true},
        {"\xEF\xBF\xBF", true},
        {"\xF4\x8F\xBF\xBF", true},
        {"\xF4\x90\x80\x80", false},
        {"\xC3", false},
        {"\x80", false},
        {"\xE0\x80\xAF", false},
        {"\xF0\x9F\x98", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isValidUTF8(c.text), c.valid) << c.text;
    }
    // Short texts are read a word at a time before the vector check: a stray or a whole sequence anywhere in texts
    // around the word and vector sizes.
    for (std::size_t length = 1; length <= 70; ++length) {
        const std::string plain(length, 'a');
        EXPECT_TRUE(isValidUTF8(plain)) << length;
        for (std::size_t at = 0; at < length; ++at) {
            std::string stray = plain;
            stray[at] = '\x80';
            EXPECT_FALSE(isValidUTF8(stray)) << length << " at " << at;
            std::string sequence = plain;
            sequence.replace(at, 1, "\xC3\xA9");
            EXPECT_TRUE(isValidUTF8(sequence)) << length << " at " << at;
        }
    }
    EXPECT_TRUE(isValidUTF8(std::string_view("a\0b", 3)));
}

/// The bytes the allocator has handed out and not had back, in its arenas and in blocks of their own.
std::size_t allocatedBytes() {
#ifdef RUVO_TEST_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    const auto info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

/// A document of about `bytes` characters of JSON.
JSONValue documentOf(std::size_t bytes) {
    JSONArray items;
    for (std::size_t written = 0; written < bytes; written += 100) {
        items.emplace_back(std::string(90, 'x'));
    }
    return items;
}

/// What a thread still holds after it wrote, read or decoded one document and let go of it: the buffers it keeps
/// for the next documents. A chat's requests grow with every turn and are written and read on many threads, so a
/// thread must not keep the largest it ever handled, nor buffers many times the size of a small one.
TEST(JSONWriter, AThreadKeepsNoBufferOfALargeDocumentItWroteOrRead) {
    constexpr std::size_t large = std::size_t(2) << 20;
    // Under the size of a document whose buffers are kept, but a parser that read it holds fifteen times as much.
    constexpr std::size_t belowTheCap = 60000;
    constexpr std::size_t small = 3000;
    constexpr std::size_t cap = std::size_t(64) << 10;
    // A value tree that was read keeps a few of its storage chunks for the next read on the thread.
    constexpr std::size_t treeChunks = 4 * detail::BlockCarver::chunkSize;
    const std::string largeText = JSONWriter::write(documentOf(large), {});
    const std::string belowTheCapText = JSONWriter::write(documentOf(belowTheCap), {});
    const std::string smallText = JSONWriter::write(documentOf(small), {});
    const auto decode = [](const std::string& text) {
        return [&text] { (void)JSONDecoder().decode<std::vector<std::string>>(text); };
    };
    struct Case {
        const char* name;
        std::function<void()> handle;
        std::size_t bound;
    };
    const Case cases[] = {
        // A document made for the write, as a request is: one written before may know its size.
        {"write a large document", [&] { (void)JSONWriter::write(documentOf(large), {}); }, cap},
        {"read a large document", [&] { (void)JSONReader::read(largeText); }, cap + treeChunks},
        {"read one below the cap", [&] { (void)JSONReader::read(belowTheCapText); }, cap + treeChunks},
        // Decoding reads the parser's tape in place: what stays is the parser alone.
        {"decode one below the cap", decode(belowTheCapText), cap},
        {"decode a small one", decode(smallText), cap},
    };
    for (const auto& test : cases) {
        std::size_t kept = 0;
        std::thread([&] {
            const std::size_t before = allocatedBytes();
            test.handle();
            const std::size_t after = allocatedBytes();
            kept = after > before ? after - before : 0;
        }).join();
        EXPECT_LE(kept, test.bound) << test.name;
    }
}

} // namespace
