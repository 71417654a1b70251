/*
 * Carries out mailbox writes and unsubscribe requests for one account, comparing the caller's
 * account with the configured address before anything else happens. Trash, archive and draft
 * deletion differ only in the operation they hand to `execute`, which passes raw identifiers to
 * the batch executor and translates the progress it reports. Marking as read is a provider call
 * followed by a read of the stored mail. Unsubscribing collects endpoints from stored candidates,
 * groups them by sender and sends the requests together. Errors raised by the library's publishers
 * are turned into domain errors by `actionError`.
 */
#include <InboxSweepModule/Common/Sources/Gmail/GmailMailActionPerformer.hpp>

#include <InboxSweepModule/Common/Sources/Gmail/GmailMailTranslation.hpp>

#include <MailboxGateway/Executor/UnsubscribeCapability.hpp>

#include <Platform/Core/Error.hpp>
#include <Platform/Publishers/Deferred.hpp>
#include <Platform/Publishers/Fail.hpp>
#include <Platform/Publishers/Just.hpp>

#include <algorithm>
#include <map>

namespace InboxSweepModule {

using InboxSweepModuleDomain::BatchProgress;
using InboxSweepModuleDomain::EmailAccount;
using InboxSweepModuleDomain::Mail;
using InboxSweepModuleDomain::MailActionError;
using InboxSweepModuleDomain::MailID;
using InboxSweepModuleDomain::Sender;
using InboxSweepModuleDomain::UnsubscribeOutcome;
using Platform::Publishers::Fail;
using Platform::Publishers::Just;

namespace {

constexpr std::string_view performerFile = "InboxSweepModule/GmailMailActionPerformer";

// Passed to `mapError` by the pipelines below, so `mailFailure` alone decides what an exception
// means and only its action form is kept here.
MailActionError actionError(const std::exception_ptr& error) {
    return mailFailure(error).actionError();
}

// The closure owns the text, so the message stays valid even if the logger asks for it after this
// function has returned.
void logError(const Platform::LogKit::LogCategory& category, std::string text) {
    Platform::LogKit::log(
        Platform::LogKit::LogLevel::error, category, [text = std::move(text)] { return text; }, 0, true, performerFile);
}

// A template because the failing publisher must have the same value type as the method returning
// it, although it never delivers a value.
template <typename T> InboxSweepModuleDomain::MailPublisher<T, MailActionError> accountMismatch() {
    return Fail<T, MailActionError>(MailActionError::failed("account_mismatch"));
}

} // namespace

GmailMailActionPerformer::GmailMailActionPerformer(
    std::string accountEmail, std::shared_ptr<MailboxGateway::GmailBatchExecutorType> batchExecutor,
    std::shared_ptr<MailboxGateway::GmailUnsubscribeExecutorType> unsubscribeExecutor,
    std::shared_ptr<MailboxGateway::GmailMessagesStorageType> messagesStorage,
    std::shared_ptr<MailboxGateway::GmailMessagesProviderType> messagesProvider, Platform::LogKit::LogCategory category)
    : accountEmail_(std::move(accountEmail)), batchExecutor_(std::move(batchExecutor)),
      unsubscribeExecutor_(std::move(unsubscribeExecutor)), messagesStorage_(std::move(messagesStorage)),
      messagesProvider_(std::move(messagesProvider)), category_(std::move(category)) {}

// A plain comparison without case folding, so both addresses must already be spelled the same way.
bool GmailMailActionPerformer::isOwnAccount(const EmailAccount& account) const {
    return account.email() == accountEmail_;
}

GmailMailActionPerformer::Publisher<BatchProgress>
GmailMailActionPerformer::execute(MailboxGateway::GmailWriteOperation operation, const std::vector<MailID>& ids,
                                  const EmailAccount& account) {
    if (!isOwnAccount(account)) {
        return accountMismatch<BatchProgress>();
    }
    // The raw identifiers keep the caller's order and any duplicates, and an empty list is still
    // handed to the executor.
    std::vector<std::string> requested;
    requested.reserve(ids.size());
    for (const auto& id : ids) {
        requested.push_back(id.rawValue());
    }
    // The closure keeps its own copy of the identifiers because progress arrives after this method
    // has returned, and each progress value is translated against the whole request.
    return batchExecutor_->execute(std::move(operation), requested)
        .map([requested](const MailboxGateway::GmailBatchProgress& progress) {
            return makeBatchProgress(progress, requested);
        })
        .mapError(actionError);
}

GmailMailActionPerformer::Publisher<BatchProgress> GmailMailActionPerformer::trash(const std::vector<MailID>& ids,
                                                                                   const EmailAccount& account) {
    return execute(MailboxGateway::GmailWriteOperation::trash(), ids, account);
}

GmailMailActionPerformer::Publisher<BatchProgress> GmailMailActionPerformer::archive(const std::vector<MailID>& ids,
                                                                                     const EmailAccount& account) {
    return execute(MailboxGateway::GmailWriteOperation::archive(), ids, account);
}

GmailMailActionPerformer::Publisher<BatchProgress>
GmailMailActionPerformer::deleteDrafts(const std::vector<MailID>& ids, const EmailAccount& account) {
    return execute(MailboxGateway::GmailWriteOperation::deleteDrafts(), ids, account);
}

GmailMailActionPerformer::Publisher<std::optional<Mail>>
GmailMailActionPerformer::markAsRead(const MailID& id, const EmailAccount& account) {
    if (!isOwnAccount(account)) {
        return accountMismatch<std::optional<Mail>>();
    }
    // The read-back starts only when the mark delivers a value, so a failed mark ends as a mapped
    // error without touching the store. The closure captures copies instead of `this` and
    // therefore does not depend on the performer still existing.
    return messagesProvider_->markRead(id.rawValue())
        .mapError(actionError)
        .flatMap(1,
                 [storage = messagesStorage_, id = id.rawValue(), email = accountEmail_,
                  category = category_](const std::monostate&) -> Publisher<std::optional<Mail>> {
                     std::optional<Mail> mail;
                     try {
                         const auto stored = storage->loadMessages(std::vector<std::string>{id}, email);
                         // Only one identifier was asked for, so the first stored message is the
                         // one wanted; with an empty answer `mail` simply stays unset.
                         if (!stored.empty()) {
                             mail = makeMail(stored.front(), std::nullopt);
                         }
                     } catch (...) {
                         logError(category, "Failed to read the mail back after marking it read: " +
                                                Platform::Core::describe(std::current_exception()));
                     }
                     return Just<std::optional<Mail>, MailActionError>(std::move(mail));
                 });
}

GmailMailActionPerformer::Publisher<UnsubscribeOutcome>
GmailMailActionPerformer::unsubscribe(const std::vector<Sender>& senders, const EmailAccount& account) {
    if (!isOwnAccount(account)) {
        return accountMismatch<UnsubscribeOutcome>();
    }
    // Each subscription runs this closure again and sees the candidates stored at that moment,
    // while the account check above ran once, when the method was called.
    return Platform::Publishers::Deferred<UnsubscribeOutcome, MailActionError>(
        [storage = messagesStorage_, executor = unsubscribeExecutor_, email = accountEmail_, category = category_,
         senders]() -> Publisher<UnsubscribeOutcome> {
            std::vector<std::string> addresses;
            addresses.reserve(senders.size());
            for (const auto& sender : senders) {
                addresses.push_back(sender.address());
            }
            std::vector<MailboxGateway::GmailUnsubscribeCandidate> candidates;
            try {
                candidates = storage->loadUnsubscribeCandidates(addresses, email);
            } catch (...) {
                logError(category, "🧹 Email cleanup: unsubscribe endpoints could not be read from the cache, no "
                                   "sender was attempted: " +
                                       Platform::Core::describe(std::current_exception()));
                // Stops here instead of going on with no candidates, since every sender would then
                // get a request without capabilities and a store failure would look like senders
                // that offer no endpoint.
                return Fail<UnsubscribeOutcome, MailActionError>(
                    MailActionError::failed("unsubscribe_capability_lookup_failed"));
            }
            // Distinct endpoints per sender address, in the order the candidates arrive:
            // candidates of one sender with endpoints A, B and A leave the list A, B.
            std::map<std::string, std::vector<std::string>> endpoints;
            for (const auto& candidate : candidates) {
                // Messages in spam or trash contribute no endpoint, so a sender known only from
                // such messages ends with an empty list of capabilities.
                if (candidate.isSpam || candidate.isTrash) {
                    continue;
                }
                const auto capability = MailboxGateway::capability(candidate);
                // Leaving before the map is touched means that an entry in `endpoints` has at
                // least one endpoint.
                if (!capability.endpoint()) {
                    continue;
                }
                // The key is the candidate's sender address and the lookup below uses the
                // requested address, so the two must be identical for an endpoint to be found.
                auto& list = endpoints[candidate.senderEmail];
                if (std::find(list.begin(), list.end(), *capability.endpoint()) == list.end()) {
                    list.push_back(*capability.endpoint());
                }
            }
            std::vector<MailboxGateway::GmailSenderUnsubscribeRequest> requests;
            requests.reserve(addresses.size());
            // Walks the requested addresses and not the map, which keeps the caller's order and
            // gives a sender without endpoints a request too, with no capabilities. An address
            // listed twice yields two requests.
            for (const auto& address : addresses) {
                std::vector<MailboxGateway::UnsubscribeCapability> capabilities;
                if (const auto found = endpoints.find(address); found != endpoints.end()) {
                    for (const auto& url : found->second) {
                        capabilities.push_back(MailboxGateway::UnsubscribeCapability::oneClick(url));
                    }
                }
                requests.emplace_back(address, std::move(capabilities));
            }
            // The outcome is translated against the senders as the caller passed them, hence the
            // copy held by the closure.
            return executor->unsubscribe(std::move(requests))
                .map([senders](const MailboxGateway::GmailUnsubscribeOutcomes& outcomes) {
                    return makeUnsubscribeOutcome(outcomes, senders);
                })
                .mapError(actionError);
        });
}

} // namespace InboxSweepModule
