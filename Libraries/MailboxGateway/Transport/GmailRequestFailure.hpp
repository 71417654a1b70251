#pragma once

#include <MailboxGateway/Transport/GmailAPIError.hpp>
#include <MailboxGateway/Transport/GmailFailureKind.hpp>

#include <Platform/Core/Error.hpp>

#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace Platform::Foundation {
class Data;
}
namespace Platform::HTTP {
struct HTTPURLResponse;
}

namespace MailboxGateway {

/// The failure of one Gmail request as the request executor acts on it. Underlying errors are shared with whoever
/// else holds them.
class GmailRequestFailure final : public Platform::Core::Error, public GmailFailureKindCarrying {
public:
    /// HTTP 429, or another non-2xx answer whose body names a rate limit.
    struct RateLimited {
        /// Seconds, from the answer's "Retry-After".
        std::optional<double> retryAfter;
    };
    /// The transport failed, no HTTP answer arrived, or the token refresh failed for a passing reason.
    struct Network {
        std::exception_ptr underlying;
    };
    /// The transport failed because the local machine cannot write.
    struct LocalWriteFailed {
        std::exception_ptr underlying;
    };
    /// Any other non-2xx answer; the classifier's payload is a `GmailAPIError`.
    struct Fatal {
        std::exception_ptr underlying;
    };
    /// HTTP 401.
    struct AuthInvalid {};
    /// A 2xx answer whose body cannot be read.
    struct Parsing {};
    using Value = std::variant<RateLimited, Network, LocalWriteFailed, Fatal, AuthInvalid, Parsing>;

    GmailRequestFailure(Value value) : value_(std::move(value)) {}

    [[nodiscard]] static GmailRequestFailure rateLimited(std::optional<double> retryAfter) {
        return Value(RateLimited{retryAfter});
    }
    [[nodiscard]] static GmailRequestFailure network(std::exception_ptr underlying) {
        return Value(Network{std::move(underlying)});
    }
    [[nodiscard]] static GmailRequestFailure localWriteFailed(std::exception_ptr underlying) {
        return Value(LocalWriteFailed{std::move(underlying)});
    }
    [[nodiscard]] static GmailRequestFailure fatal(std::exception_ptr underlying) {
        return Value(Fatal{std::move(underlying)});
    }
    [[nodiscard]] static GmailRequestFailure authInvalid() { return Value(AuthInvalid{}); }
    [[nodiscard]] static GmailRequestFailure parsing() { return Value(Parsing{}); }

    [[nodiscard]] const Value& value() const { return value_; }
    /// The payload of `fatal` when it is a provider error answer.
    [[nodiscard]] std::optional<GmailAPIError> apiError() const;

    /// A short text for logs, counters and telemetry: "rateLimited", "network(url:-1009)", "fatal(http=403)", …
    [[nodiscard]] std::string reasonText() const;
    [[nodiscard]] std::string description() const override { return reasonText(); }
    /// A `fatal` failure is `other` with its provider error's status (401 and 429 included), without one otherwise.
    [[nodiscard]] GmailFailureKind gmailFailureKind() const override;

    /// The failure of one request's outcome, or nothing for a 2xx answer. A transport error decides alone; then no
    /// HTTP response is `network` over `GmailMessagesError::noData`; then 2xx, 429, 401, a rate-limit body (any
    /// status), and `fatal` over the provider's error answer or the fallback text.
    [[nodiscard]] static std::optional<GmailRequestFailure>
    classify(const std::optional<Platform::HTTP::HTTPURLResponse>& response, const std::exception_ptr& error,
             const std::optional<Platform::Foundation::Data>& data, std::string_view serviceName = defaultGmailAPIHost);

private:
    Value value_;
};

/// Whether the error, or one of up to four errors below it, is POSIX ENOSPC or the URL error "cannot write to file".
[[nodiscard]] bool isLocalWriteFailure(const std::exception_ptr& error);

/// "Retry-After" as a finite, non-negative number of seconds in the C library's number syntax; an HTTP date, any
/// text around the number other than spaces and tabs, and a non-finite or negative value give nothing.
[[nodiscard]] std::optional<double> retryAfterSeconds(const Platform::HTTP::HTTPURLResponse& response);

/// Whether the body is an error answer naming a rate limit: a reason "rateLimitExceeded" or
/// "userRateLimitExceeded" in "error"."errors", else the status "RESOURCE_EXHAUSTED". Never throws.
[[nodiscard]] bool isRateLimitBody(const std::optional<Platform::Foundation::Data>& body);

} // namespace MailboxGateway
