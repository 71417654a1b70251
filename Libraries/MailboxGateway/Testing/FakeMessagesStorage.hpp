/*
 * Declares an in-memory mail store for tests, built from ordered maps of store rows that share one
 * mutex. The overrides are the side the tested code calls. `setFailure` and `calls` are the test's
 * side, arranging errors and reading back the operation log. Messages, owed mail, listing
 * positions, checkpoints and endpoints are keyed by the account plus a second string. Sync states
 * and listing checkpoints are keyed by the account alone, so there is at most one of them per
 * account.
 */
#pragma once

#include <MailboxGateway/Store/GmailMessagesStorageType.hpp>
#include <MailboxGateway/Store/GmailStoreRows.hpp>

#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

namespace MailboxGateway::Testing {

/// An in-memory mail store that keeps the contract of the real one (the same rows, orders and rules), records
/// every call, and fails any operation on request. Thread-safe.
class FakeMessagesStorage final : public GmailMessagesStorageType {
public:
    /// One per requirement, in the contract's order.
    enum class Operation {
        persist,
        loadMessages,
        // Stands for the `loadMessages` overload that takes ids. Failures are looked up by
        // operation, so overloads need separate values for a test to break one and leave the other
        // working.
        loadMessagesByID,
        loadUnsubscribeCandidates,
        storedMessageIDs,
        storedMessageIDsAmong,
        messageCount,
        messageIDsNewestFirst,
        // Stands for the `messageIDs` override with the `fetchedBefore` argument, whose own name
        // does not say what it selects by.
        messageIDsFetchedBefore,
        updateLabels,
        removeLabels,
        saveHistoryID,
        loadHistoryID,
        recordOwedMail,
        loadOwedMail,
        clearOwedMail,
        appendListingPage,
        loadListingCheckpoint,
        clearListingCheckpoint,
        removeMessages,
        dropAll,
        saveCheckpoint,
        loadCheckpoint,
        clearCheckpoint,
        clearAllCheckpoints,
        saveUnsubscribedEndpoints,
        loadUnsubscribedEndpoints,
        clearUnsubscribedEndpoints,
    };

    // The function is kept rather than one date, so a test can pass a clock that moves between
    // calls. Without an argument the real current date is used.
    explicit FakeMessagesStorage(std::function<Platform::Foundation::Date()> now = Platform::Foundation::Date::now)
        : now_(std::move(now)) {}

    /// Every later call of `operation` throws `error` (null: works again). A failing call changes nothing.
    void setFailure(Operation operation, std::exception_ptr error);
    /// The operations called so far, in order, failed ones included.
    [[nodiscard]] std::vector<Operation> calls() const;

    void persist(const std::vector<GmailMessageModel>& messages, const std::string& account) override;
    std::vector<GmailMessageModel> loadMessages(const std::string& account) override;
    std::vector<GmailMessageModel> loadMessages(const std::vector<std::string>& ids,
                                                const std::string& account) override;
    std::vector<GmailUnsubscribeCandidate> loadUnsubscribeCandidates(const std::vector<std::string>& senderEmails,
                                                                     const std::string& account) override;
    std::unordered_set<std::string> storedMessageIDs(const std::string& account) override;
    // Has its own value, `storedMessageIDsAmong`, in `Operation`, apart from the overload that
    // takes just the account.
    std::unordered_set<std::string> storedMessageIDs(const std::vector<std::string>& among,
                                                     const std::string& account) override;
    std::int64_t messageCount(const std::string& account) override;
    std::vector<std::string> messageIDsNewestFirst(const std::string& account) override;
    std::unordered_set<std::string> messageIDs(const std::string& account,
                                               Platform::Foundation::Date fetchedBefore) override;
    std::unordered_set<std::string>
    updateLabels(const std::unordered_map<std::string, std::vector<std::string>>& labelsByMessageID,
                 const std::string& account) override;
    bool removeLabels(const std::unordered_set<std::string>& labels, const std::string& messageID,
                      const std::string& account) override;
    void saveHistoryID(const std::string& historyID, const std::string& account) override;
    std::optional<std::string> loadHistoryID(const std::string& account) override;
    void recordOwedMail(const std::vector<std::string>& ids, const std::string& account) override;
    std::vector<std::string> loadOwedMail(const std::string& account) override;
    void clearOwedMail(const std::vector<std::string>& ids, const std::string& account) override;
    void appendListingPage(const std::vector<std::string>& ids, const std::optional<std::string>& nextPageToken,
                           const std::string& historyID, const std::string& account) override;
    std::optional<GmailListingCheckpoint> loadListingCheckpoint(const std::string& account) override;
    void clearListingCheckpoint(const std::string& account) override;
    void removeMessages(const std::vector<std::string>& ids, const std::string& account) override;
    void dropAll(const std::string& account) override;
    void saveCheckpoint(const GmailExecutionCheckpoint& checkpoint, const GmailCheckpointSlot& slot) override;
    std::optional<GmailExecutionCheckpoint> loadCheckpoint(const std::string& account,
                                                           const GmailCheckpointSlot& slot) override;
    void clearCheckpoint(const std::string& account, const GmailCheckpointSlot& slot) override;
    void clearAllCheckpoints(const std::string& account) override;
    void saveUnsubscribedEndpoints(const std::vector<GmailUnsubscribedEndpointRecord>& records) override;
    std::vector<GmailUnsubscribedEndpointRecord> loadUnsubscribedEndpoints(const std::string& account) override;
    void clearUnsubscribedEndpoints(const std::string& account) override;

private:
    struct StoredMessage {
        // The attachments live inside their message's entry, so erasing the entry drops them with
        // it and no orphaned rows can remain.
        StoreRows::MessageRow row;
        std::vector<StoreRows::AttachmentRow> attachments;
    };
    using Key = std::pair<std::string, std::string>; // account, id

    /// Records the call and throws its failure, under the lock.
    void enter(Operation operation);
    /// The account's messages in load order.
    [[nodiscard]] std::vector<const StoredMessage*> newestFirst(const std::string& account) const;
    // Taking a `std::set` means the labels arrive sorted and without duplicates: UNREAD, INBOX,
    // INBOX becomes INBOX, UNREAD.
    void setLabels(StoredMessage& message, const std::set<std::string>& labels);
    void clearListing(const std::string& account);

    std::function<Platform::Foundation::Date()> now_;
    // Mutable so that the const `calls()` can lock it. It is not recursive, so a method that holds
    // it must not call another method that locks it again.
    mutable std::mutex mutex_;
    std::vector<Operation> calls_;
    // Holds at most one error per operation, whatever the account or arguments of the call.
    std::map<Operation, std::exception_ptr> failures_;
    // Sorted by account and then id, which keeps one account's messages adjacent but not in date
    // order; `newestFirst` has to supply that. The pointers it returns refer to entries of this
    // map. They survive insertions but not the erasure of their entry, so use them only while the
    // lock is held.
    std::map<Key, StoredMessage> messages_;
    std::map<std::string, StoreRows::SyncStateRow> syncStates_;
    // An id recorded twice for one account still has a single entry.
    std::map<Key, double> owedMail_;
    std::map<std::string, StoreRows::ListingCheckpointRow> listings_;
    // Iterating this map goes by id text, where "m10" comes before "m2", so a listing's order has
    // to come from the stored numbers.
    std::map<Key, std::int64_t> listingPositions_;
    // Keyed by slot as well as account, so checkpoints of different slots in one account do not
    // overwrite each other.
    std::map<Key, StoreRows::CheckpointRow> checkpoints_; // account, slot
    std::set<Key> endpoints_;
};

} // namespace MailboxGateway::Testing
