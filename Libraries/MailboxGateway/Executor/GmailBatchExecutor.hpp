#pragma once

#include <MailboxGateway/Executor/GmailWriteOperation.hpp>
#include <MailboxGateway/Executor/GmailWriteTransport.hpp>
#include <MailboxGateway/Store/GmailMessagesStorageType.hpp>
#include <MailboxGateway/Transport/GmailQuotaCoordinator.hpp>
#include <MailboxGateway/Transport/GmailRequestFailure.hpp>
#include <MailboxGateway/Transport/QuotaPolicy.hpp>

#include <Platform/Concurrency/Clock.hpp>
#include <Platform/Concurrency/Task.hpp>
#include <Platform/Foundation/Date.hpp>
#include <Platform/LogKit/LogCategory.hpp>
#include <Platform/Publishers/AnyPublisher.hpp>

#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace MailboxGateway {

/// What an execution ended with.
struct GmailBatchOutcome {
    std::set<std::string> succeededIDs;
    /// Id to the reason it failed.
    std::map<std::string, std::string> failedIDs;
    std::set<std::string> skippedAlreadyProcessed;
    friend bool operator==(const GmailBatchOutcome&, const GmailBatchOutcome&) = default;
};

struct GmailBatchProgress {
    /// Distinct ids handled.
    std::int64_t processed = 0;
    std::int64_t failed = 0;
    /// Target ids, duplicates counted.
    std::int64_t total = 0;
    bool isFinished = false;
    /// The last value only.
    std::optional<GmailBatchOutcome> outcome;
    friend bool operator==(const GmailBatchProgress&, const GmailBatchProgress&) = default;
};

/// Message id to the id of the draft that holds it.
struct GmailDraftIndex {
    std::map<std::string, std::string> draftIDsByMessageID;
    friend bool operator==(const GmailDraftIndex&, const GmailDraftIndex&) = default;
};

class GmailBatchExecutorType {
public:
    virtual ~GmailBatchExecutorType() = default;
    /// Each subscription runs one execution; nothing is sent without one.
    [[nodiscard]] virtual Platform::Publishers::AnyPublisher<GmailBatchProgress, std::exception_ptr>
    execute(GmailWriteOperation operation, std::vector<std::string> ids) = 0;
    /// The running execution stops before its next chunk.
    virtual void requestStop() = 0;
    [[nodiscard]] virtual std::optional<GmailExecutionCheckpoint> pendingCheckpoint() = 0;
};

struct GmailBatchExecutorEnvironment {
    std::function<Platform::Foundation::Date()> now = Platform::Foundation::Date::now;
    /// Elapsed times of the log lines; the continuous clock unless told.
    std::shared_ptr<const Platform::Concurrency::Clock> clock;
    Platform::LogKit::LogCategory execCategory = Platform::LogKit::LogCategory("gmail.exec");
    Platform::LogKit::LogCategory storeCategory = Platform::LogKit::LogCategory("gmail.store");
};

/// Carries out cleanup writes of one account in checkpointed chunks, holding the account's background quota back
/// while it runs. Made only through `make`.
class GmailBatchExecutor final : public GmailBatchExecutorType,
                                 public std::enable_shared_from_this<GmailBatchExecutor> {
public:
    using Environment = GmailBatchExecutorEnvironment;

    [[nodiscard]] static std::shared_ptr<GmailBatchExecutor>
    make(std::string accountEmail, std::shared_ptr<const GmailWriteTransport> transport,
         std::shared_ptr<GmailQuotaCoordinator> quotaCoordinator, std::shared_ptr<GmailMessagesStorageType> storage,
         QuotaPolicy policy, std::string accountTag, Environment environment = {});

    Platform::Publishers::AnyPublisher<GmailBatchProgress, std::exception_ptr>
    execute(GmailWriteOperation operation, std::vector<std::string> ids) override;
    void requestStop() override;
    std::optional<GmailExecutionCheckpoint> pendingCheckpoint() override;

    /// FNV-1a-64 over the kind, for `modifyLabels` "+" and each added label with a comma then "-" and each removed
    /// label with a comma, then each sorted id with a comma; 16 lowercase hex digits. The same ids in another order
    /// give the same identifier.
    [[nodiscard]] static std::string executionIdentifier(const GmailWriteOperation& operation,
                                                         const std::vector<std::string>& ids);
    /// The text a failed request leaves for each id of its chunk.
    [[nodiscard]] static std::string failureReason(const GmailRequestFailure& failure);

    [[nodiscard]] bool isRunning() const;

private:
    struct Token {};

public:
    GmailBatchExecutor(Token, std::string accountEmail, std::shared_ptr<const GmailWriteTransport> transport,
                       std::shared_ptr<GmailQuotaCoordinator> quotaCoordinator,
                       std::shared_ptr<GmailMessagesStorageType> storage, QuotaPolicy policy, std::string accountTag,
                       Environment environment);

private:
    struct ExecutionState;
    using Subscriber = Platform::Publishers::AnyPublisher<GmailBatchProgress, std::exception_ptr>::CreateSubscriber;

    void run(const GmailWriteOperation& operation, const std::vector<std::string>& ids, const Subscriber& subscriber);
    [[nodiscard]] GmailDraftIndex loadDraftIndex() const;
    void saveCheckpoint(const ExecutionState& state) const;
    [[nodiscard]] double elapsedSince(Platform::Concurrency::Clock::Instant start) const;
    void info(std::string text) const;
    void error(std::string text) const;

    const std::string accountEmail_;
    const std::shared_ptr<const GmailWriteTransport> transport_;
    const std::shared_ptr<GmailQuotaCoordinator> quotaCoordinator_;
    const std::shared_ptr<GmailMessagesStorageType> storage_;
    const QuotaPolicy policy_;
    const std::string accountTag_;
    Environment environment_;

    mutable std::mutex lock_;
    bool isStopRequested_ = false;                                // guarded by lock_
    std::optional<Platform::Concurrency::Task<void>> activeTask_; // guarded by lock_
    std::optional<GmailDraftIndex> cachedDraftIndex_;             // guarded by lock_
};

} // namespace MailboxGateway
