#include <RuvoComponents/Transcript/Widgets/ChatView.hpp>

#include <RuvoComponents/Strings/RuvoComponentsStrings.hpp>
#include <RuvoComponents/Transcript/ChatViewModel.hpp>
#include <RuvoComponents/Transcript/TranscriptLayout.hpp>
#include <RuvoComponents/Transcript/Widgets/ChatGradientMask.hpp>
#include <RuvoComponents/Transcript/Widgets/ChatMessageWrapperView.hpp>
#include <RuvoComponents/Transcript/Widgets/ClearChatButton.hpp>
#include <RuvoComponents/Transcript/Widgets/ElementAccessibility.hpp>
#include <RuvoComponents/Transcript/Widgets/TypingIndicatorView.hpp>

#include <RuvoDesignKit/Markdown/MarkdownLayoutCoordinator.hpp>
#include <RuvoDesignKit/Markdown/MarkdownReadingText.hpp>
#include <RuvoDesignKit/Markdown/MarkdownStyle.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownContentView.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownView.hpp>
#include <RuvoDesignKit/Materials/Widgets/SurfaceFrame.hpp>
#include <RuvoDesignKit/Windows/Widgets/ScrollWrappedContent.hpp>
#include <RuvoDesignKit/Windows/Widgets/WindowFormWidgets.hpp>

#include <Platform/Concurrency/Observation.hpp>
#include <Platform/Views/Transaction.hpp>
#include <Platform/Views/Widgets/Accessibility.hpp>
#include <Platform/Views/Widgets/WidgetEnvironment.hpp>
#include <Platform/Views/Widgets/WidgetOpacity.hpp>

#include <QAccessible>
#include <QApplication>
#include <QHBoxLayout>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTimer>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <utility>

