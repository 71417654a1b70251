#pragma once

#include <AgentAbilitiesCore/Definitions/ToolTrait.hpp>
#include <RuvoDomain/Turn/TurnPolicy.hpp>
#include <RuvoHarness/Model/ConversationMessage.hpp>
#include <RuvoHarness/Model/JSONValue.hpp>
#include <RuvoHarness/Model/ToolUseBlock.hpp>

#include <Platform/Concurrency/CheckedContinuation.hpp>
#include <Platform/Concurrency/Clock.hpp>
#include <Platform/Concurrency/Duration.hpp>
#include <Platform/Concurrency/SerialGate.hpp>
#include <Platform/Foundation/UUID.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace RuvoHarnessAdapter {

/// The referee of one chat's turns, shared by the chat use case, the model-client wrapper and every tool wrapper,
/// and called from all of them at once. It keeps the running turn's usage, enforces its model-time limit and token
/// budget, holds a confirmation card until the model has written about it or until a selection was made, lets a
/// card call wait for the selection changes of its reply, and serialises the mutating tool calls.
///
/// Every card and selection operation names the turn its caller saw when its work began; for a turn that is no
/// longer current it changes nothing and gives the neutral answer. Scans are named by their scan key: the text
/// trimmed of horizontal white space (Zs and tab, not line breaks), then lower-cased.
class TurnController : public std::enable_shared_from_this<TurnController> {
    struct Token {};

public:
    using Duration = Platform::Concurrency::Duration;
    using TurnPolicy = RuvoDomain::TurnPolicy;
    using ToolTrait = AgentAbilitiesCore::ToolTrait;
    using Arguments = RuvoHarness::JSONValue::Object;
    using PolicySource = std::function<TurnPolicy()>;

    /// Whether the model's text about a card is awaited.
    enum class CardReply {
        /// Nothing is awaited: cards may be shown.
        said,
        /// The model has to write text before a card is shown.
        awaited,
        /// A card call was refused and the model was asked for that text.
        askedFor,
    };

    /// A card call refused until the model writes text, to be replayed after it.
    struct HeldCard {
        std::string tool;
        Arguments arguments;
        friend bool operator==(const HeldCard&, const HeldCard&) = default;
    };

    /// What `modelCallAllowance` grants: the turn to stamp the call with and, under a model-time limit, the time
    /// that is left.
    struct Allowance {
        std::int64_t turn;
        std::optional<Duration> timeLeft;
        friend bool operator==(const Allowance&, const Allowance&) = default;
    };

    static constexpr Duration defaultSelectionWaitLimit = Duration::seconds(std::int64_t{30});

    /// `policy` is asked here and at the start of every turn, outside the controller's locks. Selection waits
    /// sleep on `clock`, the continuous clock unless a test gives its own.
    [[nodiscard]] static std::shared_ptr<TurnController>
    make(PolicySource policy, std::optional<std::string> guidedCleanupWorkflow,
         Duration selectionWaitLimit = defaultSelectionWaitLimit,
         std::shared_ptr<const Platform::Concurrency::Clock> clock = nullptr);
    /// A controller whose every turn runs under `policy`.
    [[nodiscard]] static std::shared_ptr<TurnController>
    make(TurnPolicy policy, std::optional<std::string> guidedCleanupWorkflow,
         Duration selectionWaitLimit = defaultSelectionWaitLimit,
         std::shared_ptr<const Platform::Concurrency::Clock> clock = nullptr);

    TurnController(Token, PolicySource policy, std::optional<std::string> guidedCleanupWorkflow,
                   Duration selectionWaitLimit, std::shared_ptr<const Platform::Concurrency::Clock> clock);
    TurnController(const TurnController&) = delete;
    TurnController& operator=(const TurnController&) = delete;

    // Read-outs, each taken under the usage lock.

    [[nodiscard]] std::int64_t maxSteps() const;
    /// A fresh upper-case UUID at construction and for every turn.
    [[nodiscard]] std::string taskID() const;
    /// "chat", the workflow and the last tool (without the capability prefix), each lower-cased and kept to
    /// "a"–"z", "0"–"9", "_" and "-", empty parts dropped, joined with "." and cut to 64 characters.
    [[nodiscard]] std::string feature() const;
    /// 0 until the first `beginTurn`.
    [[nodiscard]] std::int64_t turnNumber() const;
    [[nodiscard]] std::optional<Duration> readOnlyToolTimeLimit() const;
    [[nodiscard]] CardReply cardReply() const;
    /// How many card calls wait for selection changes now.
    [[nodiscard]] std::size_t selectionWaiterCount() const;

    /// The clock of the turn's waits and time limits.
    [[nodiscard]] const std::shared_ptr<const Platform::Concurrency::Clock>& clock() const { return clock_; }
    /// The gate that lets one mutating tool call run at a time, in arrival order.
    [[nodiscard]] Platform::Concurrency::SerialGate& mutatingTools() { return mutatingTools_; }

    // Turns and model calls.

