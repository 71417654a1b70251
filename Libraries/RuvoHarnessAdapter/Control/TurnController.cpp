/*
 * Keeps the running turn's state in one usage record that beginTurn replaces whole, so that only
 * the turn count and a guided-cleanup carry-over reach the next turn. noteModelReply derives from
 * each model reply what later tool calls consult: the selected scans, the number of unfinished
 * selections and whether card text is awaited. awaitSelections, the selection checks and admitCard
 * answer card calls from that state, while finished selections report back through the note,
 * forget and release methods. Continuations are taken out under the usage lock and resumed after
 * it is released, and the usage and traits locks are never held together.
 */
#include <RuvoHarnessAdapter/Control/TurnController.hpp>

#include <RuvoHarnessAdapter/Control/TurnLimitReached.hpp>

#include <AgentAbilitiesCore/Catalog/SparrowickCapabilityCatalog.hpp>
#include <AgentAbilitiesMCP/CapabilityMCPProjection.hpp>
#include <RuvoHarness/Tools/InternalToolName.hpp>

#include <Platform/Concurrency/Cancellation.hpp>
#include <Platform/Concurrency/ContinuousClock.hpp>
#include <Platform/Concurrency/Task.hpp>
#include <Platform/Concurrency/TaskContext.hpp>
#include <Platform/Foundation/Unicode.hpp>

#include <algorithm>

