#include <MailboxGateway/Model/GmailAttachmentModel.hpp>

#include <Platform/Foundation/Unicode.hpp>

namespace MailboxGateway {

namespace Unicode = Platform::Foundation::Unicode;

GmailAttachmentModel::GmailAttachmentModel(std::string partId, std::optional<std::string> filename,
                                           std::optional<std::string> mimeType, std::int64_t sizeBytes,
                                           std::optional<std::string> attachmentId,
                                           std::optional<std::string> contentID,
                                           std::optional<Platform::Foundation::Data> inlineData)
    : partId_(std::move(partId)), filename_(std::move(filename)), mimeType_(std::move(mimeType)), sizeBytes_(sizeBytes),
      attachmentId_(std::move(attachmentId)), contentID_(std::move(contentID)), inlineData_(std::move(inlineData)) {}

bool operator==(const GmailAttachmentModel& a, const GmailAttachmentModel& b) {
    return Unicode::equivalent(a.partId_, b.partId_) && Unicode::equivalent(a.filename_, b.filename_) &&
           Unicode::equivalent(a.mimeType_, b.mimeType_) && a.sizeBytes_ == b.sizeBytes_ &&
           Unicode::equivalent(a.attachmentId_, b.attachmentId_) && Unicode::equivalent(a.contentID_, b.contentID_) &&
           a.inlineData_ == b.inlineData_;
}

} // namespace MailboxGateway
