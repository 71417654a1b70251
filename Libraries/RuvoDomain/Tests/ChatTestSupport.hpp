/*
 * Turns short calls into complete TurnEvent values for tests. The builders that return events fill
 * in fixed defaults and pass the result through message or event, which add the chat identifier,
 * so a test supplies just the turn and what varies. Content travels from the record into an
 * envelope, then into AnyChatMessage, then into a message kind and finally into the event. The
 * chat identifier is the sole state, so the builders are const and need no particular order of
 * calls.
 */
#pragma once

#include <RuvoDomain/Chat/AnyChatMessage.hpp>
#include <RuvoDomain/Turn/TurnEvent.hpp>

#include <string>

namespace RuvoDomain::Testing {

/// Builders of the events and messages of one chat, for scripts applied to a `Chat`.
class ChatScript {
public:
    using TurnID = Phantom<TurnEvent, UUID>;
    using CardID = Phantom<ConfirmationCard, UUID>;

    // Without an argument each script gets its own random chat. Build the Chat under test from
    // chat(), because it ignores events that name another chat.
    explicit ChatScript(Phantom<Chat, UUID> chat = Phantom<Chat, UUID>(UUID::random())) : chat_(std::move(chat)) {}

    [[nodiscard]] const Phantom<Chat, UUID>& chat() const { return chat_; }

    // The date is the same for all events, so their sequence is given by the order in which they
    // are applied, not by time.
    [[nodiscard]] TurnEvent event(const TurnID& turn, TurnEvent::Kind kind) const {
        return TurnEvent(turn, chat_, std::move(kind), Platform::Foundation::Date(0));
    }

    // Draws a new random message identifier on each call, so building the same content twice gives
    // two separate messages.
    template <typename Content> [[nodiscard]] ChatMessage<Content> envelope(const TurnID& turn, Content content) const {
        return ChatMessage<Content>(Phantom<AnyChatMessage, UUID>(UUID::random()), chat_, turn, std::move(content));
    }
    template <typename Content> [[nodiscard]] TurnEvent message(const TurnID& turn, Content content) const {
        return event(turn, TurnEvent::Kind::message(AnyChatMessage(envelope(turn, std::move(content)))));
    }

    [[nodiscard]] TurnEvent user(const TurnID& turn, std::string text) const {
        return message(turn, UserQuery{std::move(text), {}, std::nullopt, ChatRequestSource::typed});
    }
    [[nodiscard]] TurnEvent directToolCall(const TurnID& turn) const {
        return message(turn, DirectToolCall{"Scan", RuvoToolID("m", "scan"), std::nullopt, {}});
    }
    [[nodiscard]] TurnEvent assistant(const TurnID& turn, std::string text = "Done.") const {
        return message(turn, AssistantReply{std::move(text), {}});
    }
    [[nodiscard]] TurnEvent system(const TurnID& turn, SystemMessageContent::Kind kind) const {
        return message(turn, SystemMessageContent(std::move(kind)));
    }
    [[nodiscard]] TurnEvent cancelledMessage(const TurnID& turn) const {
        return system(turn, SystemMessageContent::Kind::cancelled());
    }
    [[nodiscard]] TurnEvent failureMessage(const TurnID& turn) const {
        return system(
            turn, SystemMessageContent::Kind::turnFailure(TurnFailureReason::known(TurnFailureReason::Kind::network)));
    }
    // Identifier, state and kind are the parts that vary. Reusing an identifier with a new state
    // is how a script moves an existing card along.
    [[nodiscard]] static ConfirmationCard card(const CardID& id, ConfirmationCard::State state,
                                               ConfirmationCard::Kind kind = ConfirmationCard::Kind::cleanup) {
        return ConfirmationCard(id, "1.2 GB", "", std::move(state), {}, {}, true, std::nullopt, std::nullopt, 0, kind,
                                false, std::nullopt, {}, {});
    }
    [[nodiscard]] TurnEvent cardMessage(const TurnID& turn, const CardID& id, ConfirmationCard::State state,
                                        ConfirmationCard::Kind kind = ConfirmationCard::Kind::cleanup) const {
        return system(turn, SystemMessageContent::Kind::confirmationCard(card(id, std::move(state), kind)));
    }
    // Everything but the identifier is fixed, so progress and finished events built with the same
    // identifier refer to the same call.
    [[nodiscard]] static ToolCall toolCall(const std::string& id) {
        return ToolCall(Phantom<ToolCall, std::string>(id), RuvoToolID("chat", "scan_junk"), {});
    }
    [[nodiscard]] TurnEvent progress(const TurnID& turn, const std::string& callID,
                                     ToolCallExecutionState state) const {
        return event(turn, TurnEvent::Kind::toolCallProgress(ToolCallProgress{toolCall(callID), std::move(state), {}}));
    }
    // Finishing is a progress event whose state carries a result. The identifier goes into both
    // the call and the result, so that the two match.
    [[nodiscard]] TurnEvent finished(const TurnID& turn, const std::string& callID,
                                     ToolCallResult::ExecutionStatus status) const {
        return progress(turn, callID,
                        ToolCallExecutionState::finished(ToolCallResult{
                            Phantom<ToolCall, std::string>(callID), status, "", {}, std::nullopt, {}, std::nullopt}));
    }
    // The result of make is dereferenced, so the text must be one that ReplySuggestion accepts.
    [[nodiscard]] TurnEvent suggested(const TurnID& turn, const std::string& text) const {
        return event(turn, TurnEvent::Kind::replySuggested(*ReplySuggestion::make(text)));
    }

private:
    Phantom<Chat, UUID> chat_;
};

} // namespace RuvoDomain::Testing
