#include <RuvoDesignKit/Forms/Widgets/InputTextField.hpp>

#include <RuvoDesignKit/Buttons/Widgets/CopyButton.hpp>
#include <RuvoDesignKit/Forms/FocusCoordinator.hpp>
#include <RuvoDesignKit/Forms/Widgets/FocusObserverModifier.hpp>
#include <RuvoDesignKit/Forms/Widgets/InputFieldStyle.hpp>
#include <RuvoDesignKit/Input/Widgets/NSTextEditor.hpp>
#include <RuvoDesignKit/Input/Widgets/NSTextEditorView.hpp>
#include <RuvoDesignKit/Tokens/AppColor.hpp>
#include <RuvoDesignKit/Tokens/Typography.hpp>
#include <RuvoDesignKit/Widgets/Tokens/QtConversions.hpp>

#include <RuvoUIExtensions/Widgets/InputTracking/TrackAsInput.hpp>

#include <Platform/Pasteboard/Widgets/ClipboardPasteboard.hpp>
#include <Platform/Views/Widgets/WidgetEnvironment.hpp>

#include <QEvent>
#include <QLabel>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace RuvoDesignKit {

using Platform::Views::Binding;

namespace {

/// Offers the editor's laid-out height at the viewport's width, so the field grows with its text until its maximum
/// height stops it and the area scrolls.
class EditorScrollArea final : public QScrollArea {
public:
    using QScrollArea::QScrollArea;

    [[nodiscard]] QSize sizeHint() const override {
        const QWidget* content = widget();
        if (!content) {
            return QScrollArea::sizeHint();
        }
        return {content->sizeHint().width(), content->heightForWidth(std::max(viewport()->width(), 1))};
    }
    [[nodiscard]] QSize minimumSizeHint() const override { return {0, 0}; }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QScrollArea::resizeEvent(event);
        if (event->size().width() != event->oldSize().width()) {
            updateGeometry();
        }
    }
};

/// The field never asks its editor to take focus: a stream that has ended.
NSTextEditor::FocusRequests noFocusRequests() {
    auto focus = NSTextEditor::FocusRequests::makeStream();
    focus.continuation.finish();
    return focus.stream;
}

AnyHashableID boxed(const std::string& parameterID) {
    return AnyHashableID(parameterID);
}

} // namespace

InputTextField::InputTextField(Binding<std::string> value, const QString& prompt, std::optional<QString> capture,
                               std::string parameterID, Binding<bool> wasChangedByUser, double maxHeight,
                               bool showCopyButton, QWidget* parent)
    : QWidget(parent), value_(std::move(value)), wasChangedByUser_(std::move(wasChangedByUser)),
      parameterID_(std::move(parameterID)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(5);
    if (capture) {
        caption_ = new QLabel(*capture);
        caption_->setTextFormat(Qt::PlainText);
        caption_->setFont(toQFont(Typography::caption()));
        QPalette palette = caption_->palette();
        palette.setColor(QPalette::WindowText, toQColor(AppColor::Text::tertiary(), *this));
        caption_->setPalette(palette);
        layout->addWidget(caption_);
    }

    auto* field = new QWidget;
    auto* fieldLayout = new QVBoxLayout(field);
    fieldLayout->setContentsMargins(0, 0, 0, 0);
    scrollArea_ = new EditorScrollArea;
    scrollArea_->setFrameShape(QFrame::NoFrame);
    scrollArea_->setWidgetResizable(true);
    scrollArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea_->viewport()->setAutoFillBackground(false);
    scrollArea_->setAutoFillBackground(false);
    fieldLayout->addWidget(scrollArea_);
    if (showCopyButton) {
        copyButton_ = new CopyButton(
            CopyButton::Style::icon(), [this] { copy(); }, 20);
        fieldLayout->addWidget(copyButton_, 0, Qt::AlignRight);
    }

    // The text colour is fixed when the editor is made; the enabled state then picks it.
    textEnabledAtMake_ = isEnabled();
    editor_ = std::make_unique<NSTextEditorHost>(makeEditor(), nullptr);
    scrollArea_->setWidget(&editor_->view());
    editor_->view().setAutoFillBackground(false);
    editor_->view().installEventFilter(this);
    editor_->view().viewport()->installEventFilter(this);
    connect(editor_->view().document(), &QTextDocument::contentsChanged, scrollArea_,
            [area = scrollArea_] { area->updateGeometry(); });

    style_ = new InputFieldStyle(field, InputFieldLook{10, 12, 11, maxHeight}, prompt, true);
    layout->addWidget(style_);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    refreshCoordinator();
    observeFocus(editor_->view(), boxed(parameterID_));
    RuvoUIExtensions::trackAsInput(editor_->view(), parameterID_, trackedFocus(), textChangeSubject_);
}

