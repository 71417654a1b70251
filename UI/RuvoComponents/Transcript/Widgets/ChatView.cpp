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
#include <RuvoDesignKit/Markdown/MarkdownStyle.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownContentView.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownView.hpp>
#include <RuvoDesignKit/Materials/Widgets/SurfaceFrame.hpp>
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
#include <QVariantAnimation>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <set>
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

std::string kindName(TranscriptRow::Kind kind) {
    switch (kind) {
    case TranscriptRow::Kind::message:
        return "message";
    case TranscriptRow::Kind::emptyState:
        return "emptyState";
    case TranscriptRow::Kind::typing:
        return "typing";
    case TranscriptRow::Kind::bottomAnchor:
        return "bottomAnchor";
    }
    return "message";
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
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(false);
    viewport()->setAutoFillBackground(false);
    viewport()->installEventFilter(this);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (!isLayingOut_) {
            fromBottom_ = verticalScrollBar()->maximum() - value;
            releaseFarPaint();
            // Another scroll (a control reached by a key brought into view) ends the glide to the bottom.
            if (scroll_ && !isGliding_) {
                scroll_->stop();
            }
        }
    });
    // So does a control reached inside the transcript that was in view already, which nothing scrolled.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && scroll_ && isAncestorOf(now)) {
            scroll_->stop();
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
        this);
    applyForm();
    refresh(std::nullopt);
    track();
}

ChatView::~ChatView() = default;

void ChatView::track() {
    QPointer<ChatView> alive(this);
    Platform::Concurrency::withObservationTracking(
        [this] {
            (void)TranscriptLayout::rows(*viewModel_, RuvoDesignKit::windowForm(*this));
            (void)viewModel_->scrollToBottomTrigger().get();
            (void)viewModel_->isScrollingDisabled().get();
            (void)viewModel_->showClearButton().get();
        },
        [alive] {
            // The change's animation is read here, inside the change; the rows follow in a later pass.
            const auto animation = Platform::Views::Transaction::current().animation;
            if (!alive) {
                return;
            }
            QMetaObject::invokeMethod(
                alive.data(),
                [alive, animation] {
                    if (alive) {
                        alive->refresh(animation);
                        alive->track();
                    }
                },
                Qt::QueuedConnection);
        });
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
        applyForm();
        // Rows are built for one form; a new form builds them again.
        for (auto& [id, row] : rows_) {
            Platform::Views::announceRemoved(*row.widget);
            row.widget->deleteLater();
        }
        rows_.clear();
        refresh(std::nullopt);
    }
    return QScrollArea::event(event);
}

bool ChatView::eventFilter(QObject* watched, QEvent* event) {
    // A row whose content changed size (a reply growing as it streams) asks for a new stack, once per pass.
    if (event->type() == QEvent::LayoutRequest && watched != viewport() && !relayoutPending_) {
        relayoutPending_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                relayoutPending_ = false;
                layoutRows();
            },
            Qt::QueuedConnection);
    }
    if (watched == viewport() && event->type() == QEvent::Wheel && viewModel_->isScrollingDisabled().get()) {
        return true;
    }
    return QScrollArea::eventFilter(watched, event);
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
    auto* markdown = new RuvoDesignKit::MarkdownView(
        {text, form.isClassic() ? RuvoDesignKit::MarkdownStyle::classicRuvo() : RuvoDesignKit::MarkdownStyle::ruvo(),
         RuvoDesignKit::MarkdownLayout::intrinsic, RuvoDesignKit::MarkdownRendering::rendered(), false, nullptr});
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
    row->setAccessibleName(QString::fromStdString(text));
    setElementTraits(*row, {QAccessible::StaticText, {}, false, false});
    return row;
}