namespace RuvoComponents {

namespace {

using Platform::Views::Animation;

QEasingCurve::Type easing(const Animation& animation) {
    switch (animation.kind()) {
    case Animation::Kind::linear:
        return QEasingCurve::Linear;
    case Animation::Kind::easeIn:
        return QEasingCurve::InQuad;
    case Animation::Kind::easeOut:
        return QEasingCurve::OutQuad;
    case Animation::Kind::easeInOut:
    case Animation::Kind::spring:
    case Animation::Kind::timingCurve:
    case Animation::Kind::interpolatingSpring:
        return QEasingCurve::InOutQuad;
    }
    return QEasingCurve::InOutQuad;
}

/// Runs `step` with the progress from 0 to 1 over `animation`, then `done`.
QVariantAnimation* run(QObject* owner, const Animation& animation, std::function<void(double)> step,
                       std::function<void()> done) {
    auto* transition = new QVariantAnimation(owner);
    transition->setStartValue(0.0);
    transition->setEndValue(1.0);
    transition->setDuration(std::max(1, static_cast<int>(std::lround(animation.duration() * 1000))));
    transition->setEasingCurve(easing(animation));
    QObject::connect(transition, &QVariantAnimation::valueChanged,
                     [step](const QVariant& value) { step(value.toDouble()); });
    QObject::connect(transition, &QVariantAnimation::finished, [done] { done(); });
    transition->start(QAbstractAnimation::DeleteWhenStopped);
    return transition;
}

int rowHeight(QWidget& widget, int width) {
    if (widget.hasHeightForWidth()) {
        return widget.heightForWidth(width);
    }
    return widget.sizeHint().height();
}

/// Where the reader is in each capped part of `row`, in the order of its children.
std::vector<RuvoDesignKit::ScrollPlace> placesIn(const QWidget& row) {
    std::vector<RuvoDesignKit::ScrollPlace> places;
    for (const auto* area : row.findChildren<RuvoDesignKit::ScrollWrappedContent*>()) {
        places.push_back(area->place());
    }
    return places;
}

/// Keeps the reader at `places` in the capped parts of `row` built again: held until its content, laid out a part
/// at a time and at the width it has now, comes to its size, not cut to the range it has at first.
void restorePlaces(const QWidget& row, const std::vector<RuvoDesignKit::ScrollPlace>& places) {
    const auto areas = row.findChildren<RuvoDesignKit::ScrollWrappedContent*>();
    if (areas.size() != qsizetype(places.size())) {
        return;
    }
    for (qsizetype index = 0; index < areas.size(); ++index) {
        areas[index]->restorePlace(places[std::size_t(index)]);
    }
}

/// Whether `row` shows a text laid out at its one width only: its layout holds a hundred megabytes or more.
bool holdsLongText(const QWidget& row) {
    // Not `findChildren<MarkdownContentView*>`: without its own meta-object it would match every widget.
    return std::ranges::any_of(row.findChildren<QWidget*>(), [](const QWidget* widget) {
        const auto* text = dynamic_cast<const RuvoDesignKit::MarkdownContentView*>(widget);
        return text && text->coordinator().content().size() >= text->coordinator().singleLayoutLimit;
    });
}

} // namespace

ChatView::ChatView(std::shared_ptr<ChatViewModel> viewModel, EmptyStateContent emptyStateContent,
                   double topContentInset, ReportContentLayout reportContentLayout, QWidget* parent)
    : QScrollArea(parent), viewModel_(std::move(viewModel)), emptyStateContent_(std::move(emptyStateContent)),
      topContentInset_(topContentInset), reportContentLayout_(std::move(reportContentLayout)),
      lastTrigger_(viewModel_->scrollToBottomTrigger().get()) {
    // No focus stop: it draws no focus, and the rows' controls scroll into view when Tab reaches them.
    setFocusPolicy(Qt::NoFocus);
    // The cards' and notes' texts are read as the rows' texts are.
    Platform::Views::readLabelsAsText(*this);
    setFrameShape(QFrame::NoFrame);
    // Across only when a row cannot narrow to the viewport (a card in a narrow window): it scrolls into reach.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(false);
    viewport()->setAutoFillBackground(false);
    viewport()->installEventFilter(this);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (!isLayingOut_) {
            fromBottom_ = verticalScrollBar()->maximum() - value;
            releaseFarPaint();
            // Inside a change of the rows the stack waits for its end too.
            if (changingRows_ == 0 && std::exchange(restoredResized_, false)) {
                layoutRows();
            }
            // Another scroll (a control reached by a key brought into view) ends the glide to the bottom.
            if (scroll_ && !isGliding_) {
                scroll_->stop();
            }
        }
    });
    // So does a control reached inside the transcript that was in view already, which nothing scrolled.
    focusWatch_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && scroll_ && isAncestorOf(now)) {
            scroll_->stop();
        }
        // A key may reach a control of a row that has not come near yet: its row is told about before the focus is.
        if (const Row* row = rowHolding(now)) {
            reveal(*row);
        }
    });
    auto* column = new QWidget;
    setWidget(column);
    // After `setWidget`, which turns filling on: the transcript lies on whatever the window draws behind it.
    column->setAutoFillBackground(false);
    clearButton_ = new ClearChatButton(
        [weak = std::weak_ptr<ChatViewModel>(viewModel_)] {
            if (const auto model = weak.lock()) {
                model->clearChat();
            }
        },
        [model = viewModel_.get()] {
            return model->messages().read([](const auto& messages) { return messages.size(); });
        },
        this);
    applyForm();
    refresh(std::nullopt);
}

ChatView::~ChatView() {
    // The focus moves as the toolkit takes the rows down, after this part of the view is gone.
    disconnect(focusWatch_);
}

void ChatView::applyForm() {
    const auto form = RuvoDesignKit::windowForm(*this);
    isCompanion_ = form.isCompanion();
    setMinimumWidth(static_cast<int>(TranscriptLayout::minimumViewWidth(form)));
    if (!mask_) {
        mask_ = new ChatGradientMask(TranscriptLayout::fadeDistance, this);
    }
    mask_->setVisible(isCompanion_);
}

bool ChatView::event(QEvent* event) {
    if (event->type() == Platform::Views::EnvironmentChange::eventType()) {
        if (changingRows_ > 0) {
            // Once the rows in hand are done with.
            QMetaObject::invokeMethod(
                this, [this] { rebuildRows(); }, Qt::QueuedConnection);
        } else {
            rebuildRows();
        }
    }
    return QScrollArea::event(event);
}

void ChatView::rebuildRows() {
    applyForm();
    // Rows are built for one form; a new form builds them again, each keeping the reader's places inside it.
    rebuiltPlaces_.clear();
    for (const Row* row : placed_) {
        if (auto places = row->widget ? placesIn(*row->widget) : row->places; !places.empty()) {
            rebuiltPlaces_.emplace(row->id, std::move(places));
        }
        if (row->widget) {
            Platform::Views::announceRemoved(*row->widget);
            row->widget->deleteLater();
        }
    }
    rows_.clear();
    placed_.clear();
    byWidget_.clear();
    near_.clear();
    unplaced_.clear();
    refresh(std::nullopt);
}

