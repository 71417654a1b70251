#pragma once

#include <AgentAbilitiesCore/Outputs/CleanupConfirmationCardPresenting.hpp>
#include <AgentAbilitiesCore/Outputs/FolderCard.hpp>

#include <functional>
#include <memory>
#include <mutex>

namespace AgentAbilitiesCore {

/// Shows folder cards; `show` blocks and answers true when the card was shown.
class FolderCardPresenting {
public:
    virtual ~FolderCardPresenting() = default;
    virtual bool show(const FolderCard& card) = 0;
};

/// A complete card presenter: confirmation cards and folder cards.
class HostCardPresenting : public CleanupConfirmationCardPresenting, public FolderCardPresenting {};

/// Passes the handlers' card operations to the presenter the assistant attaches; until one is attached every
/// operation answers at once that nothing was shown and calls no callback. Held by `std::shared_ptr`.
///
/// The lock guards only the presenter slot: an operation copies the presenter under it and calls the copy after
/// releasing it, so a presenter may call the relay or `attach` from inside an operation, and a running operation
/// keeps its presenter even when another is attached. Each operation leaves the caller's thread first and runs as a
/// child task of the caller, which waits for it; a caller on the main thread waits by running the main run loop, so
/// the loop goes on while the user decides.
class HostCardRelay final : public HostCardPresenting {
public:
    using Action = std::function<void()>;
    using GetRuvo = std::function<bool()>;

    /// The two actions are kept for the code that shows cards; the relay never runs them.
    HostCardRelay(Action openFullDiskAccessSettings, GetRuvo getRuvo)
        : openFullDiskAccessSettings_(std::move(openFullDiskAccessSettings)), getRuvo_(std::move(getRuvo)) {}

    [[nodiscard]] const Action& openFullDiskAccessSettings() const noexcept { return openFullDiskAccessSettings_; }
    [[nodiscard]] const GetRuvo& getRuvo() const noexcept { return getRuvo_; }

    /// Makes `presenter` the one operations go to, releasing the one before.
    void attach(std::shared_ptr<HostCardPresenting> presenter);

    using CleanupConfirmationCardPresenting::confirm;

    bool confirm(const CleanupConfirmationCard& card, OnToggle onToggle) override;
    bool confirm(const CleanupConfirmationCard& card, OnToggle onToggle, OnReview onReview) override;
    CleanupConfirmationCardAnswer answer(const CleanupConfirmationCard& card, OnToggle onToggle,
                                         std::optional<OnReview> onReview) override;
    void redraw(const CleanupConfirmationCard& card) override;
    void progress(const UUID& cardID, double fraction) override;
    void finish(const UUID& cardID, const CleanupConfirmationCardOutcome& outcome) override;
    void finish(const UUID& cardID, const CleanupConfirmationCardOutcome& outcome,
                const std::map<std::string, std::string>& freedRows) override;
    void settle(const UUID& cardID, bool confirmed) override;
    CleanupConfirmationCardAnswer ask(const CleanupConfirmationCard& card) override;
    void stoppable(const UUID& cardID, OnStop onStop) override;
    bool show(const FolderCard& card) override;

private:
    [[nodiscard]] std::shared_ptr<HostCardPresenting> current() const;

    mutable std::mutex lock_;
    std::shared_ptr<HostCardPresenting> presenter_;
    Action openFullDiskAccessSettings_;
    GetRuvo getRuvo_;
};

} // namespace AgentAbilitiesCore
