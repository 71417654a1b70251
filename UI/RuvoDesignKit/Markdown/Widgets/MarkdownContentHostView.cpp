/*
 * Keeps the layers of one markdown text as sibling widgets and lets a coordinator fill them
 * through the host interface. A posted layout request or a resize runs layoutPass, which calls
 * back first and then gives the installed layout's size to the layers and places the table bars.
 * One shared scroll object ties the tables together: a wheel turn sets a bar's value, the bar's
 * signal reaches scrollTable, and the text view and decorations repaint from the new offset.
 * Frames need a layout passed to setInstalledLayout beforehand; until then the layers stay empty.
 */
#include <RuvoDesignKit/Markdown/Widgets/MarkdownContentHostView.hpp>

#include <RuvoDesignKit/Markdown/MarkdownRevealFade.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownContentChrome.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownContentDecorations.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownOverlayHostingView.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownTableScrollBar.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownTextView.hpp>
#include <RuvoDesignKit/Markdown/Widgets/WindowLiveResizeTracker.hpp>

#include <Platform/Concurrency/ContinuousClock.hpp>
#include <Platform/Views/BuiltInEnvironment.hpp>
#include <Platform/Views/Widgets/WidgetEnvironment.hpp>

#include <QApplication>
#include <QEvent>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace RuvoDesignKit {

namespace {

/// A table's bar keeps clear of its card's rounded corners.
constexpr int tableBarInset = 12;
/// How far the arrow keys move a table.
constexpr int tableScrollStep = 40;

/// How far a wheel event moves a table sideways, in pixels towards its end: a touchpad's or a sideways wheel's own
/// turn, or an upright wheel's with Shift. 0 for none.
double sidewaysDelta(const QWheelEvent& event) {
    const bool shifted = event.modifiers() & Qt::ShiftModifier;
    // An upright turn without Shift gives 0, which leaves the event to the text view and whatever
    // scrolls around it.
    const auto pick = [&](QPoint delta) { return delta.x() != 0 ? delta.x() : shifted ? delta.y() : 0; };
    // Pixel deltas win; the angle counts when they give nothing. Both are negated, as Qt's deltas
    // shrink towards the end while a table's offset grows. One notch of -120 with Shift and three
    // lines set gives 1 * 3 * 40 / 2 = 60 pixels.
    if (const int pixels = pick(event.pixelDelta())) {
        return -pixels;
    }
    // A notch is 120, which scrolls as many steps as the system's wheel setting says.
    return -pick(event.angleDelta()) / 120.0 * QApplication::wheelScrollLines() * tableScrollStep / 2;
}

/// A table's column count from its dividers: one upright line before each column after the first.
int columnCount(const MarkdownTableGeometry& table) {
    // A divider counts as upright when it is exactly 1 wide and exactly as high as the table, so
    // the layout has to keep producing those values. Two such lines give three columns, none gives
    // one.
    const auto upright = std::ranges::count_if(table.dividers, [&](const Platform::Views::Rect& divider) {
        return divider.width() == 1 && divider.height() == table.frame.height();
    });
    return static_cast<int>(upright) + 1;
}

} // namespace

/// Hands the text view's questions to the placing coordinator.
class MarkdownContentHostView::TextDelegate final : public MarkdownTextViewDelegate {
public:
    // Not owned. insertTextView points it at the delegate of the view being made; while it is
    // null, proposed selections stand unchanged and links do nothing.
    MarkdownTextDelegate* target = nullptr;

    std::vector<MarkdownTextRange> selectionRanges(const MarkdownTextView& view,
                                                   std::vector<MarkdownTextRange> proposed) override {
        return target ? target->willChangeSelection(view.selectedRanges(), proposed) : proposed;
    }
    void openLink(MarkdownTextView& /*view*/, const std::string& href) override {
        if (target) {
            (void)target->clickedOnLink(href, 0);
        }
    }
};

// Siblings stack in the order they are made, so the chrome host lies over the decorations host
// from the start. The text view is put between them later.
MarkdownContentHostView::MarkdownContentHostView(QWidget* parent,
                                                 std::shared_ptr<const Platform::Concurrency::Clock> clock)
    : QWidget(parent), decorationsHost_(new MarkdownOverlayHostingView(this)),
      chromeHost_(new MarkdownOverlayHostingView(this)),
      revealFade_(std::make_unique<MarkdownRevealFade>(clock ? std::move(clock)
                                                             : Platform::Concurrency::ContinuousClock::shared())),
      textDelegate_(std::make_unique<TextDelegate>()) {
    // Empty until applyLayerFrames has a layout; a new child widget would otherwise start with
    // Qt's default size.
    decorationsHost_->setGeometry(0, 0, 0, 0);
    chromeHost_->setGeometry(0, 0, 0, 0);
}