bool ChatView::eventFilter(QObject* watched, QEvent* event) {
    // A row whose content changed size (a reply growing as it streams) asks for a new stack, once per pass; so does
    // the viewport when the bar across comes or goes.
    const bool rowChanged = event->type() == QEvent::LayoutRequest && watched != viewport();
    const bool viewportResized = event->type() == QEvent::Resize && watched == viewport();
    if (rowChanged) {
        if (const auto row = byWidget_.find(watched); row != byWidget_.end()) {
            row->second->needsMeasure = true;
        }
    }
    if (rowChanged || viewportResized) {
        layoutRowsLater();
    }
    if (watched == viewport() && event->type() == QEvent::Wheel && viewModel_->isScrollingDisabled().get()) {
        return true;
    }
    return QScrollArea::eventFilter(watched, event);
}

void ChatView::layoutRowsLater() {
    if (std::exchange(relayoutPending_, true)) {
        return;
    }
    QMetaObject::invokeMethod(
        this,
        [this] {
            relayoutPending_ = false;
            layoutRows();
        },
        Qt::QueuedConnection);
}

void ChatView::resizeEvent(QResizeEvent* event) {
    const bool wasLayingOut = std::exchange(isLayingOut_, true);
    QScrollArea::resizeEvent(event);
    isLayingOut_ = wasLayingOut;
    layoutRows();
}

void ChatView::showEvent(QShowEvent* event) {
    QScrollArea::showEvent(event);
    viewModel_->loadInitialMessages();
}

QWidget* ChatView::makeEmptyState() {
    if (emptyStateContent_) {
        return emptyStateContent_();
    }
    const auto form = RuvoDesignKit::windowForm(*this);
    const std::string& text = RuvoComponentsStrings::Chat::emptyStateMessage();
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const auto& style =
        form.isClassic() ? RuvoDesignKit::MarkdownStyle::classicRuvo() : RuvoDesignKit::MarkdownStyle::ruvo();
    auto* markdown = new RuvoDesignKit::MarkdownView({text, style, RuvoDesignKit::MarkdownLayout::intrinsic,
                                                      RuvoDesignKit::MarkdownRendering::rendered(), false, nullptr});
    auto* padded = new QWidget;
    auto* paddedLayout = new QHBoxLayout(padded);
    paddedLayout->setContentsMargins(20, 20, 20, 20);
    paddedLayout->addWidget(markdown);
    auto* surface = new RuvoDesignKit::SurfaceFrame(padded);
    surface->setBackgroundStyle(RuvoDesignKit::BackgroundMaterialType::ruvoMessage, 29, std::nullopt, form.isClassic(),
                                false);
    layout->addWidget(surface);
    auto* spacer = new QWidget;
    spacer->setMinimumWidth(static_cast<int>(TranscriptLayout::bubbleSpacer(form)));
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    layout->addWidget(spacer, 1);
    row->setAccessibleName(QString::fromStdString(RuvoDesignKit::markdownReadingText(text, style)));
    setElementTraits(*row, {QAccessible::StaticText, {}, false, false});
    return row;
}

QWidget* ChatView::makeRowWidget(TranscriptRow::Kind kind, const std::shared_ptr<ChatMessageViewModel>& model) {
    switch (kind) {
    case TranscriptRow::Kind::message:
        return new ChatMessageWrapperView(model);
    case TranscriptRow::Kind::emptyState:
        return makeEmptyState();
    case TranscriptRow::Kind::typing: {
        auto* holder = new QWidget;
        auto* layout = new QHBoxLayout(holder);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(new TypingIndicatorView);
        layout->addStretch(1);
        return holder;
    }
    case TranscriptRow::Kind::bottomAnchor: {
        auto* anchor = new QWidget;
        anchor->setFixedHeight(static_cast<int>(TranscriptLayout::bottomAnchorHeight));
        return anchor;
    }
    }
    return new QWidget;
}

