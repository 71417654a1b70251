#pragma once

#include <Platform/Concurrency/Clock.hpp>
#include <Platform/Concurrency/Executor.hpp>
#include <Platform/Concurrency/MainExecutor.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace RuvoDesignKit {

/// Where the copy button writes plain text: the clipboard, behind a port until the platform's pasteboard exists.
class CopyPasteboard {
public:
    virtual ~CopyPasteboard() = default;
    virtual void clearContents() = 0;
    virtual void setString(std::string_view text) = 0;
};

/// The markdown copy export: renders `text` and writes its flavours and plain text to the pasteboard; an empty text
/// writes nothing.
using MarkdownCopyExport = std::function<void(std::string_view text, CopyPasteboard& pasteboard)>;

/// Hands the text and the pasteboard to the export.
void copyToPasteboard(std::string_view text, CopyPasteboard& pasteboard, const MarkdownCopyExport& exporter);
/// Clears the pasteboard and writes the text as plain text; an empty text changes nothing.
void copyRawToPasteboard(std::string_view text, CopyPasteboard& pasteboard);

/// The copy button's click rule: a click runs the action and shows the copied state for one second; clicks during
/// that second are ignored. The reset sleeps on `clock` in a task on `sleeper` and lands on `main`; a cancelled
/// sleep leaves the state as it is. Main thread only, except for the sleep.
class CopyButtonModel {
public:
    static constexpr double copiedSeconds = 1;

    CopyButtonModel(std::function<void()> action, const Platform::Concurrency::Clock& clock,
                    Platform::Concurrency::Executor& sleeper, Platform::Concurrency::MainExecutor& main);

    /// True from a click that ran the action until the reset.
    [[nodiscard]] bool didCopyText() const { return state_->didCopyText; }
    /// Runs the action unless the copied state shows, then starts the reset, which nothing keeps or cancels.
    void click();
    /// Called on the main thread after every change of `didCopyText`.
    void setOnChange(std::function<void()> onChange) { state_->onChange = std::move(onChange); }

private:
    struct State {
        bool didCopyText = false;
        std::function<void()> onChange;
    };
    std::function<void()> action_;
    const Platform::Concurrency::Clock* clock_;
    Platform::Concurrency::Executor* sleeper_;
    Platform::Concurrency::MainExecutor* main_;
    // Shared with the reset task, which may outlive the button.
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

} // namespace RuvoDesignKit
