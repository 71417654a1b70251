/*
 * Plays chat turns from a script. `send` opens a turn and passes the scripted kinds to
 * `emitLocked`, which `start`, `emit` and `cancel` use too; it delivers each event to the current
 * stream or holds it for the next one. Content events are collected under the mutex and reported
 * after its release, so a reporter can call back into this object without deadlock.
 */
#include <RuvoDomain/Testing/ScriptedChatUsecase.hpp>

#include <RuvoDomain/Contracts/ChatUsecaseError.hpp>

namespace RuvoDomain {

namespace Concurrency = Platform::Concurrency;

namespace {

// A failure ends a turn just as completion does.
bool endsTurn(const TurnEvent::Kind& kind) {
    return std::holds_alternative<TurnEvent::Kind::TurnCompleted>(kind.value()) ||
           std::holds_alternative<TurnFailureReason>(kind.value());
}

std::string joined(const std::vector<std::string>& segments) {
    std::string text;
    for (const auto& segment : segments) {
        // Puts a blank line between segments: "a" and "b" give "a", two newlines, "b".
        if (!text.empty()) {
            text += "\n\n";
        }
        text += segment;
    }
    return text;
}

} // namespace

ScriptedChatUsecase::ScriptedChatUsecase(Phantom<Chat, UUID> chat)
    : ScriptedChatUsecase(std::move(chat), Configuration{}) {}

// The random turn identifier gives events emitted before the first `send` a turn to belong to.
ScriptedChatUsecase::ScriptedChatUsecase(Phantom<Chat, UUID> chat, Configuration configuration)
    : chat_(std::move(chat)), configuration_(std::move(configuration)), turn_(UUID::random()) {}

void ScriptedChatUsecase::cancel() {
    std::vector<ChatContentEvent> reports;
    {
        const std::lock_guard lock(mutex_);
        // Counts every call, even when no turn is running and nothing is emitted.
        ++cancelCount_;
        if (turnRunning_) {
            const ChatMessage<SystemMessageContent> message(
                Phantom<AnyChatMessage, UUID>(UUID::random()), chat_, turn_,
                SystemMessageContent(SystemMessageContent::Kind::cancelled()));
            // The order matters: the completion ends the turn, so the cancelled message must go
            // out while the turn still runs.
            for (auto kind : {TurnEvent::Kind::message(AnyChatMessage(message)), TurnEvent::Kind::turnCompleted()}) {
                if (auto reported = emitLocked(std::move(kind))) {
                    reports.push_back(*std::move(reported));
                }
            }
        }
    }
    report(reports);
}

Concurrency::AsyncStream<TurnEvent> ScriptedChatUsecase::events() {
    auto [stream, continuation] = Concurrency::AsyncStream<TurnEvent>::makeStream();
    const std::lock_guard lock(mutex_);
    // Only one stream is live at a time; a new call finishes the earlier one and takes over
    // delivery.
    if (continuation_) {
        continuation_->finish();
    }
    // Held events go in before the continuation is stored, all under the lock, so no new event can
    // overtake them.
    for (auto& event : held_) {
        continuation.yield(std::move(event));
    }
    held_.clear();
    continuation_ = continuation;
    return std::move(stream);
}

void ScriptedChatUsecase::send(const ChatInputQuery& query) {
    std::vector<ChatContentEvent> reports;
    {
        const std::lock_guard lock(mutex_);
        // This check comes before any change, so a refused query isn't recorded and the running
        // turn keeps its identifier and reply.
        if (turnRunning_) {
            throw ChatUsecaseError::turnAlreadyInProgress();
        }
        sentQueries_.push_back(query);
        turn_ = Phantom<TurnEvent, UUID>(UUID::random());
        turnRunning_ = true;
        replySegments_.clear();

        // `hasMessages_` must be read before the user's message is emitted below, because that
        // sets it; otherwise even the first turn would seem to have earlier messages.
        ChatContentEvent::TurnStarted started{chat_,        turn_,        configuration_.now(), "",
                                              std::nullopt, std::nullopt, configuration_.model, hasMessages_};
        if (const auto* userQuery = query.userQuery()) {
            started.request = userQuery->text;
            started.workflow = userQuery->workflow;
            started.source = userQuery->source;
        } else {
            started.request = query.directToolCall()->query.value_or("");
        }
        reports.emplace_back(std::move(started));

        // Only a user query becomes a chat message; a direct tool call adds none.
        if (const auto* userQuery = query.userQuery()) {
            const ChatMessage<UserQuery> message(Phantom<AnyChatMessage, UUID>(UUID::random()), chat_, turn_,
                                                 *userQuery);
            (void)emitLocked(TurnEvent::Kind::message(AnyChatMessage(message)));
        }
        // Taking the script out makes it serve one turn only. If it holds no ending kind, the turn
        // stays open until `emit` or `cancel` ends it.
        auto script = std::exchange(nextTurnScript_, {});
        for (auto& kind : script) {
            if (auto reported = emitLocked(std::move(kind))) {
                reports.push_back(*std::move(reported));
            }
        }
    }
    report(reports);
}

void ScriptedChatUsecase::start() {
    const std::lock_guard lock(mutex_);
    // Starting doesn't mark a turn as running, so `send` is still accepted afterwards.
    ++startCount_;
    (void)emitLocked(TurnEvent::Kind::turnStarted());
}

void ScriptedChatUsecase::scriptNextTurn(std::vector<TurnEvent::Kind> kinds) {
    const std::lock_guard lock(mutex_);
    // Replaces a script that is still waiting; the two aren't joined.
    nextTurnScript_ = std::move(kinds);
}

void ScriptedChatUsecase::emit(TurnEvent::Kind kind) {
    std::optional<ChatContentEvent> reported;
    {
        const std::lock_guard lock(mutex_);
        reported = emitLocked(std::move(kind));
    }
    if (reported) {
        report({*reported});
    }
}

// The caller must hold `mutex_`. The result is the answer to report once the lock is released,
// present only when this event ends a running turn that has reply text.
std::optional<ChatContentEvent> ScriptedChatUsecase::emitLocked(TurnEvent::Kind kind) {
    if (const auto* message = kind.message()) {
        hasMessages_ = true;
        if (const auto* assistant = message->assistantMessage(); assistant && !assistant->content().text.empty()) {
            replySegments_.push_back(assistant->content().text);
        }
    }
    // Both flags are read here because `kind` is moved into the event below.
    const bool ends = turnRunning_ && endsTurn(kind);
    const bool transient = kind.isTransient();
    TurnEvent event(turn_, chat_, std::move(kind), configuration_.now());
    bool delivered = false;
    if (continuation_) {
        // The stream gets `event` as an lvalue, which leaves it available for holding if the
        // stream turns out to be terminated; that stream is then dropped.
        delivered = continuation_->yield(event).kind != Concurrency::YieldResult<TurnEvent>::Kind::terminated;
        if (!delivered) {
            continuation_.reset();
        }
    }
    // A transient event that finds no listener is lost instead of being replayed later.
    if (!delivered && !transient) {
        held_.push_back(std::move(event));
    }
    if (!ends) {
        return std::nullopt;
    }
    turnRunning_ = false;
    // A turn without assistant text reports no answer, while a failed turn that produced some text
    // does.
    if (replySegments_.empty()) {
        return std::nullopt;
    }
    return ChatContentEvent(
        ChatContentEvent::AnswerSent{chat_, turn_, configuration_.now(), joined(replySegments_), configuration_.model});
}

void ScriptedChatUsecase::report(const std::vector<ChatContentEvent>& reports) const {
    // Without a reporter the collected events are discarded.
    if (!configuration_.reporter) {
        return;
    }
    for (const auto& event : reports) {
        configuration_.reporter->report(event);
    }
}

Phantom<TurnEvent, UUID> ScriptedChatUsecase::currentTurnID() const {
    const std::lock_guard lock(mutex_);
    return turn_;
}

bool ScriptedChatUsecase::isTurnRunning() const {
    const std::lock_guard lock(mutex_);
    return turnRunning_;
}

std::vector<ChatInputQuery> ScriptedChatUsecase::sentQueries() const {
    const std::lock_guard lock(mutex_);
    // Returns a copy made under the lock, so later sends don't affect it.
    return sentQueries_;
}

std::size_t ScriptedChatUsecase::cancelCount() const {
    const std::lock_guard lock(mutex_);
    return cancelCount_;
}

std::size_t ScriptedChatUsecase::startCount() const {
    const std::lock_guard lock(mutex_);
    return startCount_;
}

} // namespace RuvoDomain
