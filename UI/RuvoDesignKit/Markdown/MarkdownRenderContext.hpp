#pragma once

#include <RuvoDesignKit/Markdown/MarkdownPrecedingBlock.hpp>
#include <RuvoDesignKit/Markdown/MarkdownQuoteMarker.hpp>
#include <RuvoDesignKit/Markdown/MarkdownStyle.hpp>

#include <Platform/RichText/AttributedString.hpp>
#include <Platform/RichText/TextBlock.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace RuvoDesignKit {

class MarkdownBlockWriting;

/// The attribute key that marks spacer lines.
inline constexpr std::string_view markdownSpacerAttribute = "ruvo.markdownSpacer";

/// The state of one render: the pass groups the parsed runs into blocks and hands each block to its writer, which
/// appends to `output`. One context per render; the writers hold it only while the call runs.
class MarkdownRenderContext {
public:
    /// The markdown parser: parsed runs, or none when it fails.
    using Parser = std::function<std::optional<Platform::RichText::AttributedString>(std::string_view)>;

    MarkdownRenderContext(MarkdownStyle style, double availableWidth);
    MarkdownRenderContext(const MarkdownRenderContext&) = delete;
    MarkdownRenderContext& operator=(const MarkdownRenderContext&) = delete;

    /// The attributed text of `markdown`, each block written by `writers`. Never fails: text the parser refuses is
    /// written as one plain run.
    [[nodiscard]] static Platform::RichText::AttributedString
    render(std::string_view markdown, const MarkdownStyle& style, double availableWidth, MarkdownBlockWriting& writers);
    /// As above, with another parser in place of the markdown parser.
    [[nodiscard]] static Platform::RichText::AttributedString render(std::string_view markdown,
                                                                     const MarkdownStyle& style, double availableWidth,
                                                                     MarkdownBlockWriting& writers,
                                                                     const Parser& parser);

    /// Prepared markdown parsed, after encoding link destination spaces; none when the parser fails.
    [[nodiscard]] static std::optional<Platform::RichText::AttributedString> parse(std::string_view markdown);

    /// `markdown` with the spaces inside link destinations written "%20", except in a destination with a title,
    /// in a link that touches code, and beyond one level of parentheses.
    [[nodiscard]] static std::string percentEncodingLinkDestinationSpaces(std::string_view markdown);

    /// A single line feed of exactly `height` points inside `textBlocks`, marked as a spacer.
    [[nodiscard]] static Platform::RichText::AttributedString
    spacerLine(std::vector<std::shared_ptr<const Platform::RichText::TextBlock>> textBlocks, double height);

    /// The marker of the block quote of this identity, made on first use; the same object on every later call.
    [[nodiscard]] std::shared_ptr<MarkdownQuoteMarker> quoteMarker(int quoteIdentity);

    /// Removes trailing line feeds, keeping those that belong to a text block (a code card or a table).
    void trimTrailingLineBreaks();

    /// Fonts, colours, spacing, metrics and alerts for the writers.
    const MarkdownStyle style;
    /// The width the text will be laid out in, in points.
    const double availableWidth;
    /// The text built so far.
    Platform::RichText::AttributedString output;
    MarkdownPrecedingBlock precedingBlock = MarkdownPrecedingBlock::none;
    /// One marker per block quote, by the quote's identity.
    std::map<int, std::shared_ptr<MarkdownQuoteMarker>> quoteMarkers;
};

} // namespace RuvoDesignKit
