#include <RuvoComponents/Transcript/Widgets/RuvoTextMessageView.hpp>

#include <RuvoComponents/Feedback/Widgets/FeedbackFormView.hpp>
#include <RuvoComponents/Transcript/RuvoTextMessageViewModel.hpp>
#include <RuvoComponents/Transcript/Widgets/ElementAccessibility.hpp>
#include <RuvoComponents/Transcript/Widgets/RuvoMessageActionBarView.hpp>
#include <RuvoComponents/Transcript/Widgets/StreamingTypewriterView.hpp>

#include <RuvoDesignKit/Controls/Widgets/FocusStop.hpp>
#include <RuvoDesignKit/Markdown/MarkdownReadingText.hpp>
#include <RuvoDesignKit/Markdown/MarkdownShownPart.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownView.hpp>
#include <RuvoDesignKit/Materials/Widgets/SurfaceFrame.hpp>
#include <RuvoDesignKit/Tokens/RuvoAXID.hpp>
#include <RuvoDesignKit/Windows/DynamicWindowContentCalculator.hpp>
#include <RuvoDesignKit/Windows/Widgets/ScrollWrappedContent.hpp>
#include <RuvoDesignKit/Windows/Widgets/WindowFormWidgets.hpp>

#include <RuvoUIExtensions/Typewriter/StreamingTypewriter.hpp>

#include <Platform/Views/BuiltInEnvironment.hpp>
#include <Platform/Views/Widgets/Accessibility.hpp>
#include <Platform/Views/Widgets/ObserveChanges.hpp>
#include <Platform/Views/Widgets/WidgetEnvironment.hpp>

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>
#include <utility>

namespace RuvoComponents {

namespace {

constexpr int feedbackFormGap = 10;

/// Lays one child at the given paddings. A negative bottom padding would let the text run under the bar; Qt clips
/// children to their parent, so it is kept at zero here and the scroll container's gap does the spacing.
QWidget* padded(QWidget* child, int side, int top, int bottom) {
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(side, top, side, std::max(bottom, 0));
    layout->setSpacing(0);
    layout->addWidget(child);
    return holder;
}

/// The view's column, aligned to its leading and top edges: it is as wide as its widest part asks, and each part takes
/// that width up to its own maximum. Its height is measured at those widths, not at the wider one a parent offers: the
/// toolkit would measure the wrapped text at the offered width and give the bubble too few lines.
class MessageColumn final : public QVBoxLayout {
public:
    using QVBoxLayout::QVBoxLayout;

    /// As wide as the parts are at their natural width, and as tall as they are at the width the column was last
    /// given, no wider than that natural width; while the column is placed, no wider than its room either. The
    /// toolkit places an aligned layout at the height of this hint, measured at the hint's width: at the natural width
    /// a wrapping text would get the lines of a wider column and lose the rest. Nor are the parts asked for their
    /// height at a width they do not have, which a text would take for its new width.
    [[nodiscard]] QSize sizeHint() const override {
        const QSize natural = QVBoxLayout::sizeHint();
        const int width = givenWidth_ ? std::min(natural.width(), *givenWidth_) : natural.width();
        return {isPlacing_ ? width : natural.width(), heightForWidth(width)};
    }

    void setGeometry(const QRect& rect) override {
        givenWidth_ = rect.width();
        isPlacing_ = true;
        QVBoxLayout::setGeometry(rect);
        isPlacing_ = false;
    }

