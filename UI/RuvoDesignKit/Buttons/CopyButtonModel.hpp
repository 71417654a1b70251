#pragma once

#include <Platform/Concurrency/Clock.hpp>
#include <Platform/Concurrency/Executor.hpp>
#include <Platform/Concurrency/MainExecutor.hpp>
#include <Platform/Pasteboard/Pasteboard.hpp>

#include <functional>
#include <memory>
#include <string_view>

namespace RuvoDesignKit {

/// Hands the text to the markdown copy export, which writes it to `pasteboard` as HTML, RTF and its source; an
/// empty text changes nothing.
void copyToPasteboard(std::string_view text, Platform::Pasteboard::Pasteboard& pasteboard);
/// Clears the pasteboard and writes the text as the plain string; an empty text changes nothing.
void copyRawToPasteboard(std::string_view text, Platform::Pasteboard::Pasteboard& pasteboard);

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
