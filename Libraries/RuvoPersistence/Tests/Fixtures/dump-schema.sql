-- The chat database's shape, for the sqlite3 shell: every schema object, then each table's columns,
-- foreign keys and indexes. Its output on a new database is Golden/schema-v6.txt.
.headers on
.mode list
.separator |
.print == sqlite_master
SELECT "type", "name", "tbl_name", "sql" FROM "sqlite_master";
SELECT "identifier" FROM "applied_migrations" ORDER BY "identifier";
.print == applied_migrations
PRAGMA table_info("applied_migrations");
PRAGMA foreign_key_list("applied_migrations");
PRAGMA index_list("applied_migrations");
.print -- sqlite_autoindex_applied_migrations_1
PRAGMA index_info("sqlite_autoindex_applied_migrations_1");
.print == chat
PRAGMA table_info("chat");
PRAGMA foreign_key_list("chat");
PRAGMA index_list("chat");
.print -- sqlite_autoindex_chat_1
PRAGMA index_info("sqlite_autoindex_chat_1");
.print == message
PRAGMA table_info("message");
PRAGMA foreign_key_list("message");
PRAGMA index_list("message");
.print -- sqlite_autoindex_message_1
PRAGMA index_info("sqlite_autoindex_message_1");
.print -- message_on_chatID
PRAGMA index_info("message_on_chatID");
.print -- message_on_turnID
PRAGMA index_info("message_on_turnID");
.print -- idx_message_chatID_createdAt
PRAGMA index_info("idx_message_chatID_createdAt");
.print -- idx_message_chatID_position
PRAGMA index_info("idx_message_chatID_position");
.print == userMessage
PRAGMA table_info("userMessage");
PRAGMA foreign_key_list("userMessage");
PRAGMA index_list("userMessage");
.print -- sqlite_autoindex_userMessage_1
PRAGMA index_info("sqlite_autoindex_userMessage_1");
.print == assistantMessage
PRAGMA table_info("assistantMessage");
PRAGMA foreign_key_list("assistantMessage");
PRAGMA index_list("assistantMessage");
.print -- sqlite_autoindex_assistantMessage_1
PRAGMA index_info("sqlite_autoindex_assistantMessage_1");
.print == systemMessage
PRAGMA table_info("systemMessage");
PRAGMA foreign_key_list("systemMessage");
PRAGMA index_list("systemMessage");
.print -- sqlite_autoindex_systemMessage_1
PRAGMA index_info("sqlite_autoindex_systemMessage_1");
.print == directToolCallMessage
PRAGMA table_info("directToolCallMessage");
PRAGMA foreign_key_list("directToolCallMessage");
PRAGMA index_list("directToolCallMessage");
.print -- sqlite_autoindex_directToolCallMessage_1
PRAGMA index_info("sqlite_autoindex_directToolCallMessage_1");
.print == fileAttachment
PRAGMA table_info("fileAttachment");
PRAGMA foreign_key_list("fileAttachment");
PRAGMA index_list("fileAttachment");
.print -- sqlite_autoindex_fileAttachment_1
PRAGMA index_info("sqlite_autoindex_fileAttachment_1");
.print -- fileAttachment_on_messageID
PRAGMA index_info("fileAttachment_on_messageID");
.print == settings
PRAGMA table_info("settings");
PRAGMA foreign_key_list("settings");
PRAGMA index_list("settings");
.print == toolMessage
PRAGMA table_info("toolMessage");
PRAGMA foreign_key_list("toolMessage");
PRAGMA index_list("toolMessage");
.print -- sqlite_autoindex_toolMessage_1
PRAGMA index_info("sqlite_autoindex_toolMessage_1");
.print == toolCall
PRAGMA table_info("toolCall");
PRAGMA foreign_key_list("toolCall");
PRAGMA index_list("toolCall");
.print -- sqlite_autoindex_toolCall_1
PRAGMA index_info("sqlite_autoindex_toolCall_1");
.print -- toolCall_on_messageID
PRAGMA index_info("toolCall_on_messageID");
.print == toolCallResult
PRAGMA table_info("toolCallResult");
PRAGMA foreign_key_list("toolCallResult");
PRAGMA index_list("toolCallResult");
.print -- sqlite_autoindex_toolCallResult_1
PRAGMA index_info("sqlite_autoindex_toolCallResult_1");
.print -- toolCallResult_on_messageID
PRAGMA index_info("toolCallResult_on_messageID");
.print == sessionMetadata
PRAGMA table_info("sessionMetadata");
PRAGMA foreign_key_list("sessionMetadata");
PRAGMA index_list("sessionMetadata");
.print -- sqlite_autoindex_sessionMetadata_1
PRAGMA index_info("sqlite_autoindex_sessionMetadata_1");
.print == sessionMessage
PRAGMA table_info("sessionMessage");
PRAGMA foreign_key_list("sessionMessage");
PRAGMA index_list("sessionMessage");
.print -- sqlite_autoindex_sessionMessage_1
PRAGMA index_info("sqlite_autoindex_sessionMessage_1");
.print -- idx_sessionMessage_chatID_createdAt
PRAGMA index_info("idx_sessionMessage_chatID_createdAt");
.print -- idx_sessionMessage_chatID_position
PRAGMA index_info("idx_sessionMessage_chatID_position");
.print == replyVote
PRAGMA table_info("replyVote");
PRAGMA foreign_key_list("replyVote");
PRAGMA index_list("replyVote");
.print -- sqlite_autoindex_replyVote_1
PRAGMA index_info("sqlite_autoindex_replyVote_1");
.print -- replyVote_on_chatID
PRAGMA index_info("replyVote_on_chatID");
