/*
 * Checks the functions that cut a growing markdown reply into settled segments and a changing
 * tail, and those that limit how much of a long reply is shown. A scan of the whole text from its
 * start is the reference: table cases pin its results down, and resume must then give the same
 * answer after each delta. stabilizedTail takes the tail such a scan leaves and turns it into text
 * that can be drawn while its last line is unfinished. The markdownShownPart tests work with byte
 * limits instead and expect leftOutNotice after a cut.
 */
#include "MarkdownSampleReplies.hpp"

#include <RuvoDesignKit/Markdown/MarkdownShownPart.hpp>
#include <RuvoDesignKit/Markdown/MarkdownStreamSplit.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace RuvoDesignKit::MarkdownStreamSplit;

const std::string fence = "```";

// Starts at offset 0 with a default state, so nothing from an earlier scan can influence the
// result that resumed scans are compared with.
Segmentation fresh(std::string_view text) {
    return scan(text, 0, ScanState{});
}

TEST(MarkdownStreamSplit, ScanTable) {
    struct Case {
        std::string text;
        // The flag in a segment is true when it carries on the list of the segment before it: in
        // "- a\n- b\n- c" the first item has false and the second true.
        std::vector<Segment> segments;
        std::string tail;
        // True only when a settled item of the same list comes before the tail. "Text\n1. one"
        // leaves a tail that starts in a list but continues none, so this is false there and the
        // next field true.
        bool tailContinuesList;
        bool tailStartsInList;
        // Counted in characters, while settledOffset counts bytes; the two differ as soon as the
        // settled part holds a multi-byte character.
        std::size_t settledLength;
    };
    // The marker can't be the empty string, because an empty tail is a real expectation, as for
    // "Hello\n\n".
    const std::string whole = "\x01"; // stands for "the whole text" in the tail column
    // A list item settles only once the next item begins, so the last one stays in the tail
    // together with any line after it. Blank lines settle what precedes them, except inside an
    // open fence, where the whole text remains the tail, and when written as CR LF.
    const Case cases[] = {
        {"", {}, "", false, false, 0},
        {"Hello\n\nWorld", {{"Hello\n\n", false}}, "World", false, false, 7},
        {"Hello\n\n", {{"Hello\n\n", false}}, "", false, false, 7},
        {"Hello\n   ", {}, whole, false, false, 0},
        {"Intro\n- a\n- b\nafter", {{"Intro\n", false}, {"- a\n", false}}, "- b\nafter", true, true, 10},
        {"- a\n  - b\n- c", {{"- a\n  - b\n", false}}, "- c", true, true, 10},
        {"- a\n- b\n- c", {{"- a\n", false}, {"- b\n", true}}, "- c", true, true, 8},
        {"Text\n1. one", {{"Text\n", false}}, "1. one", false, true, 5},
        {"Text\n2. two", {}, whole, false, false, 0},
        {"Para\n\n- a\n- b", {{"Para\n\n", false}, {"- a\n", false}}, "- b", true, true, 10},
        {fence + "\na\n\nb\n" + fence + "\n\nc",
         {{fence + "\na\n\nb\n" + fence + "\n\n", false}},
         "c",
         false,
         false,
         14},
        {fence + "\na\n\nb", {}, whole, false, false, 0},
        {"~~~~\n" + fence + "\n\n~~~~\n\nx", {{"~~~~\n" + fence + "\n\n~~~~\n\n", false}}, "x", false, false, 16},
        {"a\r\n\r\nb", {}, whole, false, false, 0},
        // Characters, not bytes: the accented letter and the emoji are one character each.
        {"caf\u00E9 e\u0301 \U0001F44D\n\nx", {{"caf\u00E9 e\u0301 \U0001F44D\n\n", false}}, "x", false, false, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto result = fresh(c.text);
        EXPECT_EQ(result.segments, c.segments);
        EXPECT_EQ(result.tail, c.tail == whole ? c.text : c.tail);
        EXPECT_EQ(result.tailContinuesList, c.tailContinuesList);
        EXPECT_EQ(result.tailStartsInList, c.tailStartsInList);
        EXPECT_EQ(result.settledLength, c.settledLength);
        // The settled part and the tail together make up the text, so the offset is the text's
        // bytes less the tail's. In the accented case that is 17 - 1 = 16 bytes, against a
        // settledLength of 10 characters.
        EXPECT_EQ(result.settledOffset, c.text.size() - result.tail.size());
    }
}

TEST(MarkdownStreamSplit, ResumingExtendsTheSettledPart) {
    const std::string first = "Hello\n\nWor";
    // An empty last text with a default Segmentation is how a stream begins; the result must be
    // what a scan of the first text gives.
    const auto before = resume("", Segmentation{}, first);
    EXPECT_EQ(before.segments, (std::vector<Segment>{{"Hello\n\n", false}}));
    EXPECT_EQ(before.settledLength, 7u);

    const std::string second = "Hello\n\nWorld\n\nNext";
    const auto after = resume(first, before, second);
    EXPECT_EQ(after.segments, (std::vector<Segment>{{"Hello\n\n", false}, {"World\n\n", false}}));
    EXPECT_EQ(after.tail, "Next");
    EXPECT_EQ(after.settledLength, 14u);
    EXPECT_EQ(after, fresh(second));

    // Resuming with an unchanged text must leave the result as it was, without settling the tail
    // "Next" or adding a segment twice.
    EXPECT_EQ(resume(second, after, second), after);
    // A replaced text is scanned from its start.
    EXPECT_EQ(resume(second, after, "Other\n\nText"), fresh("Other\n\nText"));
}

TEST(MarkdownStreamSplit, ResumingOverDeltasThatSplitALineEqualsAFreshScan) {
    // Each case is a reply cut into deltas; the last line's verdict must be taken back when a delta changes it.
    const std::vector<std::vector<std::string>> cases = {
        {"Note\n- ", "\u0301x\n- b\n"}, // a mark joins the space after the marker: no list item
        {"Note\n- ", "\u200Dx\n- b\n"}, // so does a zero-width joiner
        {"Note\n1.", " one\n2. two"},   // the item becomes one only with its blank
        {"Text\n- a\n- ", "\u0301\n"},  // inside a list
        {"```\ncode\n\n", "```", "\n\nafter"},
        {"Para\n", "\n", "\n- a\n-", " b\n\n"},
        {"a\r", "\n\r\n", "b\n\nc"},
        {"   \n", "\n\n", "x\n\n"},
        // The stabilised tail over the same deltas: tables, fences, links and emphasis on the last line.
        {"Intro\n| a | b", " |\n|---", "|---|\n| 1 ", "| 2 |\nafter **bo", "ld"},
        {"```js\nlet a = **b", "\n```\nSee [the docs](do", "cs/x", ") and *it"},
        {"Text\n|---", "|\nmore [a\nb](c", "\n"},
        {"- a\n- b ~~", "~\n~~~", "\n\n__x"},
    };
    for (const auto& deltas : cases) {
        std::string text;
        std::string last;
        Segmentation segmentation;
        for (const auto& delta : deltas) {
            text += delta;
            SCOPED_TRACE(text);
            // The previous result is moved in and replaced by the new one. The text passed as last
            // must be the one that result was made from, which is why last is updated only after
            // this call.
            segmentation = resume(last, std::move(segmentation), text);
            last = text;
            EXPECT_EQ(segmentation, fresh(text));
            EXPECT_EQ(segmentation.settledOffset, fresh(text).settledOffset);
            // The overload that takes the segmentation must draw the same as the one that sees
            // only the tail text, whatever was carried over from earlier deltas.
            EXPECT_EQ(stabilizedTail(segmentation), stabilizedTail(segmentation.tail));
        }
    }
}

TEST(MarkdownStreamSplit, FenceTrackerOpensAndCloses) {
    struct Step {
        const char* line;
        LineKind kind;
    };
    // One tracker consumes all the steps, so their order matters: the fence opened by the second
    // line stays open through the next three, and the four backticks close it because they are at
    // least as many as the three that opened it, with only blanks behind them.
    FenceTracker tracker;
    const Step steps[] = {
        {"text", LineKind::outsideFence},
        {"    ```js `inline`", LineKind::fenceDelimiter}, // any indentation; the info string is not examined
        {"``", LineKind::insideFence},
        {"~~~", LineKind::insideFence},   // another character does not close
        {"``` x", LineKind::insideFence}, // text after the run does not close
        {"````  \t", LineKind::fenceDelimiter},
        {"``", LineKind::outsideFence},
        {"``\u0301`", LineKind::outsideFence}, // a backtick with a mark is not a backtick
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.line);
        EXPECT_EQ(tracker.consume(step.line), step.kind);
    }
}

