#include <RuvoDesignKit/Input/Widgets/QueryInput.hpp>

#include <RuvoDesignKit/Controls/Widgets/KeyboardBadge.hpp>

#include <RuvoDesignKit/Input/Widgets/NSTextEditorView.hpp>
#include <RuvoDesignKit/Materials/Widgets/ViewHelperWidgets.hpp>
#include <RuvoDesignKit/Tokens/AppColor.hpp>
#include <RuvoDesignKit/Tokens/Typography.hpp>
#include <RuvoDesignKit/Widgets/Tokens/QtConversions.hpp>

#include <RuvoUIExtensions/Widgets/InputTracking/TrackAsInput.hpp>
#include <RuvoUIExtensions/Widgets/Layout/SizeReader.hpp>

#include <Platform/Views/Widgets/Accessibility.hpp>

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace RuvoDesignKit {

using Platform::Views::Binding;
using Platform::Views::Size;

namespace {

constexpr int topPadding = 1;
constexpr int badgeSpacing = 5;

/// Takes part in layout and measuring only: it draws nothing.
class MeasuringLabel final : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent*) override {}
};

/// Offers the editor's laid-out height at the viewport's width, so the field grows with its text until the owner's
/// layout stops it and the area scrolls.
class EditorScrollArea final : public QScrollArea {
public:
    explicit EditorScrollArea(QWidget* parent = nullptr) : QScrollArea(parent) {
        // The editor inside takes the focus; the frame around it is no stop of its own.
        setFocusPolicy(Qt::NoFocus);
    }

    [[nodiscard]] QSize sizeHint() const override {
        const QWidget* content = widget();
        if (!content) {
            return QScrollArea::sizeHint();
        }
        const int width = std::max(viewport()->width(), 1);
        return {content->sizeHint().width(), content->heightForWidth(width)};
    }
    [[nodiscard]] QSize minimumSizeHint() const override { return {0, 0}; }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QScrollArea::resizeEvent(event);
        if (event->size().width() != event->oldSize().width()) {
            // The layout keeps the height it was offered at the old width (none, before the first layout).
            updateGeometry();
        }
    }
};

ModifierFlags modifierFlags(Qt::KeyboardModifiers modifiers) {
    ModifierFlags flags;
    if (modifiers & Qt::ShiftModifier) {
        flags = flags | ModifierFlags{ModifierFlags::shift};
    }
    if (modifiers & Qt::ControlModifier) {
        flags = flags | ModifierFlags{ModifierFlags::command};
    }
    if (modifiers & Qt::MetaModifier) {
        flags = flags | ModifierFlags{ModifierFlags::control};
    }
    if (modifiers & Qt::AltModifier) {
        flags = flags | ModifierFlags{ModifierFlags::option};
    }
    return flags;
}

} // namespace

