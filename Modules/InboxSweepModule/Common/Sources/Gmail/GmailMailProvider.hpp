#pragma once

#include <InboxSweepModuleDomain/Contracts/MailServiceContracts.hpp>

#include <MailboxGateway/Store/GmailMessagesStorageType.hpp>
#include <MailboxGateway/Sync/GmailMessagesProviderType.hpp>

#include <Platform/LogKit/LogCategory.hpp>
#include <Platform/Publishers/AnyScheduler.hpp>
#include <Platform/Publishers/CurrentValueSubject.hpp>

#include <memory>
#include <mutex>

namespace InboxSweepModule {

/// The cleanup domain's mail provider over one account's message source and the library's shared store. Results
/// arrive on the library's threads, except the stored count, which is read on `scheduler`. Writes no log line of
/// its own. Made with `std::make_shared`: settling a result reads the cancellation flag through a weak reference.
class GmailMailProvider final : public InboxSweepModuleDomain::MailProviderType,
                                public std::enable_shared_from_this<GmailMailProvider> {
public:
    template <typename T>
    using Publisher = InboxSweepModuleDomain::MailPublisher<T, InboxSweepModuleDomain::MailProviderError>;

    /// `category`: where the inline-image warning of a mail's content goes.
    GmailMailProvider(std::shared_ptr<MailboxGateway::GmailMessagesProviderType> messagesProvider,
                      std::shared_ptr<MailboxGateway::GmailMessagesStorageType> messagesStorage,
                      Platform::Publishers::AnyScheduler scheduler,
                      Platform::LogKit::LogCategory category = Platform::LogKit::LogCategory("email.cleanup"));

    Publisher<std::int64_t> totalMailCount(const InboxSweepModuleDomain::EmailAccount& account) override;
    /// 0 when the store cannot be read.
    Publisher<std::int64_t> cachedMailCount(const InboxSweepModuleDomain::EmailAccount& account) override;
    /// True when the message source cannot tell.
    Publisher<bool> hasListingWork(const InboxSweepModuleDomain::EmailAccount& account) override;
    /// Fails `cancelled` after `cancelOngoingFetch`, even with a full result; "no_result" without one.
    Publisher<std::vector<InboxSweepModuleDomain::MailID>>
    mailList(const InboxSweepModuleDomain::EmailAccount& account) override;
    /// The stored, not trashed mails of `ids`, in the store's order; `cancelled` until the next listing once a
    /// fetch was cancelled.
    Publisher<std::vector<InboxSweepModuleDomain::Mail>>
    mailDetails(const InboxSweepModuleDomain::EmailAccount& account,
                const std::vector<InboxSweepModuleDomain::MailID>& ids) override;
    /// Trashed messages are `gone`.
    Publisher<InboxSweepModuleDomain::MailRefreshResult>
    refreshMailStates(const InboxSweepModuleDomain::EmailAccount& account,
                      const std::vector<InboxSweepModuleDomain::MailID>& ids) override;
    Publisher<InboxSweepModuleDomain::MailContent> mailContent(const InboxSweepModuleDomain::EmailAccount& account,
                                                               const InboxSweepModuleDomain::MailID& id) override;
    void cancelOngoingFetch() override;

    /// The running count of the listing in progress; a new subscriber gets the current count first.
    [[nodiscard]] Platform::Publishers::AnyPublisher<std::int64_t, Platform::Publishers::Never>
    listFetchProgress() const;
    [[nodiscard]] Platform::Publishers::AnyPublisher<std::monostate, Platform::Publishers::Never>
    listingWorkDiscovered() const;
    [[nodiscard]] MailboxGateway::GmailScanTelemetry drainScanTelemetry();

private:
    /// One value of `upstream`, unless the fetch was cancelled (`cancelled`) or there is none ("no_result").
    template <typename T> [[nodiscard]] Publisher<T> settled(const Publisher<T>& upstream) const;
    [[nodiscard]] bool isFetchCancelled() const;

    const std::shared_ptr<MailboxGateway::GmailMessagesProviderType> messagesProvider_;
    const std::shared_ptr<MailboxGateway::GmailMessagesStorageType> messagesStorage_;
    const Platform::Publishers::AnyScheduler scheduler_;
    const Platform::LogKit::LogCategory category_;
    const Platform::Publishers::CurrentValueSubject<std::int64_t, Platform::Publishers::Never>
        listFetchProgressSubject_{0};

    mutable std::mutex cancellationLock_;
    bool isFetchCancelled_ = false; // guarded by cancellationLock_
};

} // namespace InboxSweepModule
