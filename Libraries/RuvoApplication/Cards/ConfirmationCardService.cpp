/*
 * Shows confirmation cards in the one running turn, blocks the asker until an answer arrives, and
 * follows a confirmed cleanup to its end. A card enters waiting_ in ask and leaves through resolve
 * or, if answered early, through ask itself; a confirmed cleanup card moves on to cleaning_, where
 * progress, stopCleaning and finish find it. Chat events arrive through track, which closes the
 * cards of a turn that ends. lock_ guards these maps, while stoppedTurns_ has its own protection.
 * Cards are published in the order of the state changes, and telemetry is gathered in Effects
 * under the lock and reported by run after its release.
 */
#include <RuvoApplication/Cards/ConfirmationCardService.hpp>

#include <RuvoDomain/Cards/HostCard.hpp>
#include <RuvoDomain/Telemetry/CleanModule.hpp>

#include <Platform/Concurrency/Cancellation.hpp>
#include <Platform/Concurrency/CancellationError.hpp>

#include <algorithm>
#include <utility>

namespace RuvoApplication {

using namespace RuvoDomain;
namespace Concurrency = Platform::Concurrency;
using State = ConfirmationCard::State;

namespace {

/// Progress steps are compared with a tolerance: in binary 0.15 - 0.10 is just below 0.05.
constexpr double progressStep = 0.05 - 1e-9;

// A clock set back between the two readings gives zero, not a negative duration: from 100 to 98
// yields 0.
double secondsBetween(Platform::Foundation::Date from, Platform::Foundation::Date to) {
    return std::max(0.0, to.timeIntervalSinceReferenceDate() - from.timeIntervalSinceReferenceDate());
}

// A card that was never shown has no telemetry answer, so notShown maps to nothing and resolve
// would write no record for it.
std::optional<CardAnswer> cardAnswer(ConfirmationCardService::Answer answer) {
    switch (answer) {
    case ConfirmationCardService::Answer::confirmed:
        return CardAnswer::confirmed;
    case ConfirmationCardService::Answer::declined:
        return CardAnswer::declined;
    case ConfirmationCardService::Answer::replaced:
        return CardAnswer::replaced;
    case ConfirmationCardService::Answer::notShown:
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

// The service must be owned by a shared_ptr, because start and toggle obtain pointers to it from
// itself. Events are not followed until start is called.
std::shared_ptr<ConfirmationCardService>
ConfirmationCardService::make(std::shared_ptr<ChatApplicationServiceType> chatService,
                              std::shared_ptr<AgentTelemetryReporting> telemetry,
                              std::function<Platform::Foundation::Date()> now) {
    return std::shared_ptr<ConfirmationCardService>(
        new ConfirmationCardService(std::move(chatService), std::move(telemetry), std::move(now)));
}

// The serial executor is what keeps published cards in order; see publish.
ConfirmationCardService::ConfirmationCardService(std::shared_ptr<ChatApplicationServiceType> chatService,
                                                 std::shared_ptr<AgentTelemetryReporting> telemetry,
                                                 std::function<Platform::Foundation::Date()> now)
    : chatService_(std::move(chatService)),
      logger_(RuvoLoggingCore::Logger::root().subLogger("ConfirmationCardService", {}, true)),
      telemetry_(std::move(telemetry)), now_(std::move(now)),
      publications_(std::make_shared<Concurrency::SerialExecutor>("ConfirmationCardService.publications")),
      subscription_(std::nullopt), stoppedTurns_({}) {}

// Cancelling ends the event loop, which could otherwise stay blocked waiting for the next event.
ConfirmationCardService::~ConfirmationCardService() {
    if (const auto subscription = subscription_.value()) {
        subscription->cancel();
    }
}

// Follows the chat events in a task of its own. The task holds the service weakly and locks it for
// one event at a time, so a waiting loop doesn't keep the service alive. A second call replaces
// the subscription and cancels the earlier one.
void ConfirmationCardService::start() {
    Concurrency::Task<void> task([weak = weak_from_this(), events = chatService_->events()] {
        auto iterator = events.makeIterator();
        while (auto event = iterator.next()) {
            // Transient events are dropped before the service is locked, so they never reach the
            // chat copies in chats_.
            if (event->kind().isTransient()) {
                continue;
            }
            const auto service = weak.lock();
            if (!service) {
                return;
            }
            service->track(*event);
        }
    });
    subscription_.mutate([&](std::optional<Concurrency::Task<void>>& current) {
        if (current) {
            current->cancel();
        }
        current = std::move(task);
    });
}

// Applies the event to the service's own copy of the chat, created on first sight, and closes the
// cards of the turn if the event ends it. ask, show and queuedRequest depend on these copies to
// find the running turn.
void ConfirmationCardService::track(const TurnEvent& event) {
    Effects effects;
    {
        auto guard = lock_.lock();
        chats_.try_emplace(event.chatID(), Chat(event.chatID())).first->second.apply(event);
        const auto& kind = event.kind().value();
        const Placement placement{event.chatID(), event.identifier()};
        if (std::holds_alternative<TurnFailureReason>(kind)) {
            turnEnded(placement, effects);
        } else if (std::holds_alternative<TurnEvent::Kind::TurnCompleted>(kind)) {
            turnEnded(placement, effects);
            // The mark is removed after turnEnded, which reads it to record a stop. A failure
            // closes the cards too but leaves the mark in place until the completion or the
            // closing of the chat.
            stoppedTurns_.mutate([&](auto& stopped) { stopped.erase(placement); });
        }
    }
    run(effects);
}

// Blocks the calling task until the card is answered, replaced, set aside or the task is
// cancelled. Returns declined without showing anything if the task is already cancelled or a card
// with the same id is waiting or cleaning, and notShown unless exactly one chat has a running
// turn.
ConfirmationCardService::Answer ConfirmationCardService::ask(const ConfirmationCard& card, ToggleHandler onToggle,
                                                             ReviewHandler onReview) {
    if (Concurrency::isCancelled()) {
        return Answer::declined;
    }
    const CardID id = card.identifier();
    Effects effects;
    std::optional<Answer> result;
    {
        auto guard = lock_.lock();
        if (waiting_.contains(id) || cleaning_.contains(id)) {
            return Answer::declined;
        }
        const auto running = runningChats();
        if (running.size() != 1) {
            // await gives up the lock while the logger runs. The pointers in running must not be
            // followed after it, as the chats may have changed; only their number is used.
            guard.await([&] {
                logger_.log(RuvoLoggingCore::LogLevel::warning,
                            "No single running turn to show the confirmation card in (" +
                                std::to_string(running.size()) + "); answering cancel");
            });
            return Answer::notShown;
        }
        const Placement placement{running[0]->identifier(), running[0]->currentTurn()->id};
        const ConfirmationCard shown = card.with(State::pending());
        Waiting entry{shown,
                      placement,
                      std::move(onToggle),
                      std::move(onReview),
                      false,
                      std::make_shared<std::optional<Answer>>(),
                      std::nullopt,
                      now_()};
        // The shared slot carries the answer out after resolve has erased the entry. Its address
        // also identifies this very question, so a later entry under the same id is not mistaken
        // for it.
        const auto slot = entry.answer;
        waiting_.insert_or_assign(id, std::move(entry));
        publish(HostCard::confirmation(shown), placement);

        // The lock is released here once, so an answer may arrive before the asker suspends.
        guard.await([] {});
        const auto found = waiting_.find(id);
        if (found == waiting_.end() || found->second.answer != slot) {
            return Answer::declined;
        }
        // An answer that came while the lock was free has already been published and recorded by
        // resolve, which left the entry for this task to collect. For example, a quick
        // confirmation sets earlyAnswer, and the asker returns confirmed here without ever
        // waiting.
        if (found->second.earlyAnswer) {
            const Answer early = *found->second.earlyAnswer;
            waiting_.erase(found);
            return early;
        }
        // From here on resolve writes to the slot and wakes the asker instead of storing an early
        // answer. The flag is set under the same lock that wait releases, so no answer can fall
        // between the two.
        found->second.suspended = true;
        try {
            guard.wait(answered_, [&] { return slot->has_value(); });
            result = **slot;
        } catch (const Concurrency::CancellationError&) {
            // An answer already in the slot wins over the cancellation, since its card state is
            // published and a confirmed cleanup is already tracked. Otherwise the card is disabled
            // and counts as declined, or as stopped in telemetry if the turn was marked.
            if (slot->has_value()) {
                result = **slot;
            } else {
                const auto entryNow = waiting_.find(id);
                if (entryNow != waiting_.end()) {
                    resolve(id, Answer::declined, State::disabled(), setAsideAnswer(entryNow->second.placement),
                            effects);
                }
                result = Answer::declined;
            }
        }
    }
    // Reporting waits until the guard's scope has ended, so outside code doesn't run under the
    // lock.
    run(effects);
    return *result;
}

// Only an explicit confirmation gives true; replaced and notShown count as a refusal, just like
// declined.
bool ConfirmationCardService::confirm(const ConfirmationCard& card, ToggleHandler onToggle, ReviewHandler onReview) {
    return ask(card, std::move(onToggle), std::move(onReview)) == Answer::confirmed;
}

// The first answer counts. resolve ignores a second one, as well as one for an unknown card.
void ConfirmationCardService::answer(const CardID& card, bool confirmed) {
    Effects effects;
    {
        auto guard = lock_.lock();
        resolve(card, confirmed ? Answer::confirmed : Answer::declined,
                confirmed ? State::confirmed() : State::cancelled(), std::nullopt, effects);
    }
    run(effects);
}

// Runs the toggles of one card strictly one after another and returns when this one is done. Each
// task waits for the one stored before it in toggles_, so two quick switches reach the handler in
// the order in which they took the lock.
void ConfirmationCardService::toggle(const CardID& card, const std::string& nodeID, bool isOn) {
    std::optional<Concurrency::Task<void>> task;
    {
        auto guard = lock_.lock();
        std::optional<Concurrency::Task<void>> previous;
        if (const auto found = toggles_.find(card); found != toggles_.end()) {
            previous = found->second;
        }
        task.emplace([self = shared_from_this(), previous = std::move(previous), card, nodeID, isOn] {
            if (previous) {
                static_cast<void>(previous->result());
            }
            self->applyToggle(card, nodeID, isOn);
        });
        toggles_.insert_or_assign(card, *task);
    }
    // The lock must be free here, because applyToggle takes it in the task being waited for.
    static_cast<void>(task->result());
    auto guard = lock_.lock();
    // A later toggle may have stored its own task meanwhile. If A finishes while B is stored, A
    // leaves the entry alone, so that a third toggle still queues behind B; B removes it at the
    // end.
    if (const auto found = toggles_.find(card); found != toggles_.end() && found->second == *task) {
        toggles_.erase(found);
    }
}

// Lets the asker's handler evaluate the switch without the lock, then shows the card it returns.
// The entry is looked up again afterwards, because the iterator may be stale and the card may have
// been answered during the evaluation; the result is then dropped.
void ConfirmationCardService::applyToggle(const CardID& card, const std::string& nodeID, bool isOn) {
    auto guard = lock_.lock();
    auto found = waiting_.find(card);
    if (found == waiting_.end() || found->second.earlyAnswer) {
        return;
    }
    const auto slot = found->second.answer;
    const ToggleHandler onToggle = found->second.onToggle;
    std::optional<ConfirmationCard> evaluated;
    if (onToggle) {
        evaluated = guard.await([&] { return onToggle(nodeID, isOn); });
    }
    found = waiting_.find(card);
    if (found == waiting_.end() || found->second.answer != slot || found->second.earlyAnswer) {
        return;
    }
    // A returned card is forced back to pending, as it is still waiting for an answer. Without
    // one, the current card is redrawn and published again.
    found->second.card = evaluated ? evaluated->with(State::pending()) : found->second.card.redrawn();
    publish(HostCard::confirmation(found->second.card), found->second.placement);
}

void ConfirmationCardService::review(const CardID& card, std::optional<Rect> cardFrame) {
    ReviewHandler handler;
    {
        auto guard = lock_.lock();
        const auto found = waiting_.find(card);
        if (found == waiting_.end() || found->second.earlyAnswer || !found->second.onReview) {
            return;
        }
        // The handler is copied so that it can run after the lock is released, even if the card is
        // answered and its entry erased in the meantime.
        handler = found->second.onReview;
    }
    handler(cardFrame);
}

// Swaps the content of a card that still waits. Its handlers, its turn and the time it was asked
// stay as they were, and the new card is shown as pending whatever state it was passed with.
void ConfirmationCardService::redraw(const ConfirmationCard& card) {
    auto guard = lock_.lock();
    const auto found = waiting_.find(card.identifier());
    if (found == waiting_.end() || found->second.earlyAnswer) {
        return;
    }
    found->second.card = card.with(State::pending());
    publish(HostCard::confirmation(found->second.card), found->second.placement);
}

void ConfirmationCardService::setAsideWaiting(const ChatID& chat) {
    Effects effects;
    {
        auto guard = lock_.lock();
        setAsideWaitingLocked(chat, effects);
    }
    run(effects);
}

// Answers the open cards of the chat with replaced and tells whether there were any; the
// middleware cancels the turn only then. Cards with an early answer don't count, as their question
// is already settled.
bool ConfirmationCardService::replaceWaiting(const ChatID& chat) {
    Effects effects;
    bool replaced = false;
    {
        auto guard = lock_.lock();
        // The ids are collected first, because resolve erases from waiting_ and would invalidate
        // the iteration.
        std::vector<CardID> selected;
        for (const auto& [id, entry] : waiting_) {
            if (entry.placement.chatID == chat && !entry.earlyAnswer) {
                selected.push_back(id);
            }
        }
        for (const auto& id : selected) {
            resolve(id, Answer::replaced, State::disabled(), std::nullopt, effects);
        }
        replaced = !selected.empty();
    }
    run(effects);
    return replaced;
}

// Takes no part in lock_, so the caller doesn't wait for card work. The mark must be set before
// the cards of the turn are closed, or telemetry records them as declined instead of stopped.
void ConfirmationCardService::markStopped(const ChatID& chat, const TurnID& turn) {
    stoppedTurns_.mutate([&](auto& stopped) { stopped.insert(Placement{chat, turn}); });
}

void ConfirmationCardService::queue(const std::string& text, const ChatID& chat, const TurnID& turn) {
    auto guard = lock_.lock();
    // The request is applied to the local chat first, so queuedRequest can return it without
    // waiting for an event from the chat service. A chat not seen yet skips this step, but the
    // text is still passed on.
    if (const auto found = chats_.find(chat); found != chats_.end()) {
        found->second.apply(TurnEvent(turn, chat, TurnEvent::Kind::requestQueued(text), now_()));
    }
    guard.await([&] { chatService_->queue(text, chat, turn); });
}

// Gives nothing when no turn or more than one is running, since the request could not be tied to a
// single turn.
std::optional<std::string> ConfirmationCardService::queuedRequest() {
    auto guard = lock_.lock();
    const auto running = runningChats();
    if (running.size() != 1) {
        return std::nullopt;
    }
    return running[0]->currentTurn()->queuedRequest;
}

void ConfirmationCardService::chatClosed(const ChatID& chat) {
    Effects effects;
    {
        auto guard = lock_.lock();
        // Waiting cards are closed before the stop marks are erased, because their telemetry
        // answer depends on those marks. Running cleanings are dropped without a last card, and a
        // later progress or finish for them finds no entry and does nothing.
        setAsideWaitingLocked(chat, effects);
        std::erase_if(cleaning_, [&](const auto& entry) { return entry.second.placement.chatID == chat; });
        chats_.erase(chat);
        stoppedTurns_.mutate(
            [&](auto& stopped) { std::erase_if(stopped, [&](const Placement& p) { return p.chatID == chat; }); });
    }
    run(effects);
}

// Publishes at once and doesn't wait for an answer. It returns false, with a warning in the log,
// unless exactly one turn is running.
bool ConfirmationCardService::show(const FolderCard& card) {
    std::size_t count = 0;
    {
        auto guard = lock_.lock();
        const auto running = runningChats();
        if (running.size() == 1) {
            publish(HostCard::folderCard(card), Placement{running[0]->identifier(), running[0]->currentTurn()->id});
            return true;
        }
        count = running.size();
    }
    logger_.log(RuvoLoggingCore::LogLevel::warning,
                "No single running turn to show the folder card in (" + std::to_string(count) + ")");
    return false;
}

// Publishes a cleaning's progress only in steps of about 0.05 and never backwards. Cards that are
// not being cleaned are ignored.
void ConfirmationCardService::progress(const CardID& card, double fraction) {
    auto guard = lock_.lock();
    const auto found = cleaning_.find(card);
    if (found == cleaning_.end()) {
        return;
    }
    const auto shown = found->second.card.progress();
    // The first value needs a full step from zero: 0.03 is skipped, 0.06 is shown. After 0.06,
    // 0.08 is skipped and 0.12 is shown. Reaching 1 is exempt from the step, so 0.98 is followed
    // by 1 although only 0.02 lies between them.
    const bool publishes =
        shown ? fraction > *shown && (fraction >= 1 || fraction - *shown >= progressStep) : fraction >= progressStep;
    if (!publishes) {
        return;
    }
    found->second.card = found->second.card.withProgress(std::min(fraction, 1.0));
    publish(HostCard::confirmation(found->second.card), found->second.placement);
}

// The handler is kept only while the card is in cleaning_, so this has an effect after the
// confirmation and before finish. A later call replaces the earlier handler.
void ConfirmationCardService::stoppable(const CardID& card, std::function<void()> onStop) {
    auto guard = lock_.lock();
    if (const auto found = cleaning_.find(card); found != cleaning_.end()) {
        found->second.onStop = std::move(onStop);
    }
}

// Calls the stop handler of the cleaning in the chat's current turn. False means there was nothing
// to call. True says only that the handler ran: the card stays in cleaning_ until finish reports
// the outcome or the turn ends.
bool ConfirmationCardService::stopCleaning(const ChatID& chat) {
    std::function<void()> onStop;
    {
        auto guard = lock_.lock();
        const auto found = chats_.find(chat);
        if (found == chats_.end() || !found->second.currentTurn()) {
            return false;
        }
        const Placement current{chat, found->second.currentTurn()->id};
        const auto entry =
            std::ranges::find_if(cleaning_, [&](const auto& cleaning) { return cleaning.second.placement == current; });
        if (entry == cleaning_.end() || !entry->second.onStop) {
            return false;
        }
        onStop = entry->second.onStop;
    }
    onStop();
    return true;
}

// Turns the outcome into the final card and a telemetry record. The entry is removed first, so a
// second call for the same card, or one after its turn has ended, changes nothing.
void ConfirmationCardService::finish(const CardID& card, const Outcome& outcome, const FreedRows& freedRows) {
    Effects effects;
    {
        auto guard = lock_.lock();
        const auto found = cleaning_.find(card);
        if (found == cleaning_.end()) {
            return;
        }
        // The entry is moved out before erase destroys it, since its card, placement and start
        // time are needed below.
        const Cleaning cleaning = std::move(found->second);
        cleaning_.erase(found);
        const auto at = now_();

        struct Result {
            CleanResult result;
            std::int64_t freedBytes = 0;
            std::int64_t failedRows = 0;
            ConfirmationCard card;
        };
        const auto& before = cleaning.card;
        // Each outcome fixes the result, the freed bytes, the number of failed rows and the card
        // together. Negative byte counts are raised to 0, and a partly cleaned outcome with two
        // failed node ids reports 2 failed rows.
        const auto result = std::visit(
            [&](const auto& value) -> Result {
                using T = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<T, Outcome::Cleaned>) {
                    return {CleanResult::cleaned, std::max<std::int64_t>(0, value.freedBytes), 0,
                            before.with(State::cleaned(value.freedSize), std::nullopt, std::nullopt, std::nullopt)};
                } else if constexpr (std::is_same_v<T, Outcome::PartlyCleaned>) {
                    return {CleanResult::partlyCleaned, std::max<std::int64_t>(0, value.freedBytes),
                            static_cast<std::int64_t>(value.failedNodeIDs.size()),
                            before.with(State::partlyCleaned(value.freedSize, value.failedNodeIDs),
                                        value.failureDetails, std::nullopt, value.title)};
                } else if constexpr (std::is_same_v<T, Outcome::NotCleaned>) {
                    return {CleanResult::notCleaned, 0, static_cast<std::int64_t>(value.failedNodeIDs.size()),
                            before.with(State::notCleaned(value.failedNodeIDs), value.failureDetails, std::nullopt,
                                        std::nullopt)};
                } else if constexpr (std::is_same_v<T, Outcome::Stopped>) {
                    return {
                        CleanResult::stopped, std::max<std::int64_t>(0, value.freedBytes), 0,
                        before.with(State::stopped(value.freedSize), std::nullopt, value.stoppedNodeIDs, value.title)};
                } else {
                    // Any outcome not matched above ends as failed, with nothing freed and no rows
                    // counted.
                    return {CleanResult::failed, 0, 0,
                            before.with(State::failed(), std::nullopt, std::nullopt, std::nullopt)};
                }
            },
            outcome.value());
        if (telemetry_) {
            const auto& presentation = before.presentation();
            // The duration runs from the confirmation, not from the question: confirmed at 100 and
            // finished at 112.5 gives 12.5 seconds.
            effects.records.emplace_back(AgentTelemetryRecord::CleanFinished{
                cleaning.placement.turnID, at, result.result,
                cleanModule(presentation ? std::optional<std::string_view>(presentation->module) : std::nullopt),
                secondsBetween(cleaning.confirmedAt, at), result.freedBytes, result.failedRows, false});
        }
        publish(HostCard::confirmation(result.card.with(freedRows)), cleaning.placement);
    }
    run(effects);
}

// Must be called without lock_. The records are moved out, so one Effects can be run only once;
// without a telemetry receiver they are skipped.
void ConfirmationCardService::run(Effects& effects) const {
    if (telemetry_) {
        for (auto& record : effects.records) {
            telemetry_->report(std::move(record));
        }
    }
    for (const auto& call : effects.calls) {
        call();
    }
}

// The pointers lead into chats_, so the caller must hold lock_ and must not use them after
// releasing it.
std::vector<const Chat*> ConfirmationCardService::runningChats() const {
    std::vector<const Chat*> running;
    for (const auto& [id, chat] : chats_) {
        if (chat.hasActiveTurn()) {
            running.push_back(&chat);
        }
    }
    return running;
}

// Settles a waiting card; the caller holds lock_ and runs the effects after releasing it. An
// unknown card or one with an early answer is left alone, so a card is settled once.
// telemetryAnswer, if given, is recorded in place of the answer the asker receives.
void ConfirmationCardService::resolve(const CardID& card, Answer answer, const State& state,
                                      std::optional<CardAnswer> telemetryAnswer, Effects& effects) {
    const auto found = waiting_.find(card);
    if (found == waiting_.end() || found->second.earlyAnswer) {
        return;
    }
    // A copy is needed, because the entry may be erased just below while its card and placement
    // are still used.
    const Waiting entry = found->second;
    if (!entry.suspended) {
        // The asker isn't waiting yet, so the entry stays in the map for ask to find and remove.
        found->second.earlyAnswer = answer;
    } else {
        *entry.answer = answer;
        waiting_.erase(found);
        // Askers of different cards share this condition, so all are woken and each checks its own
        // slot.
        answered_.notify_all();
    }
    const auto at = now_();
    if (const auto recorded = telemetryAnswer ? telemetryAnswer : cardAnswer(answer); telemetry_ && recorded) {
        effects.records.emplace_back(AgentTelemetryRecord::CardAnswered{entry.placement.turnID, at, entry.card.kind(),
                                                                        *recorded, secondsBetween(entry.askedAt, at)});
    }
    const ConfirmationCard updated = entry.card.with(state);
    // Only a confirmed cleanup is followed further. Its entry starts without a stop handler, so
    // stopCleaning returns false until stoppable provides one.
    if (answer == Answer::confirmed && entry.card.kind() == ConfirmationCard::Kind::cleanup) {
        cleaning_.insert_or_assign(card, Cleaning{updated, entry.placement, at, nullptr});
    }
    publish(HostCard::confirmation(updated), entry.placement);
}

// Gives stopped for a turn the user stopped; otherwise nothing, which makes resolve record the
// answer itself. The asker gets declined in both cases.
std::optional<CardAnswer> ConfirmationCardService::setAsideAnswer(const Placement& placement) const {
    return stoppedTurns_.access([&](const auto& stopped) {
        return stopped.contains(placement) ? std::optional(CardAnswer::stopped) : std::nullopt;
    });
}

void ConfirmationCardService::setAsideWaitingLocked(const ChatID& chat, Effects& effects) {
    // Ids and placements are copied out first, because resolve erases entries from waiting_. The
    // caller must hold lock_.
    std::vector<std::pair<CardID, Placement>> selected;
    for (const auto& [id, entry] : waiting_) {
        if (entry.placement.chatID == chat) {
            selected.emplace_back(id, entry.placement);
        }
    }
    for (const auto& [id, placement] : selected) {
        resolve(id, Answer::declined, State::disabled(), setAsideAnswer(placement), effects);
    }
}

// Closes what the ended turn left open, under the caller's lock. Waiting cards are disabled and
// their askers get declined; cleanings without a reported outcome are shown as unreported and
// forgotten.
void ConfirmationCardService::turnEnded(const Placement& placement, Effects& effects) {
    std::vector<CardID> selected;
    for (const auto& [id, entry] : waiting_) {
        if (entry.placement == placement) {
            selected.push_back(id);
        }
    }
    for (const auto& id : selected) {
        resolve(id, Answer::declined, State::disabled(), setAsideAnswer(placement), effects);
    }
    for (auto entry = cleaning_.begin(); entry != cleaning_.end();) {
        if (entry->second.placement == placement) {
            publish(HostCard::confirmation(entry->second.card.with(State::unreported())), placement);
            // erase returns the next entry, so the loop advances by itself only when nothing was
            // removed.
            entry = cleaning_.erase(entry);
        } else {
            ++entry;
        }
    }
}

// Callers hold lock_, so cards are enqueued in the order of the state changes, and the serial
// executor passes them on in that order without the lock. The job captures the chat service and
// not this object, so it doesn't depend on the card service still existing.
void ConfirmationCardService::publish(HostCard card, const Placement& placement) {
    publications_->enqueue([chatService = chatService_, card = std::move(card), placement] {
        chatService->publish(card, placement.chatID, placement.turnID);
    });
}

} // namespace RuvoApplication
