#pragma once

#include <InboxSweepModuleDomain/Contracts/MailServiceContracts.hpp>

#include <MailboxGateway/Executor/GmailBatchExecutor.hpp>
#include <MailboxGateway/Executor/GmailUnsubscribeExecutor.hpp>
#include <MailboxGateway/Store/GmailMessagesStorageType.hpp>
#include <MailboxGateway/Sync/GmailMessagesProviderType.hpp>

#include <Platform/LogKit/LogCategory.hpp>

#include <memory>
#include <string>

namespace InboxSweepModule {

/// The cleanup domain's action performer for one account: batch writes go to the batch executor in one call per
/// batch (it chunks and checkpoints), unsubscribing to the unsubscribe executor with the one-click endpoints the
/// store holds. A request for another account fails "account_mismatch" and sends nothing. Holds no mutable state.
class GmailMailActionPerformer final : public InboxSweepModuleDomain::MailActionPerformerType {
public:
    template <typename T>
    using Publisher = InboxSweepModuleDomain::MailPublisher<T, InboxSweepModuleDomain::MailActionError>;

    GmailMailActionPerformer(std::string accountEmail,
                             std::shared_ptr<MailboxGateway::GmailBatchExecutorType> batchExecutor,
                             std::shared_ptr<MailboxGateway::GmailUnsubscribeExecutorType> unsubscribeExecutor,
                             std::shared_ptr<MailboxGateway::GmailMessagesStorageType> messagesStorage,
                             std::shared_ptr<MailboxGateway::GmailMessagesProviderType> messagesProvider,
                             Platform::LogKit::LogCategory category = Platform::LogKit::LogCategory("email.cleanup"));

    Publisher<InboxSweepModuleDomain::BatchProgress>
    trash(const std::vector<InboxSweepModuleDomain::MailID>& ids,
          const InboxSweepModuleDomain::EmailAccount& account) override;
    /// Removes "INBOX", adds nothing.
    Publisher<InboxSweepModuleDomain::BatchProgress>
    archive(const std::vector<InboxSweepModuleDomain::MailID>& ids,
            const InboxSweepModuleDomain::EmailAccount& account) override;
    Publisher<InboxSweepModuleDomain::BatchProgress>
    deleteDrafts(const std::vector<InboxSweepModuleDomain::MailID>& ids,
                 const InboxSweepModuleDomain::EmailAccount& account) override;
    /// No mail when the read-back fails (logged) or finds nothing; the mark itself still succeeded.
    Publisher<std::optional<InboxSweepModuleDomain::Mail>>
    markAsRead(const InboxSweepModuleDomain::MailID& id, const InboxSweepModuleDomain::EmailAccount& account) override;
    /// The endpoints are read from the store when the answer is subscribed, on the subscribing thread.
    Publisher<InboxSweepModuleDomain::UnsubscribeOutcome>
    unsubscribe(const std::vector<InboxSweepModuleDomain::Sender>& senders,
                const InboxSweepModuleDomain::EmailAccount& account) override;

private:
    [[nodiscard]] bool isOwnAccount(const InboxSweepModuleDomain::EmailAccount& account) const;
    [[nodiscard]] Publisher<InboxSweepModuleDomain::BatchProgress>
    execute(MailboxGateway::GmailWriteOperation operation, const std::vector<InboxSweepModuleDomain::MailID>& ids,
            const InboxSweepModuleDomain::EmailAccount& account);

    const std::string accountEmail_;
    const std::shared_ptr<MailboxGateway::GmailBatchExecutorType> batchExecutor_;
    const std::shared_ptr<MailboxGateway::GmailUnsubscribeExecutorType> unsubscribeExecutor_;
    const std::shared_ptr<MailboxGateway::GmailMessagesStorageType> messagesStorage_;
    const std::shared_ptr<MailboxGateway::GmailMessagesProviderType> messagesProvider_;
    const Platform::LogKit::LogCategory category_;
};

} // namespace InboxSweepModule
