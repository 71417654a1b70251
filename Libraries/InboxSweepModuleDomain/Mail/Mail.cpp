/*
 * Builds the shared record behind a mail and derives values from it. The subscription key and the
 * identified texts are worked out again on each call, while the parsed recipients are stored at
 * construction.
 */
#include <InboxSweepModuleDomain/Mail/Mail.hpp>

#include <InboxSweepModuleDomain/Mail/MailText.hpp>
#include <InboxSweepModuleDomain/Subscriptions/MailSubscriptionPolicy.hpp>

namespace InboxSweepModuleDomain {

// recipient is copied, not moved, into the record because MailRecipients(recipient) reads it again
// in the same braces. These are evaluated left to right, so a move would leave the parser a
// moved-from string.
Mail::Mail(MailID id, Sender sender, std::string subject, Platform::Foundation::Date date, std::int64_t size,
           std::string snippet, std::vector<MailAttachment> attachments, std::optional<std::string> recipient,
           MailKindSet kinds, AttachmentSizeClass attachmentSizeClass, MailUnsubscribeCapability unsubscribeCapability,
           MailingListIdentity listIdentity)
    : stored_(std::make_shared<const Stored>(Stored{std::move(id), std::move(sender), std::move(subject), date, size,
                                                    std::move(snippet), std::move(attachments), recipient,
                                                    MailRecipients(recipient), kinds, attachmentSizeClass,
                                                    std::move(unsubscribeCapability), std::move(listIdentity)})) {}

std::optional<MailSubscriptionKey> Mail::subscriptionKey() const {
    return MailSubscriptionPolicy::standard().key(*this);
}

std::optional<std::string> Mail::identifiedSubject() const {
    return identifiedText(std::string_view(subject()));
}

std::optional<std::string> Mail::identifiedSnippet() const {
    return identifiedText(std::string_view(snippet()));
}

std::optional<std::string> Mail::identifiedRecipient() const {
    return identifiedPresentText(recipient());
}

Mail Mail::markedRead() const {
    // A mail already read is returned as a copy that shares the same record, without a new
    // allocation.
    if (!isUnread()) {
        return *this;
    }
    // Other copies of this mail may share the record, so the change is made on a copy of it; they
    // stay unread.
    Stored stored = *stored_;
    stored.kinds.erase(MailKind::unread);
    return Mail(std::make_shared<const Stored>(std::move(stored)));
}

} // namespace InboxSweepModuleDomain
