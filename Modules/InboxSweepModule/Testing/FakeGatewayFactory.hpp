#pragma once

#include <MailboxGateway/MailboxGatewayFactoryType.hpp>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// A recording stand-in for the mail library's factory and the authorization provider and accounts store it hands
// out. Unset answers finish without a value; every make and call is recorded. Any thread.
namespace InboxSweepModule::Testing {

class FakeAuthorizationProvider final : public MailboxGateway::GmailAuthorizationProviderType {
public:
    using SignInPublisher = Platform::Publishers::AnyPublisher<MailboxGateway::GmailAccountModel,
                                                               MailboxGateway::GmailAuthorizationProviderError>;
    using UnlinkPublisher = Platform::Publishers::AnyPublisher<std::monostate, std::exception_ptr>;

    std::function<SignInPublisher(const std::optional<std::string>&)> signInAnswer;
    std::function<UnlinkPublisher(const MailboxGateway::GmailAccountModel&)> unlinkAnswer;

    SignInPublisher signIn(const std::optional<std::string>& loginHint) override;
    UnlinkPublisher unlink(const MailboxGateway::GmailAccountModel& account) override;

    [[nodiscard]] std::vector<std::optional<std::string>> loginHints() const;
    [[nodiscard]] std::vector<MailboxGateway::GmailAccountModel> unlinked() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::optional<std::string>> loginHints_;
    std::vector<MailboxGateway::GmailAccountModel> unlinked_;
};

/// Lists `emails` in order, or throws `failure` when set; saves and removals only edit the list.
class ListedAccountsStore final : public MailboxGateway::MailAccountsStoreType {
public:
    std::vector<std::string> emails;
    std::exception_ptr failure;

    void save(const Platform::SignIn::AuthSession&, std::string_view email) override { emails.emplace_back(email); }
    std::optional<Platform::SignIn::AuthSession> authSession(std::string_view) override { return std::nullopt; }
    void removeAuthSession(std::string_view email) override { std::erase(emails, std::string(email)); }
    std::vector<std::string> accountEmails() override;
};

class FakeGatewayFactory final : public MailboxGateway::MailboxGatewayFactoryType {
public:
    /// Handed out by `makeAuthorizationProvider`, the same one every time.
    std::shared_ptr<FakeAuthorizationProvider> authorization = std::make_shared<FakeAuthorizationProvider>();
    std::shared_ptr<ListedAccountsStore> accountsStore = std::make_shared<ListedAccountsStore>();
    /// Handed out by `makeMessagesStorage`; the make operations for one account answer null unless set.
    std::shared_ptr<MailboxGateway::GmailMessagesStorageType> messagesStorage;
    std::shared_ptr<MailboxGateway::GmailMessagesProviderType> messagesProvider;
    std::shared_ptr<MailboxGateway::GmailBatchExecutorType> batchExecutor;
    std::shared_ptr<MailboxGateway::GmailUnsubscribeExecutorType> unsubscribeExecutor;

    std::shared_ptr<MailboxGateway::GmailAuthorizationProviderType> makeAuthorizationProvider() override;
    std::shared_ptr<MailboxGateway::GmailAccountProviderType> makeAccountsProvider() override;
    std::shared_ptr<MailboxGateway::MailAccountsStoreType> makeAccountsStore() override;
    std::shared_ptr<MailboxGateway::GmailMessagesStorageType> makeMessagesStorage() override;
    std::shared_ptr<MailboxGateway::GmailMessagesProviderType>
    makeMessagesProvider(const MailboxGateway::GmailAccountModel& account) override;
    std::shared_ptr<MailboxGateway::GmailBatchExecutorType>
    makeBatchExecutor(const MailboxGateway::GmailAccountModel& account) override;
    std::shared_ptr<MailboxGateway::GmailUnsubscribeExecutorType>
    makeUnsubscribeExecutor(const std::string& accountEmail) override;

    /// The make operations called, by name, in order.
    [[nodiscard]] std::vector<std::string> makes() const;

private:
    void record(std::string make);

    mutable std::mutex mutex_;
    std::vector<std::string> makes_;
};

} // namespace InboxSweepModule::Testing
