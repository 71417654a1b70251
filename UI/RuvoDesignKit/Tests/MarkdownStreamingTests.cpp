/*
 * Tests how a streamed reply becomes blocks to draw: the segmenter resumes its scan as the text
 * grows, and the streaming state turns the segments into a plan of blocks with gaps and a tail.
 * States are updated repeatedly with growing prefixes, since what matters is what stays the same
 * between updates. The last tests cover the style presets, whose spacing supplies the gaps in
 * those plans.
 */
#include "MarkdownSampleReplies.hpp"

#include <RuvoDesignKit/Markdown/MarkdownShownPart.hpp>
#include <RuvoDesignKit/Markdown/MarkdownStreamSegmenter.hpp>
#include <RuvoDesignKit/Markdown/MarkdownStreamingState.hpp>
#include <RuvoDesignKit/Markdown/MarkdownStylePresets.hpp>
#include <RuvoDesignKit/Tokens/RuvoDesignKitResources.hpp>

#include <Platform/Foundation/Bundle.hpp>
#include <Platform/RichText/Color.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace RuvoDesignKit {
namespace {

using MarkdownStreamSplit::Segmentation;

/// Counts the scans and records the settled offset each one was handed.
struct CountingResume {
    int calls = 0;
    std::vector<std::size_t> startOffsets;
    std::vector<bool> continued;

