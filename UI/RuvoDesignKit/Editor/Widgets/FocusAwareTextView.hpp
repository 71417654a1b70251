#pragma once

#include <RuvoDesignKit/Editor/EditorTextView.hpp>
#include <RuvoDesignKit/Editor/Widgets/EditorDocumentBridge.hpp>

#include <QTextEdit>

#include <functional>
#include <memory>

namespace RuvoDesignKit {

/// The editor's text view: a rich-text `QTextEdit` without undo of its own, wrapping at its width, that implements
/// the coordinator's port over its document. It reports focus changes, hands Tab and Shift-Tab to callbacks when
/// they are set, turns Return into the delegate's new-line command, and can take the focus once on its first show.
/// User edits reach the delegate from the document's change signal, recorded against the text reported before.
class FocusAwareTextView final : public QTextEdit, public EditorTextView {
    Q_OBJECT

public:
    explicit FocusAwareTextView(QWidget* parent = nullptr);
    ~FocusAwareTextView() override;

    /// Called with true after the view gained the focus, with false after it lost it.
    std::function<void(bool)> onFocusChange;
    /// When set, Tab (Shift-Tab) calls it in place of inserting a tab (moving back).
    std::function<void()> onTab;
    std::function<void()> onBackTab;
    /// When set, the view takes the focus on its first show and clears this.
    bool focusOnceInWindow = false;

    /// The delegate, held weakly.
    void setDelegate(std::weak_ptr<EditorTextViewDelegate> delegate) { delegate_ = std::move(delegate); }
    /// Left and right inset of the text, and the space below it.
    void setInsets(double horizontal, double bottom);

    // EditorTextView
    [[nodiscard]] const Platform::RichText::AttributedString& textStorage() const override { return storage_; }
    void setTextStorage(Platform::RichText::AttributedString text) override;
    void replaceCharacters(EditorRange range, const Platform::RichText::AttributedString& text) override;
    [[nodiscard]] EditorRange selectedRange() const override;
    void setSelectedRange(EditorRange range) override;
    void scrollRangeToVisible(EditorRange range) override;
    [[nodiscard]] const Platform::RichText::Attributes& typingAttributes() const override { return typing_; }
    void setTypingAttributes(const Platform::RichText::Attributes& attributes) override;
    void insertNewline() override;
    [[nodiscard]] bool isEditable() const override { return !isReadOnly(); }
    [[nodiscard]] bool hasWindow() const override { return window() != nullptr && window()->isVisible(); }
    [[nodiscard]] bool isFirstResponder() const override { return hasFocus(); }
    void setFocusOnceInWindow() override { focusOnceInWindow = true; }
    void makeFirstResponder() override;
    void resignFirstResponder() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    /// Data without a format (a clipboard or selection nobody owns) pastes nothing.
    void insertFromMimeData(const QMimeData* source) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void contentsChanged(int position, int removed, int added);
    void selectionMoved();
    [[nodiscard]] std::shared_ptr<EditorTextViewDelegate> delegate() const { return delegate_.lock(); }

    std::weak_ptr<EditorTextViewDelegate> delegate_;
    EditorDocumentBridge bridge_;
    Platform::RichText::AttributedString storage_;
    Platform::RichText::Attributes typing_;
    /// True while the view changes its own document or cursor; the document's signals are then not user edits.
    bool writing_ = false;
};

} // namespace RuvoDesignKit
