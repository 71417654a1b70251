#pragma once

#include <MailboxGateway/Transport/GmailConnectivityWaiter.hpp>
#include <MailboxGateway/Transport/GmailQuotaCoordinator.hpp>
#include <MailboxGateway/Transport/GmailQuotaOperation.hpp>
#include <MailboxGateway/Transport/GmailRequestLogContext.hpp>
#include <MailboxGateway/Transport/GmailRequestObserving.hpp>
#include <MailboxGateway/Transport/GmailRetryRules.hpp>
#include <MailboxGateway/Transport/QuotaPolicy.hpp>

#include <Platform/Concurrency/Clock.hpp>
#include <Platform/Foundation/Data.hpp>
#include <Platform/HTTP/HTTPURLResponse.hpp>
#include <Platform/HTTP/URLRequest.hpp>
#include <Platform/HTTP/URLSession.hpp>
#include <Platform/LogKit/LogCategory.hpp>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace MailboxGateway {

/// The category of the rate-limit lines: "gmail.quota".
[[nodiscard]] const Platform::LogKit::LogCategory& gmailQuotaLogCategory();

/// What tests replace: the clock of the measured times (nanoseconds, `CLOCK_MONOTONIC` unless told), the clock
/// of the pauses (the continuous clock unless told) and the writer of the rate-limit lines.
struct GmailRequestExecutorEnvironment {
    GmailQuotaCoordinator::NowNanoseconds nowNanoseconds = GmailQuotaCoordinator::monotonicNanoseconds;
    std::shared_ptr<const Platform::Concurrency::Clock> pauseClock;
    Platform::LogKit::LogCategory quotaCategory = gmailQuotaLogCategory();
};

/// Sends every Gmail request of one account: takes quota units, a fresh access token, sends, classifies the answer
/// and retries rate limits, server errors and transport failures, each within a budget of its own per call. Holds
/// no state of its own; any number of calls may run at once.
class GmailRequestExecutor {
public:
    /// A token valid now; throws as the token refresh does.
    using AccessToken = std::function<std::string()>;
    /// Builds the request around a fresh access token.
    using RequestBuilder = std::function<Platform::HTTP::URLRequest(const std::string& accessToken)>;

    struct Response {
        Platform::Foundation::Data body;
        Platform::HTTP::HTTPURLResponse response;
    };

    using Environment = GmailRequestExecutorEnvironment;

    GmailRequestExecutor(std::string accountEmail, AccessToken accessToken,
                         std::shared_ptr<GmailQuotaCoordinator> quotaCoordinator, QuotaPolicy policy,
                         GmailRetryRules rules, std::shared_ptr<GmailConnectivityWaiting> connectivity,
                         std::shared_ptr<const Platform::HTTP::URLSession> urlSession,
                         GmailRequestLogContext logContext, std::shared_ptr<GmailRequestObserving> observer,
                         std::string accountTag, Environment environment = {});

    /// The first answer with a 2xx status. Throws `CancellationError` when the task is cancelled (at each wait),
    /// the token's or the builder's own errors unchanged, and the classified failures otherwise.
    [[nodiscard]] Response perform(std::int64_t cost, GmailQuotaPriority priority, GmailQuotaOperation operation,
                                   const RequestBuilder& builder) const;

    [[nodiscard]] const std::string& accountEmail() const { return accountEmail_; }
    [[nodiscard]] const std::string& accountTag() const { return accountTag_; }

private:
    struct Delivered {
        Platform::Foundation::Data body;
        Platform::HTTP::HTTPURLResponse response;
    };

    /// One transfer: the whole body, or the transport's error. Cancelling the calling task aborts it.
    [[nodiscard]] Delivered send(const Platform::HTTP::URLRequest& request) const;
    /// The network branch: the attempts with one more network retry, or throws.
    [[nodiscard]] GmailRequestAttempts handleTransportFailure(GmailRequestAttempts attempts, std::string_view operation,
                                                              const std::string& message, GmailQuotaPriority priority,
                                                              std::exception_ptr underlying) const;
    [[nodiscard]] double secondsSince(std::uint64_t start) const;
    void pause(double seconds) const;

    std::string accountEmail_;
    AccessToken accessToken_;
    std::shared_ptr<GmailQuotaCoordinator> quotaCoordinator_;
    QuotaPolicy policy_;
    GmailRetryRules rules_;
    std::shared_ptr<GmailConnectivityWaiting> connectivity_;
    std::shared_ptr<const Platform::HTTP::URLSession> urlSession_;
    GmailRequestLogContext logContext_;
    std::shared_ptr<GmailRequestObserving> observer_;
    std::string accountTag_;
    Environment environment_;
};

} // namespace MailboxGateway