// Left to QWidget, the children would be deleted after this class's own members, textDelegate_
// among them.
MarkdownContentHostView::~MarkdownContentHostView() {
    // The text view goes first: it may still ask its delegate while it is taken down.
    delete textView_;
}

MarkdownTextView* MarkdownContentHostView::textView() const {
    return textView_;
}

MarkdownContentDecorations* MarkdownContentHostView::decorations() const {
    return dynamic_cast<MarkdownContentDecorations*>(decorationsHost_->rootView());
}

MarkdownContentChrome* MarkdownContentHostView::chrome() const {
    return dynamic_cast<MarkdownContentChrome*>(chromeHost_->rootView());
}

void MarkdownContentHostView::setSelectionEnabled(bool enabled) {
    if (enabled == isSelectionEnabled_) {
        return;
    }
    isSelectionEnabled_ = enabled;
    if (textView_) {
        textView_->setSelectable(enabled);
    }
}

Platform::Views::Size MarkdownContentHostView::bounds() const {
    return {static_cast<double>(width()), static_cast<double>(height())};
}

// Visibility stands in for having a window, in step with the Show and Hide events that report gain
// and loss.
bool MarkdownContentHostView::hasWindow() const {
    return isVisible();
}

// Asking has a side effect: during a live resize this view also registers for the tracker's notice
// at the end. An answer from the probe skips the tracker and that registration.
bool MarkdownContentHostView::isInLiveResize() const {
    if (liveResizeProbe_) {
        return liveResizeProbe_();
    }
    auto& tracker = WindowLiveResizeTracker::of(*const_cast<MarkdownContentHostView*>(this));
    if (!tracker.isLiveResizing()) {
        return false;
    }
    tracker.notifyAtEnd(*const_cast<MarkdownContentHostView*>(this));
    return true;
}

// Requests made before the event arrives share one pass: three calls post one event. Posting also
// keeps the pass out of the caller's own work, which may be halfway through replacing the layers.
void MarkdownContentHostView::setNeedsLayout() {
    if (layoutRequested_) {
        return;
    }
    layoutRequested_ = true;
    QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
}

void MarkdownContentHostView::setOnSelection(SelectionCallback onSelection) {
    onSelection_ = std::move(onSelection);
    if (textView_) {
        textView_->setOnSelection(onSelection_);
    }
}

// Reads ranges and focus from the text view in place, so it has to be asked before removeTextView;
// afterwards there is nothing to carry.
std::optional<MarkdownCarriedSelection>
MarkdownContentHostView::selectionToKeep(const MarkdownContentLayout* old, const MarkdownContentLayout& next) const {
    if (!textView_) {
        return std::nullopt;
    }
    return RuvoDesignKit::selectionToKeep(true, old ? &old->content() : nullptr, next.content(),
                                          textView_->selectedRanges(), textView_->hasFocus());
}

Platform::Views::ColorScheme MarkdownContentHostView::effectiveColorScheme() const {
    return Platform::Views::environment(*this).get(Platform::Views::BuiltInEnvironment::colorScheme);
}

// The QPointer turns null with the view, so a second call deletes nothing.
void MarkdownContentHostView::removeTextView() {
    delete textView_;
}

// Expects the previous view to be removed already, since textView_ is simply overwritten.
// Selectability, selection callback and pasteboard live in the host because they would be lost
// with the old view; they are applied again here.
void MarkdownContentHostView::insertTextView(const std::shared_ptr<MarkdownContentLayout>& layout,
                                             MarkdownTextDelegate* delegate) {
    textDelegate_->target = delegate;
    auto* view = new MarkdownTextView(layout, this, tableScrolling_);
    // Brings the view's wheel events to eventFilter before the view handles them.
    view->installEventFilter(this);
    // Rounded up so the last partial pixel is kept: 301.2 becomes 302. applyLayerFrames computes
    // the same rectangle and then leaves this frame alone.
    view->setGeometry(0, 0, static_cast<int>(std::ceil(layout->usedWidth())),
                      static_cast<int>(std::ceil(layout->height())));
    view->setSelectable(isSelectionEnabled_);
    view->setAutoFillBackground(false);
    view->setDelegate(textDelegate_.get());
    view->setOnSelection(onSelection_);
    if (pasteboard_) {
        view->setPasteboard(*pasteboard_);
    }
    // A new child starts on top of its siblings, where it would cover the chrome and take its
    // clicks.
    view->stackUnder(chromeHost_);
    view->show();
    textView_ = view;
}

