#pragma once

#include <MailboxGateway/Transport/GmailRequestExecutor.hpp>
#include <MailboxGateway/Transport/GmailRequestObserving.hpp>
#include <MailboxGateway/Transport/QuotaPolicy.hpp>

#include <Platform/Concurrency/Clock.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace MailboxGateway {

/// Where the write time of one or more executions went.
struct GmailWriteTimings {
    std::int64_t requests = 0;
    double requestSeconds = 0;
    double quotaWaitSeconds = 0;
    double tokenRefreshSeconds = 0;
    std::int64_t rateLimitedResponses = 0;
    double backoffSeconds = 0;
    double pacingSeconds = 0;
    std::int64_t transportRetries = 0;
    double connectivityWaitSeconds = 0;

    /// "requests=… request=…s (avg …s) quotaWait=…s token=…s backoff=…s (429s=…) pacing=…s networkWait=…s
    /// (resent=…)".
    [[nodiscard]] std::string summary() const;
    friend bool operator==(const GmailWriteTimings&, const GmailWriteTimings&) = default;
};

/// The write transport's request executor observer; every update and the take-and-reset hold the lock. Negative
/// seconds count as 0.
class GmailWriteTimingCounters final : public GmailRequestObserving {
public:
    void recordQuotaWait(std::string_view operation, double seconds) override;
    void recordTokenRefresh(std::string_view operation, double seconds) override;
    void recordRequest(std::string_view operation, double seconds) override;
    void recordRateLimited(std::string_view operation, double backoffSeconds) override;
    void recordRetryBudgetExhausted(std::string_view) override {}
    void recordTransportRetry(std::string_view operation, double connectivityWaitSeconds) override;
    void recordServerErrorRetry(std::string_view, std::int64_t) override {}
    void recordTransportGaveUp(std::string_view) override {}

    void addPacing(double seconds);
    /// The timings so far, leaving zeros.
    [[nodiscard]] GmailWriteTimings take();

private:
    std::mutex lock_;
    GmailWriteTimings timings_; // guarded by lock_
};

/// One page of the draft list.
struct GmailDraftPage {
    /// Message id to the id of the draft holding it.
    std::map<std::string, std::string> draftIDsByMessageID;
    std::optional<std::string> nextPageToken;
    friend bool operator==(const GmailDraftPage&, const GmailDraftPage&) = default;

    /// Throws the JSON reader's error for malformed JSON and `GmailMessagesError::noData` for a value that is not
    /// an object; malformed entries are skipped.
    [[nodiscard]] static GmailDraftPage parse(std::string_view body);
};

struct GmailWriteTransportEnvironment {
    std::string restBaseURL = "https://gmail.googleapis.com";
    /// The pacing clock; the continuous clock unless told.
    std::shared_ptr<const Platform::Concurrency::Clock> clock;
};

/// Sends the batch executor's requests through the account's executor, at user-action priority, and paces
/// batched chunks. Adds no retries of its own.
class GmailWriteTransport {
public:
    using Environment = GmailWriteTransportEnvironment;

    /// `timings` is the executor's observer.
    GmailWriteTransport(QuotaPolicy policy, std::shared_ptr<GmailWriteTimingCounters> timings,
                        std::shared_ptr<const GmailRequestExecutor> executor, Environment environment = {});

    void batchModify(const std::vector<std::string>& ids, const std::vector<std::string>& add,
                     const std::vector<std::string>& remove) const;
    /// Throws `GmailMessagesError::invalidURL`, sending nothing, for an id outside `[0-9A-Za-z_-]+`: the id goes
    /// into the path unencoded.
    void deleteDraft(const std::string& id) const;
    [[nodiscard]] GmailDraftPage listDrafts(const std::optional<std::string>& pageToken) const;
    /// Waits `writeInterChunkDelay`; the time waited is counted also when the wait is cancelled.
    void paceBetweenChunks() const;
    [[nodiscard]] GmailWriteTimings takeTimings() const { return timings_->take(); }

private:
    QuotaPolicy policy_;
    std::shared_ptr<GmailWriteTimingCounters> timings_;
    std::shared_ptr<const GmailRequestExecutor> executor_;
    Environment environment_;
};

} // namespace MailboxGateway
