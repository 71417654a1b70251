/*
 * Shows the feedback form as a card with a title, a block of suggestion chips and optional text
 * row, and a close button laid over the corner. Input goes to the view model through weakly held
 * handlers, and changes come back through the observer, which runs `refresh`. That updates text,
 * focus and visibility, fades the contents when the submitted state flips, and ends in `relayout`,
 * which places everything by hand. `shownSubmitted_` and `shownText_` hold what was last shown, so
 * that a real change can be told from a repeated call.
 */
#include <RuvoComponents/Feedback/Widgets/FeedbackFormView.hpp>

#include <RuvoDesignKit/Buttons/Widgets/ButtonWidgets.hpp>
#include <RuvoDesignKit/Controls/Widgets/FocusStop.hpp>
#include <RuvoDesignKit/Input/Widgets/QueryInput.hpp>
#include <RuvoDesignKit/Materials/Widgets/SurfaceFrame.hpp>
#include <RuvoDesignKit/Materials/Widgets/ViewHelperWidgets.hpp>
#include <RuvoDesignKit/Tokens/AppColor.hpp>
#include <RuvoDesignKit/Tokens/RuvoAXID.hpp>
#include <RuvoDesignKit/Tokens/RuvoDesignKitStrings.hpp>
#include <RuvoDesignKit/Tokens/Typography.hpp>
#include <RuvoDesignKit/Widgets/Tokens/QtConversions.hpp>

#include <RuvoUIExtensions/Widgets/Geometry/TextWidth.hpp>
#include <RuvoUIExtensions/Widgets/Layout/FlowQtLayout.hpp>

#include <Platform/Views/Animation.hpp>
#include <Platform/Views/Widgets/Accessibility.hpp>
#include <Platform/Views/Widgets/ObserveChanges.hpp>

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

namespace RuvoComponents {

using RuvoDesignKit::InputButton;
using RuvoDesignKit::InputButtonSize;
using RuvoDesignKit::SFSymbol;
using RuvoDesignKit::Typography;
namespace Strings = RuvoDesignKit::RuvoDesignKitStrings::Feedback;

namespace {

constexpr int cardPadding = 20;
constexpr int editingExtraPadding = 10;
constexpr int chipsPadding = 20;
constexpr double cardCornerRadius = 22;
constexpr double rowCornerRadius = 17;
constexpr int closePadding = 10;
constexpr int sendSide = 28;
/// When the contents come back after fading out around a change of the submitted state.
constexpr int fadeBackMilliseconds = 250;

} // namespace

/// A focus-request sequence that never yields: the form never moves the focus itself. Its end, when the view goes,
/// lets the editor's focus task finish.
struct FeedbackFormView::Focus {
    RuvoDesignKit::NSTextEditor::FocusRequests::Parts parts = RuvoDesignKit::NSTextEditor::FocusRequests::makeStream();
    ~Focus() { parts.continuation.finish(); }
};

FeedbackFormView::SuggestionView::SuggestionView(const std::string& title, std::function<void()> onSelect,
                                                 QWidget* parent)
    : QAbstractButton(parent) {
    setText(QString::fromStdString(title));
    setFont(RuvoDesignKit::toQFont(Typography::mediumButton()));
    // Asks Qt for the hover events that `event` turns into the hovered style.
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    RuvoDesignKit::makeFocusStop(*this, RuvoDesignKit::FocusRing::capsule);
    // Fixed both ways, so that the flow layout wraps whole chips and does not stretch or squeeze
    // them.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, [onSelect = std::move(onSelect)] {
        if (onSelect) {
            onSelect();
        }
    });
}

QSize FeedbackFormView::SuggestionView::sizeHint() const {
    const QFontMetrics metrics(font());
    // Rounded up so that a fractional width does not cut the last letter: a text 80.2 wide counts
    // as 81, which makes the chip 93 wide.
    const int width = int(std::ceil(RuvoUIExtensions::calculateWidth(text().toStdString(), font())));
    // 6 left and right, 8 above and below.
    return {width + 12, metrics.height() + 16};
}

bool FeedbackFormView::SuggestionView::event(QEvent* event) {
    // An enter may arrive in both forms; setting the same state twice does no harm. The event
    // still goes on to the button class below, which needs it for its own handling.
    if (event->type() == QEvent::Enter || event->type() == QEvent::HoverEnter) {
        style_.setHovered(true);
        update();
    } else if (event->type() == QEvent::Leave || event->type() == QEvent::HoverLeave) {
        style_.setHovered(false);
        update();
    }
    return QAbstractButton::event(event);
}

