/*
 * Keeps one inner markdown view for the current value, either a streaming view or a content view,
 * and wraps it in a scroll area when the layout is scrollable. The constructor and any change of
 * layout or streaming kind go through rebuild(), while other changes reach the existing inner view
 * through updateInner(). The state queries and hold() go to whichever inner pointer is set, so
 * rebuild() has to leave exactly one non-null. Both inner views report back through shown().
 */
#include <RuvoDesignKit/Markdown/Widgets/MarkdownView.hpp>

#include <RuvoDesignKit/Markdown/MarkdownContentViewState.hpp>
#include <RuvoDesignKit/Markdown/MarkdownLayoutCoordinator.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownStreamingView.hpp>

#include <QMetaObject>
#include <QScrollArea>
#include <QVBoxLayout>

namespace RuvoDesignKit {

MarkdownView::MarkdownView(Value value, QWidget* parent, MarkdownContentViewDependencies dependencies)
    : QWidget(parent), value_(std::move(value)), dependencies_(std::move(dependencies)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    rebuild();
}

MarkdownContentViewConfiguration MarkdownView::contentConfiguration() {
    return {.content = value_.content,
            .style = value_.style,
            .fillsWidth = value_.fillsWidth,
            .synchronousLimit = 4000,
            .cachesLayouts = true,
            .onSelection = value_.onSelection,
            // Later, outside the update that may be telling it.
            .onRendered = [this] {
                // Using `this` as the context object drops the queued call if the view is
                // destroyed before the event loop gets to it.
                QMetaObject::invokeMethod(
                    this, [this] { shown(); }, Qt::QueuedConnection);
            }};
}

bool MarkdownView::showsCurrentText() const {
    return streamingView_ ? streamingView_->showsCurrentText() : contentView_->state().isCurrent();
}

bool MarkdownView::showsText() const {
    return streamingView_ ? streamingView_->showsText() : contentView_->state().displayed() != nullptr;
}

void MarkdownView::hold() {
    if (streamingView_) {
        streamingView_->hold();
    } else {
        contentView_->coordinator().holdInstalledLayout();
    }
}

void MarkdownView::shown() const {
    if (onShown_) {
        // The call runs on a local copy, since the callback may destroy this view or set another
        // callback, and either would destroy the function while it runs.
        const auto onShown = onShown_;
        onShown();
    }
}

void MarkdownView::setValue(Value value) {
    // Compared before the move below overwrites the old value. A change from streaming to finished
    // rebuilds, for instance, while new text in the same stream only updates.
    const bool sameBranches =
        value.layout == value_.layout && value.rendering.isStreaming() == value_.rendering.isStreaming();
    value_ = std::move(value);
    if (sameBranches) {
        updateInner();
    } else {
        rebuild();
    }
}

void MarkdownView::rebuild() {
    // Deleting the outer widget also deletes an inner view held by the scroll area and takes it
    // out of the layout. The inner pointers then dangle, so all of them are cleared before one is
    // set again. On the first call this deletes null, which does nothing.
    delete outer_;
    outer_ = nullptr;
    scrollArea_ = nullptr;
    contentView_ = nullptr;
    streamingView_ = nullptr;

    QWidget* inner = nullptr;
    if (value_.rendering.isStreaming()) {
        streamingView_ = new MarkdownStreamingView(value_.content, value_.style, value_.rendering.isActive(),
                                                   value_.onSelection, nullptr, dependencies_, value_.showsStartFirst);
        streamingView_->setOnShown([this] { shown(); });
        inner = streamingView_;
    } else {
        contentView_ = new MarkdownContentView(contentConfiguration(), nullptr, dependencies_);
        inner = contentView_;
    }
    if (value_.layout == MarkdownLayout::scrollable) {
        scrollArea_ = new QScrollArea;
        scrollArea_->setFocusPolicy(Qt::NoFocus); // the text takes the focus, never its frame
        scrollArea_->setFrameShape(QFrame::NoFrame);
        scrollArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scrollArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        scrollArea_->setWidgetResizable(true);
        scrollArea_->setWidget(inner);
        outer_ = scrollArea_;
    } else {
        outer_ = inner;
    }
    layout()->addWidget(outer_);
}

void MarkdownView::updateInner() {
    if (streamingView_) {
        // showsStartFirst is not passed on here; it is read only when rebuild() makes the
        // streaming view.
        streamingView_->setValue(value_.content, value_.style, value_.rendering.isActive(), value_.onSelection);
    } else if (contentView_) {
        contentView_->setConfiguration(contentConfiguration());
    }
}

} // namespace RuvoDesignKit
