/*
 * Builds the store's database schema as a chain of SQL steps and hands them to a migrator. Every
 * step changes the tables that the steps before it left behind, so the final layout is the sum of
 * all of them, not the text of one. gmailStoreMigrations() holds the ordered list and
 * gmailStoreMigrator() registers it in that order. A change of schema belongs in a new step at the
 * end, since a database that has already run a step does not gain from edits to its text.
 */
#include <MailboxGateway/Store/GmailStoreSchema.hpp>

#include <string>

namespace MailboxGateway {

namespace {

// The message key has two columns, so the child tables refer to both and a delete for one account
// leaves another account's copy alone. SQLite runs the cascades only on connections with foreign
// keys switched on. The primary keys of labels and attachments start with the referenced columns,
// so a cascade can find the children without a further index.
constexpr std::string_view v1 = R"(
CREATE TABLE messages (
    id TEXT NOT NULL,
    account_email TEXT NOT NULL,
    thread_id TEXT NOT NULL,
    snippet TEXT NOT NULL,
    subject TEXT,
    sender TEXT,
    sender_email TEXT,
    sender_domain TEXT,
    date_raw TEXT,
    internal_date INTEGER,
    size_estimate INTEGER,
    mime_type TEXT,
    label_ids_json TEXT NOT NULL DEFAULT '[]',
    has_attachments BOOLEAN NOT NULL DEFAULT 0,
    attachment_count INTEGER NOT NULL DEFAULT 0,
    attachment_total_bytes INTEGER NOT NULL DEFAULT 0,
    list_unsubscribe TEXT,
    list_unsubscribe_post_one_click BOOLEAN NOT NULL DEFAULT 0,
    is_mailing_list BOOLEAN NOT NULL DEFAULT 0,
    fetched_at DOUBLE NOT NULL,
    PRIMARY KEY (id, account_email)
);
CREATE INDEX idx_messages_account ON messages (account_email);
CREATE INDEX idx_messages_date ON messages (account_email, internal_date);
CREATE INDEX idx_messages_sender_email ON messages (account_email, sender_email);
CREATE INDEX idx_messages_sender_domain ON messages (account_email, sender_domain);
CREATE TABLE labels (
    message_id TEXT NOT NULL,
    account_email TEXT NOT NULL,
    label_id TEXT NOT NULL,
    PRIMARY KEY (message_id, account_email, label_id),
    FOREIGN KEY (message_id, account_email) REFERENCES messages (id, account_email) ON DELETE CASCADE
);
CREATE INDEX idx_labels_label ON labels (account_email, label_id);
CREATE TABLE attachments (
    message_id TEXT NOT NULL,
    account_email TEXT NOT NULL,
    position INTEGER NOT NULL,
    part_id TEXT NOT NULL,
    filename TEXT,
    mime_type TEXT,
    size_bytes INTEGER NOT NULL DEFAULT 0,
    attachment_id TEXT,
    PRIMARY KEY (message_id, account_email, position),
    FOREIGN KEY (message_id, account_email) REFERENCES messages (id, account_email) ON DELETE CASCADE
);
CREATE INDEX idx_attachments_account ON attachments (account_email);
CREATE INDEX idx_attachments_size ON attachments (account_email, size_bytes);
CREATE TABLE execution_checkpoints (
    account_email TEXT NOT NULL PRIMARY KEY,
    execution_id TEXT NOT NULL,
    operation_kind TEXT NOT NULL,
    processed_ids_json TEXT NOT NULL DEFAULT '[]',
    target_count INTEGER NOT NULL,
    created_at DOUBLE NOT NULL,
    updated_at DOUBLE NOT NULL
);
)";

// SQLite cannot alter a primary key in place, so the table is rebuilt to allow several checkpoints
// for an account. The copy must come before the drop, and the drop before the rename, because the
// old name has to be free. An existing row for account A becomes the row (A, 'batch_execution');
// the copy cannot collide, since account_email alone was the old key.
constexpr std::string_view v2 = R"(
CREATE TABLE execution_checkpoints_v2 (
    account_email TEXT NOT NULL,
    slot TEXT NOT NULL,
    execution_id TEXT NOT NULL,
    operation_kind TEXT NOT NULL,
    processed_ids_json TEXT NOT NULL DEFAULT '[]',
    target_count INTEGER NOT NULL,
    created_at DOUBLE NOT NULL,
    updated_at DOUBLE NOT NULL,
    PRIMARY KEY (account_email, slot)
);
INSERT INTO execution_checkpoints_v2 (account_email, slot, execution_id, operation_kind, processed_ids_json,
                                      target_count, created_at, updated_at)
    SELECT account_email, 'batch_execution', execution_id, operation_kind, processed_ids_json, target_count,
           created_at, updated_at
    FROM execution_checkpoints;
DROP TABLE execution_checkpoints;
ALTER TABLE execution_checkpoints_v2 RENAME TO execution_checkpoints;
)";

