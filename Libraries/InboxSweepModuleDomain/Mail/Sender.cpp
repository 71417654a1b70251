/*
 * Stores the address lower-cased but the display name as given. The `identified` methods clean the
 * stored text afresh on each call and leave the members unchanged.
 */
#include <InboxSweepModuleDomain/Mail/Sender.hpp>

#include <InboxSweepModuleDomain/Mail/MailText.hpp>

namespace InboxSweepModuleDomain {

Sender::Sender(std::string_view address, std::optional<std::string> displayName)
    : address_(lowercasedAddress(address)), displayName_(std::move(displayName)) {}

std::optional<std::string> Sender::identifiedName() const {
    return identifiedPresentText(displayName_);
}

std::optional<std::string> Sender::identifiedAddress() const {
    return identifiedText(std::string_view(address_));
}

} // namespace InboxSweepModuleDomain
