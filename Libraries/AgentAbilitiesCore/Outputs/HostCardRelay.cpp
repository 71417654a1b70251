#include <AgentAbilitiesCore/Outputs/HostCardRelay.hpp>

namespace AgentAbilitiesCore {

void HostCardRelay::attach(std::shared_ptr<HostCardPresenting> presenter) {
    std::shared_ptr<HostCardPresenting> previous;
    {
        const std::scoped_lock guard(lock_);
        previous = std::exchange(presenter_, std::move(presenter));
    }
    // `previous` is released here, outside the lock, in case its destructor calls back into the relay.
}

std::shared_ptr<HostCardPresenting> HostCardRelay::current() const {
    const std::scoped_lock guard(lock_);
    return presenter_;
}

bool HostCardRelay::confirm(const CleanupConfirmationCard& card, OnToggle onToggle) {
    const auto presenter = current();
    return presenter && presenter->confirm(card, std::move(onToggle));
}

bool HostCardRelay::confirm(const CleanupConfirmationCard& card, OnToggle onToggle, OnReview onReview) {
    const auto presenter = current();
    return presenter && presenter->confirm(card, std::move(onToggle), std::move(onReview));
}

CleanupConfirmationCardAnswer HostCardRelay::answer(const CleanupConfirmationCard& card, OnToggle onToggle,
                                                    std::optional<OnReview> onReview) {
    const auto presenter = current();
    return presenter ? presenter->answer(card, std::move(onToggle), std::move(onReview))
                     : CleanupConfirmationCardAnswer::notShown;
}

void HostCardRelay::redraw(const CleanupConfirmationCard& card) {
    if (const auto presenter = current()) {
        presenter->redraw(card);
    }
}

void HostCardRelay::progress(const UUID& cardID, double fraction) {
    if (const auto presenter = current()) {
        presenter->progress(cardID, fraction);
    }
}

void HostCardRelay::finish(const UUID& cardID, const CleanupConfirmationCardOutcome& outcome) {
    if (const auto presenter = current()) {
        presenter->finish(cardID, outcome);
    }
}

void HostCardRelay::finish(const UUID& cardID, const CleanupConfirmationCardOutcome& outcome,
                           const std::map<std::string, std::string>& freedRows) {
    if (const auto presenter = current()) {
        presenter->finish(cardID, outcome, freedRows);
    }
}

void HostCardRelay::settle(const UUID& cardID, bool confirmed) {
    if (const auto presenter = current()) {
        presenter->settle(cardID, confirmed);
    }
}

CleanupConfirmationCardAnswer HostCardRelay::ask(const CleanupConfirmationCard& card) {
    const auto presenter = current();
    return presenter ? presenter->ask(card) : CleanupConfirmationCardAnswer::notShown;
}

void HostCardRelay::stoppable(const UUID& cardID, OnStop onStop) {
    if (const auto presenter = current()) {
        presenter->stoppable(cardID, std::move(onStop));
    }
}

bool HostCardRelay::show(const FolderCard& card) {
    const auto presenter = current();
    return presenter && presenter->show(card);
}

} // namespace AgentAbilitiesCore
