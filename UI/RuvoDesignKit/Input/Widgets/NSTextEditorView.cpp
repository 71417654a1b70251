#include <RuvoDesignKit/Input/Widgets/NSTextEditorView.hpp>

#include <RuvoDesignKit/Tokens/AppColor.hpp>
#include <RuvoDesignKit/Widgets/Tokens/QtConversions.hpp>

#include <Platform/Pasteboard/Pasteboard.hpp>
#include <Platform/Pasteboard/Widgets/ClipboardPasteboard.hpp>
#include <Platform/Views/Widgets/PasteableContent.hpp>
#include <Platform/Views/Widgets/WidgetEnvironment.hpp>

#include <RuvoUIExtensions/Widgets/Hosting/WidgetUndoManagers.hpp>

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMetaObject>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUndoCommand>
#include <QUndoStack>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace RuvoDesignKit {

/// An edit already made when it is pushed; undoing and redoing replay it on the document.
class NSTextEditorView::EditCommand final : public QUndoCommand {
public:
    EditCommand(NSTextEditorView& view, Edit edit) : view_(view), edit_(std::move(edit)) {}

    void undo() override { view_.apply(edit_, true); }
    void redo() override {
        if (std::exchange(pushed_, false)) {
            return;
        }
        view_.apply(edit_, false);
    }
    [[nodiscard]] int id() const override { return 1; }
    /// Runs merge as the toolkit's own history merges them: typing on, backspacing or forward-deleting on.
    bool mergeWith(const QUndoCommand* other) override {
        const Edit& next = static_cast<const EditCommand*>(other)->edit_;
        const bool deleting = next.inserted.isEmpty() && edit_.inserted.isEmpty();
        if (next.removed.isEmpty() && !edit_.inserted.isEmpty() &&
            edit_.position + edit_.inserted.size() == next.position) {
            edit_.inserted += next.inserted;
        } else if (deleting && next.position + next.removed.size() == edit_.position) {
            edit_.position = next.position;
            edit_.removed = next.removed + edit_.removed;
        } else if (deleting && next.position == edit_.position) {
            edit_.removed += next.removed;
        } else {
            return false;
        }
        return true;
    }

private:
    NSTextEditorView& view_;
    Edit edit_;
    bool pushed_ = true;
};

NSTextEditorView::NSTextEditorView(QWidget* parent)
    : QTextEdit(parent), inlineAutocompletionTextColor(AppColor::Text::secondary()) {
    setAcceptRichText(false);
    setFrameStyle(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QTextEdit::WidgetWidth);
    document()->setDocumentMargin(0);
    // No background of its own: the field's shows through.
    QPalette transparent = palette();
    transparent.setColor(QPalette::Base, Qt::transparent);
    setPalette(transparent);
    viewport()->setAutoFillBackground(false);
    // The view keeps the history of the user's edits itself: the document's own is lost whenever the document is
    // rebuilt, and a rebuild with undo on would itself become an undoable step.
    document()->setUndoRedoEnabled(false);
    undoStack_ = new QUndoStack(this);
    RuvoUIExtensions::setUndoManager(*this, undoStack_);
    shadow_ = document()->toRawText();
    connect(document(), &QTextDocument::contentsChange, this,
            [this](int position, int, int) { noteContentsChange(position); });
    // A caret moved within a text taller than the field (Ctrl+Home, the arrows) is scrolled to, as one that a paste
    // or a typed line takes past its end is once the view has grown.
    connect(this, &QTextEdit::cursorPositionChanged, this, [this] {
        if (hasFocus()) {
            revealCaretInHoldingArea();
        }
    });
    setFocusPolicy(Qt::StrongFocus);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setCursorEnabled(true);
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this] { updateGeometry(); });
}

void NSTextEditorView::setCursorEnabled(bool enabled) {
    isCursorEnabled_ = enabled;
    viewport()->setCursor(enabled ? Qt::IBeamCursor : Qt::ArrowCursor);
}

