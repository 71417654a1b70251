/*
 * Implements the recording fakes a test hands to the feature in place of the real mail services. A
 * call is first noted under the object's mutex, then answered from a handler or a public member
 * the test has set. The recorded lists are returned as copies, so a test can inspect them while
 * calls go on.
 */
#include <InboxSweepModule/Testing/FakeGatewayFactory.hpp>

#include <Platform/Publishers/Empty.hpp>

namespace InboxSweepModule::Testing {

FakeAuthorizationProvider::SignInPublisher
FakeAuthorizationProvider::signIn(const std::optional<std::string>& loginHint) {
    {
        std::lock_guard lock(mutex_);
        loginHints_.push_back(loginHint);
    }
    // The lock is already released here, so a handler may call `loginHints()` without deadlock and
    // will see its own call listed. The hint is recorded at the call, whether or not the publisher
    // is ever subscribed to.
    if (signInAnswer) {
        return signInAnswer(loginHint);
    }
    return Platform::Publishers::Empty<MailboxGateway::GmailAccountModel,
                                       MailboxGateway::GmailAuthorizationProviderError>();
}

FakeAuthorizationProvider::UnlinkPublisher
FakeAuthorizationProvider::unlink(const MailboxGateway::GmailAccountModel& account) {
    {
        std::lock_guard lock(mutex_);
        // The account is recorded before any answer exists, so the list shows requested unlinks,
        // including those whose answer fails.
        unlinked_.push_back(account);
    }
    if (unlinkAnswer) {
        return unlinkAnswer(account);
    }
    return Platform::Publishers::Empty<std::monostate, std::exception_ptr>();
}

std::vector<std::optional<std::string>> FakeAuthorizationProvider::loginHints() const {
    std::lock_guard lock(mutex_);
    return loginHints_;
}

std::vector<MailboxGateway::GmailAccountModel> FakeAuthorizationProvider::unlinked() const {
    std::lock_guard lock(mutex_);
    return unlinked_;
}

std::vector<std::string> ListedAccountsStore::accountEmails() {
    // The failure wins over a filled `emails` and stays set, so later calls throw as well until
    // the test clears it.
    if (failure) {
        std::rethrow_exception(failure);
    }
    return emails;
}

// Shared by the make operations, which call it before returning, so `makes()` keeps the order in
// which they took the lock.
void FakeGatewayFactory::record(std::string make) {
    std::lock_guard lock(mutex_);
    makes_.push_back(std::move(make));
}

std::vector<std::string> FakeGatewayFactory::makes() const {
    std::lock_guard lock(mutex_);
    return makes_;
}

std::shared_ptr<MailboxGateway::GmailAuthorizationProviderType> FakeGatewayFactory::makeAuthorizationProvider() {
    record("makeAuthorizationProvider");
    return authorization;
}

std::shared_ptr<MailboxGateway::GmailAccountProviderType> FakeGatewayFactory::makeAccountsProvider() {
    record("makeAccountsProvider");
    // Unlike the other makes, this builds a new object per call. The providers share one
    // `accountsStore`, so a change to its emails or failure reaches them all.
    return std::make_shared<MailboxGateway::GmailAccountProvider>(accountsStore);
}

std::shared_ptr<MailboxGateway::MailAccountsStoreType> FakeGatewayFactory::makeAccountsStore() {
    record("makeAccountsStore");
    return accountsStore;
}

std::shared_ptr<MailboxGateway::GmailMessagesStorageType> FakeGatewayFactory::makeMessagesStorage() {
    record("makeMessagesStorage");
    return messagesStorage;
}

std::shared_ptr<MailboxGateway::GmailMessagesProviderType>
FakeGatewayFactory::makeMessagesProvider(const MailboxGateway::GmailAccountModel&) {
    // The account is not recorded, and the same provider is returned whichever account is asked
    // for.
    record("makeMessagesProvider");
    return messagesProvider;
}

std::shared_ptr<MailboxGateway::GmailBatchExecutorType>
FakeGatewayFactory::makeBatchExecutor(const MailboxGateway::GmailAccountModel&) {
    record("makeBatchExecutor");
    return batchExecutor;
}

std::shared_ptr<MailboxGateway::GmailUnsubscribeExecutorType>
FakeGatewayFactory::makeUnsubscribeExecutor(const std::string&) {
    record("makeUnsubscribeExecutor");
    return unsubscribeExecutor;
}

} // namespace InboxSweepModule::Testing