void ChatView::refresh(std::optional<Animation> animation) {
    if (changingRows_ > 0) {
        QMetaObject::invokeMethod(
            this, [this, animation] { refresh(animation); }, Qt::QueuedConnection);
        return;
    }
    const auto form = RuvoDesignKit::windowForm(*this);
    const std::uint64_t read = ++readCount_;
    QPointer<ChatView> alive(this);
    Platform::Concurrency::withObservationTracking(
        [this, form] {
            layout_ = TranscriptLayout::rows(*viewModel_, form);
            (void)viewModel_->scrollToBottomTrigger().get();
            (void)viewModel_->isScrollingDisabled().get();
            (void)viewModel_->showClearButton().get();
        },
        [alive, read] {
            // The change's animation is read here, inside the change; the rows follow in a later pass.
            const auto animation = Platform::Views::Transaction::current().animation;
            if (!alive) {
                return;
            }
            QMetaObject::invokeMethod(
                alive.data(),
                [alive, animation, read] {
                    if (alive && alive->readCount_ == read) {
                        alive->refresh(animation);
                    }
                },
                Qt::QueuedConnection);
        });

    const QScopedValueRollback changing(changingRows_, changingRows_ + 1);
    // Each row of the new list is looked for where the last list had it, one after the other: a change moves few
    // rows, and comparing identities in order costs far less than hashing each.
    const std::vector<Row*> previous = std::exchange(placed_, {});
    resolved_.assign(layout_.size(), nullptr);
    std::size_t next = 0;
    std::size_t missing = 0;
    for (std::size_t index = 0; index < layout_.size(); ++index) {
        const auto& row = layout_[index];
        Row* found = nullptr;
        if (next < previous.size() && previous[next]->id == row.id) {
            found = previous[next];
        } else if (const auto shown = rows_.find(row.id); shown != rows_.end()) {
            found = &shown->second;
        }
        if (found) {
            next = found->index + 1;
            // The history replaced the list: a new view model under a known identity.
            if (row.kind == TranscriptRow::Kind::message && found->viewModel != row.viewModel) {
                found->isReplaced = true;
                found = nullptr;
            }
        }
        if (found) {
            found->seen = read;
            resolved_[index] = found;
        } else {
            ++missing;
        }
    }
    for (Row* row : previous) {
        if (row->seen == read) {
            continue;
        }
        // A far row has no widget left to leave with; a replaced one goes at once, as its successor comes in.
        if (row->widget) {
            Platform::Views::announceRemoved(*row->widget);
            if (animation && row->kind != TranscriptRow::Kind::bottomAnchor && !row->isReplaced) {
                leave(*row, *animation);
            } else {
                row->widget->deleteLater();
            }
        }
        forget(*row);
    }
    // A few new rows come in at once; a long history from its newest rows, as many as fill the viewport twice.
    if (missing > 2 * std::size_t(rowsPerPass)) {
        buildPending(rowsPerPass, 2.0 * viewport()->height(), animation);
    } else {
        buildPending(missing, 0, animation);
    }
    clearButton_->setIsVisible(isCompanion_ && viewModel_->showClearButton().get());
    layoutRows();
    const auto trigger = viewModel_->scrollToBottomTrigger().get();
    if (trigger != lastTrigger_) {
        lastTrigger_ = trigger;
        if (!viewModel_->messages().read([](const ChatViewModel::Messages& messages) { return messages.empty(); })) {
            scrollToBottom();
        }
    }
}

void ChatView::buildPending(std::size_t limit, double fillHeight, const std::optional<Animation>& animation) {
    const QScopedValueRollback changing(changingRows_, changingRows_ + 1);
    const int width = static_cast<int>(
        std::lround(TranscriptLayout::columnFrame(RuvoDesignKit::windowForm(*this), viewport()->width()).width));
    std::size_t built = 0;
    double filled = 0;
    // Rows are built from the newest up, but stacked in the order of the list, which is the order assistive tools
    // read the transcript's children in.
    QWidget* below = nullptr;
    for (auto index = layout_.size(); index-- > 0 && (built < limit || filled < fillHeight);) {
        const auto& row = layout_[index];
        if (const Row* shown = resolved_[index]) {
            // A far row has no widget to stack under.
            if (shown->widget) {
                below = shown->widget;
            }
            continue;
        }
        Row& made = build(row, animation);
        resolved_[index] = &made;
        if (below) {
            made.widget->stackUnder(below);
        }
        below = made.widget;
        measure(made, width);
        filled += made.height + row.gapAbove + row.gapBelow;
        ++built;
    }
    placed_.clear();
    placed_.reserve(layout_.size());
    pendingRows_ = 0;
    for (std::size_t index = 0; index < layout_.size(); ++index) {
        if (Row* shown = resolved_[index]) {
            shown->gapAbove = layout_[index].gapAbove;
            shown->gapBelow = layout_[index].gapBelow;
            shown->index = placed_.size();
            placed_.push_back(shown);
        } else {
            ++pendingRows_;
        }
    }
    if (pendingRows_ > 0) {
        buildPendingLater();
    }
}

