// The markdown of a streaming reply: segments and tail rebuild the text, a scan resumed from any earlier prefix
// equals a fresh one, code ranges lie in order inside the text, and placeholder tokens read back as written.
#include "FuzzCheck.hpp"

#include <Platform/Foundation/Unicode.hpp>
#include <RuvoDesignKit/Markdown/MarkdownCodeSpans.hpp>
#include <RuvoDesignKit/Markdown/MarkdownPlaceholder.hpp>
#include <RuvoDesignKit/Markdown/MarkdownStreamSplit.hpp>

#include <string>
#include <variant>

using namespace RuvoDesignKit;
using namespace RuvoDesignKit::MarkdownStreamSplit;
namespace Unicode = Platform::Foundation::Unicode;

namespace {

// Shared state is none: the segments are joined again and compared with what the segmentation
// claims about them.
void checkSegmentation(std::string_view text, const Segmentation& segmentation) {
    std::string rebuilt;
    std::size_t characters = 0;
    for (const auto& segment : segmentation.segments) {
        rebuilt += segment.text;
        characters += Unicode::graphemeCount(segment.text);
    }
    // The offset counts bytes and the length counts grapheme clusters, so a settled "é\n" with a
    // two-byte é gives 3 and 2. The tail belongs to neither.
    RUVO_FUZZ_CHECK(segmentation.settledOffset == rebuilt.size());
    RUVO_FUZZ_CHECK(segmentation.settledLength == characters);
    RUVO_FUZZ_CHECK(rebuilt + segmentation.tail == text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto text = RuvoFuzz::text(data, size);

    const auto fresh = scan(text, 0, ScanState{});
    checkSegmentation(text, fresh);
    const auto clusters = Unicode::graphemes(text);
    // Ten clusters give prefixes of 3, 5 and 10; the last resumes with no new text. An empty text
    // makes all three empty.
    for (const std::size_t count : {clusters.size() / 3, clusters.size() / 2, clusters.size()}) {
        const auto prefix = Unicode::graphemePrefix(text, count);
        const auto earlier = scan(prefix, 0, ScanState{});
        // The prefix and its own segmentation go in as a pair, because the earlier result
        // describes that text only.
        RUVO_FUZZ_CHECK(resume(prefix, earlier, text) == fresh);
    }
    (void)stabilizedTail(fresh.tail);

    std::size_t previous = 0;
    for (const auto& range : MarkdownCodeSpans::ranges(text)) {
        RUVO_FUZZ_CHECK(range.lowerBound <= range.upperBound && range.upperBound <= text.size());
        // Only the lower bounds are compared, so ranges that overlap or start together still pass.
        RUVO_FUZZ_CHECK(range.lowerBound >= previous);
        previous = range.lowerBound;
    }

    // Rewriting comes first so that footnotes in the input can also turn up as placeholders among
    // the pieces.
    const std::string rewritten = MarkdownPlaceholder::rewritingFootnotes(text);
    for (const auto& piece : MarkdownPlaceholder::pieces(rewritten)) {
        if (const auto* placeholder = std::get_if<MarkdownPlaceholder>(&piece.value())) {
            // A token must read back as one piece equal to its source, neither split nor left as
            // plain text.
            const auto pieces = MarkdownPlaceholder::pieces(placeholder->token());
            RUVO_FUZZ_CHECK(pieces.size() == 1 && pieces.front() == piece);
        }
    }
    if (const auto leading = MarkdownPlaceholder::leadingPlaceholder(text)) {
        // The rest must be a suffix of the input; an empty rest passes.
        RUVO_FUZZ_CHECK(text.ends_with(leading->rest));
    }
    return 0;
}
