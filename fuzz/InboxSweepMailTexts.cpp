// The mail domain's readers of header texts: recipients, the identified form, sender addresses and attachment
// types take any bytes, answer well-formed UTF-8 and keep addresses lower case and trimmed.
#include "FuzzCheck.hpp"

#include <InboxSweepModuleDomain/Mail/MailAttachment.hpp>
#include <InboxSweepModuleDomain/Mail/MailRecipients.hpp>
#include <InboxSweepModuleDomain/Mail/MailText.hpp>
#include <InboxSweepModuleDomain/Mail/Sender.hpp>

#include <Platform/Foundation/JSONWriter.hpp>
#include <Platform/Foundation/Unicode.hpp>

#include <string>

using namespace InboxSweepModuleDomain;
namespace Unicode = Platform::Foundation::Unicode;
using Platform::Foundation::isValidUTF8;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto text = RuvoFuzz::text(data, size);
    const MailRecipients recipients{std::string(text)};
    RUVO_FUZZ_CHECK(recipients.isKnown());
    for (const auto& address : recipients.addresses()) {
        RUVO_FUZZ_CHECK(!address.empty() && isValidUTF8(address));
        RUVO_FUZZ_CHECK(Unicode::trimmingWhitespaceAndNewlines(address) == address);
        RUVO_FUZZ_CHECK(Unicode::lowercased(address) == address);
        RUVO_FUZZ_CHECK(recipients.contains(address));
    }
    if (const auto identified = identifiedText(text)) {
        RUVO_FUZZ_CHECK(!identified->empty() && isValidUTF8(*identified));
        RUVO_FUZZ_CHECK(identifiedText(*identified) == identified);
    }
    const Sender sender(text, std::string(text));
    RUVO_FUZZ_CHECK(isValidUTF8(sender.address()) && Unicode::lowercased(sender.address()) == sender.address());
    if (const auto name = sender.identifiedName()) {
        RUVO_FUZZ_CHECK(isValidUTF8(*name));
    }
    const RuvoFuzz::TwoParts parts(text);
    const MailAttachmentFileType type(std::string(parts.first), std::string(parts.second));
    RUVO_FUZZ_CHECK(static_cast<MailAttachmentFileType::Case>(type) <= MailAttachmentFileType::other);
    return 0;
}
