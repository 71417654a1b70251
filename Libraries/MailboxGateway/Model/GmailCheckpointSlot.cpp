/*
 * Compares and hashes checkpoint slots through the Unicode helpers instead of byte by byte; the
 * two must stay paired, since equal slots need equal hashes.
 */
#include <MailboxGateway/Model/GmailCheckpointSlot.hpp>

#include <Platform/Foundation/Unicode.hpp>

namespace MailboxGateway {

bool operator==(const GmailCheckpointSlot& a, const GmailCheckpointSlot& b) {
    return Platform::Foundation::Unicode::equivalent(a.rawValue_, b.rawValue_);
}

} // namespace MailboxGateway

std::size_t
std::hash<MailboxGateway::GmailCheckpointSlot>::operator()(const MailboxGateway::GmailCheckpointSlot& slot) const {
    return Platform::Foundation::Unicode::canonicalHash(slot.rawValue());
}
