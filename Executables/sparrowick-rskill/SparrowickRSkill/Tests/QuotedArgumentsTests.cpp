/*
 * Checks how QuotedArguments::cut shortens long call arguments that an answer quotes back. Each
 * test builds an answer and the arguments of its call, lets cut change the answer in place, and
 * compares its text or structured document with what should remain. Lengths are derived from the
 * class's own constants, so the tests follow a changed bound as long as the divisions noted below
 * still come out even.
 */
#include <SparrowickRSkill/QuotedArguments.hpp>

#include <Platform/Foundation/JSONValue.hpp>

#include <gtest/gtest.h>

#include <string>

namespace SparrowickRSkill {
namespace {

using CleanupLinkCore::BridgeInvocationResult;
using Platform::Foundation::JSONArray;
using Platform::Foundation::JSONObject;
using Platform::Foundation::JSONValue;

// Appends whole pieces, so a piece of several bytes such as an accented letter is never split; a
// count of 0 gives an empty string.
std::string repeated(std::string_view piece, std::size_t count) {
    std::string text;
    for (std::size_t index = 0; index < count; ++index) {
        text += piece;
    }
    return text;
}

// Held as a std::string so that the expected texts can be joined with +.
const std::string ellipsis(QuotedArguments::ellipsis);

TEST(QuotedArguments, ALongArgumentIsQuotedAsItsFirstCharactersAndAnEllipsis) {
    const std::size_t bound = QuotedArguments::maximumLength;
    const std::string name = repeated("x", bound + 44);
    const std::string kept = repeated("x", bound);
    // Names with dots and line breaks, as the model's texts write them: backslashed, breaks as blanks.
    const std::string dotted = repeated("a.", bound);
    // The bound counts characters of the argument, not the backslashes added in the text: each
    // "a\\." stands for two, so bound / 2 of them fill it. This needs an even bound.
    const std::string dottedKept = repeated("a\\.", bound / 2);
    // Each "ab" with its break is three characters. The expected text keeps bound / 3 groups and
    // one more "a", which fills the bound only when it is one above a multiple of three: for 256,
    // 85 * 3 + 1.
    const std::string broken = repeated("ab\n", bound);
    struct Case {
        const char* name;
        std::string argument;
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"quoted as it is, twice", name, "\"" + name + "\" is not there; \"" + name + "\".",
         "\"" + kept + ellipsis + "\" is not there; \"" + kept + ellipsis + "\"."},
        {"quoted with backslashes", dotted, "\"" + repeated("a\\.", bound) + "\" \u2014 not found",
         "\"" + dottedKept + ellipsis + "\" \u2014 not found"},
        {"quoted on one line", broken, "Folder 1: \"" + repeated("ab ", bound) + "\"",
         "Folder 1: \"" + repeated("ab ", bound / 3) + "a" + ellipsis + "\""},
        {"characters, not bytes", repeated("\u00e9", bound + 1), "\"" + repeated("\u00e9", bound + 1) + "\"",
         "\"" + repeated("\u00e9", bound) + ellipsis + "\""},
        {"the whole text", name, name, kept + ellipsis},
        {"at the bound, whole", repeated("y", bound), "\"" + repeated("y", bound) + "\"",
         "\"" + repeated("y", bound) + "\""},
        {"not quoted", name, "Nothing found.", "Nothing found."},
        // Only a quote of the argument is its echo: the same characters inside a longer value are that value's.
        {"unquoted", name, name + " is not there.", name + " is not there."},
        {"a longer quoted value", name, "\"" + name + "/more\" and \"x" + name + "\"",
         "\"" + name + "/more\" and \"x" + name + "\""},
        {"a longer value with backslashes", dotted, "\"" + repeated("a\\.", bound) + "b\"",
         "\"" + repeated("a\\.", bound) + "b\""},
        {"inside escaped quotes", dotted, "\\\"" + repeated("a\\.", bound) + "\\\"",
         "\\\"" + repeated("a\\.", bound) + "\\\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BridgeInvocationResult result(c.text, nullptr, false);
        // The argument sits in an array inside an object, beside the short "Safari", so cut has to
        // find strings at depth and cope with ones that need no cutting.
        QuotedArguments::cut(result, JSONObject{{"apps", JSONArray{"Safari", c.argument}}});
        EXPECT_EQ(result.text, c.expected);
    }
}

// A string that is the argument as a whole is cut as well as one that quotes it, while the number,
// the short string and the keys stay. The text never mentions the id and so comes back unchanged.
TEST(QuotedArguments, TheDocumentsStringsAreCutAndTheRestKept) {
    const std::string id = "login." + repeated("z", 1000);
    BridgeInvocationResult result(
        "Removed 0 of 1 login items.",
        JSONObject{{"outcomes", JSONArray{JSONObject{{"id", id}, {"title", "\"" + id + "\" not found"}, {"count", 1}}}},
                   {"kind", "done"}},
        false);
    QuotedArguments::cut(result, JSONObject{{"items", JSONArray{id}}});
    // Cutting by bytes with substr matches cutting by characters here only because the id is plain
    // ASCII.
    const std::string kept = id.substr(0, QuotedArguments::maximumLength) + ellipsis;
    EXPECT_EQ(
        result.structured,
        JSONValue(JSONObject{
            {"outcomes", JSONArray{JSONObject{{"id", kept}, {"title", "\"" + kept + "\" not found"}, {"count", 1}}}},
            {"kind", "done"}}));
    EXPECT_EQ(result.text, "Removed 0 of 1 login items.");
}

// An argument that holds another is cut whole, at its own bound; past the 64 longest, quotes stay whole, since each
// argument costs a search of the whole answer.
TEST(QuotedArguments, TheLongestArgumentsAreCutFirstAndUpToABound) {
    const std::size_t bound = QuotedArguments::maximumLength;
    const std::string inner = repeated("q", bound + 50);
    const std::string outer = inner + repeated("r", 100);
    BridgeInvocationResult nesting("\"" + outer + "\" holds \"" + inner + "\"", nullptr, false);
    // The shorter argument is passed first on purpose, so the result cannot depend on the order
    // given. Both quotes end up alike, because the first bound characters of outer are all the "q"
    // of inner.
    QuotedArguments::cut(nesting, JSONArray{inner, outer});
    EXPECT_EQ(nesting.text,
              "\"" + repeated("q", bound) + ellipsis + "\" holds \"" + repeated("q", bound) + ellipsis + "\"");

    JSONArray many;
    std::string text;
    // The <= makes one name more than may be cut. Lengths grow strictly with the index, from bound
    // + 1 for "0" upwards, so which name is left over is never a tie.
    for (std::size_t index = 0; index <= QuotedArguments::maximumCutArguments; ++index) {
        const std::string name = std::to_string(index) + repeated("m", bound + index);
        many.push_back(name);
        text += "\"" + name + "\"\n";
    }
    BridgeInvocationResult result(text, nullptr, false);
    QuotedArguments::cut(result, many);
    const std::string shortest = "0" + repeated("m", bound);
    // This name is over the bound too and would be cut if there were room for it. The closing
    // quote and line break in the search keep it from matching the start of a longer run of "m".
    EXPECT_NE(result.text.find(shortest + "\"\n"), std::string::npos) << "the shortest is left whole";
    const std::string longest = std::to_string(QuotedArguments::maximumCutArguments);
    // The digits count towards the bound: with the limit at 64, "64" takes two characters and
    // leaves bound - 2 for the "m".
    EXPECT_NE(result.text.find(longest + repeated("m", bound - longest.size()) + ellipsis), std::string::npos);
}

} // namespace
} // namespace SparrowickRSkill
