/*
 * Lets a test stand in for the mail services by combining each service interface with one call
 * log. A test first fills the public answer queues or the storage state, then runs the code under
 * test against the interface, and afterwards reads the log, the cancellation count or the stored
 * state. Publisher methods draw from one answer queue each, while storage methods and the account
 * list reply directly from memory. The log has its own mutex in the base class, apart from the
 * ones guarding the fakes' state.
 */
#pragma once

#include <InboxSweepModuleDomain/Contracts/MailServiceContracts.hpp>
#include <InboxSweepModuleDomain/Testing/ScriptedAnswer.hpp>

#include <atomic>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// Recording fakes of the four mail-service protocols: scripted answers per requirement, every call recorded with
// its arguments in order, and the cancellations of never-ending answers counted. Safe to call from any thread.
namespace InboxSweepModuleDomain::Testing {

/// One recorded call; the fields a requirement does not take stay empty.
struct MailServiceCall {
    // The method's name as a literal, such as "mailList". The fields are filled by position in the
    // implementation, so reordering them or inserting one means changing those places too.
    std::string requirement;
    // Empty for cancelOngoingFetch, signIn and connectedAccounts, which take no account.
    std::optional<EmailAccount> account;
    std::vector<MailID> ids;
    std::vector<Sender> senders;
    std::optional<CleanupCheckpoint> checkpoint;
    std::vector<std::string> tokens;
    std::optional<std::string> loginHint;
};

/// What the fakes share: the call log and the cancellation counter.
class CallRecorder {
public:
    // Returns a copy made under the lock, so a test can walk through it while other threads go on
    // recording.
    [[nodiscard]] std::vector<MailServiceCall> calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    /// The requirement names in call order.
    [[nodiscard]] std::vector<std::string> requirements() const;
    // Reads the atomic without the mutex, since cancellations are counted outside record().
    [[nodiscard]] int cancellations() const { return *cancellations_; }

protected:
    // Each fake calls this before it answers or fails, which is why a throwing call is still found
    // in the log.
    void record(MailServiceCall call) {
        std::lock_guard lock(mutex_);
        calls_.push_back(std::move(call));
    }
    // Handed out as a shared pointer because the cancel handler of a never-ending answer keeps a
    // copy and may run after the fake is gone.
    [[nodiscard]] const std::shared_ptr<std::atomic<int>>& cancellationCounter() const { return cancellations_; }

private:
    // Mutable so that the const calls() can lock it. It is private, so the derived fakes cannot
    // hold it together with their own mutex.
    mutable std::mutex mutex_;
    std::vector<MailServiceCall> calls_;
    std::shared_ptr<std::atomic<int>> cancellations_ = std::make_shared<std::atomic<int>>(0);
};

// An unscripted method finishes without a value: totalMailCount then delivers no count at all, not
// a count of 0. Tests that need a number must enqueue one or set a fallback.
class FakeMailProvider final : public MailProviderType, public CallRecorder {
public:
    ScriptedAnswers<std::int64_t, MailProviderError> totalMailCountAnswers;
    ScriptedAnswers<std::int64_t, MailProviderError> cachedMailCountAnswers;
    ScriptedAnswers<bool, MailProviderError> hasListingWorkAnswers;
    ScriptedAnswers<std::vector<MailID>, MailProviderError> mailListAnswers;
    ScriptedAnswers<std::vector<Mail>, MailProviderError> mailDetailsAnswers;
    ScriptedAnswers<MailRefreshResult, MailProviderError> refreshMailStatesAnswers;
    ScriptedAnswers<MailContent, MailProviderError> mailContentAnswers;

    MailPublisher<std::int64_t, MailProviderError> totalMailCount(const EmailAccount& account) override;
    MailPublisher<std::int64_t, MailProviderError> cachedMailCount(const EmailAccount& account) override;
    MailPublisher<bool, MailProviderError> hasListingWork(const EmailAccount& account) override;
    MailPublisher<std::vector<MailID>, MailProviderError> mailList(const EmailAccount& account) override;
    MailPublisher<std::vector<Mail>, MailProviderError> mailDetails(const EmailAccount& account,
                                                                    const std::vector<MailID>& ids) override;
    MailPublisher<MailRefreshResult, MailProviderError> refreshMailStates(const EmailAccount& account,
                                                                          const std::vector<MailID>& ids) override;
    MailPublisher<MailContent, MailProviderError> mailContent(const EmailAccount& account, const MailID& id) override;
    // Returns nothing, so it has no answer queue; a test checks it through the log.
    void cancelOngoingFetch() override;
};

// The methods here take the ids or senders before the account, the reverse of FakeMailProvider.
class FakeMailActionPerformer final : public MailActionPerformerType, public CallRecorder {
public:
    ScriptedAnswers<BatchProgress, MailActionError> trashAnswers;
    ScriptedAnswers<BatchProgress, MailActionError> archiveAnswers;
    ScriptedAnswers<BatchProgress, MailActionError> deleteDraftsAnswers;
    // An answer may carry an empty optional, which is a delivered value and differs from finishing
    // without one.
    ScriptedAnswers<std::optional<Mail>, MailActionError> markAsReadAnswers;
    ScriptedAnswers<UnsubscribeOutcome, MailActionError> unsubscribeAnswers;

