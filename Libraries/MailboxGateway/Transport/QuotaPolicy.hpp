#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace MailboxGateway {

/// The mail library's tuning values. Every field of a built policy lies within its bounds, whatever the overrides
/// held, so no consumer checks a value again. Durations are seconds.
class QuotaPolicy {
public:
    /// The host's raw wishes, not clamped until a policy is built from them. Absent fields take the defaults.
    struct Overrides {
        using RawValues = std::map<std::string, double, std::less<>>;

        std::optional<std::int64_t> listPageSize;
        std::optional<std::int64_t> detailChunkSize;
        std::optional<std::int64_t> detailConcurrency;
        std::optional<double> minInterChunkDelay;
        std::optional<std::int64_t> batchModifyChunkSize;
        std::optional<double> writeInterChunkDelay;
        std::optional<double> backoffBase;
        std::optional<double> backoffMultiplier;
        std::optional<double> connectivityWaitTimeout;
        std::optional<double> userActionConnectivityWaitTimeout;
        std::optional<std::int64_t> networkMaxRetries;
        std::optional<std::int64_t> serverErrorMaxRetries;
        std::optional<double> backoffCap;
        std::optional<std::int64_t> backoffMaxRetries;
        std::optional<double> requestTimeout;
        std::optional<double> resourceTimeout;
        std::optional<std::int64_t> unitsPerSecondBudget;

        Overrides() = default;
        /// Reads the fields from keys spelled as their names (case-sensitive; other keys are ignored). A NaN or
        /// infinite value leaves its field absent; integer fields round half away from zero and are limited to
        /// ±1,000,000,000.
        explicit Overrides(const RawValues& rawValues);

        /// Absent equals absent only; present doubles compare numerically, so NaN equals nothing.
        friend bool operator==(const Overrides&, const Overrides&) = default;
    };

    /// Absent overrides, and absent or non-finite fields, take the defaults; the others are clamped to their bounds,
    /// then `resourceTimeout` is raised to `requestTimeout`.
    explicit QuotaPolicy(const std::optional<Overrides>& overrides = std::nullopt);

    /// Every default.
    [[nodiscard]] static const QuotaPolicy& defaultPolicy();

    /// Page size of message listing requests.
    [[nodiscard]] std::int64_t listPageSize() const { return listPageSize_; }
    /// Message references per batch request of a detail or label fetch.
    [[nodiscard]] std::int64_t detailChunkSize() const { return detailChunkSize_; }
    /// Most detail chunks fetched at the same time.
    [[nodiscard]] std::int64_t detailConcurrency() const { return detailConcurrency_; }
    /// Pause before each further batch request of one fetch.
    [[nodiscard]] double minInterChunkDelay() const { return minInterChunkDelay_; }
    /// Message identifiers per chunk of a batched write.
    [[nodiscard]] std::int64_t batchModifyChunkSize() const { return batchModifyChunkSize_; }
    /// Pause between two write chunks.
    [[nodiscard]] double writeInterChunkDelay() const { return writeInterChunkDelay_; }
    [[nodiscard]] double backoffBase() const { return backoffBase_; }
    [[nodiscard]] double backoffMultiplier() const { return backoffMultiplier_; }
    [[nodiscard]] double backoffCap() const { return backoffCap_; }
    [[nodiscard]] std::int64_t backoffMaxRetries() const { return backoffMaxRetries_; }
    /// How long a background request waits for the network to come back.
    [[nodiscard]] double connectivityWaitTimeout() const { return connectivityWaitTimeout_; }
    /// How long a request made for a user action waits for the network.
    [[nodiscard]] double userActionConnectivityWaitTimeout() const { return userActionConnectivityWaitTimeout_; }
    /// Retries after transport failures.
    [[nodiscard]] std::int64_t networkMaxRetries() const { return networkMaxRetries_; }
    /// Retries after server errors.
    [[nodiscard]] std::int64_t serverErrorMaxRetries() const { return serverErrorMaxRetries_; }
    [[nodiscard]] double requestTimeout() const { return requestTimeout_; }
    /// Time-out of a whole transfer; never below `requestTimeout`.
    [[nodiscard]] double resourceTimeout() const { return resourceTimeout_; }
    /// Quota units per second of one account: its bucket's capacity and refill.
    [[nodiscard]] std::int64_t unitsPerSecondBudget() const { return unitsPerSecondBudget_; }

    friend bool operator==(const QuotaPolicy&, const QuotaPolicy&) = default;

private:
    std::int64_t listPageSize_ = 500;
    std::int64_t detailChunkSize_ = 10;
    std::int64_t detailConcurrency_ = 2;
    double minInterChunkDelay_ = 0.5;
    std::int64_t batchModifyChunkSize_ = 250;
    double writeInterChunkDelay_ = 1.0;
    double backoffBase_ = 1.0;
    double backoffMultiplier_ = 2.0;
    double backoffCap_ = 64.0;
    std::int64_t backoffMaxRetries_ = 5;
    double connectivityWaitTimeout_ = 300.0;
    double userActionConnectivityWaitTimeout_ = 8.0;
    std::int64_t networkMaxRetries_ = 5;
    std::int64_t serverErrorMaxRetries_ = 5;
    double requestTimeout_ = 30.0;
    double resourceTimeout_ = 300.0;
    std::int64_t unitsPerSecondBudget_ = 200;
};

} // namespace MailboxGateway
