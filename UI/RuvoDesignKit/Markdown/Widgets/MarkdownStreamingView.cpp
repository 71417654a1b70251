#include <RuvoDesignKit/Markdown/Widgets/MarkdownStreamingView.hpp>

#include <RuvoDesignKit/Markdown/MarkdownContentViewState.hpp>
#include <RuvoDesignKit/Markdown/MarkdownLayoutCoordinator.hpp>

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QMetaObject>

#include <algorithm>
#include <cmath>

namespace RuvoDesignKit {

namespace {

/// The bytes of a block laid out at once, the settled segments' as the live tail's: past it, the layout thread
/// takes it. A settled code block or table of 60 KB took the main thread 100 ms.
constexpr std::size_t synchronousLimit = 4000;
/// How much of a finished stream that is not on screen yet still becomes segments; past it, only the complete
/// render shows it.
constexpr std::size_t unshownStretchLimit = 65536;

int ceiling(double value) {
    return static_cast<int>(std::ceil(value));
}

} // namespace

MarkdownStreamingView::MarkdownStreamingView(std::string content, MarkdownStyle style, bool isActive,
                                             SelectionCallback onSelection, QWidget* parent,
                                             MarkdownContentViewDependencies dependencies, bool showsStartFirst)
    : QWidget(parent), content_(std::move(content)), style_(std::move(style)), isActive_(isActive),
      onSelection_(std::move(onSelection)), dependencies_(std::move(dependencies)), state_(isActive),
      showsStartFirst_(showsStartFirst && !isActive) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    update();
}

void MarkdownStreamingView::setValue(std::string content, MarkdownStyle style, bool isActive,
                                     SelectionCallback onSelection) {
    content_ = std::move(content);
    style_ = std::move(style);
    isActive_ = isActive;
    showsStartFirst_ = showsStartFirst_ && !isActive;
    onSelection_ = std::move(onSelection);
    update();
}

std::vector<MarkdownContentView*> MarkdownStreamingView::segmentViews() const {
    std::vector<MarkdownContentView*> views;
    for (const auto& block : segments_) {
        views.push_back(block.view);
    }
    return views;
}

std::vector<double> MarkdownStreamingView::gaps() const {
    std::vector<double> gaps;
    for (const auto& block : segments_) {
        gaps.push_back(block.gap);
    }
    if (tail_.view) {
        gaps.push_back(tail_.gap);
    }
    return gaps;
}

void MarkdownStreamingView::setBlock(Block& block, MarkdownContentViewConfiguration configuration, double gap) {
    block.gap = gap;
    if (!block.view) {
        block.view = new MarkdownContentView(std::move(configuration), this, dependencies_);
        block.view->show();
    } else if (!(block.view->configuration() == configuration)) {
        block.view->setConfiguration(std::move(configuration));
    }
}

void MarkdownStreamingView::update() {
    const auto plan = state_.update(content_, style_, isActive_);
    if (plan.showsCompleteRender && !state_.isFoldedIn() && (!segments_.empty() || tail_.view)) {
        // The stream is over and its whole text is being laid out: a long last stretch would otherwise become
        // thousands of segments on the main thread, each laid out there, only to be folded in.
        std::size_t shown = tail_.view ? tail_.view->configuration().content.size() : 0;
        for (const auto& block : segments_) {
            shown += block.view->configuration().content.size();
        }
        if (content_.size() > shown + unshownStretchLimit) {
            updateCompleteRender(plan);
            return;
        }
    }

    std::size_t segmentCount = 0;
    const MarkdownStreamingPlan::Block* tail = nullptr;
    for (const auto& block : plan.blocks) {
        if (block.isTail) {
            tail = &block;
            continue;
        }
        if (segmentCount == segments_.size()) {
            segments_.emplace_back();
            // The first block to settle is the one the tail began with: it keeps the tail's view, and its layout on
            // screen while the settled text is laid out on the layout thread, where a new view would show nothing.
            segments_.back().view = std::exchange(tail_.view, nullptr);
        }
        // Kept by its view alone: in the shared cache, a long stream's blocks would hold hundreds of megabytes of
        // layouts that nothing asks for again once the whole reply replaces them.
        setBlock(segments_[segmentCount++],
                 {.content = block.text,
                  .style = style_,
                  .synchronousLimit = synchronousLimit,
                  .cachesLayouts = false,
                  .headersInSightOnly = true},
                 block.topGap);
    }
    while (segments_.size() > segmentCount) {
        delete segments_.back().view;
        segments_.pop_back();
    }
    if (tail) {
        setBlock(tail_,
                 {.content = tail->text,
                  .style = style_,
                  .synchronousLimit = synchronousLimit,
                  .cachesLayouts = false,
                  .headersInSightOnly = true},
                 tail->topGap);
    } else {
        delete tail_.view;
        tail_ = {};
    }

    updateCompleteRender(plan);
}

