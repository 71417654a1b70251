#pragma once

#include <Platform/Core/Error.hpp>

#include <cstddef>
#include <functional>
#include <string>

namespace MailboxGateway {

/// The messages provider's error; equal by alternative.
class GmailMessagesError final : public Platform::Core::Error {
public:
    enum class Case {
        /// Declared; nothing raises it.
        noAuthSession,
        /// The access-token refresh gave no token.
        noAccessToken,
        /// A request address could not be formed.
        invalidURL,
        /// No HTTP answer arrived (always wrapped in a network failure).
        noData,
        /// The stored history position is too old for the provider.
        historyExpired,
    };

    GmailMessagesError(Case value) : value_(value) {}

    [[nodiscard]] Case value() const { return value_; }
    [[nodiscard]] std::string description() const override;

    friend bool operator==(const GmailMessagesError& a, const GmailMessagesError& b) { return a.value_ == b.value_; }

private:
    Case value_;
};

} // namespace MailboxGateway

template <> struct std::hash<MailboxGateway::GmailMessagesError> {
    std::size_t operator()(const MailboxGateway::GmailMessagesError& error) const noexcept {
        return std::hash<int>{}(static_cast<int>(error.value()));
    }
};
