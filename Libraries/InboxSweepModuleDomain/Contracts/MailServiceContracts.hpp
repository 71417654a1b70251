#pragma once

#include <InboxSweepModuleDomain/Cleanup/CleanupRunRecords.hpp>
#include <InboxSweepModuleDomain/Mail/EmailAccount.hpp>
#include <InboxSweepModuleDomain/Mail/Mail.hpp>
#include <InboxSweepModuleDomain/Mail/MailContent.hpp>
#include <InboxSweepModuleDomain/Mail/MailErrors.hpp>
#include <InboxSweepModuleDomain/Mail/MailID.hpp>
#include <InboxSweepModuleDomain/Mail/MailServiceResults.hpp>
#include <InboxSweepModuleDomain/Mail/Sender.hpp>
#include <InboxSweepModuleDomain/Subscriptions/UnsubscribedEndpoints.hpp>

#include <Platform/Publishers/AnyPublisher.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The four ways the feature reaches a mail service. Publishers deliver on the service's own threads; callers that
// need another queue move there themselves.
namespace InboxSweepModuleDomain {

template <typename Output, typename Failure> using MailPublisher = Platform::Publishers::AnyPublisher<Output, Failure>;

/// Reads a mailbox. Each publisher delivers one value and finishes, or fails.
class MailProviderType {
public:
    virtual ~MailProviderType() = default;

    /// The number of messages in the mailbox.
    [[nodiscard]] virtual MailPublisher<std::int64_t, MailProviderError>
    totalMailCount(const EmailAccount& account) = 0;
    /// The number of the account's messages held in the local store.
    [[nodiscard]] virtual MailPublisher<std::int64_t, MailProviderError>
    cachedMailCount(const EmailAccount& account) = 0;
    /// Whether a listing of the mailbox still has work to do.
    [[nodiscard]] virtual MailPublisher<bool, MailProviderError> hasListingWork(const EmailAccount& account) = 0;
    [[nodiscard]] virtual MailPublisher<std::vector<MailID>, MailProviderError>
    mailList(const EmailAccount& account) = 0;
    /// The requested mails that exist.
    [[nodiscard]] virtual MailPublisher<std::vector<Mail>, MailProviderError>
    mailDetails(const EmailAccount& account, const std::vector<MailID>& ids) = 0;
    [[nodiscard]] virtual MailPublisher<MailRefreshResult, MailProviderError>
    refreshMailStates(const EmailAccount& account, const std::vector<MailID>& ids) = 0;
    [[nodiscard]] virtual MailPublisher<MailContent, MailProviderError> mailContent(const EmailAccount& account,
                                                                                    const MailID& id) = 0;
    /// Stops a running listing or detail fetch, which then fails with `cancelled`. Any thread.
    virtual void cancelOngoingFetch() = 0;
};

/// Changes mails and unsubscribes. The batch actions publish cumulative progress for the call.
class MailActionPerformerType {
public:
    virtual ~MailActionPerformerType() = default;

    [[nodiscard]] virtual MailPublisher<BatchProgress, MailActionError> trash(const std::vector<MailID>& ids,
                                                                              const EmailAccount& account) = 0;
    /// Takes the mails out of the inbox.
    [[nodiscard]] virtual MailPublisher<BatchProgress, MailActionError> archive(const std::vector<MailID>& ids,
                                                                                const EmailAccount& account) = 0;
    /// Deletes the drafts for good.
    [[nodiscard]] virtual MailPublisher<BatchProgress, MailActionError> deleteDrafts(const std::vector<MailID>& ids,
                                                                                     const EmailAccount& account) = 0;
    /// The mail as stored once marked read; absent when it cannot be read back.
    [[nodiscard]] virtual MailPublisher<std::optional<Mail>, MailActionError>
    markAsRead(const MailID& id, const EmailAccount& account) = 0;
    /// One outcome naming every requested sender.
    [[nodiscard]] virtual MailPublisher<UnsubscribeOutcome, MailActionError>
    unsubscribe(const std::vector<Sender>& senders, const EmailAccount& account) = 0;
};

/// The local store's cleanup state. Plain calls that may block while the store works.
class MailStorageType {
public:
    virtual ~MailStorageType() = default;

    /// Throws when the store fails.
    virtual void dropMails(const std::vector<MailID>& ids, const EmailAccount& account) = 0;
    /// Replaces the checkpoint stored for its account; throws when the store fails.
    virtual void saveCheckpoint(const CleanupCheckpoint& checkpoint) = 0;
    /// Absent when there is none or the store cannot be read; never throws.
    [[nodiscard]] virtual std::optional<CleanupCheckpoint> loadCheckpoint(const EmailAccount& account) = 0;
    virtual void clearCheckpoint(const EmailAccount& account) = 0;
    /// Removes everything the store holds for the account: its mails, checkpoints and remembered tokens.
    virtual void dropSnapshot(const EmailAccount& account) = 0;
    /// Adds the tokens to the account's remembered set; an empty list does nothing and does not fail.
    virtual void rememberUnsubscribedEndpoints(const std::vector<std::string>& tokens, const EmailAccount& account) = 0;
    /// Empty when the store cannot be read; never throws.
    [[nodiscard]] virtual UnsubscribedEndpoints unsubscribedEndpoints(const EmailAccount& account) = 0;
};

/// The empty value of a finished unlink.
struct Unlinked {
    friend bool operator==(const Unlinked&, const Unlinked&) = default;
};

/// Signs accounts in, unlinks them and lists them.
class MailAccountsProviderType {
public:
    virtual ~MailAccountsProviderType() = default;

    /// `loginHint`: an address to suggest on the sign-in page.
    [[nodiscard]] virtual MailPublisher<EmailAccount, MailAuthError>
    signIn(const std::optional<std::string>& loginHint) = 0;
    /// Removes the account's stored authorisation.
    [[nodiscard]] virtual MailPublisher<Unlinked, MailAuthError> unlink(const EmailAccount& account) = 0;
    /// The accounts whose authorisation is stored; empty when nothing can be read.
    [[nodiscard]] virtual std::vector<EmailAccount> connectedAccounts() = 0;
};

} // namespace InboxSweepModuleDomain