void ChatView::buildPendingLater() {
    if (std::exchange(buildQueued_, true)) {
        return;
    }
    // A zero timer: the input and the painting queued meanwhile go first.
    QTimer::singleShot(0, this, [this] {
        buildQueued_ = false;
        if (pendingRows_ > 0) {
            buildPending(rowsPerPass, 0, std::nullopt);
            layoutRows();
        }
    });
}

ChatView::Row& ChatView::build(const TranscriptRow& row, const std::optional<Animation>& animation) {
    Row made;
    made.id = row.id;
    made.kind = row.kind;
    made.viewModel = row.viewModel;
    made.removalOffset = row.removalOffset;
    Row& placed = rows_[row.id] = std::move(made);
    attach(placed);
    if (const auto kept = rebuiltPlaces_.extract(row.id)) {
        restorePlaces(*placed.widget, kept.mapped());
    }
    unplaced_.push_back(&placed);
    if (animation && row.kind != TranscriptRow::Kind::bottomAnchor) {
        enter(row.id, placed, row.insertionOffset, *animation);
    }
    return placed;
}

void ChatView::attach(Row& row) {
    QWidget* made = makeRowWidget(row.kind, row.viewModel);
    // A row built only to be measured and let go tells a reader nothing: it is told about once it comes near.
    Platform::Views::setAccessibilityQuiet(*made, true);
    row.widget = made;
    byWidget_[made] = &row;
    made->setParent(widget());
    made->installEventFilter(this);
    made->show();
}

void ChatView::reveal(const Row& row) {
    if (row.widget && Platform::Views::isAccessibilityQuiet(*row.widget)) {
        Platform::Views::setAccessibilityQuiet(*row.widget, false);
        Platform::Views::announceAdded(*row.widget);
    }
}

ChatView::Row* ChatView::rowHolding(const QWidget* widget) const {
    const QWidget* column = this->widget();
    while (widget && column && widget->parentWidget() != column) {
        widget = widget->parentWidget();
    }
    const auto row = widget ? byWidget_.find(widget) : byWidget_.end();
    return row == byWidget_.end() ? nullptr : row->second;
}

void ChatView::forget(const Row& row) {
    if (row.widget) {
        byWidget_.erase(row.widget);
    }
    std::erase(near_, &row);
    std::erase(unplaced_, &row);
    std::erase(placed_, &row);
    rows_.erase(row.id);
}

void ChatView::measure(Row& row, int columnWidth) {
    // A row that needs more than the column (a classic card is 900 points wide) overflows it evenly on both sides,
    // centred as the column is, instead of being cut at its trailing edge.
    const int rowWidth = std::max(columnWidth, row.widget->minimumSizeHint().width());
    // The widget's own size limits may bound the height asked for; the stack uses the height it took.
    row.widget->resize(rowWidth, rowHeight(*row.widget, rowWidth));
    row.width = rowWidth;
    row.height = row.widget->height();
    row.needsMeasure = false;
}

void ChatView::enter(const std::string& id, Row& row, double listOffset, const Animation& animation) {
    // The list's offsets point toward its visual bottom; on screen they point the other way.
    const double from = -listOffset;
    row.offset = from;
    Platform::Views::setWidgetOpacity(*row.widget, 0);
    QPointer<QWidget> widget = row.widget;
    row.transition = run(
        this, animation,
        [this, widget, id, from](double progress) {
            if (!widget) {
                return;
            }
            if (const auto entry = rows_.find(id); entry != rows_.end()) {
                entry->second.offset = from * (1 - progress);
            }
            Platform::Views::setWidgetOpacity(*widget, progress);
            layoutRows();
        },
        [this, widget, id] {
            if (!widget) {
                return;
            }
            if (const auto entry = rows_.find(id); entry != rows_.end()) {
                entry->second.offset = 0;
            }
            Platform::Views::setWidgetOpacity(*widget, 1);
            layoutRows();
        });
}

void ChatView::leave(const Row& row, const Animation& animation) {
    QPointer<QWidget> widget = row.widget;
    const double listOffset = row.removalOffset;
    const QPoint start = widget->pos();
    leaving_.push_back(row);
    run(
        this, animation,
        [widget, start, listOffset](double progress) {
            if (widget) {
                widget->move(start.x(), start.y() - static_cast<int>(std::lround(listOffset * progress)));
                Platform::Views::setWidgetOpacity(*widget, 1 - progress);
            }
        },
        [this, widget] {
            std::erase_if(leaving_, [&](const Row& gone) { return gone.widget == widget.data(); });
            if (widget) {
                widget->deleteLater();
            }
        });
}

