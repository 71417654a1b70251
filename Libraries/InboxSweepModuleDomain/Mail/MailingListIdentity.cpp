/*
 * Lower-cases a list token at construction, so spellings differing only in case compare equal.
 */
#include <InboxSweepModuleDomain/Mail/MailingListIdentity.hpp>

#include <InboxSweepModuleDomain/Mail/MailText.hpp>

namespace InboxSweepModuleDomain {

MailingListIdentity::Token::Token(std::string_view value) : value_(lowercasedAddress(value)) {}

} // namespace InboxSweepModuleDomain