void MarkdownStreamingView::updateCompleteRender(const MarkdownStreamingPlan& plan) {
    if (plan.showsCompleteRender) {
        MarkdownContentViewConfiguration configuration{.content = content_,
                                                       .style = style_,
                                                       .synchronousLimit = synchronousLimit,
                                                       .onSelection = onSelection_,
                                                       .onRendered = [this] {
                                                           // Later, outside the update that may be telling it.
                                                           QMetaObject::invokeMethod(
                                                               this, [this] { completeRenderShown(); },
                                                               Qt::QueuedConnection);
                                                       }};
        // A reply that came finished shows nothing else meanwhile; one that streamed keeps its streamed blocks on
        // screen until the whole is laid out.
        configuration.showsStartFirst = showsStartFirst_;
        if (!complete_) {
            complete_ = new MarkdownContentView(std::move(configuration), this, dependencies_);
            complete_->show();
        } else {
            complete_->setConfiguration(std::move(configuration));
        }
        if (state_.isFoldedIn()) {
            complete_->setGraphicsEffect(nullptr);
        } else {
            if (!complete_->graphicsEffect()) {
                auto* hidden = new QGraphicsOpacityEffect(complete_);
                hidden->setOpacity(0);
                complete_->setGraphicsEffect(hidden);
            }
            // Asked on every update, so that its layout is made or prepared and its host gets a layout pass.
            (void)complete_->heightForWidth(std::max(width(), 1));
        }
    } else {
        delete complete_;
        complete_ = nullptr;
    }
    arrange();
    updateGeometry();
}

void MarkdownStreamingView::completeRenderShown() {
    foldIn();
    if (onShown_ && state_.isFoldedIn()) {
        // Its owner is told with the view at the size of what it shows: the render's own request for it, which a
        // view folded in from the start gets alone, reaches the view on a later pass.
        arrange();
        updateGeometry();
        const auto onShown = onShown_;
        onShown();
    }
}

void MarkdownStreamingView::foldIn() {
    if (state_.isFoldedIn() || !complete_ || isActive_) {
        return;
    }
    state_.foldIn();
    update();
}

bool MarkdownStreamingView::showsCurrentText() const {
    if (state_.isFoldedIn()) {
        return complete_ && complete_->state().isCurrent();
    }
    const auto isCurrent = [](const Block& block) { return !block.view || block.view->state().isCurrent(); };
    return std::ranges::all_of(segments_, isCurrent) && isCurrent(tail_);
}

bool MarkdownStreamingView::draws(const MarkdownContentView& view) {
    return view.coordinator().installedLayout() != nullptr;
}

bool MarkdownStreamingView::showsText() const {
    if (state_.isFoldedIn()) {
        return complete_ && draws(*complete_);
    }
    return std::ranges::any_of(segments_, [](const Block& block) { return draws(*block.view); }) ||
           (tail_.view && draws(*tail_.view));
}

void MarkdownStreamingView::hold() {
    for (const auto& block : segments_) {
        block.view->coordinator().holdInstalledLayout();
    }
    if (tail_.view) {
        tail_.view->coordinator().holdInstalledLayout();
    }
    // Also while the blocks show: its layout would only hold up the replacing view's.
    if (complete_) {
        complete_->coordinator().holdInstalledLayout();
    }
}

int MarkdownStreamingView::heightForWidth(int width) const {
    if (state_.isFoldedIn()) {
        return complete_ ? complete_->heightForWidth(width) : 0;
    }
    double height = 0;
    for (const auto& block : segments_) {
        if (draws(*block.view)) {
            height += block.gap + block.view->heightForWidth(width);
        }
    }
    if (tail_.view && draws(*tail_.view)) {
        height += tail_.gap + tail_.view->heightForWidth(width);
    }
    return ceiling(height);
}

QSize MarkdownStreamingView::sizeHint() const {
    // The natural size of the blocks, never the width the view was given: an owner that sizes the view from this
    // would get that width back, and a view made narrow would stay narrow after its window widens.
    if (state_.isFoldedIn()) {
        return complete_ ? complete_->sizeHint() : QSize(0, 0);
    }
    int width = 0;
    double height = 0;
    const auto add = [&](const Block& block) {
        if (!draws(*block.view)) {
            return;
        }
        const QSize natural = block.view->sizeHint();
        width = std::max(width, natural.width());
        height += block.gap + natural.height();
    };
    for (const auto& block : segments_) {
        add(block);
    }
    if (tail_.view) {
        add(tail_);
    }
    return {width, ceiling(height)};
}

bool MarkdownStreamingView::event(QEvent* event) {
    if (event->type() == QEvent::LayoutRequest) {
        // A block's height changed after its update, when a layout it prepared arrived: the blocks below it move
        // and the view's own height follows.
        arrange();
        updateGeometry();
        return true;
    }
    return QWidget::event(event);
}

void MarkdownStreamingView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrange();
}

void MarkdownStreamingView::arrange() {
    const int width = this->width();
    if (width <= 0) {
        return;
    }
    if (complete_) {
        complete_->setGeometry(0, 0, width, state_.isFoldedIn() ? complete_->heightForWidth(width) : 0);
    }
    double y = 0;
    const auto place = [&](const Block& block) {
        // Given the width all the same: its layout is made for it.
        if (!draws(*block.view)) {
            block.view->setGeometry(0, ceiling(y), width, 0);
            return;
        }
        y += block.gap;
        const int height = block.view->heightForWidth(width);
        block.view->setGeometry(0, ceiling(y), width, height);
        y += height;
    };
    for (const auto& block : segments_) {
        place(block);
    }
    if (tail_.view) {
        place(tail_);
    }
}

} // namespace RuvoDesignKit
