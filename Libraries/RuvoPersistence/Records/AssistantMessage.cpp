/*
 * Turns a stored assistant row into a domain reply, with the message row supplying the envelope
 * around it.
 */
#include <RuvoPersistence/Records/AssistantMessage.hpp>

namespace RuvoPersistence {

RuvoDomain::ChatMessage<RuvoDomain::AssistantReply>
AssistantMessage::chatMessage(const Message& message, const std::vector<FileAttachment>& attachments) const {
    return message.envelope(RuvoDomain::AssistantReply{text, FileAttachment::items(attachments)});
}

} // namespace RuvoPersistence
