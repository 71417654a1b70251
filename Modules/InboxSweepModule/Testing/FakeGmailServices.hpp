/*
 * Lets a test script the mail library's answers and afterwards check what was asked of it. The
 * three fakes share one log base: they add entries through its protected record(), and the test
 * reads them back through calls(). Handlers take the ids or the operation as parameters, so an
 * answer can depend on its input. The two executors also keep their typed arguments, which a list
 * of id strings cannot hold, behind a lock of their own.
 */
#pragma once

#include <MailboxGateway/Executor/GmailBatchExecutor.hpp>
#include <MailboxGateway/Executor/GmailUnsubscribeExecutor.hpp>
#include <MailboxGateway/Sync/GmailMessagesProviderType.hpp>

#include <Platform/Publishers/PassthroughSubject.hpp>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

// Recording fakes of the mail library's message source and executors. Each requirement answers what its handler
// makes (a finish without a value when none is set) and is recorded with its arguments. Any thread.
namespace InboxSweepModule::Testing {

template <typename T> using GmailPublisher = MailboxGateway::GmailPublisher<T>;

/// One recorded call: the requirement's name and the ids it was given.
struct GmailCall {
    std::string requirement;
    std::vector<std::string> ids;
    // Ids are compared in order, so a call with {"m1", "m2"} differs from one with {"m2", "m1"}.
    friend bool operator==(const GmailCall&, const GmailCall&) = default;
};

class GmailCallLog {
public:
    // Returns a copy made under the lock, so a test can walk the list while other threads go on
    // recording. Calls made later do not show up in a copy already taken.
    [[nodiscard]] std::vector<GmailCall> calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }

protected:
    // Const, with the mutex and the list mutable, so that const requirements such as
    // listingWorkDiscovered() are able to record as well.
    void record(GmailCall call) const {
        std::lock_guard lock(mutex_);
        calls_.push_back(std::move(call));
    }

private:
    mutable std::mutex mutex_;
    mutable std::vector<GmailCall> calls_;
};

class FakeMessagesProvider final : public MailboxGateway::GmailMessagesProviderType, public GmailCallLog {
public:
    // An unset std::function throws when called, so each handler has to be tested before use. The
    // log's mutex does not cover these plain members: assign them before another thread starts
    // calling the fake.
    std::function<GmailPublisher<std::int64_t>()> totalMessageCountAnswer;
    std::function<GmailPublisher<bool>()> hasListingWorkAnswer;
    // The handler is given the progress callback, so a test can report listing progress itself
    // before its publisher answers.
    std::function<GmailPublisher<std::vector<std::string>>(OnProgress)> fetchMessageListAnswer;
    std::function<GmailPublisher<MailboxGateway::GmailScanProgress>(const std::vector<std::string>&)>
        fetchMessageDetailsAnswer;
    std::function<GmailPublisher<MailboxGateway::GmailMessageModel>(const std::string&)> fetchFullMessageAnswer;
    std::function<GmailPublisher<std::vector<std::string>>(const std::vector<std::string>&)> refreshMessageStatesAnswer;
    std::function<GmailPublisher<std::monostate>(const std::string&)> markReadAnswer;
    /// Handed out by `drainScanTelemetry`.
    MailboxGateway::GmailScanTelemetry telemetry = MailboxGateway::GmailScanTelemetry::empty();
    Platform::Publishers::PassthroughSubject<std::monostate, Platform::Publishers::Never> workDiscovered;

    GmailPublisher<std::int64_t> totalMessageCount() override;
    GmailPublisher<bool> hasListingWork() override;
    Platform::Publishers::AnyPublisher<std::monostate, Platform::Publishers::Never>
    listingWorkDiscovered() const override;
    using GmailMessagesProviderType::fetchMessageList;
    // The using declaration above keeps the base's other overloads of this name callable on the
    // fake; this override alone would hide them.
    GmailPublisher<std::vector<std::string>> fetchMessageList(OnProgress onProgress) override;
    GmailPublisher<MailboxGateway::GmailScanProgress> fetchMessageDetails(std::vector<std::string> ids) override;
    GmailPublisher<MailboxGateway::GmailMessageModel> fetchFullMessage(std::string id) override;
    GmailPublisher<std::vector<std::string>> refreshMessageStates(std::vector<std::string> ids) override;
    GmailPublisher<std::monostate> markRead(std::string id) override;
    MailboxGateway::GmailScanTelemetry drainScanTelemetry() override;
    void cancelAll() override;

    [[nodiscard]] int cancelAllCount() const { return cancelAllCount_; }

private:
    // Atomic because it is read without the log's mutex.
    std::atomic<int> cancelAllCount_ = 0;
};

class FakeBatchExecutor final : public MailboxGateway::GmailBatchExecutorType, public GmailCallLog {
public:
    std::function<GmailPublisher<MailboxGateway::GmailBatchProgress>(const MailboxGateway::GmailWriteOperation&,
                                                                     const std::vector<std::string>&)>
        executeAnswer;

    GmailPublisher<MailboxGateway::GmailBatchProgress> execute(MailboxGateway::GmailWriteOperation operation,
                                                               std::vector<std::string> ids) override;
    // Logged with an empty id list, so it compares equal to GmailCall{"requestStop", {}} and keeps
    // its place among the other recorded calls.
    void requestStop() override { record({"requestStop", {}}); }
    // Leaves no entry in the log, so asking for a checkpoint does not disturb a test's comparison
    // of calls().
    std::optional<MailboxGateway::GmailExecutionCheckpoint> pendingCheckpoint() override { return std::nullopt; }

    /// The operations handed to `execute`, in call order.
    [[nodiscard]] std::vector<MailboxGateway::GmailWriteOperation> operations() const {
        std::lock_guard lock(mutex_);
        return operations_;
    }

private:
    // A second mutex is needed because the one in GmailCallLog is private to that class. It guards
    // only operations_, so the log and this list are locked separately.
    mutable std::mutex mutex_;
    std::vector<MailboxGateway::GmailWriteOperation> operations_;
};

class FakeUnsubscribeExecutor final : public MailboxGateway::GmailUnsubscribeExecutorType, public GmailCallLog {
public:
    std::function<GmailPublisher<MailboxGateway::GmailUnsubscribeOutcomes>(
        const std::vector<MailboxGateway::GmailSenderUnsubscribeRequest>&)>
        unsubscribeAnswer;

    GmailPublisher<MailboxGateway::GmailUnsubscribeOutcomes>
    unsubscribe(std::vector<MailboxGateway::GmailSenderUnsubscribeRequest> requests) override;

    /// The request lists handed over, in call order.
    [[nodiscard]] std::vector<std::vector<MailboxGateway::GmailSenderUnsubscribeRequest>> requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::vector<MailboxGateway::GmailSenderUnsubscribeRequest>> requests_;
};

} // namespace InboxSweepModule::Testing
