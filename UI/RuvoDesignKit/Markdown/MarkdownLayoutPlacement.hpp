#pragma once

#include <RuvoDesignKit/Markdown/MarkdownContentLayout.hpp>
#include <RuvoDesignKit/Markdown/MarkdownSelection.hpp>
#include <RuvoDesignKit/Markdown/MarkdownStyle.hpp>
#include <RuvoDesignKit/Markdown/MarkdownTextRange.hpp>

#include <Platform/Foundation/URL.hpp>
#include <Platform/Views/ColorScheme.hpp>
#include <Platform/Views/Point.hpp>
#include <Platform/Views/Rect.hpp>
#include <Platform/Views/Size.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace RuvoDesignKit {

class MarkdownRevealFade;

/// Opens a clicked link.
using MarkdownOpenURL = std::function<void(const Platform::Foundation::URL&)>;

/// A selection worth carrying into the text view of a new layout of the same text.
struct MarkdownCarriedSelection {
    std::vector<MarkdownTextRange> ranges;
    /// The old text view had keyboard focus.
    bool wasFirstResponder = false;

    friend bool operator==(const MarkdownCarriedSelection&, const MarkdownCarriedSelection&) = default;
};

/// The selection to carry from the layout `oldContent` belonged to into one of `newContent`: none without a text
/// view or an old layout, when the texts differ, or when no selected range is longer than 0.
[[nodiscard]] std::optional<MarkdownCarriedSelection> selectionToKeep(bool hasTextView, const std::string* oldContent,
                                                                      const std::string& newContent,
                                                                      const std::vector<MarkdownTextRange>& selected,
                                                                      bool isFirstResponder);

/// The carried ranges that fit a text of `length`: ranges starting past it are dropped, the others shortened.
[[nodiscard]] std::vector<MarkdownTextRange> restoredRanges(const std::vector<MarkdownTextRange>& ranges,
                                                            std::size_t length);

/// Whether an overlay with these interactive rectangles takes a click at `point`: only inside one of them.
[[nodiscard]] bool overlayTakesClick(const std::vector<Platform::Views::Rect>& interactiveRects,
                                     Platform::Views::Point point);

/// The header rectangles of a layout's code blocks, in order: where the chrome takes clicks.
[[nodiscard]] std::vector<Platform::Views::Rect> codeBlockHeaderRects(const MarkdownContentLayout& layout);

/// The proposed selection with the installed layout's non-selectable ranges cut out; see `selectablePieces`.
[[nodiscard]] std::vector<MarkdownTextRange> willChangeSelection(const MarkdownContentLayout* installedLayout,
                                                                 const std::vector<MarkdownTextRange>& proposed);

/// The parts of `range` outside `nonSelectable`: an empty range is its own piece, an overlap shorter than 1 leaves a
/// piece whole.
[[nodiscard]] std::vector<MarkdownTextRange> selectablePieces(MarkdownTextRange range,
                                                              const std::vector<MarkdownTextRange>& nonSelectable);

/// Whether a click on the link `link` is handled here: only URLs of an allowed scheme, opened through `openURL`
/// when there is one. A link that is not handled is not opened at all.
[[nodiscard]] bool clickedOnLink(const MarkdownOpenURL* openURL, std::string_view link, std::size_t index);

/// What the text view asks of its owner: the selection filter and link clicks.
class MarkdownTextDelegate {
public:
    virtual ~MarkdownTextDelegate() = default;
    [[nodiscard]] virtual std::vector<MarkdownTextRange>
    willChangeSelection(const std::vector<MarkdownTextRange>& old, const std::vector<MarkdownTextRange>& proposed) = 0;
    virtual bool clickedOnLink(std::string_view link, std::size_t index) = 0;
};

/// The host of one laid-out text as the coordinator and the placement see it, on the main thread: three layers
/// (decorations, the text view, chrome), its bounds and window, and the callbacks of its layout passes.
class MarkdownContentHost {
public:
    using Callback = std::function<void()>;

    virtual ~MarkdownContentHost() = default;

    /// What layouts name as their adopter while this host shows them; lives as long as the host.
    [[nodiscard]] virtual std::shared_ptr<void> adopterIdentity() const = 0;
    [[nodiscard]] virtual Platform::Views::Size bounds() const = 0;
    [[nodiscard]] virtual bool hasWindow() const = 0;
    /// Whether the host's window is being resized by hand.
    [[nodiscard]] virtual bool isInLiveResize() const = 0;
    /// Asks for one layout pass, coalesced with other requests.
    virtual void setNeedsLayout() = 0;
    virtual void setOnLayout(Callback onLayout) = 0;
    virtual void setOnWindowLoss(Callback onWindowLoss) = 0;
    virtual void setOnWindowGain(Callback onWindowGain) = 0;
    virtual void setOnSelection(std::function<void(const std::optional<MarkdownSelection>&)> onSelection) = 0;

    // Placement, in the order `place` uses them.
    [[nodiscard]] virtual const std::shared_ptr<MarkdownContentLayout>& installedLayout() const = 0;
    /// The current text view's selection to carry from `old` into `next`.
    [[nodiscard]] virtual std::optional<MarkdownCarriedSelection>
    selectionToKeep(const MarkdownContentLayout* old, const MarkdownContentLayout& next) const = 0;
    virtual void setInstalledLayout(std::shared_ptr<MarkdownContentLayout> layout) = 0;
    [[nodiscard]] virtual MarkdownRevealFade& revealFade() = 0;
    [[nodiscard]] virtual Platform::Views::ColorScheme effectiveColorScheme() const = 0;
    virtual void removeTextView() = 0;
    /// Makes the text view of `layout`, selectable as the host says, its links and selections going to `delegate`.
    virtual void insertTextView(const std::shared_ptr<MarkdownContentLayout>& layout,
                                MarkdownTextDelegate* delegate) = 0;
    virtual void restoreSelection(const std::optional<MarkdownCarriedSelection>& selection) = 0;
    [[nodiscard]] virtual bool hadDecorations() const = 0;
    virtual void setDecorations(const std::shared_ptr<MarkdownContentLayout>& layout,
                                const MarkdownLayoutMetrics& metrics) = 0;
    virtual void setHadDecorations(bool had) = 0;
    [[nodiscard]] virtual bool hadChrome() const = 0;
    virtual void setChrome(const std::shared_ptr<MarkdownContentLayout>& layout, const MarkdownStyle& style) = 0;
    virtual void setHadChrome(bool had) = 0;
    virtual void setChromeInteractiveRects(std::vector<Platform::Views::Rect> rects) = 0;
    virtual void applyLayerFrames() = 0;
};

/// Shows `layout` in `host`: carries the selection, fades in text appended to the previous layout's, swaps the text
/// view, rebuilds the layers that need it and sizes them.
void place(const std::shared_ptr<MarkdownContentLayout>& layout, MarkdownContentHost& host, const MarkdownStyle& style,
           MarkdownTextDelegate* delegate);

} // namespace RuvoDesignKit