namespace RuvoHarnessAdapter {

namespace {

namespace Unicode = Platform::Foundation::Unicode;
using AgentAbilitiesCore::ToolTrait;
using Platform::Foundation::UUID;

constexpr std::size_t featureLength = 64;

// Gives each trait its own bit, so a tool's trait set fits in one unsigned: an enumerator of value
// 3 becomes 8. The enumerator values must stay below the bit width of unsigned.
constexpr unsigned bit(ToolTrait trait) {
    return 1u << static_cast<unsigned>(trait);
}

// In guided cleanup a tool that merely starts with nothing ticked does not count as a selection
// change; outside it, either trait is enough.
constexpr unsigned selectionTraitsInGuidedCleanup = bit(ToolTrait::changesCardSelection);
constexpr unsigned selectionTraits = bit(ToolTrait::changesCardSelection) | bit(ToolTrait::startsWithNothingTicked);

/// "mcp_", the projection's server name and "_": what the last tool loses in the feature label.
const std::string& capabilityToolPrefix() {
    static const std::string prefix = "mcp_" + AgentAbilitiesMCP::CapabilityMCPProjection::serverName() + "_";
    return prefix;
}

bool has(unsigned mask, ToolTrait trait) {
    return (mask & bit(trait)) != 0;
}

// Call this without the usage lock: a resumed caller may go straight back into the controller, and
// the mutex is not recursive.
void resumeAll(std::vector<Platform::Concurrency::CheckedContinuation<void>> waiters) {
    for (const auto& waiter : waiters) {
        waiter.resume();
    }
}

/// Keeps the feature label's alphabet of one part, lower-cased first.
std::string featurePart(std::string_view text) {
    std::string part;
    for (const char byte : Unicode::lowercased(text)) {
        // Bytes of multi-byte UTF-8 characters lie outside these ranges, so such characters
        // disappear whole and the label stays plain ASCII.
        if ((byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') || byte == '_' || byte == '-') {
            part += byte;
        }
    }
    return part;
}

} // namespace

TurnController::Usage::Usage(TurnPolicy policy) : policy(std::move(policy)), taskID(UUID::random().uuidString()) {}

std::shared_ptr<TurnController> TurnController::make(PolicySource policy,
                                                     std::optional<std::string> guidedCleanupWorkflow,
                                                     Duration selectionWaitLimit,
                                                     std::shared_ptr<const Platform::Concurrency::Clock> clock) {
    // The constructor has to be public for make_shared, and the private Token type marks it as
    // internal. Shared ownership is required, because awaitSelections takes a weak pointer to the
    // controller.
    return std::make_shared<TurnController>(Token{}, std::move(policy), std::move(guidedCleanupWorkflow),
                                            selectionWaitLimit, std::move(clock));
}

std::shared_ptr<TurnController> TurnController::make(TurnPolicy policy,
                                                     std::optional<std::string> guidedCleanupWorkflow,
                                                     Duration selectionWaitLimit,
                                                     std::shared_ptr<const Platform::Concurrency::Clock> clock) {
    // The fixed policy is stored in the closure and copied out on each call, so every turn starts
    // from the same values.
    return make([policy = std::move(policy)] { return policy; }, std::move(guidedCleanupWorkflow), selectionWaitLimit,
                std::move(clock));
}

// The policy source is called in this initialiser list to fill usage_. That works because
// currentPolicy_ is declared before usage_ and is therefore already initialised; keep that order
// in the class.
TurnController::TurnController(Token, PolicySource policy, std::optional<std::string> guidedCleanupWorkflow,
                               Duration selectionWaitLimit, std::shared_ptr<const Platform::Concurrency::Clock> clock)
    : selectionWaitLimit_(selectionWaitLimit), currentPolicy_(std::move(policy)),
      guidedCleanupWorkflow_(std::move(guidedCleanupWorkflow)),
      clock_(clock ? std::move(clock) : Platform::Concurrency::ContinuousClock::shared()), usage_(currentPolicy_()) {}

// A missing or non-string scan gives no key, and callers then skip the per-scan bookkeeping. An
// empty string still gives a key, the empty one.
std::optional<std::string> TurnController::scanKey(const Arguments& arguments) {
    const auto found = arguments.find(std::string(AgentAbilitiesCore::SparrowickCapabilityCatalog::parameterScanID));
    if (found == arguments.end()) {
        return std::nullopt;
    }
    if (const std::string* scan = found->second.ifString()) {
        return scanKey(*scan);
    }
    return std::nullopt;
}

// Selections and cards meet through this key, so every lookup has to go through it: " Ab1 " and
// "ab1" both become "ab1".
std::string TurnController::scanKey(std::string_view scan) {
    return Unicode::lowercased(Unicode::trimming(scan, Unicode::isWhitespace));
}

std::int64_t TurnController::maxSteps() const {
    const std::lock_guard lock(usageMutex_);
    return usage_.policy.maxSteps();
}

std::string TurnController::taskID() const {
    const std::lock_guard lock(usageMutex_);
    return usage_.taskID;
}

std::int64_t TurnController::turnNumber() const {
    const std::lock_guard lock(usageMutex_);
    return usage_.turn;
}

std::optional<TurnController::Duration> TurnController::readOnlyToolTimeLimit() const {
    const std::lock_guard lock(usageMutex_);
    return usage_.policy.readOnlyToolTimeLimit();
}

TurnController::CardReply TurnController::cardReply() const {
    const std::lock_guard lock(usageMutex_);
    return usage_.cardReply;
}

std::size_t TurnController::selectionWaiterCount() const {
    const std::lock_guard lock(usageMutex_);
    return usage_.selectionWaiters.size();
}

std::string TurnController::feature() const {
    std::optional<std::string> workflow;
    std::optional<std::string> lastTool;
    {
        // The two strings are copied under the lock, and the label is then built without holding
        // up other callers.
        const std::lock_guard lock(usageMutex_);
        workflow = usage_.workflow;
        lastTool = usage_.lastTool;
    }
    // The prefix is cut before the filtering, while the tool name still has its registered
    // spelling.
    if (lastTool && lastTool->starts_with(capabilityToolPrefix())) {
        lastTool->erase(0, capabilityToolPrefix().size());
    }
    std::string label = "chat";
    for (const auto& part : {workflow, lastTool}) {
        if (!part) {
            continue;
        }
        // A part with no permitted character leaves no stray dot behind. The workflow "Guided
        // Cleanup" without a last tool gives "chat.guidedcleanup".
        if (std::string kept = featurePart(*part); !kept.empty()) {
            label += '.';
            label += kept;
        }
    }
    if (label.size() > featureLength) {
        // Cutting by bytes cannot split a character, since the label holds only ASCII.
        label.resize(featureLength);
    }
    return label;
}

void TurnController::beginTurn(const std::optional<std::string>& workflow) {
    // Read before the lock is taken: a policy source that asks this controller for something would
    // otherwise deadlock.
    TurnPolicy policy = currentPolicy_();
    const bool workflowMatch = workflow && guidedCleanupWorkflow_ && *workflow == *guidedCleanupWorkflow_;
    std::vector<Waiter> waiters;
    {
        const std::lock_guard lock(usageMutex_);
        // This has to be read before usage_ is replaced, which resets both flags. If guided turn 4
        // was stopped, turn 5 is guided even without a workflow; if turn 5 then ends without a
        // stop, turn 6 is guided only when its own workflow matches.
        const bool carryOver = usage_.runsGuidedCleanup && usage_.isStopped;
        for (auto& waiter : usage_.selectionWaiters) {
            // The continuations are moved out first, because replacing usage_ destroys the waiter
            // list and their callers would then never be resumed.
            waiters.push_back(std::move(waiter.continuation));
        }
        Usage next(std::move(policy));
        next.turn = usage_.turn + 1;
        // Under a policy that holds cards for text, the turn starts by awaiting it, so a card
        // called before any text is refused.
        next.cardReply = next.policy.holdsCardForText() ? CardReply::awaited : CardReply::said;
        next.workflow = workflow;
        next.runsGuidedCleanup = workflowMatch || carryOver;
        usage_ = std::move(next);
    }
    resumeAll(std::move(waiters));
}

// Ends no running work by itself; the flag is read by the next beginTurn to decide the carry-over.
void TurnController::markStopped() {
    const std::lock_guard lock(usageMutex_);
    usage_.isStopped = true;
}

TurnController::Allowance TurnController::modelCallAllowance() const {
    std::int64_t turn = 0;
    std::optional<Duration> timeLimit;
    std::optional<std::int64_t> tokenBudget;
    Duration modelTime;
    std::int64_t tokens = 0;
    {
        const std::lock_guard lock(usageMutex_);
        turn = usage_.turn;
        timeLimit = usage_.policy.modelTimeLimit();
        tokenBudget = usage_.policy.tokenBudget();
        modelTime = usage_.modelTime;
        tokens = usage_.tokens;
    }
    // Reaching the limit exactly already counts as used up, so a granted time is always above
    // zero: with a limit of 60 s and 45 s used, 15 s are left. Usage is added by the record
    // methods, so a call that overshoots is noticed at the next request for an allowance.
    if (timeLimit && modelTime >= *timeLimit) {
        throw TurnLimitReached(TurnLimitReached::Limit::modelTime);
    }
    if (tokenBudget && tokens >= *tokenBudget) {
        throw TurnLimitReached(TurnLimitReached::Limit::tokens);
    }
    return {turn, timeLimit ? std::optional(*timeLimit - modelTime) : std::nullopt};
}

void TurnController::recordModelTime(Duration elapsed, std::int64_t turn) {
    const std::lock_guard lock(usageMutex_);
    // A call that outlives its turn must not be charged to the turn that followed it.
    if (turn == usage_.turn) {
        usage_.modelTime = usage_.modelTime + elapsed;
    }
}

void TurnController::recordTokens(std::int64_t tokens, std::int64_t turn) {
    const std::lock_guard lock(usageMutex_);
    if (turn == usage_.turn) {
        usage_.tokens += tokens;
    }
}

std::optional<TurnController::HeldCard> TurnController::takeHeldCard(std::int64_t turn) {
    const std::lock_guard lock(usageMutex_);
    if (turn != usage_.turn) {
        return std::nullopt;
    }
    // The exchange empties the slot in the same locked step, so two callers cannot both replay the
    // card.
    return std::exchange(usage_.heldCard, std::nullopt);
}

void TurnController::registerTraits(const std::vector<std::pair<std::string, std::unordered_set<ToolTrait>>>& traits) {
    const std::lock_guard lock(traitsMutex_);
    for (const auto& [tool, set] : traits) {
        TraitMask mask = 0;
        for (const ToolTrait trait : set) {
            mask |= bit(trait);
        }
        toolTraits_.insert_or_assign(tool, mask);
    }
}

// The result runs parallel to the tool uses, index for index. An unregistered tool gets mask 0,
// which makes it neutral in every trait check.
std::vector<TurnController::TraitMask>
TurnController::traitsOf(const std::vector<RuvoHarness::ToolUseBlock>& toolUses) const {
    std::vector<TraitMask> traits;
    traits.reserve(toolUses.size());
    const std::lock_guard lock(traitsMutex_);
    for (const auto& toolUse : toolUses) {
        const auto found = toolTraits_.find(toolUse.name);
        traits.push_back(found == toolTraits_.end() ? 0 : found->second);
    }
    return traits;
}

std::optional<std::size_t> TurnController::firstSelectionChange(const std::vector<TraitMask>& traits,
                                                                bool runsGuidedCleanup) {
    // One card call anywhere in the reply rules out a result, even when a selection change comes
    // before it.
    if (std::ranges::any_of(traits, [](TraitMask mask) { return has(mask, ToolTrait::showsConfirmationCard); })) {
        return std::nullopt;
    }
    const TraitMask relevant = runsGuidedCleanup ? selectionTraitsInGuidedCleanup : selectionTraits;
    for (std::size_t index = 0; index < traits.size(); ++index) {
        if ((traits[index] & relevant) != 0) {
            return index;
        }
    }
    return std::nullopt;
}

std::optional<RuvoHarness::ToolUseBlock>
TurnController::firstSelectionChange(const RuvoHarness::ConversationMessage& message) const {
    const auto toolUses = message.toolUses();
    const auto traits = traitsOf(toolUses);
    bool runsGuidedCleanup = false;
    {
        const std::lock_guard lock(usageMutex_);
        runsGuidedCleanup = usage_.runsGuidedCleanup;
    }
    if (const auto index = firstSelectionChange(traits, runsGuidedCleanup)) {
        return toolUses[*index];
    }
    return std::nullopt;
}

// Works in a fixed order: selections and workflow first, then the card reply, then the counts that
// card calls wait on. The traits are looked up before the usage lock is taken, which keeps the two
// locks apart.
void TurnController::noteModelReply(const RuvoHarness::ConversationMessage& message, std::int64_t turn) {
    const auto toolUses = message.toolUses();
    const bool hasText = !Unicode::trimmingWhitespaceAndNewlines(message.text()).empty();
    const auto traits = traitsOf(toolUses);

    std::vector<Waiter> waiters;
    {
        const std::lock_guard lock(usageMutex_);
        if (turn != usage_.turn) {
            return;
        }
        std::vector<std::optional<std::string>> keys;
        keys.reserve(toolUses.size());
        for (std::size_t index = 0; index < toolUses.size(); ++index) {
            const auto& toolUse = toolUses[index];
            keys.push_back(scanKey(toolUse.input));
            if (has(traits[index], ToolTrait::changesCardSelection) && keys.back()) {
                // The scan counts as selected as soon as the model asks for the change, before the
                // tool has run. forgetUnconfirmedSelection takes this back if no success was
                // noted.
                usage_.selectedScans.insert(*keys.back());
            }
            if (toolUse.name == RuvoHarness::InternalToolName::skill) {
                const auto name = toolUse.input.find("name");
                if (name != toolUse.input.end() && name->second.ifString()) {
                    usage_.workflow = *name->second.ifString();
                    if (guidedCleanupWorkflow_ && *guidedCleanupWorkflow_ == *usage_.workflow) {
                        // Loading the guided-cleanup skill switches the mode on for the rest of
                        // the turn; loading another skill changes the workflow but does not switch
                        // it off.
                        usage_.runsGuidedCleanup = true;
                    }
                }
            } else {
                usage_.lastTool = toolUse.name;
            }
        }

        // Evaluated after the loop, because a skill call in this same reply may have switched
        // guided cleanup on. Text beside a selection change without a card call does not count as
        // text about a card.
        const bool textIsCardReply = hasText && !firstSelectionChange(traits, usage_.runsGuidedCleanup);
        const bool hasCardCalls =
            std::ranges::any_of(traits, [](TraitMask mask) { return has(mask, ToolTrait::showsConfirmationCard); });
        const bool producesCardResults =
            std::ranges::any_of(traits, [](TraitMask mask) { return has(mask, ToolTrait::producesCardResults); });

        usage_.cardScansSaidInTheReply.clear();
        // When one reply both produces card results and calls a card, its text was written before
        // those results existed, so it cannot satisfy the wait for text.
        if (producesCardResults && hasCardCalls) {
            if (usage_.policy.holdsCardForText()) {
                usage_.cardReply = CardReply::awaited;
            }
        } else if (textIsCardReply) {
            usage_.cardReply = CardReply::said;
            for (std::size_t index = 0; index < toolUses.size(); ++index) {
                if (has(traits[index], ToolTrait::showsConfirmationCard) && keys[index]) {
                    // Remembers which scans this text covered, so that admitCard lets their cards
                    // through and a successful selection on them does not ask for text again.
                    usage_.cardScansSaidInTheReply.insert(*keys[index]);
                }
            }
        }

        usage_.unansweredSelections.clear();
        for (std::size_t index = 0; index < toolUses.size(); ++index) {
            if (has(traits[index], ToolTrait::changesCardSelection) && keys[index]) {
                // Counts calls per scan: two selection changes on "a" and one on "b" give a=2 and
                // b=1. releaseSelectionWaiters counts these down.
                ++usage_.unansweredSelections[*keys[index]];
            }
        }

        for (auto& waiter : usage_.selectionWaiters) {
            // Waiters of the previous reply are let go, since the counts they were waiting on have
            // just been replaced.
            waiters.push_back(std::move(waiter.continuation));
        }
        usage_.selectionWaiters.clear();
    }
    resumeAll(std::move(waiters));
}

bool TurnController::admitCard(const std::string& tool, const Arguments& arguments, std::int64_t turn) {
    const auto key = scanKey(arguments);
    const std::lock_guard lock(usageMutex_);
    if (turn != usage_.turn) {
        return true;
    }
    // A refusal happens only in the awaited state. The first card call is held and moves the state
    // to askedFor; the next one is admitted and sets said, so the model is not refused twice in a
    // row for the same missing text.
    if (usage_.cardReply != CardReply::awaited) {
        usage_.cardReply = CardReply::said;
        return true;
    }
    if (key && usage_.cardScansSaidInTheReply.contains(*key)) {
        return true;
    }
    usage_.cardReply = CardReply::askedFor;
    usage_.heldCard = HeldCard{tool, arguments};
    return false;
}

void TurnController::awaitTextAfterCardResults(Usage& usage) {
    // The askedFor state is kept: going back to awaited would refuse the card again after the
    // model had already been asked.
    if (usage.policy.holdsCardForText() && usage.cardReply != CardReply::askedFor) {
        usage.cardReply = CardReply::awaited;
    }
}

void TurnController::noteCardResults(std::int64_t turn) {
    const std::lock_guard lock(usageMutex_);
    if (turn == usage_.turn) {
        awaitTextAfterCardResults(usage_);
    }
}

void TurnController::noteSelectionSucceeded(const std::optional<std::string>& scan, std::int64_t turn) {
    // Without a scan nothing can be recorded, but the selection still counts as new card results
    // that need text.
    const auto key = scan ? std::optional(scanKey(*scan)) : std::nullopt;
    const std::lock_guard lock(usageMutex_);
    if (turn != usage_.turn) {
        return;
    }
    if (key) {
        usage_.selectedScans.insert(*key);
        usage_.scansSelectedWithSuccess.insert(*key);
        if (usage_.cardScansSaidInTheReply.contains(*key)) {
            return;
        }
    }
    awaitTextAfterCardResults(usage_);
}

void TurnController::forgetUnconfirmedSelection(std::string_view scan, std::int64_t turn) {
    const auto key = scanKey(scan);
    const std::lock_guard lock(usageMutex_);
    // An earlier success in this turn outweighs a later failure, so the scan then stays selected.
    if (turn == usage_.turn && !usage_.scansSelectedWithSuccess.contains(key)) {
        usage_.selectedScans.erase(key);
    }
}

void TurnController::releaseSelectionWaiters(std::string_view scan, std::int64_t turn) {
    const auto key = scanKey(scan);
    std::vector<Waiter> released;
    {
        const std::lock_guard lock(usageMutex_);
        if (turn != usage_.turn) {
            return;
        }
        const auto count = usage_.unansweredSelections.find(key);
        if (count == usage_.unansweredSelections.end()) {
            return;
        }
        // With a count of 2 the first finish lowers it to 1 and nobody is resumed; the second
        // removes the entry and releases the waiters of this scan.
        if (count->second >= 2) {
            --count->second;
            return;
        }
        usage_.unansweredSelections.erase(count);
        auto& waiters = usage_.selectionWaiters;
        // Waiters for other scans move to the front in their old order and stay queued; those
        // behind the split point are released.
        const auto kept = std::stable_partition(waiters.begin(), waiters.end(),
                                                [&](const SelectionWaiter& waiter) { return waiter.scan != key; });
        for (auto waiter = kept; waiter != waiters.end(); ++waiter) {
            released.push_back(std::move(waiter->continuation));
        }
        waiters.erase(kept, waiters.end());
    }
    resumeAll(std::move(released));
}

// Only asks and records nothing, so it can be repeated; holdForSelection is the call that uses up
// the single refusal.
bool TurnController::needsSelectionBeforeCard(std::string_view scan, std::int64_t turn) const {
    const auto key = scanKey(scan);
    const std::lock_guard lock(usageMutex_);
    return turn == usage_.turn && usage_.policy.holdsCardForSelection() && !usage_.selectedScans.contains(key) &&
           !usage_.scansHeldForSelection.contains(key);
}

bool TurnController::holdForSelection(std::string_view scan, std::int64_t turn) {
    auto key = scanKey(scan);
    const std::lock_guard lock(usageMutex_);
    if (turn != usage_.turn || !usage_.policy.holdsCardForSelection() || usage_.selectedScans.contains(key)) {
        return false;
    }
    // The insertion reports whether the key was new, so checking and marking are one step and only
    // one of several parallel card calls is refused.
    return usage_.scansHeldForSelection.insert(std::move(key)).second;
}

// Serves both the timer and the cancellation handler. Whoever takes the waiter off the list under
// the lock resumes it, so finding none means another path already did.
void TurnController::timeOutWaiter(const UUID& id) {
    std::optional<Waiter> timedOut;
    {
        const std::lock_guard lock(usageMutex_);
        auto& waiters = usage_.selectionWaiters;
        const auto found =
            std::ranges::find_if(waiters, [&](const SelectionWaiter& waiter) { return waiter.id == id; });
        if (found == waiters.end()) {
            return;
        }
        timedOut = std::move(found->continuation);
        waiters.erase(found);
    }
    timedOut->resume();
}

void TurnController::awaitSelections(std::string_view scan, std::int64_t turn) {
    std::string key = scanKey(scan);
    const UUID id = UUID::random();
    const Platform::Concurrency::Task<void> timeOut(
        [controller = weak_from_this(), clock = clock_, limit = selectionWaitLimit_, id] {
            try {
                clock->sleepFor(limit);
            } catch (...) {
                // Cancelled once the wait is over: the waiter is gone and the look below finds nothing.
            }
            if (const auto self = controller.lock()) {
                self->timeOutWaiter(id);
            }
        });
    try {
        Platform::Concurrency::withTaskCancellationHandler(
            [&] {
                Platform::Concurrency::withCheckedThrowingContinuation<void>([&](Waiter continuation) {
                    bool queued = false;
                    {
                        const std::lock_guard lock(usageMutex_);
                        const auto count = usage_.unansweredSelections.find(key);
                        // Checked under the same lock that guards the queue. A cancellation
                        // handler that ran before this point found no waiter to remove, so
                        // queueing now would leave the caller waiting although it is already
                        // cancelled. A stale turn or a scan with no open selection change does not
                        // wait either.
                        if (!Platform::Concurrency::TaskContext::current().isCancelled() && turn == usage_.turn &&
                            count != usage_.unansweredSelections.end() && count->second > 0) {
                            usage_.selectionWaiters.push_back({id, std::move(key), continuation});
                            queued = true;
                        }
                    }
                    if (!queued) {
                        // Nothing to wait for: the continuation is resumed at once, after the lock
                        // is released, because an unqueued one would be reached by no other path.
                        continuation.resume();
                    }
                });
            },
            [this, id]() noexcept { timeOutWaiter(id); });
    } catch (const Platform::Concurrency::CancellationError&) {
        // The handler has taken the waiter out; the card call goes on either way.
    }
    // Ends the sleep early when the wait finished by another path.
    timeOut.cancel();
}

} // namespace RuvoHarnessAdapter
