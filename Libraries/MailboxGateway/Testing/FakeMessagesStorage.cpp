/*
 * Keeps the mail store's contents in memory, separated by account, so tests can run without a
 * database. Each store operation takes the mutex and then passes one entry step, which logs the
 * operation and throws a failure the test has set before anything is changed. Messages are held as
 * the rows the mapping functions produce and are turned back into models on reading. The sync
 * position, listing checkpoint, owed mail, execution checkpoints and unsubscribed endpoints live
 * beside them, and saving a sync position also discards the listing checkpoint.
 */
#include <MailboxGateway/Testing/FakeMessagesStorage.hpp>

#include <MailboxGateway/Store/GmailStoreMapping.hpp>

#include <Platform/Foundation/Unicode.hpp>

#include <algorithm>

namespace MailboxGateway::Testing {

using namespace StoreRows;

namespace {

// In seconds, like the time intervals it is subtracted from: 30 days of 86,400 seconds.
constexpr double owedMailLifetime = 2'592'000;

// Keeps the first occurrence of each value in its place: b, a, b gives b, a.
std::vector<std::string> distinctInOrder(const std::vector<std::string>& values) {
    std::vector<std::string> distinct;
    std::set<std::string> seen;
    for (const auto& value : values) {
        if (seen.insert(value).second) {
            distinct.push_back(value);
        }
    }
    return distinct;
}

// Serves maps, whose entries hold the (account, ...) key as their first member.
template <typename Key, typename Value> const std::string& accountOf(const std::pair<const Key, Value>& entry) {
    return entry.first.first;
}
// Serves sets, whose elements are the (account, ...) key itself.
const std::string& accountOf(const std::pair<std::string, std::string>& key) {
    return key.first;
}

/// Erases the entries of `account` from a map or set keyed by (account, ...).
template <typename Container> void eraseAccount(Container& container, const std::string& account) {
    // `erase` returns the following entry, so the loop must not step forward again after erasing.
    for (auto entry = container.begin(); entry != container.end();) {
        entry = accountOf(*entry) == account ? container.erase(entry) : std::next(entry);
    }
}

} // namespace

// A failure stays set and is thrown by every later call of the operation until a null pointer
// clears it.
void FakeMessagesStorage::setFailure(Operation operation, std::exception_ptr error) {
    std::lock_guard lock(mutex_);
    if (error) {
        failures_[operation] = std::move(error);
    } else {
        failures_.erase(operation);
    }
}

std::vector<FakeMessagesStorage::Operation> FakeMessagesStorage::calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

// Must run with the mutex held and before the operation touches any data. The call is logged
// before the failure is thrown, so failed calls appear in the log too.
void FakeMessagesStorage::enter(Operation operation) {
    calls_.push_back(operation);
    if (const auto failure = failures_.find(operation); failure != failures_.end()) {
        std::rethrow_exception(failure->second);
    }
}

// The pointers lead into `messages_`, so they may be used only while the caller still holds the
// mutex.
std::vector<const FakeMessagesStorage::StoredMessage*>
FakeMessagesStorage::newestFirst(const std::string& account) const {
    std::vector<const StoredMessage*> stored;
    for (const auto& [key, message] : messages_) {
        if (key.first == account) {
            stored.push_back(&message); // in ascending id order
        }
    }
    // Undated messages last, as the database orders absent values below all others.
    std::ranges::stable_sort(stored, [](const StoredMessage* a, const StoredMessage* b) {
        // Two undated messages compare as equal, and the stable sort then leaves them in id order.
        // Dates 5, none and 9 come out as 9, 5, none.
        return a->row.internalDate.has_value() && (!b->row.internalDate || *a->row.internalDate > *b->row.internalDate);
    });
    return stored;
}

void FakeMessagesStorage::persist(const std::vector<GmailMessageModel>& messages, const std::string& account) {
    // An empty call is still logged and can still fail, but it does not read the clock.
    if (messages.empty()) {
        std::lock_guard lock(mutex_);
        enter(Operation::persist);
        return;
    }
    // Read before the lock is taken, so that `now_` does not run under the mutex. All messages of
    // one call share this fetch time.
    const double fetchedAt = now_().timeIntervalSinceReferenceDate();
    std::lock_guard lock(mutex_);
    enter(Operation::persist);
    // All rows are built before the first one is inserted, so a message whose mapping throws fails
    // the call with the store unchanged.
    std::vector<std::pair<Key, StoredMessage>> rows;
    for (const auto& message : messages) {
        rows.push_back(
            {{account, message.id()}, {messageRow(message, account, fetchedAt), attachmentRows(message, account)}});
    }
    for (auto& [key, stored] : rows) {
        // Replaces a stored message as a whole, with its attachments and fetch time. If one call
        // holds the same id twice, the later message wins.
        messages_.insert_or_assign(key, std::move(stored));
    }
}

std::vector<GmailMessageModel> FakeMessagesStorage::loadMessages(const std::string& account) {
    std::lock_guard lock(mutex_);
    enter(Operation::loadMessages);
    std::vector<GmailMessageModel> loaded;
    for (const auto* message : newestFirst(account)) {
        loaded.push_back(messageModel(message->row, message->attachments));
    }
    return loaded;
}

std::vector<GmailMessageModel> FakeMessagesStorage::loadMessages(const std::vector<std::string>& ids,
                                                                 const std::string& account) {
    std::lock_guard lock(mutex_);
    enter(Operation::loadMessagesByID);
    std::vector<const StoredMessage*> found;
    // Ids that are not stored are skipped, and an id given twice is returned twice.
    for (const auto& id : ids) {
        if (const auto entry = messages_.find({account, id}); entry != messages_.end()) {
            found.push_back(&entry->second);
        }
    }
    // An undated message counts as date 0 here. Messages with equal dates keep the order in which
    // their ids were given.
    std::ranges::stable_sort(found, std::greater<>(),
                             [](const StoredMessage* m) { return m->row.internalDate.value_or(0); });
    std::vector<GmailMessageModel> loaded;
    for (const auto* message : found) {
        loaded.push_back(messageModel(message->row, message->attachments));
    }
    return loaded;
}

std::vector<GmailUnsubscribeCandidate>
FakeMessagesStorage::loadUnsubscribeCandidates(const std::vector<std::string>& senderEmails,
                                               const std::string& account) {
    std::lock_guard lock(mutex_);
    enter(Operation::loadUnsubscribeCandidates);
    std::set<std::string> addresses;
    for (const auto& address : senderEmails) {
        // Only the requested addresses are lowercased. The stored ones are compared as they are,
        // so a row matches only if it holds the lowercase form.
        addresses.insert(Platform::Foundation::Unicode::lowercased(address));
    }
    std::vector<GmailUnsubscribeCandidate> candidates;
    for (const auto& [key, message] : messages_) {
        const auto& row = message.row;
        if (key.first != account || !row.senderEmail || !addresses.contains(*row.senderEmail)) {
            continue;
        }
        const auto labels = decodeLabels(row.labelIDsJSON);
        const auto has = [&](std::string_view label) { return std::ranges::find(labels, label) != labels.end(); };
        // Adds one candidate per matching message, not per sender, so a sender with three stored
        // mails yields three entries.
        candidates.push_back({*row.senderEmail, row.listUnsubscribe, row.listUnsubscribePostOneClick, has("SPAM"),
                              has("TRASH"), row.internalDate});
    }
    std::ranges::stable_sort(candidates, std::greater<>(),
                             [](const GmailUnsubscribeCandidate& c) { return c.internalDate.value_or(0); });
    return candidates;
}

std::unordered_set<std::string> FakeMessagesStorage::storedMessageIDs(const std::string& account) {
    std::lock_guard lock(mutex_);
    enter(Operation::storedMessageIDs);
    std::unordered_set<std::string> ids;
    for (const auto& [key, message] : messages_) {
        if (key.first == account) {
            ids.insert(key.second);
        }
    }
    return ids;
}

// Answers with the given ids that are stored; unknown ids are left out and repeated ones appear
// once.
std::unordered_set<std::string> FakeMessagesStorage::storedMessageIDs(const std::vector<std::string>& among,
                                                                      const std::string& account) {
    std::lock_guard lock(mutex_);
    enter(Operation::storedMessageIDsAmong);
    std::unordered_set<std::string> ids;
    for (const auto& id : among) {
        if (messages_.contains({account, id})) {
            ids.insert(id);
        }
    }
    return ids;
}

std::int64_t FakeMessagesStorage::messageCount(const std::string& account) {
    std::lock_guard lock(mutex_);
    enter(Operation::messageCount);
    return static_cast<std::int64_t>(
        std::ranges::count_if(messages_, [&](const auto& e) { return e.first.first == account; }));
}

std::vector<std::string> FakeMessagesStorage::messageIDsNewestFirst(const std::string& account) {
    std::lock_guard lock(mutex_);
    enter(Operation::messageIDsNewestFirst);
    std::vector<std::string> ids;
    for (const auto* message : newestFirst(account)) {
        ids.push_back(message->row.id);
    }
    return ids;
}

std::unordered_set<std::string> FakeMessagesStorage::messageIDs(const std::string& account,
                                                                Platform::Foundation::Date fetchedBefore) {
    std::lock_guard lock(mutex_);
    enter(Operation::messageIDsFetchedBefore);
    std::unordered_set<std::string> ids;
    for (const auto& [key, message] : messages_) {
        // The comparison is strict, so a message fetched exactly at the given time is not
        // included. A refresh that passes the start of its run thus leaves out rows written from
        // that moment on.
        if (key.first == account && message.row.fetchedAt < fetchedBefore.timeIntervalSinceReferenceDate()) {
            ids.insert(key.second);
        }
    }
    return ids;
}

// The set makes the stored labels distinct and sorted, whatever order the caller had them in.
void FakeMessagesStorage::setLabels(StoredMessage& message, const std::set<std::string>& labels) {
    message.row.labelIDsJSON = labelsJSON({labels.begin(), labels.end()});
}

// Replaces the whole label list of each given message and returns the ids whose labels differ
// afterwards. Ids that are not stored are skipped and do not appear in the result.
std::unordered_set<std::string>
FakeMessagesStorage::updateLabels(const std::unordered_map<std::string, std::vector<std::string>>& labelsByMessageID,
                                  const std::string& account) {
    std::lock_guard lock(mutex_);
    enter(Operation::updateLabels);
    // Decoded first, so that a malformed row fails the call before anything changes.
    std::vector<std::pair<StoredMessage*, std::set<std::string>>> changes;
    std::unordered_set<std::string> changed;
    for (const auto& [id, newLabels] : labelsByMessageID) {
        const auto entry = messages_.find({account, id});
        if (entry == messages_.end()) {
            continue;
        }
        const auto stored = decodeLabels(entry->second.row.labelIDsJSON);
        const std::set<std::string> wanted(newLabels.begin(), newLabels.end());
        // Compared as sets, so order and repeats do not count as a change: stored INBOX, UNREAD
        // against wanted UNREAD, INBOX leaves the row alone.
        if (std::set<std::string>(stored.begin(), stored.end()) != wanted) {
            // The pointer stays valid until the second loop, because nothing is inserted or erased
            // in between and the mutex is held throughout.
            changes.emplace_back(&entry->second, wanted);
            changed.insert(id);
        }
    }
    for (const auto& [message, labels] : changes) {
        setLabels(*message, labels);
    }
    return changed;
}

// Returns true only if a label was really taken away. An unknown message or an empty set of labels
// gives false without a change.
bool FakeMessagesStorage::removeLabels(const std::unordered_set<std::string>& labels, const std::string& messageID,
                                       const std::string& account) {
    std::lock_guard lock(mutex_);
    enter(Operation::removeLabels);
    const auto entry = messages_.find({account, messageID});
    if (labels.empty() || entry == messages_.end()) {
        return false;
    }
    const auto stored = decodeLabels(entry->second.row.labelIDsJSON);
    std::set<std::string> remaining;
    for (const auto& label : stored) {
        if (!labels.contains(label)) {
            remaining.insert(label);
        }
    }
    // The stored labels are counted without repeats, as `remaining` is a set as well. From INBOX
    // and UNREAD, removing UNREAD leaves 1 of 2 and goes on to write; removing SPAM leaves 2 of 2
    // and returns false.
    if (remaining.size() == std::set<std::string>(stored.begin(), stored.end()).size()) {
        return false;
    }
    setLabels(entry->second, remaining);
    return true;
}

// Takes no lock and logs nothing; the callers already hold the mutex. The checkpoint row and the
// id positions are kept apart, so both must be erased together, or old positions would turn up in
// the next listing.
void FakeMessagesStorage::clearListing(const std::string& account) {
    listings_.erase(account);
    eraseAccount(listingPositions_, account);
}

void FakeMessagesStorage::saveHistoryID(const std::string& historyID, const std::string& account) {
    const double updatedAt = now_().timeIntervalSinceReferenceDate();
    std::lock_guard lock(mutex_);
    enter(Operation::saveHistoryID);
    syncStates_.insert_or_assign(account, SyncStateRow{account, historyID, updatedAt});
    // A saved position ends the listing, so its checkpoint must not be left for a later listing to
    // resume from.
    clearListing(account);
}

std::optional<std::string> FakeMessagesStorage::loadHistoryID(const std::string& account) {
    std::lock_guard lock(mutex_);
    enter(Operation::loadHistoryID);
    const auto entry = syncStates_.find(account);
    // Absent only if no position is saved; a saved empty string comes back as an empty string, so
    // callers have to test for both.
    return entry == syncStates_.end() ? std::nullopt : std::optional<std::string>(entry->second.historyID);
}

void FakeMessagesStorage::recordOwedMail(const std::vector<std::string>& ids, const std::string& account) {
    if (ids.empty()) {
        std::lock_guard lock(mutex_);
        enter(Operation::recordOwedMail);
        return;
    }
    const double recordedAt = now_().timeIntervalSinceReferenceDate();
    std::lock_guard lock(mutex_);
    enter(Operation::recordOwedMail);
    for (const auto& id : distinctInOrder(ids)) {
        // Recording an id again renews its time, so its lifetime starts over.
        owedMail_.insert_or_assign({account, id}, recordedAt);
    }
}

std::vector<std::string> FakeMessagesStorage::loadOwedMail(const std::string& account) {
    // Entries recorded before this moment have expired; one recorded exactly at it is still
    // returned.
    const double cutoff = now_().timeIntervalSinceReferenceDate() - owedMailLifetime;
    std::lock_guard lock(mutex_);
    enter(Operation::loadOwedMail);
    std::vector<std::string> owed;
    for (auto entry = owedMail_.begin(); entry != owedMail_.end();) {
        // Reading also removes the account's expired entries for good. Entries of other accounts
        // are passed over, even if they are as old.
        if (entry->first.first == account && entry->second < cutoff) {
            entry = owedMail_.erase(entry);
            continue;
        }
        if (entry->first.first == account) {
            owed.push_back(entry->first.second);
        }
        ++entry;
    }
    return owed;
}

// Ids that are not owed are ignored.
void FakeMessagesStorage::clearOwedMail(const std::vector<std::string>& ids, const std::string& account) {
    std::lock_guard lock(mutex_);
    enter(Operation::clearOwedMail);
    for (const auto& id : ids) {
        owedMail_.erase({account, id});
    }
}

// Adds a page of ids behind those already listed and moves the checkpoint on to the next page
// token. A page without ids still updates the token.
void FakeMessagesStorage::appendListingPage(const std::vector<std::string>& ids,
                                            const std::optional<std::string>& nextPageToken,
                                            const std::string& historyID, const std::string& account) {
    std::lock_guard lock(mutex_);
    enter(Operation::appendListingPage);
    std::optional<std::int64_t> highest;
    for (const auto& [key, position] : listingPositions_) {
        if (key.first == account) {
            highest = std::max(highest.value_or(position), position);
        }
    }
    // Positions go on from the highest one in use: after a page a, b at 0 and 1, the next page
    // starts at 2. An account with no listed ids starts at 0.
    std::int64_t position = highest ? *highest + 1 : 0;
    for (const auto& id : ids) {
        // An id listed again moves to its new position instead of appearing twice: a page b, c
        // after a, b puts b at 2 and c at 3, and the order stays a, b, c.
        listingPositions_.insert_or_assign({account, id}, position++);
    }
    listings_.insert_or_assign(account, ListingCheckpointRow{account, historyID, nextPageToken});
}

// Absent if no page was appended since the last clearing. Otherwise it holds the latest history id
// and token together with the ids of all pages so far.
std::optional<GmailListingCheckpoint> FakeMessagesStorage::loadListingCheckpoint(const std::string& account) {
    std::lock_guard lock(mutex_);
    enter(Operation::loadListingCheckpoint);
    const auto listing = listings_.find(account);
    if (listing == listings_.end()) {
        return std::nullopt;
    }
    std::vector<std::pair<std::int64_t, std::string>> positioned;
    for (const auto& [key, position] : listingPositions_) {
        if (key.first == account) {
            positioned.emplace_back(position, key.second);
        }
    }
    // The entries were visited in key order, so sorting by position is what restores the order of
    // listing.
    std::ranges::sort(positioned);
    GmailListingCheckpoint checkpoint{listing->second.historyID, listing->second.nextPageToken, {}};
    for (auto& [position, id] : positioned) {
        checkpoint.ids.push_back(std::move(id));
    }
    return checkpoint;
}

void FakeMessagesStorage::clearListingCheckpoint(const std::string& account) {
    std::lock_guard lock(mutex_);
    enter(Operation::clearListingCheckpoint);
    clearListing(account);
}

// Erases the messages alone; owed entries and listing positions of the same ids stay.
void FakeMessagesStorage::removeMessages(const std::vector<std::string>& ids, const std::string& account) {
    std::lock_guard lock(mutex_);
    enter(Operation::removeMessages);
    for (const auto& id : ids) {
        messages_.erase({account, id});
    }
}

// Execution checkpoints and unsubscribed endpoints are not touched; each has its own clearing
// call.
void FakeMessagesStorage::dropAll(const std::string& account) {
    std::lock_guard lock(mutex_);
    enter(Operation::dropAll);
    eraseAccount(messages_, account);
    syncStates_.erase(account);
    eraseAccount(owedMail_, account);
    clearListing(account);
}

void FakeMessagesStorage::saveCheckpoint(const GmailExecutionCheckpoint& checkpoint, const GmailCheckpointSlot& slot) {
    // The row is made before the lock and the entry step, so if making it throws, the call is not
    // logged and the earlier checkpoint stays.
    const auto row = CheckpointRow::make(checkpoint, slot);
    std::lock_guard lock(mutex_);
    enter(Operation::saveCheckpoint);
    // An account has one checkpoint per slot, and saving replaces it.
    checkpoints_.insert_or_assign({row.accountEmail, row.slot}, row);
}

std::optional<GmailExecutionCheckpoint> FakeMessagesStorage::loadCheckpoint(const std::string& account,
                                                                            const GmailCheckpointSlot& slot) {
    std::lock_guard lock(mutex_);
    enter(Operation::loadCheckpoint);
    const auto entry = checkpoints_.find({account, slot.rawValue()});
    // The checkpoint is rebuilt from its row on each load, so callers get a value of their own.
    return entry == checkpoints_.end() ? std::nullopt
                                       : std::optional<GmailExecutionCheckpoint>(entry->second.checkpoint());
}

void FakeMessagesStorage::clearCheckpoint(const std::string& account, const GmailCheckpointSlot& slot) {
    std::lock_guard lock(mutex_);
    enter(Operation::clearCheckpoint);
    checkpoints_.erase({account, slot.rawValue()});
}

void FakeMessagesStorage::clearAllCheckpoints(const std::string& account) {
    std::lock_guard lock(mutex_);
    enter(Operation::clearAllCheckpoints);
    eraseAccount(checkpoints_, account);
}

void FakeMessagesStorage::saveUnsubscribedEndpoints(const std::vector<GmailUnsubscribedEndpointRecord>& records) {
    std::lock_guard lock(mutex_);
    enter(Operation::saveUnsubscribedEndpoints);
    for (const auto& record : records) {
        // Each record names its own account, so one call may cover several. Saving a known
        // endpoint again changes nothing.
        endpoints_.insert({record.accountEmail, record.endpoint});
    }
}

std::vector<GmailUnsubscribedEndpointRecord>
FakeMessagesStorage::loadUnsubscribedEndpoints(const std::string& account) {
    std::lock_guard lock(mutex_);
    enter(Operation::loadUnsubscribedEndpoints);
    std::vector<GmailUnsubscribedEndpointRecord> records;
    for (const auto& [owner, endpoint] : endpoints_) {
        if (owner == account) {
            records.push_back({owner, endpoint});
        }
    }
    return records;
}

void FakeMessagesStorage::clearUnsubscribedEndpoints(const std::string& account) {
    std::lock_guard lock(mutex_);
    enter(Operation::clearUnsubscribedEndpoints);
    eraseAccount(endpoints_, account);
}

} // namespace MailboxGateway::Testing
