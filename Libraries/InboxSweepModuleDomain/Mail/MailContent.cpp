/*
 * Chooses which body of a loaded mail to show and derives its identified recipient on demand,
 * leaving the stored recipient unchanged.
 */
#include <InboxSweepModuleDomain/Mail/MailContent.hpp>

#include <InboxSweepModuleDomain/Mail/MailText.hpp>

namespace InboxSweepModuleDomain {

namespace Unicode = Platform::Foundation::Unicode;

MailBody MailBody::select(const std::optional<std::string>& html, const std::optional<std::string>& plain) {
    if (html && !Unicode::trimmingWhitespaceAndNewlines(*html).empty()) {
        // Qualified because the parameter `html` hides the factory of the same name.
        return MailBody::html(*html);
    }
    if (plain && !Unicode::trimmingWhitespaceAndNewlines(*plain).empty()) {
        return plainText(*plain);
    }
    return none();
}

std::optional<std::string> MailContent::identifiedRecipient() const {
    return identifiedPresentText(recipient_);
}

} // namespace InboxSweepModuleDomain
