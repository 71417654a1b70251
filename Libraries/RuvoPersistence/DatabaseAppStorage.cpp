#include <RuvoPersistence/DatabaseAppStorage.hpp>
#include <RuvoPersistence/MessageStorageError.hpp>
#include <RuvoPersistence/PersistenceLogger.hpp>
#include <RuvoPersistence/Records/Chat.hpp>
#include <RuvoPersistence/Records/MessageAggregate.hpp>
#include <RuvoPersistence/Records/ReplyVote.hpp>
#include <RuvoPersistence/Records/SessionAggregate.hpp>
#include <RuvoPersistence/Records/SessionMessage.hpp>
#include <RuvoPersistence/Records/SessionMetadata.hpp>
#include <RuvoPersistence/Records/Settings.hpp>

#include <Platform/SQLite/TableRecord.hpp>

#include <unordered_set>

namespace RuvoPersistence {

namespace {

using Platform::SQLite::Database;
using ChatID = RuvoDomain::Phantom<RuvoDomain::Chat, RuvoDomain::UUID>;

DatabaseUUID databaseID(const ChatID& chat) {
    return DatabaseUUID(chat.value());
}

template <typename Content>
Message messageRow(const RuvoDomain::ChatMessage<Content>& message, Message::MessageType type,
                   Platform::Foundation::Date now) {
    return {DatabaseUUID(message.identifier().value()), DatabaseUUID(message.chatID().value()),
            DatabaseUUID(message.turnID().value()), type, now};
}

void insertAttachments(Database& db, const std::vector<RuvoDomain::FileSystemItem>& items,
                       const DatabaseUUID& messageID) {
    for (const auto& item : items) {
        insert(db, FileAttachment::from(item, messageID));
    }
}

void storeMessage(Database& db, const RuvoDomain::ChatMessage<RuvoDomain::UserQuery>& message,
                  Platform::Foundation::Date now) {
    const Message row = messageRow(message, Message::MessageType::user, now);
    insert(db, row);
    insert(db, UserMessage{row.id, message.content().text});
    insertAttachments(db, message.content().attachments, row.id);
}

void storeMessage(Database& db, const RuvoDomain::ChatMessage<RuvoDomain::DirectToolCall>& message,
                  Platform::Foundation::Date now) {
    const Message row = messageRow(message, Message::MessageType::directToolCall, now);
    const auto& call = message.content();
    insert(db, row);
    insert(db,
           DirectToolCallMessage{row.id, call.toolName, call.toolID.manifestID(), call.toolID.commandID(), call.query});
    insertAttachments(db, call.attachments, row.id);
}

void storeMessage(Database& db, const RuvoDomain::ChatMessage<RuvoDomain::SystemMessageContent>& message,
                  Platform::Foundation::Date now) {
    const SystemMessage part = SystemMessage::from(message);
    const Message row = messageRow(message, Message::MessageType::system, now);
    // A card's later states replace its stored state; the message row, and so its place, stays as first stored.
    if (message.content().hostCard() &&
        Platform::SQLite::exists<Message>(db, Platform::SQLite::databaseValue(row.id))) {
        update(db, part);
        return;
    }
    insert(db, row);
    insert(db, part);
}

void storeMessage(Database& db, const RuvoDomain::ChatMessage<RuvoDomain::AssistantReply>& message,
                  Platform::Foundation::Date now) {
    const Message row = messageRow(message, Message::MessageType::assistant, now);
    insert(db, row);
    insert(db, AssistantMessage{row.id, message.content().text, AssistantMessage::Kind::reply});
    insertAttachments(db, message.content().attachments, row.id);
}

void storeMessage(Database& db, const RuvoDomain::ChatMessage<RuvoDomain::ToolCallReply>& message,
                  Platform::Foundation::Date now) {
    const Message row = messageRow(message, Message::MessageType::assistant, now);
    const auto& call = message.content().toolCall;
    insert(db, row);
    insert(db, AssistantMessage{row.id, message.content().text, AssistantMessage::Kind::toolCall});
    insert(db, ToolCall{call.identifier().value(), row.id, call.toolID().manifestID(), call.toolID().commandID(),
                        call.parameters()});
}

void storeMessage(Database& db, const RuvoDomain::ChatMessage<RuvoDomain::ToolCallResultReply>& message,
                  Platform::Foundation::Date now) {
    const Message row = messageRow(message, Message::MessageType::tool, now);
    const auto& result = message.content().toolCallResult;
    insert(db, row);
    insert(db, ToolMessage{row.id});
    insert(db, ToolCallResult{result.toolCallID.value(), row.id, result.status, result.rawOutput, result.usedParameters,
                              result.followUpDirectToolCall});
}

std::optional<RuvoDomain::AnyChatMessage> domainMessage(const MessageAggregate& aggregate) {
    switch (aggregate.message.messageType) {
    case Message::MessageType::user: {
        if (!aggregate.userMessage) {
            throw MessageStorageError::messageContentNotFound();
        }
        return aggregate.message.envelope(RuvoDomain::UserQuery{
            aggregate.userMessage->text, FileAttachment::items(aggregate.fileAttachments), std::nullopt, std::nullopt});
    }
    case Message::MessageType::assistant:
        return aggregate.assistantChatMessage();
    case Message::MessageType::tool:
        return aggregate.toolCallResultChatMessage();
    case Message::MessageType::system: {
        if (!aggregate.systemMessage) {
            throw MessageStorageError::messageContentNotFound();
        }
        if (auto message = aggregate.systemMessage->chatMessage(aggregate.message)) {
            return RuvoDomain::AnyChatMessage(std::move(*message));
        }
        return std::nullopt;
    }
    case Message::MessageType::directToolCall: {
        if (!aggregate.directToolCallMessage) {
            throw MessageStorageError::messageContentNotFound();
        }
        return aggregate.directToolCallMessage->chatMessage(aggregate.message, aggregate.fileAttachments);
    }
    }
    throw MessageStorageError::messageContentNotFound();
}

} // namespace

DatabaseAppStorage::DatabaseAppStorage(const Platform::Foundation::URL& fileURL, Now now,
                                       DatabaseManager::Preparation prepare, DatabaseManager::Clock clock)
    : databaseManager_(fileURL, std::move(prepare), std::move(clock)), logger_(persistenceLogger()),
      now_(std::move(now)) {}

DatabaseAppStorage::DatabaseAppStorage(Now now)
    : databaseManager_(DatabaseManager::memoryOpener()), logger_(persistenceLogger()), now_(std::move(now)) {}

RuvoDomain::Chat DatabaseAppStorage::createChat(const ChatID& chat) {
    databaseManager_.performWrite([row = Chat{databaseID(chat), now_()}](Database& db) { insert(db, row); });
    logger_.log(RuvoLoggingCore::LogLevel::info, "Created chat: " + RuvoDomain::describing(chat));
    return RuvoDomain::Chat(chat);
}

void DatabaseAppStorage::deleteChat(const ChatID& chat) {
    const std::int64_t deleted = databaseManager_.performWrite([id = databaseID(chat)](Database& db) {
        db.execute(R"(DELETE FROM "chat" WHERE "id" = ?)", Platform::SQLite::arguments(id));
        return db.changesCount();
    });
    if (deleted > 0) {
        logger_.log(RuvoLoggingCore::LogLevel::info, "Deleted chat " + chat.value().uuidString() + " with cascade");
    }
}

std::vector<RuvoDomain::Chat> DatabaseAppStorage::loadAllChats() {
    return databaseManager_.performRead([](Database& db) {
        std::vector<RuvoDomain::Chat> chats;
        // The later stored first among chats created in one millisecond.
        for (const Chat& row : db.fetchAll<Chat>(R"(SELECT * FROM "chat" ORDER BY "createdAt" DESC, rowid DESC)")) {
            chats.emplace_back(ChatID(row.id.value()));
        }
        return chats;
    });
}

void DatabaseAppStorage::setActiveChat(const std::optional<ChatID>& chat) {
    databaseManager_.performWrite(
        [active = chat ? std::optional(chat->value().uuidString()) : std::nullopt, stamp = now_()](Database& db) {
            Settings settings = Settings::fetchOrDefault(db);
            settings.activeChatID = active;
            settings.lastModified = stamp;
            settings.save(db);
        });
}

std::optional<ChatID> DatabaseAppStorage::loadActiveChatID() {
    return databaseManager_.performRead([](Database& db) -> std::optional<ChatID> {
        const Settings settings = Settings::fetchOrDefault(db);
        if (settings.activeChatID) {
            if (const auto uuid = Platform::Foundation::UUID::parse(*settings.activeChatID)) {
                return ChatID(*uuid);
            }
        }
        return std::nullopt;
    });
}

void DatabaseAppStorage::saveSession(const RuvoDomain::HarnessSession& session) {
    databaseManager_.performRecordWrite([session](Database& db) {
        const DatabaseUUID chatID = databaseID(session.chatID);
        const auto& metadata = session.metadata;
        save(db, SessionMetadata{chatID, metadata.systemPrompt, metadata.usage, metadata.model, metadata.cwd,
                                 metadata.updatedAt});
        // Rows of the chat that the session no longer holds go; the kept ones are saved over below.
        std::unordered_set<DatabaseUUID> kept;
        for (const auto& message : session.messages) {
            kept.insert(DatabaseUUID(message.id.value()));
        }
        for (const auto& row : db.fetchAll(R"(SELECT "id" FROM "sessionMessage" WHERE "chatID" = ?)",
                                           Platform::SQLite::arguments(chatID))) {
            const auto id = row.decode<DatabaseUUID>("id");
            if (!kept.contains(id)) {
                (void)deleteOne<SessionMessage>(db, Platform::SQLite::databaseValue(id));
            }
        }
        for (const auto& message : session.messages) {
            save(db, SessionMessage::from(message));
        }
    });
}

void DatabaseAppStorage::appendSessionMessages(const std::vector<RuvoDomain::SessionMessage>& messages,
                                               const ChatID& chat, Platform::Foundation::Date updatedAt) {
    databaseManager_.performRecordWrite([messages, chat, updatedAt](Database& db) {
        const DatabaseUUID chatID = databaseID(chat);
        auto metadata = db.fetchOne<SessionMetadata>(R"(SELECT * FROM "sessionMetadata" WHERE "chatID" = ?)",
                                                     Platform::SQLite::arguments(chatID));
        if (metadata) {
            metadata->updatedAt = updatedAt;
            update(db, *metadata);
        } else {
            insert(db, SessionMetadata{chatID, std::nullopt, "", "", std::nullopt, updatedAt});
        }
        for (const auto& message : messages) {
            (void)insertOrIgnore(db, SessionMessage::from(message));
        }
    });
}

std::optional<RuvoDomain::HarnessSession> DatabaseAppStorage::loadSession(const ChatID& chat) {
    return databaseManager_.performRead([chat](Database& db) -> std::optional<RuvoDomain::HarnessSession> {
        if (const auto aggregate = SessionAggregate::fetch(db, databaseID(chat))) {
            return aggregate->harnessSession();
        }
        return std::nullopt;
    });
}

std::vector<RuvoDomain::SessionListing> DatabaseAppStorage::allChats() {
    return databaseManager_.performRead([](Database& db) {
        std::vector<RuvoDomain::SessionListing> listings;
        for (const auto& row : SessionMetadataAggregate::fetchAll(db)) {
            listings.push_back({ChatID(row.chatID.value()), row.updatedAt, row.messagesCount});
        }
        return listings;
    });
}

void DatabaseAppStorage::store(const RuvoDomain::AnyChatMessage& message, const ChatID&) {
    databaseManager_.performRecordWrite([message, stamp = now_()](Database& db) {
        std::visit([&](const auto& envelope) { storeMessage(db, envelope, stamp); }, message.value());
    });
}

std::vector<RuvoDomain::AnyChatMessage> DatabaseAppStorage::loadMessages(const ChatID& chat) {
    return databaseManager_.performRead([chat](Database& db) {
        const std::vector<MessageAggregate> history = MessageAggregate::fetchHistory(db, databaseID(chat));
        std::vector<RuvoDomain::AnyChatMessage> messages;
        messages.reserve(history.size());
        for (const MessageAggregate& aggregate : history) {
            if (auto message = domainMessage(aggregate)) {
                messages.push_back(std::move(*message));
            }
        }
        return messages;
    });
}

void DatabaseAppStorage::storeVote(std::optional<RuvoDomain::ReplyVote> vote,
                                   const RuvoDomain::Phantom<RuvoDomain::TurnEvent, RuvoDomain::UUID>& turn,
                                   const ChatID& chat) {
    databaseManager_.performRecordWrite([vote, turn, chat](Database& db) {
        const DatabaseUUID turnID(turn.value());
        if (!vote) {
            (void)deleteOne<ReplyVote>(db, Platform::SQLite::databaseValue(turnID));
            return;
        }
        save(db, ReplyVote{turnID, databaseID(chat), std::string(Platform::Foundation::rawValue(*vote))});
    });
}

RuvoDomain::ReplyFeedbackStorageType::Votes DatabaseAppStorage::loadVotes(const ChatID& chat) {
    return databaseManager_.performRead([chat](Database& db) {
        Votes votes;
        for (const ReplyVote& row : db.fetchAll<ReplyVote>(R"(SELECT * FROM "replyVote" WHERE "chatID" = ?)",
                                                           Platform::SQLite::arguments(databaseID(chat)))) {
            if (const auto vote = Platform::Foundation::fromRawValue<RuvoDomain::ReplyVote>(row.vote)) {
                votes.emplace(RuvoDomain::Phantom<RuvoDomain::TurnEvent, RuvoDomain::UUID>(row.turnID.value()), *vote);
            }
        }
        return votes;
    });
}

} // namespace RuvoPersistence
