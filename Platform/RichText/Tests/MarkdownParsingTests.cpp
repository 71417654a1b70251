#include <Platform/RichText/MarkdownParsing.hpp>

#include <Platform/Foundation/JSONCodingOptions.hpp>
#include <Platform/Foundation/JSONReader.hpp>
#include <Platform/Foundation/JSONValue.hpp>
#include <Platform/Foundation/JSONWriter.hpp>

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

namespace MarkdownParsing = Platform::RichText::MarkdownParsing;
using Platform::Foundation::JSONArray;
using Platform::Foundation::JSONObject;
using Platform::Foundation::JSONValue;
using Platform::RichText::AttributedString;
using Platform::RichText::InlinePresentationIntent;
using Platform::RichText::PresentationIntent;
using Kind = PresentationIntent::Kind;

std::string readFile(const std::filesystem::path& path) {
    std::ifstream stream(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

JSONValue component(const PresentationIntent::IntentType& type) {
    JSONObject object;
    object.insertOrAssign("kind", JSONValue(Platform::RichText::name(type.kind)));
    switch (type.kind) {
    case Kind::header:
        object.insertOrAssign("level", type.headerLevel);
        break;
    case Kind::listItem:
        object.insertOrAssign("ordinal", type.ordinal);
        break;
    case Kind::codeBlock:
        if (type.languageHint) {
            object.insertOrAssign("languageHint", *type.languageHint);
        }
        break;
    case Kind::table: {
        JSONArray columns;
        for (const auto alignment : type.columns) {
            columns.emplace_back(Platform::RichText::name(alignment));
        }
        object.insertOrAssign("columns", std::move(columns));
        break;
    }
    case Kind::tableRow:
        object.insertOrAssign("rowIndex", type.rowIndex);
        break;
    case Kind::tableCell:
        object.insertOrAssign("column", type.columnIndex);
        break;
    default:
        break;
    }
    object.insertOrAssign("identity", type.identity);
    return object;
}

JSONValue runsJSON(const AttributedString& string) {
    static const std::array<std::pair<InlinePresentationIntent, const char*>, 6> flags{{
        {InlinePresentationIntent::emphasized, "emphasized"},
        {InlinePresentationIntent::stronglyEmphasized, "stronglyEmphasized"},
        {InlinePresentationIntent::code, "code"},
        {InlinePresentationIntent::strikethrough, "strikethrough"},
        {InlinePresentationIntent::softBreak, "softBreak"},
        {InlinePresentationIntent::lineBreak, "lineBreak"},
    }};
    JSONArray runs;
    for (const auto& run : string.runs()) {
        JSONObject object;
        object.insertOrAssign("text", JSONValue(run.text));
        if (const auto& intent = run.attributes.inlinePresentationIntent) {
            JSONArray names;
            for (const auto& [flag, name] : flags) {
                if (intent->contains(flag)) {
                    names.emplace_back(name);
                }
            }
            object.insertOrAssign("inline", std::move(names));
        }
        if (run.attributes.link) {
            object.insertOrAssign("link", run.attributes.link->absoluteString());
        }
        if (run.attributes.imageURL) {
            object.insertOrAssign("imageURL", run.attributes.imageURL->absoluteString());
        }
        JSONArray components;
        if (run.attributes.presentationIntent) {
            for (const auto& type : run.attributes.presentationIntent->components()) {
                components.push_back(component(type));
            }
        }
        object.insertOrAssign("components", std::move(components));
        runs.emplace_back(std::move(object));
    }
    return runs;
}

std::string pretty(const JSONValue& value) {
    Platform::Foundation::JSONEncodingOptions options;
    options.prettyPrinted = true;
    options.escapesSlashes = false;
    return Platform::Foundation::JSONWriter::write(value, options);
}

TEST(MarkdownParsing, SampleTextsGiveTheRunsOfTheirGoldenFiles) {
    const std::filesystem::path folder = std::filesystem::path(RUVO_TEST_DIR) / "Golden" / "Markdown";
    const std::vector<std::string> names{
        "nested-lists", "table", "code-fence", "alert-quote", "strikethrough", "emphasis",       "autolinks",
        "links",        "image", "raw-html",   "breaks",      "task-list",     "thematic-break", "heading",
    };
    for (const auto& name : names) {
        const auto parsed = MarkdownParsing::parse(readFile(folder / (name + ".md")));
        ASSERT_TRUE(parsed) << name;
        const auto expected = Platform::Foundation::JSONReader::read(readFile(folder / (name + ".json")));
        const auto actual = runsJSON(*parsed);
        EXPECT_EQ(actual, expected) << name << ":\n" << pretty(actual);
    }
}

TEST(MarkdownParsing, EmptyTextGivesAnEmptyString) {
    const auto parsed = MarkdownParsing::parse("");
    ASSERT_TRUE(parsed);
    EXPECT_TRUE(parsed->empty());
}

TEST(MarkdownParsing, RunRangesAreByteOffsetsIntoTheText) {
    const auto parsed = MarkdownParsing::parse("\xC3\xA9t\xC3\xA9 *b*");
    ASSERT_TRUE(parsed);
    const auto runs = parsed->runs();
    ASSERT_EQ(runs.size(), 2U);
    EXPECT_EQ(runs[1].text, "b");
    EXPECT_EQ(runs[1].range.location, 6U);
}

TEST(MarkdownParsing, IllFormedBytesAndNULReadAsReplacementCharacters) {
    const auto parsed = MarkdownParsing::parse(std::string("a\xFF"
                                                           "b\0c",
                                                           5));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->string(), "a\xEF\xBF\xBD"
                                "b\xEF\xBF\xBD"
                                "c");
}

TEST(MarkdownParsing, DeeplyNestedQuotesGiveEveryLevelInnermostFirst) {
    constexpr int depth = 3000;
    const auto parsed = MarkdownParsing::parse(std::string(depth, '>') + " deep");
    ASSERT_TRUE(parsed);
    ASSERT_EQ(parsed->runCount(), 1U);
    const auto& components = parsed->runs()[0].attributes.presentationIntent->components();
    ASSERT_EQ(components.size(), static_cast<std::size_t>(depth) + 1);
    EXPECT_EQ(components.front().kind, Kind::paragraph);
    EXPECT_EQ(components.back().kind, Kind::blockQuote);
    EXPECT_EQ(components.back().identity, 1);
}

// The extensions' special characters live in one process-wide table that each parse switches on and off; parses
// at the same time must still all see strikethrough.
TEST(MarkdownParsing, ParsesOnSeveralThreadsAllSeeTheExtensions) {
    std::vector<std::thread> threads;
    std::array<int, 4> misses{};
    for (std::size_t index = 0; index < misses.size(); ++index) {
        threads.emplace_back([&misses, index] {
            for (int round = 0; round < 200; ++round) {
                const auto parsed = MarkdownParsing::parse("x ~~gone~~ www.example.com");
                const auto runs = parsed->runs();
                if (runs.size() != 4 || !runs[1].attributes.inlinePresentationIntent || !runs[3].attributes.link) {
                    ++misses[index];
                }
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(misses, (std::array<int, 4>{}));
}

} // namespace