    // The function holds a pointer to this object, so the object has to outlive the segmenter that
    // calls it. The test declares it first, which makes it the last to be destroyed.
    MarkdownStreamSegmenter::Resume resume() {
        return [this](std::string_view last, Segmentation segmentation, std::string_view next) {
            ++calls;
            // The offset has to be read before the segmentation is moved into the real resume
            // below.
            startOffsets.push_back(segmentation.settledOffset);
            // True only for real growth; an empty last text is a prefix of anything and would
            // otherwise count as continued.
            continued.push_back(!last.empty() && next.starts_with(last));
            return MarkdownStreamSplit::resume(last, std::move(segmentation), next);
        };
    }
};

TEST(MarkdownStreamSegmenter, ResumesAGrowingReplyFromItsSettledPartAndMatchesAFreshScan) {
    for (const auto& reply : RuvoDesignKitTests::sampleReplies()) {
        CountingResume counting;
        MarkdownStreamSegmenter segmenter(counting.resume());
        std::size_t previousOffset = 0;
        // The loop has no condition because its exit comes after the checks, so the whole reply is
        // tested even when its size is no multiple of 20, and the empty reply gets one round. Cuts
        // go by bytes: in the reply with emoji the first one falls right after the joiner, between
        // the two halves of one emoji.
        for (std::size_t end = 20;; end += 20) {
            const std::string text = reply.substr(0, std::min(end, reply.size()));
            const int before = counting.calls;
            const auto& result = segmenter.segmentation(text);
            ASSERT_EQ(result, MarkdownStreamSplit::scan(text, 0, {})) << text;
            // A call that made no scan has recorded nothing new, so the recorded values are
            // compared only when the count rose. The first scan has no text to continue, hence the
            // expected false while calls is 1.
            if (counting.calls > before) {
                EXPECT_EQ(counting.startOffsets.back(), previousOffset);
                EXPECT_EQ(counting.continued.back(), counting.calls > 1);
            }
            previousOffset = result.settledOffset;
            if (end >= reply.size()) {
                break;
            }
        }
        const int calls = counting.calls;
        (void)segmenter.segmentation(reply);
        EXPECT_EQ(counting.calls, calls) << "an equal text scans nothing";
        // Text put in front means the old reply is no longer a prefix of the new one, so the
        // settled part can't be reused and the result must equal a scan from the start.
        const std::string edited = "Edited: " + reply;
        EXPECT_EQ(segmenter.segmentation(edited), MarkdownStreamSplit::scan(edited, 0, {}));
        EXPECT_FALSE(counting.continued.back());
    }
}

TEST(MarkdownStreamingState, GapsFollowTheSegmentsAndAnEmptyTailAddsNothing) {
    const auto& style = MarkdownStyle::ruvo();
    struct Case {
        const char* name;
        std::string content;
        std::vector<MarkdownStreamingPlan::Block> blocks;
    };
    // The number is the gap before a block, 0 for the first. 13 is the rounded block spacing of
    // this style and 4 its list-item spacing, the same values the preset test expects, so a change
    // to the style's scale has to be made in both places.
    const Case cases[] = {
        {"a tail after a paragraph", "First paragraph.\n\nSecond", {{"First paragraph.\n\n", 0}, {"Second", 13, true}}},
        {"a list continued", "- one\n- two", {{"- one\n", 0}, {"- two", 4, true}}},
        {"an empty tail", "Done.\n\n", {{"Done.\n\n", 0}}},
        {"a tail with nothing to show yet", "Intro.\n\n| A |", {{"Intro.\n\n", 0}}},
    };
    for (const auto& c : cases) {
        MarkdownStreamingState state(true);
        EXPECT_EQ(state.update(c.content, style, true).blocks, c.blocks) << c.name;
    }
}

// Constructing with false starts folded in, with only the complete render shown; true starts
// unfolded. The last argument of update tells whether the reply is still streaming.
TEST(MarkdownStreamingState, FoldsInOnlyWhenToldAndUnfoldsForANewStream) {
    const auto& style = MarkdownStyle::ruvo();
    MarkdownStreamingState finished(false);
    EXPECT_TRUE(finished.isFoldedIn());
    const auto plan = finished.update("Done.\n\nAll of it.", style, false);
    EXPECT_FALSE(plan.showsSegments);
    EXPECT_TRUE(plan.showsCompleteRender);
    EXPECT_TRUE(plan.blocks.empty());
    EXPECT_EQ(finished.segmenter().content(), "") << "the segmenter rests while folded in";

    MarkdownStreamingState streaming(true);
    EXPECT_FALSE(streaming.update("Part.\n\nMore", style, true).showsCompleteRender);
    // When streaming ends, both the segments and the complete render are shown, and this lasts
    // until foldIn is called; the end of the stream alone does not remove the segments.
    auto ending = streaming.update("Part.\n\nMore.", style, false);
    EXPECT_TRUE(ending.showsSegments);
    EXPECT_TRUE(ending.showsCompleteRender);
    streaming.foldIn();
    EXPECT_FALSE(streaming.update("Part.\n\nMore.", style, false).showsSegments);
    // Streaming again after folding in brings the segments back and withdraws the complete render,
    // without a new state object.
    const auto again = streaming.update("Part.\n\nMore. And", style, true);
    EXPECT_FALSE(streaming.isFoldedIn());
    EXPECT_TRUE(again.showsSegments);
    EXPECT_FALSE(again.showsCompleteRender);
}

/// `size` bytes of paragraphs, lists and code blocks, as a long reply is.
std::string longReply(std::size_t size) {
    std::string text;
    // The size is tested before each block, so the text reaches at least size and always ends with
    // a whole block, never inside a fence.
    for (int block = 0; text.size() < size; ++block) {
        switch (block % 3) {
        case 0:
            text += "Paragraph " + std::to_string(block) + " says what the cleaner found there.\n\n";
            break;
        case 1:
            text += "- item " + std::to_string(block) + "\n- and another\n\n";
            break;
        default:
            text += "```sh\nls ~/" + std::to_string(block) + "\n```\n\n";
            break;
        }
    }
    return text;
}

// Works on a copy of the plan's blocks and leaves out the tail, whose text may change with each
// update and so can't be held to the rules for settled text.
std::vector<MarkdownStreamingPlan::Block> settledBlocks(const MarkdownStreamingPlan& plan) {
    auto blocks = plan.blocks;
    std::erase_if(blocks, [](const auto& block) { return block.isTail; });
    return blocks;
}

TEST(MarkdownStreamingState, ALongReplyIsJoinedIntoRunsThatNeverChangeOnceFull) {
    using State = MarkdownStreamingState;
    const auto& style = MarkdownStyle::ruvo();
    const std::string reply = longReply(200 * 1024);
    State state(true);
    std::vector<std::string> full;
    // The bound lies one step past the size so that the last round covers the whole reply: its
    // length is at or beyond the end, and min brings it back.
    for (std::size_t length = 997; length < reply.size() + 997; length += 997) {
        const std::string content = reply.substr(0, std::min(length, reply.size()));
        const auto blocks = settledBlocks(state.update(content, style, true));
        ASSERT_FALSE(blocks.empty());
        std::string joined;
        for (const auto& block : blocks) {
            joined += block.text;
        }
        // Joining segments into runs must neither lose nor repeat a byte: put together, the blocks
        // are exactly the settled start of the content.
        ASSERT_EQ(joined, content.substr(0, state.segmenter().segmentation().settledOffset));
        // The first segments stand alone; the runs after them are as long as their segments allow, and a full one
        // is the same text at every later update.
        ASSERT_LE(blocks.size(), State::separateSegmentCount + joined.size() / State::runLength + 1);
        for (std::size_t index = 0; index < full.size(); ++index) {
            ASSERT_EQ(blocks[index].text, full[index]) << "block " << index << " changed";
        }
        // The last block may still take in further segments, so only those before it count as full
        // and are remembered. The first separateSegmentCount blocks are single segments and have
        // no minimum length.
        for (std::size_t index = full.size(); index + 1 < blocks.size(); ++index) {
            if (index >= State::separateSegmentCount) {
                EXPECT_GE(blocks[index].text.size(), State::runLength);
            }
            full.push_back(blocks[index].text);
        }
    }
    // Guards the checks above: unless more blocks than the separate ones became full, no joined
    // run would have been compared between updates.
    EXPECT_GT(full.size(), State::separateSegmentCount);
    EXPECT_EQ(settledBlocks(state.update(reply, style, true)).size(),
              settledBlocks(State(true).update(reply, style, true)).size())
        << "streamed in pieces or at once, the same runs";
}

TEST(MarkdownStreamingState, AReplyPastTheShownLimitStreamsOnlyThePartItWillShowThenTheNotice) {
    const auto& style = MarkdownStyle::ruvo();
    auto replies = RuvoDesignKitTests::longReplies(markdownShownLengthLimit + 300 * 1024);
    // Adds a reply in which the kinds of block take turns, so that the cut is not tested only
    // within one long list, table or fence.
    replies.push_back({"blocks of all kinds", longReply(markdownShownLengthLimit + 300 * 1024)});
    for (const auto& [name, reply] : replies) {
        SCOPED_TRACE(name);
        MarkdownStreamingState state(true);
        (void)state.update(reply.substr(0, markdownShownLengthLimit - 5000), style, true);
        // The state has already seen a prefix below the limit, so this update crosses it in
        // mid-stream, where blocks drawn so far must fit the shortened text.
        const auto past = state.update(reply.substr(0, markdownShownLengthLimit + 1000), style, true);
        std::string shown;
        for (const auto& block : past.blocks) {
            shown += block.text;
        }
        // Compared whole, not printed: the texts are a megabyte.
        EXPECT_EQ(shown.size(), markdownShownPart(reply).size());
        EXPECT_TRUE(shown == markdownShownPart(reply));
        EXPECT_GT(shown.size(), markdownShownLengthLimit - 200) << "about the first megabyte, whatever its blocks";
        // Stops the test if the last block is not the tail, since the notice is expected at the
        // end of that block.
        ASSERT_TRUE(past.blocks.back().isTail);
        EXPECT_TRUE(past.blocks.back().text.ends_with("*" + std::string(markdownLeftOutNotice) + "*\n"));
        EXPECT_TRUE(state.update(reply, style, true) == past) << "what arrives past the limit changes nothing";
    }
}

TEST(MarkdownStylePresets, AreCachedWithTheirTablesValues) {
    using MarkdownStylePresets::Theme;
    // The first read of the user-message preset builds and caches its base (once per process: a repeated run
    // finds both cached).
    const bool userPresetWasCached = MarkdownStylePresets::isCached(Theme::classicRuvoUserMessage);
    EXPECT_EQ(MarkdownStylePresets::isCached(Theme::classicRuvo), userPresetWasCached);
    const auto& classicUser = MarkdownStyle::classicRuvoUserMessage();
    EXPECT_TRUE(MarkdownStylePresets::isCached(Theme::classicRuvo));
    // Equal addresses show that the second call returns the cached object, not an equal one built
    // anew.
    EXPECT_EQ(&MarkdownStyle::classicRuvoUserMessage(), &classicUser);
    EXPECT_EQ(MarkdownStyle::ruvo().layoutIdentity(), MarkdownStyle::ruvo().layoutIdentity());

    const auto& ruvo = MarkdownStyle::ruvo();
    const auto& ruvoUser = MarkdownStyle::ruvoUserMessage();
    EXPECT_NE(ruvo.layoutIdentity(), ruvoUser.layoutIdentity());
    // Changes a single setting in a copy of the base configuration; equality with the user-message
    // one then proves that the two differ in nothing else.
    auto hugging = ruvo.configuration();
    hugging.hugsWrappedLines = true;
    EXPECT_EQ(hugging, ruvoUser.configuration());
    for (const auto* style : {&ruvo, &ruvoUser, &MarkdownStyle::classicRuvo(), &classicUser}) {
        EXPECT_TRUE(style->preservesSoftLineBreaks());
        EXPECT_EQ(style->alerts().warning.title, "Warning");
        EXPECT_EQ(style->alerts().warning.color, MarkdownStyle::Configuration::standard().alerts.warning.color);
    }
    EXPECT_FALSE(ruvo.configuration().hugsWrappedLines);
    EXPECT_TRUE(classicUser.configuration().hugsWrappedLines);
    EXPECT_EQ(ruvo.headingSizes(), (std::vector<double>{19, 17, 16, 16, 16, 16}));
    EXPECT_EQ(ruvo.baseFont()->pointSize(), 16);

    // Line spacing, block spacing, list-item spacing, marker column, marker gap in points.
    const auto points = [](const MarkdownStyle& style) {
        // The scale holds factors of the base font size, not points: a factor of 0.25 at size 16
        // gives 4. Rounding lets the expected lists use whole points.
        const double base = style.baseFont()->pointSize();
        const auto& s = style.spacingScale();
        std::vector<double> result;
        for (const double factor :
             {s.lineSpacing, s.blockSpacing, s.listItemSpacing, s.listMarkerColumnWidth, s.listMarkerGap}) {
            result.push_back(std::round(base * factor));
        }
        return result;
    };
    EXPECT_EQ(points(ruvo), (std::vector<double>{4, 13, 4, 24, 8}));
    EXPECT_EQ(points(MarkdownStyle::classicRuvo()), (std::vector<double>{3, 11, 4, 21, 7}));
}

TEST(MarkdownStylePresets, TakeCatalogueColoursAndFallBackToTheSystemOnes) {
    using Platform::RichText::Color;
    using Platform::RichText::SystemColor;
    const auto shipped = MarkdownStylePresets::colors(RuvoDesignKitResources::bundle());
    EXPECT_EQ(shipped.linkColor, Color::asset("Colors/Text/Link"));
    // This fixture has the secondary text colour but neither the link nor the main text colour.
    // The fallback is therefore decided colour by colour: one missing entry does not switch the
    // others to system colours.
    const Platform::Foundation::Bundle incomplete(std::filesystem::path(RUVO_TEST_DIR) / "Fixtures" /
                                                  "IncompleteBundle");
    const auto fallen = MarkdownStylePresets::colors(incomplete);
    EXPECT_EQ(fallen.linkColor, Color::system(SystemColor::linkColor));
    EXPECT_EQ(fallen.textColor, Color::system(SystemColor::labelColor));
    EXPECT_EQ(fallen.secondaryTextColor, Color::asset("Colors/Text/Secondary"));
}

} // namespace
} // namespace RuvoDesignKit