// The second argument decides about numbers other than one: "2. two" starts a list only when it is
// true, which matches the scan leaving "Text\n2. two" whole. Indentation or a missing blank after
// the marker rules a line out even then.
TEST(MarkdownStreamSplit, StartsList) {
    EXPECT_TRUE(startsList("2. two", true));
    EXPECT_FALSE(startsList("2. two", false));
    EXPECT_FALSE(startsList("01. one", false));
    EXPECT_TRUE(startsList("1) one", false));
    EXPECT_TRUE(startsList("+ x", false));
    EXPECT_FALSE(startsList(" - x", true));
    EXPECT_FALSE(startsList("-x", true));
}

TEST(MarkdownStreamSplit, StabilizedTail) {
    struct Case {
        std::string tail;
        // Without a value there is nothing to draw. "| a | b" gives that, because its unfinished
        // row is held back and no earlier line remains, whereas "Intro\n| a | b" still shows
        // "Intro\n".
        std::optional<std::string> shown;
    };
    // Only the last line is altered: open emphasis is closed before trailing blanks, an unfinished
    // link is reduced to its label, and a table row still being written is dropped. Text in a
    // fence, an open code span or a finished construct comes back unchanged.
    const Case cases[] = {
        {"Some **bold", "Some **bold**"},
        {"Some **bold  ", "Some **bold**  "},
        {"x * y", "x * y"},
        {"a *b", "a *b*"},
        {"a **b** *c", "a **b** *c*"},
        {"a __b", "a __b__"},
        {"snake__case", "snake__case"},
        {"caf\u00E9__b", "caf\u00E9__b"},
        {"done **bold**", "done **bold**"},
        {"**x\n", "**x\n"}, // the last line is empty
        {"**a `b", "**a `b"},
        {"See [the docs](docs/inst", "See the docs"},
        {"![logo](img/lo", "logo"},
        {"[docs](", "docs"},
        {"[a](b) c", "[a](b) c"},
        {"[a](b c", "[a](b c"},
        {"[`a`](b", "[`a`](b"},
        {"| a | b |\n|---|---|\n| 1 | 2", "| a | b |\n|---|---|\n"},
        {"Intro\n| a | b", "Intro\n"},
        {"| a | b", std::nullopt},
        {"| a | b |\n|---|---|\n| 1 | 2 |\n\nAfter **b", "| a | b |\n|---|---|\n| 1 | 2 |\n\nAfter **b**"},
        {"a | b\n--|--\n", "a | b\n--|--\n"},
        {"| a |\nx\n| b |\ny", "| a |\nx\n| b |\ny"},
        {"See [x](y\n| a | b", "See [x](y\n"},
        {fence + "js\nlet a = **b", fence + "js\nlet a = **b"},
        {"", std::nullopt},
        {"  \n", "  \n"}, // only an empty result draws nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tail);
        EXPECT_EQ(stabilizedTail(c.tail), c.shown);
    }
}

