/*
 * Turns the calls of the app's chat storage into rows, and rows back into the domain's values. A
 * change is built as a Write, a list of changes by key, inside the maker handed to
 * databaseManager_; the manager calls that maker before performWrite returns, so the makers may
 * capture by reference, and keeps the list to run it on the file later. Reads are functions that
 * the manager may run a second time after it met damage, so they build their answer from nothing.
 * The overloads of messageWrite split a message into rows, and domainMessage puts them together
 * again.
 */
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
#include <RuvoPersistence/Store/Write.hpp>

#include <Platform/SQLite/TableRecord.hpp>

#include <algorithm>
#include <iterator>
#include <tuple>
#include <unordered_set>

namespace RuvoPersistence {

namespace {

using Platform::SQLite::Database;
using ChatID = RuvoDomain::Phantom<RuvoDomain::Chat, RuvoDomain::UUID>;

DatabaseUUID databaseID(const ChatID& chat) {
    return DatabaseUUID(chat.value());
}

// The row that a message of any content shares, stamped with the time of storing that the caller
// passes in. The rows of the content carry this row's id, by which they are found again.
template <typename Content>
Message messageRow(const RuvoDomain::ChatMessage<Content>& message, Message::MessageType type,
                   Platform::Foundation::Date now) {
    return {DatabaseUUID(message.identifier().value()), DatabaseUUID(message.chatID().value()),
            DatabaseUUID(message.turnID().value()), type, now};
}

using Store::Change;
using Store::Write;

// Appends one insert for each item, tied to the message by its id; an empty list adds nothing.
void attachments(Write& write, const std::vector<RuvoDomain::FileSystemItem>& items, const DatabaseUUID& messageID) {
    for (const auto& item : items) {
        write.push_back(Change::insert(FileAttachment::from(item, messageID)));
    }
}

// The message row, the row of its text, then its attachments: a query with two files makes four
// changes.
Write messageWrite(const RuvoDomain::ChatMessage<RuvoDomain::UserQuery>& message, Platform::Foundation::Date now) {
    const Message row = messageRow(message, Message::MessageType::user, now);
    Write write{Change::insert(row), Change::insert(UserMessage{row.id, message.content().text})};
    attachments(write, message.content().attachments, row.id);
    return write;
}

// The tool's identifier is stored as two values, its manifest's and its command's, as it is for a
// ToolCall below.
Write messageWrite(const RuvoDomain::ChatMessage<RuvoDomain::DirectToolCall>& message, Platform::Foundation::Date now) {
    const Message row = messageRow(message, Message::MessageType::directToolCall, now);
    const auto& call = message.content();
    Write write{Change::insert(row),
                Change::insert(DirectToolCallMessage{row.id, call.toolName, call.toolID.manifestID(),
                                                     call.toolID.commandID(), call.query})};
    attachments(write, call.attachments, row.id);
    return write;
}

// Only a message with a host card may be stored again under its id. Any other takes two plain
// inserts, which replace nothing.
Write messageWrite(const RuvoDomain::ChatMessage<RuvoDomain::SystemMessageContent>& message,
                   Platform::Foundation::Date now) {
    const SystemMessage part = SystemMessage::from(message);
    const Message row = messageRow(message, Message::MessageType::system, now);
    if (!message.content().hostCard()) {
        return {Change::insert(row), Change::insert(part)};
    }
    // A card's later states replace its stored state; the message row, and so its place, stays as first stored.
    Write write{Change::insertOrIgnore(row)};
    // An upsert is itself a list of changes, so its items are moved onto the end of this one
    // rather than pushed as one.
    std::ranges::move(Store::upsert(part), std::back_inserter(write));
    return write;
}

// Shares its message type with the reply that calls a tool, below; the kind in the
// AssistantMessage row is what tells the two apart when they are read.
Write messageWrite(const RuvoDomain::ChatMessage<RuvoDomain::AssistantReply>& message, Platform::Foundation::Date now) {
    const Message row = messageRow(message, Message::MessageType::assistant, now);
    Write write{Change::insert(row),
                Change::insert(AssistantMessage{row.id, message.content().text, AssistantMessage::Kind::reply})};
    attachments(write, message.content().attachments, row.id);
    return write;
}

// Three rows: the message, its text under the kind toolCall, and the call with its parameters. The
// call keeps its own identifier, which the result's row names later.
Write messageWrite(const RuvoDomain::ChatMessage<RuvoDomain::ToolCallReply>& message, Platform::Foundation::Date now) {
    const Message row = messageRow(message, Message::MessageType::assistant, now);
    const auto& call = message.content().toolCall;
    return {Change::insert(row),
            Change::insert(AssistantMessage{row.id, message.content().text, AssistantMessage::Kind::toolCall}),
            Change::insert(ToolCall{call.identifier().value(), row.id, call.toolID().manifestID(),
                                    call.toolID().commandID(), call.parameters()})};
}

// The ToolMessage row holds nothing but the message's id. The result itself is stored under the id
// of the call it answers, with the message's id beside it.
Write messageWrite(const RuvoDomain::ChatMessage<RuvoDomain::ToolCallResultReply>& message,
                   Platform::Foundation::Date now) {
    const Message row = messageRow(message, Message::MessageType::tool, now);
    const auto& result = message.content().toolCallResult;
    return {Change::insert(row), Change::insert(ToolMessage{row.id}),
            Change::insert(ToolCallResult{result.toolCallID.value(), row.id, result.status, result.rawOutput,
                                          result.usedParameters, result.followUpDirectToolCall})};
}

// The way back from messageWrite. It has three outcomes that loadMessages treats differently: a
// message, none for a system message that yields nothing to show, which is passed over without
// being counted, and an exception for a message whose content row is missing, which is counted as
// unreadable.
std::optional<RuvoDomain::AnyChatMessage> domainMessage(const MessageAggregate& aggregate) {
    switch (aggregate.message.messageType) {
    case Message::MessageType::user: {
        if (!aggregate.userMessage) {
            throw MessageStorageError::messageContentNotFound();
        }
        // Only the text and the attachments of a query are stored, so its last two fields come
        // back empty.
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
    // Reached when the stored type matches none of the cases above; the message then counts as
    // unreadable like one without its content.
    throw MessageStorageError::messageContentNotFound();
}

} // namespace

// The manager starts its own thread for the file as it is made, so `prepare` runs on that thread
// and may be called before this constructor has ended. An empty `prepare` is skipped, and an empty
// `clock` gives way to the shared continuous one.
DatabaseAppStorage::DatabaseAppStorage(const Platform::Foundation::URL& fileURL, Now now,
                                       DatabaseManager::Preparation prepare, DatabaseManager::Clock clock)
    : databaseManager_(fileURL, std::move(prepare), std::move(clock)), logger_(persistenceLogger()),
      now_(std::move(now)) {}

// Without a file there is nothing to wait for or to salvage: settled() answers true at once,
// whenHistoryRead() calls back at once, and loadMessages() never reads twice.
DatabaseAppStorage::DatabaseAppStorage(Now now) : logger_(persistenceLogger()), now_(std::move(now)) {}

// performWrite throws on what it cannot run, so the line is logged and the chat returned only once
// the write has held.
RuvoDomain::Chat DatabaseAppStorage::createChat(const ChatID& chat) {
    databaseManager_.performWrite([&] { return Write{Change::insert(Chat{databaseID(chat), now_()})}; });
    logger_.log(RuvoLoggingCore::LogLevel::info, "Created chat: " + RuvoDomain::describing(chat));
    return RuvoDomain::Chat(chat);
}

// The change names the chat's row alone; rows that hang on it are left to the database's cascade.
// Deleting a chat that is not stored changes no row, and then nothing is logged.
void DatabaseAppStorage::deleteChat(const ChatID& chat) {
    const std::int64_t deleted = databaseManager_.performWrite(
        [&] { return Write{Change::remove<Chat>(Platform::SQLite::databaseValue(databaseID(chat)))}; });
    if (deleted > 0) {
        logger_.log(RuvoLoggingCore::LogLevel::info, "Deleted chat " + chat.value().uuidString() + " with cascade");
    }
}

// True says that a try of the file has ended, not that the file took the writes: a try that failed
// counts as ended too. False means that the file stopped answering.
bool DatabaseAppStorage::settled() {
    return databaseManager_.settled();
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

// The settings are one row under the id 1, so each call replaces the choice made before. No chat
// clears it, and whether the chat is stored is not checked here.
void DatabaseAppStorage::setActiveChat(const std::optional<ChatID>& chat) {
    databaseManager_.performWrite([&] {
        return Store::upsert(Settings{1, chat ? std::optional(chat->value().uuidString()) : std::nullopt, now_()});
    });
}

// Text that is no UUID is read as no active chat rather than as a failure.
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

// `then` runs at once on the caller's thread when the file has been read already, otherwise later
// on the manager's thread for the file, so it must suit both. It does not run at all if the file
// is never read.
void DatabaseAppStorage::whenHistoryRead(std::function<void()> then) {
    databaseManager_.whenRead(std::move(then));
}

void DatabaseAppStorage::saveSession(const RuvoDomain::HarnessSession& session) {
    const DatabaseUUID chatID = databaseID(session.chatID);
    // Rows of the chat that the session no longer holds go; the kept ones are saved over below.
    std::unordered_set<DatabaseUUID> kept;
    for (const auto& message : session.messages) {
        kept.insert(DatabaseUUID(message.id.value()));
    }
    // The stored ids are read first because a Write can only name rows by key; it cannot say "all
    // but these".
    const auto stored = databaseManager_.performRead([chatID](Database& db) {
        std::vector<DatabaseUUID> ids;
        for (const auto& row : db.fetchAll(R"(SELECT "id" FROM "sessionMessage" WHERE "chatID" = ?)",
                                           Platform::SQLite::arguments(chatID))) {
            ids.push_back(row.decode<DatabaseUUID>("id"));
        }
        return ids;
    });
    databaseManager_.performWrite([&] {
        const auto& metadata = session.metadata;
        Write write = Store::upsert(SessionMetadata{chatID, metadata.systemPrompt, metadata.usage, metadata.model,
                                                    metadata.cwd, metadata.updatedAt});
        // With A, B and C stored and a session of B and D, this removes A and C, and the loop
        // below saves B and D. A session without messages removes all the ids read.
        for (const DatabaseUUID& id : stored) {
            if (!kept.contains(id)) {
                write.push_back(Change::remove<SessionMessage>(Platform::SQLite::databaseValue(id)));
            }
        }
        for (const auto& message : session.messages) {
            std::ranges::move(Store::upsert(SessionMessage::from(message)), std::back_inserter(write));
        }
        return write;
    });
}

// Adds to a session without touching what is stored: a message whose id is there already stays as
// it was, where saveSession would write over it. `chat` names the metadata row alone; the messages
// are stored as they come.
void DatabaseAppStorage::appendSessionMessages(const std::vector<RuvoDomain::SessionMessage>& messages,
                                               const ChatID& chat, Platform::Foundation::Date updatedAt) {
    databaseManager_.performWrite([&] {
        // Blank metadata that serves two changes. The insert makes a row for a chat that has none
        // and is ignored otherwise; the update then sets `updatedAt` alone, so the prompt, usage,
        // model and folder of an existing row survive. An empty list of messages still moves the
        // time.
        const SessionMetadata metadata{databaseID(chat), std::nullopt, "", "", std::nullopt, updatedAt};
        Write write{Change::insertOrIgnore(metadata), Change::update(metadata, {SessionMetadata::Columns::updatedAt})};
        for (const auto& message : messages) {
            write.push_back(Change::insertOrIgnore(SessionMessage::from(message)));
        }
        return write;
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
    databaseManager_.performWrite([&] {
        // The kind of message held picks the overload of messageWrite, so a new kind does not
        // compile until it has one.
        return std::visit([&](const auto& envelope) { return messageWrite(envelope, now_()); }, message.value());
    });
}

std::vector<RuvoDomain::AnyChatMessage> DatabaseAppStorage::loadMessages(const ChatID& chat) {
    const auto read = [&] {
        return databaseManager_.performRead([chat](Database& db) {
            // Counted afresh in every run, since this function can run more than once. Messages
            // that fetchHistory cannot read are added to it there, those that domainMessage
            // refuses in the catch below.
            std::size_t unreadable = 0;
            const std::vector<MessageAggregate> history =
                MessageAggregate::fetchHistory(db, databaseID(chat), unreadable);
            std::vector<RuvoDomain::AnyChatMessage> messages;
            messages.reserve(history.size());
            for (const MessageAggregate& aggregate : history) {
                try {
                    if (auto message = domainMessage(aggregate)) {
                        messages.push_back(std::move(*message));
                    }
                } catch (const std::exception&) {
                    // One bad message does not end the read. As the exception stops here, the
                    // manager does not learn of it, which is why foundDamaged() is asked below.
                    ++unreadable;
                }
            }
            return std::pair(std::move(messages), unreadable);
        });
    };
    // A message that cannot be read is damage of the file, set aside with what it still yields, until the file is
    // found whole: then it is left out, and the rest of the chat shows.
    auto [messages, unreadable] = read();
    // Asked only when something was unreadable, as it waits for a try of the file. It answers true
    // when a damaged file was set aside and the view read again, and only then can a second read
    // differ for that reason.
    if (unreadable > 0 && databaseManager_.foundDamaged()) {
        // Both results are replaced, not added to: 3 unreadable at first and 1 now is logged as 1.
        std::tie(messages, unreadable) = read();
    }
    if (unreadable > 0) {
        logger_.log(RuvoLoggingCore::LogLevel::error, std::to_string(unreadable) + " messages of the chat " +
                                                          chat.value().uuidString() + " in " + databaseManager_.name() +
                                                          " cannot be read; they are left out of its history");
    }
    // `messages` names a part of the pair, which a plain return would copy; the move avoids that.
    return std::move(messages);
}

// A vote is keyed by its turn, so a second one for the same turn replaces the first. No vote
// removes the row, which is harmless where there is none.
void DatabaseAppStorage::storeVote(std::optional<RuvoDomain::ReplyVote> vote,
                                   const RuvoDomain::Phantom<RuvoDomain::TurnEvent, RuvoDomain::UUID>& turn,
                                   const ChatID& chat) {
    databaseManager_.performWrite([&] {
        const DatabaseUUID turnID(turn.value());
        if (!vote) {
            return Write{Change::remove<ReplyVote>(Platform::SQLite::databaseValue(turnID))};
        }
        return Store::upsert(ReplyVote{turnID, databaseID(chat), std::string(Platform::Foundation::rawValue(*vote))});
    });
}

RuvoDomain::ReplyFeedbackStorageType::Votes DatabaseAppStorage::loadVotes(const ChatID& chat) {
    return databaseManager_.performRead([chat](Database& db) {
        Votes votes;
        for (const ReplyVote& row : db.fetchAll<ReplyVote>(R"(SELECT * FROM "replyVote" WHERE "chatID" = ?)",
                                                           Platform::SQLite::arguments(databaseID(chat)))) {
            // The row keeps the vote as text; one that matches no known vote is skipped, and the
            // rest still load.
            if (const auto vote = Platform::Foundation::fromRawValue<RuvoDomain::ReplyVote>(row.vote)) {
                votes.emplace(RuvoDomain::Phantom<RuvoDomain::TurnEvent, RuvoDomain::UUID>(row.turnID.value()), *vote);
            }
        }
        return votes;
    });
}

} // namespace RuvoPersistence