    /// Starts the next turn with a freshly read policy. Guided cleanup runs when `workflow` is the guided-cleanup
    /// workflow, or carries over from a guided-cleanup turn the user stopped. Resumes every selection waiter.
    void beginTurn(const std::optional<std::string>& workflow);
    /// The user stopped the turn; no turn check.
    void markStopped();
    /// Throws `TurnLimitReached` when the model time (checked first) or the tokens have reached their limit.
    [[nodiscard]] Allowance modelCallAllowance() const;
    void recordModelTime(Duration elapsed, std::int64_t turn);
    void recordTokens(std::int64_t tokens, std::int64_t turn);
    /// The held card, once; none for a stale turn.
    [[nodiscard]] std::optional<HeldCard> takeHeldCard(std::int64_t turn);
    /// Applies the reply's effects on the workflow, the last tool, the selections and the card reply, then resumes
    /// every selection waiter; a stale turn changes nothing and resumes nobody.
    void noteModelReply(const RuvoHarness::ConversationMessage& message, std::int64_t turn);
    /// The message's first tool use that changes a card selection; none when any of its tool uses shows a card.
    [[nodiscard]] std::optional<RuvoHarness::ToolUseBlock>
    firstSelectionChange(const RuvoHarness::ConversationMessage& message) const;

    // Tools and cards.

    /// Each entry replaces an earlier one of the same tool name.
    void registerTraits(const std::vector<std::pair<std::string, std::unordered_set<ToolTrait>>>& traits);
    /// Returns when the scan's selection changes of the latest reply have finished, the wait limit has passed, a
    /// new reply or turn releases it, or the calling task is cancelled. Never fails.
    void awaitSelections(std::string_view scan, std::int64_t turn);
    [[nodiscard]] bool needsSelectionBeforeCard(std::string_view scan, std::int64_t turn) const;
    /// True once per scan and turn, when the card is to be refused for want of a selection.
    [[nodiscard]] bool holdForSelection(std::string_view scan, std::int64_t turn);
    /// False when the card is held until the model writes text; the card is then kept for `takeHeldCard`.
    [[nodiscard]] bool admitCard(const std::string& tool, const Arguments& arguments, std::int64_t turn);
    void noteCardResults(std::int64_t turn);
    void noteSelectionSucceeded(const std::optional<std::string>& scan, std::int64_t turn);
    void forgetUnconfirmedSelection(std::string_view scan, std::int64_t turn);
    /// One selection change of the scan finished; when none is left, that scan's waiters are resumed.
    void releaseSelectionWaiters(std::string_view scan, std::int64_t turn);

    /// The scan key of a tool call's arguments: its "scan_id" when that is a string.
    [[nodiscard]] static std::optional<std::string> scanKey(const Arguments& arguments);
    [[nodiscard]] static std::string scanKey(std::string_view scan);

private:
    using TraitMask = unsigned;
    using Waiter = Platform::Concurrency::CheckedContinuation<void>;

    struct SelectionWaiter {
        Platform::Foundation::UUID id;
        std::string scan;
        Waiter continuation;
    };

    struct Usage {
        /// The values of a turn's start under `policy`, with a fresh task identifier.
        explicit Usage(TurnPolicy policy);

        std::int64_t turn = 0;
        TurnPolicy policy;
        Duration modelTime = Duration::zero();
        std::int64_t tokens = 0;
        CardReply cardReply = CardReply::said;
        std::optional<HeldCard> heldCard;
        std::string taskID;
        std::optional<std::string> workflow;
        std::optional<std::string> lastTool;
        bool runsGuidedCleanup = false;
        bool isStopped = false;
        std::unordered_set<std::string> selectedScans;
        std::unordered_set<std::string> scansSelectedWithSuccess;
        std::unordered_set<std::string> scansHeldForSelection;
        std::unordered_set<std::string> cardScansSaidInTheReply;
        std::unordered_map<std::string, int> unansweredSelections;
        std::vector<SelectionWaiter> selectionWaiters;
    };

    [[nodiscard]] std::vector<TraitMask> traitsOf(const std::vector<RuvoHarness::ToolUseBlock>& toolUses) const;
    [[nodiscard]] static std::optional<std::size_t> firstSelectionChange(const std::vector<TraitMask>& traits,
                                                                         bool runsGuidedCleanup);
    /// The `noteCardResults` rule, with the usage lock held.
    static void awaitTextAfterCardResults(Usage& usage);
    void timeOutWaiter(const Platform::Foundation::UUID& id);

    const Duration selectionWaitLimit_;
    const PolicySource currentPolicy_;
    const std::optional<std::string> guidedCleanupWorkflow_;
    const std::shared_ptr<const Platform::Concurrency::Clock> clock_;
    Platform::Concurrency::SerialGate mutatingTools_;

    mutable std::mutex usageMutex_;
    Usage usage_; // guarded by usageMutex_

    mutable std::mutex traitsMutex_;
    std::unordered_map<std::string, TraitMask> toolTraits_; // guarded by traitsMutex_
};

} // namespace RuvoHarnessAdapter
