/*
 * Supplies the presenter's default behaviour by narrowing wide calls to the pure `confirm` and
 * `finish`, or by doing nothing. The narrowed calls are virtual, so a presenter's own version of a
 * simple form also serves the wider ones.
 */
#include <AgentAbilitiesCore/Outputs/CleanupConfirmationCardPresenting.hpp>

namespace AgentAbilitiesCore {

namespace {

// Only two answers can come from a bool, so a presenter that needs to tell `replaced` or
// `notShown` overrides `answer` and `ask`.
CleanupConfirmationCardAnswer answered(bool confirmed) {
    return confirmed ? CleanupConfirmationCardAnswer::confirmed : CleanupConfirmationCardAnswer::declined;
}

} // namespace

bool CleanupConfirmationCardPresenting::confirm(const CleanupConfirmationCard& card, OnToggle onToggle, OnReview) {
    return confirm(card, std::move(onToggle));
}

CleanupConfirmationCardAnswer CleanupConfirmationCardPresenting::answer(const CleanupConfirmationCard& card,
                                                                        OnToggle onToggle,
                                                                        std::optional<OnReview> onReview) {
    // Tests whether a callback was passed, not whether it can be called: an optional holding an
    // empty function still takes the review form.
    if (onReview) {
        return answered(confirm(card, std::move(onToggle), std::move(*onReview)));
    }
    return answered(confirm(card, std::move(onToggle)));
}

void CleanupConfirmationCardPresenting::redraw(const CleanupConfirmationCard&) {}

void CleanupConfirmationCardPresenting::finish(const UUID& cardID, const CleanupConfirmationCardOutcome& outcome,
                                               const std::map<std::string, std::string>&) {
    finish(cardID, outcome);
}

void CleanupConfirmationCardPresenting::settle(const UUID&, bool) {}

CleanupConfirmationCardAnswer CleanupConfirmationCardPresenting::ask(const CleanupConfirmationCard& card) {
    return answered(confirm(card));
}

void CleanupConfirmationCardPresenting::stoppable(const UUID&, OnStop) {}

bool CleanupConfirmationCardPresenting::confirm(const CleanupConfirmationCard& card) {
    return confirm(card, [](const std::string&, bool) { return std::optional<CleanupConfirmationCard>{}; });
}

} // namespace AgentAbilitiesCore
