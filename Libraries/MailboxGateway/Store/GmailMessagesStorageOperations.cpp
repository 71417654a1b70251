// The store's operations: each one read or one write transaction, every value a bound argument.
#include <MailboxGateway/Store/GmailMessagesStorage.hpp>

#include <MailboxGateway/Store/GmailStoreMapping.hpp>

#include <Platform/Foundation/Unicode.hpp>

#include <algorithm>
#include <set>
#include <span>

namespace MailboxGateway {

namespace {

using namespace StoreRows;
using Platform::SQLite::Database;
using Platform::SQLite::DatabaseValue;
using Platform::SQLite::StatementArguments;

// In seconds, like the reference-date values it is subtracted from: 30 × 86,400.
constexpr double owedMailLifetime = 2'592'000; // 30 days
// Left open after "IN (": the caller appends the marks for its chunk and the closing parenthesis.
constexpr std::string_view candidateQuery = "SELECT sender_email, list_unsubscribe, list_unsubscribe_post_one_click, "
                                            "label_ids_json, internal_date\n"
                                            "FROM messages\n"
                                            "WHERE account_email = ? AND sender_email IN (";
// Binds labels, id, account in that order, unlike the chunked queries, where the account comes
// first.
constexpr std::string_view labelUpdate = "UPDATE messages SET label_ids_json = ? WHERE id = ? AND account_email = ?";
// SQLite 3.15 has no upsert clause; OR IGNORE keeps a stored pair the same way under the table's primary key.
constexpr std::string_view endpointInsert = "INSERT OR IGNORE INTO unsubscribed_endpoints (account_email, endpoint) "
                                            "VALUES (?, ?)";

/// "?, ?, ?" for `count` arguments.
std::string marks(std::size_t count) {
    // The text takes 3 × count − 2 characters, so the reserve is enough: three marks give "?, ?,
    // ?", 7 characters in a reserve of 9. A count of zero gives an empty string.
    std::string text;
    text.reserve(count * 3);
    for (std::size_t i = 0; i < count; ++i) {
        text += i ? ", ?" : "?";
    }
    return text;
}

/// Runs `body(chunk)` over consecutive chunks of at most 500.
template <typename T, typename Body> void forEachChunk(const std::vector<T>& items, Body&& body) {
    // 1,200 items run as 500, 500 and 200, which keeps the number of bound arguments per statement
    // limited. An empty vector never calls the body. The span points into items, so the body must
    // not keep it after returning.
    for (std::size_t start = 0; start < items.size(); start += chunkSize) {
        body(std::span<const T>(items.data() + start, std::min(chunkSize, items.size() - start)));
    }
}

/// The account then the chunk's texts.
StatementArguments accountAnd(const std::string& account, std::span<const std::string> chunk) {
    // The order matters because arguments bind by position: the statements using this put
    // "account_email = ?" before their IN list. A chunk of 500 therefore binds 501 values.
    StatementArguments values;
    values.reserve(chunk.size() + 1);
    values.emplace_back(account);
    for (const auto& text : chunk) {
        values.emplace_back(text);
    }
    return values;
}

std::unordered_map<std::string, std::vector<AttachmentRow>> groupedByMessage(std::vector<AttachmentRow> rows) {
    std::unordered_map<std::string, std::vector<AttachmentRow>> grouped;
    for (auto& row : rows) {
        // The row is moved into the group of its own message. Rows keep their incoming order
        // within a group, so the queries' ORDER BY position survives the grouping.
        grouped[row.messageID].push_back(std::move(row));
    }
    return grouped;
}

std::vector<GmailMessageModel> models(const std::vector<MessageRow>& rows, std::vector<AttachmentRow> attachments) {
    const auto grouped = groupedByMessage(std::move(attachments));
    // A shared empty list for messages without attachments, so the conditional below can yield a
    // reference instead of copying a vector.
    static const std::vector<AttachmentRow> none;
    std::vector<GmailMessageModel> messages;
    messages.reserve(rows.size());
    // The result follows the order of rows, so callers must sort the rows before calling.
    // Attachments whose message is not among the rows are left out.
    for (const auto& row : rows) {
        const auto found = grouped.find(row.id);
        messages.push_back(messageModel(row, found == grouped.end() ? none : found->second));
    }
    return messages;
}

// Reads the first selected column whatever its name is, so the wanted column must come first in
// the statement. The order is the statement's own; without an ORDER BY it is unspecified.
std::vector<std::string> texts(Database& db, std::string_view sql, const StatementArguments& arguments) {
    std::vector<std::string> values;
    for (const auto& row : db.fetchAll(sql, arguments)) {
        values.push_back(row.decode<std::string>(row.columnName(0)));
    }
    return values;
}

// No value means the account has no such message. A message that exists without labels gives an
// empty list instead, and callers rely on the difference.
std::optional<std::vector<std::string>> storedLabels(Database& db, const std::string& id, const std::string& account) {
    const auto row = db.fetchOne("SELECT label_ids_json FROM messages WHERE account_email = ? AND id = ?",
                                 {DatabaseValue(account), DatabaseValue(id)});
    if (!row) {
        return std::nullopt;
    }
    return decodeLabels(row->decode<std::string>("label_ids_json"));
}

/// The message's labels become `labels` (distinct, sorted) in its row and in `labels`.
void writeLabels(Database& db, const std::set<std::string>& labels, const std::string& id, const std::string& account) {
    // Labels are stored twice, as JSON in the message row and as rows in the labels table. Call
    // this inside a write transaction so that both copies change together.
    db.execute(labelUpdate,
               {DatabaseValue(labelsJSON({labels.begin(), labels.end()})), DatabaseValue(id), DatabaseValue(account)});
    // The old rows go first; otherwise labels missing from the new set would stay in the table
    // while the JSON no longer lists them.
    db.execute("DELETE FROM labels WHERE message_id = ? AND account_email = ?",
               {DatabaseValue(id), DatabaseValue(account)});
    for (const auto& label : labels) {
        persist(db, LabelRow{id, account, label});
    }
}

// Clears both halves of the listing checkpoint, its ids and its header row. It opens no
// transaction itself, so a caller can join it with other changes, as saveHistoryID and dropAll do.
void deleteListingCheckpoint(Database& db, const std::string& account) {
    db.execute("DELETE FROM listing_checkpoint_ids WHERE account_email = ?", {DatabaseValue(account)});
    db.execute("DELETE FROM listing_checkpoints WHERE account_email = ?", {DatabaseValue(account)});
}

// Keeps the first occurrence of a value: b, a, b becomes b, a.
std::vector<std::string> distinctInOrder(const std::vector<std::string>& values) {
    std::vector<std::string> distinct;
    std::unordered_set<std::string> seen;
    for (const auto& value : values) {
        if (seen.insert(value).second) {
            distinct.push_back(value);
        }
    }
    return distinct;
}

} // namespace

void GmailMessagesStorage::persist(const std::vector<GmailMessageModel>& messages, const std::string& account) {
    if (messages.empty()) {
        return;
    }
    // The clock is read once, so the whole batch shares one fetch time, which messageIDs later
    // compares with its limit.
    const double fetchedAt = now_().timeIntervalSinceReferenceDate();
    writeDatabase([&](Database& db) {
        for (const auto& message : messages) {
            // The StoreRows qualifier is needed because the member function persist hides the free
            // functions of that name inside this class.
            StoreRows::persist(db, messageRow(message, account, fetchedAt));
            const StatementArguments key{DatabaseValue(message.id()), DatabaseValue(account)};
            // Labels and attachments are replaced, not merged. Saving a message again drops those
            // it no longer has, and if an id occurs twice in the batch, the later message's labels
            // and attachments remain.
            db.execute("DELETE FROM labels WHERE message_id = ? AND account_email = ?", key);
            db.execute("DELETE FROM attachments WHERE message_id = ? AND account_email = ?", key);
            // The set collapses repeated labels, so a label listed twice gives one row.
            for (const auto& label : std::set<std::string>(message.labelIds().begin(), message.labelIds().end())) {
                StoreRows::persist(db, LabelRow{message.id(), account, label});
            }
            for (const auto& attachment : attachmentRows(message, account)) {
                StoreRows::persist(db, attachment);
            }
        }
    });
}

std::vector<GmailMessageModel> GmailMessagesStorage::loadMessages(const std::string& account) {
    return readDatabase([&](Database& db) {
        const StatementArguments arguments{DatabaseValue(account)};
        // SQLite sorts NULL below other values, so in descending order messages without a date
        // come last. The id settles equal dates and makes the order repeatable.
        const auto rows = db.fetchAll<MessageRow>(
            "SELECT * FROM messages WHERE account_email = ? ORDER BY internal_date DESC, id ASC", arguments);
        // Read in the same transaction as the messages, so a write cannot slip between the two
        // queries and leave them out of step.
        auto attachments = db.fetchAll<AttachmentRow>(
            "SELECT * FROM attachments WHERE account_email = ? ORDER BY message_id, position", arguments);
        return models(rows, std::move(attachments));
    });
}

std::vector<GmailMessageModel> GmailMessagesStorage::loadMessages(const std::vector<std::string>& ids,
                                                                  const std::string& account) {
    if (ids.empty()) {
        return {};
    }
    return readDatabase([&](Database& db) {
        std::vector<MessageRow> rows;
        std::vector<AttachmentRow> attachments;
        forEachChunk(ids, [&](std::span<const std::string> chunk) {
            const auto arguments = accountAnd(account, chunk);
            // The same marks and arguments serve both queries of the chunk, since each one takes
            // the account and then the ids.
            const std::string in = marks(chunk.size());
            auto found = db.fetchAll<MessageRow>(
                "SELECT * FROM messages WHERE account_email = ? AND id IN (" + in + ")", arguments);
            std::move(found.begin(), found.end(), std::back_inserter(rows));
            auto parts = db.fetchAll<AttachmentRow>("SELECT * FROM attachments WHERE account_email = ? AND "
                                                    "message_id IN (" +
                                                        in + ") ORDER BY message_id, position",
                                                    arguments);
            std::move(parts.begin(), parts.end(), std::back_inserter(attachments));
        });
        // The chunks arrive separately, so ordering has to happen after the last one. A missing
        // date counts as 0: dates 300, none, 500 come out as 500, 300, none. Equal dates keep the
        // order in which they were fetched; unlike the whole-account load, the id does not decide.
        std::ranges::stable_sort(rows, std::greater<>(),
                                 [](const MessageRow& row) { return row.internalDate.value_or(0); });
        return models(rows, std::move(attachments));
    });
}

std::vector<GmailUnsubscribeCandidate>
GmailMessagesStorage::loadUnsubscribeCandidates(const std::vector<std::string>& senderEmails,
                                                const std::string& account) {
    std::vector<std::string> lowered;
    lowered.reserve(senderEmails.size());
    for (const auto& address : senderEmails) {
        // Addresses are lowercased before they are compared with sender_email, so the caller's
        // spelling does not matter.
        lowered.push_back(Platform::Foundation::Unicode::lowercased(address));
    }
    // Duplicates are removed after lowercasing, because two spellings may become equal only then.
    // An address left in twice could land in two chunks and return its messages twice.
    const auto addresses = distinctInOrder(lowered);
    if (addresses.empty()) {
        return {};
    }
    return readDatabase([&](Database& db) {
        std::vector<GmailUnsubscribeCandidate> candidates;
        forEachChunk(addresses, [&](std::span<const std::string> chunk) {
            const std::string sql = std::string(candidateQuery) + marks(chunk.size()) + ")";
            // Gives one candidate per matching message, not per sender, so a sender with three
            // messages yields three candidates.
            for (const auto& row : db.fetchAll(sql, accountAnd(account, chunk))) {
                const auto sender = row.decode<std::optional<std::string>>("sender_email");
                if (!sender) {
                    continue;
                }
                const auto json = row.decode<std::optional<std::string>>("label_ids_json");
                // A message without stored label JSON counts as having no labels, so both the spam
                // and the trash flag are false.
                const auto labels = json ? decodeLabels(*json) : std::vector<std::string>();
                const auto has = [&](std::string_view label) {
                    return std::ranges::find(labels, label) != labels.end();
                };
                candidates.push_back({*sender, row.decode<std::optional<std::string>>("list_unsubscribe"),
                                      row.decode<bool>("list_unsubscribe_post_one_click"), has("SPAM"), has("TRASH"),
                                      row.decode<std::optional<std::int64_t>>("internal_date")});
            }
        });
        // Newest first across the chunks, with a missing date counted as 0, as in loadMessages by
        // ids.
        std::ranges::stable_sort(candidates, std::greater<>(),
                                 [](const GmailUnsubscribeCandidate& c) { return c.internalDate.value_or(0); });
        return candidates;
    });
}

std::unordered_set<std::string> GmailMessagesStorage::storedMessageIDs(const std::string& account) {
    return readDatabase([&](Database& db) {
        const auto ids = texts(db, "SELECT id FROM messages WHERE account_email = ?", {DatabaseValue(account)});
        return std::unordered_set<std::string>(ids.begin(), ids.end());
    });
}

// Answers which of the given ids are stored for the account. Ids that are not stored are simply
// absent from the result, and the set absorbs repeats.
std::unordered_set<std::string> GmailMessagesStorage::storedMessageIDs(const std::vector<std::string>& among,
                                                                       const std::string& account) {
    if (among.empty()) {
        return {};
    }
    return readDatabase([&](Database& db) {
        std::unordered_set<std::string> stored;
        forEachChunk(among, [&](std::span<const std::string> chunk) {
            for (auto& id :
                 texts(db, "SELECT id FROM messages WHERE account_email = ? AND id IN (" + marks(chunk.size()) + ")",
                       accountAnd(account, chunk))) {
                stored.insert(std::move(id));
            }
        });
        return stored;
    });
}

std::int64_t GmailMessagesStorage::messageCount(const std::string& account) {
    return readDatabase([&](Database& db) {
        // An aggregate without GROUP BY returns a row even when nothing matches, so the result is
        // dereferenced directly; an account without messages gives 0.
        return db.fetchOne("SELECT COUNT(*) AS count FROM messages WHERE account_email = ?", {DatabaseValue(account)})
            ->decode<std::int64_t>("count");
    });
}

std::vector<std::string> GmailMessagesStorage::messageIDsNewestFirst(const std::string& account) {
    return readDatabase([&](Database& db) {
        // The same ordering as loadMessages for the whole account, so the positions in both lists
        // agree for unchanged data.
        return texts(db, "SELECT id FROM messages WHERE account_email = ? ORDER BY internal_date DESC, id ASC",
                     {DatabaseValue(account)});
    });
}

std::unordered_set<std::string> GmailMessagesStorage::messageIDs(const std::string& account,
                                                                 Platform::Foundation::Date fetchedBefore) {
    return readDatabase([&](Database& db) {
        // The limit is exclusive: with fetchedBefore at 1,000, a message fetched at 999 is
        // returned and one fetched at 1,000 is not. Label changes made through writeLabels do not
        // set fetched_at, so they do not make a message look newer.
        const auto ids = texts(db, "SELECT id FROM messages WHERE account_email = ? AND fetched_at < ?",
                               {DatabaseValue(account), DatabaseValue(fetchedBefore.timeIntervalSinceReferenceDate())});
        return std::unordered_set<std::string>(ids.begin(), ids.end());
    });
}

std::unordered_set<std::string>
GmailMessagesStorage::updateLabels(const std::unordered_map<std::string, std::vector<std::string>>& labelsByMessageID,
                                   const std::string& account) {
    if (labelsByMessageID.empty()) {
        return {};
    }
    return writeDatabase([&](Database& db) {
        std::unordered_set<std::string> changed;
        for (const auto& [id, newLabels] : labelsByMessageID) {
            const auto stored = storedLabels(db, id, account);
            // An id that is not stored is skipped: label updates do not create messages, and the
            // id is missing from the result.
            if (!stored) {
                continue;
            }
            const std::set<std::string> wanted(newLabels.begin(), newLabels.end());
            // Compared as sets, so order and repeats do not count as a change. Stored INBOX,
            // UNREAD against new UNREAD, INBOX, INBOX writes nothing. An empty new list does
            // differ from stored labels and clears them.
            if (std::set<std::string>(stored->begin(), stored->end()) == wanted) {
                continue;
            }
            writeLabels(db, wanted, id, account);
            // The caller gets back just the ids whose labels were rewritten.
            changed.insert(id);
        }
        return changed;
    });
}

bool GmailMessagesStorage::removeLabels(const std::unordered_set<std::string>& labels, const std::string& messageID,
                                        const std::string& account) {
    if (labels.empty()) {
        return false;
    }
    return writeDatabase([&](Database& db) {
        const auto stored = storedLabels(db, messageID, account);
        if (!stored) {
            return false;
        }
        const std::set<std::string> before(stored->begin(), stored->end());
        std::set<std::string> remaining;
        // The source set is sorted, so the end position is the right insertion hint throughout.
        std::ranges::copy_if(before, std::inserter(remaining, remaining.end()),
                             [&](const std::string& label) { return !labels.contains(label); });
        // The remainder is a subset of the former labels, so equal sizes mean nothing was removed.
        // With INBOX and UNREAD stored, removing UNREAD leaves 1 of 2 and writes; removing SPAM
        // leaves 2 of 2 and returns false.
        if (remaining.size() == before.size()) {
            return false;
        }
        writeLabels(db, remaining, messageID, account);
        return true;
    });
}

void GmailMessagesStorage::saveHistoryID(const std::string& historyID, const std::string& account) {
    const double updatedAt = now_().timeIntervalSinceReferenceDate();
    writeDatabase([&](Database& db) {
        StoreRows::persist(db, SyncStateRow{account, historyID, updatedAt});
        // Saving a history id ends the listing in progress. Sharing one transaction means a
        // failure cannot leave the new id beside the old checkpoint, or lose the checkpoint
        // without saving the id.
        deleteListingCheckpoint(db, account);
    });
}

std::optional<std::string> GmailMessagesStorage::loadHistoryID(const std::string& account) {
    return readDatabase([&](Database& db) -> std::optional<std::string> {
        const auto row =
            db.fetchOne("SELECT history_id FROM account_sync_state WHERE account_email = ?", {DatabaseValue(account)});
        return row ? std::optional<std::string>(row->decode<std::string>("history_id")) : std::nullopt;
    });
}

void GmailMessagesStorage::recordOwedMail(const std::vector<std::string>& ids, const std::string& account) {
    if (ids.empty()) {
        return;
    }
    const double recordedAt = now_().timeIntervalSinceReferenceDate();
    writeDatabase([&](Database& db) {
        // Repeats are dropped first, so an id is written once per call, and the whole call shares
        // one recording time.
        for (const auto& id : distinctInOrder(ids)) {
            StoreRows::persist(db, OwedMailRow{account, id, recordedAt});
        }
    });
}

std::vector<std::string> GmailMessagesStorage::loadOwedMail(const std::string& account) {
    const double cutoff = now_().timeIntervalSinceReferenceDate() - owedMailLifetime;
    // A load that needs a write transaction, because it deletes this account's expired entries
    // before reading.
    return writeDatabase([&](Database& db) {
        // Strictly older entries go: with the clock at 10,000,000 the cutoff is 7,408,000, and an
        // entry recorded exactly then is still returned.
        db.execute("DELETE FROM owed_mail WHERE account_email = ? AND recorded_at < ?",
                   {DatabaseValue(account), DatabaseValue(cutoff)});
        return texts(db, "SELECT message_id FROM owed_mail WHERE account_email = ?", {DatabaseValue(account)});
    });
}

void GmailMessagesStorage::clearOwedMail(const std::vector<std::string>& ids, const std::string& account) {
    if (ids.empty()) {
        return;
    }
    writeDatabase([&](Database& db) {
        // The chunks share the surrounding transaction, so a failure in a later one also undoes
        // the earlier deletions.
        forEachChunk(ids, [&](std::span<const std::string> chunk) {
            db.execute("DELETE FROM owed_mail WHERE account_email = ? AND message_id IN (" + marks(chunk.size()) + ")",
                       accountAnd(account, chunk));
        });
    });
}

void GmailMessagesStorage::appendListingPage(const std::vector<std::string>& ids,
                                             const std::optional<std::string>& nextPageToken,
                                             const std::string& historyID, const std::string& account) {
    writeDatabase([&](Database& db) {
        // MAX over no rows still returns one row, holding NULL, hence the optional value. Reading
        // it in the transaction that inserts keeps the numbering continuous with the stored pages.
        const auto highest =
            db.fetchOne("SELECT MAX(position) AS highest FROM listing_checkpoint_ids WHERE account_email = ?",
                        {DatabaseValue(account)})
                ->decode<std::optional<std::int64_t>>("highest");
        // The first page starts at 0. If positions 0 to 99 are stored, the next page starts at
        // 100, which lets loadListingCheckpoint return the ids in listing order.
        std::int64_t position = highest ? *highest + 1 : 0;
        for (const auto& id : ids) {
            StoreRows::persist(db, ListingCheckpointIDRow{account, id, position++});
        }
        // Written even when the page has no ids, so the new page token and history id are still
        // recorded.
        StoreRows::persist(db, ListingCheckpointRow{account, historyID, nextPageToken});
    });
}

std::optional<GmailListingCheckpoint> GmailMessagesStorage::loadListingCheckpoint(const std::string& account) {
    return readDatabase([&](Database& db) -> std::optional<GmailListingCheckpoint> {
        const StatementArguments arguments{DatabaseValue(account)};
        const auto row =
            db.fetchOne<ListingCheckpointRow>("SELECT * FROM listing_checkpoints WHERE account_email = ?", arguments);
        // The header row decides whether a checkpoint exists; without it, the ids are not looked
        // at.
        if (!row) {
            return std::nullopt;
        }
        // The token may be empty of a value while the checkpoint itself exists, so callers must
        // tell the two cases apart. The ids are read in the same transaction as the header and so
        // match it.
        return GmailListingCheckpoint{
            row->historyID, row->nextPageToken,
            texts(db, "SELECT message_id FROM listing_checkpoint_ids WHERE account_email = ? ORDER BY position ASC",
                  arguments)};
    });
}

void GmailMessagesStorage::clearListingCheckpoint(const std::string& account) {
    writeDatabase([&](Database& db) { deleteListingCheckpoint(db, account); });
}

void GmailMessagesStorage::removeMessages(const std::vector<std::string>& ids, const std::string& account) {
    if (ids.empty()) {
        return;
    }
    writeDatabase([&](Database& db) {
        forEachChunk(ids, [&](std::span<const std::string> chunk) {
            db.execute("DELETE FROM messages WHERE account_email = ? AND id IN (" + marks(chunk.size()) + ")",
                       accountAnd(account, chunk));
        });
    });
}

// Clears messages, sync state, owed mail and the listing checkpoint in one transaction. Its
// statements do not name the execution checkpoints or the unsubscribed endpoints; those have
// clearing methods of their own.
void GmailMessagesStorage::dropAll(const std::string& account) {
    writeDatabase([&](Database& db) {
        const StatementArguments arguments{DatabaseValue(account)};
        db.execute("DELETE FROM messages WHERE account_email = ?", arguments);
        db.execute("DELETE FROM account_sync_state WHERE account_email = ?", arguments);
        db.execute("DELETE FROM owed_mail WHERE account_email = ?", arguments);
        deleteListingCheckpoint(db, account);
    });
}

void GmailMessagesStorage::saveCheckpoint(const GmailExecutionCheckpoint& checkpoint, const GmailCheckpointSlot& slot) {
    // The row is built before the transaction starts, so a failure while converting the checkpoint
    // does not touch the database. The store's clock is not used here; the times come with the
    // checkpoint.
    const auto row = CheckpointRow::make(checkpoint, slot);
    writeDatabase([&](Database& db) { StoreRows::persist(db, row); });
}

std::optional<GmailExecutionCheckpoint> GmailMessagesStorage::loadCheckpoint(const std::string& account,
                                                                             const GmailCheckpointSlot& slot) {
    return readDatabase([&](Database& db) -> std::optional<GmailExecutionCheckpoint> {
        // Account and slot together select the row, so runs in different slots of one account do
        // not see each other's progress.
        const auto row =
            db.fetchOne<CheckpointRow>("SELECT * FROM execution_checkpoints WHERE account_email = ? AND slot = ?",
                                       {DatabaseValue(account), DatabaseValue(slot.rawValue())});
        return row ? std::optional<GmailExecutionCheckpoint>(row->checkpoint()) : std::nullopt;
    });
}

void GmailMessagesStorage::clearCheckpoint(const std::string& account, const GmailCheckpointSlot& slot) {
    writeDatabase([&](Database& db) {
        db.execute("DELETE FROM execution_checkpoints WHERE account_email = ? AND slot = ?",
                   {DatabaseValue(account), DatabaseValue(slot.rawValue())});
    });
}

void GmailMessagesStorage::clearAllCheckpoints(const std::string& account) {
    writeDatabase([&](Database& db) {
        db.execute("DELETE FROM execution_checkpoints WHERE account_email = ?", {DatabaseValue(account)});
    });
}

void GmailMessagesStorage::saveUnsubscribedEndpoints(const std::vector<GmailUnsubscribedEndpointRecord>& records) {
    if (records.empty()) {
        return;
    }
    writeDatabase([&](Database& db) {
        for (const auto& record : records) {
            // The account comes from the record, not from a parameter, so one call may cover
            // several accounts. Saving a known pair again changes nothing.
            db.execute(endpointInsert, {DatabaseValue(record.accountEmail), DatabaseValue(record.endpoint)});
        }
    });
}

std::vector<GmailUnsubscribedEndpointRecord>
GmailMessagesStorage::loadUnsubscribedEndpoints(const std::string& account) {
    return readDatabase([&](Database& db) {
        std::vector<GmailUnsubscribedEndpointRecord> records;
        // Sorted by endpoint, so the result does not depend on the order in which the records were
        // saved.
        for (const auto& row : db.fetchAll<UnsubscribedEndpointRow>(
                 "SELECT * FROM unsubscribed_endpoints WHERE account_email = ? ORDER BY endpoint ASC",
                 {DatabaseValue(account)})) {
            records.push_back({row.accountEmail, row.endpoint});
        }
        return records;
    });
}

void GmailMessagesStorage::clearUnsubscribedEndpoints(const std::string& account) {
    writeDatabase([&](Database& db) {
        db.execute("DELETE FROM unsubscribed_endpoints WHERE account_email = ?", {DatabaseValue(account)});
    });
}

} // namespace MailboxGateway
