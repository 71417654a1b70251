#include <RuvoDesignKit/Markdown/MarkdownShownPart.hpp>

#include <RuvoDesignKit/Markdown/MarkdownStreamSplit.hpp>

#include <Platform/Foundation/Unicode.hpp>

namespace RuvoDesignKit {

std::size_t markdownLimitLength(std::string_view markdown) {
    return markdown.size();
}

namespace {

/// The end of the last whole character of `markdown` that ends at or before `limit`.
std::size_t characterEndBefore(std::string_view markdown, std::size_t from, std::size_t limit) {
    std::size_t end = from;
    for (std::size_t offset = from; offset < limit;) {
        (void)Platform::Foundation::Unicode::detail::decodeScalar(markdown, offset);
        if (offset <= limit) {
            end = offset;
        }
    }
    return end;
}

} // namespace

std::string markdownShownPart(std::string_view markdown, std::size_t limit) {
    if (markdown.size() <= limit) {
        return std::string(markdown);
    }
    // Cut at the last line end before the limit, so that about the limit's bytes show whatever the blocks are: a
    // list or a table keeps its rows up to there, a paragraph its lines, fenced code its lines and a closing fence.
    MarkdownStreamSplit::FenceTracker fence;
    std::size_t lineEnd = 0;
    for (std::size_t start = 0;;) {
        const std::size_t feed = markdown.find('\n', start);
        if (feed == std::string_view::npos || feed + 1 > limit) {
            break;
        }
        (void)fence.consume(markdown.substr(start, feed - start));
        lineEnd = feed + 1;
        start = lineEnd;
    }
    std::string shown;
    if (lineEnd > limit / 2) {
        shown = markdown.substr(0, lineEnd);
    } else {
        // A line that crosses the limit from before its second half would leave most of it out: it is cut before
        // the character that crosses the limit.
        const std::size_t end = characterEndBefore(markdown, lineEnd, limit);
        (void)fence.consume(markdown.substr(lineEnd, end - lineEnd));
        shown = markdown.substr(0, end);
        if (end > lineEnd) {
            shown += '\n';
        }
    }
    if (fence.open) {
        shown.append(fence.open->length, fence.open->character);
        shown += '\n';
    }
    shown += '\n';
    shown += '*';
    shown += markdownLeftOutNotice;
    shown += "*\n";
    return shown;
}

std::string_view markdownShownSource(std::string_view markdown, std::size_t limit) {
    if (markdown.size() <= limit) {
        return markdown;
    }
    // To the end of the character that covers the byte at `limit`: the bytes that continue one are 10xxxxxx.
    std::size_t end = limit + 1;
    while (end < markdown.size() && (static_cast<unsigned char>(markdown[end]) & 0xC0) == 0x80) {
        ++end;
    }
    return markdown.substr(0, end);
}

} // namespace RuvoDesignKit