void MarkdownContentHostView::restoreSelection(const std::optional<std::vector<MarkdownTextRange>>& ranges,
                                               bool makeFirstResponder, MarkdownTextView& textView) {
    if (!ranges) {
        return;
    }
    auto kept = restoredRanges(*ranges, textView.layout()->textLength());
    // With no range left, focus stays where it is as well.
    if (kept.empty()) {
        return;
    }
    textView.setSelectedRanges(std::move(kept));
    if (makeFirstResponder && textView.window()->isVisible()) {
        textView.setFocus(Qt::OtherFocusReason);
    }
}

void MarkdownContentHostView::restoreSelection(const std::optional<MarkdownCarriedSelection>& selection) {
    if (!selection || !textView_) {
        return;
    }
    restoreSelection(selection->ranges, selection->wasFirstResponder, *textView_);
}

void MarkdownContentHostView::setDecorations(const std::shared_ptr<MarkdownContentLayout>& layout,
                                             const MarkdownLayoutMetrics& metrics) {
    auto decorations = std::make_unique<MarkdownContentDecorations>();
    // The decorations share the scroll object, so scrollTable can move a card by repainting alone.
    decorations->setContent(layout, metrics, tableScrolling_);
    decorationsHost_->setRootView(std::move(decorations));
}

void MarkdownContentHostView::setChrome(const std::shared_ptr<MarkdownContentLayout>& layout,
                                        const MarkdownStyle& style) {
    auto chrome = std::make_unique<MarkdownContentChrome>();
    // The pasteboard and the header setting are read here, so a change made later waits for the
    // next chrome.
    chrome->setContent(layout, style, pasteboard_, headersInSightOnly_);
    chromeHost_->setRootView(std::move(chrome));
}

void MarkdownContentHostView::setChromeInteractiveRects(std::vector<Platform::Views::Rect> rects) {
    chromeHost_->setInteractiveRects(std::move(rects));
}

// The layers take the layout's size, not this widget's. Frames that already fit are skipped, which
// spares resize events and lets frameSetCount_ count real changes.
void MarkdownContentHostView::applyLayerFrames() {
    if (!installedLayout_) {
        return;
    }
    const QRect target(0, 0, static_cast<int>(std::ceil(installedLayout_->usedWidth())),
                       static_cast<int>(std::ceil(installedLayout_->height())));
    for (QWidget* layer : {static_cast<QWidget*>(decorationsHost_), static_cast<QWidget*>(textView_.data()),
                           static_cast<QWidget*>(chromeHost_)}) {
        if (layer && layer->geometry() != target) {
            layer->setGeometry(target);
            ++frameSetCount_;
        }
    }
    placeTableBars(target.width());
    // Placed: the blocks in sight get their headers before the next paint.
    if (auto* chrome = this->chrome()) {
        chrome->makeHeadersInSight();
    }
}

// Needs an installed layout, which applyLayerFrames has checked. Bars are reused by position: the
// bar at an index serves whichever table now has that index.
void MarkdownContentHostView::placeTableBars(double width) {
    // Comes first, as the list of tables and their ranges read below result from it.
    tableScrolling_->update(installedLayout_->tableGeometries(), width);
    const auto& tables = tableScrolling_->tables();
    while (tableBars_.size() > tables.size()) {
        // Later: this may run inside a call from the bar.
        tableBars_.back()->hide();
        tableBars_.back()->deleteLater();
        tableBars_.pop_back();
    }
    for (std::size_t index = 0; index < tables.size(); ++index) {
        if (index == tableBars_.size()) {
            auto* bar = new MarkdownTableScrollBar(this);
            bar->setSingleStep(tableScrollStep);
            // The index is captured, not the table's id, because a later layout may put another
            // table at this place. The check covers a bar that awaits deletion after the list
            // became shorter.
            connect(bar, &QScrollBar::valueChanged, this, [this, index](int value) {
                if (index < tableScrolling_->tables().size()) {
                    scrollTable(tableScrolling_->tables()[index].id, value);
                }
            });
            tableBars_.push_back(bar);
        }
        const auto& table = tables[index];
        auto* bar = tableBars_[index];
        // Setting a range can clamp the value and emit valueChanged. If a range shrinks from 300
        // to 100 while the bar stands at 250, the unblocked signal would scroll the table to 100
        // before its own offset is written below.
        const QSignalBlocker blocked(bar);
        // The id is the table's place among all of the layout's tables, while index counts the
        // scrolling ones: if just the second table scrolls, its index is 0 and its id 1.
        bar->setColumnCount(columnCount(installedLayout_->tableGeometries()[static_cast<std::size_t>(table.id)]));
        // Cut to whole pixels, so a range of 120.7 ends the bar at 120 and it can't ask for more
        // than the table has.
        bar->setRange(0, static_cast<int>(table.range));
        bar->setPageStep(static_cast<int>(width));
        bar->setValue(static_cast<int>(std::lround(table.offset)));
        // At width 300 the bar is 300 - 24 = 276 wide and ends 3 above the band's bottom. Below a
        // width of 24 the maximum keeps it at 0 instead of negative.
        bar->setGeometry(static_cast<int>(table.band.minX()) + tableBarInset,
                         static_cast<int>(table.band.maxY()) - MarkdownTableScrollBar::thickness - 3,
                         std::max(0, static_cast<int>(width) - 2 * tableBarInset), MarkdownTableScrollBar::thickness);
        // The chrome layer covers the whole text, so the bar has to lie above it to be seen and to
        // get the mouse.
        bar->raise();
        bar->show();
    }
}

