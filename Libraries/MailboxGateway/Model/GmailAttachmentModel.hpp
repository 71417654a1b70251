#pragma once

#include <Platform/Foundation/Data.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace MailboxGateway {

/// One attachment or inline part of a message; identified by `partId`.
class GmailAttachmentModel {
public:
    GmailAttachmentModel(std::string partId, std::optional<std::string> filename, std::optional<std::string> mimeType,
                         std::int64_t sizeBytes, std::optional<std::string> attachmentId,
                         std::optional<std::string> contentID, std::optional<Platform::Foundation::Data> inlineData);

    /// The part's id, or a fresh random UUID text for a part that has none.
    [[nodiscard]] const std::string& partId() const noexcept { return partId_; }
    /// Absent for parts kept only for their attachment id or their inline data.
    [[nodiscard]] const std::optional<std::string>& filename() const noexcept { return filename_; }
    [[nodiscard]] const std::optional<std::string>& mimeType() const noexcept { return mimeType_; }
    /// The body's size; 0 when the answer gives none.
    [[nodiscard]] std::int64_t sizeBytes() const noexcept { return sizeBytes_; }
    /// The handle that fetches the content; absent for inline-data parts.
    [[nodiscard]] const std::optional<std::string>& attachmentId() const noexcept { return attachmentId_; }
    /// The Content-ID without angle brackets.
    [[nodiscard]] const std::optional<std::string>& contentID() const noexcept { return contentID_; }
    /// The decoded inline content, when the part carries it or the client fetched it.
    [[nodiscard]] const std::optional<Platform::Foundation::Data>& inlineData() const noexcept { return inlineData_; }

    friend bool operator==(const GmailAttachmentModel& a, const GmailAttachmentModel& b);

private:
    std::string partId_;
    std::optional<std::string> filename_;
    std::optional<std::string> mimeType_;
    std::int64_t sizeBytes_;
    std::optional<std::string> attachmentId_;
    std::optional<std::string> contentID_;
    std::optional<Platform::Foundation::Data> inlineData_;
};

} // namespace MailboxGateway
