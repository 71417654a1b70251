#pragma once

#include <cstdint>
#include <optional>
#include <variant>

namespace MailboxGateway {

/// The coarse kind of a failed Gmail request, as the layers above the library read it.
class GmailFailureKind {
public:
    /// Any failure not covered below; the status is present when the failure was an HTTP answer.
    struct Other {
        std::optional<std::int64_t> statusCode;
        friend bool operator==(const Other&, const Other&) = default;
    };
    /// The provider asked the client to slow down.
    struct RateLimited {
        friend bool operator==(const RateLimited&, const RateLimited&) = default;
    };
    /// The access token was refused.
    struct AuthInvalid {
        friend bool operator==(const AuthInvalid&, const AuthInvalid&) = default;
    };
    /// No usable HTTP answer arrived.
    struct Network {
        friend bool operator==(const Network&, const Network&) = default;
    };
    /// The local machine cannot write.
    struct LocalFailure {
        friend bool operator==(const LocalFailure&, const LocalFailure&) = default;
    };
    /// An answer arrived but cannot be read.
    struct Parsing {
        friend bool operator==(const Parsing&, const Parsing&) = default;
    };
    using Value = std::variant<Other, RateLimited, AuthInvalid, Network, LocalFailure, Parsing>;

    GmailFailureKind(Value value) : value_(value) {}

    [[nodiscard]] static GmailFailureKind other(std::optional<std::int64_t> statusCode = std::nullopt) {
        return Value(Other{statusCode});
    }
    [[nodiscard]] static GmailFailureKind rateLimited() { return Value(RateLimited{}); }
    [[nodiscard]] static GmailFailureKind authInvalid() { return Value(AuthInvalid{}); }
    [[nodiscard]] static GmailFailureKind network() { return Value(Network{}); }
    [[nodiscard]] static GmailFailureKind localFailure() { return Value(LocalFailure{}); }
    [[nodiscard]] static GmailFailureKind parsing() { return Value(Parsing{}); }

    [[nodiscard]] const Value& value() const { return value_; }

    friend bool operator==(const GmailFailureKind&, const GmailFailureKind&) = default;

private:
    Value value_;
};

/// Implemented by exactly the errors that carry a failure kind: `GmailAPIError` and `GmailRequestFailure`. Callers
/// catch an error as this interface to learn its kind; an error that is not one carries none.
class GmailFailureKindCarrying {
public:
    [[nodiscard]] virtual GmailFailureKind gmailFailureKind() const = 0;

protected:
    GmailFailureKindCarrying() = default;
    GmailFailureKindCarrying(const GmailFailureKindCarrying&) = default;
    GmailFailureKindCarrying& operator=(const GmailFailureKindCarrying&) = default;
    ~GmailFailureKindCarrying() = default;
};

} // namespace MailboxGateway
