#pragma once

#include <MailboxGateway/Model/GmailListingCheckpoint.hpp>
#include <MailboxGateway/Store/GmailMessagesStorageType.hpp>
#include <MailboxGateway/Sync/GmailMessagesProviderType.hpp>
#include <MailboxGateway/Sync/GmailRunState.hpp>
#include <MailboxGateway/Transport/BackoffSchedule.hpp>
#include <MailboxGateway/Transport/GmailAPIClient.hpp>
#include <MailboxGateway/Transport/GmailRequestFailure.hpp>
#include <MailboxGateway/Transport/QuotaPolicy.hpp>

#include <Platform/Concurrency/Clock.hpp>
#include <Platform/Concurrency/Task.hpp>
#include <Platform/Foundation/Date.hpp>
#include <Platform/Foundation/UUID.hpp>
#include <Platform/LogKit/LogCategory.hpp>
#include <Platform/Publishers/PassthroughSubject.hpp>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace MailboxGateway {

/// What tests replace: the wall clock of run starts, the clock of back-off sleeps (the continuous clock unless
/// told), the task ids and the "gmail.scan" category.
struct GmailMessagesProviderEnvironment {
    std::function<Platform::Foundation::Date()> now = Platform::Foundation::Date::now;
    std::shared_ptr<const Platform::Concurrency::Clock> sleepClock;
    std::function<Platform::Foundation::UUID()> uuid = Platform::Foundation::UUID::random;
    Platform::LogKit::LogCategory scanCategory = Platform::LogKit::LogCategory("gmail.scan");
};

/// Which route a listing run takes, with what the route needs.
struct GmailListingPlan {
    struct Full {
        std::optional<std::string> historyID;
    };
    struct FromCheckpoint {
        GmailListingCheckpoint checkpoint;
    };
    struct Incremental {
        std::string syncPosition;
    };
    std::variant<Full, FromCheckpoint, Incremental> route;

    /// First match: a non-empty sync position, then a checkpoint, then the whole mailbox with `runHistoryID`.
    [[nodiscard]] static GmailListingPlan decide(const std::optional<std::string>& syncPosition,
                                                 const std::optional<GmailListingCheckpoint>& checkpoint,
                                                 const std::optional<std::string>& runHistoryID);
    /// The text of the plan's log line.
    [[nodiscard]] std::string logText() const;
};

