#pragma once

#include <RuvoDesignKit/Input/QueryInputStyle.hpp>
#include <RuvoDesignKit/Input/Widgets/NSTextEditor.hpp>

#include <Platform/Concurrency/AsyncBroadcast.hpp>
#include <Platform/Views/Binding.hpp>
#include <Platform/Views/Size.hpp>

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

class QLabel;
class QScrollArea;

namespace RuvoUIExtensions {
class InputTrackingHook;
}

namespace Platform::Pasteboard {
class Pasteboard;
}

namespace RuvoDesignKit {

class NSTextEditorView;

/// The chat query field: the kit's editor in a scroll area without bars, a prompt (with an optional key-cap hint)
/// while the text is empty, Return to submit, and the measured size of the typed text plus the suggestion in
/// `querySize`. It counts as focused for Return and input tracking from the moment it is first shown; keyboard
/// focus moves only on an element of `focus`. The owner reports changes of the bound text (`textChanged`).
class QueryInput final : public QWidget {
public:
    using FocusRequests = NSTextEditor::FocusRequests;
    using FilesAction = std::function<void(std::vector<Platform::Foundation::URL>)>;

    QueryInput(Platform::Views::Binding<std::string> text, int textRevision, std::string inputID,
               std::string inlineAutocompletionText, Platform::Views::Binding<Platform::Views::Size> querySize,
               std::string prompt, std::optional<std::string> promptKeyHint, FocusRequests focus,
               std::function<bool()> shouldHandleReturnKeyPress, FilesAction onFilePasted,
               std::function<void()> onEmptyBackspace, std::function<void(std::size_t)> onSelectionChange,
               QueryInputStyle style, std::optional<std::string> accessibilityIdentifier, std::function<void()> submit,
               QWidget* parent = nullptr);
    /// Revision 0, a `querySize` that drops writes, the default style and no accessibility identifier.
    QueryInput(Platform::Views::Binding<std::string> text, std::string inputID, std::string inlineAutocompletionText,
               std::string prompt, std::optional<std::string> promptKeyHint, FocusRequests focus,
               std::function<bool()> shouldHandleReturnKeyPress, FilesAction onFilePasted,
               std::function<void()> onEmptyBackspace, std::function<void(std::size_t)> onSelectionChange,
               std::function<void()> submit, QWidget* parent = nullptr);
    ~QueryInput() override;

    [[nodiscard]] std::string text() const { return text_.get(); }
    /// Writes the binding and acts as on a change by its owner.
    void setText(std::string text);
    [[nodiscard]] const Platform::Views::Binding<std::string>& textBinding() const { return text_; }
    /// The owner changed the bound text: the mirror, the placeholder and the size follow, input tracking hears of it.
    void textChanged();

    [[nodiscard]] const std::string& inlineAutocompletionText() const { return inlineAutocompletionText_; }
    void setInlineAutocompletionText(std::string suggestion);
    [[nodiscard]] const Platform::Views::Binding<Platform::Views::Size>& querySize() const { return querySize_; }
    [[nodiscard]] const std::string& prompt() const { return prompt_; }
    [[nodiscard]] const std::function<void()>& submit() const { return submit_; }
    [[nodiscard]] const QueryInputStyle& style() const { return style_; }

    [[nodiscard]] NSTextEditorView& editorView() const;
    /// The prompt overlay, the hint badge (none without a hint) and the hidden measuring text.
    [[nodiscard]] QWidget& placeholder() const;
    [[nodiscard]] QWidget* keyHintBadge() const;
    [[nodiscard]] QLabel& measuringText() const;
    [[nodiscard]] bool inputIsFocused() const { return inputIsFocused_; }

    /// The pasteboard the editor's paste reads; the general one unless set.
    void setPasteboard(Platform::Pasteboard::Pasteboard& pasteboard);

    /// An input method is composing text in the editor: it counts as text for the prompt, though it is not in the
    /// bound text until it is committed.
    [[nodiscard]] bool isComposing() const { return isComposing_; }
    /// Told each time `isComposing` changes.
    void setOnCompositionChange(std::function<void(bool)> handler) { onCompositionChange_ = std::move(handler); }
    /// Commits an open composition into the bound text; to be called before the text is read to be sent.
    void commitComposition();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    [[nodiscard]] NSTextEditor makeEditor();
    void currentTextChanged(std::string text);
    void compositionChanged(bool composing);
    void layOutOverlays();

    Platform::Views::Binding<std::string> text_;
    std::string inlineAutocompletionText_;
    Platform::Views::Binding<Platform::Views::Size> querySize_;
    bool inputIsFocused_ = false;
    Platform::Concurrency::AsyncBroadcast<std::monostate> textChangeSubject_;
    std::string currentText_;
    std::string prompt_;
    std::optional<std::string> promptKeyHint_;
    std::function<void()> submit_;
    int textRevision_;
    std::function<bool()> shouldHandleReturnKeyPress_;
    FilesAction onFilePasted_;
    std::function<void()> onEmptyBackspace_;
    std::function<void(std::size_t)> onSelectionChange_;
    FocusRequests focus_;
    std::string inputID_;
    QueryInputStyle style_;
    std::optional<std::string> accessibilityIdentifier_;

    bool hasAppeared_ = false;
    bool isComposing_ = false;
    std::function<void(bool)> onCompositionChange_;
    QScrollArea* scrollArea_ = nullptr;
    QWidget* placeholder_ = nullptr;
    QLabel* promptLabel_ = nullptr;
    QWidget* badge_ = nullptr;
    QLabel* measuringText_ = nullptr;
    RuvoUIExtensions::InputTrackingHook* tracking_ = nullptr;
    std::unique_ptr<NSTextEditorHost> editor_;
};

} // namespace RuvoDesignKit
