/*
 * Runs each faked service call in the same order: the call goes into the shared log first, and
 * only then is an answer given or state touched. Publisher-returning methods take the next
 * scripted answer at the moment of the call, not at subscription, and hand it the shared
 * cancellation counter. The storage fake works on in-memory maps instead and can be told to throw
 * or to read as empty. The log and the fakes' own state sit behind separate mutexes, and the log's
 * lock is released before the other is taken.
 */
#include <InboxSweepModuleDomain/Testing/FakeMailServices.hpp>

namespace InboxSweepModuleDomain::Testing {

// Works on the copy that calls() returns, so the log's lock is not held while the names are
// gathered and later calls do not show up in the result.
std::vector<std::string> CallRecorder::requirements() const {
    std::vector<std::string> names;
    for (const auto& call : calls()) {
        names.push_back(call.requirement);
    }
    return names;
}

namespace {

// Fills the fields by position, so the order here must follow the declaration order of
// MailServiceCall. Callers with senders, a checkpoint or tokens set that field on the result
// before recording it.
MailServiceCall call(std::string requirement, const EmailAccount& account, std::vector<MailID> ids = {}) {
    return MailServiceCall{std::move(requirement), account, std::move(ids), {}, std::nullopt, {}, std::nullopt};
}

} // namespace

// The answer is used up even if nobody subscribes to the returned publisher. Recording and taking
// the answer lock separately, so with concurrent callers the log order need not match the order in
// which answers were handed out.
MailPublisher<std::int64_t, MailProviderError> FakeMailProvider::totalMailCount(const EmailAccount& account) {
    record(call("totalMailCount", account));
    return totalMailCountAnswers.next().publisher(cancellationCounter());
}

MailPublisher<std::int64_t, MailProviderError> FakeMailProvider::cachedMailCount(const EmailAccount& account) {
    record(call("cachedMailCount", account));
    return cachedMailCountAnswers.next().publisher(cancellationCounter());
}

// Takes from its own queue, so answers scripted for the two counts are not shifted by this call.
MailPublisher<bool, MailProviderError> FakeMailProvider::hasListingWork(const EmailAccount& account) {
    record(call("hasListingWork", account));
    return hasListingWorkAnswers.next().publisher(cancellationCounter());
}

MailPublisher<std::vector<MailID>, MailProviderError> FakeMailProvider::mailList(const EmailAccount& account) {
    record(call("mailList", account));
    return mailListAnswers.next().publisher(cancellationCounter());
}

// The ids are logged exactly as passed, with order and repeats kept; the scripted answer does not
// depend on them.
MailPublisher<std::vector<Mail>, MailProviderError> FakeMailProvider::mailDetails(const EmailAccount& account,
                                                                                  const std::vector<MailID>& ids) {
    record(call("mailDetails", account, ids));
    return mailDetailsAnswers.next().publisher(cancellationCounter());
}

MailPublisher<MailRefreshResult, MailProviderError>
FakeMailProvider::refreshMailStates(const EmailAccount& account, const std::vector<MailID>& ids) {
    record(call("refreshMailStates", account, ids));
    return refreshMailStatesAnswers.next().publisher(cancellationCounter());
}

MailPublisher<MailContent, MailProviderError> FakeMailProvider::mailContent(const EmailAccount& account,
                                                                            const MailID& id) {
    // The single id is logged as a one-element list, so a test reads it from the same field as the
    // ids of a batch call.
    record(call("mailContent", account, {id}));
    return mailContentAnswers.next().publisher(cancellationCounter());
}

// Leaves only a log entry. The cancellation counter stays as it is, because that one moves when a
// subscription to a never-ending answer is cancelled.
void FakeMailProvider::cancelOngoingFetch() {
    record(MailServiceCall{"cancelOngoingFetch", std::nullopt, {}, {}, std::nullopt, {}, std::nullopt});
}

MailPublisher<BatchProgress, MailActionError> FakeMailActionPerformer::trash(const std::vector<MailID>& ids,
                                                                             const EmailAccount& account) {
    record(call("trash", account, ids));
    return trashAnswers.next().publisher(cancellationCounter());
}

MailPublisher<BatchProgress, MailActionError> FakeMailActionPerformer::archive(const std::vector<MailID>& ids,
                                                                               const EmailAccount& account) {
    record(call("archive", account, ids));
    return archiveAnswers.next().publisher(cancellationCounter());
}

MailPublisher<BatchProgress, MailActionError> FakeMailActionPerformer::deleteDrafts(const std::vector<MailID>& ids,
                                                                                    const EmailAccount& account) {
    record(call("deleteDrafts", account, ids));
    return deleteDraftsAnswers.next().publisher(cancellationCounter());
}

MailPublisher<std::optional<Mail>, MailActionError> FakeMailActionPerformer::markAsRead(const MailID& id,
                                                                                        const EmailAccount& account) {
    // Logged as a one-element id list, as in mailContent.
    record(call("markAsRead", account, {id}));
    return markAsReadAnswers.next().publisher(cancellationCounter());
}

MailPublisher<UnsubscribeOutcome, MailActionError>
FakeMailActionPerformer::unsubscribe(const std::vector<Sender>& senders, const EmailAccount& account) {
    auto recorded = call("unsubscribe", account);
    // The helper has no parameter for senders, so they are set before the record moves into the
    // log.
    recorded.senders = senders;
    record(std::move(recorded));
    return unsubscribeAnswers.next().publisher(cancellationCounter());
}

// A null pointer erases the entry, so a stored pointer is never null and being present in the map
// means the requirement throws.
void FakeMailStorage::setThrowing(Requirement requirement, std::exception_ptr error) {
    std::lock_guard lock(mutex_);
    if (error) {
        throwing_[requirement] = std::move(error);
    } else {
        throwing_.erase(requirement);
    }
}

// Affects loadCheckpoint and unsubscribedEndpoints. Writes still land and the stored contents
// stay, so switching it back makes them readable again.
void FakeMailStorage::setUnreadable(bool unreadable) {
    std::lock_guard lock(mutex_);
    unreadable_ = unreadable;
}

// Reads the map for assertions without adding a log entry and without regard to the unreadable
// flag. The address must match the string from account.email() exactly, since it is the map key.
std::optional<CleanupCheckpoint> FakeMailStorage::storedCheckpoint(const std::string& email) const {
    std::lock_guard lock(mutex_);
    if (const auto found = checkpoints_.find(email); found != checkpoints_.end()) {
        return found->second;
    }
    return std::nullopt;
}

UnsubscribedEndpoints::TokenSet FakeMailStorage::storedTokens(const std::string& email) const {
    std::lock_guard lock(mutex_);
    if (const auto found = tokens_.find(email); found != tokens_.end()) {
        return found->second;
    }
    return {};
}

// Repeated ids are kept, because each successful dropMails call appends its whole list.
std::vector<MailID> FakeMailStorage::droppedMails(const std::string& email) const {
    std::lock_guard lock(mutex_);
    if (const auto found = dropped_.find(email); found != dropped_.end()) {
        return found->second;
    }
    return {};
}

// Must be called before the caller locks mutex_: this method takes the same non-recursive mutex
// itself. The error is copied under the lock and rethrown after the lock is released.
void FakeMailStorage::throwIfFailing(Requirement requirement) const {
    std::exception_ptr error;
    {
        std::lock_guard lock(mutex_);
        if (const auto found = throwing_.find(requirement); found != throwing_.end()) {
            error = found->second;
        }
    }
    if (error) {
        std::rethrow_exception(error);
    }
}

void FakeMailStorage::dropMails(const std::vector<MailID>& ids, const EmailAccount& account) {
    record(call("dropMails", account, ids));
    // Comes after the recording and before the change, so a failing call is visible in the log but
    // leaves the store as it was. The other throwing methods keep this order too.
    throwIfFailing(Requirement::dropMails);
    std::lock_guard lock(mutex_);
    auto& dropped = dropped_[account.email()];
    dropped.insert(dropped.end(), ids.begin(), ids.end());
}

void FakeMailStorage::saveCheckpoint(const CleanupCheckpoint& checkpoint) {
    auto recorded = call("saveCheckpoint", checkpoint.account());
    recorded.checkpoint = checkpoint;
    record(std::move(recorded));
    throwIfFailing(Requirement::saveCheckpoint);
    std::lock_guard lock(mutex_);
    // Replaces an earlier checkpoint of the same address, so at most one is held per account.
    checkpoints_.insert_or_assign(checkpoint.account().email(), checkpoint);
}

// Has no scripted failure: an unreadable store and an address without a checkpoint both give
// nullopt, and the caller cannot tell them apart.
std::optional<CleanupCheckpoint> FakeMailStorage::loadCheckpoint(const EmailAccount& account) {
    record(call("loadCheckpoint", account));
    std::lock_guard lock(mutex_);
    if (unreadable_) {
        return std::nullopt;
    }
    if (const auto found = checkpoints_.find(account.email()); found != checkpoints_.end()) {
        return found->second;
    }
    return std::nullopt;
}

void FakeMailStorage::clearCheckpoint(const EmailAccount& account) {
    record(call("clearCheckpoint", account));
    throwIfFailing(Requirement::clearCheckpoint);
    std::lock_guard lock(mutex_);
    checkpoints_.erase(account.email());
}

// Clears all that is held for the address: checkpoint, tokens and dropped ids. The call log, the
// scripted failures and the unreadable flag stay.
void FakeMailStorage::dropSnapshot(const EmailAccount& account) {
    record(call("dropSnapshot", account));
    throwIfFailing(Requirement::dropSnapshot);
    std::lock_guard lock(mutex_);
    checkpoints_.erase(account.email());
    tokens_.erase(account.email());
    dropped_.erase(account.email());
}

void FakeMailStorage::rememberUnsubscribedEndpoints(const std::vector<std::string>& tokens,
                                                    const EmailAccount& account) {
    auto recorded = call("rememberUnsubscribedEndpoints", account);
    recorded.tokens = tokens;
    record(std::move(recorded));
    // An empty list is logged but ends before the failure check, so it does not throw even when
    // this requirement is set to, and it creates no entry for the address.
    if (tokens.empty()) {
        return;
    }
    throwIfFailing(Requirement::rememberUnsubscribedEndpoints);
    std::lock_guard lock(mutex_);
    // Adds to the tokens already remembered for the address instead of replacing them.
    tokens_[account.email()].insert(tokens.begin(), tokens.end());
}

UnsubscribedEndpoints FakeMailStorage::unsubscribedEndpoints(const EmailAccount& account) {
    record(call("unsubscribedEndpoints", account));
    std::lock_guard lock(mutex_);
    if (unreadable_) {
        return UnsubscribedEndpoints::empty();
    }
    if (const auto found = tokens_.find(account.email()); found != tokens_.end()) {
        return UnsubscribedEndpoints(found->second);
    }
    return UnsubscribedEndpoints::empty();
}

// Replaces the whole list and is not logged, being test setup. signIn and unlink leave the list
// alone, so a test that expects a changed list after them has to set it here.
void FakeMailAccountsProvider::setConnectedAccounts(std::vector<EmailAccount> accounts) {
    std::lock_guard lock(mutex_);
    connected_ = std::move(accounts);
}

MailPublisher<EmailAccount, MailAuthError>
FakeMailAccountsProvider::signIn(const std::optional<std::string>& loginHint) {
    // There is no account yet at sign-in, so that field stays empty and the hint is what a test
    // can check.
    record(MailServiceCall{"signIn", std::nullopt, {}, {}, std::nullopt, {}, loginHint});
    return signInAnswers.next().publisher(cancellationCounter());
}

MailPublisher<Unlinked, MailAuthError> FakeMailAccountsProvider::unlink(const EmailAccount& account) {
    record(call("unlink", account));
    return unlinkAnswers.next().publisher(cancellationCounter());
}

// Logged like the other calls, so each read of the list also appears in requirements().
std::vector<EmailAccount> FakeMailAccountsProvider::connectedAccounts() {
    record(MailServiceCall{"connectedAccounts", std::nullopt, {}, {}, std::nullopt, {}, std::nullopt});
    std::lock_guard lock(mutex_);
    return connected_;
}

} // namespace InboxSweepModuleDomain::Testing
