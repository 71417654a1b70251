/*
 * Pins the wording helpers of FolderTexts: sizes, counts, days, escaped names and the sentence
 * that points to related tools. Most tests run a table of input and expected text through one
 * function, so a changed rounding, separator or escape shows up as a changed string. The helpers
 * build on one another: size words reappear in the uncounted note, and Markdown escaping reappears
 * in quoted folder names and in the reasons of related tools.
 */
#include <CapabilityFront/Cleanup/SkillHostResultText.hpp>
#include <CapabilityFront/Folders/FolderTexts.hpp>

#include <AgentAbilitiesCore/Catalog/SparrowickCapabilityCatalog.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace CapabilityFront;
using namespace CapabilityFront::FolderTexts;
using AgentAbilitiesCore::CleanupToolNames;
using AgentAbilitiesCore::ToolHost;
using Platform::Foundation::Date;

TEST(FolderTexts, SizeWordsAtTheUnitBorders) {
    // Units step by 1000 and the unit is chosen after rounding to one decimal: 999949 is 999.949
    // KB and stays "999.9 KB", while 999950 would round to "1000.0 KB" and so becomes "1.0 MB".
    // Negative sizes stay in bytes, and TB is the last unit, so larger sizes just grow in front of
    // it.
    const std::vector<std::pair<std::int64_t, std::string>> cases{
        {0, "0 B"},
        {999, "999 B"},
        {-5, "-5 B"},
        {-5000, "-5000 B"},
        {1000, "1.0 KB"},
        {1500000, "1.5 MB"},
        {999949, "999.9 KB"},
        {999950, "1.0 MB"},
        {999950000, "1.0 GB"},
        {1234567890123, "1.2 TB"},
        {1500000000000000, "1500.0 TB"},
        {std::numeric_limits<std::int64_t>::max(), "9223372.0 TB"},
    };
    for (const auto& [bytes, words] : cases) {
        EXPECT_EQ(sizeWords(bytes), words) << bytes;
    }
}

TEST(FolderTexts, CountTextGroupsByHand) {
    // The sign is no digit for grouping, so -999 gets no comma. The smallest int64 has no positive
    // counterpart in that type, so negating it before grouping would overflow.
    const std::vector<std::pair<std::int64_t, std::string>> cases{
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {2534, "2,534"},
        {1234567, "1,234,567"},
        {-1234, "-1,234"},
        {-999, "-999"},
        {std::numeric_limits<std::int64_t>::min(), "-9,223,372,036,854,775,808"},
    };
    for (const auto& [n, text] : cases) {
        EXPECT_EQ(countText(n), text) << n;
    }
}

TEST(FolderTexts, UncountedNoteOnlyForPositiveCounts) {
    EXPECT_EQ(uncountedNote(0), "");
    EXPECT_EQ(uncountedNote(-1), "");
    EXPECT_EQ(uncountedNote(1), "Not counted: 1 B in protected folders; counting them needs Full Disk Access.");
    // The amount is worded as sizeWords does it: 2,300,000,000 bytes read "2.3 GB".
    EXPECT_EQ(uncountedNote(2'300'000'000),
              "Not counted: 2.3 GB in protected folders; counting them needs Full Disk Access.");
}

TEST(FolderTexts, DayTextIsTheUtcDay) {
    // 2025-03-07 23:30 at UTC-5 is 2025-03-08 04:30 UTC.
    EXPECT_EQ(dayText(Date::fromTimeIntervalSince1970(1741408200)), "2025-03-08");
    EXPECT_EQ(dayText(Date::fromTimeIntervalSince1970(0)), "1970-01-01");
}

TEST(FolderTexts, MarkdownEscaping) {
    // Line breaks of several kinds become a space so that the text stays on one line, and "\r\n"
    // counts as one break, not two. Double quotes pass through unescaped here; quotedFolderName
    // deals with them itself.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"", ""},
        {"plain words", "plain words"},
        {R"(\`*_{}[]()<>#+-.!|~)", R"(\\\`\*\_\{\}\[\]\(\)\<\>\#\+\-\.\!\|\~)"},
        {"a\nb\rc\r\nd\ve\ff", "a b c d e f"},
        {"x\u2028y\u2029z\u0085w", "x y z w"},
        {"caf\u00e9 [1].txt", "caf\u00e9 \\[1\\]\\.txt"},
        // A mark joined to a full stop makes another character, which is not escaped.
        {".\u0301 .", ".\u0301 \\."},
        {"\"quoted\"", "\"quoted\""},
    };
    for (const auto& [text, escaped] : cases) {
        EXPECT_EQ(markdownEscaped(text), escaped) << text;
    }
}

TEST(FolderTexts, QuotedFolderName) {
    EXPECT_EQ(quotedFolderName("Photos.library", std::string("Pictures")), R"("Photos\.library" in "Pictures")");
    // Inner quotes get a backslash so that they can't end the quoted name early.
    EXPECT_EQ(quotedFolderName(R"(say "hi")", std::nullopt), R"("say \"hi\"")");
    EXPECT_EQ(quotedFolderName("two\nlines", std::nullopt), R"("two lines")");
    // The backslash is doubled once, not once for Markdown and again for the quotes; the parent
    // folder is escaped like the name.
    EXPECT_EQ(quotedFolderName("a\\b", std::string("~")), R"("a\\b" in "\~")");
}

TEST(FolderTexts, RelatedSentence) {
    using Target = RelatedTool::Target;
    const auto& chat = AgentAbilitiesCore::SparrowickCapabilityCatalog::inAppChat();
    const auto skill = AgentAbilitiesCore::SparrowickCapabilityCatalog::v1();
    const std::vector<RelatedTool> none;
    EXPECT_EQ(relatedSentence(none, CleanupToolNames::bare, skill, ToolHost::rSkill), "");

    // Tool names are matched by exact case, so "Scan_Junk" is as unknown as an invented name. When
    // no entry is left the sentence is empty, without a dangling " Related:".
    const std::vector<RelatedTool> unknown{RelatedTool(Target::tool("no_such_tool"), "nothing"),
                                           RelatedTool(Target::tool("Scan_Junk"), "capitals")};
    EXPECT_EQ(relatedSentence(unknown, CleanupToolNames::bare, skill, ToolHost::rSkill), "");

    // The skipped entry sits between two good ones to show that it leaves no empty place between
    // the semicolons. Reasons are Markdown-escaped, tool names are not: scan_junk keeps its bare
    // underscore.
    const std::vector<RelatedTool> mixed{RelatedTool(Target::tool("scan_junk"), "caches"),
                                         RelatedTool(Target::tool("Scan_Junk"), "skipped"),
                                         RelatedTool(Target::module("Space Lens"), "big (old) files"),
                                         RelatedTool(Target::tool("find_dormant_space"), "old data")};
    EXPECT_EQ(relatedSentence(mixed, CleanupToolNames::bare, skill, ToolHost::rSkill),
              " Related: scan_junk (caches); Space Lens in the Sparrowick app (big \\(old\\) files); "
              "find_dormant_space (old data).");
    // In the chat, tool names carry the prefix, and a module is named without "in the ... app"
    // because the reader is already there.
    const CleanupToolNames prefixed{"sparrowick_"};
    const std::string inChat = relatedSentence(mixed, prefixed, chat, ToolHost::chat);
    EXPECT_TRUE(inChat.starts_with(" Related: sparrowick_")) << inChat;
    EXPECT_NE(inChat.find("; Space Lens (big \\(old\\) files); "), std::string::npos) << inChat;
    EXPECT_TRUE(inChat.ends_with("sparrowick_find_dormant_space (old data).")) << inChat;
}

} // namespace
