#pragma once

#include <Platform/Core/Error.hpp>

#include <string>
#include <variant>

namespace MailboxGateway {

/// The two failures that end a request for good. Carries no failure kind; its description never names the address.
class GmailAPIClientError final : public Platform::Core::Error {
public:
    /// The account's authorization is no longer usable.
    struct SessionInvalid {
        std::string email;
        friend bool operator==(const SessionInvalid&, const SessionInvalid&) = default;
    };
    /// The rate-limit retry budget is spent.
    struct RateLimitRetriesExhausted {
        friend bool operator==(const RateLimitRetriesExhausted&, const RateLimitRetriesExhausted&) = default;
    };
    using Value = std::variant<SessionInvalid, RateLimitRetriesExhausted>;

    GmailAPIClientError(Value value) : value_(std::move(value)) {}

    [[nodiscard]] static GmailAPIClientError sessionInvalid(std::string email) {
        return Value(SessionInvalid{std::move(email)});
    }
    [[nodiscard]] static GmailAPIClientError rateLimitRetriesExhausted() { return Value(RateLimitRetriesExhausted{}); }

    [[nodiscard]] const Value& value() const { return value_; }
    [[nodiscard]] std::string description() const override;

    friend bool operator==(const GmailAPIClientError& a, const GmailAPIClientError& b) { return a.value_ == b.value_; }

private:
    Value value_;
};

} // namespace MailboxGateway
