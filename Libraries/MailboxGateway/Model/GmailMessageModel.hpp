#pragma once

#include <MailboxGateway/Model/GmailAttachmentModel.hpp>

#include <Platform/Foundation/Data.hpp>
#include <Platform/Foundation/Date.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Foundation {
class JSONObject;
}

namespace MailboxGateway {

/// The library's record of one message, read from a `messages.get` answer or rebuilt by the store from a row;
/// identified by `id`.
class GmailMessageModel {
public:
    /// Part objects of a MIME tree, in document order.
    using PartList = std::vector<const Platform::Foundation::JSONObject*>;

    /// Stores every field as given, except that an absent sender address is taken from `from`, an absent sender
    /// domain from that address, and the parsed date from `internalDate` (milliseconds) or else the Date header.
    /// The attachment counters are kept as given, not recomputed.
    GmailMessageModel(std::string id, std::string threadId, std::string snippet, std::optional<std::string> subject,
                      std::optional<std::string> from, std::optional<std::string> senderEmail,
                      std::optional<std::string> senderDomain, std::optional<std::string> date,
                      std::optional<std::int64_t> internalDate, std::optional<std::int64_t> sizeEstimate,
                      std::optional<std::string> mimeType, std::vector<std::string> labelIds, bool hasAttachments,
                      std::int64_t attachmentCount, std::int64_t attachmentTotalBytes,
                      std::vector<GmailAttachmentModel> attachments, std::optional<std::string> listUnsubscribe,
                      bool listUnsubscribePostOneClick, bool isMailingList, std::optional<std::string> listID,
                      bool hasListIDInformation, std::optional<std::string> bodyPlain,
                      std::optional<std::string> bodyHTML, std::optional<std::string> accountEmail,
                      std::optional<std::string> to);

    /// The model of one `messages.get` answer; nothing when the bytes are not a JSON object or have no text `id`.
    /// Every other missing or mistyped member falls back to empty or absent. Never throws.
    [[nodiscard]] static std::optional<GmailMessageModel> parse(const Platform::Foundation::Data& body,
                                                                std::optional<std::string> accountEmail);

    /// A copy with other attachments; the three attachment counters keep their values.
    [[nodiscard]] GmailMessageModel withAttachments(std::vector<GmailAttachmentModel> attachments) const;

    [[nodiscard]] const std::string& id() const noexcept { return id_; }
    [[nodiscard]] const std::string& threadId() const noexcept { return threadId_; }
    [[nodiscard]] const std::string& snippet() const noexcept { return snippet_; }
    [[nodiscard]] const std::optional<std::string>& subject() const noexcept { return subject_; }
    /// The raw From header, display name included.
    [[nodiscard]] const std::optional<std::string>& from() const noexcept { return from_; }
    /// Lower-cased.
    [[nodiscard]] const std::optional<std::string>& senderEmail() const noexcept { return senderEmail_; }
    /// Lower-cased.
    [[nodiscard]] const std::optional<std::string>& senderDomain() const noexcept { return senderDomain_; }
    /// The raw Date header.
    [[nodiscard]] const std::optional<std::string>& date() const noexcept { return date_; }
    /// When the message was received (preferred) or dated.
    [[nodiscard]] const std::optional<Platform::Foundation::Date>& parsedDate() const noexcept { return parsedDate_; }
    /// Milliseconds since 1970-01-01 UTC.
    [[nodiscard]] std::optional<std::int64_t> internalDate() const noexcept { return internalDate_; }
    [[nodiscard]] std::optional<std::int64_t> sizeEstimate() const noexcept { return sizeEstimate_; }
    /// The top-level part's MIME type.
    [[nodiscard]] const std::optional<std::string>& mimeType() const noexcept { return mimeType_; }
    [[nodiscard]] const std::vector<std::string>& labelIds() const noexcept { return labelIds_; }
    [[nodiscard]] bool hasAttachments() const noexcept { return hasAttachments_; }
    [[nodiscard]] std::int64_t attachmentCount() const noexcept { return attachmentCount_; }
    [[nodiscard]] std::int64_t attachmentTotalBytes() const noexcept { return attachmentTotalBytes_; }
    /// Attachment and inline parts in document order.
    [[nodiscard]] const std::vector<GmailAttachmentModel>& attachments() const noexcept { return attachments_; }
    [[nodiscard]] const std::optional<std::string>& listUnsubscribe() const noexcept { return listUnsubscribe_; }
    /// The message offers one-click unsubscribing.
    [[nodiscard]] bool listUnsubscribePostOneClick() const noexcept { return listUnsubscribePostOneClick_; }
    /// A List-Id header was present or `listUnsubscribe` is.
    [[nodiscard]] bool isMailingList() const noexcept { return isMailingList_; }
    /// The normalised list identifier.
    [[nodiscard]] const std::optional<std::string>& listID() const noexcept { return listID_; }
    /// `listID` reflects a reading of the headers (false for store rows older than that reading).
    [[nodiscard]] bool hasListIDInformation() const noexcept { return hasListIDInformation_; }
    /// The first textual body that is not HTML.
    [[nodiscard]] const std::optional<std::string>& bodyPlain() const noexcept { return bodyPlain_; }
    [[nodiscard]] const std::optional<std::string>& bodyHTML() const noexcept { return bodyHTML_; }
    /// The account whose mailbox holds the message.
    [[nodiscard]] const std::optional<std::string>& accountEmail() const noexcept { return accountEmail_; }
    [[nodiscard]] const std::optional<std::string>& to() const noexcept { return to_; }

