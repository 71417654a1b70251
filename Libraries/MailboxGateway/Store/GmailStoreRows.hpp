/*
 * Carries values between C++ records and the SQLite tables of the store, one record type for each
 * table it covers. A record names its table and columns, databaseValues() supplies what is bound
 * on a write, and decode() rebuilds the record from a fetched row. Writes go through persist(),
 * which picks replace or plain insert by the record type at compile time. Every record holds the
 * account email, because accounts share the tables and the email is part of each primary key.
 * Label and attachment rows refer to a message row, so the message has to be written first when
 * foreign keys are enforced.
 */
#pragma once

// The store's row records, one per table, coded by column name. Private to the store.

#include <MailboxGateway/Model/GmailCheckpointSlot.hpp>
#include <MailboxGateway/Store/GmailExecutionCheckpoint.hpp>

#include <Platform/SQLite/Row.hpp>
#include <Platform/SQLite/TableRecord.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace MailboxGateway::StoreRows {

using Platform::SQLite::Database;
using Platform::SQLite::Row;
using Platform::SQLite::StatementArguments;

/// Every row but an endpoint replaces the stored row of its key.
template <typename R> void persist(Database& db, const R& row) {
    // SQLite resolves a conflict here by deleting the old row and inserting the new one, so
    // columns are not merged: a field left at its default overwrites the stored value. For a
    // message the delete also cascades to its labels and attachments when foreign keys are
    // enforced, so those must be written after the message, not before.
    Platform::SQLite::insertOrReplace(db, row);
}

// Keyed by id and account together, so the same message id can be stored once for each of two
// accounts. The optional fields match the nullable columns; the others match NOT NULL columns and
// need a value even when there is nothing to tell.
struct MessageRow {
    std::string id{};
    std::string accountEmail{};
    std::string threadID{};
    std::string snippet{};
    std::optional<std::string> subject{};
    std::optional<std::string> sender{};
    std::optional<std::string> senderEmail{};
    std::optional<std::string> senderDomain{};
    std::optional<std::string> dateRaw{};
    std::optional<std::int64_t> internalDate{};
    std::optional<std::int64_t> sizeEstimate{};
    std::optional<std::string> mimeType{};
    // The default is an empty JSON array rather than an empty string, so the text stays parseable
    // for a message without labels. It equals the column default in the schema.
    std::string labelIDsJSON = "[]";
    bool hasAttachments = false;
    std::int64_t attachmentCount = 0;
    std::int64_t attachmentTotalBytes = 0;
    std::optional<std::string> listUnsubscribe{};
    bool listUnsubscribePostOneClick = false;
    bool isMailingList = false;
    std::optional<std::string> listID{};
    // Tells a message known to have no list id from one whose list id was not recorded. Rows
    // stored before the two columns were added read as a null listID with this flag false, so a
    // null listID means nothing by itself.
    bool listIDKnown = false;
    double fetchedAt = 0;
    std::optional<std::string> recipient{};

    static constexpr std::string_view databaseTableName = "messages";
    // The size has to grow with the list: too many names fail to compile, but too few leave empty
    // names at the end without an error. A new column also needs a schema step and a matching
    // entry in databaseValues() and decode().
    static constexpr std::array<std::string_view, 23> databaseColumns{
        "id",
        "account_email",
        "thread_id",
        "snippet",
        "subject",
        "sender",
        "sender_email",
        "sender_domain",
        "date_raw",
        "internal_date",
        "size_estimate",
        "mime_type",
        "label_ids_json",
        "has_attachments",
        "attachment_count",
        "attachment_total_bytes",
        "list_unsubscribe",
        "list_unsubscribe_post_one_click",
        "is_mailing_list",
        "list_id",
        "list_id_known",
        "fetched_at",
        "recipient",
    };
    [[nodiscard]] StatementArguments databaseValues() const;
    static MessageRow decode(const Row& row);
    friend bool operator==(const MessageRow&, const MessageRow&) = default;
};

// One label of one message. All three columns form the key, so writing the same label again leaves
// one row.
struct LabelRow {
    std::string messageID;
    std::string accountEmail{};
    std::string labelID;

    static constexpr std::string_view databaseTableName = "labels";
    static constexpr std::array<std::string_view, 3> databaseColumns{"message_id", "account_email", "label_id"};
    [[nodiscard]] StatementArguments databaseValues() const;
    static LabelRow decode(const Row& row);
    friend bool operator==(const LabelRow&, const LabelRow&) = default;
};

struct AttachmentRow {
    std::string messageID;
    std::string accountEmail{};
    // Part of the key in place of partID, so two attachments of one message must have different
    // positions; with the same position the later write replaces the earlier one.
    std::int64_t position = 0;
    std::string partID;
    std::optional<std::string> filename{};
    std::optional<std::string> mimeType{};
    std::int64_t sizeBytes = 0;
    std::optional<std::string> attachmentID{};

