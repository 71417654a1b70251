#include <InboxSweepModuleDomain/Mail/Mail.hpp>

#include <InboxSweepModuleDomain/Mail/MailText.hpp>
#include <InboxSweepModuleDomain/Subscriptions/MailSubscriptionPolicy.hpp>

namespace InboxSweepModuleDomain {

Mail::Mail(MailID id, Sender sender, std::string subject, Platform::Foundation::Date date, std::int64_t size,
           std::string snippet, std::vector<MailAttachment> attachments, std::optional<std::string> recipient,
           MailKindSet kinds, AttachmentSizeClass attachmentSizeClass, MailUnsubscribeCapability unsubscribeCapability,
           MailingListIdentity listIdentity)
    : id_(std::move(id)), sender_(std::move(sender)), subject_(std::move(subject)), date_(date), size_(size),
      snippet_(std::move(snippet)), attachments_(std::move(attachments)), recipient_(std::move(recipient)),
      recipients_(recipient_), kinds_(kinds), attachmentSizeClass_(attachmentSizeClass),
      unsubscribeCapability_(std::move(unsubscribeCapability)), listIdentity_(std::move(listIdentity)) {}

std::optional<MailSubscriptionKey> Mail::subscriptionKey() const {
    return MailSubscriptionPolicy::standard().key(*this);
}

std::optional<std::string> Mail::identifiedSubject() const {
    return identifiedText(std::string_view(subject_));
}

std::optional<std::string> Mail::identifiedSnippet() const {
    return identifiedText(std::string_view(snippet_));
}

std::optional<std::string> Mail::identifiedRecipient() const {
    return identifiedPresentText(recipient_);
}

Mail Mail::markedRead() const {
    Mail copy = *this;
    copy.kinds_.erase(MailKind::unread);
    return copy;
}

} // namespace InboxSweepModuleDomain