// Builds 50,000 short tables, 400,000 bytes in all. Work that recursed once per table would go
// that deep here, so the walk over the lines has to keep its stack use independent of their
// number.
TEST(MarkdownStreamSplit, ManyTablesDoNotExhaustTheStack) {
    std::string text;
    for (int i = 0; i < 50000; ++i) {
        text += "| a |\nx\n";
    }
    EXPECT_EQ(stabilizedTail(text), text);
}

// The notice as it appears in the output, in emphasis and on a line of its own; the expected
// strings below put a blank line before it.
const std::string leftOutNotice = "*" + std::string(RuvoDesignKit::markdownLeftOutNotice) + "*\n";

TEST(MarkdownShownPart, ATextPastTheLimitEndsOnItsLastLineEndBeforeItAndTheNotice) {
    struct Case {
        const char* name;
        std::string markdown;
        std::size_t limit;
        std::string shown;
    };
    // With limit 16 the last line end lies at byte 14, so the cut goes back to it. With limit 12
    // the last one is at byte 6, no further than half, so the long line is cut at the limit
    // instead. A cut never splits a character: at limit 3 the two-byte letter after "ab" is
    // dropped whole.
    const Case cases[] = {
        {"within the limit, whole", "One.\n\nTwo.", 11, "One.\n\nTwo."},
        {"paragraphs keep their lines", "One.\n\nTwo and\nmore of it.", 16, "One.\n\nTwo and\n\n" + leftOutNotice},
        {"a list keeps its items", "Found:\n- a\n- b\n- c\n", 17, "Found:\n- a\n- b\n\n" + leftOutNotice},
        {"a table keeps its rows", "| a |\n|---|\n| 1 |\n| 2 |\n", 21, "| a |\n|---|\n| 1 |\n\n" + leftOutNotice},
        {"fenced code keeps its lines, blank ones too, and is closed", "One.\n\n```\na\n\nb\n```\n\nTwo.", 18,
         "One.\n\n```\na\n\nb\n```\n\n" + leftOutNotice},
        {"one code block: its last whole line, the fence closed", "```sh\nls\nrm -rf a\ncd\n", 18,
         "```sh\nls\nrm -rf a\n```\n\n" + leftOutNotice},
        {"a tilde fence is closed with tildes", "~~~~\nls\nrm\n", 9, "~~~~\nls\n~~~~\n\n" + leftOutNotice},
        {"one line: cut before the character that crosses the limit",
         "ab\xC3\xA9"
         "cd",
         3, "ab\n\n" + leftOutNotice},
        {"a line crossing the limit from its first half is cut in it", "Intro\nabcdefghij", 12,
         "Intro\nabcdef\n\n" + leftOutNotice},
        {"an emoji in a fence across the limit is left out whole", "x\n```\n\xF0\x9F\x91\x8B\xF0\x9F\x91\x8B", 12,
         "x\n```\n\xF0\x9F\x91\x8B\n```\n\n" + leftOutNotice},
        {"a fence that the cut line opens is closed", "A\n```sh abcdefgh", 10, "A\n```sh ab\n```\n\n" + leftOutNotice},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RuvoDesignKit::markdownShownPart(c.markdown, c.limit), c.shown);
    }
}

