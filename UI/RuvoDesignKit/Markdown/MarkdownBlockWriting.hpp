#pragma once

#include <RuvoDesignKit/Markdown/MarkdownBlockRun.hpp>

#include <Platform/RichText/PresentationIntent.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace RuvoDesignKit {

class MarkdownRenderContext;
struct MarkdownTableBuilder;

/// The writers the render pass hands each block to; each appends to the context's output.
class MarkdownBlockWriting {
public:
    using Runs = std::vector<MarkdownBlockRun>;
    using Components = std::vector<Platform::RichText::PresentationIntent::IntentType>;

    virtual ~MarkdownBlockWriting() = default;

    /// A code block card; the pass sets `precedingBlock` to `other` afterwards.
    virtual void writeCodeBlock(const Runs& runs, const std::optional<std::string>& languageHint,
                                MarkdownRenderContext& context) = 0;
    /// A thematic break; the pass sets `precedingBlock` to `other` afterwards.
    virtual void writeThematicBreak(MarkdownRenderContext& context) = 0;
    /// A paragraph that begins with a definition placeholder; sets `precedingBlock` to `footnote` itself.
    virtual void writeFootnoteDefinition(const Runs& runs, std::int64_t footnoteNumber,
                                         MarkdownRenderContext& context) = 0;
    /// Paragraphs, headings, list items and block quotes (alerts included); `components` in parser order. The pass
    /// sets `precedingBlock` afterwards.
    virtual void writeGeneralBlock(const Runs& runs, const Components& components, MarkdownRenderContext& context) = 0;
    /// Adds one table cell to the builder.
    virtual void writeTableCell(const Runs& runs, const Platform::RichText::PresentationIntent::IntentType& cell,
                                const Components& components, MarkdownTableBuilder& builder) = 0;
    /// Appends the collected table when the builder holds a cell, empties the builder and sets `precedingBlock` to
    /// `other`; does nothing without cells.
    virtual void writeTable(MarkdownRenderContext& context, MarkdownTableBuilder& builder) = 0;
};

} // namespace RuvoDesignKit