QueryInput::QueryInput(Binding<std::string> text, int textRevision, std::string inputID,
                       std::string inlineAutocompletionText, Binding<Size> querySize, std::string prompt,
                       std::optional<std::string> promptKeyHint, FocusRequests focus,
                       std::function<bool()> shouldHandleReturnKeyPress, FilesAction onFilePasted,
                       std::function<void()> onEmptyBackspace, std::function<void(std::size_t)> onSelectionChange,
                       QueryInputStyle style, std::optional<std::string> accessibilityIdentifier,
                       std::function<void()> submit, QWidget* parent)
    : QWidget(parent), text_(std::move(text)), inlineAutocompletionText_(std::move(inlineAutocompletionText)),
      querySize_(std::move(querySize)), prompt_(std::move(prompt)), promptKeyHint_(std::move(promptKeyHint)),
      submit_(std::move(submit)), textRevision_(textRevision),
      shouldHandleReturnKeyPress_(std::move(shouldHandleReturnKeyPress)), onFilePasted_(std::move(onFilePasted)),
      onEmptyBackspace_(std::move(onEmptyBackspace)), onSelectionChange_(std::move(onSelectionChange)),
      focus_(std::move(focus)), inputID_(std::move(inputID)), style_(std::move(style)),
      accessibilityIdentifier_(std::move(accessibilityIdentifier)) {
    setFont(toQFont(style_.promptFont));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, topPadding, 0, 0);
    layout->setSpacing(0);
    scrollArea_ = new EditorScrollArea(this);
    scrollArea_->setFrameShape(QFrame::NoFrame);
    scrollArea_->setWidgetResizable(true);
    scrollArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea_->viewport()->setAutoFillBackground(false);
    scrollArea_->setAutoFillBackground(false);
    layout->addWidget(scrollArea_);

    editor_ = std::make_unique<NSTextEditorHost>(makeEditor(), nullptr);
    scrollArea_->setWidget(&editor_->view());
    // `setWidget` turns the editor's background fill on; the field lies on its owner's surface.
    editor_->view().setAutoFillBackground(false);
    // A query is one paragraph typed for sending: Tab moves on to the next control as everywhere on the desktop,
    // so no tab lands in the text.
    editor_->view().setTabChangesFocus(true);
    // A reader meets the editor, not the prompt drawn over it: the prompt names it.
    editor_->view().setAccessibleName(QString::fromStdString(prompt_));
    editor_->view().installEventFilter(this);
    connect(editor_->view().document(), &QTextDocument::contentsChanged, scrollArea_,
            [area = scrollArea_] { area->updateGeometry(); });

    placeholder_ = new QWidget(this);
    Platform::Views::setAccessibilityIdentifier(*placeholder_, QStringLiteral("Placeholder Text"));
    placeholder_->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* placeholderLayout = new QVBoxLayout(placeholder_);
    const int inset = static_cast<int>(std::lround(style_.promptInset));
    placeholderLayout->setContentsMargins(0, inset, 0, inset);
    promptLabel_ = new QLabel(QString::fromStdString(prompt_), placeholder_);
    promptLabel_->setTextFormat(Qt::PlainText);
    promptLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    promptLabel_->setWordWrap(!promptKeyHint_);
    promptLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (style_.promptColor) {
        QPalette palette = promptLabel_->palette();
        palette.setColor(QPalette::WindowText, toQColor(*style_.promptColor, *this));
        promptLabel_->setPalette(palette);
    } else {
        foregroundStyle(*promptLabel_, AppColor::Text::tertiary());
    }
    // The editor is read by the prompt: the prompt drawn is not read again beside it.
    Platform::Views::setAccessibilityHidden(*promptLabel_);
    placeholderLayout->addWidget(promptLabel_);
    if (promptKeyHint_) {
        // A child of the field, not of the row: it may stand taller than the row without making it taller.
        badge_ = new KeyboardBadge(*promptKeyHint_, this);
        badge_->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    measuringText_ = new MeasuringLabel(this);
    Platform::Views::setAccessibilityIdentifier(*measuringText_, QStringLiteral("User's Text"));
    measuringText_->setTextFormat(Qt::PlainText);
    measuringText_->setWordWrap(true);
    measuringText_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // It draws nothing; the editor reads the text.
    Platform::Views::setAccessibilityHidden(*measuringText_);
    RuvoUIExtensions::readSize(*measuringText_, querySize_);

    tracking_ = &RuvoUIExtensions::trackAsInput(
        *this, inputID_,
        Binding<bool>([this] { return inputIsFocused_; }, [this](bool value) { inputIsFocused_ = value; }),
        textChangeSubject_);
    layOutOverlays();
}

QueryInput::QueryInput(Binding<std::string> text, std::string inputID, std::string inlineAutocompletionText,
                       std::string prompt, std::optional<std::string> promptKeyHint, FocusRequests focus,
                       std::function<bool()> shouldHandleReturnKeyPress, FilesAction onFilePasted,
                       std::function<void()> onEmptyBackspace, std::function<void(std::size_t)> onSelectionChange,
                       std::function<void()> submit, QWidget* parent)
    : QueryInput(std::move(text), 0, std::move(inputID), std::move(inlineAutocompletionText),
                 Binding<Size>::constant({}), std::move(prompt), std::move(promptKeyHint), std::move(focus),
                 std::move(shouldHandleReturnKeyPress), std::move(onFilePasted), std::move(onEmptyBackspace),
                 std::move(onSelectionChange), QueryInputStyle::defaultStyle(), std::nullopt, std::move(submit),
                 parent) {}

QueryInput::~QueryInput() {
    if (editor_) {
        editor_->view().removeEventFilter(this);
    }
}

NSTextEditor QueryInput::makeEditor() {
    return NSTextEditor{
        .text = text_,
        .inlineAutocompletionText = inlineAutocompletionText_,
        .textRevision = textRevision_,
        .textFont = style_.textFont,
        .textColor = AppColor::Text::primary(),
        .inlineAutocompletionTextColor = AppColor::Text::secondary(),
        .caretColor = style_.caretColor,
        .onFilePasted = onFilePasted_,
        .onEmptyBackspace = onEmptyBackspace_,
        .onCompositionChange = [this](bool composing) { compositionChanged(composing); },
        .onTextChange = [this](const std::string& text) { currentTextChanged(text); },
        .onSelectionChange = onSelectionChange_,
        .isFocused = Binding<bool>([this] { return inputIsFocused_; }, [this](bool value) { inputIsFocused_ = value; }),
        .focus = focus_,
        .isEnabled = isEnabled(),
        .accessibilityIdentifier = accessibilityIdentifier_,
    };
}

