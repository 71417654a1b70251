#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace RuvoDesignKit {

/// The longest markdown text, in bytes, that a text view lays out whole. Laying out more would take the layout
/// thread many seconds and several hundred megabytes for each width.
inline constexpr std::size_t markdownShownLengthLimit = 1024 * 1024;

/// The longest markdown text, in bytes, read whole as a name or description: reading more would take the main thread
/// longer than a frame, and more than anyone listens to.
inline constexpr std::size_t markdownReadLengthLimit = 64 * 1024;

/// The length that a text view's limits (laid out at once or on the layout thread, a placeholder or none) compare:
/// the text's UTF-8 bytes, which follow the work its layout takes. A character of Japanese costs four times a
/// letter, an emoji among letters twice, while each costs about as much per byte; by their characters, such texts
/// four times the work of a Latin one passed as short.
[[nodiscard]] std::size_t markdownLimitLength(std::string_view markdown);

/// The paragraph shown in place of what a too long text leaves out.
inline constexpr std::string_view markdownLeftOutNotice =
    "The rest of this message is too long to show here. Copy the message to get all of it.";

/// What a text view lays out of `markdown`: all of it up to `limit` bytes; beyond that, the text up to the last line
/// end before the limit, or before the character that crosses the limit when that line began in the limit's first
/// half, then a fence that closes fenced code left open, and the notice in italics. The copy controls keep the whole
/// source.
[[nodiscard]] std::string markdownShownPart(std::string_view markdown, std::size_t limit = markdownShownLengthLimit);

/// The shortest start of `markdown` that is shown as the whole is: all of it up to `limit` bytes; beyond, the first
/// `limit` bytes and the character that crosses the limit. A reply streamed only this far is drawn as the whole one.
[[nodiscard]] std::string_view markdownShownSource(std::string_view markdown,
                                                   std::size_t limit = markdownShownLengthLimit);

} // namespace RuvoDesignKit
