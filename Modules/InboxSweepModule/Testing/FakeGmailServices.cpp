/*
 * Implements fakes of the message, batch and unsubscribe services. Most operations follow one
 * path: record the operation's name with its ids, then let `answer` call the test's handler or
 * return an empty publisher. Recording happens at the call itself, so an operation counts even
 * when nobody subscribes to its publisher.
 */
#include <InboxSweepModule/Testing/FakeGmailServices.hpp>

#include <Platform/Publishers/Empty.hpp>

namespace InboxSweepModule::Testing {

namespace {

// `T` cannot be deduced from the arguments, so callers name it. It fixes the value type of the
// empty publisher, which completes without a value and without an error when the handler is unset.
template <typename T, typename Handler, typename... Args>
GmailPublisher<T> answer(const Handler& handler, Args&&... args) {
    if (handler) {
        return handler(std::forward<Args>(args)...);
    }
    return Platform::Publishers::Empty<T, std::exception_ptr>();
}

} // namespace

GmailPublisher<std::int64_t> FakeMessagesProvider::totalMessageCount() {
    record({"totalMessageCount", {}});
    return answer<std::int64_t>(totalMessageCountAnswer);
}

GmailPublisher<bool> FakeMessagesProvider::hasListingWork() {
    record({"hasListingWork", {}});
    return answer<bool>(hasListingWorkAnswer);
}

Platform::Publishers::AnyPublisher<std::monostate, Platform::Publishers::Never>
FakeMessagesProvider::listingWorkDiscovered() const {
    // Not recorded, unlike its neighbours. Subscribers hear from `workDiscovered`, which the test
    // drives itself.
    return workDiscovered.eraseToAnyPublisher();
}

GmailPublisher<std::vector<std::string>> FakeMessagesProvider::fetchMessageList(OnProgress onProgress) {
    record({"fetchMessageList", {}});
    // The progress callback goes to the handler only, so with no handler set it is never called.
    return answer<std::vector<std::string>>(fetchMessageListAnswer, std::move(onProgress));
}

GmailPublisher<MailboxGateway::GmailScanProgress>
FakeMessagesProvider::fetchMessageDetails(std::vector<std::string> ids) {
    // The record gets a copy of `ids`, which leaves the list intact for the handler on the next
    // line.
    record({"fetchMessageDetails", ids});
    return answer<MailboxGateway::GmailScanProgress>(fetchMessageDetailsAnswer, ids);
}

GmailPublisher<MailboxGateway::GmailMessageModel> FakeMessagesProvider::fetchFullMessage(std::string id) {
    // A single id is recorded as a list of one, the same shape as the operations that take many.
    record({"fetchFullMessage", {id}});
    return answer<MailboxGateway::GmailMessageModel>(fetchFullMessageAnswer, id);
}

GmailPublisher<std::vector<std::string>> FakeMessagesProvider::refreshMessageStates(std::vector<std::string> ids) {
    record({"refreshMessageStates", ids});
    return answer<std::vector<std::string>>(refreshMessageStatesAnswer, ids);
}

GmailPublisher<std::monostate> FakeMessagesProvider::markRead(std::string id) {
    record({"markRead", {id}});
    return answer<std::monostate>(markReadAnswer, id);
}

MailboxGateway::GmailScanTelemetry FakeMessagesProvider::drainScanTelemetry() {
    record({"drainScanTelemetry", {}});
    // Nothing is emptied here despite the draining: repeated calls return the same value until the
    // test changes it.
    return telemetry;
}

void FakeMessagesProvider::cancelAll() {
    record({"cancelAll", {}});
    ++cancelAllCount_;
}

GmailPublisher<MailboxGateway::GmailBatchProgress>
FakeBatchExecutor::execute(MailboxGateway::GmailWriteOperation operation, std::vector<std::string> ids) {
    record({"execute", ids});
    {
        // The operation is kept in a list of its own, since the record above holds only the name
        // and ids. The lock ends before the handler runs, so the handler is not called with it
        // held.
        std::lock_guard lock(mutex_);
        operations_.push_back(operation);
    }
    return answer<MailboxGateway::GmailBatchProgress>(executeAnswer, operation, ids);
}

GmailPublisher<MailboxGateway::GmailUnsubscribeOutcomes>
FakeUnsubscribeExecutor::unsubscribe(std::vector<MailboxGateway::GmailSenderUnsubscribeRequest> requests) {
    // The general record takes strings, so it gets the sender addresses in request order,
    // duplicates included; the full requests are stored separately below.
    std::vector<std::string> senders;
    for (const auto& request : requests) {
        senders.push_back(request.senderEmail);
    }
    record({"unsubscribe", senders});
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(requests);
    }
    return answer<MailboxGateway::GmailUnsubscribeOutcomes>(unsubscribeAnswer, requests);
}

} // namespace InboxSweepModule::Testing
