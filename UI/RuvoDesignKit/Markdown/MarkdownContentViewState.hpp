#pragma once

#include <RuvoDesignKit/Markdown/MarkdownContentLayout.hpp>

#include <Platform/Concurrency/Clock.hpp>
#include <Platform/Concurrency/Task.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace RuvoDesignKit {

/// What a content view keeps across updates: the layout last pushed to it and whether the loading placeholder
/// shows. The placeholder comes only before the first layout, for a long text that is not on screen 0.18 s after
/// the view appeared or its text changed. Main thread only; the delay sleeps on its own thread.
class MarkdownContentViewState {
public:
    static constexpr double placeholderDelaySeconds = 0.18;

    explicit MarkdownContentViewState(std::shared_ptr<const Platform::Concurrency::Clock> clock);
    ~MarkdownContentViewState();
    MarkdownContentViewState(const MarkdownContentViewState&) = delete;
    MarkdownContentViewState& operator=(const MarkdownContentViewState&) = delete;

    /// A changed text restarts the placeholder delay while the view is on screen.
    void setContent(const std::string& content, std::size_t synchronousLimit);
    /// Called each time the text on screen becomes the current one.
    void setOnRendered(std::function<void()> onRendered) { shared_->onRendered = std::move(onRendered); }
    /// Called after every change of `showsPlaceholder` or `displayed`.
    void setOnChange(std::function<void()> onChange) { shared_->onChange = std::move(onChange); }

    void appear();
    void disappear();
    /// A layout pushed by the coordinator.
    void setDisplayed(std::shared_ptr<MarkdownContentLayout> layout);

    [[nodiscard]] const std::shared_ptr<MarkdownContentLayout>& displayed() const noexcept {
        return shared_->displayed;
    }
    [[nodiscard]] bool showsPlaceholder() const noexcept { return shared_->showsPlaceholder; }
    /// The displayed layout is of the current text.
    [[nodiscard]] bool isCurrent() const;
    [[nodiscard]] bool isOnScreen() const noexcept { return onScreen_; }
    /// How many placeholder delays have ended on the main thread, shown or not: for tests.
    [[nodiscard]] std::size_t endedDelays() const noexcept { return shared_->endedDelays; }

private:
    struct Shared {
        std::string content;
        std::size_t characterCount = 0;
        std::size_t synchronousLimit = 4000;
        std::shared_ptr<MarkdownContentLayout> displayed;
        bool showsPlaceholder = false;
        /// Bumped by every start and cancellation of the delay, so that a stale one does nothing.
        std::uint64_t delayGeneration = 0;
        std::size_t endedDelays = 0;
        std::function<void()> onRendered;
        std::function<void()> onChange;
    };

    void startDelay();
    void cancelDelay();
    void currentChanged(bool wasCurrent);
    static bool isCurrent(const Shared& shared);
    static void changed(Shared& shared);

    std::shared_ptr<const Platform::Concurrency::Clock> clock_;
    // Shared with the delay, which holds it weakly.
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
    std::optional<Platform::Concurrency::Task<void>> delay_;
    bool onScreen_ = false;
};

} // namespace RuvoDesignKit
