#pragma once

#include <MailboxGateway/Transport/GmailFailureKind.hpp>

#include <Platform/Core/Error.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Platform::Foundation {
class Data;
}

namespace MailboxGateway {

/// The host name of the Gmail REST endpoint, which the provider's error details also use as the service name.
inline constexpr std::string_view defaultGmailAPIHost = "gmail.googleapis.com";

/// The provider's own error answer. Its description is its message.
class GmailAPIError final : public Platform::Core::Error, public GmailFailureKindCarrying {
public:
    GmailAPIError(std::int64_t statusCode, std::string message, std::optional<std::string> activationURL = std::nullopt)
        : statusCode_(statusCode), message_(std::move(message)), activationURL_(std::move(activationURL)) {}

    /// The HTTP status of the answer, never the body's own code.
    [[nodiscard]] std::int64_t statusCode() const { return statusCode_; }
    /// The provider's message, or the classifier's fallback text.
    [[nodiscard]] const std::string& message() const { return message_; }
    /// The link by which the account owner can enable the API, when the answer names one.
    [[nodiscard]] const std::optional<std::string>& activationURL() const { return activationURL_; }

    [[nodiscard]] std::string description() const override { return message_; }
    /// 429 is rate-limited, 401 auth-invalid, any other status `other` with that status.
    [[nodiscard]] GmailFailureKind gmailFailureKind() const override;

    /// The error of a body {"error": {"message": …}}; the activation link comes from the first "details" entry whose
    /// "metadata"."service" is `serviceName`. Nothing for any other body; never throws.
    [[nodiscard]] static std::optional<GmailAPIError> parse(const Platform::Foundation::Data& body,
                                                            std::int64_t statusCode,
                                                            std::string_view serviceName = defaultGmailAPIHost);

    friend bool operator==(const GmailAPIError& a, const GmailAPIError& b) {
        return a.statusCode_ == b.statusCode_ && a.message_ == b.message_ && a.activationURL_ == b.activationURL_;
    }

private:
    std::int64_t statusCode_;
    std::string message_;
    std::optional<std::string> activationURL_;
};

} // namespace MailboxGateway