void NSTextEditorView::setEditable(bool editable) {
    setReadOnly(!editable);
    setTextInteractionFlags(editable ? Qt::TextEditorInteraction : Qt::NoTextInteraction);
}

bool NSTextEditorView::isEditable() const {
    return !isReadOnly();
}

void NSTextEditorView::setTextFont(const QFont& font) {
    setFont(font);
    document()->setDefaultFont(font);
}

void NSTextEditorView::setTextColor(std::optional<Platform::RichText::Color> color) {
    textColor_ = std::move(color);
}

void NSTextEditorView::setPasteboard(Platform::Pasteboard::Pasteboard& pasteboard) {
    pasteboard_ = &pasteboard;
}

Platform::Pasteboard::Pasteboard& NSTextEditorView::pasteboard() const {
    return pasteboard_ ? *pasteboard_ : Platform::Pasteboard::general();
}

QTextCharFormat NSTextEditorView::typedFormat() const {
    QTextCharFormat format;
    format.setForeground(textColor_ ? toQColor(*textColor_, *this) : palette().color(QPalette::Text));
    format.setFont(document()->defaultFont());
    return format;
}

void NSTextEditorView::refreshTextStorage() {
    const TextRange remembered = selectedRange();
    const QString typed = QString::fromStdString(text);
    const QString suggestion = QString::fromStdString(inlineAutocompletionText);
    const QString typedBefore = typedPart();
    refreshing_ = true;
    {
        // The owner's replacement is no edit of the user's: no change signals, no undo step.
        const QSignalBlocker blocker(this);
        const QScopedValueRollback quiet(recordsEdits_, false);
        QTextCursor cursor(document());
        cursor.select(QTextCursor::Document);
        cursor.removeSelectedText();
        if (!typed.isEmpty()) {
            cursor.insertText(typed, typedFormat());
        }
        const int typedEnd = cursor.position();
        if (!suggestion.isEmpty()) {
            QTextCharFormat format;
            format.setForeground(toQColor(inlineAutocompletionTextColor, *this));
            format.setFont(document()->defaultFont());
            cursor.insertText(suggestion, format);
        }
        shownSuggestionLength_ = cursor.position() - typedEnd;
    }
    refreshing_ = false;
    // The recorded positions hold only over the typed text they were recorded on.
    if (typedPart() != typedBefore) {
        undoStack_->clear();
    }
    const auto total = static_cast<std::size_t>(typed.size() + suggestion.size());
    setSelectedRange(selectionAfterRefresh(remembered, total));
    updateGeometry();
}

void NSTextEditorView::recolorText() {
    const QColor typed = typedFormat().foreground().color();
    const QColor suggested = toQColor(inlineAutocompletionTextColor, *this);
    const QString whole = QString::fromStdString(wholeString());
    const QString suggestion = QString::fromStdString(inlineAutocompletionText);
    const int split = static_cast<int>(whole.endsWith(suggestion) ? whole.size() - suggestion.size() : whole.size());
    const auto wanted = [&](int position) { return position < split ? typed : suggested; };
    bool stale = false;
    for (QTextBlock block = document()->begin(); block.isValid() && !stale; block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd() && !stale; ++fragment) {
            const QTextFragment piece = fragment.fragment();
            stale = piece.charFormat().foreground().color() != wanted(piece.position()) ||
                    (typed != suggested && piece.position() < split && piece.position() + piece.length() > split);
        }
    }
    if (!stale) {
        return;
    }
    const QSignalBlocker blocker(this);
    const QScopedValueRollback quiet(recordsEdits_, false);
    QTextCursor cursor(document());
    const auto paint = [&](int from, int to, const QColor& color) {
        if (from >= to) {
            return;
        }
        QTextCharFormat format;
        format.setForeground(color);
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(format);
    };
    paint(0, split, typed);
    paint(split, static_cast<int>(whole.size()), suggested);
}

