#pragma once

#include <MailboxGateway/Accounts/GmailAccountModel.hpp>
#include <MailboxGateway/Accounts/GmailAuthorizationProvider.hpp>
#include <MailboxGateway/Executor/GmailBatchExecutor.hpp>
#include <MailboxGateway/Executor/GmailUnsubscribeExecutor.hpp>
#include <MailboxGateway/Store/GmailMessagesStorageType.hpp>
#include <MailboxGateway/Sync/GmailMessagesProviderType.hpp>
#include <MailboxGateway/Transport/MailAccountsStoreType.hpp>

#include <memory>
#include <string>

namespace MailboxGateway {

/// Every mail service the cleanup feature uses. Each object is new and the caller's, except the accounts store
/// and the message store, which are shared; objects made for one address share one quota.
class MailboxGatewayFactoryType {
public:
    virtual ~MailboxGatewayFactoryType() = default;

    /// A new provider on every call.
    [[nodiscard]] virtual std::shared_ptr<GmailAuthorizationProviderType> makeAuthorizationProvider() = 0;
    [[nodiscard]] virtual std::shared_ptr<GmailAccountProviderType> makeAccountsProvider() = 0;
    /// The same store on every call.
    [[nodiscard]] virtual std::shared_ptr<MailAccountsStoreType> makeAccountsStore() = 0;
    /// The shared store; never null.
    [[nodiscard]] virtual std::shared_ptr<GmailMessagesStorageType> makeMessagesStorage() = 0;
    [[nodiscard]] virtual std::shared_ptr<GmailMessagesProviderType>
    makeMessagesProvider(const GmailAccountModel& account) = 0;
    [[nodiscard]] virtual std::shared_ptr<GmailBatchExecutorType>
    makeBatchExecutor(const GmailAccountModel& account) = 0;
    [[nodiscard]] virtual std::shared_ptr<GmailUnsubscribeExecutorType>
    makeUnsubscribeExecutor(const std::string& accountEmail) = 0;
};

} // namespace MailboxGateway