/// The bytes of `reply` that `shown` keeps as whole lines: the text's start that it repeats, to its last line end.
std::size_t keptLines(const std::string& shown, const std::string& reply) {
    // Stops at the first byte where the two differ, or at the end of the shorter one, so a closing
    // fence or notice added after the cut is not taken for kept text.
    const auto same = static_cast<std::size_t>(std::ranges::mismatch(shown, reply).in1 - shown.begin());
    const std::size_t feed = std::string_view(shown).substr(0, same).rfind('\n');
    return feed == std::string_view::npos ? 0 : feed + 1;
}

TEST(MarkdownShownPart, ALongReplyOfAnyBlocksShowsAboutTheFirstMegabyteAndNeverLessAsItGrows) {
    // Twice the default limit, so that the finished reply checked at the end of the loop is
    // certain to be cut.
    for (const auto& reply : RuvoDesignKitTests::longReplies(2 * RuvoDesignKit::markdownShownLengthLimit)) {
        SCOPED_TRACE(reply.name);
        // Streamed, at a shorter limit for the many prefixes: those up to the limit are shown whole, then cut.
        constexpr std::size_t limit = 64 * 1024;
        std::vector<std::size_t> lengths;
        for (std::size_t length = limit - 4000; length < limit + 4000; length += 397) {
            lengths.push_back(length);
        }
        // Around the limit the prefixes grow by single bytes, which puts the end of the text at
        // each position near the cut, inside multi-byte characters too.
        for (std::size_t length = limit - 6; length < limit + 6; ++length) {
            lengths.push_back(length);
        }
        // The lengths must ascend, because kept compares each prefix with the one before it. The
        // longest is added after sorting and is larger than all of them, so the order holds.
        std::ranges::sort(lengths);
        lengths.push_back(4 * limit);
        std::size_t kept = 0;
        for (const std::size_t length : lengths) {
            const std::string prefix = reply.text.substr(0, length);
            const std::size_t now = keptLines(RuvoDesignKit::markdownShownPart(prefix, limit), reply.text);
            ASSERT_GE(now, kept) << "at " << length << " bytes the shown part lost whole lines";
            // The 200 bytes leave room for the partial last line, which keptLines does not count;
            // the rows of these replies are shorter than that. The shortest prefix is far longer,
            // so the subtraction cannot wrap below zero.
            ASSERT_GT(now, std::min(length, limit) - 200) << "at " << length << " bytes";
            ASSERT_LE(now, limit);
            kept = now;
        }
        // Finished: about the first megabyte, with a fence left open closed before the notice.
        const std::string shown = RuvoDesignKit::markdownShownPart(reply.text);
        EXPECT_GT(keptLines(shown, reply.text), RuvoDesignKit::markdownShownLengthLimit - 200);
        EXPECT_TRUE(
            shown.ends_with((reply.name == std::string_view("a fence") ? fence + "\n\n" : "\n") + leftOutNotice));
    }
}

