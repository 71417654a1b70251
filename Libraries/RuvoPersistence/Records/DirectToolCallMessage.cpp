/*
 * Rebuilds a direct tool call from its row, joining the manifestID and commandID columns into one
 * tool identifier and adding the attachments passed in.
 */
#include <RuvoPersistence/Records/DirectToolCallMessage.hpp>

namespace RuvoPersistence {

RuvoDomain::ChatMessage<RuvoDomain::DirectToolCall>
DirectToolCallMessage::chatMessage(const Message& message, const std::vector<FileAttachment>& attachments) const {
    return message.envelope(RuvoDomain::DirectToolCall{toolName, RuvoDomain::RuvoToolID(manifestID, commandID), query,
                                                       FileAttachment::items(attachments)});
}

} // namespace RuvoPersistence
