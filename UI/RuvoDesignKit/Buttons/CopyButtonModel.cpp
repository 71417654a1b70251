#include <RuvoDesignKit/Buttons/CopyButtonModel.hpp>

#include <RuvoDesignKit/Markdown/MarkdownCopyExporter.hpp>

#include <Platform/Concurrency/CancellationError.hpp>
#include <Platform/Concurrency/Duration.hpp>
#include <Platform/Concurrency/Task.hpp>

namespace RuvoDesignKit {

void copyToPasteboard(std::string_view text, Platform::Pasteboard::Pasteboard& pasteboard) {
    MarkdownCopyExporter::copy(text, pasteboard);
}

void copyRawToPasteboard(std::string_view text, Platform::Pasteboard::Pasteboard& pasteboard) {
    if (text.empty()) {
        return;
    }
    pasteboard.clearContents();
    pasteboard.setString(text);
}

CopyButtonModel::CopyButtonModel(std::function<void()> action, const Platform::Concurrency::Clock& clock,
                                 Platform::Concurrency::Executor& sleeper, Platform::Concurrency::MainExecutor& main)
    : action_(std::move(action)), clock_(&clock), sleeper_(&sleeper), main_(&main) {}

void CopyButtonModel::click() {
    if (state_->didCopyText) {
        return;
    }
    if (action_) {
        action_();
    }
    state_->didCopyText = true;
    if (state_->onChange) {
        state_->onChange();
    }
    std::weak_ptr<State> weak = state_;
    const auto* clock = clock_;
    auto* main = main_;
    static_cast<void>(sleeper_->submit([weak, clock, main] {
        try {
            clock->sleepFor(Platform::Concurrency::Duration::seconds(copiedSeconds));
        } catch (const Platform::Concurrency::CancellationError&) {
            return;
        }
        main->enqueue([weak] {
            if (auto state = weak.lock()) {
                state->didCopyText = false;
                if (state->onChange) {
                    state->onChange();
                }
            }
        });
    }));
}

} // namespace RuvoDesignKit