QWidget* ChatView::makeRowWidget(const TranscriptRow& row) {
    switch (row.kind) {
    case TranscriptRow::Kind::message:
        return new ChatMessageWrapperView(row.viewModel);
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
    const auto form = RuvoDesignKit::windowForm(*this);
    layout_ = TranscriptLayout::rows(*viewModel_, form);
    std::set<std::string> present;
    for (const auto& row : layout_) {
        present.insert(row.id);
    }
    for (auto entry = rows_.begin(); entry != rows_.end();) {
        if (present.contains(entry->first)) {
            ++entry;
            continue;
        }
        Platform::Views::announceRemoved(*entry->second.widget);
        if (animation && entry->second.kind != "bottomAnchor") {
            leave(entry->second, *animation);
        } else {
            entry->second.widget->deleteLater();
        }
        entry = rows_.erase(entry);
    }
    for (const auto& row : layout_) {
        auto shown = rows_.find(row.id);
        if (shown != rows_.end() && row.kind == TranscriptRow::Kind::message) {
            auto* wrapper = static_cast<ChatMessageWrapperView*>(shown->second.widget);
            if (wrapper->viewModel() != row.viewModel) {
                // The history replaced the list: a new view model under a known identity.
                Platform::Views::announceRemoved(*wrapper);
                wrapper->deleteLater();
                rows_.erase(shown);
                shown = rows_.end();
            }
        }
        if (shown != rows_.end()) {
            continue;
        }
        Row made{makeRowWidget(row), kindName(row.kind), row.removalOffset, 0, nullptr};
        made.widget->setParent(widget());
        made.widget->installEventFilter(this);
        made.widget->show();
        Platform::Views::announceAdded(*made.widget);
        auto& placed = rows_[row.id] = made;
        if (animation && row.kind != TranscriptRow::Kind::bottomAnchor) {
            enter(row.id, placed, row.insertionOffset, *animation);
        }
    }
    clearButton_->setIsVisible(isCompanion_ && viewModel_->showClearButton().get());
    layoutRows();
    const auto trigger = viewModel_->scrollToBottomTrigger().get();
    if (trigger != lastTrigger_) {
        lastTrigger_ = trigger;
        if (!viewModel_->messages().get().empty()) {
            scrollToBottom();
        }
    }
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
    double total = TranscriptLayout::columnTopPadding(form);
    struct Placed {
        QWidget* widget;
        double y;
        int width;
    };
    std::vector<Placed> placed;
    for (const auto& row : layout_) {
        const auto shown = rows_.find(row.id);
        if (shown == rows_.end()) {
            continue;
        }
        total += row.gapAbove;
        // A row that needs more than the column (a classic card is 900 points wide) overflows it evenly on both
        // sides, centred as the column is, instead of being cut at its trailing edge.
        const int rowWidth = std::max(width, shown->second.widget->minimumSizeHint().width());
        placed.push_back({shown->second.widget, total + shown->second.offset, rowWidth});
        // The widget's own size limits may bound the height asked for; the stack uses the height it took.
        shown->second.widget->resize(rowWidth, rowHeight(*shown->second.widget, rowWidth));
        total += shown->second.widget->height();
        total += row.gapBelow;
    }
    total += TranscriptLayout::columnBottomPadding(form);

    // The list rests at its bottom: short content sits at the bottom of the viewport, and a growing one keeps its
    // distance from the bottom edge.
    QScrollBar* bar = verticalScrollBar();
    const bool wasLayingOut = std::exchange(isLayingOut_, true);
    const int contentHeight = std::max(viewport()->height(), static_cast<int>(std::ceil(total + topContentInset_)));
    column->resize(std::max(viewport()->width(), width), contentHeight);
    const double base = contentHeight - total;
    const int x = static_cast<int>(std::lround(frame.x));
    for (const auto& row : placed) {
        row.widget->move(x - (row.width - width) / 2, static_cast<int>(std::lround(base + row.y)));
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

    releaseFarPaint();

    const RuvoDesignKit::DynamicWindowContentCalculator::ContentLayout measured(minimalVisibleHeight, frame.width,
                                                                                total);
    if (reportContentLayout_ && reported_ != measured) {
        reported_ = measured;
        reportContentLayout_(measured);
    }
}

void ChatView::releaseFarPaint() {
    const QRect near = viewport()->rect().adjusted(0, -viewport()->height(), 0, viewport()->height());
    for (auto& [id, row] : rows_) {
        const QRect at(row.widget->mapTo(viewport(), QPoint(0, 0)), row.widget->size());
        const bool isFar = !at.intersects(near);
        if (isFar && !row.isFar) {
            auto widgets = row.widget->findChildren<QWidget*>();
            widgets.push_back(row.widget);
            for (auto* widget : widgets) {
                // Not `findChildren<SurfaceFrame*>`: without its own meta-object it would match every widget.
                if (auto* frame = dynamic_cast<RuvoDesignKit::SurfaceFrame*>(widget)) {
                    frame->releasePaint();
                }
                // A text keeps the layouts of the widths it was measured at before it settled in its row: a reply
                // rebuilt when it finished was first measured at a new widget's default width.
                if (auto* text = dynamic_cast<RuvoDesignKit::MarkdownContentView*>(widget)) {
                    text->coordinator().releaseUnshownLayouts();
                }
                // An update drops the image a graphics effect keeps of its widget; a widget out of sight is not
                // painted for it.
                if (widget->graphicsEffect()) {
                    widget->update();
                }
            }
        }
        row.isFar = isFar;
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
    for (const auto& row : layout_) {
        if (const auto shown = rows_.find(row.id); shown != rows_.end()) {
            widgets.push_back(shown->second.widget);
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