void NSTextEditorView::setAllowsUndo(bool allows) {
    allowsUndo_ = allows;
    if (!allows) {
        undoStack_->clear();
    }
}

QString NSTextEditorView::typedPart() const {
    QTextCursor cursor(document());
    cursor.setPosition(std::max(document()->characterCount() - 1 - shownSuggestionLength_, 0), QTextCursor::KeepAnchor);
    return cursor.selectedText();
}

void NSTextEditorView::noteContentsChange(int position) {
    const QString now = document()->toRawText();
    const QString before = std::exchange(shadow_, now);
    if (!recordsEdits_ || !allowsUndo_) {
        return;
    }
    // The smallest stretch that differs, starting no later than where the document says the change began: a
    // character typed into a run of equal ones is recorded where it went in.
    const qsizetype limit = std::min({qsizetype(position), before.size(), now.size()});
    qsizetype start = 0;
    while (start < limit && before[start] == now[start]) {
        ++start;
    }
    qsizetype endBefore = before.size();
    qsizetype endNow = now.size();
    while (endBefore > start && endNow > start && before[endBefore - 1] == now[endNow - 1]) {
        --endBefore;
        --endNow;
    }
    if (endBefore == start && endNow == start) {
        return; // formats only
    }
    undoStack_->push(new EditCommand(
        *this, {static_cast<int>(start), before.mid(start, endBefore - start), now.mid(start, endNow - start)}));
}

bool NSTextEditorView::canUndo() const {
    return undoStack_->canUndo();
}

bool NSTextEditorView::canRedo() const {
    return undoStack_->canRedo();
}

void NSTextEditorView::undoEdit() {
    if (!isReadOnly()) {
        undoStack_->undo();
    }
}

void NSTextEditorView::redoEdit() {
    if (!isReadOnly()) {
        undoStack_->redo();
    }
}

void NSTextEditorView::apply(const Edit& edit, bool backwards) {
    const QString& gone = backwards ? edit.inserted : edit.removed;
    const QString& back = backwards ? edit.removed : edit.inserted;
    // The change signals go out: for the owner this is the user's edit like any other.
    const QScopedValueRollback quiet(recordsEdits_, false);
    QTextCursor cursor(document());
    cursor.setPosition(edit.position);
    cursor.setPosition(edit.position + static_cast<int>(gone.size()), QTextCursor::KeepAnchor);
    cursor.insertText(back, typedFormat());
    setTextCursor(cursor);
}

std::string NSTextEditorView::wholeString() const {
    // The toolkit's plain text would turn no-break spaces into plain ones.
    QString raw = document()->toRawText();
    raw.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return raw.toStdString();
}

void NSTextEditorView::commitComposition() {
    if (composition_.isEmpty() || isReadOnly()) {
        return;
    }
    const QString composed = composition_;
    if (hasFocus()) {
        QGuiApplication::inputMethod()->commit();
    }
    if (!composition_.isEmpty()) {
        // No input method took it in (none runs, or another view has the focus): it goes in as it shows, and the
        // method starts afresh.
        QInputMethodEvent commit;
        commit.setCommitString(composed);
        QCoreApplication::sendEvent(this, &commit);
        if (hasFocus()) {
            QGuiApplication::inputMethod()->reset();
        }
    }
    if (hasFocus()) {
        committedComposition_ = composed;
    }
}

TextRange NSTextEditorView::selectedRange() const {
    const QTextCursor cursor = textCursor();
    const auto start = static_cast<std::size_t>(cursor.selectionStart());
    return {start, static_cast<std::size_t>(cursor.selectionEnd()) - start};
}