// The source must stay one byte past the limit, or it would be shown whole and lose its notice:
// with limit 8 it is the 9 bytes "One.\n\nTwo". With limit 7 the extra byte already completes the
// accented letter, giving 8.
TEST(MarkdownShownPart, ItsSourceIsTheShortestStartShownAsTheWhole) {
    struct Case {
        const char* name;
        std::string markdown;
        std::size_t limit;
        std::string source;
    };
    const Case cases[] = {
        {"within the limit, whole", "One.\n\nTwo.", 11, "One.\n\nTwo."},
        {"past it, one byte more", "One.\n\nTwo.\n\nThree.", 8, "One.\n\nTwo"},
        {"a character that crosses the limit, whole", "One.\n\n\xC3\xA9t\xC3\xA9", 7, "One.\n\n\xC3\xA9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto source = RuvoDesignKit::markdownShownSource(c.markdown, c.limit);
        EXPECT_EQ(source, c.source);
        EXPECT_EQ(RuvoDesignKit::markdownShownPart(source, c.limit),
                  RuvoDesignKit::markdownShownPart(c.markdown, c.limit));
    }
}

TEST(MarkdownShownPart, TheLimitsCompareTheBytesThatALayoutsWorkFollowsNotTheCharacters) {
    // Six characters, of which an emoji with its skin tone costs as much as eight letters.
    EXPECT_EQ(RuvoDesignKit::markdownLimitLength("caf\xC3\xA9 \xF0\x9F\x91\x8B\xF0\x9F\x8F\xBD"), 14U);
    // 1,400 characters of Japanese lay out as slowly as 4,000 letters: past the limit of a layout at once.
    std::string japanese;
    for (int index = 0; index < 1400; ++index) {
        japanese += "\xE3\x81\x82";
    }
    // Each of these characters takes three bytes, so the length is 1,400 * 3 = 4,200.
    EXPECT_GE(RuvoDesignKit::markdownLimitLength(japanese), 4000U);
}

// One line of exactly 1,048,576 bytes must come back untouched, so lowering the default limit
// below that fails here.
TEST(MarkdownShownPart, TheLimitsLeaveAMegabyteReplyWhole) {
    const std::string reply(1024 * 1024, 'a');
    EXPECT_EQ(RuvoDesignKit::markdownShownPart(reply), reply);
    EXPECT_LT(RuvoDesignKit::markdownReadLengthLimit, RuvoDesignKit::markdownShownLengthLimit);
}

} // namespace
