/*
 * Holds the equality and JSON coding of a stored session, its metadata and messages, and of the
 * short listing entry. HarnessSession hands its parts to the container, which leads to the coding
 * of SessionMetadata and SessionMessage. Each encode and decode pair must use the same keys and
 * types, since nothing but the matching strings ties them together.
 */
#include <RuvoDomain/Chat/HarnessSession.hpp>
#include <RuvoDomain/Chat/SessionListing.hpp>

namespace RuvoDomain {

namespace Foundation = Platform::Foundation;
using Foundation::Unicode::equivalent;

// Texts are compared by Unicode equivalence, the optional ones included, while updatedAt must
// match exactly.
bool operator==(const SessionMetadata& a, const SessionMetadata& b) {
    return equivalent(a.systemPrompt, b.systemPrompt) && equivalent(a.usage, b.usage) && equivalent(a.model, b.model) &&
           equivalent(a.cwd, b.cwd) && a.updatedAt == b.updatedAt;
}

void SessionMetadata::encode(Foundation::Encoder& encoder) const {
    auto container = encoder.container();
    // The prompt and the working directory are optional, so they are written only when present and
    // read with decodeIfPresent. The other three keys are written each time and required on
    // reading.
    container.encodeIfPresent("systemPrompt", systemPrompt);
    container.encode("usage", usage);
    container.encode("model", model);
    container.encodeIfPresent("cwd", cwd);
    container.encode("updatedAt", updatedAt);
}

SessionMetadata SessionMetadata::decode(const Foundation::Decoder& decoder) {
    const auto container = decoder.container();
    SessionMetadata metadata;
    metadata.systemPrompt = container.decodeIfPresent<std::string>("systemPrompt");
    metadata.usage = container.decode<std::string>("usage");
    metadata.model = container.decode<std::string>("model");
    metadata.cwd = container.decodeIfPresent<std::string>("cwd");
    metadata.updatedAt = container.decode<Foundation::Date>("updatedAt");
    return metadata;
}

// Only the content is free text and gets Unicode equivalence; identifiers, date and role are
// compared with their own operators.
bool operator==(const SessionMessage& a, const SessionMessage& b) {
    return a.id == b.id && a.chatID == b.chatID && a.createdAt == b.createdAt && a.role == b.role &&
           equivalent(a.content, b.content);
}

void SessionMessage::encode(Foundation::Encoder& encoder) const {
    auto container = encoder.container();
    container.encode("id", id);
    container.encode("chatID", chatID);
    container.encode("createdAt", createdAt);
    container.encode("role", role);
    container.encode("content", content);
}

SessionMessage SessionMessage::decode(const Foundation::Decoder& decoder) {
    const auto container = decoder.container();
    auto id = container.decode<Phantom<AnyChatMessage, UUID>>("id");
    auto chatID = container.decode<Phantom<Chat, UUID>>("chatID");
    const auto createdAt = container.decode<Foundation::Date>("createdAt");
    const auto role = container.decode<SessionMessageRole>("role");
    auto content = container.decode<std::string>("content");
    // The values are matched by position, so this order must follow the member order of
    // SessionMessage. The identifiers and the content are non-const locals so that they can be
    // moved.
    return SessionMessage{std::move(id), std::move(chatID), createdAt, role, std::move(content)};
}

void SessionListing::encode(Foundation::Encoder& encoder) const {
    auto container = encoder.container();
    container.encode("chatID", chatID);
    container.encode("updatedAt", updatedAt);
    container.encode("messagesCount", messagesCount);
}

SessionListing SessionListing::decode(const Foundation::Decoder& decoder) {
    const auto container = decoder.container();
    auto chatID = container.decode<Phantom<Chat, UUID>>("chatID");
    const auto updatedAt = container.decode<Foundation::Date>("updatedAt");
    // The count is stored as a number of its own, so a listing can be read without the messages.
    const auto messagesCount = container.decode<std::int64_t>("messagesCount");
    return SessionListing{std::move(chatID), updatedAt, messagesCount};
}

void HarnessSession::encode(Foundation::Encoder& encoder) const {
    auto container = encoder.container();
    container.encode("chatID", chatID);
    container.encode("metadata", metadata);
    // Written even when the list is empty, because decode() asks for the key with decode rather
    // than decodeIfPresent.
    container.encode("messages", messages);
}

HarnessSession HarnessSession::decode(const Foundation::Decoder& decoder) {
    const auto container = decoder.container();
    auto chatID = container.decode<Phantom<Chat, UUID>>("chatID");
    auto metadata = container.decode<SessionMetadata>("metadata");
    // Elements keep the order of the JSON array, each read by SessionMessage::decode.
    auto messages = container.decode<std::vector<SessionMessage>>("messages");
    return HarnessSession{std::move(chatID), std::move(metadata), std::move(messages)};
}

} // namespace RuvoDomain
