/*
 * Answers the cleanup domain's questions about one mailbox by letting the messages provider fetch
 * and then, for details and refreshed states, reading the resulting mails from the store. Listings
 * and details go through `settled`, which turns a cancelled or empty run into an error. The flag
 * behind this is raised by `cancelOngoingFetch` and lowered only by `mailList`, so a new listing
 * must be started before details can succeed again. Counts of a running listing are published
 * through a subject shared by successive listings.
 */
#include <InboxSweepModule/Common/Sources/Gmail/GmailMailProvider.hpp>

#include <InboxSweepModule/Common/Sources/Gmail/GmailMailTranslation.hpp>

#include <Platform/Publishers/Deferred.hpp>
#include <Platform/Publishers/Fail.hpp>
#include <Platform/Publishers/Just.hpp>

namespace InboxSweepModule {

using InboxSweepModuleDomain::EmailAccount;
using InboxSweepModuleDomain::Mail;
using InboxSweepModuleDomain::MailID;
using InboxSweepModuleDomain::MailProviderError;
using Platform::Publishers::Fail;
using Platform::Publishers::Just;

namespace {

MailProviderError providerError(const std::exception_ptr& error) {
    return mailFailure(error).providerError();
}

std::vector<std::string> rawIDs(const std::vector<MailID>& ids) {
    std::vector<std::string> raw;
    raw.reserve(ids.size());
    for (const auto& id : ids) {
        raw.push_back(id.rawValue());
    }
    return raw;
}

} // namespace

GmailMailProvider::GmailMailProvider(std::shared_ptr<MailboxGateway::GmailMessagesProviderType> messagesProvider,
                                     std::shared_ptr<MailboxGateway::GmailMessagesStorageType> messagesStorage,
                                     Platform::Publishers::AnyScheduler scheduler,
                                     Platform::LogKit::LogCategory category)
    : messagesProvider_(std::move(messagesProvider)), messagesStorage_(std::move(messagesStorage)),
      scheduler_(std::move(scheduler)), category_(std::move(category)) {}

// Takes the lock because a result may settle on a different thread from the one that cancels.
bool GmailMailProvider::isFetchCancelled() const {
    std::lock_guard lock(cancellationLock_);
    return isFetchCancelled_;
}

// Wrapping the value in an optional lets `replaceEmpty` stand in for a missing one: an upstream
// value 7 becomes optional 7 and then 7 again, while an upstream that finishes empty becomes
// `nullopt` and fails. An upstream error bypasses these steps and is passed on as it is.
template <typename T> GmailMailProvider::Publisher<T> GmailMailProvider::settled(const Publisher<T>& upstream) const {
    return upstream.map([](const T& value) { return std::optional<T>(value); })
        .replaceEmpty(std::nullopt)
        .flatMap(1, [weak = weak_from_this()](const std::optional<T>& value) -> Publisher<T> {
            // The weak reference keeps a pending fetch from prolonging the provider's life; if the
            // provider is already gone, the result is treated as not cancelled.
            const auto self = weak.lock();
            // Checked before the missing value, so a fetch that ends empty because it was
            // cancelled reports `cancelled` and not "no_result".
            if (self && self->isFetchCancelled()) {
                return Fail<T, MailProviderError>(MailProviderError::cancelled());
            }
            if (!value) {
                return Fail<T, MailProviderError>(MailProviderError::failed("no_result"));
            }
            return Just<T, MailProviderError>(*value);
        });
}

GmailMailProvider::Publisher<std::int64_t> GmailMailProvider::totalMailCount(const EmailAccount&) {
    return messagesProvider_->totalMessageCount().mapError(providerError);
}

GmailMailProvider::Publisher<std::int64_t> GmailMailProvider::cachedMailCount(const EmailAccount& account) {
    // `Deferred` postpones the store read until subscription, and the scheduler then decides where
    // that happens; a direct read here would block the caller.
    return Platform::Publishers::Deferred<std::int64_t>([storage = messagesStorage_, email = account.email()] {
               std::int64_t count = 0;
               try {
                   count = storage->messageCount(email);
               } catch (...) {
                   count = 0;
               }
               return Just<std::int64_t>(count);
           })
        .subscribe(scheduler_)
        .setFailureType<MailProviderError>();
}

GmailMailProvider::Publisher<bool> GmailMailProvider::hasListingWork(const EmailAccount&) {
    // After `replaceError` the publisher can no longer fail, and `setFailureType` only restores
    // the error type that the interface asks for.
    return messagesProvider_->hasListingWork().replaceError(true).setFailureType<MailProviderError>();
}

GmailMailProvider::Publisher<std::vector<MailID>> GmailMailProvider::mailList(const EmailAccount&) {
    {
        // The flag is lowered when the method is called, not when its result is subscribed, so a
        // cancel arriving in between still counts. The scope releases the lock before the subject
        // and the provider are called, because code they run may itself call `cancelOngoingFetch`,
        // which takes the same mutex.
        std::lock_guard lock(cancellationLock_);
        isFetchCancelled_ = false;
    }
    // Sent before the fetch begins so that observers do not keep the previous count: after a
    // listing that ended at 500, the next one starts again from 0.
    listFetchProgressSubject_.send(0);
    // The callback holds a copy of the subject and not `this`, so it does not rely on the provider
    // being alive when a count arrives.
    auto listing = messagesProvider_->fetchMessageList(
        [subject = listFetchProgressSubject_](std::int64_t count) { subject.send(count); });
    return settled<std::vector<std::string>>(listing.mapError(providerError))
        .map([](const std::vector<std::string>& ids) {
            std::vector<MailID> mailIDs;
            mailIDs.reserve(ids.size());
            for (const auto& id : ids) {
                mailIDs.emplace_back(id);
            }
            return mailIDs;
        });
}

GmailMailProvider::Publisher<std::vector<Mail>> GmailMailProvider::mailDetails(const EmailAccount& account,
                                                                               const std::vector<MailID>& ids) {
    auto requested = rawIDs(ids);
    // Only the final progress value is kept, so the store is read once, after the fetch has
    // finished. A fetch that reports no progress at all fails in `settled`.
    auto details = messagesProvider_->fetchMessageDetails(requested).mapError(providerError).last();
    // The progress value itself is ignored; its arrival is the signal that the store can be read
    // for the requested identifiers.
    return settled<MailboxGateway::GmailScanProgress>(details).flatMap(
        1,
        [storage = messagesStorage_, requested = std::move(requested),
         email = account.email()](const MailboxGateway::GmailScanProgress&) -> Publisher<std::vector<Mail>> {
            std::vector<MailboxGateway::GmailMessageModel> stored;
            try {
                stored = storage->loadMessages(requested, email);
            } catch (...) {
                return Fail<std::vector<Mail>, MailProviderError>(providerError(std::current_exception()));
            }
            std::vector<Mail> mails;
            mails.reserve(stored.size());
            for (const auto& message : stored) {
                // The result can be shorter than the request: of three stored messages with one in
                // the trash, two are returned.
                if (!message.isTrash()) {
                    mails.push_back(makeMail(message, email));
                }
            }
            return Just<std::vector<Mail>, MailProviderError>(std::move(mails));
        });
}

GmailMailProvider::Publisher<InboxSweepModuleDomain::MailRefreshResult>
GmailMailProvider::refreshMailStates(const EmailAccount& account, const std::vector<MailID>& ids) {
    using Result = InboxSweepModuleDomain::MailRefreshResult;
    // Does not pass through `settled`, so an earlier cancel neither fails a refresh nor does an
    // empty upstream become "no_result".
    return messagesProvider_->refreshMessageStates(rawIDs(ids))
        .mapError(providerError)
        .flatMap(1,
                 [storage = messagesStorage_,
                  email = account.email()](const std::vector<std::string>& changed) -> Publisher<Result> {
                     std::vector<MailboxGateway::GmailMessageModel> stored;
                     try {
                         stored = storage->loadMessages(changed, email);
                     } catch (...) {
                         return Fail<Result, MailProviderError>(providerError(std::current_exception()));
                     }
                     Result result;
                     // Sorts only what the store returned, so a changed identifier without a
                     // stored message appears in neither list.
                     for (const auto& message : stored) {
                         if (message.isTrash()) {
                             result.gone.emplace_back(message.id());
                         } else {
                             result.changed.push_back(makeMail(message, email));
                         }
                     }
                     return Just<Result, MailProviderError>(std::move(result));
                 });
}

GmailMailProvider::Publisher<InboxSweepModuleDomain::MailContent> GmailMailProvider::mailContent(const EmailAccount&,
                                                                                                 const MailID& id) {
    // Uses the message delivered by the fetch directly, without a store read, and offers both its
    // HTML and its plain body to `MailBody::select`.
    return messagesProvider_->fetchFullMessage(id.rawValue())
        .mapError(providerError)
        .map([category = category_](const MailboxGateway::GmailMessageModel& message) {
            return InboxSweepModuleDomain::MailContent(
                message.to(),
                InboxSweepModuleDomain::MailBody::select(htmlBodyWithInlineImages(message, category),
                                                         message.bodyPlain()),
                mailAttachments(message));
        });
}

void GmailMailProvider::cancelOngoingFetch() {
    {
        // The flag is raised before `cancelAll`, so results that settle because of that call
        // already see it. The lock is released first, since a result delivered during the call
        // would lock the same mutex in `isFetchCancelled`.
        std::lock_guard lock(cancellationLock_);
        isFetchCancelled_ = true;
    }
    messagesProvider_->cancelAll();
}

Platform::Publishers::AnyPublisher<std::int64_t, Platform::Publishers::Never>
GmailMailProvider::listFetchProgress() const {
    return listFetchProgressSubject_.eraseToAnyPublisher();
}

Platform::Publishers::AnyPublisher<std::monostate, Platform::Publishers::Never>
GmailMailProvider::listingWorkDiscovered() const {
    return messagesProvider_->listingWorkDiscovered();
}

MailboxGateway::GmailScanTelemetry GmailMailProvider::drainScanTelemetry() {
    return messagesProvider_->drainScanTelemetry();
}

} // namespace InboxSweepModule