    /// `width` and the height include the column's margins, as the toolkit's own.
    [[nodiscard]] int heightForWidth(int width) const override {
        const QMargins margins = contentsMargins();
        const int sides = margins.left() + margins.right();
        const int column = std::min(width, QVBoxLayout::sizeHint().width()) - sides;
        int height = 0;
        int parts = 0;
        for (int index = 0; index < count(); ++index) {
            const QLayoutItem* part = itemAt(index);
            if (part->isEmpty()) {
                continue;
            }
            const int partWidth = std::min(column, part->maximumSize().width());
            height += part->hasHeightForWidth() ? part->heightForWidth(partWidth) : part->sizeHint().height();
            ++parts;
        }
        return height + spacing() * std::max(0, parts - 1) + margins.top() + margins.bottom();
    }

private:
    std::optional<int> givenWidth_;
    bool isPlacing_ = false;
};

/// Brings the sizes from `from` up to `top` in step with `from`'s content now. Each level follows a size change a pass
/// of the event loop after the one below it, and a frame in between draws a text's new layout in its old range: a
/// settled reply at its estimated height, scrolled to that height's end, past the end of its text or short of it.
void layOutUpTo(QWidget& from, const QWidget& top) {
    for (QWidget* part = &from; part && part != &top; part = part->parentWidget()) {
        if (QLayout* layout = part->layout()) {
            layout->activate();
        } else if (qobject_cast<QAbstractScrollArea*>(part)) {
            // A scroll area follows its content's size, and sets its range, on a layout request.
            QEvent request(QEvent::LayoutRequest);
            QCoreApplication::sendEvent(part, &request);
        }
    }
}

} // namespace

/// What decides the widget tree; a change of any of it builds the tree again.
struct RuvoTextMessageView::Shape {
    RuvoDesignKit::WindowForm form = RuvoDesignKit::WindowForm::companion();
    std::optional<bool> actionBarFeedback;
    std::shared_ptr<ReplyFeedbackViewModel> feedback;
    bool showsForm = false;
    std::string settledText;
    double maxHeight = 0;

