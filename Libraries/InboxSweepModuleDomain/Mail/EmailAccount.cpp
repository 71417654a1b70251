/*
 * Builds an account whose address passes through lowercasedAddress first, so spellings differing
 * only in case are stored alike.
 */
#include <InboxSweepModuleDomain/Mail/EmailAccount.hpp>

#include <InboxSweepModuleDomain/Mail/MailText.hpp>

namespace InboxSweepModuleDomain {

EmailAccount::EmailAccount(std::string_view email, Platform::Foundation::Date connectedAt)
    : email_(lowercasedAddress(email)), connectedAt_(connectedAt) {}

} // namespace InboxSweepModuleDomain
