#pragma once

#include <RuvoDesignKit/Markdown/MarkdownContentLayout.hpp>

#include <Platform/Views/Point.hpp>
#include <Platform/Views/Rect.hpp>

#include <vector>

namespace RuvoDesignKit {

/// The sideways scroll of the tables of a shown layout that are wider than their view: each such table is a region
/// of its own, its rows drawn shifted by its offset and clipped to the view, so that every column can be brought
/// into sight. Offsets are kept by table through the layouts of a growing or resized text.
class MarkdownTableScrolling final {
public:
    struct Table {
        /// The table's index among the layout's tables.
        int id = 0;
        /// The band of the view the table's card takes, the view's width wide.
        Platform::Views::Rect band;
        /// How far the table scrolls: its card's overflow past the view's right edge.
        double range = 0;
        /// From 0 (the table's start in sight) to `range`.
        double offset = 0;
    };

    /// Takes the tables of a layout shown `viewWidth` wide; a table scrolled before keeps its offset, within its
    /// new range.
    void update(const std::vector<MarkdownTableGeometry>& tables, double viewWidth);
    /// The tables that scroll, top to bottom.
    [[nodiscard]] const std::vector<Table>& tables() const noexcept { return tables_; }
    /// The table whose band holds `point`; none outside every table that scrolls.
    [[nodiscard]] const Table* tableAt(Platform::Views::Point point) const;
    /// Sets a table's offset, kept within its range; returns whether it moved.
    bool setOffset(int id, double offset);
    /// Moves a table's offset by `delta`; returns whether it moved.
    bool scrollBy(int id, double delta);
    /// Where the document is under `point` of the view: shifted by the offset of the table it is in.
    [[nodiscard]] Platform::Views::Point documentPoint(Platform::Views::Point point) const;
    /// The view's point for `point` of the document, which a table it is in draws shifted by its offset.
    [[nodiscard]] Platform::Views::Point viewPoint(Platform::Views::Point point) const;

private:
    [[nodiscard]] Table* find(int id);
    /// The table whose band spans the height `y`, wherever across.
    [[nodiscard]] const Table* tableAcross(double y) const;

    std::vector<Table> tables_;
};

} // namespace RuvoDesignKit