    friend bool operator==(const Shape&, const Shape&) = default;
};

RuvoTextMessageView::RuvoTextMessageView(std::shared_ptr<RuvoTextMessageViewModel> viewModel,
                                         RuvoTextMessageViewOptions options, QWidget* parent)
    : QWidget(parent), viewModel_(std::move(viewModel)), options_(std::move(options)) {
    auto* column = new MessageColumn(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    refresh();
    // Tracks what the tree is made from; the tree itself is built outside the tracking.
    Platform::Views::observeChanges(
        *this, [this] { (void)currentShape(); }, [this] { refresh(); });
}

RuvoTextMessageView::~RuvoTextMessageView() = default;

double RuvoTextMessageView::maxBubbleHeight() const {
    return RuvoDesignKit::maxCollapsedMessageHeight(Platform::Views::environment(*this));
}

bool RuvoTextMessageView::event(QEvent* event) {
    if (event->type() == Platform::Views::EnvironmentChange::eventType()) {
        refresh();
        // The new environment may bring inputs the tracking never read: the votes' form once votes are offered,
        // the calculator's limit once one is placed above.
        Platform::Views::trackChangesAgain(*this);
    }
    return QWidget::event(event);
}

RuvoTextMessageView::Shape RuvoTextMessageView::currentShape() {
    Shape shape;
    const auto environment = Platform::Views::environment(*this);
    shape.form = RuvoDesignKit::windowForm(*this);
    shape.feedback = viewModel_->feedback().get();
    shape.actionBarFeedback = RuvoComponents::actionBarFeedback(
        viewModel_->isSettled(), showsReplyFeedback(environment), shape.feedback != nullptr, shape.form);
    // Reading the form makes it: only when votes are offered.
    shape.showsForm = shape.actionBarFeedback == true && shape.feedback && shape.feedback->form().isShown();
    shape.settledText = viewModel_->settledText().get();
    shape.maxHeight = RuvoDesignKit::maxCollapsedMessageHeight(environment);
    (void)viewModel_->isFinished().get();
    return shape;
}

void RuvoTextMessageView::refresh() {
    if (isRebuilding_) {
        return; // the environment changes that building the tree causes
    }
    Shape shape = currentShape();
    hasStreamed_ = hasStreamed_ || !viewModel_->isFinished().get();
    if (!shape_ || !(*shape_ == shape)) {
        // A key that pressed a vote or the copy control keeps the focus on it in the new tree; a vote that opened
        // the reason form hands it to the form.
        const bool opensForm = shape.showsForm && (!shape_ || !shape_->showsForm);
        // A reply the reader saw whole keeps its last line in sight when a lower limit (a shorter window) caps it.
        const bool keepsEnd = shape_ && shape.maxHeight < shape_->maxHeight && scroll_ && scroll_->isVisible() &&
                              !viewModel_->isExpandable().get();
        const RuvoDesignKit::FocusKeeper focus(*this);
        shape_ = std::make_unique<Shape>(std::move(shape));
        isRebuilding_ = true;
        rebuild(*shape_, keepsEnd);
        isRebuilding_ = false;
        focus.restoreLater(opensForm ? feedbackForm_ : nullptr);
    }
    if (bubble_) {
        setElementTraits(*bubble_, {QAccessible::StaticText, {}, false, !viewModel_->isFinished().get()});
    }
}

void RuvoTextMessageView::rebuild(const Shape& shape, bool keepsEnd) {
    auto* column = static_cast<QVBoxLayout*>(layout());
    // The reader's place in the bubble this tree replaces: a vote, the settled text or a new limit keeps it.
    std::optional<RuvoDesignKit::ScrollPlace> place;
    if (scroll_) {
        place = keepsEnd ? RuvoDesignKit::ScrollPlace{0, true} : scroll_->place();
        scroll_ = nullptr;
    }
    // What is on screen stays there until its successor shows its text: a long reply's whole text takes seconds to
    // lay out, and a new bubble shows nothing meanwhile.
    QWidget* kept = outgoing_;
    // A bubble that draws nothing yet is no better than its successor. One that draws any of its text is kept, if a
    // layout of an earlier text (a long streamed table's live tail lags behind the stream) or with a block still on
    // the layout thread: dropped, it left the successor's action row alone in the column while the whole was laid out.
    if (!kept && bubble_ && bubble_->isVisible() && text_ && !text_->shownText().empty() &&
        text_->markdownView().showsText()) {
        kept = bubble_;
        text_->hold();
    }
    while (QLayoutItem* item = column->takeAt(0)) {
        if (QWidget* part = item->widget(); part && part != kept) {
            Platform::Views::announceRemoved(*part);
            delete part;
        }
        delete item;
    }
    if (outgoing_) {
        delete bubble_; // a successor never shown
    }
    outgoing_ = nullptr;
    bubble_ = nullptr;
    actionBar_ = nullptr;
    feedbackForm_ = nullptr;

    const bool classic = shape.form.isClassic();
    const TextMessageLayout metrics(shape.form, shape.actionBarFeedback.has_value());
    // Only a reply read back shows its first part while its whole is laid out. Once a reply streamed here, its next
    // bubbles wait for their whole text: a first part would replace a streamed table, scrolled to its end, with its
    // first rows, and jump to the end again when the whole is in.
    text_ = new StreamingTypewriterView(viewModel_->streamingTypewriter(), shape.settledText, *metrics.style, nullptr,
                                        options_.markdown, !hasStreamed_);
    auto* textContent =
        padded(text_, int(metrics.textPadding), int(metrics.textPadding), int(metrics.textBottomPadding));

    QWidget* barContent = nullptr;
    if (shape.actionBarFeedback) {
        actionBar_ = new RuvoMessageActionBarView(QString::fromStdString(shape.settledText),
                                                  *shape.actionBarFeedback ? shape.feedback : nullptr,
                                                  metrics.actionBarIsLeading, options_.copyTiming);
        barContent = padded(actionBar_, int(metrics.actionBarSidePadding), 0, int(metrics.actionBarBottomPadding));
    }
    auto* scroll = new RuvoDesignKit::ScrollWrappedContent(shape.maxHeight, viewModel_->isExpandableBinding(),
                                                           textContent, barContent);
    // A capped reply shows its newest lines as they stream in, and the failure a turn appends to it while the reader
    // stays at its end; a finished one opens at its top.
    scroll->setFollowsEnd(!viewModel_->isFinished().get());
    if (place) {
        scroll->restorePlace(*place);
    }
    scroll_ = scroll;
    if (metrics.backgroundCornerRadius) {
        auto* frame = new RuvoDesignKit::SurfaceFrame(scroll);
        frame->setBackgroundStyle(RuvoDesignKit::BackgroundMaterialType::ruvoMessage, *metrics.backgroundCornerRadius,
                                  std::nullopt, false, false);
        bubble_ = frame;
    } else {
        bubble_ = new QWidget;
        auto* holder = new QVBoxLayout(bubble_);
        holder->setContentsMargins(0, 0, 0, 0);
        holder->addWidget(scroll);
    }
    setElementTraits(*bubble_, {QAccessible::StaticText, {}, false, !viewModel_->isFinished().get()});
    const auto identifier = RuvoDesignKit::RuvoAXID::Chat::assistantMessage;
    Platform::Views::setAccessibilityIdentifier(*bubble_,
                                                QString::fromUtf8(identifier.data(), qsizetype(identifier.size())));
    // Read as drawn, without the markdown's marks; the copy control copies the source.
    if (!readName_ || readName_->text != shape.settledText || readName_->style != metrics.style->layoutIdentity()) {
        readName_ =
            ReadName{shape.settledText, metrics.style->layoutIdentity(),
                     QString::fromStdString(RuvoDesignKit::markdownReadingText(
                         RuvoDesignKit::markdownShownPart(shape.settledText, RuvoDesignKit::markdownReadLengthLimit),
                         *metrics.style))};
    }
    bubble_->setAccessibleName(readName_->name);
    // A settled reply with no action bar (a turn's text before its card) is still reached by the keys: its bubble is
    // the stop, where the other replies' copy control is.
    if (!shape.actionBarFeedback && !shape.settledText.empty()) {
        RuvoDesignKit::makeFocusStop(*bubble_, metrics.backgroundCornerRadius.value_or(4));
    }
    // Asked once the text is laid out; a later tree's text asks in vain.
    text_->markdownView().setOnShown([this, text = text_] {
        if (outgoing_ && text == text_) {
            showSuccessor();
        }
    });
    if (kept) {
        outgoing_ = kept;
        column->addWidget(outgoing_);
        bubble_->setParent(this);
        bubble_->show();
        placeSuccessor(); // a short text is laid out here, at once
        if (text_->markdownView().showsCurrentText()) {
            showSuccessor();
        }
    } else {
        column->addWidget(bubble_);
        Platform::Views::announceAdded(*bubble_);
    }

    if (shape.showsForm) {
        feedbackForm_ = padded(new FeedbackFormView(shape.feedback->sharedForm()), 0, feedbackFormGap, 0);
        column->addWidget(feedbackForm_);
        Platform::Views::announceAdded(*feedbackForm_);
    }

    // The width limits hold the bubble; the reason form keeps the width its chips and close button need.
    bubble_->setMinimumWidth(int(metrics.minWidth));
    bubble_->setMaximumWidth(int(metrics.maxWidth));
    if (classic && Platform::Views::environment(*this).get(Platform::Views::BuiltInEnvironment::colorScheme) !=
                       Platform::Views::ColorScheme::dark) {
        Platform::Views::setEnvironmentValue(*this, Platform::Views::BuiltInEnvironment::colorScheme,
                                             Platform::Views::ColorScheme::dark);
    }
}

void RuvoTextMessageView::placeSuccessor() {
    const QRect place = outgoing_->geometry();
    const int width = std::clamp(place.width(), bubble_->minimumWidth(), bubble_->maximumWidth());
    const int height = bubble_->hasHeightForWidth() ? bubble_->heightForWidth(width) : bubble_->sizeHint().height();
    // Above the view's top edge, where nothing of it is drawn: an effect that hid it would draw it all the same.
    bubble_->setGeometry(place.x(), -height - 1, width, height);
}

void RuvoTextMessageView::showSuccessor() {
    const RuvoDesignKit::FocusKeeper focus(*this);
    auto* column = static_cast<QVBoxLayout*>(layout());
    QWidget* outgoing = std::exchange(outgoing_, nullptr);
    const int index = std::max(column->indexOf(outgoing), 0);
    layOutUpTo(text_->markdownView(), *this);
    // In the kept one's place before that one goes, and laid out now: a paint before the layout's next pass would
    // find neither.
    bubble_->move(outgoing->pos());
    column->removeWidget(outgoing);
    Platform::Views::announceRemoved(*outgoing);
    outgoing->hide();
    outgoing->deleteLater(); // its text may be telling of a change now
    column->insertWidget(index, bubble_);
    column->activate();
    Platform::Views::announceAdded(*bubble_);
    focus.restoreLater();
}

void RuvoTextMessageView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (outgoing_) {
        placeSuccessor();
    }
}

} // namespace RuvoComponents
