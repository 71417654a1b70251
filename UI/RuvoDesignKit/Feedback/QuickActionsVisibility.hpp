#pragma once

#include <RuvoUIExtensions/Effects/DebouncedHoverModifier.hpp>

#include <Platform/Concurrency/Clock.hpp>
#include <Platform/Concurrency/Duration.hpp>

#include <functional>
#include <memory>

namespace RuvoDesignKit {

/// Whether a quick-action row shows: always with `forceShow`, else while the pointer is over the host when
/// `showOnHover` (without it no hover is tracked and the row stays hidden). Debounced hover waits 0.1 s while the
/// row shows and 0.9 s while it is hidden, decided when a change arrives; every change restarts the wait, so a
/// short pass over a hidden row never reveals it. Main thread only; the waits run on the injected clock.
class QuickActionsVisibility {
public:
    static constexpr Platform::Concurrency::Duration visibleDelay = Platform::Concurrency::Duration::milliseconds(100);
    static constexpr Platform::Concurrency::Duration hiddenDelay = Platform::Concurrency::Duration::milliseconds(900);

    /// Told after `isHovered` changed; a debounced change arrives inside the default animation.
    using Changed = std::function<void()>;

    QuickActionsVisibility(bool showOnHover, bool debounceHoverEvents, bool forceShow,
                           std::shared_ptr<const Platform::Concurrency::Clock> clock);
    /// Cancels a wait still running and waits for it to end.
    ~QuickActionsVisibility();
    QuickActionsVisibility(const QuickActionsVisibility&) = delete;
    QuickActionsVisibility& operator=(const QuickActionsVisibility&) = delete;

    [[nodiscard]] bool isVisible() const { return forceShow_ || (showOnHover_ && isHovered_); }
    /// The hover state as last delivered.
    [[nodiscard]] bool isHovered() const { return isHovered_; }
    [[nodiscard]] bool tracksHover() const { return showOnHover_; }
    [[nodiscard]] bool debouncesHover() const { return debounceHoverEvents_; }
    /// The wait a change arriving now would take: zero without debouncing.
    [[nodiscard]] Platform::Concurrency::Duration currentDelay() const;

    /// The pointer entered (true) or left (false) the host; ignored without `showOnHover`.
    void hoverChanged(bool hovering);
    void setOnChange(Changed onChange) { onChange_ = std::move(onChange); }
    /// A new `forceShow`, for owners that pin the row while something of theirs is open; tells of a real change.
    void setForceShow(bool forceShow);

private:
    void deliver(bool hovering);
    [[nodiscard]] RuvoUIExtensions::DebouncedHoverModifier::Action delivery();

    bool showOnHover_;
    bool debounceHoverEvents_;
    bool forceShow_;
    bool isHovered_ = false;
    Changed onChange_;
    struct Alive {};
    std::shared_ptr<Alive> alive_ = std::make_shared<Alive>();
    RuvoUIExtensions::DebouncedHoverModifier whileVisible_;
    RuvoUIExtensions::DebouncedHoverModifier whileHidden_;
};

} // namespace RuvoDesignKit
