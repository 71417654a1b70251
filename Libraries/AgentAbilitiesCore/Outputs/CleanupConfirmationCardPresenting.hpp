#pragma once

#include <AgentAbilitiesCore/Outputs/CleanupConfirmationCard.hpp>

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace AgentAbilitiesCore {

/// What shows confirmation cards and reports back. Every operation is a blocking call made from a task; the
/// presenter may run the callbacks on any thread. Implement the three pure operations; the others default as
/// documented.
class CleanupConfirmationCardPresenting {
public:
    /// Called each time the user ticks or unticks a row, with its node id and new state; gives the card to show
    /// from then on, or none to keep the shown one.
    using OnToggle = std::function<std::optional<CleanupConfirmationCard>(const std::string& nodeID, bool ticked)>;
    using OnReview = std::function<void(const CleanupConfirmationCardReview&)>;
    using OnStop = std::function<void()>;
    using UUID = Platform::Foundation::UUID;

    virtual ~CleanupConfirmationCardPresenting() = default;

    /// True when the user confirmed.
    virtual bool confirm(const CleanupConfirmationCard& card, OnToggle onToggle) = 0;
    /// Default: the plain `confirm`; the review callback is dropped.
    virtual bool confirm(const CleanupConfirmationCard& card, OnToggle onToggle, OnReview onReview);
    /// Default: `confirm` with the review callback when one is given, else without; never `replaced` or
    /// `notShown`.
    virtual CleanupConfirmationCardAnswer answer(const CleanupConfirmationCard& card, OnToggle onToggle,
                                                 std::optional<OnReview> onReview);
    /// Shows `card` in place of the shown card with its id. Default: nothing.
    virtual void redraw(const CleanupConfirmationCard& card);
    /// Progress of the running work, 0 to 1.
    virtual void progress(const UUID& cardID, double fraction) = 0;
    virtual void finish(const UUID& cardID, const CleanupConfirmationCardOutcome& outcome) = 0;
    /// Default: the plain `finish`; the freed rows are dropped.
    virtual void finish(const UUID& cardID, const CleanupConfirmationCardOutcome& outcome,
                        const std::map<std::string, std::string>& freedRows);
    /// The card's question is settled as confirmed or not. Default: nothing.
    virtual void settle(const UUID& cardID, bool confirmed);
    /// Default: the one-argument `confirm`.
    virtual CleanupConfirmationCardAnswer ask(const CleanupConfirmationCard& card);
    /// The running work can be stopped; `onStop` runs once the user stops it. Default: nothing, `onStop` never runs.
    virtual void stoppable(const UUID& cardID, OnStop onStop);

    /// The plain `confirm` with a toggle callback that keeps the shown card.
    bool confirm(const CleanupConfirmationCard& card);
};

} // namespace AgentAbilitiesCore