void FeedbackFormView::SuggestionView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    style_.paintBackground(painter, QRectF(rect()), *this);
    painter.setFont(font());
    painter.setPen(RuvoDesignKit::toQColor(RuvoDesignKit::AppColor::Text::primary(), *this));
    // These insets are the same 6 and 8 that `sizeHint` adds up to 12 and 16; change them
    // together, or the text loses its room.
    painter.drawText(rect().adjusted(6, 8, -6, -8), Qt::AlignCenter | Qt::TextSingleLine, text());
}

FeedbackFormView::FeedbackFormView(std::shared_ptr<FeedbackFormViewModel> viewModel, QWidget* parent)
    : QWidget(parent), viewModel_(std::move(viewModel)) {
    Platform::Views::setAccessibilityIdentifier(
        *this, QString::fromStdString(std::string(RuvoDesignKit::RuvoAXID::FeedbackForm::view)));
    content_ = new QWidget;
    card_ = new RuvoDesignKit::SurfaceFrame(content_, this);
    card_->setBackgroundStyle(RuvoDesignKit::BackgroundMaterialType::card, cardCornerRadius, std::nullopt, false,
                              false);

    // No layout manages the stack, the title or the block; `relayout` gives each its geometry, so
    // a widget added here has to be placed there too.
    stack_ = new QWidget(content_);
    title_ = new QLabel(stack_);
    title_->setFont(RuvoDesignKit::toQFont(Typography::body1()));
    title_->setWordWrap(true);
    RuvoDesignKit::foregroundStyle(*title_, RuvoDesignKit::AppColor::Text::primary());
    // The first stop: the focus a vote hands the form lands on its question, and a reason's on its thanks, so that a
    // reader hears each as it comes.
    RuvoDesignKit::makeFocusStop(*title_, 4);

    block_ = new QWidget(stack_);
    auto* blockLayout = new QVBoxLayout(block_);
    blockLayout->setContentsMargins(0, 0, 0, 0);
    blockLayout->setSpacing(0);
    auto* chips = new QWidget;
    auto* flow = new RuvoUIExtensions::FlowQtLayout(chips, 5);
    // The space below the chips is there only to part them from the text row. Without that row the
    // card's own padding ends the block.
    flow->setContentsMargins(0, chipsPadding, 0, viewModel_->showsTextInput() ? chipsPadding : 0);
    // The handlers hold the model weakly; it is the view's own member that keeps it alive.
    const std::weak_ptr<FeedbackFormViewModel> weak = viewModel_;
    for (const auto& suggestion : viewModel_->suggestions()) {
        // The suggestion is captured by value, as a click comes long after the loop's reference
        // has ended.
        auto* chip = new SuggestionView(suggestion.title, [weak, suggestion] {
            if (auto model = weak.lock()) {
                model->submitSuggestion(suggestion);
            }
        });
        Platform::Views::setAccessibilityIdentifier(
            *chip, QString::fromStdString(suggestion.accessibilityIdentifier.value_or(std::string())));
        flow->addWidget(chip);
        chips_.push_back(chip);
    }
    blockLayout->addWidget(chips);

    if (viewModel_->showsTextInput()) {
        // Made before the editor, which is handed its stream. Without a text row `focus_`,
        // `input_` and `send_` stay unset, so later code has to test for them.
        focus_ = std::make_unique<Focus>();
        auto* row = new QWidget;
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(12, 12, 12, 12);
        rowLayout->setSpacing(12);
        // One handler, given to both the editor and the send button, so that the two ways of
        // sending cannot drift apart.
        auto submit = [weak] {
            if (auto model = weak.lock()) {
                model->submitText();
            }
        };
        input_ = new RuvoDesignKit::QueryInput(
            Platform::Views::Binding<std::string>(
                [weak] {
                    auto model = weak.lock();
                    return model ? model->feedbackText() : std::string();
                },
                [this, weak](std::string text) {
                    // Recorded before the model is written: the change that follows then finds
                    // equal texts in `refresh`, which leaves the editor being typed in alone.
                    shownText_ = text;
                    if (auto model = weak.lock()) {
                        model->setFeedbackText(std::move(text));
                    }
                    // Only an empty text disables sending; a single space is enough to enable it.
                    send_->setEnabled(!shownText_.empty());
                }),
            "feedback-input", "", Strings::Input::placeholder(), std::nullopt, focus_->parts.stream,
            [] { return true; }, {}, {}, {}, submit);
        input_->setContentsMargins(0, 3, 0, 3);
        {
            // The editor paints no background of its own, so that the recessed well behind it
            // shows through.
            QPalette clear = input_->palette();
            clear.setColor(QPalette::Base, Qt::transparent);
            clear.setColor(QPalette::Window, Qt::transparent);
            clear.setColor(QPalette::Button, Qt::transparent);
            input_->setPalette(clear);
        }
        // The editor and the button share a bottom edge, so the button stays by the last line when
        // the text grows to several.
        rowLayout->addWidget(input_, 1, Qt::AlignBottom);
        send_ = new InputButton(SFSymbol::arrowUpCircleFill, InputButtonSize::large, submit);
        send_->setFixedSize(sendSide, sendSide);
        rowLayout->addWidget(send_, 0, Qt::AlignBottom);
        auto* well = new RuvoDesignKit::SurfaceFrame(row);
        // Near its laid-out size before the style paints the well's inner shadows, not at a new widget's default.
        well->resize(contentWidth, row->sizeHint().height());
        well->setBackgroundStyle(RuvoDesignKit::BackgroundMaterialType::recessed, rowCornerRadius, std::nullopt, false,
                                 false);
        // Keeps the well at the height its contents ask for; spare height in the block does not
        // stretch it.
        well->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        blockLayout->addWidget(well);
    }

    // A child of the view and not of the card, so that `resizeEvent` can pin it to the corner
    // whatever the card's contents do.
    close_ = new InputButton(SFSymbol::xmarkFill, InputButtonSize::medium, [weak] {
        if (auto model = weak.lock()) {
            // Passes true, as here the user closes the form by its own button; the vote handlers
            // of `ReplyFeedbackViewModel` pass false.
            model->close(true);
        }
    });
    close_->setParent(this);
    RuvoDesignKit::makeFocusStop(*close_, RuvoDesignKit::FocusRing::capsule);
    // The button shows only a symbol, so a screen reader needs this name.
    close_->setAccessibleName(QString::fromStdString(Strings::CloseButton::tooltip()));
    Platform::Views::setAccessibilityIdentifier(
        *close_, QString::fromStdString(std::string(RuvoDesignKit::RuvoAXID::FeedbackForm::close)));

    // Set before the first `refresh`, which then sees no change: a form that opens already
    // submitted appears at its final size, without a fade or a move of the focus.
    shownSubmitted_ = viewModel_->isFeedbackSubmitted();
    shownText_ = viewModel_->feedbackText();
    refresh();
    observe();
}

