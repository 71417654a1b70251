#pragma once

#include <RuvoDesignKit/Markdown/MarkdownAlertKind.hpp>
#include <RuvoDesignKit/Markdown/MarkdownQuoteMarker.hpp>
#include <RuvoDesignKit/Markdown/MarkdownRenderContext.hpp>

#include <Platform/RichText/Attributes.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace RuvoDesignKit {

/// The keys of our own that tag ranges of rendered markdown for the content layout; the copy export strips every
/// key that begins "ruvo.".
namespace MarkdownAttributeKey {
inline constexpr std::string_view codeBlockMarker = "ruvo.markdownCodeBlockMarker";
inline constexpr std::string_view quoteMarker = "ruvo.markdownQuoteMarker";
inline constexpr std::string_view tableMarker = "ruvo.markdownTableMarker";
inline constexpr std::string_view spacer = markdownSpacerAttribute;
} // namespace MarkdownAttributeKey

/// Marks every character of one code block: header spacer, code and bottom spacer.
class MarkdownCodeBlockMarker final : public Platform::RichText::AttributeObject {
public:
    MarkdownCodeBlockMarker(std::optional<std::string> languageHint, std::string code)
        : languageHint(std::move(languageHint)), code(std::move(code)) {}

    /// None for an indented block or a fence without info string.
    const std::optional<std::string> languageHint;
    /// The block's text as parsed, without the line feed the renderer may add.
    const std::string code;
};

/// Marks the cells of one table.
class MarkdownTableMarker final : public Platform::RichText::AttributeObject {
public:
    explicit MarkdownTableMarker(double width) : width(width) {}

    /// The table's content width in points, the sum of its column widths.
    const double width;
};

} // namespace RuvoDesignKit
