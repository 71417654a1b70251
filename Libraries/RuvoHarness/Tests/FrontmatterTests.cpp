/*
 * Checks, by tables of input and expected result, how the header of a skill text is read. One
 * layer turns header lines into a flat map of strings; the loader on top of it cuts out the block
 * between two dash lines and needs a name and a description from it. Unusable text yields no
 * header rather than an exception.
 */
#include <RuvoHarness/Skills/Frontmatter.hpp>
#include <RuvoHarness/Skills/SkillLoader.hpp>

#include <gtest/gtest.h>

namespace RuvoHarness {
namespace {

using Fields = std::map<std::string, std::string>;

TEST(FrontmatterTests, ParsesFlatFieldsWithQuotesCommentsAndBlockScalars) {
    struct Case {
        const char* name;
        std::string text;
        Fields fields;
    };
    // The first colon splits a line, so "Plans: and more" stays whole. Quotes go only when the
    // same mark stands at both ends; a lone mark comes out empty. In folded blocks a line break
    // becomes a space and n blank lines become n newlines: two between "a" and "b" give "a\n\nb".
    // In literal blocks the first line sets the indentation: with 4 spaces removed, a line with 6
    // keeps 2, and one with only 2 still belongs to the block.
    const Case cases[] = {
        {"plain lines",
         "name: plan\n  description :  Plans: and more  \n",
         {{"name", "plan"}, {"description", "Plans: and more"}}},
        {"skipped lines", "# name: hidden\n  #x: y\n- item\nbare words\n: no key\n\nkey:", {{"key", ""}}},
        {"unicode white space trimmed", "\u00a0key\u3000:\tvalue\u2003", {{"key", "value"}}},
        {"nested keys land flat", "metadata:\n  owner: ops\n", {{"metadata", ""}, {"owner", "ops"}}},
        {"a later key wins", "name: first\nname: second", {{"name", "second"}}},
        {"quotes",
         "a: 'say \"hi\"'\nb: \"open\nc: \"\nd: ''\ne: 'mixed\"\nf: \"x\"",
         {{"a", "say \"hi\""}, {"b", "\"open"}, {"c", ""}, {"d", ""}, {"e", "'mixed\""}, {"f", "x"}}},
        {"folded block",
         "description: >\n  one\n  two\n\n  three\nname: x",
         {{"description", "one two\nthree"}, {"name", "x"}}},
        {"folded runs of blank lines", "d: >-\n  a\n\n\n  b\n", {{"d", "a\n\nb"}}},
        {"literal block keeps deeper indentation",
         "description: |\n    first\n      second\n  third",
         {{"description", "first\n  second\nthird"}}},
        {"a tab ends the block", "d: |\n  kept\n\tname: t", {{"d", "kept"}, {"name", "t"}}},
        {"indicator with digits and chomping", "d: |2- # note\n  x\n  y", {{"d", "x\ny"}}},
        {"bar before a letter is plain", "d: |a\ne: >b", {{"d", "|a"}, {"e", ">b"}}},
        {"block at the end of the text", "d: |", {{"d", ""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Frontmatter::parseFields(c.text), c.fields);
    }
}

TEST(FrontmatterTests, SkillHeaderNeedsADelimitedBlockANameAndADescription) {
    struct Case {
        const char* name;
        std::string text;
        std::optional<SkillHeader> header;
    };
    // A delimiter is exactly three dashes at the start of a line, with nothing but blanks after
    // them, and the opening one must be the very first line. An empty description is accepted, an
    // empty name is not.
    const Case cases[] = {
        {"whole file", "---\nname: plan\ndescription: Plans\n---\nbody", SkillHeader{"plan", "Plans"}},
        {"delimiters with trailing blanks", "--- \t\nname: a\ndescription:\n---\t \n", SkillHeader{"a", ""}},
        {"dashes with more after them are header lines", "---\nname: a\n---x\ndescription: d\n---",
         SkillHeader{"a", "d"}},
        {"CR LF", "---\r\nname: a\r\ndescription: d\r\n---\r\nbody\r\n", SkillHeader{"a", "d"}},
        {"lone CR", "---\rname: a\rdescription: d\r---", SkillHeader{"a", "d"}},
        {"four dashes", "----\nname: a\ndescription: d\n---", std::nullopt},
        {"a word after the dashes", "--- yaml\nname: a\ndescription: d\n---", std::nullopt},
        {"a leading space", " ---\nname: a\ndescription: d\n---", std::nullopt},
        {"a blank first line", "\n---\nname: a\ndescription: d\n---", std::nullopt},
        {"never closed", "---\nname: a\ndescription: d\n", std::nullopt},
        {"no description", "---\nname: a\n---", std::nullopt},
        {"empty name", "---\nname: ''\ndescription: d\n---", std::nullopt},
        {"no name", "---\ndescription: d\n---", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SkillLoader::skillHeader(c.text), c.header);
    }
    EXPECT_EQ(SkillLoader::frontmatterBlock("---\n---\nbody"), "");
    // Blank lines inside the block are kept; the newline before the closing dashes is not part of
    // it.
    EXPECT_EQ(SkillLoader::frontmatterBlock("---\na\n\nb\n---"), "a\n\nb");
}

} // namespace
} // namespace RuvoHarness
