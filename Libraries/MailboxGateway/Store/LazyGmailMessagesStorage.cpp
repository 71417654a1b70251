/*
 * Forwards each storage operation to a real store that is opened when first needed. All operations
 * go through target(), which returns the opened store, tries to open it, or throws. The outcome of
 * an attempt is kept in resolved_ and didFailPermanently_, both guarded by one mutex. The mutex
 * covers the opening alone and is released before the operation runs, so calls on the opened store
 * may overlap.
 */
#include <MailboxGateway/Store/LazyGmailMessagesStorage.hpp>

#include <MailboxGateway/Model/GmailMessagesStorageError.hpp>

namespace MailboxGateway {

// Stores the callback without calling it, so construction cannot fail because of the database.
LazyGmailMessagesStorage::LazyGmailMessagesStorage(Open open, Platform::LogKit::LogCategory category)
    : open_(std::move(open)), category_(std::move(category)) {}

// Moves between three states: not opened, opened, and failed for good. The callback runs under the
// lock, so callers arriving during an open wait and then find its result instead of opening a
// second store. The callback must not call back into this object, because the mutex is not
// recursive and the thread would block itself.
std::shared_ptr<GmailMessagesStorageType> LazyGmailMessagesStorage::target() {
    std::shared_ptr<GmailMessagesStorageType> store;
    {
        std::lock_guard lock(lock_);
        // Skips the callback once either final state is reached. If the callback throws, neither
        // member has changed, the lock is released and the next call tries again.
        if (!resolved_ && !didFailPermanently_) {
            const auto outcome = open_();
            if (const auto* opened = outcome.openedValue()) {
                resolved_ = opened->storage;
            } else if (const auto* unavailable = outcome.unavailableValue()) {
                // Set once and not reset in this class, so later calls go straight to the throw
                // and the warning below is logged a single time.
                didFailPermanently_ = true;
                Platform::LogKit::logWarning(category_, [raw = std::string(unavailable->failure.rawValue())] {
                    return "📧 Gmail store: unavailable (" + raw + "), the on-disk cache could not be opened";
                });
            } else {
                // Neither member changes here, so a store that stays busy for three calls is tried
                // three times and logs three warnings.
                Platform::LogKit::logWarning(category_, [] {
                    return std::string("📧 Gmail store: transiently unavailable, the next call retries the open");
                });
            }
        }
        // Copied while the lock is held, because another thread may be setting resolved_. The copy
        // shares ownership, so the caller can use the store after the lock is gone.
        store = resolved_;
    }
    // Covers a permanent failure, now or earlier, and a transient one from this call.
    if (!store) {
        throw GmailMessagesStorageError();
    }
    return store;
}

// The temporary pointer from target() lives until the end of the statement, which keeps the store
// alive for the whole call. The same holds for the forwards below.
void LazyGmailMessagesStorage::persist(const std::vector<GmailMessageModel>& messages, const std::string& account) {
    target()->persist(messages, account);
}
std::vector<GmailMessageModel> LazyGmailMessagesStorage::loadMessages(const std::string& account) {
    return target()->loadMessages(account);
}
std::vector<GmailMessageModel> LazyGmailMessagesStorage::loadMessages(const std::vector<std::string>& ids,
                                                                      const std::string& account) {
    return target()->loadMessages(ids, account);
}
std::vector<GmailUnsubscribeCandidate>
LazyGmailMessagesStorage::loadUnsubscribeCandidates(const std::vector<std::string>& senderEmails,
                                                    const std::string& account) {
    return target()->loadUnsubscribeCandidates(senderEmails, account);
}
std::unordered_set<std::string> LazyGmailMessagesStorage::storedMessageIDs(const std::string& account) {
    return target()->storedMessageIDs(account);
}
std::unordered_set<std::string> LazyGmailMessagesStorage::storedMessageIDs(const std::vector<std::string>& among,
                                                                           const std::string& account) {
    return target()->storedMessageIDs(among, account);
}
// Throws when no store can be had instead of returning 0, so a caller can tell an empty account
// from an unavailable cache.
std::int64_t LazyGmailMessagesStorage::messageCount(const std::string& account) {
    return target()->messageCount(account);
}
std::vector<std::string> LazyGmailMessagesStorage::messageIDsNewestFirst(const std::string& account) {
    return target()->messageIDsNewestFirst(account);
}
std::unordered_set<std::string> LazyGmailMessagesStorage::messageIDs(const std::string& account,
                                                                     Platform::Foundation::Date fetchedBefore) {
    return target()->messageIDs(account, fetchedBefore);
}
std::unordered_set<std::string> LazyGmailMessagesStorage::updateLabels(
    const std::unordered_map<std::string, std::vector<std::string>>& labelsByMessageID, const std::string& account) {
    return target()->updateLabels(labelsByMessageID, account);
}
bool LazyGmailMessagesStorage::removeLabels(const std::unordered_set<std::string>& labels, const std::string& messageID,
                                            const std::string& account) {
    return target()->removeLabels(labels, messageID, account);
}
void LazyGmailMessagesStorage::saveHistoryID(const std::string& historyID, const std::string& account) {
    target()->saveHistoryID(historyID, account);
}
// An empty result comes from the opened store and means that it returned no position; an
// unavailable store throws instead.
std::optional<std::string> LazyGmailMessagesStorage::loadHistoryID(const std::string& account) {
    return target()->loadHistoryID(account);
}
void LazyGmailMessagesStorage::recordOwedMail(const std::vector<std::string>& ids, const std::string& account) {
    target()->recordOwedMail(ids, account);
}
std::vector<std::string> LazyGmailMessagesStorage::loadOwedMail(const std::string& account) {
    return target()->loadOwedMail(account);
}
void LazyGmailMessagesStorage::clearOwedMail(const std::vector<std::string>& ids, const std::string& account) {
    target()->clearOwedMail(ids, account);
}
// Every forward calls target() anew and holds no lock across calls, so a clear followed by an
// append is two separate operations to other threads.
void LazyGmailMessagesStorage::appendListingPage(const std::vector<std::string>& ids,
                                                 const std::optional<std::string>& nextPageToken,
                                                 const std::string& historyID, const std::string& account) {
    target()->appendListingPage(ids, nextPageToken, historyID, account);
}
std::optional<GmailListingCheckpoint> LazyGmailMessagesStorage::loadListingCheckpoint(const std::string& account) {
    return target()->loadListingCheckpoint(account);
}
void LazyGmailMessagesStorage::clearListingCheckpoint(const std::string& account) {
    target()->clearListingCheckpoint(account);
}
void LazyGmailMessagesStorage::removeMessages(const std::vector<std::string>& ids, const std::string& account) {
    target()->removeMessages(ids, account);
}
// Also opens the store if needed, so it throws rather than returning quietly when nothing could be
// dropped.
void LazyGmailMessagesStorage::dropAll(const std::string& account) {
    target()->dropAll(account);
}
void LazyGmailMessagesStorage::saveCheckpoint(const GmailExecutionCheckpoint& checkpoint,
                                              const GmailCheckpointSlot& slot) {
    target()->saveCheckpoint(checkpoint, slot);
}
std::optional<GmailExecutionCheckpoint> LazyGmailMessagesStorage::loadCheckpoint(const std::string& account,
                                                                                 const GmailCheckpointSlot& slot) {
    return target()->loadCheckpoint(account, slot);
}
void LazyGmailMessagesStorage::clearCheckpoint(const std::string& account, const GmailCheckpointSlot& slot) {
    target()->clearCheckpoint(account, slot);
}
void LazyGmailMessagesStorage::clearAllCheckpoints(const std::string& account) {
    target()->clearAllCheckpoints(account);
}
// Records are passed on as they are; duplicates are left to the opened store, whose error would
// reach the caller unchanged.
void LazyGmailMessagesStorage::saveUnsubscribedEndpoints(const std::vector<GmailUnsubscribedEndpointRecord>& records) {
    target()->saveUnsubscribedEndpoints(records);
}
std::vector<GmailUnsubscribedEndpointRecord>
LazyGmailMessagesStorage::loadUnsubscribedEndpoints(const std::string& account) {
    return target()->loadUnsubscribedEndpoints(account);
}
void LazyGmailMessagesStorage::clearUnsubscribedEndpoints(const std::string& account) {
    target()->clearUnsubscribedEndpoints(account);
}

} // namespace MailboxGateway
