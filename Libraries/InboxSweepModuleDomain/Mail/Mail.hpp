#pragma once

#include <InboxSweepModuleDomain/Mail/MailAttachment.hpp>
#include <InboxSweepModuleDomain/Mail/MailID.hpp>
#include <InboxSweepModuleDomain/Mail/MailKind.hpp>
#include <InboxSweepModuleDomain/Mail/MailRecipients.hpp>
#include <InboxSweepModuleDomain/Mail/MailSubscriptionKey.hpp>
#include <InboxSweepModuleDomain/Mail/MailUnsubscribeCapability.hpp>
#include <InboxSweepModuleDomain/Mail/MailingListIdentity.hpp>
#include <InboxSweepModuleDomain/Mail/Sender.hpp>

#include <Platform/Foundation/Date.hpp>
#include <Platform/Foundation/FieldTable.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace InboxSweepModuleDomain {

/// One mail as the cleanup feature sees it. Not hashable: containers key mails by `id`.
class Mail {
public:
    /// `recipients` is parsed from `recipient`.
    Mail(MailID id, Sender sender, std::string subject, Platform::Foundation::Date date, std::int64_t size,
         std::string snippet, std::vector<MailAttachment> attachments, std::optional<std::string> recipient,
         MailKindSet kinds, AttachmentSizeClass attachmentSizeClass, MailUnsubscribeCapability unsubscribeCapability,
         MailingListIdentity listIdentity);

    [[nodiscard]] const MailID& id() const { return id_; }
    [[nodiscard]] const Sender& sender() const { return sender_; }
    [[nodiscard]] const std::string& subject() const { return subject_; }
    [[nodiscard]] Platform::Foundation::Date date() const { return date_; }
    /// The provider's size estimate in bytes.
    [[nodiscard]] std::int64_t size() const { return size_; }
    [[nodiscard]] const std::string& snippet() const { return snippet_; }
    [[nodiscard]] const std::vector<MailAttachment>& attachments() const { return attachments_; }
    /// The raw To header.
    [[nodiscard]] const std::optional<std::string>& recipient() const { return recipient_; }
    [[nodiscard]] const MailRecipients& recipients() const { return recipients_; }
    [[nodiscard]] MailKindSet kinds() const { return kinds_; }
    [[nodiscard]] AttachmentSizeClass attachmentSizeClass() const { return attachmentSizeClass_; }
    [[nodiscard]] const MailUnsubscribeCapability& unsubscribeCapability() const { return unsubscribeCapability_; }
    [[nodiscard]] const MailingListIdentity& listIdentity() const { return listIdentity_; }

    [[nodiscard]] bool isDraft() const { return kinds_.contains(MailKind::draft); }
    [[nodiscard]] bool isSpam() const { return kinds_.contains(MailKind::spam); }
    [[nodiscard]] bool isUnread() const { return kinds_.contains(MailKind::unread); }
    [[nodiscard]] std::int64_t attachmentCount() const { return static_cast<std::int64_t>(attachments_.size()); }
    [[nodiscard]] bool isFiledUnderCategoryTab() const {
        return kinds_.intersects({MailKind::social, MailKind::promotions, MailKind::updates, MailKind::forums});
    }
    /// One-click or manual unsubscribe.
    [[nodiscard]] bool qualifiesAsBulkMail() const {
        return unsubscribeCapability_.kind() != MailUnsubscribeCapability::Case::unavailable;
    }
    [[nodiscard]] const std::optional<std::string>& unsubscribeEndpoint() const {
        return unsubscribeCapability_.endpoint();
    }
    /// The key of the standard subscription policy.
    [[nodiscard]] std::optional<MailSubscriptionKey> subscriptionKey() const;
    [[nodiscard]] bool qualifiesAsSubscriptionMail() const { return subscriptionKey().has_value(); }

    [[nodiscard]] std::optional<std::string> identifiedSubject() const;
    [[nodiscard]] std::optional<std::string> identifiedSnippet() const;
    [[nodiscard]] std::optional<std::string> identifiedRecipient() const;

    /// This mail without the `unread` kind.
    [[nodiscard]] Mail markedRead() const;

private:
    MailID id_;
    Sender sender_;
    std::string subject_;
    Platform::Foundation::Date date_;
    std::int64_t size_;
    std::string snippet_;
    std::vector<MailAttachment> attachments_;
    std::optional<std::string> recipient_;
    MailRecipients recipients_;
    MailKindSet kinds_;
    AttachmentSizeClass attachmentSizeClass_;
    MailUnsubscribeCapability unsubscribeCapability_;
    MailingListIdentity listIdentity_;

public:
    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::canonical>(
            field("id", &Mail::id_), field("sender", &Mail::sender_), field("subject", &Mail::subject_),
            field("date", &Mail::date_), field("size", &Mail::size_), field("snippet", &Mail::snippet_),
            field("attachments", &Mail::attachments_), field("recipient", &Mail::recipient_).omittedWhenAbsent(),
            field("recipients", &Mail::recipients_), field("kinds", &Mail::kinds_),
            field("attachmentSizeClass", &Mail::attachmentSizeClass_),
            field("unsubscribeCapability", &Mail::unsubscribeCapability_), field("listIdentity", &Mail::listIdentity_));
    }();
    friend bool operator==(const Mail& a, const Mail& b) { return fields.equal(a, b); }
};

} // namespace InboxSweepModuleDomain