/// The scanner of one account: lists, details and refreshes its mail into the store, each operation on a task of
/// its own behind a publisher. Made only through `make`, since its tasks hold it.
class GmailMessagesProvider final : public GmailMessagesProviderType,
                                    public std::enable_shared_from_this<GmailMessagesProvider> {
public:
    using Environment = GmailMessagesProviderEnvironment;

    /// Absent reader or writer: the client.
    [[nodiscard]] static std::shared_ptr<GmailMessagesProvider>
    make(std::string accountEmail, std::shared_ptr<const GmailAPIClient> client,
         std::shared_ptr<GmailMessagesStorageType> storage, QuotaPolicy policy, BackoffSchedule backoff,
         std::shared_ptr<const GmailMailStateReading> stateReader = nullptr,
         std::shared_ptr<const GmailMailStateWriting> stateWriter = nullptr, Environment environment = {});

    GmailPublisher<std::int64_t> totalMessageCount() override;
    GmailPublisher<bool> hasListingWork() override;
    Platform::Publishers::AnyPublisher<std::monostate, Platform::Publishers::Never>
    listingWorkDiscovered() const override;
    using GmailMessagesProviderType::fetchMessageList;
    GmailPublisher<std::vector<std::string>> fetchMessageList(OnProgress onProgress) override;
    GmailPublisher<GmailScanProgress> fetchMessageDetails(std::vector<std::string> ids) override;
    GmailPublisher<GmailMessageModel> fetchFullMessage(std::string id) override;
    GmailPublisher<std::vector<std::string>> refreshMessageStates(std::vector<std::string> ids) override;
    GmailPublisher<std::monostate> markRead(std::string id) override;
    GmailScanTelemetry drainScanTelemetry() override;
    void cancelAll() override;

    // Run state.
    void beginRun(std::optional<std::string> historyID);
    /// Opens a run without a history id when none was ever opened.
    void ensureRunStarted();
    [[nodiscard]] GmailRunState runStateSnapshot() const;
    void markListingAppliedDelta();
    void markLeftMailUnfetched();
    void markMailOwedWasRecorded();
    /// Folds one detail fetch's outcome and the client's and coordinator's counters into the telemetry.
    void recordFetchTelemetry(const FetchCounters* counters, std::int64_t rateLimitedResponses,
                              bool retryBudgetExhausted, double backoffSeconds);

    // Listing routes; each runs on the calling task and tests for cancellation before every request.
    [[nodiscard]] std::vector<std::string> listWholeMailbox(const std::optional<std::string>& historyID,
                                                            const OnProgress& onProgress);
    [[nodiscard]] std::vector<std::string> resumeListing(const GmailListingCheckpoint& checkpoint,
                                                         const std::optional<std::string>& runHistoryID,
                                                         const OnProgress& onProgress);
    [[nodiscard]] std::vector<std::string> listIncrementally(const std::string& since, const OnProgress& onProgress);
    /// Applies history label changes to the stored rows in chunks of 500; ids not stored are skipped.
    void applyHistoryLabelChanges(const std::vector<GmailHistoryLabelChange>& changes);
    [[nodiscard]] static std::unordered_map<std::string, std::vector<GmailHistoryLabelChange>>
    groupLabelChangesByMessage(const std::vector<GmailHistoryLabelChange>& changes);
    /// A `fatal` failure over a provider error of status 400.
    [[nodiscard]] static bool isStoredPageTokenRejection(const GmailRequestFailure& failure);

    /// The listing run behind `fetchMessageList`, on the calling task.
    [[nodiscard]] std::vector<std::string> runListing(const OnProgress& onProgress);

    [[nodiscard]] const std::string& accountTag() const { return accountTag_; }
    /// Running operations, for tests.
    [[nodiscard]] std::size_t activeTaskCount() const;

    GmailMessagesProvider(const GmailMessagesProvider&) = delete;
    GmailMessagesProvider& operator=(const GmailMessagesProvider&) = delete;

private:
    struct Token {};

public:
    GmailMessagesProvider(Token, std::string accountEmail, std::shared_ptr<const GmailAPIClient> client,
                          std::shared_ptr<GmailMessagesStorageType> storage, QuotaPolicy policy,
                          BackoffSchedule backoff, std::shared_ptr<const GmailMailStateReading> stateReader,
                          std::shared_ptr<const GmailMailStateWriting> stateWriter, Environment environment);

private:
    template <typename T> using Subscriber = typename GmailPublisher<T>::CreateSubscriber;

    /// A publisher whose every subscription runs `body` on a task of its own, registered in the task table.
    /// `body` sends the values; the finish, a failure or (for cancellation) a plain finish follow it.
    template <typename T>
    [[nodiscard]] GmailPublisher<T>
    taskPublisher(std::function<void(GmailMessagesProvider&, const Subscriber<T>&)> body);
    template <typename T>
    [[nodiscard]] GmailPublisher<T> valuePublisher(std::function<T(GmailMessagesProvider&)> operation);

    void cacheDiff(const std::vector<std::string>& listed);
    void fetchDetails(const std::vector<std::string>& ids, const Subscriber<GmailScanProgress>& subscriber);
    void refresh(const std::vector<std::string>& ids, const Subscriber<std::vector<std::string>>& subscriber);
    void sleepFor(double seconds) const;
    void info(std::string text) const;
    void warning(std::string text) const;
    [[nodiscard]] std::string prefix() const;

    const std::string accountEmail_;
    const std::shared_ptr<const GmailAPIClient> client_;
    const std::shared_ptr<const GmailMailStateReading> stateReader_;
    const std::shared_ptr<const GmailMailStateWriting> stateWriter_;
    const std::shared_ptr<GmailMessagesStorageType> storage_;
    const QuotaPolicy policy_;
    const BackoffSchedule backoff_;
    const std::string accountTag_;
    const Environment environment_;

    mutable std::mutex lock_;
    std::unordered_map<Platform::Foundation::UUID, Platform::Concurrency::Task<void>> activeTasks_; // guarded by lock_
    Platform::Publishers::PassthroughSubject<std::monostate, Platform::Publishers::Never> listingWorkDiscoveredSubject_;

    mutable std::mutex telemetryLock_;
    GmailScanTelemetry lastScanTelemetry_; // guarded by telemetryLock_

    mutable std::mutex runLock_;
    std::optional<Platform::Foundation::Date> runStartedAt_; // guarded by runLock_
    std::optional<std::string> runHistoryID_;                // guarded by runLock_
    bool runListingAppliedDelta_ = false;                    // guarded by runLock_
    bool runLeftMailUnfetched_ = false;                      // guarded by runLock_
    bool runMailOwedWasRecorded_ = false;                    // guarded by runLock_
};

} // namespace MailboxGateway
