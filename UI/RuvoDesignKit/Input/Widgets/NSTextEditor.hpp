#pragma once

#include <RuvoDesignKit/Input/TextEditorRules.hpp>

#include <Platform/Concurrency/AsyncStream.hpp>
#include <Platform/Concurrency/Task.hpp>
#include <Platform/Foundation/URL.hpp>
#include <Platform/RichText/Color.hpp>
#include <Platform/RichText/Font.hpp>
#include <Platform/Views/Binding.hpp>

#include <QMetaObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

class QWidget;

namespace Platform::Pasteboard {
class Pasteboard;
}

namespace RuvoDesignKit {

class NSTextEditorView;

/// The kit's plain-text editor as its owner describes it; `NSTextEditorHost` makes the view from it and applies
/// each new value. The bound text never holds the suggestion. Main thread only.
struct NSTextEditor {
    using FocusRequests = Platform::Concurrency::AsyncStream<std::monostate>;

    Platform::Views::Binding<std::string> text;
    std::string inlineAutocompletionText;
    /// The owner's revision of `text`; no step reads it.
    int textRevision = 0;
    /// Font, colours, caret colour and accessibility identifier are applied once, when the view is made.
    Platform::RichText::Font textFont;
    Platform::RichText::Color textColor;
    Platform::RichText::Color inlineAutocompletionTextColor;
    std::optional<Platform::RichText::Color> caretColor;
    std::function<void(std::vector<Platform::Foundation::URL>)> onFilePasted;
    std::function<void()> onEmptyBackspace;
    /// An input method's composition opened (true) or closed; its text is not in `text` until it is committed.
    std::function<void(bool)> onCompositionChange;
    std::function<void(const std::string&)> onTextChange;
    /// The caret location in UTF-16 code units.
    std::function<void(std::size_t)> onSelectionChange;
    /// Written by the editor, never read to move the focus.
    Platform::Views::Binding<bool> isFocused;
    /// Each element asks the editor to take keyboard focus. Taken once, by the first value.
    FocusRequests focus;
    bool isEnabled = true;
    std::optional<std::string> accessibilityIdentifier;

    class Coordinator;

    /// The bridge's four steps.
    [[nodiscard]] std::shared_ptr<Coordinator> makeCoordinator() const;
    [[nodiscard]] NSTextEditorView* makeView(Coordinator& coordinator, QWidget* parent) const;
    void updateView(NSTextEditorView& view, Coordinator& coordinator) const;
    static void dismantleView(NSTextEditorView& view, Coordinator& coordinator);

private:
    void installHooks(NSTextEditorView& view) const;
};

/// The view's delegate: turns the view's edits and selection moves into the owner's binding and callbacks, and
/// serves focus requests.
class NSTextEditor::Coordinator : public std::enable_shared_from_this<Coordinator> {
public:
    Coordinator(Platform::Views::Binding<std::string> text, Platform::Views::Binding<bool> isFocused,
                std::function<void(const std::string&)> onTextChange,
                std::function<void(std::size_t)> onSelectionChange);
    ~Coordinator();
    Coordinator(const Coordinator&) = delete;
    Coordinator& operator=(const Coordinator&) = delete;

    Platform::Views::Binding<std::string> text;
    Platform::Views::Binding<bool> isFocused;
    QPointer<NSTextEditorView> view;
    std::function<void(const std::string&)> onTextChange;
    std::function<void(std::size_t)> onSelectionChange;
    std::optional<Platform::Concurrency::Task<>> focusTask;
    std::optional<std::string> lastNotifiedText;
    /// The view's signals into this coordinator, cut when the view is dismantled.
    std::vector<QMetaObject::Connection> connections;

    /// After every user edit: the text without the suggestion into the binding and `onTextChange` when it differs.
    void textDidChange();
    /// Keeps the selection out of the suggestion.
    void textViewDidChangeSelection();
    void textDidBeginEditing();
    void textDidEndEditing();
    /// One focus request: keyboard focus, the bound text, the caret at its end.
    void focusTextView();
    /// Reports an outside replacement once, in a later main-thread job, unless an edit was reported by then.
    void notifyTextChangeIfNeeded(const std::string& newText);

    /// Iterates `focus` on a task of its own, handing each element to the main thread.
    void startFocusTask(FocusRequests focus);
};

/// Owns an editor's coordinator and view: makes them from the first value, applies each later one and dismantles the
/// view when it goes. The view is a child of `parent`.
class NSTextEditorHost final {
public:
    NSTextEditorHost(NSTextEditor editor, QWidget* parent);
    ~NSTextEditorHost();
    NSTextEditorHost(const NSTextEditorHost&) = delete;
    NSTextEditorHost& operator=(const NSTextEditorHost&) = delete;

    /// The update step with a new value.
    void update(NSTextEditor editor);
    [[nodiscard]] const NSTextEditor& editor() const { return editor_; }
    [[nodiscard]] NSTextEditorView& view() const;
    [[nodiscard]] NSTextEditor::Coordinator& coordinator() const { return *coordinator_; }

private:
    NSTextEditor editor_;
    std::shared_ptr<NSTextEditor::Coordinator> coordinator_;
    QPointer<NSTextEditorView> view_;
};

} // namespace RuvoDesignKit