    static constexpr std::string_view databaseTableName = "attachments";
    static constexpr std::array<std::string_view, 8> databaseColumns{
        "message_id", "account_email", "position", "part_id", "filename", "mime_type", "size_bytes", "attachment_id"};
    [[nodiscard]] StatementArguments databaseValues() const;
    static AttachmentRow decode(const Row& row);
    friend bool operator==(const AttachmentRow&, const AttachmentRow&) = default;
};

// An account can hold several of these, one for each slot. The slot is handed to make() separately
// and is not an argument of checkpoint(), so a reader has to know which slot it asked for.
struct CheckpointRow {
    std::string accountEmail{};
    std::string slot;
    std::string executionID;
    std::string operationKind;
    std::string processedIDsJSON = "[]";
    std::int64_t targetCount = 0;
    double createdAt = 0;
    double updatedAt = 0;

    static constexpr std::string_view databaseTableName = "execution_checkpoints";
    static constexpr std::array<std::string_view, 8> databaseColumns{
        "account_email",      "slot",         "execution_id", "operation_kind",
        "processed_ids_json", "target_count", "created_at",   "updated_at"};
    [[nodiscard]] StatementArguments databaseValues() const;
    static CheckpointRow decode(const Row& row);
    friend bool operator==(const CheckpointRow&, const CheckpointRow&) = default;

    /// The stored form: ids sorted ascending as a compact JSON array, dates as seconds since 2001.
    static CheckpointRow make(const GmailExecutionCheckpoint& checkpoint, const GmailCheckpointSlot& slot);
    /// Back to the record; a `processed_ids_json` that is not a JSON array of texts fails with the decoder's error.
    [[nodiscard]] GmailExecutionCheckpoint checkpoint() const;
};

// The account email is the whole key, so a new history id overwrites the former one and no older
// position is kept.
struct SyncStateRow {
    std::string accountEmail{};
    std::string historyID;
    double updatedAt = 0;

    static constexpr std::string_view databaseTableName = "account_sync_state";
    static constexpr std::array<std::string_view, 3> databaseColumns{"account_email", "history_id", "updated_at"};
    [[nodiscard]] StatementArguments databaseValues() const;
    static SyncStateRow decode(const Row& row);
    friend bool operator==(const SyncStateRow&, const SyncStateRow&) = default;
};

struct ListingCheckpointRow {
    std::string accountEmail{};
    std::string historyID;
    // Null means that the listing reached its last page. The ids can then be reused without
    // listing again, while a token tells where to go on.
    std::optional<std::string> nextPageToken{};

    static constexpr std::string_view databaseTableName = "listing_checkpoints";
    static constexpr std::array<std::string_view, 3> databaseColumns{"account_email", "history_id", "next_page_token"};
    [[nodiscard]] StatementArguments databaseValues() const;
    static ListingCheckpointRow decode(const Row& row);
    friend bool operator==(const ListingCheckpointRow&, const ListingCheckpointRow&) = default;
};

// The ids gathered so far for the account's listing checkpoint. The key is account and message id,
// so an id appears once even if two pages return it; position is not unique by the schema and
// serves to restore the order.
struct ListingCheckpointIDRow {
    std::string accountEmail{};
    std::string messageID;
    std::int64_t position = 0;

    static constexpr std::string_view databaseTableName = "listing_checkpoint_ids";
    static constexpr std::array<std::string_view, 3> databaseColumns{"account_email", "message_id", "position"};
    [[nodiscard]] StatementArguments databaseValues() const;
    static ListingCheckpointIDRow decode(const Row& row);
    friend bool operator==(const ListingCheckpointIDRow&, const ListingCheckpointIDRow&) = default;
};

// Keyed by account and message, so recording the same mail again through persist() keeps one row
// and takes the new recordedAt. No foreign key ties it to a message row, so mail can be owed
// before it is stored.
struct OwedMailRow {
    std::string accountEmail{};
    std::string messageID;
    double recordedAt = 0;

    static constexpr std::string_view databaseTableName = "owed_mail";
    static constexpr std::array<std::string_view, 3> databaseColumns{"account_email", "message_id", "recorded_at"};
    [[nodiscard]] StatementArguments databaseValues() const;
    static OwedMailRow decode(const Row& row);
    friend bool operator==(const OwedMailRow&, const OwedMailRow&) = default;
};

/// Keeps the default conflict handling: inserting a stored pair fails.
struct UnsubscribedEndpointRow {
    std::string accountEmail{};
    std::string endpoint;

    static constexpr std::string_view databaseTableName = "unsubscribed_endpoints";
    static constexpr std::array<std::string_view, 2> databaseColumns{"account_email", "endpoint"};
    [[nodiscard]] StatementArguments databaseValues() const;
    static UnsubscribedEndpointRow decode(const Row& row);
    friend bool operator==(const UnsubscribedEndpointRow&, const UnsubscribedEndpointRow&) = default;
};

// A full specialisation is an ordinary function, so it needs inline to be defined in a header that
// several sources include. It must stay visible before the first call with this row type, or that
// call would use the replacing template.
template <> inline void persist(Database& db, const UnsubscribedEndpointRow& row) {
    Platform::SQLite::insert(db, row);
}

} // namespace MailboxGateway::StoreRows