FeedbackFormView::~FeedbackFormView() = default;

void FeedbackFormView::observe() {
    // The first function reads each model value that `refresh` depends on. A new value shown by
    // the view has to be read here as well, or its changes go unnoticed.
    Platform::Views::observeChanges(
        *this,
        [this] {
            (void)viewModel_->formTitle();
            (void)viewModel_->isFeedbackSubmitted();
            (void)viewModel_->feedbackText();
        },
        [this] { refresh(); });
}

void FeedbackFormView::refresh() {
    const bool submitted = viewModel_->isFeedbackSubmitted();
    // A reason chosen by key leaves the focus on a control about to hide: the thanks takes it.
    const bool movesToThanks = submitted && !shownSubmitted_ && RuvoDesignKit::holdsWindowFocus(*this);
    title_->setText(QString::fromStdString(viewModel_->formTitle()));
    if (movesToThanks) {
        // After the new title is set, so that a reader speaks the thanks, and before the block
        // hides, because Qt moves the focus on by itself when the focused widget is hidden. For
        // the same reason `movesToThanks` is worked out first.
        RuvoDesignKit::handFocusTo(*title_);
    }
    block_->setVisible(!submitted);
    close_->setVisible(!submitted);
    if (input_) {
        const std::string text = viewModel_->feedbackText();
        // The texts differ only when the model's text changed by a way other than typing; the
        // editor then has to be told to read its binding again.
        if (text != shownText_) {
            shownText_ = text;
            input_->textChanged();
        }
        send_->setEnabled(!shownText_.empty());
    }
    const bool submittedChanged = submitted != shownSubmitted_;
    if (submittedChanged) {
        shownSubmitted_ = submitted;
        fadeContents();
    }
    // Runs on every refresh, since a new title or another line of text changes the heights even
    // when the submitted state stays.
    relayout(submittedChanged);
}

int FeedbackFormView::currentContentWidth() const {
    if (!viewModel_->isFeedbackSubmitted()) {
        return contentWidth;
    }
    const double titleWidth =
        RuvoUIExtensions::calculateWidth(viewModel_->formTitle(), RuvoDesignKit::toQFont(Typography::nsBody1()));
    // Once submitted, the card shrinks to its text: a title 130.4 wide gives 131, as long as that
    // is below `contentWidth`. A longer one is capped there and wraps.
    return std::min(contentWidth, int(std::ceil(titleWidth)));
}

