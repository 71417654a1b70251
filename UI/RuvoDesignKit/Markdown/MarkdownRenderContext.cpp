/*
 * Turns markdown into attributed text in one forward pass. Footnotes are first rewritten as tokens
 * and the result is parsed into runs; consecutive runs with the same block identities are gathered
 * and handed as one block to a writer, which appends to the context's output. Table cells are held
 * back in a builder until another table, another kind of block or the end arrives, so the pass
 * must be finished after its last run. The context carries what the blocks share: the output, the
 * kind of the preceding block and the quote markers.
 */
#include <RuvoDesignKit/Markdown/MarkdownRenderContext.hpp>

#include <RuvoDesignKit/Markdown/MarkdownBlockWriting.hpp>
#include <RuvoDesignKit/Markdown/MarkdownFontSystem.hpp>
#include <RuvoDesignKit/Markdown/MarkdownPlaceholder.hpp>
#include <RuvoDesignKit/Markdown/MarkdownTableBuilder.hpp>

#include <Platform/RichText/MarkdownParsing.hpp>

#include <algorithm>
#include <exception>
#include <span>
#include <utility>

namespace RuvoDesignKit {

using Platform::RichText::AttributedString;
using Platform::RichText::Attributes;
using Platform::RichText::PresentationIntent;
using IntentKind = PresentationIntent::Kind;
using Components = MarkdownBlockWriting::Components;

namespace {

// componentsOf returns a reference, so runs without an intent need an empty list that outlives the
// call.
const Components noComponents;

const Components& componentsOf(const Attributes& attributes) {
    return attributes.presentationIntent ? attributes.presentationIntent->components() : noComponents;
}

// Compares lengths as well as identities: {3, 1} differs from {4, 1}, a sibling block, and from
// {1}, its parent.
bool sameKey(const Components& components, const std::vector<int>& key) {
    return std::equal(components.begin(), components.end(), key.begin(), key.end(),
                      [](const auto& component, int identity) { return component.identity == identity; });
}

bool contains(const Components& components, IntentKind kind) {
    return std::ranges::any_of(components, [kind](const auto& component) { return component.kind == kind; });
}

const PresentationIntent::IntentType* find(const Components& components, IntentKind kind) {
    const auto found = std::ranges::find(components, kind, &PresentationIntent::IntentType::kind);
    return found == components.end() ? nullptr : &*found;
}

std::optional<AttributedString> markdownParser(std::string_view markdown) {
    return Platform::RichText::MarkdownParsing::parse(markdown);
}

// A parser can fail by returning none or by throwing a std::exception; both come out as none, so
// callers have one case to handle.
std::optional<AttributedString> parseWith(std::string_view markdown, const MarkdownRenderContext::Parser& parser) {
    try {
        return parser(MarkdownRenderContext::percentEncodingLinkDestinationSpaces(markdown));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

/// Groups runs into blocks by their block structure and hands each block to its writer.
class Pass {
public:
    Pass(MarkdownRenderContext& context, MarkdownBlockWriting& writers)
        : context_(context), writers_(writers), builder_{context, {}, {}, 0, nullptr} {}

    void add(const AttributedString::Run& run) {
        const auto& components = componentsOf(run.attributes);
        if (!sameKey(components, key_)) {
            // The pending runs belong to the old key, so they are written before it is replaced.
            flush();
            key_.clear();
            for (const auto& component : components) {
                key_.push_back(component.identity);
            }
        }
        pending_.push_back({std::string(run.text), {run.range, run.attributes}});
    }

    void finish() {
        flush();
        writeCollectedTable();
        context_.trimTrailingLineBreaks();
    }

private:
    // Writes the pending runs as one block. Does nothing when none are pending, as before the
    // first run or for an empty document.
    void flush() {
        if (pending_.empty()) {
            return;
        }
        // add() lets only runs with equal identities gather, so the first run's components stand
        // for the whole block.
        const Components& components = componentsOf(pending_.front().run.attributes);
        if (const auto* cell = find(components, IntentKind::tableCell)) {
            const auto* table = find(components, IntentKind::table);
            const auto identity = table ? std::optional(table->identity) : std::nullopt;
            // A cell without a table ends the collection, writing nothing when none was going on.
            if (table ? tableIdentity_ != identity : tableIdentity_.has_value()) {
                writeCollectedTable();
            }
            // Set after the earlier table is written, because that resets the identity. With cells
            // of tables 5, 5 and 7, the third cell first writes table 5 and then begins collecting
            // 7.
            tableIdentity_ = identity;
            writers_.writeTableCell(pending_, *cell, components, builder_);
        } else {
            // A table still being collected comes earlier in the document, so it must reach the
            // output before this block.
            writeCollectedTable();
            dispatch(components);
        }
        // Cleared last: components and cell refer to the attributes of the first pending run.
        pending_.clear();
    }

    /// Writes the table being collected, if any, and ends its collection.
    void writeCollectedTable() {
        // Cells without a table leave the identity empty, so the builder is checked as well;
        // otherwise they would be lost.
        if (tableIdentity_ || !builder_.cells.empty()) {
            writers_.writeTable(context_, builder_);
        }
        tableIdentity_.reset();
    }

    // Chooses the writer for a block that is not a table cell. precedingBlock changes only after a
    // writer returns, so that the writer still sees the kind of the block before its own.
    void dispatch(const Components& components) {
        // A code block or thematic break decides at whatever depth it is found: code inside a list
        // item goes to the code writer and counts as other, not as a list item.
        for (const auto& component : components) {
            if (component.kind == IntentKind::codeBlock) {
                writers_.writeCodeBlock(pending_, component.languageHint, context_);
                context_.precedingBlock = MarkdownPrecedingBlock::other;
                return;
            }
            if (component.kind == IntentKind::thematicBreak) {
                writers_.writeThematicBreak(context_);
                context_.precedingBlock = MarkdownPrecedingBlock::other;
                return;
            }
        }
        // Also true for an empty list, so text without any block structure is checked for a
        // definition token too. Inside a list or quote such a token does not make a footnote, and
        // the block goes to the general writer.
        const bool onlyParagraphs = std::ranges::all_of(
            components, [](const auto& component) { return component.kind == IntentKind::paragraph; });
        if (onlyParagraphs) {
            const auto leading = MarkdownPlaceholder::leadingPlaceholder(pending_.front().text);
            if (leading && leading->placeholder.kind() == MarkdownPlaceholder::Kind::footnoteDefinition) {
                writers_.writeFootnoteDefinition(pending_, leading->placeholder.number(), context_);
                return;
            }
        }
        writers_.writeGeneralBlock(pending_, components, context_);
        // A list item at any depth counts, so a paragraph in a quote within a list item is
        // recorded as a list item.
        context_.precedingBlock = contains(components, IntentKind::listItem) ? MarkdownPrecedingBlock::listItem
                                                                             : MarkdownPrecedingBlock::paragraph;
    }

    MarkdownRenderContext& context_;
    MarkdownBlockWriting& writers_;
    MarkdownTableBuilder builder_;
    std::vector<MarkdownBlockRun> pending_;
    std::vector<int> key_;
    /// The table whose cells are being collected.
    std::optional<int> tableIdentity_;
};

} // namespace

MarkdownRenderContext::MarkdownRenderContext(MarkdownStyle style, double availableWidth)
    : style(std::move(style)), availableWidth(availableWidth) {}

AttributedString MarkdownRenderContext::render(std::string_view markdown, const MarkdownStyle& style,
                                               double availableWidth, MarkdownBlockWriting& writers) {
    return render(markdown, style, availableWidth, writers, markdownParser);
}

AttributedString MarkdownRenderContext::render(std::string_view markdown, const MarkdownStyle& style,
                                               double availableWidth, MarkdownBlockWriting& writers,
                                               const Parser& parser) {
    const std::string rewritten = MarkdownPlaceholder::rewritingFootnotes(markdown);
    auto parsed = parseWith(rewritten, parser);
    if (!parsed) {
        // Falls back to the original markdown, not the rewritten text, so that footnotes appear as
        // they were typed instead of as tokens.
        parsed.emplace(std::string(markdown));
    }

    MarkdownRenderContext context(style, availableWidth);
    Pass pass(context, writers);
    for (const auto& run : parsed->runs()) {
        pass.add(run);
    }
    pass.finish();
    // Kept as long as the layout made from it: a reply's runs, grown by appending, would hold up to twice their size.
    context.output.shrinkToFit();
    // The output is a member of the local context, so without the explicit move it would be
    // copied.
    return std::move(context.output);
}

std::optional<AttributedString> MarkdownRenderContext::parse(std::string_view markdown) {
    return parseWith(markdown, markdownParser);
}

std::shared_ptr<MarkdownQuoteMarker> MarkdownRenderContext::quoteMarker(int quoteIdentity) {
    // Looking up a new identity inserts a null pointer. The reference points into the map, so
    // filling it below stores the marker for later calls.
    auto& marker = quoteMarkers[quoteIdentity];
    if (!marker) {
        marker = std::make_shared<MarkdownQuoteMarker>();
    }
    return marker;
}

void MarkdownRenderContext::trimTrailingLineBreaks() {
    // A reference to the output's own text, so the loop condition sees each deletion: "a\n\n"
    // shrinks to "a" in two turns.
    const auto& text = output.string();
    // A line feed after a carriage return ends a CR LF character, which is not a line feed.
    while (!text.empty() && text.back() == '\n' && !text.ends_with("\r\n")) {
        const std::size_t last = text.size() - 1;
        const auto& style = output.attributes(last).paragraphStyle;
        // Stops at the first line feed inside a text block, so line feeds before it stay as well.
        if (style && !style->textBlocks.empty()) {
            return;
        }
        output.deleteCharacters({last, 1});
    }
}

AttributedString
MarkdownRenderContext::spacerLine(std::vector<std::shared_ptr<const Platform::RichText::TextBlock>> textBlocks,
                                  double height) {
    // Made once, on the first call, and shared by every spacer.
    static const auto font = markdownFontSystem().systemFont(1, Platform::RichText::FontWeight::regular);
    Attributes attributes;
    Platform::RichText::ParagraphStyle paragraph;
    // Equal limits fix the line at the given height whatever the font: a height of 8 gives 8
    // points, though the font is 1 point.
    paragraph.minimumLineHeight = height;
    paragraph.maximumLineHeight = height;
    paragraph.textBlocks = std::move(textBlocks);
    attributes.paragraphStyle = std::move(paragraph);
    attributes.font = font;
    // Lets a reader of the text tell this line feed from one that belongs to the content.
    attributes.custom.emplace(std::string(markdownSpacerAttribute), true);
    return AttributedString("\n", std::move(attributes));
}

} // namespace RuvoDesignKit
