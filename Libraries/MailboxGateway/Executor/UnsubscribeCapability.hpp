#pragma once

#include <MailboxGateway/Model/GmailMessageModel.hpp>
#include <MailboxGateway/Store/GmailMessagesStorageType.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace MailboxGateway {

/// Whether a sender can be unsubscribed with one POST (RFC 8058), and where to.
class UnsubscribeCapability {
public:
    [[nodiscard]] static UnsubscribeCapability unavailable() { return UnsubscribeCapability(std::nullopt); }
    /// `endpoint`: an absolute https URL with a host.
    [[nodiscard]] static UnsubscribeCapability oneClick(std::string endpoint) {
        return UnsubscribeCapability(std::move(endpoint));
    }

    /// The first "<https://…>" entry with a host of the List-Unsubscribe value, when the List-Unsubscribe-Post
    /// header announced one-click; else unavailable.
    [[nodiscard]] static UnsubscribeCapability classify(const std::optional<std::string>& listUnsubscribe,
                                                        bool postOneClick);
    [[nodiscard]] static UnsubscribeCapability classify(const GmailMessageModel& message);

    [[nodiscard]] bool isOneClick() const { return endpoint_.has_value(); }
    /// The endpoint of `oneClick`.
    [[nodiscard]] const std::optional<std::string>& endpoint() const { return endpoint_; }

    friend bool operator==(const UnsubscribeCapability&, const UnsubscribeCapability&) = default;

private:
    explicit UnsubscribeCapability(std::optional<std::string> endpoint) : endpoint_(std::move(endpoint)) {}
    std::optional<std::string> endpoint_;
};

/// The capability of a stored message of a sender.
[[nodiscard]] UnsubscribeCapability capability(const GmailUnsubscribeCandidate& candidate);

} // namespace MailboxGateway