void ChatView::layoutRows() {
    auto* column = widget();
    if (!column) {
        return;
    }
    const auto form = RuvoDesignKit::windowForm(*this);
    const auto frame = TranscriptLayout::columnFrame(form, viewport()->width());
    const int width = static_cast<int>(std::lround(frame.width));
    if (width != measuredWidth_) {
        measuredWidth_ = width;
        for (Row* row : placed_) {
            row->needsMeasure = true;
        }
    }
    double total = 0;
    // Rows built again as they come near may take another height than the one they were stacked with (a width
    // they were not measured at): the stack is made again for them, and they are near by then.
    for (int pass = 0; pass < 3; ++pass) {
        total = stackRows(form, frame);
        releaseFarPaint();
        if (!std::exchange(restoredResized_, false)) {
            break;
        }
    }

    const RuvoDesignKit::DynamicWindowContentCalculator::ContentLayout measured(minimalVisibleHeight, frame.width,
                                                                                total);
    if (reportContentLayout_ && reported_ != measured) {
        reported_ = measured;
        reportContentLayout_(measured);
    }
}

double ChatView::stackRows(const RuvoDesignKit::WindowForm& form, const TranscriptColumnFrame& frame) {
    auto* column = widget();
    const int width = measuredWidth_;
    // Only rows whose content changed size are measured again; the others keep the height they took. A row with
    // no widget keeps the height it had until it is built again.
    double total = TranscriptLayout::columnTopPadding(form);
    for (Row* row : placed_) {
        total += row->gapAbove;
        if (row->needsMeasure && row->widget) {
            const int was = row->height;
            measure(*row, width);
            // A row built again settles in its first passes, as a new widget does.
            if (row->isRestored && row->placedAt) {
                keepInView(row->placedAt->y(), row->height - was);
            }
        }
        row->top = total;
        total += row->height;
        total += row->gapBelow;
    }
    total += TranscriptLayout::columnBottomPadding(form);

    // The list rests at its bottom: short content sits at the bottom of the viewport, and a growing one keeps its
    // distance from the bottom edge.
    QScrollBar* bar = verticalScrollBar();
    const bool wasLayingOut = std::exchange(isLayingOut_, true);
    const int contentHeight = std::max(viewport()->height(), static_cast<int>(std::ceil(total + topContentInset_)));
    // A row wider than the viewport (a card in a narrow window) starts at its leading edge and the transcript
    // scrolls across to the rest: never cut.
    int contentWidth = std::max(viewport()->width(), width);
    for (const Row* row : placed_) {
        // A row with no widget that was measured at another width is taken to fit until it is built again.
        if (row->widget || !row->needsMeasure) {
            contentWidth = std::max(contentWidth, row->width);
        }
    }
    column->resize(contentWidth, contentHeight);
    base_ = contentHeight - total;
    const int x = static_cast<int>(std::lround(frame.x));
    for (Row* row : placed_) {
        const QPoint at(std::clamp(x - (row->width - width) / 2, 0, std::max(0, contentWidth - row->width)),
                        static_cast<int>(std::lround(base_ + row->top + row->offset)));
        // Compared with the place it was given, not read from each widget: a long chat's widgets lie all over memory.
        if (row->placedAt != at) {
            if (row->widget) {
                row->widget->move(at);
            }
            row->placedAt = at;
        }
    }
    bar->setValue(bar->maximum() - fromBottom_);
    fromBottom_ = bar->maximum() - bar->value();
    isLayingOut_ = wasLayingOut;
    bar->setEnabled(!viewModel_->isScrollingDisabled().get());

    if (mask_) {
        mask_->setGeometry(viewport()->geometry());
        mask_->raise();
    }
    clearButton_->adjustSize();
    clearButton_->raise();
    clearButton_->move(this->width() - clearButton_->width(), 0);
    return total;
}

std::pair<std::size_t, std::size_t> ChatView::rowsWithin(double top, double bottom) const {
    // The rows lie one below the other in `placed_`: their tops and their bottoms both rise with the index.
    const auto first =
        std::ranges::partition_point(placed_, [&](const Row* row) { return base_ + row->top + row->height <= top; });
    const auto last =
        std::partition_point(first, placed_.end(), [&](const Row* row) { return base_ + row->top < bottom; });
    return {std::size_t(first - placed_.begin()), std::size_t(last - placed_.begin())};
}

