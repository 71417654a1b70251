#pragma once

#include <cstdint>
#include <string_view>

namespace MailboxGateway {

/// Where a request executor reports timings and retry events, held as a shared `std::shared_ptr`. Each requirement
/// takes the raw name of the request's `GmailQuotaOperation` first. Called from whatever thread runs a request,
/// from several requests at once: implementations guard their own state.
class GmailRequestObserving {
public:
    virtual ~GmailRequestObserving() = default;

    /// Seconds spent waiting for quota units before one attempt.
    virtual void recordQuotaWait(std::string_view operation, double seconds) = 0;
    /// Seconds spent obtaining the access token for one attempt, whether or not it succeeded.
    virtual void recordTokenRefresh(std::string_view operation, double seconds) = 0;
    /// One data task that delivered an answer or failed other than by cancellation, with its duration.
    virtual void recordRequest(std::string_view operation, double seconds) = 0;
    /// A rate-limited answer, followed by a back-off of the given length.
    virtual void recordRateLimited(std::string_view operation, double backoffSeconds) = 0;
    /// The rate-limit retries of a request are used up.
    virtual void recordRetryBudgetExhausted(std::string_view operation) = 0;
    /// After a transport failure the network came back after the given wait; the request is sent again.
    virtual void recordTransportRetry(std::string_view operation, double connectivityWaitSeconds) = 0;
    /// A server error is retried.
    virtual void recordServerErrorRetry(std::string_view operation, std::int64_t statusCode) = 0;
    /// The executor gave up after transport failures.
    virtual void recordTransportGaveUp(std::string_view operation) = 0;
};

/// An observer that keeps nothing, for callers that want no reports.
class GmailRequestObserverIgnoringAll final : public GmailRequestObserving {
public:
    void recordQuotaWait(std::string_view, double) override {}
    void recordTokenRefresh(std::string_view, double) override {}
    void recordRequest(std::string_view, double) override {}
    void recordRateLimited(std::string_view, double) override {}
    void recordRetryBudgetExhausted(std::string_view) override {}
    void recordTransportRetry(std::string_view, double) override {}
    void recordServerErrorRetry(std::string_view, std::int64_t) override {}
    void recordTransportGaveUp(std::string_view) override {}
};

} // namespace MailboxGateway