constexpr std::string_view v3 = R"(
CREATE TABLE account_sync_state (
    account_email TEXT NOT NULL PRIMARY KEY,
    history_id TEXT NOT NULL,
    updated_at DOUBLE NOT NULL
);
)";

// SQLite accepts a new NOT NULL column on an existing table only with a non-null default, hence
// the 0, which also marks all older rows as not known. The name "key" is quoted because KEY is an
// SQL keyword.
constexpr std::string_view v4 = R"(
ALTER TABLE messages ADD COLUMN list_id TEXT;
ALTER TABLE messages ADD COLUMN list_id_known BOOLEAN NOT NULL DEFAULT 0;
CREATE TABLE unsubscribe_memory (
    account_email TEXT NOT NULL,
    key_kind TEXT NOT NULL,
    "key" TEXT NOT NULL,
    newest_mail_date DOUBLE NOT NULL,
    recorded_at DOUBLE NOT NULL,
    PRIMARY KEY (account_email, key_kind, "key")
);
CREATE INDEX idx_unsubscribe_memory_account ON unsubscribe_memory (account_email);
)";

// Nullable and without a default, so messages stored earlier read a null recipient until they are
// written again.
constexpr std::string_view v5 = R"(
ALTER TABLE messages ADD COLUMN recipient TEXT;
)";

// The rows of unsubscribe_memory are discarded, not converted, and its index goes with the table.
constexpr std::string_view v6 = R"(
CREATE TABLE unsubscribed_endpoints (
    account_email TEXT NOT NULL,
    endpoint TEXT NOT NULL,
    PRIMARY KEY (account_email, endpoint)
);
CREATE INDEX idx_unsubscribed_endpoints_account ON unsubscribed_endpoints (account_email);
DROP TABLE unsubscribe_memory;
)";

// The two tables are not linked by a foreign key, so deleting the checkpoint row does not remove
// its ids; both have to be cleared by account. The index serves reading the ids of one account in
// position order.
constexpr std::string_view v7 = R"(
CREATE TABLE listing_checkpoints (
    account_email TEXT NOT NULL PRIMARY KEY,
    history_id TEXT NOT NULL,
    next_page_token TEXT
);
CREATE TABLE listing_checkpoint_ids (
    account_email TEXT NOT NULL,
    message_id TEXT NOT NULL,
    position INTEGER NOT NULL,
    PRIMARY KEY (account_email, message_id)
);
CREATE INDEX idx_listing_checkpoint_ids_position ON listing_checkpoint_ids (account_email, position);
)";

// Has no foreign key to messages, so deleting a message does not clear what is owed for it; the
// caller has to do that itself.
constexpr std::string_view v8 = R"(
CREATE TABLE owed_mail (
    account_email TEXT NOT NULL,
    message_id TEXT NOT NULL,
    recorded_at DOUBLE NOT NULL,
    PRIMARY KEY (account_email, message_id)
);
CREATE INDEX idx_owed_mail_account ON owed_mail (account_email);
)";

} // namespace

// Built once on the first call, which C++ makes thread-safe for a local static, and valid until
// the program ends. The order of the entries is the order of registration.
const std::vector<GmailStoreMigration>& gmailStoreMigrations() {
    static const std::vector<GmailStoreMigration> migrations{{"v1", v1}, {"v2", v2}, {"v3", v3}, {"v4", v4},
                                                             {"v5", v5}, {"v6", v6}, {"v7", v7}, {"v8", v8}};
    return migrations;
}

Platform::SQLite::DatabaseMigrator gmailStoreMigrator() {
    Platform::SQLite::DatabaseMigrator migrator;
    for (const auto& migration : gmailStoreMigrations()) {
        // The lambda outlives the loop, so it captures the SQL view by value. The view points to a
        // string literal with static lifetime, so no copy of the text is needed. One execute()
        // call receives all statements of the step.
        migrator.registerMigration(std::string(migration.identifier),
                                   [sql = migration.sql](Platform::SQLite::Database& db) { db.execute(sql); });
    }
    return migrator;
}

} // namespace MailboxGateway
