/*
 * Gives the six message envelopes one face: the identity getters visit whichever envelope is held,
 * and the coding pairs each alternative with a case name. Encoding goes from variant index to
 * name, decoding from name back to index.
 */
#include <RuvoDomain/Chat/AnyChatMessage.hpp>

namespace RuvoDomain {

namespace Foundation = Platform::Foundation;

namespace {
// The order must follow the alternatives of Value and the switch in decode(). A
// ChatMessage<ToolCallReply> has index 4, so it is written as "toolCall" and read back by case 4.
constexpr std::string_view caseNames[] = {"user",      "directToolCall", "system",
                                          "assistant", "toolCall",       "toolCallResult"};
} // namespace

const Phantom<AnyChatMessage, UUID>& AnyChatMessage::identifier() const {
    // The explicit reference return type matters: without it the lambda would return a copy and
    // the caller would get a dangling reference.
    return std::visit(
        [](const auto& message) -> const auto& { return message.identifier(); }, value_);
}

const Phantom<Chat, UUID>& AnyChatMessage::chatID() const {
    return std::visit(
        [](const auto& message) -> const auto& { return message.chatID(); }, value_);
}

const Phantom<TurnEvent, UUID>& AnyChatMessage::turnID() const {
    return std::visit(
        [](const auto& message) -> const auto& { return message.turnID(); }, value_);
}

void AnyChatMessage::encode(Foundation::Encoder& encoder) const {
    std::visit([&](const auto& message) { Foundation::encodeUnionCase(encoder, caseNames[value_.index()], message); },
               value_);
}

AnyChatMessage AnyChatMessage::decode(const Foundation::Decoder& decoder) {
    const auto unionCase = Foundation::decodeUnionCase(decoder, caseNames, "AnyChatMessage");
    switch (unionCase.index) {
    case 0:
        return unionCase.value<ChatMessage<UserQuery>>();
    case 1:
        return unionCase.value<ChatMessage<DirectToolCall>>();
    case 2:
        return unionCase.value<ChatMessage<SystemMessageContent>>();
    case 3:
        return unionCase.value<ChatMessage<AssistantReply>>();
    case 4:
        return unionCase.value<ChatMessage<ToolCallReply>>();
    default:
        return unionCase.value<ChatMessage<ToolCallResultReply>>();
    }
}

} // namespace RuvoDomain
