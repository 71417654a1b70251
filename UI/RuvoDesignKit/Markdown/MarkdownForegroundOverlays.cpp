/*
 * Keeps a sorted list of disjoint coloured ranges and tells a callback when it is altered.
 * Painting and removing both go through cut(), which clears the range first, so the list stays
 * free of overlaps and can be searched by halves.
 */
#include <RuvoDesignKit/Markdown/MarkdownForegroundOverlays.hpp>

#include <algorithm>

namespace RuvoDesignKit {

// Trims or splits what meets the range: cutting 3 to 5 out of an overlay over 0 to 10 leaves 0 to
// 3 and 5 to 10 in the old colour. Overlays that merely touch the range stay whole. The range must
// not be empty, as an empty one inside an overlay would split it in two, so the callers return
// early.
void MarkdownForegroundOverlays::cut(MarkdownTextRange range) {
    // Disjoint and in order: the overlays that meet `range` are one stretch, found by their ends and starts, so a
    // fade of thousands of runs costs no more than its runs.
    const auto first = std::ranges::partition_point(
        overlays_, [&](const Overlay& overlay) { return overlay.range.end() <= range.location; });
    const auto last = std::ranges::partition_point(
        first, overlays_.end(), [&](const Overlay& overlay) { return overlay.range.location < range.end(); });
    if (first == last) {
        return;
    }
    std::vector<Overlay> remnants;
    if (first->range.location < range.location) {
        remnants.push_back({{first->range.location, range.location - first->range.location}, first->color});
    }
    if (const auto& tail = *std::prev(last); tail.range.end() > range.end()) {
        remnants.push_back({{range.end(), tail.range.end() - range.end()}, tail.color});
    }
    // The remnants go in where the erased stretch was, left one first, which keeps the order
    // without sorting.
    const auto at = overlays_.erase(first, last);
    overlays_.insert(at, remnants.begin(), remnants.end());
}

void MarkdownForegroundOverlays::set(MarkdownTextRange range, const Platform::RichText::Color& color) {
    if (range.empty()) {
        return;
    }
    const auto byLocation = [](const Overlay& overlay) { return overlay.range.location; };
    if (const auto same = std::ranges::lower_bound(overlays_, range.location, {}, byLocation);
        same != overlays_.end() && same->range == range) {
        // A fade's next step over the same run.
        same->color = color;
    } else {
        cut(range);
        // The place is searched again because the cut has moved the elements.
        overlays_.insert(std::ranges::lower_bound(overlays_, range.location, {}, byLocation), {range, color});
    }
    changed();
}

void MarkdownForegroundOverlays::remove(MarkdownTextRange range) {
    if (range.empty()) {
        return;
    }
    const auto before = overlays_.size();
    cut(range);
    if (before != 0) {
        changed();
    }
}

void MarkdownForegroundOverlays::removeAll() {
    if (overlays_.empty()) {
        return;
    }
    overlays_.clear();
    changed();
}

void MarkdownForegroundOverlays::changed() const {
    if (onChange_) {
        onChange_();
    }
}

} // namespace RuvoDesignKit
