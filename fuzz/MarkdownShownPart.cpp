// The part of a long text that a view shows: within the limit the whole text; past it a start of the text of at most
// the limit's bytes that holds every line ending before the limit (or the limit's first half), then at most a
// closing fence and the notice; the shown source gives the same part, and is the
// text's start up to the end of the character that crosses the limit.
#include "FuzzCheck.hpp"

#include <RuvoDesignKit/Markdown/MarkdownShownPart.hpp>

#include <algorithm>
#include <string>

namespace {

bool isContinuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto text = RuvoFuzz::text(data, size);
    // The limit comes from the text's first byte, so that short inputs cross it.
    const std::size_t limit = text.empty() ? 0 : static_cast<unsigned char>(text.front()) % (text.size() + 1);
    const std::string shown = RuvoDesignKit::markdownShownPart(text, limit);
    const auto source = RuvoDesignKit::markdownShownSource(text, limit);
    RUVO_FUZZ_CHECK(text.starts_with(source));
    RUVO_FUZZ_CHECK(RuvoDesignKit::markdownShownPart(source, limit) == shown);
    if (text.size() <= limit) {
        RUVO_FUZZ_CHECK(shown == text);
        RUVO_FUZZ_CHECK(source == text);
        return 0;
    }
    RUVO_FUZZ_CHECK(source.size() > limit);
    RUVO_FUZZ_CHECK(source.size() == text.size() || !isContinuation(text[source.size()]));
    RUVO_FUZZ_CHECK(source.size() == limit + 1 || isContinuation(text[source.size() - 1]));

    const std::string notice = "*" + std::string(RuvoDesignKit::markdownLeftOutNotice) + "*\n";
    RUVO_FUZZ_CHECK(shown.ends_with(notice));
    const std::string_view body = std::string_view(shown).substr(0, shown.size() - notice.size());
    // The text's start up to the limit at most, then only a fence that closes the one left open, and line ends.
    const auto same = static_cast<std::size_t>(std::ranges::mismatch(body, text).in1 - body.begin());
    RUVO_FUZZ_CHECK(body.substr(std::min(same, limit)).find_first_not_of("`~\n") == std::string_view::npos);
    const std::size_t lastFeed = text.rfind('\n', limit == 0 ? 0 : limit - 1);
    const std::size_t lineEnd = lastFeed == std::string::npos || limit == 0 ? 0 : lastFeed + 1;
    // A character is at most four bytes.
    RUVO_FUZZ_CHECK(same >= (lineEnd > limit / 2 ? lineEnd : limit - std::min(limit, std::size_t{3})));
    return 0;
}
