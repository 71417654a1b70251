/*
 * Moves each row type to and from the database, and execution checkpoints to and from their row.
 * Writing hands over values by position, whereas reading looks columns up by name, so a schema
 * change has to be carried into both methods of a row type. Execution checkpoints take one more
 * step: make() flattens the id set to JSON and the dates to numbers, and checkpoint() reverses
 * this.
 */
#include <MailboxGateway/Store/GmailStoreRows.hpp>

#include <Platform/Foundation/JSONDecoder.hpp>
#include <Platform/Foundation/JSONEncoder.hpp>

#include <vector>

namespace MailboxGateway::StoreRows {

using Platform::SQLite::arguments;
using Platform::SQLite::StatementArguments;
using OptionalText = std::optional<std::string>;
using OptionalInteger = std::optional<std::int64_t>;

// No column names go along with these values, so a statement using them must list its columns in
// exactly this order, with recipient last, after fetchedAt.
StatementArguments MessageRow::databaseValues() const {
    return arguments(id, accountEmail, threadID, snippet, subject, sender, senderEmail, senderDomain, dateRaw,
                     internalDate, sizeEstimate, mimeType, labelIDsJSON, hasAttachments, attachmentCount,
                     attachmentTotalBytes, listUnsubscribe, listUnsubscribePostOneClick, isMailingList, listID,
                     listIDKnown, fetchedAt, recipient);
}

// Columns are found by name, so their order in the query is free, but a query has to supply each
// one named here. Those that may be NULL are read as optionals; the others are required.
MessageRow MessageRow::decode(const Row& row) {
    return {row.decode<std::string>("id"),
            row.decode<std::string>("account_email"),
            row.decode<std::string>("thread_id"),
            row.decode<std::string>("snippet"),
            row.decode<OptionalText>("subject"),
            row.decode<OptionalText>("sender"),
            row.decode<OptionalText>("sender_email"),
            row.decode<OptionalText>("sender_domain"),
            row.decode<OptionalText>("date_raw"),
            row.decode<OptionalInteger>("internal_date"),
            row.decode<OptionalInteger>("size_estimate"),
            row.decode<OptionalText>("mime_type"),
            row.decode<std::string>("label_ids_json"),
            row.decode<bool>("has_attachments"),
            row.decode<std::int64_t>("attachment_count"),
            row.decode<std::int64_t>("attachment_total_bytes"),
            row.decode<OptionalText>("list_unsubscribe"),
            row.decode<bool>("list_unsubscribe_post_one_click"),
            row.decode<bool>("is_mailing_list"),
            row.decode<OptionalText>("list_id"),
            row.decode<bool>("list_id_known"),
            row.decode<double>("fetched_at"),
            row.decode<OptionalText>("recipient")};
}

// The message id comes before the account here and in AttachmentRow; the listing and owed-mail
// rows put the account first. Both are texts, so a mix-up would compile.
StatementArguments LabelRow::databaseValues() const {
    return arguments(messageID, accountEmail, labelID);
}

LabelRow LabelRow::decode(const Row& row) {
    return {row.decode<std::string>("message_id"), row.decode<std::string>("account_email"),
            row.decode<std::string>("label_id")};
}

// Position is stored as a value of its own, so the order of attachments does not depend on the
// order in which rows are read.
StatementArguments AttachmentRow::databaseValues() const {
    return arguments(messageID, accountEmail, position, partID, filename, mimeType, sizeBytes, attachmentID);
}

AttachmentRow AttachmentRow::decode(const Row& row) {
    return {row.decode<std::string>("message_id"),  row.decode<std::string>("account_email"),
            row.decode<std::int64_t>("position"),   row.decode<std::string>("part_id"),
            row.decode<OptionalText>("filename"),   row.decode<OptionalText>("mime_type"),
            row.decode<std::int64_t>("size_bytes"), row.decode<OptionalText>("attachment_id")};
}

StatementArguments CheckpointRow::databaseValues() const {
    return arguments(accountEmail, slot, executionID, operationKind, processedIDsJSON, targetCount, createdAt,
                     updatedAt);
}

CheckpointRow CheckpointRow::decode(const Row& row) {
    return {row.decode<std::string>("account_email"),
            row.decode<std::string>("slot"),
            row.decode<std::string>("execution_id"),
            row.decode<std::string>("operation_kind"),
            row.decode<std::string>("processed_ids_json"),
            row.decode<std::int64_t>("target_count"),
            row.decode<double>("created_at"),
            row.decode<double>("updated_at")};
}

// The slot goes into the row but is not part of the checkpoint, so checkpoint() cannot give it
// back; whoever loads a row must already know its slot.
CheckpointRow CheckpointRow::make(const GmailExecutionCheckpoint& checkpoint, const GmailCheckpointSlot& slot) {
    // A std::set iterates in ascending order already.
    const std::vector<std::string> sorted(checkpoint.processedIDs.begin(), checkpoint.processedIDs.end());
    // Encoding the sorted ids gives equal sets equal text: b and a, inserted in either order, are
    // written as a, then b. Dates become plain numbers counted from Date's reference date, the
    // form checkpoint() passes back to Date.
    return {checkpoint.accountEmail,
            slot.rawValue(),
            checkpoint.executionID,
            checkpoint.operationKind,
            Platform::Foundation::JSONEncoder().encode(sorted),
            checkpoint.targetCount,
            checkpoint.createdAt.timeIntervalSinceReferenceDate(),
            checkpoint.updatedAt.timeIntervalSinceReferenceDate()};
}

GmailExecutionCheckpoint CheckpointRow::checkpoint() const {
    // Text that is not a JSON array of texts throws here, so a damaged row yields an error and not
    // a checkpoint with no progress.
    const auto ids = Platform::Foundation::JSONDecoder().decode<std::vector<std::string>>(processedIDsJSON);
    // The execution id leads here, while the row starts with the account. Building the set drops
    // repeats: stored ids a, b, a come back as a and b.
    return {executionID,
            accountEmail,
            operationKind,
            std::set<std::string>(ids.begin(), ids.end()),
            targetCount,
            Platform::Foundation::Date(createdAt),
            Platform::Foundation::Date(updatedAt)};
}

StatementArguments SyncStateRow::databaseValues() const {
    return arguments(accountEmail, historyID, updatedAt);
}

SyncStateRow SyncStateRow::decode(const Row& row) {
    return {row.decode<std::string>("account_email"), row.decode<std::string>("history_id"),
            row.decode<double>("updated_at")};
}

// Holds only the listing's position; the ids collected so far are separate ListingCheckpointIDRow
// records under the same account. An absent page token stays an optional on both the write and the
// read side.
StatementArguments ListingCheckpointRow::databaseValues() const {
    return arguments(accountEmail, historyID, nextPageToken);
}

ListingCheckpointRow ListingCheckpointRow::decode(const Row& row) {
    return {row.decode<std::string>("account_email"), row.decode<std::string>("history_id"),
            row.decode<OptionalText>("next_page_token")};
}

// Position carries the listing order, since the ids themselves say nothing about it.
StatementArguments ListingCheckpointIDRow::databaseValues() const {
    return arguments(accountEmail, messageID, position);
}

ListingCheckpointIDRow ListingCheckpointIDRow::decode(const Row& row) {
    return {row.decode<std::string>("account_email"), row.decode<std::string>("message_id"),
            row.decode<std::int64_t>("position")};
}

// The recorded time is what the 30-day limit on owed mail is measured from, so recording an id
// again has to write a new value here.
StatementArguments OwedMailRow::databaseValues() const {
    return arguments(accountEmail, messageID, recordedAt);
}

OwedMailRow OwedMailRow::decode(const Row& row) {
    return {row.decode<std::string>("account_email"), row.decode<std::string>("message_id"),
            row.decode<double>("recorded_at")};
}

// The pair is the whole record: with no time or counter beside it, storing the same pair twice
// would add no information.
StatementArguments UnsubscribedEndpointRow::databaseValues() const {
    return arguments(accountEmail, endpoint);
}

UnsubscribedEndpointRow UnsubscribedEndpointRow::decode(const Row& row) {
    return {row.decode<std::string>("account_email"), row.decode<std::string>("endpoint")};
}

} // namespace MailboxGateway::StoreRows
