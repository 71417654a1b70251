/*
 * Translates between harness transcripts and rows of the chat storage. Going in, appendMessages
 * turns the session id into a chat id, converts each message through stored and hands the list
 * over inside retrying. Coming out, load asks the storage once, without retries, and rebuilds each
 * message through restored. The two conversions must stay mirror images, since what one writes the
 * other has to read.
 */
#include <RuvoHarnessAdapter/Sessions/DatabaseSessionBackend.hpp>

#include <RuvoHarnessAdapter/AdapterLoggers.hpp>
#include <RuvoHarnessAdapter/Sessions/OperationRetry.hpp>
#include <RuvoHarnessAdapter/Sessions/SessionBackendError.hpp>

#include <Platform/Concurrency/ContinuousClock.hpp>
#include <Platform/Foundation/JSONWriter.hpp>
#include <Platform/Foundation/UUID.hpp>

#include <utility>

namespace RuvoHarnessAdapter {

namespace {

using ChatID = RuvoDomain::Phantom<RuvoDomain::Chat, RuvoDomain::UUID>;
using MessageID = RuvoDomain::Phantom<RuvoDomain::AnyChatMessage, RuvoDomain::UUID>;
using RuvoHarness::ContentBlock;
using RuvoHarness::ConversationMessage;

// An empty result means the text is not a UUID. The callers differ in their answer: appendMessages
// warns and skips, load reports no session.
std::optional<ChatID> chatID(const std::string& sessionID) {
    if (auto uuid = Platform::Foundation::UUID::parse(sessionID)) {
        return ChatID(*uuid);
    }
    return std::nullopt;
}

} // namespace

// A null clock falls back to the shared continuous one. Encoder and decoder must keep the same
// date strategy, or dates inside stored blocks could not be read back; sorted keys give equal
// blocks equal text.
DatabaseSessionBackend::DatabaseSessionBackend(std::shared_ptr<RuvoDomain::HarnessChatStorageType> storage,
                                               std::shared_ptr<const Platform::Concurrency::Clock> clock, Now now)
    : storage_(std::move(storage)), clock_(clock ? std::move(clock) : Platform::Concurrency::ContinuousClock::shared()),
      now_(std::move(now)),
      encoder_({.sortedKeys = true, .dateCodingStrategy = Platform::Foundation::DateCodingStrategy::iso8601}),
      decoder_({.dateCodingStrategy = Platform::Foundation::DateCodingStrategy::iso8601}) {}

// Only the content blocks go into the JSON; id, chat, date and role travel as separate fields.
// Text that is not UTF-8 is refused here, before the storage sees it.
RuvoDomain::SessionMessage DatabaseSessionBackend::stored(const ConversationMessage& message,
                                                          const ChatID& chat) const {
    std::string content = encoder_.encode(message.content);
    if (!Platform::Foundation::isValidUTF8(content)) {
        throw SessionBackendError::invalidData();
    }
    const auto role = message.role == ConversationMessage::Role::assistant ? RuvoDomain::SessionMessageRole::assistant
                                                                           : RuvoDomain::SessionMessageRole::user;
    return {MessageID(message.messageID), chat, message.createdAt, role, std::move(content)};
}

// The inverse of stored. The two trailing constructor arguments stay empty, because stored writes
// nothing beyond id, date, role and content. A decoding error passes through to the caller of
// load.
ConversationMessage DatabaseSessionBackend::restored(const RuvoDomain::SessionMessage& message) const {
    if (!Platform::Foundation::isValidUTF8(message.content)) {
        throw SessionBackendError::invalidData();
    }
    auto content = decoder_.decode<std::vector<ContentBlock>>(message.content);
    const auto role = message.role == RuvoDomain::SessionMessageRole::assistant ? ConversationMessage::Role::assistant
                                                                                : ConversationMessage::Role::user;
    return ConversationMessage(message.id.value(), message.createdAt, role, std::move(content), std::nullopt,
                               std::nullopt);
}

void DatabaseSessionBackend::appendMessages(const std::vector<ConversationMessage>& messages,
                                            const std::string& sessionID) {
    const auto chat = chatID(sessionID);
    if (!chat) {
        // Not an error for the harness, but a wiring fault would otherwise lose transcripts without a trace.
        moduleLogger().log(RuvoLoggingCore::LogLevel::warning, "session append skipped: the session id is not a UUID");
        return;
    }
    // Converted once, ahead of the retries, so each attempt sends the same rows.
    std::vector<RuvoDomain::SessionMessage> converted;
    converted.reserve(messages.size());
    for (const auto& message : messages) {
        converted.push_back(stored(message, *chat));
    }
    // The time is read inside the operation, so the session is stamped with the time of the
    // attempt that succeeds, not of the first one.
    retrying(
        "session append", [&] { storage_->appendSessionMessages(converted, *chat, now_()); }, *clock_);
}

std::optional<RuvoHarness::SessionRecord> DatabaseSessionBackend::load(const std::string& sessionID) {
    const auto chat = chatID(sessionID);
    if (!chat) {
        return std::nullopt;
    }
    const auto session = storage_->loadSession(*chat);
    if (!session) {
        return std::nullopt;
    }
    RuvoHarness::SessionRecord::Payload payload;
    payload.messages.reserve(session->messages.size());
    for (const auto& message : session->messages) {
        payload.messages.push_back(restored(message));
    }
    // Takes the last message as the newest, which relies on the storage returning them oldest
    // first.
    const auto savedAt =
        session->messages.empty() ? Platform::Foundation::Date::distantPast() : session->messages.back().createdAt;
    // The record carries the id as the caller spelled it, so its letter case can differ from the
    // one list gives.
    return RuvoHarness::SessionRecord(sessionID, savedAt, std::move(payload));
}

std::vector<RuvoHarness::SessionListing> DatabaseSessionBackend::list() {
    const auto chats = storage_->allChats();
    std::vector<RuvoHarness::SessionListing> listings;
    listings.reserve(chats.size());
    for (const auto& chat : chats) {
        listings.push_back({chat.chatID.value().uuidString(), chat.updatedAt, chat.messagesCount});
    }
    return listings;
}

void DatabaseSessionBackend::deleteSession(const std::string&) {
    throw SessionBackendError::deleteNotSupported();
}

} // namespace RuvoHarnessAdapter
