/*
 * Sample replies are fed through the stream splitter and the code span finder to check properties
 * that must hold for whatever text comes in. One test grows a reply character by character and
 * compares the resumed segmentation with a scan from the start; the other checks the order and
 * bounds of code ranges. Both use a table of grapheme boundaries, because offsets are in bytes
 * while a cut may fall only between characters.
 */
#include "MarkdownSampleReplies.hpp"

#include <RuvoDesignKit/Markdown/MarkdownCodeSpans.hpp>
#include <RuvoDesignKit/Markdown/MarkdownStreamSplit.hpp>

#include <Platform/Foundation/Unicode.hpp>

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace RuvoDesignKit::MarkdownStreamSplit;
namespace Unicode = Platform::Foundation::Unicode;

/// The byte offsets that start a character of `text`, and its end.
std::vector<bool> boundaries(std::string_view text) {
    // One slot more than there are bytes lets the end offset be looked up too; for empty text,
    // slot 0 is that end.
    std::vector<bool> result(text.size() + 1, false);
    for (const auto cluster : Unicode::graphemes(text)) {
        // The subtraction relies on the clusters being views into `text` itself, not copies.
        result[static_cast<std::size_t>(cluster.data() - text.data())] = true;
    }
    result[text.size()] = true;
    return result;
}

// Joins the segments and the tail in order; the result must equal the scanned text, so no byte may
// be lost or repeated.
std::string rebuilt(const Segmentation& segmentation) {
    std::string text;
    for (const auto& segment : segmentation.segments) {
        text += segment.text;
    }
    return text + segmentation.tail;
}

TEST(MarkdownProperties, EveryPrefixResumedEqualsAFreshScan) {
    for (const auto& reply : RuvoDesignKitTests::sampleReplies()) {
        SCOPED_TRACE(reply);
        const auto cuts = boundaries(reply);
        std::string last;
        Segmentation segmentation;
        for (std::size_t end = 0; end <= reply.size(); ++end) {
            if (!cuts[end]) {
                continue;
            }
            const std::string prefix = reply.substr(0, end);
            // `last` must be the text that `segmentation` was made from, so the two are updated
            // together in each round. The first round resumes from empty text and a default
            // segmentation.
            segmentation = resume(last, std::move(segmentation), prefix);
            last = prefix;
            const auto fresh = scan(prefix, 0, ScanState{});
            ASSERT_EQ(segmentation, fresh) << "prefix of " << end << " bytes";
            // The overload that takes the whole segmentation must agree with the one that works
            // from the tail text alone.
            ASSERT_EQ(stabilizedTail(segmentation), stabilizedTail(segmentation.tail)) << "prefix of " << end;
            ASSERT_EQ(rebuilt(segmentation), prefix);
            std::size_t characters = 0;
            for (const auto& segment : segmentation.segments) {
                EXPECT_TRUE(Unicode::trimmingWhitespaceAndNewlines(segment.text).size() > 0);
                characters += Unicode::graphemeCount(segment.text);
            }
            // The settled length counts characters, not bytes: a segment of one accented letter
            // adds 1, however many bytes it takes.
            EXPECT_EQ(segmentation.settledLength, characters);
        }
    }
}

TEST(MarkdownProperties, CodeRangesLieOnCharacterBoundaries) {
    for (const auto& reply : RuvoDesignKitTests::sampleReplies()) {
        SCOPED_TRACE(reply);
        const auto cuts = boundaries(reply);
        std::size_t previousLower = 0;
        for (const auto& range : RuvoDesignKit::MarkdownCodeSpans::ranges(reply)) {
            EXPECT_LE(range.lowerBound, range.upperBound);
            EXPECT_LE(range.upperBound, reply.size());
            EXPECT_TRUE(cuts[range.lowerBound] && cuts[range.upperBound]);
            // Ranges come sorted by lower bound; equal lower bounds would pass.
            EXPECT_GE(range.lowerBound, previousLower);
            previousLower = range.lowerBound;
        }
    }
}

} // namespace
