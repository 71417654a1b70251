#include <RuvoDesignKit/Feedback/QuickActionsVisibility.hpp>

#include <utility>

namespace RuvoDesignKit {

QuickActionsVisibility::QuickActionsVisibility(bool showOnHover, bool debounceHoverEvents, bool forceShow,
                                               std::shared_ptr<const Platform::Concurrency::Clock> clock)
    : showOnHover_(showOnHover), debounceHoverEvents_(debounceHoverEvents), forceShow_(forceShow),
      whileVisible_(visibleDelay, delivery(), clock), whileHidden_(hiddenDelay, delivery(), clock) {}

RuvoUIExtensions::DebouncedHoverModifier::Action QuickActionsVisibility::delivery() {
    // Weakly: a wait can outlive the visibility.
    return [this, alive = std::weak_ptr<Alive>(alive_)](bool hovering) {
        if (alive.lock()) {
            deliver(hovering);
        }
    };
}

QuickActionsVisibility::~QuickActionsVisibility() {
    // Cancelled, a wait ends at once (also one for the main thread), so nothing is left to post afterwards.
    for (const auto* modifier : {&whileVisible_, &whileHidden_}) {
        if (const auto& task = modifier->hoverTask()) {
            task->cancel();
            (void)task->result();
        }
    }
}

Platform::Concurrency::Duration QuickActionsVisibility::currentDelay() const {
    if (!debounceHoverEvents_) {
        return Platform::Concurrency::Duration::zero();
    }
    return isVisible() ? visibleDelay : hiddenDelay;
}

void QuickActionsVisibility::setForceShow(bool forceShow) {
    if (forceShow_ == forceShow) {
        return;
    }
    forceShow_ = forceShow;
    if (onChange_) {
        onChange_();
    }
}

void QuickActionsVisibility::hoverChanged(bool hovering) {
    if (!showOnHover_) {
        return;
    }
    if (!debounceHoverEvents_) {
        deliver(hovering);
        return;
    }
    // One wait at a time across both delays: a change cancels whichever is pending.
    auto& chosen = isVisible() ? whileVisible_ : whileHidden_;
    auto& other = &chosen == &whileVisible_ ? whileHidden_ : whileVisible_;
    if (other.hoverTask()) {
        other.hoverTask()->cancel();
    }
    chosen.hoverChanged(hovering);
}

void QuickActionsVisibility::deliver(bool hovering) {
    if (hovering == isHovered_) {
        return;
    }
    isHovered_ = hovering;
    if (onChange_) {
        onChange_();
    }
}

} // namespace RuvoDesignKit
