#pragma once

#include <Platform/RichText/AttributedString.hpp>
#include <Platform/RichText/PresentationIntent.hpp>

#include <map>
#include <vector>

namespace RuvoDesignKit {

class MarkdownRenderContext;

/// The cells of the table being collected during one render; the cell writer adds to it and the table writer
/// turns it into text and empties it.
struct MarkdownTableBuilder {
    struct Cell {
        int row = 0;
        int column = 0;
        bool isHeader = false;
        Platform::RichText::TableColumnAlignment alignment = Platform::RichText::TableColumnAlignment::unspecified;
        Platform::RichText::AttributedString content;
    };

    MarkdownRenderContext& context;
    std::vector<Cell> cells;
    /// Row number by row identity.
    std::map<int, int> rowIDs;
    int columnCount = 0;
};

} // namespace RuvoDesignKit
