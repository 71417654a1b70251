#include <RuvoDesignKit/Markdown/MarkdownForegroundOverlays.hpp>

#include <algorithm>

namespace RuvoDesignKit {

void MarkdownForegroundOverlays::cut(MarkdownTextRange range) {
    std::vector<Overlay> kept;
    kept.reserve(overlays_.size() + 1);
    for (const auto& overlay : overlays_) {
        const auto& existing = overlay.range;
        if (existing.end() <= range.location || existing.location >= range.end()) {
            kept.push_back(overlay);
            continue;
        }
        if (existing.location < range.location) {
            kept.push_back({{existing.location, range.location - existing.location}, overlay.color});
        }
        if (existing.end() > range.end()) {
            kept.push_back({{range.end(), existing.end() - range.end()}, overlay.color});
        }
    }
    overlays_ = std::move(kept);
}

void MarkdownForegroundOverlays::set(MarkdownTextRange range, const Platform::RichText::Color& color) {
    if (range.empty()) {
        return;
    }
    cut(range);
    const auto place = std::ranges::lower_bound(overlays_, range.location, {},
                                                [](const Overlay& overlay) { return overlay.range.location; });
    overlays_.insert(place, {range, color});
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
