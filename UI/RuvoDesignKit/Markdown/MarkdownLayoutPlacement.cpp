/*
 * Puts a laid-out markdown text into its host and answers the questions that follow about
 * selections and clicks. `place` reads the old layout and selection first, swaps in the new layout
 * and text view, then refreshes decorations, chrome and click areas. The selection functions work
 * on half-open ranges of location and length, and clamp or cut them without changing their
 * arguments. Nothing here keeps state: what must last between placements lives in the host.
 */
#include <RuvoDesignKit/Markdown/MarkdownLayoutPlacement.hpp>

#include <RuvoDesignKit/Markdown/MarkdownLinkRules.hpp>
#include <RuvoDesignKit/Markdown/MarkdownRevealFade.hpp>

#include <algorithm>

namespace RuvoDesignKit {

using Platform::Views::Rect;

std::optional<MarkdownCarriedSelection> selectionToKeep(bool hasTextView, const std::string* oldContent,
                                                        const std::string& newContent,
                                                        const std::vector<MarkdownTextRange>& selected,
                                                        bool isFirstResponder) {
    // Ranges are offsets into the text, so they carry over only when the content is identical; in
    // another text they would cover other characters.
    if (!hasTextView || !oldContent || *oldContent != newContent) {
        return std::nullopt;
    }
    // A bare caret is not worth carrying: at least one range must have length.
    if (std::ranges::none_of(selected, [](const MarkdownTextRange& range) { return range.length > 0; })) {
        return std::nullopt;
    }
    return MarkdownCarriedSelection{selected, isFirstResponder};
}

std::vector<MarkdownTextRange> restoredRanges(const std::vector<MarkdownTextRange>& ranges, std::size_t length) {
    std::vector<MarkdownTextRange> kept;
    for (const auto& range : ranges) {
        // Checked first because the unsigned subtraction below would wrap. With length 10, {8, 5}
        // becomes {8, 2}, {10, 3} becomes the caret {10, 0} and {12, 1} is dropped.
        if (range.location > length) {
            continue;
        }
        kept.push_back({range.location, std::min(range.length, length - range.location)});
    }
    return kept;
}

bool overlayTakesClick(const std::vector<Rect>& interactiveRects, Platform::Views::Point point) {
    return std::ranges::any_of(interactiveRects, [point](const Rect& rect) { return rect.contains(point); });
}

std::vector<Rect> codeBlockHeaderRects(const MarkdownContentLayout& layout) {
    std::vector<Rect> rects;
    for (const auto& block : layout.codeBlockGeometries()) {
        rects.emplace_back(block.frame.minX(), block.frame.minY(), block.frame.width(), block.headerHeight);
    }
    return rects;
}

// Cuts each excluded range out of what the earlier ones left, so they may overlap or come in any
// order. {0, 10} without {3, 2} gives {0, 3} and {5, 5}; a range wholly excluded gives no pieces.
std::vector<MarkdownTextRange> selectablePieces(MarkdownTextRange range,
                                                const std::vector<MarkdownTextRange>& nonSelectable) {
    // A caret passes unchanged, even inside an excluded range.
    if (range.length == 0) {
        return {range};
    }
    std::vector<MarkdownTextRange> pieces{range};
    for (const auto& excluded : nonSelectable) {
        std::vector<MarkdownTextRange> next;
        for (const auto& piece : pieces) {
            const bool pieceStartsInside = piece.location >= excluded.location && piece.location < excluded.end();
            const bool excludedStartsInside = excluded.location >= piece.location && excluded.location < piece.end();
            if (!pieceStartsInside && !excludedStartsInside) {
                next.push_back(piece);
                continue;
            }
            const std::size_t start = std::max(piece.location, excluded.location);
            const std::size_t end = std::min(piece.end(), excluded.end());
            // An empty excluded range inside a piece has nothing to remove; without this check it
            // would split the piece in two.
            if (end < start + 1) {
                next.push_back(piece);
                continue;
            }
            if (start > piece.location) {
                next.push_back({piece.location, start - piece.location});
            }
            if (piece.end() > end) {
                next.push_back({end, piece.end() - end});
            }
        }
        pieces = std::move(next);
    }
    return pieces;
}

std::vector<MarkdownTextRange> willChangeSelection(const MarkdownContentLayout* installedLayout,
                                                   const std::vector<MarkdownTextRange>& proposed) {
    if (!installedLayout || installedLayout->nonSelectableRanges().empty() || proposed.empty()) {
        return proposed;
    }
    std::vector<MarkdownTextRange> result;
    for (const auto& range : proposed) {
        const auto pieces = selectablePieces(range, installedLayout->nonSelectableRanges());
        result.insert(result.end(), pieces.begin(), pieces.end());
    }
    // Everything proposed was excluded: fall back to a caret at the first proposed start, so a
    // non-empty proposal never yields an empty selection.
    if (result.empty()) {
        return {{proposed.front().location, 0}};
    }
    return result;
}

bool clickedOnLink(const MarkdownOpenURL* openURL, std::string_view link, std::size_t /*index*/) {
    const auto url = Platform::Foundation::URL::parse(link);
    if (!url || url->scheme().empty() || !MarkdownLinkRules::isClickable(*url)) {
        return false;
    }
    if (openURL && *openURL) {
        // A copy: an opener that re-sets the view replaces the one it was called through.
        const auto open = *openURL;
        open(*url);
    }
    // The click counts as handled even when no opener is set.
    return true;
}

void place(const std::shared_ptr<MarkdownContentLayout>& layout, MarkdownContentHost& host, const MarkdownStyle& style,
           MarkdownTextDelegate* delegate) {
    // Both reads must come before `setInstalledLayout`, which replaces the layout they depend on.
    const auto previous = host.installedLayout();
    const auto carried = host.selectionToKeep(previous.get(), *layout);
    host.setInstalledLayout(layout);

    std::optional<MarkdownTextRange> appended;
    // The same text laid out again, as at a new width, has nothing to reveal and resets the fade.
    if (previous && previous->content() != layout->content()) {
        appended = MarkdownRevealFade::appendedRange(previous->string(), layout->string());
    }
    if (appended) {
        host.revealFade().reveal(*appended, layout, style.textColor(), host.effectiveColorScheme());
    } else {
        host.revealFade().reset();
    }

    host.removeTextView();
    host.insertTextView(layout, delegate);
    host.restoreSelection(carried);

    const bool hasDecorations = !layout->tableGeometries().empty() || !layout->codeBlockGeometries().empty() ||
                                !layout->quoteGeometries().empty();
    // The earlier flag gives a layout without decorations one more pass, replacing the old ones;
    // later plain layouts skip it.
    if (hasDecorations || host.hadDecorations()) {
        host.setDecorations(layout, style.metrics());
        host.setHadDecorations(hasDecorations);
    }
    const bool hasChrome = !layout->codeBlockGeometries().empty();
    if (hasChrome || host.hadChrome()) {
        host.setChrome(layout, style);
        host.setHadChrome(hasChrome);
    }
    // Set on every placement: without code blocks the list is empty, which clears the previous
    // layout's header areas.
    host.setChromeInteractiveRects(codeBlockHeaderRects(*layout));
    host.applyLayerFrames();
}

} // namespace RuvoDesignKit