void NSTextEditorView::setSelectedRange(TextRange range) {
    QTextCursor cursor(document());
    const int end = document()->characterCount() - 1;
    cursor.setPosition(std::min(static_cast<int>(range.location), end));
    cursor.setPosition(std::min(static_cast<int>(range.location + range.length), end), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

void NSTextEditorView::useTypingFormat() {
    const QTextCharFormat format = typedFormat();
    setCurrentCharFormat(format);
    if (document()->isEmpty()) {
        // An empty document draws a composition in its block's format, which is the palette's caret colour.
        QTextCursor cursor(document());
        const QSignalBlocker blocker(this);
        const QScopedValueRollback quiet(recordsEdits_, false);
        cursor.setBlockCharFormat(format);
    }
}

int NSTextEditorView::heightForWidth(int width) const {
    const int frames = 2 * frameWidth();
    const int textWidth = std::max(width - frames, 0);
    const auto height = [frames](const QTextDocument& document) {
        return static_cast<int>(std::ceil(document.size().height())) + frames;
    };
    // The view's own document is laid out at its viewport's width to be drawn: its height costs nothing more.
    if (std::abs(document()->textWidth() - textWidth) < 0.5) {
        return height(*document());
    }
    // A long text (a paste) at another width would be laid out a second time, in the event that asked: it answers
    // the height it has at its own width, and the view's resize to the width asked lays it out there once.
    if (document()->characterCount() >= measuredCopyLimit) {
        return height(*document());
    }
    const std::unique_ptr<QTextDocument> copy(document()->clone());
    copy->setTextWidth(textWidth);
    return height(*copy);
}

QSize NSTextEditorView::sizeHint() const {
    const int width = std::max(this->width(), QTextEdit::sizeHint().width());
    return {width, heightForWidth(this->width() > 0 ? this->width() : width)};
}

QSize NSTextEditorView::minimumSizeHint() const {
    return {0, heightForWidth(std::max(width(), 1))};
}

void NSTextEditorView::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) {
        if (event->matches(QKeySequence::Undo)) {
            undoEdit();
        } else {
            redoEdit();
        }
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Paste) && !isReadOnly()) {
        pasteFromPasteboard(nullptr);
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Backspace && document()->isEmpty() && onEmptyBackspace) {
        // A copy, and nothing after it once this view went: the host may re-set or drop the editor from inside it.
        const QPointer<NSTextEditorView> self(this);
        const auto emptyBackspace = onEmptyBackspace;
        emptyBackspace();
        if (!self) {
            event->accept();
            return;
        }
    }
    committedComposition_.clear();
    if (!event->text().isEmpty() && !isReadOnly()) {
        useTypingFormat();
    }
    if (event->matches(QKeySequence::InsertLineSeparator) && !isReadOnly()) {
        // A paragraph break, read as a line feed, rather than the toolkit's line separator, which a paste may hold
        // and which is then kept as it is.
        QTextCursor cursor = textCursor();
        cursor.insertBlock();
        setTextCursor(cursor);
        ensureCursorVisible();
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void NSTextEditorView::inputMethodEvent(QInputMethodEvent* event) {
    // A method that commits its composition when it is told to start afresh sends again what the view committed
    // already: it goes in once. A new composition ends the wait for it.
    QInputMethodEvent withoutEcho(event->preeditString(), event->attributes());
    if (!committedComposition_.isEmpty() && (!event->commitString().isEmpty() || !event->preeditString().isEmpty())) {
        const bool echo = event->commitString() == committedComposition_ && event->replacementLength() == 0;
        committedComposition_.clear();
        if (echo) {
            event->accept();
            event = &withoutEcho;
        }
    }
    if (!isReadOnly() && (!event->commitString().isEmpty() || !event->preeditString().isEmpty())) {
        useTypingFormat();
    }
    const bool wasComposing = !composition_.isEmpty();
    composition_ = isReadOnly() ? QString() : event->preeditString();
    QTextEdit::inputMethodEvent(event);
    if (wasComposing != !composition_.isEmpty()) {
        if (const auto changed = onCompositionChange) { // a copy: the host may re-set the editor from inside it
            changed();
        }
    }
}

void NSTextEditorView::pasteFromPasteboard(const QMimeData* fallback) {
    auto decision = pasteDecision(pasteboard());
    switch (decision.kind) {
    case PasteDecision::Kind::files:
        if (const auto filePasted = onFilePasted) { // a copy: the host may re-set the editor from inside it
            filePasted(std::move(decision.files));
        }
        return;
    case PasteDecision::Kind::plainText:
        useTypingFormat();
        insertPlainText(QString::fromStdString(decision.text));
        return;
    case PasteDecision::Kind::inherited:
        inheritedPaste_ = true;
        if (fallback) {
            insertFromMimeData(fallback);
        } else {
            QTextEdit::paste();
        }
        inheritedPaste_ = false;
        return;
    }
}

void NSTextEditorView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu(event->pos());
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The menu's undo and redo go to the view's own history.
    for (QAction* action : menu->actions()) {
        const bool undo = action->objectName() == QStringLiteral("edit-undo");
        if (!undo && action->objectName() != QStringLiteral("edit-redo")) {
            continue;
        }
        action->disconnect();
        action->setEnabled(!isReadOnly() && (undo ? canUndo() : canRedo()));
        connect(action, &QAction::triggered, this, [this, undo] { undo ? undoEdit() : redoEdit(); });
    }
    menu->popup(event->globalPos());
}