void ChatView::releaseFarPaint() {
    if (changingRows_ > 0) {
        lookAgain_ = true;
        return;
    }
    // A look may ask for another (a row let go moves the focus, whose control scrolls into view): each runs after the
    // last, a few at most here, and a later pass takes the rest.
    for (int pass = 0; pass < 4; ++pass) {
        lookAgain_ = false;
        {
            const QScopedValueRollback changing(changingRows_, changingRows_ + 1);
            lookAtRows();
        }
        if (!lookAgain_) {
            return;
        }
    }
    layoutRowsLater();
}

void ChatView::lookAtRows() {
    auto* column = widget();
    if (!column) {
        return;
    }
    const int height = viewport()->height();
    const QRect near = viewport()->rect().adjusted(0, -height, 0, height);
    // A row leaves the window only farther off than it comes back in, so that a viewport that moves a little to
    // and fro (a row growing, the bar following) moves no row in and out each time. A row of a long text leaves it
    // as soon as it is far: each such text's layout holds a hundred megabytes or more, and a chat of long replies
    // kept the three or four capped ones within two viewports laid out.
    const QRect inWindow = viewport()->rect().adjusted(0, -2 * height, 0, 2 * height);
    // The rows that may reach into `near`, found by their places, with a viewport's margin for the offsets of
    // running transitions; a row outside lies far from it.
    const double viewTop = -column->y();
    const auto [first, last] = rowsWithin(viewTop - 2.0 * height, viewTop + 3.0 * height);
    // The rows about the focus stay in the window whatever the scroll: a request's copy control hangs below its row.
    // The window's own focus, which it keeps while another window is active and gets back when it is active again.
    QRect nearFocus;
    if (const QWidget* focus = column->window()->focusWidget(); focus && column->isAncestorOf(focus)) {
        nearFocus = QRect(focus->mapTo(column, QPoint(0, 0)), focus->size()).adjusted(0, -height, 0, height);
    }
    std::vector<Row*> kept;
    const auto look = [&](Row& row) {
        const QRect at = placeOf(row).translated(column->pos());
        const bool isFar = !at.intersects(near);
        if (isFar && !row.isFar && row.widget) {
            releasePaint(*row.widget);
        }
        row.isFar = isFar;
        if (!isFar) {
            restore(row);
            reveal(row);
        } else if (((at.intersects(inWindow) && !(row.widget && holdsLongText(*row.widget))) ||
                    !release(row, nearFocus)) &&
                   row.widget && !row.isInBand) {
            kept.push_back(&row);
        }
    };
    std::vector<Row*> band(placed_.begin() + std::ptrdiff_t(first), placed_.begin() + std::ptrdiff_t(last));
    for (Row* row : band) {
        row->isInBand = true;
        look(*row);
    }
    // Rows that were near at the last look and rows built since: outside the band they are far now.
    for (const auto* rows : {&near_, &unplaced_}) {
        for (Row* row : *rows) {
            if (!row->isInBand) {
                look(*row);
            }
        }
    }
    for (Row* row : band) {
        row->isInBand = false;
    }
    // Far rows that stayed in the window are looked at again next time.
    std::ranges::sort(kept);
    const auto [from, to] = std::ranges::unique(kept);
    kept.erase(from, to);
    band.insert(band.end(), kept.begin(), kept.end());
    near_ = std::move(band);
    unplaced_.clear();
}

QRect ChatView::placeOf(const Row& row) const {
    if (row.placedAt) {
        return {*row.placedAt, QSize(row.width, row.height)};
    }
    // Built since the stack was last made.
    return row.widget ? row.widget->geometry() : QRect();
}

bool ChatView::release(Row& row, const QRect& nearFocus) {
    if (!row.widget) {
        return true;
    }
    // Only messages go: the other rows lie at the bottom and cost little.
    if (row.kind != TranscriptRow::Kind::message || row.transition ||
        (nearFocus.isValid() && row.widget->geometry().intersects(nearFocus))) {
        return false;
    }
    // Out of the row before anything that may call out: hiding it may move the focus, and what that starts finds a
    // row with no widget.
    QWidget* const gone = std::exchange(row.widget, nullptr);
    byWidget_.erase(gone);
    row.places = placesIn(*gone);
    Platform::Views::announceRemoved(*gone);
    // Later: this look may run inside something the row's own widgets are doing.
    gone->hide();
    gone->deleteLater();
    return true;
}

