/*
 * Builds a text view from its owner's description, carries later values into it and reports the
 * user's edits back. The host sets the order: coordinator, view, a first update that fills in the
 * text, further updates, then dismantling. Edits arrive as signals of the view, which the
 * coordinator turns into writes to the binding and callbacks; the owner's changes arrive through
 * updateView, which rebuilds the document only when text or suggestion differ. Both directions
 * keep the view's `text` free of the suggestion, so an edit that comes back from the owner matches
 * it and causes no rebuild.
 */
#include <RuvoDesignKit/Input/Widgets/NSTextEditor.hpp>

#include <RuvoDesignKit/Input/Widgets/NSTextEditorView.hpp>
#include <RuvoDesignKit/Widgets/Tokens/QtConversions.hpp>

#include <Platform/Concurrency/Cancellation.hpp>
#include <Platform/Concurrency/MainActor.hpp>
#include <Platform/Views/Widgets/Accessibility.hpp>

#include <QTextEdit>

namespace RuvoDesignKit {

using Platform::Concurrency::MainActor;

std::shared_ptr<NSTextEditor::Coordinator> NSTextEditor::makeCoordinator() const {
    auto coordinator = std::make_shared<Coordinator>(text, isFocused, onTextChange, onSelectionChange);
    // Needs the finished shared_ptr: weak_from_this gives an empty pointer inside the constructor,
    // and the task would then stop at its first request.
    coordinator->startFocusTask(focus);
    return coordinator;
}

NSTextEditorView* NSTextEditor::makeView(Coordinator& coordinator, QWidget* parent) const {
    auto* view = new NSTextEditorView(parent);
    view->setTextFont(toQFont(textFont));
    view->setTextColor(textColor);
    view->setAllowsUndo(true);
    view->setEditable(isEnabled);
    view->setCursorEnabled(isEnabled);
    view->inlineAutocompletionTextColor = inlineAutocompletionTextColor;
    if (caretColor) {
        // The caret is drawn in the text colour of the palette; the typed text keeps its own format.
        QPalette palette = view->palette();
        palette.setColor(QPalette::Text, toQColor(*caretColor, *view));
        view->setPalette(palette);
    }
    if (accessibilityIdentifier) {
        Platform::Views::setAccessibilityIdentifier(*view, QString::fromStdString(*accessibilityIdentifier));
    }
    coordinator.view = view;
    // These hooks and the connections below hold the coordinator by plain reference, so it must
    // outlive them; dismantleView cuts them all.
    view->didBeginEditing = [&coordinator] { coordinator.textDidBeginEditing(); };
    view->didEndEditing = [&coordinator] { coordinator.textDidEndEditing(); };
    coordinator.connections = {
        QObject::connect(view, &QTextEdit::textChanged, view, [&coordinator] { coordinator.textDidChange(); }),
        QObject::connect(view, &QTextEdit::cursorPositionChanged, view,
                         [&coordinator] { coordinator.textViewDidChangeSelection(); }),
        QObject::connect(view, &QTextEdit::selectionChanged, view,
                         [&coordinator] { coordinator.textViewDidChangeSelection(); }),
    };
    installHooks(*view);
    return view;
}

// Each hook copies its handler, so a later description takes effect only when the hooks are
// installed again, as updateView does.
void NSTextEditor::installHooks(NSTextEditorView& view) const {
    view.onFilePasted = [handler = onFilePasted](std::vector<Platform::Foundation::URL> files) {
        if (handler) {
            handler(std::move(files));
        }
    };
    view.onEmptyBackspace = [handler = onEmptyBackspace] {
        if (handler) {
            handler();
        }
    };
    view.onBecomeFirstResponder = [binding = isFocused] { binding.set(true); };
    // The view stores this function itself, so the capture is a weak pointer and not an owner.
    view.onCompositionChange = [handler = onCompositionChange, weak = QPointer<NSTextEditorView>(&view)] {
        if (handler && weak) {
            handler(!weak->composition().isEmpty());
        }
    };
}

void NSTextEditor::updateView(NSTextEditorView& view, Coordinator& coordinator) const {
    // Replaced before the text is touched, since moving the caret below can already call back into
    // the owner.
    coordinator.text = text;
    coordinator.isFocused = isFocused;
    coordinator.onTextChange = onTextChange;
    coordinator.onSelectionChange = onSelectionChange;
    installHooks(view);
    if (view.isEditable() != isEnabled) {
        view.setEditable(isEnabled);
        view.setCursorEnabled(isEnabled);
    }
    const std::string bound = text.get();
    const bool sameText = view.text == bound;
    // Leaving here keeps the caret and undo history as they are when the owner hands back what the
    // user just typed.
    if (sameText && view.inlineAutocompletionText == inlineAutocompletionText) {
        return;
    }
    view.text = bound;
    view.inlineAutocompletionText = inlineAutocompletionText;
    // Reads the two fields assigned above, so they must be set first.
    view.refreshTextStorage();
    // Only the suggestion changed: the caret stays where the refresh put it, and there is no new
    // text to report.
    if (sameText) {
        return;
    }
    // Positions count UTF-16 units, not the bytes of the string: "a😀" is 5 bytes but puts the
    // caret at 3.
    view.setSelectedRange({utf16Length(bound), 0});
    coordinator.notifyTextChangeIfNeeded(bound);
}

void NSTextEditor::dismantleView(NSTextEditorView& view, Coordinator& coordinator) {
    for (const auto& connection : coordinator.connections) {
        QObject::disconnect(connection);
    }
    coordinator.connections.clear();
    view.didBeginEditing = nullptr;
    view.didEndEditing = nullptr;
    view.onFilePasted = nullptr;
    view.onEmptyBackspace = nullptr;
    view.onBecomeFirstResponder = nullptr;
    view.onCompositionChange = nullptr;
    coordinator.view = nullptr;
}

NSTextEditor::Coordinator::Coordinator(Platform::Views::Binding<std::string> text,
                                       Platform::Views::Binding<bool> isFocused,
                                       std::function<void(const std::string&)> onTextChange,
                                       std::function<void(std::size_t)> onSelectionChange)
    : text(std::move(text)), isFocused(std::move(isFocused)), onTextChange(std::move(onTextChange)),
      onSelectionChange(std::move(onSelectionChange)) {}

NSTextEditor::Coordinator::~Coordinator() {
    // Cancelling does not wait for the task; a request already queued finds the weak pointer
    // expired and does nothing.
    if (focusTask) {
        focusTask->cancel();
    }
}

void NSTextEditor::Coordinator::startFocusTask(FocusRequests focus) {
    // The task never owns the coordinator, so it is always released on the main thread.
    focusTask.emplace([weak = weak_from_this(), focus = std::move(focus)] {
        auto requests = focus.makeIterator();
        while (requests.next()) {
            Platform::Concurrency::checkCancellation();
            if (weak.expired()) {
                return;
            }
            // The pointer is locked again on the main thread, because the coordinator can go
            // between the check above and this job.
            MainActor::enqueue([weak] {
                if (auto coordinator = weak.lock()) {
                    coordinator->focusTextView();
                }
            });
        }
    });
}

void NSTextEditor::Coordinator::textDidChange() {
    if (!view || view->isRefreshing()) {
        return;
    }
    const std::string newText = textWithoutSuggestion(view->wholeString(), view->inlineAutocompletionText);
    // Set before the binding: if writing it leads straight to updateView, the texts already match
    // and the caret is not thrown to the end.
    view->text = newText;
    if (text.get() != newText) {
        text.set(newText);
        // Also makes a queued report of an older replacement drop out, as its text no longer
        // matches.
        lastNotifiedText = newText;
        if (onTextChange) {
            onTextChange(newText);
        }
    }
    // The view is checked again because the callbacks above may have destroyed it, which clears
    // the QPointer.
    if (onSelectionChange && view) {
        onSelectionChange(view->selectedRange().location);
    }
}

void NSTextEditor::Coordinator::textViewDidChangeSelection() {
    if (!view || view->isRefreshing()) {
        return;
    }
    const TextRange selected = view->selectedRange();
    // The count includes the document's closing paragraph mark: "abc" counts 4, giving 3, and an
    // empty document gives 0.
    const auto whole = static_cast<std::size_t>(view->document()->characterCount() - 1);
    if (auto moved = selectionOutsideSuggestion(selected, whole, utf16Length(view->inlineAutocompletionText))) {
        // Runs this again, which finds no overlap and reports the new location.
        view->setSelectedRange(*moved);
        return;
    }
    if (onSelectionChange) {
        onSelectionChange(selected.location);
    }
}

void NSTextEditor::Coordinator::textDidBeginEditing() {
    // On focus the view runs onBecomeFirstResponder first, which writes true as well; the check
    // spares a second write.
    if (!isFocused.get()) {
        isFocused.set(true);
    }
}

void NSTextEditor::Coordinator::textDidEndEditing() {
    isFocused.set(false);
}

void NSTextEditor::Coordinator::focusTextView() {
    if (!view) {
        return;
    }
    view->setFocus(Qt::OtherFocusReason);
    // Read after the focus moved, so a change made by the focus callbacks is included.
    const std::string bound = text.get();
    if (view->text != bound) {
        view->text = bound;
        view->refreshTextStorage();
    }
    view->setSelectedRange({utf16Length(bound), 0});
}

void NSTextEditor::Coordinator::notifyTextChangeIfNeeded(const std::string& newText) {
    if (lastNotifiedText == newText) {
        return;
    }
    // Recorded before queueing, so of two quick replacements, "a" then "b", the job for "a" finds
    // "b" here and stays silent.
    lastNotifiedText = newText;
    MainActor::enqueue([weak = weak_from_this(), newText] {
        // An edit of the user's reported since then holds the newer text: this one would take the owner back.
        if (auto coordinator = weak.lock();
            coordinator && coordinator->onTextChange && coordinator->lastNotifiedText == newText) {
            coordinator->onTextChange(newText);
        }
    });
}

// The members are initialised in their declared order, which this relies on: the view needs the
// coordinator, and both need the editor.
NSTextEditorHost::NSTextEditorHost(NSTextEditor editor, QWidget* parent)
    : editor_(std::move(editor)), coordinator_(editor_.makeCoordinator()),
      view_(editor_.makeView(*coordinator_, parent)) {
    editor_.updateView(*view_, *coordinator_);
}

NSTextEditorHost::~NSTextEditorHost() {
    // The parent may have deleted the view already; otherwise it is only detached here and stays
    // with the parent.
    if (view_) {
        NSTextEditor::dismantleView(*view_, *coordinator_);
    }
}

// Call only while the view exists, as the pointer is not checked.
NSTextEditorView& NSTextEditorHost::view() const {
    return *view_;
}

void NSTextEditorHost::update(NSTextEditor editor) {
    // The coordinator is kept, so the focus stream of a later value is not iterated.
    editor_ = std::move(editor);
    if (view_) {
        editor_.updateView(*view_, *coordinator_);
    }
}

} // namespace RuvoDesignKit