    [[nodiscard]] bool isUnread() const { return hasLabel("UNREAD"); }
    [[nodiscard]] bool isStarred() const { return hasLabel("STARRED"); }
    [[nodiscard]] bool isInbox() const { return hasLabel("INBOX"); }
    [[nodiscard]] bool isSpam() const { return hasLabel("SPAM"); }
    [[nodiscard]] bool isTrash() const { return hasLabel("TRASH"); }
    [[nodiscard]] bool isDraft() const { return hasLabel("DRAFT"); }
    [[nodiscard]] bool isSent() const { return hasLabel("SENT"); }

    /// The English name of a system label; any other id, in another letter case too, unchanged.
    [[nodiscard]] static std::string displayName(std::string_view labelId);
    /// A Date header in either fixed pattern, with or without the weekday, after a trailing parenthesised comment
    /// is removed; the numeric offset decides the zone. Absent for anything else.
    [[nodiscard]] static std::optional<Platform::Foundation::Date> parseDate(std::string_view text);
    /// The lower-cased text inside the last angle-bracket pair, or the whole trimmed value when it has an at sign.
    [[nodiscard]] static std::optional<std::string> emailAddress(std::optional<std::string_view> header);
    /// The lower-cased text after the last at sign; absent when there is none or it is empty.
    [[nodiscard]] static std::optional<std::string> domain(std::optional<std::string_view> email);
    /// The List-Id's identifier (inside angle brackets when it has them), at most 998 characters, lower-cased.
    [[nodiscard]] static std::optional<std::string> normalizedListID(std::optional<std::string_view> value);
    /// The part's first Content-ID header without white space and angle brackets at its ends.
    [[nodiscard]] static std::optional<std::string> contentID(const Platform::Foundation::JSONObject& part);
    /// URL-safe base64, padding optional; any character outside the alphabet (white space too) gives nothing.
    [[nodiscard]] static std::optional<Platform::Foundation::Data> decodeBase64URL(std::string_view text);

    /// Appends the attachment and inline parts of `parts` and of the parts inside them, in pre-order.
    static void collectAttachments(const PartList& parts, std::vector<GmailAttachmentModel>& into);
    /// Fills the empty body slots from the textual parts of `parts`, depth first, until both are filled.
    static void collectBodies(const PartList& parts, std::optional<std::string>& plain,
                              std::optional<std::string>& html);

    friend bool operator==(const GmailMessageModel& a, const GmailMessageModel& b);

private:
    [[nodiscard]] bool hasLabel(std::string_view label) const;

    std::string id_;
    std::string threadId_;
    std::string snippet_;
    std::optional<std::string> subject_;
    std::optional<std::string> from_;
    std::optional<std::string> senderEmail_;
    std::optional<std::string> senderDomain_;
    std::optional<std::string> date_;
    std::optional<Platform::Foundation::Date> parsedDate_;
    std::optional<std::int64_t> internalDate_;
    std::optional<std::int64_t> sizeEstimate_;
    std::optional<std::string> mimeType_;
    std::vector<std::string> labelIds_;
    bool hasAttachments_;
    std::int64_t attachmentCount_;
    std::int64_t attachmentTotalBytes_;
    std::vector<GmailAttachmentModel> attachments_;
    std::optional<std::string> listUnsubscribe_;
    bool listUnsubscribePostOneClick_;
    bool isMailingList_;
    std::optional<std::string> listID_;
    bool hasListIDInformation_;
    std::optional<std::string> bodyPlain_;
    std::optional<std::string> bodyHTML_;
    std::optional<std::string> accountEmail_;
    std::optional<std::string> to_;
};

} // namespace MailboxGateway
