/*
 * Maps each error alternative to a fixed English sentence.
 */
#include <MailboxGateway/Transport/GmailMessagesError.hpp>

namespace MailboxGateway {

std::string GmailMessagesError::description() const {
    switch (value_) {
    case Case::noAuthSession:
        return "No auth session for account.";
    case Case::noAccessToken:
        return "Could not obtain access token.";
    case Case::invalidURL:
        return "Invalid Gmail API URL.";
    case Case::noData:
        return "No data from Gmail API.";
    case Case::historyExpired:
        return "The saved Gmail history position has expired.";
    }
    // Reached only if value_ holds a number outside the enumerators, since every case above
    // returns.
    return "Gmail messages error.";
}

} // namespace MailboxGateway
