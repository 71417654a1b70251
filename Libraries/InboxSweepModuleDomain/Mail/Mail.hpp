/*
 * Presents a mail as a light handle on one constant, shared record. The accessors read straight
 * from that record, and the yes-or-no questions are answered from its kinds, its unsubscribe
 * capability or the subscription policy. Changing a mail means building a new record and wrapping
 * it in a new handle, as markedRead does, so existing copies keep their content.
 */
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
#include <memory>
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

    // The accessors that return references point into the shared record, so a reference stays
    // valid while some copy of the mail still holds it. They dereference stored_ unchecked and
    // must not be called on a moved-from mail, whose pointer is null.
    [[nodiscard]] const MailID& id() const { return stored_->id; }
    [[nodiscard]] const Sender& sender() const { return stored_->sender; }
    [[nodiscard]] const std::string& subject() const { return stored_->subject; }
    [[nodiscard]] Platform::Foundation::Date date() const { return stored_->date; }
    /// The provider's size estimate in bytes.
    [[nodiscard]] std::int64_t size() const { return stored_->size; }
    [[nodiscard]] const std::string& snippet() const { return stored_->snippet; }
    [[nodiscard]] const std::vector<MailAttachment>& attachments() const { return stored_->attachments; }
    /// The raw To header.
    [[nodiscard]] const std::optional<std::string>& recipient() const { return stored_->recipient; }
    [[nodiscard]] const MailRecipients& recipients() const { return stored_->recipients; }
    // Returned by value, so editing the result leaves the mail as it was.
    [[nodiscard]] MailKindSet kinds() const { return stored_->kinds; }
    [[nodiscard]] AttachmentSizeClass attachmentSizeClass() const { return stored_->attachmentSizeClass; }
    [[nodiscard]] const MailUnsubscribeCapability& unsubscribeCapability() const {
        return stored_->unsubscribeCapability;
    }
    [[nodiscard]] const MailingListIdentity& listIdentity() const { return stored_->listIdentity; }

    [[nodiscard]] bool isDraft() const { return kinds().contains(MailKind::draft); }
    [[nodiscard]] bool isSpam() const { return kinds().contains(MailKind::spam); }
    [[nodiscard]] bool isUnread() const { return kinds().contains(MailKind::unread); }
    // Converted to a signed type, so that it can be mixed with the other std::int64_t counts
    // without signed-unsigned comparisons.
    [[nodiscard]] std::int64_t attachmentCount() const { return static_cast<std::int64_t>(attachments().size()); }
    // One of the four kinds is enough; the mail need not carry them all.
    [[nodiscard]] bool isFiledUnderCategoryTab() const {
        return kinds().intersects({MailKind::social, MailKind::promotions, MailKind::updates, MailKind::forums});
    }
    /// One-click or manual unsubscribe.
    [[nodiscard]] bool qualifiesAsBulkMail() const {
        return unsubscribeCapability().kind() != MailUnsubscribeCapability::Case::unavailable;
    }
    // A reference into the record, with the same lifetime as the other accessors.
    [[nodiscard]] const std::optional<std::string>& unsubscribeEndpoint() const {
        return unsubscribeCapability().endpoint();
    }
    /// The key of the standard subscription policy.
    [[nodiscard]] std::optional<MailSubscriptionKey> subscriptionKey() const;
    // Asks the policy for the key each time and discards it. Code that needs the key as well
    // should call subscriptionKey() once and test the result.
    [[nodiscard]] bool qualifiesAsSubscriptionMail() const { return subscriptionKey().has_value(); }

    [[nodiscard]] std::optional<std::string> identifiedSubject() const;
    [[nodiscard]] std::optional<std::string> identifiedSnippet() const;
    [[nodiscard]] std::optional<std::string> identifiedRecipient() const;

    /// This mail without the `unread` kind.
    [[nodiscard]] Mail markedRead() const;

    // Copies share their record, so the pointer test settles them without looking at any text. Two
    // mails built separately from the same data have different records and are equal through the
    // field comparison. It covers the kinds as well, so an unread mail differs from its
    // markedRead() result.
    friend bool operator==(const Mail& a, const Mail& b) {
        return a.stored_ == b.stored_ || Stored::fields.equal(*a.stored_, *b.stored_);
    }

private:
    // Immutable and shared between copies: a mail is copied into snapshots, rows and subscriptions many times.
    struct Stored {
        MailID id;
        Sender sender;
        std::string subject;
        Platform::Foundation::Date date;
        std::int64_t size;
        std::string snippet;
        std::vector<MailAttachment> attachments;
        // Kept next to the parsed recipients below, which derive from it. Code that builds a
        // changed record must update both together; markedRead touches neither.
        std::optional<std::string> recipient;
        MailRecipients recipients;
        MailKindSet kinds;
        AttachmentSizeClass attachmentSizeClass;
        MailUnsubscribeCapability unsubscribeCapability;
        MailingListIdentity listIdentity;

        // Equality of mails runs over this table, so a new member has to be listed here to count
        // in comparisons. The lambda is called on the spot to initialise the constant, and the
        // using-directive stays inside it.
        static constexpr auto fields = [] {
            using namespace Platform::Foundation;
            return fieldTable<TextEquality::canonical>(
                field("id", &Stored::id), field("sender", &Stored::sender), field("subject", &Stored::subject),
                field("date", &Stored::date), field("size", &Stored::size), field("snippet", &Stored::snippet),
                field("attachments", &Stored::attachments), field("recipient", &Stored::recipient).omittedWhenAbsent(),
                field("recipients", &Stored::recipients), field("kinds", &Stored::kinds),
                field("attachmentSizeClass", &Stored::attachmentSizeClass),
                field("unsubscribeCapability", &Stored::unsubscribeCapability),
                field("listIdentity", &Stored::listIdentity));
        }();
    };

    // The pointer must not be null, as nothing checks it later; markedRead passes a fresh
    // make_shared result.
    explicit Mail(std::shared_ptr<const Stored> stored) : stored_(std::move(stored)) {}

    // Copying a mail copies this pointer and raises a reference count; the texts and attachments
    // are not duplicated. The const is what makes sharing work, because no holder can alter the
    // record under another.
    std::shared_ptr<const Stored> stored_;
};

} // namespace InboxSweepModuleDomain
