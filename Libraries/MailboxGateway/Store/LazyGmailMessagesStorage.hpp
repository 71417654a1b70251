#pragma once

#include <MailboxGateway/Store/GmailStorageOpenOutcome.hpp>

#include <Platform/LogKit/LogCategory.hpp>

#include <functional>
#include <memory>
#include <mutex>

namespace MailboxGateway {

/// A store that opens the real one on first use. An `opened` outcome is kept for good, an `unavailable` one
/// closes it for good, a `transientlyUnavailable` one is retried by the next call. While no store is available
/// every operation throws `GmailMessagesStorageError`; an error of the opened store passes through unchanged.
/// Any thread: opening is serialised, operations on the opened store are not.
class LazyGmailMessagesStorage final : public GmailMessagesStorageType {
public:
    using Open = std::function<GmailStorageOpenOutcome()>;

    /// Opens nothing yet.
    explicit LazyGmailMessagesStorage(
        Open open, Platform::LogKit::LogCategory category = Platform::LogKit::LogCategory("gmail.store"));

    void persist(const std::vector<GmailMessageModel>& messages, const std::string& account) override;
    std::vector<GmailMessageModel> loadMessages(const std::string& account) override;
    std::vector<GmailMessageModel> loadMessages(const std::vector<std::string>& ids,
                                                const std::string& account) override;
    std::vector<GmailUnsubscribeCandidate> loadUnsubscribeCandidates(const std::vector<std::string>& senderEmails,
                                                                     const std::string& account) override;
    std::unordered_set<std::string> storedMessageIDs(const std::string& account) override;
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
    /// The opened store, opening it when it may; throws `GmailMessagesStorageError` when there is none.
    [[nodiscard]] std::shared_ptr<GmailMessagesStorageType> target();

    const Open open_;
    const Platform::LogKit::LogCategory category_;
    std::mutex lock_;
    std::shared_ptr<GmailMessagesStorageType> resolved_; // guarded by lock_
    bool didFailPermanently_ = false;                    // guarded by lock_
};

} // namespace MailboxGateway
