#pragma once

#include <MailboxGateway/Model/GmailCheckpointSlot.hpp>
#include <MailboxGateway/Model/GmailListingCheckpoint.hpp>
#include <MailboxGateway/Model/GmailMessageModel.hpp>
#include <MailboxGateway/Store/GmailExecutionCheckpoint.hpp>

#include <Platform/Foundation/Date.hpp>
#include <Platform/Foundation/HashCombine.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace MailboxGateway {

/// One stored message of a sender, as the unsubscribe candidate query reads it.
struct GmailUnsubscribeCandidate {
    std::string senderEmail;
    std::optional<std::string> listUnsubscribe;
    bool listUnsubscribePostOneClick = false;
    bool isSpam = false;
    bool isTrash = false;
    /// Milliseconds since 1970.
    std::optional<std::int64_t> internalDate;
    friend bool operator==(const GmailUnsubscribeCandidate&, const GmailUnsubscribeCandidate&) = default;
};

/// An unsubscribe endpoint an account has used; the endpoint is the caller's opaque text.
struct GmailUnsubscribedEndpointRecord {
    std::string accountEmail;
    std::string endpoint;
    friend bool operator==(const GmailUnsubscribedEndpointRecord&, const GmailUnsubscribedEndpointRecord&) = default;
};

/// The mail store's contract. Every operation is synchronous, may throw, is one read or one write transaction,
/// and works on one account named by its address exactly as given. Lists of ids run in chunks of at most 500; an
/// empty input returns at once without reading the clock or the database. No operation logs.
class GmailMessagesStorageType {
public:
    virtual ~GmailMessagesStorageType() = default;

    /// Stores the messages with their labels and attachments under `account`, replacing what was stored for them;
    /// `fetched_at` is the clock read once for the call.
    virtual void persist(const std::vector<GmailMessageModel>& messages, const std::string& account) = 0;
    /// Newest internal date first, then ascending id; undated last. Bodies are not stored.
    virtual std::vector<GmailMessageModel> loadMessages(const std::string& account) = 0;
    /// The stored ones of `ids`, newest internal date first (undated as 0), stable.
    virtual std::vector<GmailMessageModel> loadMessages(const std::vector<std::string>& ids,
                                                        const std::string& account) = 0;
    /// Every stored message of the senders (addresses lowercased), newest first, stable.
    virtual std::vector<GmailUnsubscribeCandidate>
    loadUnsubscribeCandidates(const std::vector<std::string>& senderEmails, const std::string& account) = 0;
    virtual std::unordered_set<std::string> storedMessageIDs(const std::string& account) = 0;
    virtual std::unordered_set<std::string> storedMessageIDs(const std::vector<std::string>& among,
                                                             const std::string& account) = 0;
    virtual std::int64_t messageCount(const std::string& account) = 0;
    virtual std::vector<std::string> messageIDsNewestFirst(const std::string& account) = 0;
    /// Ids stored strictly before `fetchedBefore`.
    virtual std::unordered_set<std::string> messageIDs(const std::string& account,
                                                       Platform::Foundation::Date fetchedBefore) = 0;
    /// Sets each stored message's labels to the distinct new ones, sorted; a message whose stored set equals the
    /// new one is not written. Answers the changed ids.
    virtual std::unordered_set<std::string>
    updateLabels(const std::unordered_map<std::string, std::vector<std::string>>& labelsByMessageID,
                 const std::string& account) = 0;
    /// Takes `labels` off one message; false, writing nothing, when none of them was there.
    virtual bool removeLabels(const std::unordered_set<std::string>& labels, const std::string& messageID,
                              const std::string& account) = 0;
    /// Stores the sync position and ends the account's listing checkpoint.
    virtual void saveHistoryID(const std::string& historyID, const std::string& account) = 0;
    virtual std::optional<std::string> loadHistoryID(const std::string& account) = 0;
    /// Records the ids as owed now (again: the 30 days restart).
    virtual void recordOwedMail(const std::vector<std::string>& ids, const std::string& account) = 0;
    /// A write: drops entries recorded more than 30 days ago, then answers the rest in no promised order.
    virtual std::vector<std::string> loadOwedMail(const std::string& account) = 0;
    virtual void clearOwedMail(const std::vector<std::string>& ids, const std::string& account) = 0;
    /// Appends the page's ids after the stored ones (an id listed again moves to its new place) and replaces the
    /// page token and history id, also for an empty page.
    virtual void appendListingPage(const std::vector<std::string>& ids, const std::optional<std::string>& nextPageToken,
                                   const std::string& historyID, const std::string& account) = 0;
    virtual std::optional<GmailListingCheckpoint> loadListingCheckpoint(const std::string& account) = 0;
    virtual void clearListingCheckpoint(const std::string& account) = 0;
    /// Removes the messages with their labels and attachments.
    virtual void removeMessages(const std::vector<std::string>& ids, const std::string& account) = 0;
    /// Clears the account's messages, sync position, owed mail and listing checkpoint; keeps its execution
    /// checkpoints and used endpoints.
    virtual void dropAll(const std::string& account) = 0;
    /// Keyed by the checkpoint's own account and `slot`, replacing the slot's checkpoint.
    virtual void saveCheckpoint(const GmailExecutionCheckpoint& checkpoint, const GmailCheckpointSlot& slot) = 0;
    virtual std::optional<GmailExecutionCheckpoint> loadCheckpoint(const std::string& account,
                                                                   const GmailCheckpointSlot& slot) = 0;
    virtual void clearCheckpoint(const std::string& account, const GmailCheckpointSlot& slot) = 0;
    virtual void clearAllCheckpoints(const std::string& account) = 0;
    /// Adds the pairs not stored yet; the records may name different accounts.
    virtual void saveUnsubscribedEndpoints(const std::vector<GmailUnsubscribedEndpointRecord>& records) = 0;
    /// Ascending by endpoint.
    virtual std::vector<GmailUnsubscribedEndpointRecord> loadUnsubscribedEndpoints(const std::string& account) = 0;
    virtual void clearUnsubscribedEndpoints(const std::string& account) = 0;
};

} // namespace MailboxGateway

template <> struct std::hash<MailboxGateway::GmailUnsubscribedEndpointRecord> {
    std::size_t operator()(const MailboxGateway::GmailUnsubscribedEndpointRecord& record) const noexcept {
        return Platform::Foundation::hashCombine(std::hash<std::string>{}(record.accountEmail),
                                                 std::hash<std::string>{}(record.endpoint));
    }
};
