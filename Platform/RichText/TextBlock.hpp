#pragma once

#include <Platform/RichText/Color.hpp>

#include <memory>
#include <optional>

namespace Platform::RichText {

/// A table that text blocks lay cells out in. Shared by its cells' blocks; compared by identity.
struct TextTable {
    int numberOfColumns = 0;
    bool collapsesBorders = false;
    /// Absolute width in points; none sizes the table by its content.
    std::optional<double> contentWidth;
};

/// A rectangle that consecutive paragraphs are laid out in (a code card, a table cell). Paragraph styles hold
/// blocks as shared handles: paragraphs that hold the same object share one rectangle.
struct TextBlock {
    struct Edges {
        double top = 0;
        double left = 0;
        double bottom = 0;
        double right = 0;

        friend bool operator==(const Edges&, const Edges&) = default;
    };

    Edges margin;
    Edges border;
    Edges padding;
    /// Absolute width in points; none takes the width offered.
    std::optional<double> contentWidth;
    std::optional<Color> borderColor;
    std::optional<Color> backgroundColor;

    /// For a table cell: its table and place; none for a plain block.
    std::shared_ptr<const TextTable> table;
    int row = 0;
    int rowSpan = 1;
    int column = 0;
    int columnSpan = 1;
};

} // namespace Platform::RichText
