/*
 * Picks one of two fixed texts by the variant's alternative; a third alternative would silently
 * get the rate-limit text.
 */
#include <MailboxGateway/Transport/GmailAPIClientError.hpp>

namespace MailboxGateway {

std::string GmailAPIClientError::description() const {
    if (std::holds_alternative<SessionInvalid>(value_)) {
        return "The Gmail account's authorization is no longer valid; reconnect the account.";
    }
    return "The Gmail API kept refusing requests for exceeding its rate limit.";
}

} // namespace MailboxGateway
