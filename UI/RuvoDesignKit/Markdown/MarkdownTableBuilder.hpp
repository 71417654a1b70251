#pragma once

#include <RuvoDesignKit/Markdown/MarkdownBlockRun.hpp>
#include <RuvoDesignKit/Markdown/MarkdownTextMeasuring.hpp>

#include <Platform/RichText/AttributedString.hpp>
#include <Platform/RichText/ParagraphStyle.hpp>
#include <Platform/RichText/PresentationIntent.hpp>

#include <map>
#include <memory>
#include <vector>

namespace RuvoDesignKit {

class MarkdownRenderContext;

/// The cells of the table being collected during one render; the cell writer adds to it and the table writer
/// turns it into text and empties it.
struct MarkdownTableBuilder {
    struct Cell {
        /// 0 is the header row.
        int row = 0;
        int column = 0;
        bool isHeader = false;
        Platform::RichText::TextAlignment alignment = Platform::RichText::TextAlignment::natural;
        /// The styled text, without a line end.
        Platform::RichText::AttributedString content;
    };

    struct CellMeasurement {
        /// The whole content on one line.
        double ideal = 0;
        /// The widest stretch that a line cannot break (a word with the punctuation it holds, a path), trailing
        /// spaces left out.
        double longestWord = 0;
    };

    MarkdownRenderContext& context;
    std::vector<Cell> cells;
    /// Row number by row identity.
    std::map<int, int> rowIDs;
    int columnCount = 0;
    /// Measures cell contents; none takes the shared measurer.
    std::shared_ptr<const MarkdownTextMeasuring> measurer;
    /// The highest row number given, -1 before the first.
    int lastRow = -1;

    /// Adds the cell whose innermost component is `components.front()`; nothing when that is not a table cell.
    void addCell(const std::vector<MarkdownBlockRun>& runs,
                 const std::vector<Platform::RichText::PresentationIntent::IntentType>& components);
    /// Appends the table to the context's output, sets `precedingBlock` to other and empties the builder; nothing
    /// without cells.
    void build(MarkdownRenderContext& renderContext);

    /// Column widths fitted into `availableWidth` (ideal widths when they fit or when nothing is available), and
    /// wider when the columns' longest unbreakable stretches do not fit: such a table scrolls sideways.
    [[nodiscard]] std::vector<double> columnWidths(const std::vector<Cell>& forCells, int columns,
                                                   double horizontalPadding, double availableWidth) const;
    /// The cached measurement of a cell content.
    [[nodiscard]] CellMeasurement measure(const Platform::RichText::AttributedString& content) const;
    /// As above with a given measurer, over the process-wide cache, which keeps each measurer's entries apart.
    [[nodiscard]] static CellMeasurement measure(const Platform::RichText::AttributedString& content,
                                                 const MarkdownTextMeasuring& measuring);
    /// The cache key of a content: its text, then "|start:font name:size" for each font range.
    [[nodiscard]] static std::string measurementKey(const Platform::RichText::AttributedString& content);
    /// Whole numbers with the rounded total of `values`, the largest fractional parts rounded up first.
    [[nodiscard]] static std::vector<double> largestRemainder(const std::vector<double>& values);
    /// `columnWidths` from measured ideals and minimums (each already including padding).
    [[nodiscard]] static std::vector<double> fitColumns(std::vector<double> ideal, std::vector<double> minimum,
                                                        double availableWidth);
};

} // namespace RuvoDesignKit