void NSTextEditorView::insertFromMimeData(const QMimeData* source) {
    if (pastingSelection_) {
        // The primary selection, which the pasteboard does not hold, goes in as its string, like the pasteboard's.
        if (Platform::Views::hasPasteableContent(source) && source->hasText()) {
            useTypingFormat();
            insertPlainText(source->text());
        }
        return;
    }
    if (dropping_ || inheritedPaste_) {
        if (Platform::Views::hasPasteableContent(source)) {
            QTextEdit::insertFromMimeData(source);
        }
        return;
    }
    // The context menu's Paste.
    pasteFromPasteboard(source);
}

void NSTextEditorView::mouseReleaseEvent(QMouseEvent* event) {
    // The toolkit pastes the primary selection on the middle button's release.
    const QScopedValueRollback selection(pastingSelection_, event->button() == Qt::MiddleButton);
    QTextEdit::mouseReleaseEvent(event);
}

void NSTextEditorView::dropEvent(QDropEvent* event) {
    dropping_ = true;
    QTextEdit::dropEvent(event);
    dropping_ = false;
}

void NSTextEditorView::focusInEvent(QFocusEvent* event) {
    QTextEdit::focusInEvent(event);
    if (onBecomeFirstResponder) {
        onBecomeFirstResponder();
    }
    if (didBeginEditing) {
        didBeginEditing();
    }
}

void NSTextEditorView::focusOutEvent(QFocusEvent* event) {
    QTextEdit::focusOutEvent(event);
    if (didEndEditing) {
        didEndEditing();
    }
}

bool NSTextEditorView::event(QEvent* event) {
    if (event->type() == Platform::Views::EnvironmentChange::eventType()) {
        recolorText();
    }
    return QTextEdit::event(event);
}

void NSTextEditorView::resizeEvent(QResizeEvent* event) {
    QTextEdit::resizeEvent(event);
    if (event->size().height() > event->oldSize().height() && event->oldSize().height() >= 0 && hasFocus()) {
        ensureCursorVisible();
        // Once the area that resized the view has the range of its new height: a paste or a typed line that made
        // the text overflow the field left the caret below it.
        QMetaObject::invokeMethod(
            this, [this] { revealCaretInHoldingArea(); }, Qt::QueuedConnection);
    }
}

void NSTextEditorView::revealCaretInHoldingArea() {
    for (QWidget* above = parentWidget(); above; above = above->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(above);
        if (!area || !area->widget() || (area->widget() != this && !area->widget()->isAncestorOf(this))) {
            continue;
        }
        const QRect caret = cursorRect().translated(viewport()->mapTo(area->widget(), QPoint()));
        area->ensureVisible(caret.center().x(), caret.center().y(), 0, caret.height() / 2 + 1);
        return;
    }
}

} // namespace RuvoDesignKit