// The end of the path from the bars. When setOffset returns false nothing is repainted; when it
// returns true, the id is taken to be in the list, and the search result is used unchecked.
void MarkdownContentHostView::scrollTable(int id, double offset) {
    if (!tableScrolling_->setOffset(id, offset)) {
        return;
    }
    const auto& tables = tableScrolling_->tables();
    const auto found = std::ranges::find(tables, id, &MarkdownTableScrolling::Table::id);
    // Rounded outwards so that partly covered pixels are repainted too: a band from 10.4 to 20.2
    // becomes 10 to 21. The layers start at the host's origin, so the same rectangle fits both,
    // and the rest of a long text is left alone.
    const QRect band =
        QRectF(found->band.minX(), found->band.minY(), found->band.width(), found->band.height()).toAlignedRect();
    if (textView_) {
        textView_->update(band);
    }
    if (auto* decorations = this->decorations()) {
        decorations->update(band);
    }
}

bool MarkdownContentHostView::eventFilter(QObject* watched, QEvent* event) {
    // The type first: the text view sends events while it is destroyed, when it is no longer one.
    if (event->type() == QEvent::Wheel && watched == textView_) {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        const QPointF at = wheel->position();
        const auto& tables = tableScrolling_->tables();
        // Points into the vector that tables refers to, which is why the subtraction below gives
        // the index, and with it the bar. The list must not change in between.
        const auto* table = tableScrolling_->tableAt({at.x(), at.y()});
        if (const double delta = table ? sidewaysDelta(*wheel) : 0; delta != 0) {
            const auto index = static_cast<std::size_t>(table - tables.data());
            auto* bar = tableBars_[index];
            // Going through the bar keeps bar and table in step: setValue clamps to the range and
            // its signal calls scrollTable. With a range of 280, a delta of 60 at 250 stops at
            // 280; at the end the value stays and no signal follows.
            bar->setValue(bar->value() + static_cast<int>(std::lround(delta)));
            // Taken at the table's ends too: Shift and the wheel would page the transcript.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The callback runs first because it may install another layout, whose frames are then set in the
// same pass.
void MarkdownContentHostView::layoutPass() {
    if (onLayout_) {
        onLayout_();
    }
    applyLayerFrames();
}

void MarkdownContentHostView::windowGained() {
    if (inWindow_) {
        return;
    }
    // Set before the callback, so an event arriving during it can't report the same gain twice;
    // windowLost does likewise.
    inWindow_ = true;
    if (onWindowGain_) {
        onWindowGain_();
    }
}

void MarkdownContentHostView::windowLost() {
    if (!inWindow_) {
        return;
    }
    inWindow_ = false;
    // The fade is reset before the loss is reported, so the callback finds it already ended.
    revealFade_->reset();
    if (onWindowLoss_) {
        onWindowLoss_();
    }
}

bool MarkdownContentHostView::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::LayoutRequest:
        // Cleared before the pass, so a setNeedsLayout made during it posts a new event instead of
        // being dropped.
        layoutRequested_ = false;
        layoutPass();
        return true;
    case QEvent::Show:
        windowGained();
        break;
    case QEvent::Hide:
        windowLost();
        break;
    case QEvent::ParentChange:
        // Covers a move to another parent that leaves the view hidden. If a Hide has already
        // reported the loss, windowLost returns at once.
        if (!isVisible()) {
            windowLost();
        }
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void MarkdownContentHostView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Runs directly instead of being posted, so the layers have their frames before the paint that
    // follows the resize. A request still pending runs its own pass later.
    layoutPass();
}

} // namespace RuvoDesignKit
