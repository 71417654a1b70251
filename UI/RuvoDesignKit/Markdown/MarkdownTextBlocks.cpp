/*
 * Turns text blocks and their inline runs into attributed text on the render context's output.
 * `renderTextBlock` first derives font, indents, list marker and quote state from the block's
 * components, then assembles alert title, list marker, checkbox, inline text and line end in that
 * order. Only when the paragraph is whole does it lay the paragraph style and quote marker over
 * it. Inline styling goes run by run through one function that layers emphasis, code and link onto
 * the block font. The spacing above a text block depends on the context's `precedingBlock`, which
 * is read here and not changed.
 */
#include <RuvoDesignKit/Markdown/MarkdownBlockWriters.hpp>

#include <RuvoDesignKit/Markdown/MarkdownFontSystem.hpp>
#include <RuvoDesignKit/Markdown/MarkdownLinkRules.hpp>
#include <RuvoDesignKit/Markdown/MarkdownMonospacedFont.hpp>
#include <RuvoDesignKit/Markdown/MarkdownPlaceholder.hpp>

#include <RuvoUIExtensions/Geometry/FontExtensions.hpp>

#include <Platform/Foundation/Unicode.hpp>

#include <cmath>
#include <string>

namespace RuvoDesignKit {

using Platform::RichText::AttributedString;
using Platform::RichText::Attributes;
using Platform::RichText::FontTraits;
using Platform::RichText::InlinePresentationIntent;
using Platform::RichText::ParagraphStyle;
using BlockKind = Platform::RichText::PresentationIntent::Kind;
namespace Unicode = Platform::Foundation::Unicode;

namespace {

MarkdownFont withTraits(const MarkdownFont& font, FontTraits traits) {
    return RuvoUIExtensions::addingTraits(font, traits, markdownFontSystem());
}

/// Steps 3 to 6 of inline styling: colour, emphasis, code, strikethrough, link and font.
Attributes runAttributes(const MarkdownStyle& style, const MarkdownBlockRun& run, const MarkdownFont& blockFont,
                         const Platform::RichText::Color& color, std::string_view text) {
    // The order matters, since later steps override earlier ones: code takes only the point size
    // of the font so far, which drops bold and italic, and a link replaces the colour.
    Attributes attributes;
    attributes.foregroundColor = color;
    auto font = blockFont;
    if (const auto& intent = run.run.attributes.inlinePresentationIntent) {
        const bool strong = intent->contains(InlinePresentationIntent::stronglyEmphasized);
        const bool emphasized = intent->contains(InlinePresentationIntent::emphasized);
        if (strong || emphasized) {
            font = withTraits(font, {.bold = strong, .italic = emphasized});
        }
        if (intent->contains(InlinePresentationIntent::code)) {
            font = style.codeFont(font->pointSize());
        }
        if (intent->contains(InlinePresentationIntent::strikethrough)) {
            attributes.strikethroughStyle = 1;
        }
    }
    // `text` is the text that will be shown, which may differ from the run's own; the bare mailto
    // check is made against it. A link that fails either check leaves the run styled as ordinary
    // text.
    if (const auto& link = run.run.attributes.link;
        link && MarkdownLinkRules::isClickable(*link) && !MarkdownLinkRules::isBareMailtoLink(*link, text)) {
        attributes.link = link;
        attributes.toolTip = link->absoluteString();
        attributes.foregroundColor = style.linkColor();
        // Comes after the code step so that `linkFont` can recognise a monospaced font and leave
        // it alone.
        font = linkFont(font, style.linkWeight());
        attributes.underlineStyle = 0;
    }
    attributes.font = font;
    return attributes;
}

// Shows an image as text: its description, or its address when nothing is left after trimming
// object replacement characters and white space. The run must have an `imageURL`, as it is
// dereferenced unchecked.
void appendImageLink(const MarkdownStyle& style, const MarkdownBlockRun& run, const MarkdownFont& font,
                     AttributedString& to) {
    const auto& imageURL = *run.run.attributes.imageURL;
    std::string text(Unicode::trimming(
        run.text, [](char32_t scalar) { return scalar == U'\uFFFC' || Unicode::isWhitespaceOrNewline(scalar); }));
    if (text.empty()) {
        text = imageURL.absoluteString();
    }
    auto attributes = runAttributes(style, run, font, style.secondaryTextColor(), text);
    // A link already set on the run wins over the image's own address. The secondary colour stays
    // only when neither can be clicked.
    if (!attributes.link && MarkdownLinkRules::isClickable(imageURL)) {
        attributes.link = imageURL;
        attributes.toolTip = imageURL.absoluteString();
        attributes.foregroundColor = style.linkColor();
        attributes.underlineStyle = 0;
    }
    to.append(text, attributes);
}

/// Takes a leading "[ ]", "[x]" or "[X]" (and one space after it) off the first run; true when ticked.
std::optional<bool> takeCheckbox(MarkdownRuns& runs) {
    if (runs.empty()) {
        return std::nullopt;
    }
    auto& text = runs.front().text;
    // The size test comes first and guards the indexing. Only the first run is looked at, so a
    // checkbox split over two runs stays plain text.
    if (text.size() < 3 || text[0] != '[' || text[2] != ']' || (text[1] != ' ' && text[1] != 'x' && text[1] != 'X')) {
        return std::nullopt;
    }
    const bool ticked = text[1] != ' ';
    // "[x] Done" loses four bytes and "[x]Done" three, both leaving "Done"; a lone "[ ]" leaves an
    // empty run.
    text.erase(0, text.size() > 3 && text[3] == ' ' ? 4 : 3);
    return ticked;
}

// Components run from innermost to outermost, so the first list found after the item is the one
// that holds it. Ordinal 3 in an ordered list gives "3." between tabs; an item with no list around
// it gets the bullet.
AttributedString listMarker(const MarkdownStyle& style, const MarkdownBlockWriting::Components& components,
                            std::size_t itemIndex, const MarkdownFont& font, int ordinal) {
    std::string marker = "\t\u2022\t";
    for (std::size_t index = itemIndex + 1; index < components.size(); ++index) {
        if (components[index].kind == BlockKind::orderedList) {
            marker = "\t" + std::to_string(ordinal) + ".\t";
            break;
        }
        if (components[index].kind == BlockKind::unorderedList) {
            break;
        }
    }
    Attributes attributes;
    attributes.font = font;
    attributes.foregroundColor = style.textColor();
    return AttributedString(std::move(marker), attributes);
}

// Walks the components from innermost to outermost and writes the quote's indents and the
// heading's line spacing straight into `paragraph`. Where two components set the same value, the
// outer one wins: in nested quotes the outermost identity is kept, and a quote around a heading
// replaces the heading's font.
MarkdownBlockSetup blockSetup(const MarkdownStyle& style, const MarkdownBlockWriting::Components& components,
                              ParagraphStyle& paragraph) {
    MarkdownBlockSetup setup;
    setup.font = style.baseFont();
    bool itemSeen = false;
    for (std::size_t index = 0; index < components.size(); ++index) {
        const auto& component = components[index];
        switch (component.kind) {
        case BlockKind::header: {
            const auto& sizes = style.headingSizes();
            if (sizes.empty()) {
                setup.font = MarkdownBoldFontCache::shared().font(style.baseFont()->pointSize());
            } else {
                // Levels count from 1 and sizes from 0. With four sizes, level 2 takes index 1,
                // level 6 is held at index 3, and level 0 or 1 takes index 0.
                const std::size_t level = component.headerLevel >= 2 ? component.headerLevel - 1 : 0;
                setup.font = MarkdownBoldFontCache::shared().font(sizes[std::min(level, sizes.size() - 1)]);
            }
            paragraph.lineSpacing = 0;
            break;
        }
        case BlockKind::listItem:
            // Only the innermost item supplies the marker; outer items add to the indent through
            // the depth of their lists. The marker takes the font known at this point, so a quote
            // further out does not change it.
            if (!itemSeen) {
                itemSeen = true;
                setup.list.markerPrefix = listMarker(style, components, index, setup.font, component.ordinal);
            }
            break;
        case BlockKind::orderedList:
        case BlockKind::unorderedList:
            // Each enclosing list counts, ordered or not, so an item of a list within a list has
            // depth 2.
            ++setup.list.depth;
            break;
        case BlockKind::blockQuote:
            setup.quoteID = component.identity;
            setup.font =
                markdownFontSystem().systemFont(style.blockQuoteFontSize(), Platform::RichText::FontWeight::regular);
            paragraph.firstLineHeadIndent = style.metrics().quoteBarWidth + style.metrics().quoteBarGap;
            paragraph.headIndent = paragraph.firstLineHeadIndent;
            setup.italicizes = true;
            setup.outsideQuote = false;
            break;
        default:
            break;
        }
    }
    return setup;
}

// Gives the space above a block, which is none at the start of the output. With a block spacing of
// 12 and an item spacing of 4, an item after an item gets 4, a paragraph after an item 12, and
// anything after a block of kind other 16.
double spacingBefore(const MarkdownRenderContext& context, bool hasMarker) {
    if (context.output.empty()) {
        return 0;
    }
    const auto& style = context.style;
    const double block = markdownPoints(style, style.spacingScale().blockSpacing);
    const double item = markdownPoints(style, style.spacingScale().listItemSpacing);
    switch (context.precedingBlock) {
    case MarkdownPrecedingBlock::none:
    case MarkdownPrecedingBlock::paragraph:
        return block;
    case MarkdownPrecedingBlock::listItem:
        return hasMarker ? item : block;
    case MarkdownPrecedingBlock::footnote:
        return hasMarker ? item : block + item;
    case MarkdownPrecedingBlock::other:
        return block + item;
    }
    // Reached only by a value outside the enumerators; every named case returns above.
    return block;
}

} // namespace

void renderTextBlock(MarkdownRenderContext& context, const MarkdownRuns& blockRuns,
                     const MarkdownBlockWriting::Components& components) {
    const auto& style = context.style;
    ParagraphStyle paragraph;
    paragraph.lineSpacing = markdownPoints(style, style.spacingScale().lineSpacing);
    auto setup = blockSetup(style, components, paragraph);
    // Needs the list depth, which is known only once `blockSetup` has walked all components.
    applyListIndents(paragraph, style, setup.list.depth);
    const bool hasMarker = setup.list.markerPrefix.has_value();
    paragraph.paragraphSpacingBefore = spacingBefore(context, hasMarker);

    // A copy, because alert detection and the checkbox both take text off the runs.
    MarkdownRuns runs = blockRuns;
    std::optional<MarkdownAlertKind> foundKind;
    std::shared_ptr<MarkdownQuoteMarker> quote;
    if (!setup.outsideQuote && setup.quoteID) {
        quote = context.quoteMarker(*setup.quoteID);
        if (auto alert = detectAlert(runs)) {
            foundKind = alert->kind;
            // Stored on the quote's marker as well as locally: a later block given the same marker
            // finds the kind there and is not italicized either, while `foundKind` limits the
            // title to the block that holds the alert tag.
            quote->alertKind = alert->kind;
            runs = std::move(alert->remaining);
        }
        if (quote->alertKind) {
            setup.italicizes = false;
        }
    }
    auto font = setup.font;
    if (setup.italicizes) {
        font = withTraits(font, {.italic = true});
    }

    AttributedString text;
    if (foundKind) {
        // The title goes in before the text, and the last argument tells `alertTitle` whether any
        // runs follow it.
        const auto& alert = markdownAlert(style, *foundKind);
        text.append(alertTitle(alert.title, alert.color, font, !runs.empty()));
    }
    if (hasMarker) {
        text.append(*setup.list.markerPrefix);
        // A checkbox is looked for only behind a list marker, so a paragraph starting with "[ ]"
        // outside an item keeps its brackets. It must be taken before the inline runs are
        // appended.
        if (const auto ticked = takeCheckbox(runs)) {
            Attributes attributes;
            attributes.font = font;
            attributes.foregroundColor = *ticked ? style.textColor() : style.secondaryTextColor();
            text.append(*ticked ? "\u2611 " : "\u2610 ", attributes);
        }
    }
    appendInlineRuns(style, runs, font, text);
    // The line end carries the block's font too, even when the block has no other text.
    Attributes newline;
    newline.font = font;
    text.append("\n", newline);

    const std::shared_ptr<Platform::RichText::AttributeObject> marker = quote;
    // Done last and over the full length, so that title, marker, text and line end share one
    // paragraph style. The other attributes of each stretch stay as they were set, and every
    // stretch refers to the same quote marker object.
    text.updateAttributes({0, text.length()}, [&](Attributes& attributes) {
        attributes.paragraphStyle = paragraph;
        if (marker) {
            attributes.custom.insert_or_assign(std::string(MarkdownAttributeKey::quoteMarker), marker);
        }
    });
    context.output.append(text);
}

// Writes an empty line in a 1 point font, so the break takes hardly any height besides the block
// spacing above it. That spacing applies even at the start of the output, unlike for text blocks.
void renderThematicBreak(MarkdownRenderContext& context) {
    Attributes attributes;
    attributes.font = markdownFontSystem().systemFont(1, Platform::RichText::FontWeight::regular);
    ParagraphStyle paragraph;
    paragraph.paragraphSpacingBefore = markdownPoints(context.style, context.style.spacingScale().blockSpacing);
    attributes.paragraphStyle = paragraph;
    context.output.append("\n", attributes);
}

// Styles each run and appends it to `to`, which may already hold a title or marker. Placeholders
// embedded in the text are split out: footnote definitions are written back in encoded form, and
// the others become footnote numbers.
void appendInlineRuns(const MarkdownStyle& style, const MarkdownRuns& runs, const MarkdownFont& font,
                      AttributedString& to, MarkdownInlineOptions options) {
    for (const auto& run : runs) {
        if (options.imageLinks && run.run.attributes.imageURL) {
            appendImageLink(style, run, font, to);
            // Image runs are written whole and skip the placeholder handling below.
            continue;
        }
        const auto& intent = run.run.attributes.inlinePresentationIntent;
        const bool separator = options.softBreakSeparators && style.preservesSoftLineBreaks() && intent &&
                               intent->contains(InlinePresentationIntent::softBreak);
        // U+2028 starts a new line without ending the paragraph, so the spacing before a paragraph
        // is not applied again. Without the option or the style's consent, the run's own text is
        // used.
        const std::string text = separator ? std::string("\u2028") : run.text;
        const auto attributes = runAttributes(style, run, font, style.textColor(), text);
        for (const auto& piece : MarkdownPlaceholder::pieces(text)) {
            if (const auto* plain = std::get_if<std::string>(&piece.value())) {
                if (!plain->empty()) {
                    to.append(*plain, attributes);
                }
                continue;
            }
            const auto& placeholder = std::get<MarkdownPlaceholder>(piece.value());
            if (placeholder.kind() == MarkdownPlaceholder::Kind::footnoteDefinition) {
                to.append("\uE000d" + std::to_string(placeholder.number()) + "\uE001", attributes);
                continue;
            }
            auto number = footnoteNumber(placeholder.number(), font, style);
            // The number keeps the font and colour that `footnoteNumber` gave it and takes on only
            // link, strikethrough and underline, so a reference inside a link or struck text still
            // belongs to it.
            const auto carried = filteredAttributes(attributes, {MarkdownAttributeField::link,
                                                                 MarkdownAttributeField::strikethroughStyle,
                                                                 MarkdownAttributeField::underlineStyle});
            number.updateAttributes({0, number.length()}, [&carried](Attributes& each) {
                if (carried.link) {
                    each.link = carried.link;
                }
                if (carried.strikethroughStyle) {
                    each.strikethroughStyle = carried.strikethroughStyle;
                }
                if (carried.underlineStyle) {
                    each.underlineStyle = carried.underlineStyle;
                }
            });
            to.append(number);
        }
    }
}

// Rebuilds the font at the link weight with the same point size. Italic is carried over but bold
// is not, as the weight takes its place; a monospaced font is returned unchanged, so code inside a
// link still looks like code.
MarkdownFont linkFont(const MarkdownFont& font, Platform::RichText::FontWeight weight) {
    if (font->traits().monospace) {
        return font;
    }
    auto result = markdownFontSystem().systemFont(font->pointSize(), weight);
    if (font->traits().italic) {
        result = withTraits(result, {.italic = true});
    }
    return result;
}

Attributes filteredAttributes(const Attributes& attributes, std::initializer_list<MarkdownAttributeField> keeping) {
    // Starts from empty attributes, so whatever is not listed is dropped, paragraph style and
    // custom attributes included; an empty list gives empty attributes.
    Attributes kept;
    for (const auto field : keeping) {
        switch (field) {
        case MarkdownAttributeField::font:
            kept.font = attributes.font;
            break;
        case MarkdownAttributeField::foregroundColor:
            kept.foregroundColor = attributes.foregroundColor;
            break;
        case MarkdownAttributeField::link:
            kept.link = attributes.link;
            break;
        case MarkdownAttributeField::toolTip:
            kept.toolTip = attributes.toolTip;
            break;
        case MarkdownAttributeField::strikethroughStyle:
            kept.strikethroughStyle = attributes.strikethroughStyle;
            break;
        case MarkdownAttributeField::underlineStyle:
            kept.underlineStyle = attributes.underlineStyle;
            break;
        }
    }
    return kept;
}

} // namespace RuvoDesignKit
