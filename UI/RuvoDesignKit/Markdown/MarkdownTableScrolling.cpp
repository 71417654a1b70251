/*
 * Keeps the sideways scroll state of tables wider than their view and answers geometry questions
 * from it. A layout pass hands its tables to `update`, which rebuilds the list; the lookups and
 * point conversions then read that list, and the scroll calls change offsets in it. Pointers
 * returned by the lookups point into that list, so they must not be held across an `update`.
 */
#include <RuvoDesignKit/Markdown/MarkdownTableScrolling.hpp>

#include <algorithm>
#include <cmath>

namespace RuvoDesignKit {

using Platform::Views::Point;
using Platform::Views::Rect;

void MarkdownTableScrolling::update(const std::vector<MarkdownTableGeometry>& tables, double viewWidth) {
    std::vector<Table> scrolling;
    for (const auto& table : tables) {
        // Rounded up so that the last fraction of a point can be reached: a card ending at 700.4
        // in a view of 600 gets a range of 101.
        const double range = std::ceil(table.frame.maxX() - viewWidth);
        if (range <= 0) {
            continue;
        }
        const Table* before = find(table.id);
        // A remembered offset of 150 becomes 101 when the range shrinks to 101. A table that fits
        // is left out of the list, so its offset is forgotten.
        const double offset = before ? std::min(before->offset, range) : 0;
        scrolling.push_back({table.id, Rect(0, table.frame.minY(), viewWidth, table.frame.height()), range, offset});
    }
    // Replaced only after the loop, because `find` reads the former offsets from `tables_`.
    tables_ = std::move(scrolling);
}

const MarkdownTableScrolling::Table* MarkdownTableScrolling::tableAt(Point point) const {
    const Table* table = tableAcross(point.y);
    return table && table->band.contains(point) ? table : nullptr;
}

const MarkdownTableScrolling::Table* MarkdownTableScrolling::tableAcross(double y) const {
    // Tables lie top to bottom without overlapping.
    const auto after = std::ranges::upper_bound(tables_, y, {}, [](const Table& table) { return table.band.minY(); });
    // The search gives the first band starting below `y`, so the candidate is the one before it;
    // none exists when `y` is above the first band.
    if (after == tables_.begin()) {
        return nullptr;
    }
    const Table& table = *std::prev(after);
    // The bottom edge is exclusive, and a height in the gap between two bands belongs to no table.
    return y < table.band.maxY() ? &table : nullptr;
}

bool MarkdownTableScrolling::setOffset(int id, double offset) {
    Table* table = find(id);
    if (!table) {
        return false;
    }
    // The kept value is compared, not the requested one, so pushing further at either end returns
    // false.
    const double kept = std::clamp(offset, 0.0, table->range);
    if (kept == table->offset) {
        return false;
    }
    table->offset = kept;
    return true;
}

bool MarkdownTableScrolling::scrollBy(int id, double delta) {
    const Table* table = find(id);
    return table && setOffset(id, table->offset + delta);
}

Point MarkdownTableScrolling::documentPoint(Point point) const {
    const Table* table = tableAcross(point.y);
    return table ? Point{point.x + table->offset, point.y} : point;
}

Point MarkdownTableScrolling::viewPoint(Point point) const {
    const Table* table = tableAcross(point.y);
    return table ? Point{point.x - table->offset, point.y} : point;
}

MarkdownTableScrolling::Table* MarkdownTableScrolling::find(int id) {
    const auto found = std::ranges::find(tables_, id, &Table::id);
    return found == tables_.end() ? nullptr : &*found;
}

} // namespace RuvoDesignKit
