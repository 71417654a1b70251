#include <MailboxGateway/Model/AttachmentData.hpp>

#include <MailboxGateway/Model/GmailMessageModel.hpp>
#include <MailboxGateway/Model/MessageJSON.hpp>

namespace MailboxGateway {

std::optional<Platform::Foundation::Data> attachmentData(const Platform::Foundation::Data& body) {
    const auto document = detail::readJSON(body);
    const auto* top = document ? document->objectValue() : nullptr;
    const auto* data = top ? detail::textMember(*top, "data") : nullptr;
    if (!data) {
        return std::nullopt;
    }
    return GmailMessageModel::decodeBase64URL(*data);
}

} // namespace MailboxGateway
