/*
 * Builds Mail values for tests from plain defaults, so a test spells out just the facts it checks.
 * A call to mail() starts a builder, chained setters overwrite its fields in place, and build() or
 * the implicit conversion passes them to the Mail constructor. Building is const, so one builder
 * can produce several mails and be changed in between.
 */
#pragma once

#include <InboxSweepModuleDomain/Mail/Mail.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace InboxSweepModuleDomain::Fixtures {

/// A mail with plain defaults; tests change what they look at.
struct MailBuilder {
    std::string id = "m1";
    std::string address = "news@example.com";
    std::optional<std::string> displayName;
    std::string subject = "Subject";
    double date = 0;
    std::int64_t size = 100;
    std::string snippet = "Snippet";
    std::vector<MailAttachment> attachments;
    std::optional<std::string> recipient;
    MailKindSet kinds{MailKind::inbox};
    // Not derived from size or attachments: build() hands it on as it stands, so a test that adds
    // attachments must set this field too if it looks at the class.
    AttachmentSizeClass sizeClass = AttachmentSizeClass::withoutAttachments;
    MailUnsubscribeCapability capability = MailUnsubscribeCapability::unavailable();
    MailingListIdentity list = MailingListIdentity::unknown();

    // The comma operator runs the assignment first and then yields *this, so setters chain on one
    // object. After mail() that object is a temporary: keep the chain with auto, which copies it,
    // since a stored reference would dangle after the statement.
    MailBuilder& withID(std::string value) { return id = std::move(value), *this; }
    MailBuilder& from(std::string value) { return address = std::move(value), *this; }
    MailBuilder& at(double seconds) { return date = seconds, *this; }
    MailBuilder& sized(std::int64_t bytes) { return size = bytes, *this; }
    // Replaces the whole set, so the default inbox kind is lost unless value names it.
    MailBuilder& withKinds(MailKindSet value) { return kinds = value, *this; }
    MailBuilder& oneClick(std::string endpoint = "https://example.com/u") {
        return capability = MailUnsubscribeCapability::oneClick(std::move(endpoint)), *this;
    }
    MailBuilder& manual() { return capability = MailUnsubscribeCapability::manual(), *this; }
    MailBuilder& onList(std::string token) {
        return list = MailingListIdentity::known(MailingListIdentity::Token(token)), *this;
    }
    MailBuilder& noList() { return list = MailingListIdentity::absent(), *this; }
    MailBuilder& to(std::optional<std::string> header) { return recipient = std::move(header), *this; }
    MailBuilder& withSubject(std::string value) { return subject = std::move(value), *this; }
    MailBuilder& withSnippet(std::string value) { return snippet = std::move(value), *this; }

    [[nodiscard]] Mail build() const {
        return Mail(MailID(id), Sender(address, displayName), subject, Platform::Foundation::Date(date), size, snippet,
                    attachments, recipient, kinds, sizeClass, capability, list);
    }
    // Being implicit, this lets a builder stand where a Mail is expected, such as an element of a
    // std::vector<Mail> list.
    operator Mail() const { return build(); }
};

inline MailBuilder mail(std::string id = "m1") {
    MailBuilder builder;
    builder.id = std::move(id);
    return builder;
}

} // namespace InboxSweepModuleDomain::Fixtures
