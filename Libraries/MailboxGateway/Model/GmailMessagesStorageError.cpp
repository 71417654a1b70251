#include <MailboxGateway/Model/GmailMessagesStorageError.hpp>

namespace MailboxGateway {

std::string GmailMessagesStorageError::description() const {
    return "The local mail store is unavailable.";
}

} // namespace MailboxGateway
