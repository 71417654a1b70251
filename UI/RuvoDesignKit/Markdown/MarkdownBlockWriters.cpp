/*
 * Writes parsed Markdown blocks as attributed text at the end of the context's output.
 * renderMarkdown() hands a MarkdownBlockWriters to the render context, and its methods pass each
 * block on to a render function or to the table builder. The code block and footnote functions set
 * the space above themselves, from whether the output is empty and which kind of block came
 * before, so the first block gets none. Within a block, pieces are built with character attributes
 * first, and the paragraph style is laid over the joined text last.
 */
#include <RuvoDesignKit/Markdown/MarkdownBlockWriters.hpp>

#include <RuvoDesignKit/Markdown/MarkdownFontSystem.hpp>
#include <RuvoDesignKit/Markdown/MarkdownPlaceholder.hpp>

#include <RuvoUIExtensions/Geometry/FontExtensions.hpp>

#include <Platform/Foundation/Unicode.hpp>

#include <cmath>
#include <string>

namespace RuvoDesignKit {

using Platform::RichText::AttributedString;
using Platform::RichText::Attributes;
using Platform::RichText::InlinePresentationIntent;
using Platform::RichText::ParagraphStyle;
using Platform::RichText::TabStop;
using Platform::RichText::TextAlignment;
namespace Unicode = Platform::Foundation::Unicode;

namespace {

/// `text` without its leading white space and line breaks.
std::string_view trimmingLeadingWhitespace(std::string_view text) {
    // decodeScalar moves next past one whole character, and offset follows only if that was white
    // space, so the cut never splits a multi-byte character. The result is a view into text and
    // lives no longer than it.
    std::size_t offset = 0;
    while (offset < text.size()) {
        std::size_t next = offset;
        if (!Unicode::isWhitespaceOrNewline(Unicode::detail::decodeScalar(text, next))) {
            break;
        }
        offset = next;
    }
    return text.substr(offset);
}

// If the font system has no such face, the given font is used at its own size.
MarkdownFont face(const MarkdownFont& font, double size) {
    auto made = markdownFontSystem().font(font->descriptor().withSize(size));
    return made ? made : font;
}

} // namespace

// Factors are multiples of the base font's size, and the result is rounded to whole points: 15 ×
// 0.25 = 3.75 gives 4.
double markdownPoints(const MarkdownStyle& style, double factor) {
    return std::round(style.baseFont()->pointSize() * factor);
}

void renderCodeBlock(MarkdownRenderContext& context, const MarkdownRuns& runs,
                     const std::optional<std::string>& languageHint) {
    const auto& style = context.style;
    const auto& metrics = style.metrics();
    auto block = std::make_shared<Platform::RichText::TextBlock>();
    if (!context.output.empty()) {
        const bool afterText = context.precedingBlock == MarkdownPrecedingBlock::paragraph ||
                               context.precedingBlock == MarkdownPrecedingBlock::listItem;
        block->margin.top =
            markdownPoints(style, afterText ? style.spacingScale().listItemSpacing : style.spacingScale().blockSpacing);
    }
    // The same block, now read-only: both spacer lines and the code refer to it, which puts them
    // all in one card.
    const std::shared_ptr<const Platform::RichText::TextBlock> card = block;

    ParagraphStyle paragraph;
    paragraph.textBlocks = {card};
    paragraph.firstLineHeadIndent = metrics.codeBlockPadding;
    paragraph.headIndent = metrics.codeBlockPadding;
    paragraph.tailIndent = -metrics.codeBlockPadding;
    paragraph.lineBreakMode = Platform::RichText::LineBreakMode::byCharWrapping;

    AttributedString text =
        MarkdownRenderContext::spacerLine({card}, metrics.codeBlockHeaderHeight + metrics.codeBlockPadding);
    // Only the characters are kept; attributes of the parsed runs are dropped, and codeBlockText()
    // sets its own.
    std::string code;
    for (const auto& run : runs) {
        code += run.text;
    }
    text.append(codeBlockText(code, style, paragraph));
    text.append(MarkdownRenderContext::spacerLine({card}, metrics.codeBlockPadding));

    // The marker takes over the code as parsed, without the line break that codeBlockText() may
    // add. The move must come after that call, which still reads the string.
    const std::shared_ptr<Platform::RichText::AttributeObject> marker =
        std::make_shared<MarkdownCodeBlockMarker>(languageHint, std::move(code));
    // One marker covers the whole card, spacer lines included.
    text.updateAttributes({0, text.length()}, [&marker](Attributes& attributes) {
        attributes.custom.insert_or_assign(std::string(MarkdownAttributeKey::codeBlockMarker), marker);
    });
    context.output.append(text);
}

AttributedString codeBlockText(std::string_view code, const MarkdownStyle& style, const ParagraphStyle& paragraph) {
    const auto font = style.codeFont(style.codeFontSize());
    Attributes attributes;
    attributes.font = font;
    attributes.foregroundColor = style.textColor();
    AttributedString text(std::string(code), attributes);
    // Code ending in a line break gets no second one, which would show as a blank line; empty code
    // still gets one line.
    if (!code.ends_with('\n')) {
        Attributes newline;
        newline.font = font;
        text.append("\n", newline);
    }
    // Comes last, so that the added line break carries the paragraph style as well.
    text.updateAttributes({0, text.length()},
                          [&paragraph](Attributes& attributes) { attributes.paragraphStyle = paragraph; });
    return text;
}

// Looks only at the start of the first run. No value means that the block is not a footnote
// definition.
std::optional<std::int64_t> footnoteDefinitionNumber(const MarkdownRuns& runs) {
    if (runs.empty()) {
        return std::nullopt;
    }
    const auto leading = MarkdownPlaceholder::leadingPlaceholder(runs.front().text);
    if (!leading || leading->placeholder.kind() != MarkdownPlaceholder::Kind::footnoteDefinition) {
        return std::nullopt;
    }
    return leading->placeholder.number();
}

// Takes the runs by value because it cuts the placeholder from the first one.
void renderFootnoteDefinition(MarkdownRenderContext& context, MarkdownRuns runs, std::int64_t number) {
    const auto& style = context.style;
    const auto& spacing = style.spacingScale();
    const auto font = face(style.baseFont(), style.footnoteFontSize());

    ParagraphStyle paragraph;
    paragraph.lineSpacing = markdownPoints(style, spacing.lineSpacing);
    if (!context.output.empty()) {
        switch (context.precedingBlock) {
        case MarkdownPrecedingBlock::none:
        case MarkdownPrecedingBlock::paragraph:
            paragraph.paragraphSpacingBefore = markdownPoints(style, spacing.blockSpacing);
            break;
        case MarkdownPrecedingBlock::listItem:
        case MarkdownPrecedingBlock::footnote:
            paragraph.paragraphSpacingBefore = markdownPoints(style, spacing.listItemSpacing);
            break;
        case MarkdownPrecedingBlock::other:
            // Each part is rounded before adding: at a base size of 10 and two factors of 0.25
            // this gives 3 + 3 = 6, not 5.
            paragraph.paragraphSpacingBefore =
                markdownPoints(style, spacing.blockSpacing) + markdownPoints(style, spacing.listItemSpacing);
            break;
        }
    }

    if (!runs.empty()) {
        if (const auto leading = MarkdownPlaceholder::leadingPlaceholder(runs.front().text)) {
            // The placeholder goes, since footnoteNumber() writes the number in its place. The new
            // string is built before the assignment, so rest may point into the text being
            // replaced.
            runs.front().text = std::string(trimmingLeadingWhitespace(leading->rest));
        }
    }

    Attributes fontOnly;
    fontOnly.font = font;
    AttributedString text = footnoteNumber(number, font, style);
    // A thin space with the font alone, so that it is neither raised nor in the link colour like
    // the number before it.
    text.append("\u2009", fontOnly);
    appendInlineRuns(style, runs, font, text);
    text.append("\n", fontOnly);
    text.updateAttributes({0, text.length()},
                          [&paragraph](Attributes& attributes) { attributes.paragraphStyle = paragraph; });
    context.output.append(text);
    // Makes a footnote that directly follows use the spacing of list items.
    context.precedingBlock = MarkdownPrecedingBlock::footnote;
}

// The size is rounded but the raise is not: a 13-point font gives a 9-point number raised by 4.55.
AttributedString footnoteNumber(std::int64_t number, const MarkdownFont& font, const MarkdownStyle& style) {
    Attributes attributes;
    attributes.font = face(font, std::round(font->pointSize() * 0.7));
    attributes.foregroundColor = style.linkColor();
    attributes.baselineOffset = font->pointSize() * 0.35;
    return AttributedString(std::to_string(number), attributes);
}

// Only the first run is searched, so the whole marker must lie in it. "[!note] Mind this" gives
// the kind note and a first run of "Mind this"; lower case works because the name is upper-cased
// before the lookup.
std::optional<MarkdownDetectedAlert> detectAlert(const MarkdownRuns& runs) {
    if (runs.empty()) {
        return std::nullopt;
    }
    const std::string_view text = trimmingLeadingWhitespace(runs.front().text);
    if (!text.starts_with("[!")) {
        return std::nullopt;
    }
    // The search starts after "[!", so "[!]" yields an empty name, which matches no kind.
    const std::size_t close = text.find(']', 2);
    if (close == std::string_view::npos) {
        return std::nullopt;
    }
    const auto kind = MarkdownAlertKinds::fromRawValue(Unicode::uppercased(text.substr(2, close - 2)));
    if (!kind) {
        return std::nullopt;
    }
    const std::string_view rest = trimmingLeadingWhitespace(text.substr(close + 1));
    MarkdownRuns remaining(runs.begin() + 1, runs.end());
    if (!rest.empty()) {
        // Copies the run so that its attributes and range stay; only the text is shortened.
        MarkdownBlockRun first = runs.front();
        first.text = std::string(rest);
        remaining.insert(remaining.begin(), std::move(first));
    } else if (!remaining.empty()) {
        // The marker stood alone in its run, so the soft break after it is dropped, or the content
        // would open with a break. intent refers into the run being erased and must not be used
        // after that.
        const auto& intent = remaining.front().run.attributes.inlinePresentationIntent;
        if (intent && intent->contains(InlinePresentationIntent::softBreak)) {
            remaining.erase(remaining.begin());
        }
    }
    return MarkdownDetectedAlert{*kind, std::move(remaining)};
}

AttributedString alertTitle(std::string_view title, const Platform::RichText::Color& color, const MarkdownFont& font,
                            bool followedByContent) {
    Attributes attributes;
    attributes.font = RuvoUIExtensions::addingTraits(font, {.bold = true}, markdownFontSystem());
    attributes.foregroundColor = color;
    std::string text(title);
    if (followedByContent) {
        // A line separator starts a new line without ending the paragraph, so the title and the
        // content stay in one paragraph.
        text += "\u2028";
    }
    return AttributedString(std::move(text), attributes);
}

// With a column of 15 and a gap of 5 a step is 20, so at depth 2 the first line starts at 20, the
// right tab stop is at 35, and the left tab stop and wrapped lines are at 40. The right tab lines
// markers up by their ends, so "9." and "10." finish at the same place. Depth 0 or less leaves the
// paragraph as it is.
void applyListIndents(ParagraphStyle& paragraph, const MarkdownStyle& style, int depth) {
    if (depth <= 0) {
        return;
    }
    const double column = markdownPoints(style, style.spacingScale().listMarkerColumnWidth);
    const double gap = markdownPoints(style, style.spacingScale().listMarkerGap);
    const double step = column + gap;
    paragraph.firstLineHeadIndent = step * (depth - 1);
    paragraph.headIndent = step * depth;
    paragraph.tabStops = {TabStop{TextAlignment::right, step * (depth - 1) + column},
                          TabStop{TextAlignment::left, step * depth}};
}

const MarkdownStyle::Alert& markdownAlert(const MarkdownStyle& style, MarkdownAlertKind kind) {
    const auto& alerts = style.alerts();
    switch (kind) {
    case MarkdownAlertKind::note:
        return alerts.note;
    case MarkdownAlertKind::tip:
        return alerts.tip;
    case MarkdownAlertKind::important:
        return alerts.important;
    case MarkdownAlertKind::warning:
        return alerts.warning;
    case MarkdownAlertKind::caution:
        return alerts.caution;
    }
    // Reached only by a value outside the enumeration; falls back to note, as rawValue() does.
    return alerts.note;
}

void MarkdownBlockWriters::writeCodeBlock(const Runs& runs, const std::optional<std::string>& languageHint,
                                          MarkdownRenderContext& context) {
    renderCodeBlock(context, runs, languageHint);
}

void MarkdownBlockWriters::writeThematicBreak(MarkdownRenderContext& context) {
    renderThematicBreak(context);
}

void MarkdownBlockWriters::writeFootnoteDefinition(const Runs& runs, std::int64_t footnoteNumber,
                                                   MarkdownRenderContext& context) {
    renderFootnoteDefinition(context, runs, footnoteNumber);
}

void MarkdownBlockWriters::writeGeneralBlock(const Runs& runs, const Components& components,
                                             MarkdownRenderContext& context) {
    renderTextBlock(context, runs, components);
}

void MarkdownBlockWriters::writeTableCell(const Runs& runs, const Platform::RichText::PresentationIntent::IntentType&,
                                          const Components& components, MarkdownTableBuilder& builder) {
    // Cells go to the builder alone; it gets the render context only in writeTable().
    builder.addCell(runs, components);
}

void MarkdownBlockWriters::writeTable(MarkdownRenderContext& context, MarkdownTableBuilder& builder) {
    // A measurer already set on the builder wins over the writer's own.
    if (!builder.measurer) {
        builder.measurer = measurer_;
    }
    builder.build(context);
}

AttributedString renderMarkdown(std::string_view source, const MarkdownStyle& style, double availableWidth,
                                std::shared_ptr<const MarkdownTextMeasuring> measurer) {
    // A null measurer is replaced by the shared one. The writers object is local, so nothing may
    // hold on to it once render() returns.
    MarkdownBlockWriters writers(measurer ? std::move(measurer) : MarkdownTextMeasuring::shared());
    return MarkdownRenderContext::render(source, style, availableWidth, writers);
}

} // namespace RuvoDesignKit
