/*
 * Compares the prompt texts of HarnessPrompt byte for byte with golden files below RUVO_TEST_DIR,
 * so a change of wording needs a change of the golden file too. Shorter checks cover the home
 * folder and the grapheme count.
 */
#include <RuvoHarness/Model/HarnessPrompt.hpp>

#include <Platform/Foundation/Unicode.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace RuvoHarness {
namespace {

std::string goldenPrompt(const std::string& name) {
    // Binary mode keeps line ends as stored. A file that cannot be opened records a failure and
    // the test goes on with an empty text.
    std::ifstream file(std::string(RUVO_TEST_DIR) + "/Golden/" + name, std::ios::binary);
    EXPECT_TRUE(file) << name;
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(HarnessPromptTests, PreambleMatchesGolden) {
    EXPECT_EQ(HarnessPrompt::systemPromptPreamble, goldenPrompt("SystemPromptPreamble.txt"));
    // Bytes outnumber graphemes by 6, because a multi-byte character counts once.
    EXPECT_EQ(HarnessPrompt::systemPromptPreamble.size(), 811u);
    EXPECT_EQ(Platform::Foundation::Unicode::graphemeCount(HarnessPrompt::systemPromptPreamble), 805u);
}

TEST(HarnessPromptTests, DeferredToolsReminderMatchesGolden) {
    EXPECT_EQ(HarnessPrompt::deferredToolsSuffix({{"Read", "Reads files"}, {"WebFetch", "Fetches <pages> & \"more\""}}),
              goldenPrompt("DeferredToolsReminder.txt"));
    EXPECT_EQ(HarnessPrompt::deferredToolsSuffix({}), goldenPrompt("DeferredToolsReminderEmpty.txt"));
}

TEST(HarnessPromptTests, PersistedOutputNoticeAbbreviatesHomeAndCountsGraphemes) {
    EXPECT_EQ(HarnessPrompt::persistedOutputNotice("/home/u/.ruvoharness/cache/tool_results/S1/t1.txt", 12345,
                                                   "first line\n\U0001F44D\U0001F3FD \U0001F1EB\U0001F1F7 e\u0301",
                                                   "/home/u"),
              goldenPrompt("PersistedOutputNotice.txt"));

    auto header = [](std::string_view path, std::string_view preview) {
        std::string notice = HarnessPrompt::persistedOutputNotice(path, 1, preview, "/home/u");
        // 21 and 15 are the lengths of the two markers, so each cut starts right behind its
        // marker.
        auto pathStart = notice.find("<persisted-file-path>") + 21;
        auto previewCount = notice.find("Preview (first ") + 15;
        return notice.substr(pathStart, notice.find("</persisted-file-path>") - pathStart) + "|" +
               notice.substr(previewCount, notice.find(" chars)") - previewCount);
    };
    // /home/u2 only begins with the same letters as the home folder and must stay unabbreviated.
    EXPECT_EQ(header("/home/u2/x", "\U0001F44D\U0001F44D"), "/home/u2/x|2");
    // Two regional indicators form one flag.
    EXPECT_EQ(header("/home/u/x", "\U0001F1EB\U0001F1F7"), "~/x|1");
    EXPECT_EQ(header("/tmp/x", ""), "/tmp/x|0");
}

} // namespace
} // namespace RuvoHarness
