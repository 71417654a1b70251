// The streamed-reply split: segments and tail rebuild the text, counts are characters, no segment is blank, and
// resuming over any chunking (cuts inside a character included) gives what a fresh scan gives; the stabilised tail
// never draws an empty text, and made from a segmentation it is the one made from its tail alone.
#include "FuzzCheck.hpp"

#include <RuvoDesignKit/Markdown/MarkdownStreamSplit.hpp>

#include <Platform/Foundation/Unicode.hpp>

#include <string>
#include <vector>

namespace Split = RuvoDesignKit::MarkdownStreamSplit;
namespace Unicode = Platform::Foundation::Unicode;

namespace {

void checkSegmentation(std::string_view text, const Split::Segmentation& result) {
    std::string rebuilt;
    std::size_t characters = 0;
    for (const auto& segment : result.segments) {
        RUVO_FUZZ_CHECK(!Unicode::trimmingWhitespaceAndNewlines(segment.text).empty());
        rebuilt += segment.text;
        characters += Unicode::graphemeCount(segment.text);
    }
    RUVO_FUZZ_CHECK(result.settledOffset == rebuilt.size());
    RUVO_FUZZ_CHECK(result.settledLength == characters);
    rebuilt += result.tail;
    RUVO_FUZZ_CHECK(rebuilt == text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto text = RuvoFuzz::text(data, size);
    const auto fresh = Split::scan(text, 0, Split::ScanState{});
    checkSegmentation(text, fresh);

    // Feed the text in a few growing prefixes cut at character boundaries, as a stream arrives.
    const auto clusters = Unicode::graphemes(text);
    std::string_view last;
    Split::Segmentation resumed;
    const std::size_t steps = 5;
    for (std::size_t step = 1; step <= steps; ++step) {
        const std::size_t count = clusters.size() * step / steps;
        const std::size_t end =
            count == clusters.size() ? text.size() : static_cast<std::size_t>(clusters[count].data() - text.data());
        const auto prefix = text.substr(0, end);
        resumed = Split::resume(last, std::move(resumed), prefix);
        last = prefix;
        RUVO_FUZZ_CHECK(resumed == Split::scan(prefix, 0, Split::ScanState{}));
    }
    RUVO_FUZZ_CHECK(resumed == fresh);

    // A stream's deltas may also split a character: feed scalars in runs whose lengths come from the text's own
    // bytes, checking every step of a short text and the last step of any.
    std::size_t end = 0;
    std::size_t byte = 0;
    last = {};
    resumed = {};
    while (end < text.size()) {
        std::size_t scalars = 1 + static_cast<unsigned char>(text[byte++ % text.size()]) % 4;
        while (scalars > 0 && end < text.size()) {
            ++end;
            while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
                ++end;
            }
            --scalars;
        }
        const auto prefix = text.substr(0, end);
        resumed = Split::resume(last, std::move(resumed), prefix);
        last = prefix;
        if (text.size() <= 256 || end == text.size()) {
            RUVO_FUZZ_CHECK(resumed == Split::scan(prefix, 0, Split::ScanState{}));
            RUVO_FUZZ_CHECK(Split::stabilizedTail(resumed) == Split::stabilizedTail(resumed.tail));
        }
    }
    RUVO_FUZZ_CHECK(resumed == fresh);

    if (const auto shown = Split::stabilizedTail(fresh.tail)) {
        RUVO_FUZZ_CHECK(!shown->empty());
    }
    if (const auto shown = Split::stabilizedTail(text)) {
        RUVO_FUZZ_CHECK(!shown->empty());
    }
    return 0;
}