void QueryInput::setText(std::string text) {
    text_.set(std::move(text));
    textChanged();
}

void QueryInput::textChanged() {
    if (hasAppeared_) {
        currentTextChanged(text_.get());
    }
    editor_->update(makeEditor());
}

void QueryInput::setInlineAutocompletionText(std::string suggestion) {
    inlineAutocompletionText_ = std::move(suggestion);
    editor_->update(makeEditor());
    layOutOverlays();
}

void QueryInput::currentTextChanged(std::string text) {
    currentText_ = std::move(text);
    textChangeSubject_.send({});
    layOutOverlays();
}

void QueryInput::compositionChanged(bool composing) {
    isComposing_ = composing;
    layOutOverlays();
    if (const auto changed = onCompositionChange_) { // a copy: the owner may re-set the field from inside it
        changed(composing);
    }
}

void QueryInput::commitComposition() {
    editor_->view().commitComposition();
}

NSTextEditorView& QueryInput::editorView() const {
    return editor_->view();
}
QWidget& QueryInput::placeholder() const {
    return *placeholder_;
}
QWidget* QueryInput::keyHintBadge() const {
    return badge_;
}
QLabel& QueryInput::measuringText() const {
    return *measuringText_;
}

void QueryInput::setPasteboard(Platform::Pasteboard::Pasteboard& pasteboard) {
    editor_->view().setPasteboard(pasteboard);
}

bool QueryInput::eventFilter(QObject* watched, QEvent* event) {
    if (editor_ && watched == &editor_->view() &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        // The editor, not the field, takes the focus: tracking reads the flag once the editor has written it.
        QMetaObject::invokeMethod(
            this, [this] { tracking_->tracking().focusEventHandled(); }, Qt::QueuedConnection);
    }
    if (editor_ && watched == &editor_->view() && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // A composition still open when Return reaches the field goes out with the rest.
            if (isComposing_ && !(key->modifiers() & ~Qt::KeypadModifier)) {
                commitComposition();
            }
            // A copy: the host may drop the input from inside its submit.
            const auto submit = submit_;
            return handleReturnKeyPress(modifierFlags(key->modifiers()), inputIsFocused_, shouldHandleReturnKeyPress_,
                                        submit) == KeyPressResult::handled;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void QueryInput::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!hasAppeared_) {
        hasAppeared_ = true;
        inputIsFocused_ = true;
        currentText_ = text_.get();
        layOutOverlays();
    }
}

void QueryInput::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange && editor_) {
        editor_->update(makeEditor());
    }
}

void QueryInput::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOutOverlays();
}

void QueryInput::layOutOverlays() {
    const int available = std::max(width(), 1);
    const bool showsPrompt = currentText_.empty() && !isComposing_;
    placeholder_->setVisible(showsPrompt);
    const int placeholderHeight = placeholder_->layout()->hasHeightForWidth()
                                      ? placeholder_->layout()->totalHeightForWidth(available)
                                      : placeholder_->sizeHint().height();
    placeholder_->setGeometry(0, topPadding, available, placeholderHeight);
    // A prompt that wraps in a narrow field makes the empty field as high as its lines, so none is cut. Not before
    // the field is shown at a width of its own: a hidden field's height would stay with its owner's layout.
    int wrapped = 0;
    if (currentText_.empty() && isVisible() && width() > 1 && placeholder_->layout()->hasHeightForWidth()) {
        wrapped = placeholderHeight - placeholder_->layout()->totalHeightForWidth(QWIDGETSIZE_MAX);
    }
    scrollArea_->setMinimumHeight(wrapped > 0 ? scrollArea_->sizeHint().height() + wrapped : 0);
    if (badge_) {
        badge_->setVisible(showsPrompt);
        const QSize size = badge_->sizeHint().expandedTo(badge_->minimumSize());
        const int promptWidth = promptLabel_->fontMetrics().horizontalAdvance(promptLabel_->text());
        const QRect row = promptLabel_->geometry().translated(placeholder_->pos());
        badge_->setGeometry(row.left() + promptWidth + badgeSpacing, row.center().y() + 1 - size.height() / 2,
                            size.width(), size.height());
        badge_->raise();
    }

    measuringText_->setText(QString::fromStdString(currentText_ + inlineAutocompletionText_));
    const int natural = measuringText_->text().isEmpty() ? 0 : measuringText_->sizeHint().width();
    const int measuredWidth = std::min(natural, available);
    const int measuredHeight = measuringText_->text().isEmpty() ? 0 : measuringText_->heightForWidth(measuredWidth);
    measuringText_->setGeometry(available - measuredWidth, topPadding, measuredWidth, measuredHeight);
}

} // namespace RuvoDesignKit
