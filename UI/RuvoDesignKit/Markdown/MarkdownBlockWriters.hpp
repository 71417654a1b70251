#pragma once

#include <RuvoDesignKit/Markdown/MarkdownAlertKind.hpp>
#include <RuvoDesignKit/Markdown/MarkdownBlockWriting.hpp>
#include <RuvoDesignKit/Markdown/MarkdownRenderContext.hpp>
#include <RuvoDesignKit/Markdown/MarkdownRenderMarkers.hpp>
#include <RuvoDesignKit/Markdown/MarkdownTableBuilder.hpp>
#include <RuvoDesignKit/Markdown/MarkdownTextMeasuring.hpp>

#include <Platform/RichText/AttributedString.hpp>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace RuvoDesignKit {

using MarkdownRuns = std::vector<MarkdownBlockRun>;
using MarkdownFont = std::shared_ptr<const Platform::RichText::Font>;

struct MarkdownListElement {
    /// The list facts of one text block.
    struct Configuration {
        /// Ordered and unordered lists around the block.
        int depth = 0;
        /// Tab, marker, tab of the innermost list item; none outside list items.
        std::optional<Platform::RichText::AttributedString> markerPrefix;
    };
};

/// What a text block's components make of it.
struct MarkdownBlockSetup {
    MarkdownFont font;
    /// Inside a quote: set italic unless the quote is an alert.
    bool italicizes = false;
    MarkdownListElement::Configuration list;
    /// The outermost enclosing quote.
    std::optional<int> quoteID;
    bool outsideQuote = true;
};

struct MarkdownDetectedAlert {
    MarkdownAlertKind kind;
    MarkdownRuns remaining;
};

/// The attribute fields `filteredAttributes` can keep.
enum class MarkdownAttributeField { font, foregroundColor, link, toolTip, strikethroughStyle, underlineStyle };

/// How inline runs are styled: text blocks make image links and may turn soft breaks into line separators; table
/// cells do neither.
struct MarkdownInlineOptions {
    bool imageLinks = true;
    bool softBreakSeparators = true;
};

// Code blocks, footnotes, alerts and list indents.
void renderCodeBlock(MarkdownRenderContext& context, const MarkdownRuns& runs,
                     const std::optional<std::string>& languageHint);
[[nodiscard]] Platform::RichText::AttributedString codeBlockText(std::string_view code, const MarkdownStyle& style,
                                                                 const Platform::RichText::ParagraphStyle& paragraph);
[[nodiscard]] std::optional<std::int64_t> footnoteDefinitionNumber(const MarkdownRuns& runs);
void renderFootnoteDefinition(MarkdownRenderContext& context, MarkdownRuns runs, std::int64_t number);
[[nodiscard]] Platform::RichText::AttributedString footnoteNumber(std::int64_t number, const MarkdownFont& font,
                                                                  const MarkdownStyle& style);
[[nodiscard]] std::optional<MarkdownDetectedAlert> detectAlert(const MarkdownRuns& runs);
[[nodiscard]] Platform::RichText::AttributedString alertTitle(std::string_view title,
                                                              const Platform::RichText::Color& color,
                                                              const MarkdownFont& font, bool followedByContent);
void applyListIndents(Platform::RichText::ParagraphStyle& paragraph, const MarkdownStyle& style, int depth);

// Text blocks and inline runs.
void renderTextBlock(MarkdownRenderContext& context, const MarkdownRuns& runs,
                     const MarkdownBlockWriting::Components& components);
void renderThematicBreak(MarkdownRenderContext& context);
void appendInlineRuns(const MarkdownStyle& style, const MarkdownRuns& runs, const MarkdownFont& font,
                      Platform::RichText::AttributedString& to, MarkdownInlineOptions options = {});
[[nodiscard]] MarkdownFont linkFont(const MarkdownFont& font, Platform::RichText::FontWeight weight);
[[nodiscard]] Platform::RichText::Attributes filteredAttributes(const Platform::RichText::Attributes& attributes,
                                                                std::initializer_list<MarkdownAttributeField> keeping);
/// Points from a factor of the base font's size, rounded halves away from zero.
[[nodiscard]] double markdownPoints(const MarkdownStyle& style, double factor);
/// The alert of a kind in a style's alerts.
[[nodiscard]] const MarkdownStyle::Alert& markdownAlert(const MarkdownStyle& style, MarkdownAlertKind kind);

/// The kit's writers for every block the render pass hands over.
class MarkdownBlockWriters final : public MarkdownBlockWriting {
public:
    explicit MarkdownBlockWriters(std::shared_ptr<const MarkdownTextMeasuring> measurer = nullptr)
        : measurer_(std::move(measurer)) {}

    void writeCodeBlock(const Runs& runs, const std::optional<std::string>& languageHint,
                        MarkdownRenderContext& context) override;
    void writeThematicBreak(MarkdownRenderContext& context) override;
    void writeFootnoteDefinition(const Runs& runs, std::int64_t footnoteNumber,
                                 MarkdownRenderContext& context) override;
    void writeGeneralBlock(const Runs& runs, const Components& components, MarkdownRenderContext& context) override;
    void writeTableCell(const Runs& runs, const Platform::RichText::PresentationIntent::IntentType& cell,
                        const Components& components, MarkdownTableBuilder& builder) override;
    void writeTable(MarkdownRenderContext& context, MarkdownTableBuilder& builder) override;

private:
    std::shared_ptr<const MarkdownTextMeasuring> measurer_;
};

/// The rendered rich text of a markdown source. Keeps no state between calls; safe from any thread. Tables are
/// measured by `measurer`, the shared one when none.
[[nodiscard]] Platform::RichText::AttributedString
renderMarkdown(std::string_view source, const MarkdownStyle& style, double availableWidth,
               std::shared_ptr<const MarkdownTextMeasuring> measurer = nullptr);

} // namespace RuvoDesignKit