    MailPublisher<BatchProgress, MailActionError> trash(const std::vector<MailID>& ids,
                                                        const EmailAccount& account) override;
    MailPublisher<BatchProgress, MailActionError> archive(const std::vector<MailID>& ids,
                                                          const EmailAccount& account) override;
    MailPublisher<BatchProgress, MailActionError> deleteDrafts(const std::vector<MailID>& ids,
                                                               const EmailAccount& account) override;
    MailPublisher<std::optional<Mail>, MailActionError> markAsRead(const MailID& id,
                                                                   const EmailAccount& account) override;
    MailPublisher<UnsubscribeOutcome, MailActionError> unsubscribe(const std::vector<Sender>& senders,
                                                                   const EmailAccount& account) override;
};

/// An in-memory store of checkpoints and remembered tokens per account address.
class FakeMailStorage final : public MailStorageType, public CallRecorder {
public:
    // Covers the methods that return nothing. The two reads have no entry because they report
    // trouble as an empty result, through setUnreadable.
    enum class Requirement { dropMails, saveCheckpoint, clearCheckpoint, dropSnapshot, rememberUnsubscribedEndpoints };

    /// Every later call of `requirement` throws `error` (none: stops throwing).
    void setThrowing(Requirement requirement, std::exception_ptr error);
    /// The reads answer nothing, as an unreadable store does.
    void setUnreadable(bool unreadable);

    // These accessors are for assertions: they bypass the log and the unreadable flag, so they
    // show what was really written.
    [[nodiscard]] std::optional<CleanupCheckpoint> storedCheckpoint(const std::string& email) const;
    [[nodiscard]] UnsubscribedEndpoints::TokenSet storedTokens(const std::string& email) const;
    /// The ids dropped per address, in call order.
    [[nodiscard]] std::vector<MailID> droppedMails(const std::string& email) const;

    void dropMails(const std::vector<MailID>& ids, const EmailAccount& account) override;
    void saveCheckpoint(const CleanupCheckpoint& checkpoint) override;
    std::optional<CleanupCheckpoint> loadCheckpoint(const EmailAccount& account) override;
    void clearCheckpoint(const EmailAccount& account) override;
    void dropSnapshot(const EmailAccount& account) override;
    void rememberUnsubscribedEndpoints(const std::vector<std::string>& tokens, const EmailAccount& account) override;
    UnsubscribedEndpoints unsubscribedEndpoints(const EmailAccount& account) override;

private:
    // Takes mutex_ itself, so the caller must not hold it.
    void throwIfFailing(Requirement requirement) const;

    // Guards the members below. It is a different mutex from the one in CallRecorder, which guards
    // the log.
    mutable std::mutex mutex_;
    // A missing key means the requirement works normally; null pointers are not stored.
    std::map<Requirement, std::exception_ptr> throwing_;
    bool unreadable_ = false;
    // Keyed, like the two maps below, by account.email() alone, so two accounts with one address
    // but different connection dates share an entry.
    std::map<std::string, CleanupCheckpoint> checkpoints_;
    std::map<std::string, UnsubscribedEndpoints::TokenSet> tokens_;
    std::map<std::string, std::vector<MailID>> dropped_;
};

// The connected list and the scripted answers are independent: a successful signIn answer adds no
// account to the list, and unlink removes none.
class FakeMailAccountsProvider final : public MailAccountsProviderType, public CallRecorder {
public:
    ScriptedAnswers<EmailAccount, MailAuthError> signInAnswers;
    ScriptedAnswers<Unlinked, MailAuthError> unlinkAnswers;

    void setConnectedAccounts(std::vector<EmailAccount> accounts);

    MailPublisher<EmailAccount, MailAuthError> signIn(const std::optional<std::string>& loginHint) override;
    MailPublisher<Unlinked, MailAuthError> unlink(const EmailAccount& account) override;
    std::vector<EmailAccount> connectedAccounts() override;

private:
    mutable std::mutex mutex_;
    std::vector<EmailAccount> connected_;
};

} // namespace InboxSweepModuleDomain::Testing
