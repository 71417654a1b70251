#include <RuvoDesignKit/Editor/Widgets/FocusAwareTextView.hpp>

#include <RuvoDesignKit/Input/TextEditorRules.hpp>

#include <Platform/Views/BuiltInEnvironment.hpp>
#include <Platform/Views/Widgets/PasteableContent.hpp>
#include <Platform/Views/Widgets/WidgetEnvironment.hpp>

#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>

#include <algorithm>

namespace RuvoDesignKit {

using Platform::RichText::AttributedString;

namespace {

/// Sets a flag for a scope.
class Writing {
public:
    explicit Writing(bool& flag) : flag_(flag), saved_(flag) { flag_ = true; }
    ~Writing() { flag_ = saved_; }
    Writing(const Writing&) = delete;
    Writing& operator=(const Writing&) = delete;

private:
    bool& flag_;
    bool saved_;
};

} // namespace

FocusAwareTextView::FocusAwareTextView(QWidget* parent) : QTextEdit(parent) {
    setAcceptRichText(true);
    setUndoRedoEnabled(false);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFrameShape(QFrame::NoFrame);
    setTabChangesFocus(false);
    setInsets(0, 0);
    connect(document(), &QTextDocument::contentsChange, this, &FocusAwareTextView::contentsChanged);
    connect(this, &QTextEdit::cursorPositionChanged, this, &FocusAwareTextView::selectionMoved);
    connect(this, &QTextEdit::selectionChanged, this, &FocusAwareTextView::selectionMoved);
}

FocusAwareTextView::~FocusAwareTextView() {
    // The document's signals must not reach a half-destroyed view.
    disconnect(document(), nullptr, this, nullptr);
}

void FocusAwareTextView::setInsets(double horizontal, double bottom) {
    const Writing writing(writing_);
    QTextFrameFormat frame = document()->rootFrame()->frameFormat();
    frame.setMargin(0);
    frame.setLeftMargin(horizontal);
    frame.setRightMargin(horizontal);
    frame.setBottomMargin(bottom);
    document()->setDocumentMargin(0);
    document()->rootFrame()->setFrameFormat(frame);
}

void FocusAwareTextView::setTextStorage(AttributedString text) {
    const EditorRange selection = selectedRange();
    {
        const Writing writing(writing_);
        const auto scheme = Platform::Views::environment(*this).get(Platform::Views::BuiltInEnvironment::colorScheme);
        const QTextFrameFormat frame = document()->rootFrame()->frameFormat();
        if (storage_.empty()) {
            bridge_.write(text, *document(), scheme);
        } else {
            bridge_.update(storage_, text, *document(), scheme);
        }
        document()->rootFrame()->setFrameFormat(frame);
        storage_ = std::move(text);
        const std::size_t length = utf16Length(storage_.string());
        QTextCursor cursor(document());
        cursor.setPosition(static_cast<int>(std::min(selection.location, length)));
        if (selection.end() <= length) {
            cursor.setPosition(static_cast<int>(selection.end()), QTextCursor::KeepAnchor);
        }
        setTextCursor(cursor);
        setCurrentCharFormat(bridge_.charFormat(typing_, scheme));
    }
}

void FocusAwareTextView::replaceCharacters(EditorRange range, const AttributedString& text) {
    const EditorTextIndex index(storage_.string());
    const auto bytes = index.bytes(range);
    AttributedString result = storage_.substring({0, bytes.location});
    result.append(text);
    result.append(storage_.substring({bytes.end(), storage_.length() - bytes.end()}));
    setTextStorage(std::move(result));
}

EditorRange FocusAwareTextView::selectedRange() const {
    const QTextCursor cursor = textCursor();
    const auto start = static_cast<std::size_t>(cursor.selectionStart());
    return {start, static_cast<std::size_t>(cursor.selectionEnd()) - start};
}

void FocusAwareTextView::setSelectedRange(EditorRange range) {
    QTextCursor cursor(document());
    const int last = document()->characterCount() - 1;
    cursor.setPosition(std::min(static_cast<int>(range.location), last));
    cursor.setPosition(std::min(static_cast<int>(range.end()), last), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    // A cursor that did not move emits nothing; the delegate hears of every set all the same.
    selectionMoved();
}

void FocusAwareTextView::scrollRangeToVisible(EditorRange range) {
    (void)range;
    ensureCursorVisible();
}

void FocusAwareTextView::setTypingAttributes(const Platform::RichText::Attributes& attributes) {
    typing_ = attributes;
    const Writing writing(writing_);
    setCurrentCharFormat(bridge_.charFormat(
        typing_, Platform::Views::environment(*this).get(Platform::Views::BuiltInEnvironment::colorScheme)));
}

void FocusAwareTextView::insertNewline() {
    const auto scheme = Platform::Views::environment(*this).get(Platform::Views::BuiltInEnvironment::colorScheme);
    QTextCursor cursor = textCursor();
    cursor.insertBlock(EditorDocumentBridge::blockFormat(typing_), bridge_.charFormat(typing_, scheme));
    setTextCursor(cursor);
}

void FocusAwareTextView::makeFirstResponder() {
    if (window()) {
        window()->activateWindow();
    }
    setFocus(Qt::OtherFocusReason);
}

void FocusAwareTextView::resignFirstResponder() {
    if (hasFocus()) {
        clearFocus();
    }
}

void FocusAwareTextView::keyPressEvent(QKeyEvent* event) {
    const bool plain = (event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) == Qt::NoModifier;
    if (event->key() == Qt::Key_Tab && event->modifiers() == Qt::NoModifier && onTab) {
        onTab();
        return;
    }
    if (event->key() == Qt::Key_Backtab && onBackTab) {
        onBackTab();
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && plain && !isReadOnly()) {
        const auto handler = delegate();
        if (handler && handler->doCommandBy(insertNewlineCommand)) {
            return;
        }
        insertNewline();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void FocusAwareTextView::insertFromMimeData(const QMimeData* source) {
    if (Platform::Views::hasPasteableContent(source)) {
        QTextEdit::insertFromMimeData(source);
    }
}

void FocusAwareTextView::focusInEvent(QFocusEvent* event) {
    QTextEdit::focusInEvent(event);
    if (onFocusChange) {
        onFocusChange(true);
    }
}

void FocusAwareTextView::focusOutEvent(QFocusEvent* event) {
    QTextEdit::focusOutEvent(event);
    if (onFocusChange) {
        onFocusChange(false);
    }
}

void FocusAwareTextView::showEvent(QShowEvent* event) {
    QTextEdit::showEvent(event);
    if (focusOnceInWindow && window()) {
        focusOnceInWindow = false;
        makeFirstResponder();
    }
}

void FocusAwareTextView::contentsChanged(int position, int removed, int added) {
    if (writing_) {
        return;
    }
    const std::size_t oldLength = utf16Length(storage_.string());
    auto changed = bridge_.read(*document());
    std::size_t newLength = utf16Length(changed.string());
    // The toolkit counts the final block's end in some changes: keep to the text.
    const auto at = static_cast<std::size_t>(position);
    std::size_t removedUnits = std::min(static_cast<std::size_t>(removed), oldLength - std::min(at, oldLength));
    if (newLength + removedUnits < oldLength) {
        removedUnits = oldLength - newLength;
    }
    const std::size_t addedUnits = newLength + removedUnits - oldLength;
    (void)added;
    if (removedUnits == 0 && addedUnits == 0) {
        // Formats alone changed.
        storage_ = std::move(changed);
        return;
    }

    // The first character typed into an empty block takes the pending paragraph (a list on an empty last line).
    const QTextBlock block = document()->findBlock(position);
    if (addedUnits > 0 && removedUnits == 0 && block.position() == position &&
        block.length() - 1 == static_cast<int>(addedUnits) && typing_.paragraphStyle) {
        {
            const Writing writing(writing_);
            QTextCursor(block).setBlockFormat(EditorDocumentBridge::blockFormat(typing_));
            bridge_.applyList(typing_, *document(), position);
        }
        changed = bridge_.read(*document());
        newLength = utf16Length(changed.string());
    }

    const EditorTextIndex index(changed.string());
    const auto inserted = index.bytes({at, addedUnits});
    const std::string replacement = changed.string().substr(inserted.location, inserted.length);
    const auto handler = delegate();
    if (handler) {
        handler->shouldChangeText({{at, removedUnits}}, {replacement});
    }
    storage_ = std::move(changed);
    if (addedUnits == 0) {
        selectionMoved();
    }
    if (handler) {
        handler->textDidChange();
        handler->textViewDidChangeSelection();
    }
}

void FocusAwareTextView::selectionMoved() {
    if (writing_) {
        return;
    }
    // Before the document's change signal the text reported is behind; that signal reports the selection then.
    if (static_cast<std::size_t>(document()->characterCount() - 1) != utf16Length(storage_.string())) {
        return;
    }
    const EditorRange selection = selectedRange();
    if (selection.length == 0 && !storage_.empty() && selection.location > 0) {
        const EditorTextIndex index(storage_.string());
        typing_ = storage_.attributes(index.byteOffset(selection.location - 1));
    }
    if (const auto handler = delegate()) {
        handler->textViewDidChangeSelection();
    }
}

} // namespace RuvoDesignKit