InputTextField::~InputTextField() {
    if (editor_) {
        editor_->view().viewport()->removeEventFilter(this);
        editor_->view().removeEventFilter(this);
    }
}

NSTextEditorView& InputTextField::editorView() const {
    return editor_->view();
}

Binding<bool> InputTextField::trackedFocus() const {
    // Holds neither the field nor the coordinator: tracking may read it while the field goes away.
    return Binding<bool>(
        [cell = coordinatorCell_, id = boxed(parameterID_)] {
            const auto coordinator = cell->lock();
            return coordinator ? coordinator->isFocusedReadOnlyBinding(id).get() : false;
        },
        [](bool) {});
}

void InputTextField::refreshCoordinator() {
    *coordinatorCell_ = focusCoordinator(Platform::Views::environment(*this));
}

NSTextEditor InputTextField::makeEditor() const {
    return NSTextEditor{
        .text = Binding<std::string>(
            [this] { return localValue_; },
            [this](std::string text) { const_cast<InputTextField*>(this)->localValueChanged(std::move(text)); }),
        .inlineAutocompletionText = {},
        .textRevision = 0,
        .textFont = Typography::nsBody4(),
        .textColor = textEnabledAtMake_ ? AppColor::Text::primary() : AppColor::Text::tertiary(),
        .inlineAutocompletionTextColor = AppColor::Text::secondary(),
        .caretColor = std::nullopt,
        .onFilePasted = {},
        .onEmptyBackspace = {},
        .onCompositionChange = {},
        .onTextChange = {},
        .onSelectionChange = {},
        .isFocused = trackedFocus(),
        .focus = noFocusRequests(),
        .isEnabled = isEnabled(),
        .accessibilityIdentifier = std::nullopt,
    };
}

void InputTextField::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    refreshCoordinator();
    valueChanged();
}

void InputTextField::valueChanged() {
    auto value = value_.get();
    if (value != localValue_) {
        localValue_ = std::move(value);
        editor_->update(makeEditor());
    }
    style_->setShowPlaceholder(localValue_.empty());
}

void InputTextField::localValueChanged(std::string text) {
    if (text == localValue_) {
        return;
    }
    localValue_ = std::move(text);
    style_->setShowPlaceholder(localValue_.empty());
    if (localValue_ == value_.get()) {
        return;
    }
    if (!wasChangedByUser_.get() && !localValue_.empty()) {
        wasChangedByUser_.set(true);
    }
    value_.set(localValue_);
    textChangeSubject_.send({});
}

void InputTextField::reportFocus() {
    if (const auto coordinator = coordinatorCell_->lock();
        coordinator && coordinator->currentFocusedID() != boxed(parameterID_)) {
        coordinator->focusElement(boxed(parameterID_), FocusChangeReason::userAction);
    }
}

bool InputTextField::event(QEvent* event) {
    if (event->type() == Platform::Views::EnvironmentChange::eventType()) {
        refreshCoordinator();
    }
    return QWidget::event(event);
}

bool InputTextField::eventFilter(QObject* watched, QEvent* event) {
    if (editor_ && watched == &editor_->view()) {
        if (event->type() == QEvent::FocusIn && !isFocused_) {
            isFocused_ = true;
            style_->setIsFocused(true);
            reportFocus();
        } else if (event->type() == QEvent::FocusOut) {
            isFocused_ = false;
            style_->setIsFocused(false);
        }
    } else if (editor_ && watched == editor_->view().viewport() && event->type() == QEvent::MouseButtonPress) {
        reportFocus();
    }
    return QWidget::eventFilter(watched, event);
}

void InputTextField::copy() {
    auto& pasteboard = Platform::Pasteboard::general();
    pasteboard.clearContents();
    pasteboard.setString(value_.get());
}

} // namespace RuvoDesignKit
