#pragma once

#include <RuvoDesignKit/Input/TextEditorRules.hpp>

#include <Platform/Foundation/URL.hpp>
#include <Platform/RichText/Color.hpp>

#include <QString>
#include <QTextEdit>

class QUndoStack;

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Platform::Pasteboard {
class Pasteboard;
}

namespace RuvoDesignKit {

/// The plain-text view of `NSTextEditor`: its document holds `text` followed by `inlineAutocompletionText`, the
/// suggestion in its own colour, rebuilt by `refreshTextStorage()`. Rich text is refused. Paste reads the pasteboard
/// port: file URLs go to `onFilePasted` and insert nothing, else its string goes in as plain text, else the toolkit
/// pastes; the middle button pastes the primary selection's string; drops are the toolkit's. Data without a format
/// (a clipboard or selection nobody owns, an empty drop) pastes nothing. Its height is the laid-out text at the
/// offered width (for a long text, at the view's own width); its width follows the layout. Positions are the
/// document's, UTF-16 code units. Its colours follow the colour scheme it sees: a new parent or appearance recolours
/// the text in place. The view keeps the undo history of the user's edits itself, since the document's own would go
/// with every rebuild: an undo stack attached to the view as its undo manager, driven by Ctrl+Z and Ctrl+Shift+Z, the
/// context menu and a window's undo handler.
class NSTextEditorView final : public QTextEdit {
public:
    explicit NSTextEditorView(QWidget* parent = nullptr);

    std::function<void(std::vector<Platform::Foundation::URL>)> onFilePasted;
    std::function<void()> onEmptyBackspace;
    /// After the view took keyboard focus.
    std::function<void()> onBecomeFirstResponder;
    /// The delegate's begin and end of editing: focus gained and lost.
    std::function<void()> didBeginEditing;
    std::function<void()> didEndEditing;
    /// An input method's composition opened or closed.
    std::function<void()> onCompositionChange;

    /// The user's text, shown before the suggestion.
    std::string text;
    std::string inlineAutocompletionText;
    Platform::RichText::Color inlineAutocompletionTextColor;

    [[nodiscard]] bool isCursorEnabled() const { return isCursorEnabled_; }
    /// The I-beam over the view when true, the arrow when false.
    void setCursorEnabled(bool enabled);
    /// Editable and selectable.
    void setEditable(bool editable);
    [[nodiscard]] bool isEditable() const;

    /// The typed text's font and colour; none keeps the view's own.
    void setTextFont(const QFont& font);
    void setTextColor(std::optional<Platform::RichText::Color> color);

    /// The pasteboard paste reads; the general one unless set.
    void setPasteboard(Platform::Pasteboard::Pasteboard& pasteboard);

    /// Whether the user's edits can be undone; turning it off forgets the history.
    void setAllowsUndo(bool allows);
    [[nodiscard]] bool canUndo() const;
    [[nodiscard]] bool canRedo() const;
    /// Takes back the latest of the user's edits (typing runs and deletion runs count as one), or does it again.
    void undoEdit();
    void redoEdit();

    /// Rebuilds the document from `text` and the suggestion, keeping the selection where it still fits. Not an
    /// undoable step. The undo history stays when the typed text is the one shown before (the suggestion or the
    /// colours changed) and starts over when the owner replaced it.
    void refreshTextStorage();
    [[nodiscard]] bool isRefreshing() const { return refreshing_; }

    /// The document's text: the user's text and the suggestion, every character as it went in; a paragraph break
    /// reads as a line feed.
    [[nodiscard]] std::string wholeString() const;
    /// The text an input method is composing at the caret and has not committed yet; shown, not in the document.
    [[nodiscard]] const QString& composition() const { return composition_; }
    /// Ends an open composition by committing it into the document, as the input method would on its own commit.
    void commitComposition();
    [[nodiscard]] TextRange selectedRange() const;
    void setSelectedRange(TextRange range);

    /// Texts of fewer characters (UTF-16 code units) are laid out once more for a height at another width than the
    /// view's; longer ones answer their height at the view's width until the view has the width asked.
    static constexpr int measuredCopyLimit = 4000;

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    /// Gives the typed text and the suggestion the colours they have in the scheme the view sees now.
    void recolorText();
    void pasteFromPasteboard(const QMimeData* fallback);
    [[nodiscard]] Platform::Pasteboard::Pasteboard& pasteboard() const;
    [[nodiscard]] QTextCharFormat typedFormat() const;
    /// The next typed characters take the typed text's look, also right before the suggestion at the start.
    void useTypingFormat();
    /// Scrolls the caret into view in the scroll area that holds the view: the view grows as tall as its text, and
    /// that area scrolls it.
    void revealCaretInHoldingArea();

    /// One edit of the user's: at `position`, `removed` gave way to `inserted` (document text, UTF-16).
    struct Edit {
        int position = 0;
        QString removed;
        QString inserted;
    };
    class EditCommand;
    void noteContentsChange(int position);
    /// Carries out `edit`, or takes it back when `backwards`, as the user's edit the owner hears of.
    void apply(const Edit& edit, bool backwards);
    /// The document's text before the suggestion shown last.
    [[nodiscard]] QString typedPart() const;

    Platform::Pasteboard::Pasteboard* pasteboard_ = nullptr;
    std::optional<Platform::RichText::Color> textColor_;
    bool isCursorEnabled_ = true;
    bool refreshing_ = false;
    bool dropping_ = false;
    bool inheritedPaste_ = false;
    bool pastingSelection_ = false;
    bool allowsUndo_ = true;
    /// False while the view rewrites its document itself: refreshes, recolouring, undo and redo.
    bool recordsEdits_ = true;
    /// The document's raw text as last seen, to know what an edit removed.
    QString shadow_;
    QString composition_;
    /// A composition the view committed itself, which an input method told to start afresh may commit once more.
    QString committedComposition_;
    int shownSuggestionLength_ = 0;
    /// The user's edits; attached to the view as its undo manager.
    QUndoStack* undoStack_;
};

} // namespace RuvoDesignKit