void FeedbackFormView::relayout(bool animated) {
    const bool submitted = viewModel_->isFeedbackSubmitted();
    // Settled first, because the title and the chips both wrap and their heights follow from it.
    const int width = currentContentWidth();
    const int titleHeight = title_->heightForWidth(width);
    const int blockHeight = submitted ? 0 : block_->layout()->totalHeightForWidth(width);
    // The frame takes the suggestions block's height alone (the title's once submitted); the stack sits centred
    // in it and reaches into the padding.
    const int frameHeight = submitted ? titleHeight : blockHeight;
    const int verticalPadding = cardPadding + (submitted ? 0 : editingExtraPadding);
    const int stackHeight = titleHeight + blockHeight;
    content_->setFixedSize(width + 2 * cardPadding, frameHeight + 2 * verticalPadding);
    // With a title 20 high and a block of 100, the padding is 30 and the stack 120, so it starts
    // at 30 + (100 - 120) / 2 = 20, ten into the padding, in contents 160 high. Once submitted,
    // frame and stack are equal and it starts at the plain padding of 20.
    stack_->setGeometry(cardPadding, verticalPadding + (frameHeight - stackHeight) / 2, width, stackHeight);
    title_->setGeometry(0, 0, width, titleHeight);
    block_->setGeometry(0, titleHeight, width, blockHeight);
    // Read only after `content_` has its new fixed size, since the card wraps it.
    const QSize target = card_->sizeHint();
    // A change of the submitted state moves the card's edges; any other change (a new title, a wrapped row)
    // lands at once, or joins a move already running.
    if ((animated && isVisible()) || driver_.running(QStringLiteral("cardSize"))) {
        // Starts from the present size, so a move given a new target goes on from where the card
        // stands. While one runs, setting the size directly would be undone by its next step. A
        // hidden form skips the animation.
        driver_.animate(QStringLiteral("cardSize"), size(), target, Platform::Views::Animation::easeInOut(0.35),
                        [this](const QVariant& value) { setFixedSize(value.toSize()); });
    } else {
        setFixedSize(target);
    }
}

void FeedbackFormView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Runs for each step of the size animation too, which is how the card and the close button
    // follow the view's edges.
    card_->setGeometry(rect());
    const QSize closeSize = close_->sizeHint();
    // In a view 300 wide, a button 20 wide sits at 300 - 10 - 20 = 270.
    close_->setGeometry(width() - closePadding - closeSize.width(), closePadding, closeSize.width(),
                        closeSize.height());
    // The card is a sibling that fills the whole view, so the button has to lie above it to be
    // seen and clicked.
    close_->raise();
}

QVariantAnimation* FeedbackFormView::geometryAnimation() const {
    return driver_.running(QStringLiteral("cardSize"));
}

void FeedbackFormView::fadeContents() {
    const auto animation = Platform::Views::Animation::defaultAnimation();
    // Starts from the current opacity, so a second change during a fade does not jump.
    driver_.animate("contentOpacity", contentOpacity_, 0, animation,
                    [this](const QVariant& value) { setContentOpacity(value.toDouble()); });
    QPointer<FeedbackFormView> self(this);
    // The return starts after a fixed delay, whether or not the fade out has ended, from whatever
    // opacity has been reached by then. It uses the same key, so both directions drive one value.
    QTimer::singleShot(fadeBackMilliseconds, this, [self, animation] {
        if (self) {
            self->driver_.animate("contentOpacity", self->contentOpacity_, 1, animation, [self](const QVariant& value) {
                if (self) {
                    self->setContentOpacity(value.toDouble());
                }
            });
        }
    });
}

void FeedbackFormView::setContentOpacity(double opacity) {
    contentOpacity_ = opacity;
    // The effect only while faded, so that the title's blend draws plainly at rest.
    if (opacity < 1) {
        auto* effect = dynamic_cast<QGraphicsOpacityEffect*>(stack_->graphicsEffect());
        if (!effect) {
            // Created at the first step below full opacity and reused for the following ones. The
            // stack owns it.
            effect = new QGraphicsOpacityEffect(stack_);
            stack_->setGraphicsEffect(effect);
        }
        effect->setOpacity(opacity);
    } else if (stack_->graphicsEffect()) {
        // Qt deletes the effect when it is replaced, so no pointer to it may be kept; the next
        // fade makes a new one.
        stack_->setGraphicsEffect(nullptr);
    }
}

} // namespace RuvoComponents