void ChatView::restore(Row& row) {
    if (row.widget) {
        return;
    }
    attach(row);
    // Stacked in the order of the list, under the next row below it that has a widget.
    for (auto below = row.index + 1; below < placed_.size(); ++below) {
        if (QWidget* next = placed_[below]->widget) {
            row.widget->stackUnder(next);
            break;
        }
    }
    const QRect was = placeOf(row);
    measure(row, measuredWidth_);
    row.widget->move(was.topLeft());
    row.isRestored = true;
    restorePlaces(*row.widget, std::exchange(row.places, {}));
    if (row.height != was.height() || row.width != was.width()) {
        keepInView(was.top(), row.height - was.height());
        restoredResized_ = true;
    }
}

void ChatView::keepInView(int top, int change) {
    // A row below the viewport that grows would push what is on screen up: the distance from the bottom takes the
    // change. One above it moves only what lies above, as the list rests at its bottom.
    if (top >= -widget()->y() + viewport()->height()) {
        fromBottom_ = std::max(0, fromBottom_ + change);
    }
}

void ChatView::attachRowsWithin(int top, int bottom) {
    {
        const QScopedValueRollback changing(changingRows_, changingRows_ + 1);
        const auto [first, last] = rowsWithin(top, bottom);
        for (auto index = first; index < last; ++index) {
            Row& row = *placed_[index];
            if (!row.widget) {
                restore(row);
                unplaced_.push_back(&row);
            }
            reveal(row);
        }
    }
    // The stack follows on the next pass, after the key has moved the focus into the rows it looks for.
    if (std::exchange(restoredResized_, false) || std::exchange(lookAgain_, false)) {
        layoutRowsLater();
    }
}

void ChatView::releasePaint(QWidget& row) {
    auto widgets = row.findChildren<QWidget*>();
    widgets.push_back(&row);
    for (auto* widget : widgets) {
        // Not `findChildren<SurfaceFrame*>`: without its own meta-object it would match every widget.
        if (auto* frame = dynamic_cast<RuvoDesignKit::SurfaceFrame*>(widget)) {
            frame->releasePaint();
        }
        // A text keeps the layouts of the widths it was measured at before it settled in its row: a reply rebuilt
        // when it finished was first measured at a new widget's default width.
        if (auto* text = dynamic_cast<RuvoDesignKit::MarkdownContentView*>(widget)) {
            text->coordinator().releaseUnshownLayouts();
        }
        // An update drops the image a graphics effect keeps of its widget; a widget out of sight is not painted
        // for it.
        if (widget->graphicsEffect()) {
            widget->update();
        }
    }
}

void ChatView::scrollToBottom() {
    QScrollBar* bar = verticalScrollBar();
    if (scroll_) {
        scroll_->stop();
    }
    const int from = bar->value();
    scroll_ = run(
        this, Animation::easeInOut(scrollSeconds),
        [this, bar, from](double progress) {
            const QScopedValueRollback gliding(isGliding_, true);
            bar->setValue(from + static_cast<int>(std::lround((bar->maximum() - from) * progress)));
        },
        [this, bar] {
            const QScopedValueRollback gliding(isGliding_, true);
            bar->setValue(bar->maximum());
        });
}

void ChatView::scrollByPage(bool up) {
    QScrollBar* bar = verticalScrollBar();
    if (!bar->isEnabled()) {
        return;
    }
    bar->triggerAction(up ? QAbstractSlider::SliderPageStepSub : QAbstractSlider::SliderPageStepAdd);
}

std::vector<QWidget*> ChatView::rowWidgets() const {
    std::vector<QWidget*> widgets;
    widgets.reserve(placed_.size());
    for (const Row* row : placed_) {
        if (row->widget) {
            widgets.push_back(row->widget);
        }
    }
    return widgets;
}

QWidget* ChatView::rowWidget(const std::string& id) const {
    const auto shown = rows_.find(id);
    return shown == rows_.end() ? nullptr : shown->second.widget;
}

void ChatView::finishTransitions() {
    std::vector<QPointer<QVariantAnimation>> running;
    for (auto* child : findChildren<QVariantAnimation*>(Qt::FindDirectChildrenOnly)) {
        running.emplace_back(child);
    }
    for (const auto& animation : running) {
        if (animation) {
            animation->setCurrentTime(animation->duration());
        }
    }
}

} // namespace RuvoComponents
