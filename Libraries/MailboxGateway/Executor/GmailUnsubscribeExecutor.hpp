#pragma once

#include <MailboxGateway/Executor/UnsubscribeAddressGuard.hpp>
#include <MailboxGateway/Executor/UnsubscribeCapability.hpp>
#include <MailboxGateway/Transport/BackoffSchedule.hpp>
#include <MailboxGateway/Transport/QuotaPolicy.hpp>

#include <Platform/Concurrency/Clock.hpp>
#include <Platform/HTTP/URLSession.hpp>
#include <Platform/LogKit/LogCategory.hpp>
#include <Platform/Publishers/AnyPublisher.hpp>

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace MailboxGateway {

struct GmailSenderUnsubscribeRequest {
    std::string senderEmail;
    /// Newest first.
    std::vector<UnsubscribeCapability> capabilities;

    GmailSenderUnsubscribeRequest(std::string senderEmail, std::vector<UnsubscribeCapability> capabilities)
        : senderEmail(std::move(senderEmail)), capabilities(std::move(capabilities)) {}
    GmailSenderUnsubscribeRequest(std::string senderEmail, UnsubscribeCapability capability)
        : senderEmail(std::move(senderEmail)), capabilities{std::move(capability)} {}
    friend bool operator==(const GmailSenderUnsubscribeRequest&, const GmailSenderUnsubscribeRequest&) = default;
};

/// What became of one sender.
class GmailUnsubscribeOutcome {
public:
    enum class Case { failed, unanswered, unsubscribed, unavailable };

    /// An endpoint answered, but not with success.
    [[nodiscard]] static GmailUnsubscribeOutcome failed(std::string reason) {
        return {Case::failed, std::move(reason)};
    }
    /// No endpoint was reachable, or the work was stopped.
    [[nodiscard]] static GmailUnsubscribeOutcome unanswered(std::string reason) {
        return {Case::unanswered, std::move(reason)};
    }
    [[nodiscard]] static GmailUnsubscribeOutcome unsubscribed() { return {Case::unsubscribed, {}}; }
    [[nodiscard]] static GmailUnsubscribeOutcome unavailable() { return {Case::unavailable, {}}; }

    [[nodiscard]] Case value() const { return case_; }
    /// Empty for `unsubscribed` and `unavailable`.
    [[nodiscard]] const std::string& reason() const { return reason_; }
    friend bool operator==(const GmailUnsubscribeOutcome&, const GmailUnsubscribeOutcome&) = default;

private:
    GmailUnsubscribeOutcome(Case value, std::string reason) : case_(value), reason_(std::move(reason)) {}
    Case case_;
    std::string reason_;
};

using GmailUnsubscribeOutcomes = std::map<std::string, GmailUnsubscribeOutcome>;

class GmailUnsubscribeExecutorType {
public:
    virtual ~GmailUnsubscribeExecutorType() = default;
    /// One map from sender address to outcome, then the finish; never fails. Nothing is posted without a
    /// subscription; cancelling it stops the work.
    [[nodiscard]] virtual Platform::Publishers::AnyPublisher<GmailUnsubscribeOutcomes, std::exception_ptr>
    unsubscribe(std::vector<GmailSenderUnsubscribeRequest> requests) = 0;
};

/// The session settings of the executor: no redirect is followed (the 3xx answer is the result), https only. The
/// platform's session keeps no cookies, so none is sent, accepted or stored.
struct GmailUnsubscribeRedirectRefusal {
    static void apply(Platform::HTTP::URLSessionConfiguration& configuration) {
        configuration.maximumRedirects = 0;
        configuration.allowsOnlyHTTPS = true;
    }
};

struct GmailUnsubscribeExecutorEnvironment {
    /// Used with the redirect refusal applied; absent: the policy's time-outs.
    std::optional<Platform::HTTP::URLSessionConfiguration> configuration;
    /// Back-off waits and elapsed times; the continuous clock unless told.
    std::shared_ptr<const Platform::Concurrency::Clock> clock;
    UnsubscribeAddressGuard::Resolver resolve = UnsubscribeAddressGuard::systemResolve;
    /// Tests only: addresses let through although not public (a loopback test server).
    std::function<bool(const std::string& address)> testAllowsAddress;
    Platform::LogKit::LogCategory category = Platform::LogKit::LogCategory("gmail.unsubscribe");
};

/// Sends one-click unsubscribe POSTs (RFC 8058) for one account's senders, one sender and one endpoint at a time.
/// Every endpoint's host must resolve only to public addresses, and the transfer is pinned to them. Not checked: the
/// sender's DKIM authentication of the headers, on which RFC 8058 relies.
class GmailUnsubscribeExecutor final : public GmailUnsubscribeExecutorType,
                                       public std::enable_shared_from_this<GmailUnsubscribeExecutor> {
public:
    using Environment = GmailUnsubscribeExecutorEnvironment;
    static constexpr std::size_t maximumEndpoints = 10;
    static constexpr double maximumWaitSeconds = 60;

    [[nodiscard]] static std::shared_ptr<GmailUnsubscribeExecutor>
    make(const std::string& accountEmail, const QuotaPolicy& policy, Environment environment = {});

    Platform::Publishers::AnyPublisher<GmailUnsubscribeOutcomes, std::exception_ptr>
    unsubscribe(std::vector<GmailSenderUnsubscribeRequest> requests) override;

    /// "link <n> path segment(s), params <names>" or "…, no params": the address without its path or values.
    [[nodiscard]] static std::string endpointDescription(const std::string& address);

private:
    struct Token {};

public:
    GmailUnsubscribeExecutor(Token, const std::string& accountEmail, const QuotaPolicy& policy,
                             Environment environment);

private:
    [[nodiscard]] GmailUnsubscribeOutcome unsubscribeSender(const GmailSenderUnsubscribeRequest& request) const;
    [[nodiscard]] GmailUnsubscribeOutcome tryEndpoint(const std::string& prefix, const std::string& address,
                                                      const std::string& label) const;

    QuotaPolicy policy_;
    BackoffSchedule backoff_;
    std::shared_ptr<Platform::HTTP::URLSession> urlSession_;
    std::string accountTag_;
    Environment environment_;
};

} // namespace MailboxGateway
