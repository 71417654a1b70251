/*
 * Pins how byte counts and item names become short display text. Case tables pair an input with
 * its exact expected output, and a loop sends the rows through the formatting calls, streaming the
 * input into the failure message. The rows sit on both sides of the rounding and cutting limits,
 * so an edge that moves by one fails a row that can be told from the message.
 */
#include <AgentAbilitiesCore/Outputs/NameText.hpp>
#include <AgentAbilitiesCore/Outputs/SizeText.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

using namespace AgentAbilitiesCore;

namespace {

TEST(SizeTextTests, TheSizeTable) {
    // Units step by 1000 and halves round up: 1499 gives 1 KB, 1500 gives 2 KB. The unit follows
    // the rounded value, so 999'500, which would read 1000 KB, becomes 1.0 MB.
    const std::pair<std::int64_t, const char*> rows[] = {
        {-5, "0 bytes"},
        {0, "0 bytes"},
        {1, "1 byte"},
        {2, "2 bytes"},
        {999, "999 bytes"},
        {1000, "1 KB"},
        {1499, "1 KB"},
        {1500, "2 KB"},
        {999'499, "999 KB"},
        {999'500, "1.0 MB"},
        {1'234'567, "1.2 MB"},
        {1'250'000, "1.3 MB"},
        {999'949'999, "999.9 MB"},
        {999'950'000, "1.0 GB"},
        {123'456'789'012, "123.5 GB"},
        {1'500'000'000'000, "1.5 TB"},
        {1'000'000'000'000'000'000, "1.0 EB"},
        {std::numeric_limits<std::int64_t>::max(), "9.2 EB"},
    };
    const SizeFormat doubled([](std::int64_t count) { return std::to_string(count * 2) + " units"; });
    for (const auto& [count, text] : rows) {
        EXPECT_EQ(SizeText::bytes(count), text) << count;
        EXPECT_EQ(SizeFormat::sizeText.text(count), text) << count;
    }
    EXPECT_EQ(doubled.text(21), "42 units");
}

TEST(NameTextTests, CleanLines) {
    struct Case {
        std::string name;
        // Counts user-visible characters, not bytes or code points, and the ellipsis takes one of
        // them: 81 letters at 80 become 79 letters and the ellipsis.
        std::size_t limit;
        std::optional<std::string> line;
    };
    const std::string family = "\U0001F468\u200D\U0001F469\u200D\U0001F467"; // one character
    const std::string flag = "\U0001F1EB\U0001F1F7";
    const std::string eighty(80, 'x');
    const Case cases[] = {
        {"", 80, std::nullopt},
        {" \t\n\r\u00A0\u2028", 80, std::nullopt},
        {"\u200B\u00AD", 80, std::nullopt},
        {"  Project   Files\n", 80, "Project Files"},
        {"say \"hi\"\tthere", 80, "say 'hi' there"},
        {"two\u200Bwords", 80, "two words"},
        {"next\u0085line\u2029end", 80, "next line end"},
        {"a" + family + "b", 3, "a" + family + "b"},
        {family + family, 1, "\u2026"},
        {flag + flag + "x", 2, flag + "\u2026"},
        {eighty, 80, eighty},
        {eighty + "y", 80, std::string(79, 'x') + "\u2026"},
        {"abcd efgh", 6, "abcd\u2026"},
        {"e\u0301e\u0301e\u0301", 2, "e\u0301\u2026"},
        {"\u00E9\u00E9\u00E9", 2, "\u00E9\u2026"},
        {"a", 1, "a"},
        {"ab", 1, "\u2026"},
        {"a", 0, "\u2026"},
        {"bad\xFF", 80, "bad\uFFFD"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NameText::line(c.name, c.limit), c.line) << c.name << " at " << c.limit;
    }
    // A name with nothing visible is dropped, not kept as an empty line, so the result can be
    // shorter than the input.
    EXPECT_EQ(NameText::lines({"a", " ", "b\"c"}, NameText::maxLength), (std::vector<std::string>{"a", "b'c"}));
    EXPECT_EQ(NameText::maxLength, 80U);
}

} // namespace
