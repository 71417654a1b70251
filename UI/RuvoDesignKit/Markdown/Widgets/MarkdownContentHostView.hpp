#pragma once

#include <RuvoDesignKit/Markdown/MarkdownContentLayout.hpp>
#include <RuvoDesignKit/Markdown/MarkdownLayoutPlacement.hpp>
#include <RuvoDesignKit/Markdown/MarkdownSelection.hpp>
#include <RuvoDesignKit/Markdown/MarkdownTableScrolling.hpp>

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Platform::Concurrency {
class Clock;
}
namespace Platform::Pasteboard {
class Pasteboard;
}

namespace RuvoDesignKit {

class MarkdownContentChrome;
class MarkdownContentDecorations;
class MarkdownOverlayHostingView;
class MarkdownRevealFade;
class MarkdownTableScrollBar;
class MarkdownTextView;

/// Shows one laid-out markdown text in three layers of its size, bottom to top: the decorations, the text view and
/// the chrome of the code blocks. Reports layout passes and window changes, carries a selection into the text view
/// of a new layout of the same text and owns the fade of newly appended text. A table wider than the view scrolls
/// sideways, by the bar along its bottom (a Tab stop), by the wheel with Shift or a sideways wheel or touchpad over
/// it. Main thread only.
class MarkdownContentHostView final : public QWidget, public MarkdownContentHost {
    Q_OBJECT

public:
    using SelectionCallback = std::function<void(const std::optional<MarkdownSelection>&)>;

    /// The fade runs on `clock`, the continuous clock when none.
    explicit MarkdownContentHostView(QWidget* parent = nullptr,
                                     std::shared_ptr<const Platform::Concurrency::Clock> clock = nullptr);
    ~MarkdownContentHostView() override;

    [[nodiscard]] MarkdownOverlayHostingView& decorationsHost() const noexcept { return *decorationsHost_; }
    [[nodiscard]] MarkdownOverlayHostingView& chromeHost() const noexcept { return *chromeHost_; }
    [[nodiscard]] MarkdownTextView* textView() const;
    /// The root views the last placements made; none before the first that needed them.
    [[nodiscard]] MarkdownContentDecorations* decorations() const;
    [[nodiscard]] MarkdownContentChrome* chrome() const;

    [[nodiscard]] bool isSelectionEnabled() const noexcept { return isSelectionEnabled_; }
    /// Applies to the current text view and to later ones.
    void setSelectionEnabled(bool enabled);
    /// Where code and text copies go; the general pasteboard unless set. Not owned.
    void setPasteboard(Platform::Pasteboard::Pasteboard* pasteboard) { pasteboard_ = pasteboard; }
    /// The chromes of later layouts make headers only for the blocks in sight (`MarkdownContentChrome`).
    void setHeadersInSightOnly(bool inSightOnly) { headersInSightOnly_ = inSightOnly; }
    /// The sideways scroll of the shown tables.
    [[nodiscard]] const MarkdownTableScrolling& tableScrolling() const noexcept { return *tableScrolling_; }
    /// How often a layer's frame was set, for tests of the layout pass.
    [[nodiscard]] int frameSetCount() const noexcept { return frameSetCount_; }
    /// Answers the live-resize question in place of the window's tracker.
    void setLiveResizeProbe(std::function<bool()> probe) { liveResizeProbe_ = std::move(probe); }

    /// Applies `selection` to `textView`: ranges starting past its text are dropped, the others shortened; focus
    /// moves to it when `makeFirstResponder` and it is in a shown window.
    static void restoreSelection(const std::optional<std::vector<MarkdownTextRange>>& ranges, bool makeFirstResponder,
                                 MarkdownTextView& textView);

    // MarkdownContentHost
    [[nodiscard]] std::shared_ptr<void> adopterIdentity() const override { return identity_; }
    [[nodiscard]] Platform::Views::Size bounds() const override;
    [[nodiscard]] bool hasWindow() const override;
    [[nodiscard]] bool isInLiveResize() const override;
    void setNeedsLayout() override;
    void setOnLayout(Callback onLayout) override { onLayout_ = std::move(onLayout); }
    void setOnWindowLoss(Callback onWindowLoss) override { onWindowLoss_ = std::move(onWindowLoss); }
    void setOnWindowGain(Callback onWindowGain) override { onWindowGain_ = std::move(onWindowGain); }
    void setOnSelection(SelectionCallback onSelection) override;
    [[nodiscard]] const std::shared_ptr<MarkdownContentLayout>& installedLayout() const override {
        return installedLayout_;
    }
    [[nodiscard]] std::optional<MarkdownCarriedSelection>
    selectionToKeep(const MarkdownContentLayout* old, const MarkdownContentLayout& next) const override;
    void setInstalledLayout(std::shared_ptr<MarkdownContentLayout> layout) override {
        installedLayout_ = std::move(layout);
    }
    [[nodiscard]] MarkdownRevealFade& revealFade() override { return *revealFade_; }
    [[nodiscard]] Platform::Views::ColorScheme effectiveColorScheme() const override;
    void removeTextView() override;
    void insertTextView(const std::shared_ptr<MarkdownContentLayout>& layout, MarkdownTextDelegate* delegate) override;
    void restoreSelection(const std::optional<MarkdownCarriedSelection>& selection) override;
    [[nodiscard]] bool hadDecorations() const override { return hadDecorations_; }
    void setDecorations(const std::shared_ptr<MarkdownContentLayout>& layout,
                        const MarkdownLayoutMetrics& metrics) override;
    void setHadDecorations(bool had) override { hadDecorations_ = had; }
    [[nodiscard]] bool hadChrome() const override { return hadChrome_; }
    void setChrome(const std::shared_ptr<MarkdownContentLayout>& layout, const MarkdownStyle& style) override;
    void setHadChrome(bool had) override { hadChrome_ = had; }
    void setChromeInteractiveRects(std::vector<Platform::Views::Rect> rects) override;
    void applyLayerFrames() override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class TextDelegate;

    void layoutPass();
    void windowGained();
    void windowLost();
    /// Gives every table that scrolls its bar, at the installed layout's width.
    void placeTableBars(double width);
    void scrollTable(int id, double offset);

    Callback onLayout_;
    Callback onWindowLoss_;
    Callback onWindowGain_;
    MarkdownOverlayHostingView* decorationsHost_;
    MarkdownOverlayHostingView* chromeHost_;
    QPointer<MarkdownTextView> textView_;
    std::shared_ptr<MarkdownContentLayout> installedLayout_;
    bool hadDecorations_ = false;
    bool hadChrome_ = false;
    std::unique_ptr<MarkdownRevealFade> revealFade_;
    bool isSelectionEnabled_ = true;
    SelectionCallback onSelection_;

    std::unique_ptr<TextDelegate> textDelegate_;
    std::shared_ptr<int> identity_ = std::make_shared<int>(0);
    Platform::Pasteboard::Pasteboard* pasteboard_ = nullptr;
    std::shared_ptr<MarkdownTableScrolling> tableScrolling_ = std::make_shared<MarkdownTableScrolling>();
    /// One for each of `tableScrolling_`'s tables, in its order.
    std::vector<MarkdownTableScrollBar*> tableBars_;
    bool headersInSightOnly_ = false;
    std::function<bool()> liveResizeProbe_;
    bool layoutRequested_ = false;
    bool inWindow_ = false;
    int frameSetCount_ = 0;
};

} // namespace RuvoDesignKit
