/*
 * Builds library messages for tests from named fields, so that a test sets just the ones it cares
 * about and leaves the long positional constructor call to make().
 */
#pragma once

#include <MailboxGateway/Model/GmailMessageModel.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace InboxSweepModule::Testing {

/// The fields of a library message, named, with plain defaults; `make()` builds the record.
struct GmailMessageFields {
    std::string id = "m1";
    std::string threadId = "t1";
    std::string snippet;
    std::optional<std::string> subject;
    std::optional<std::string> from;
    std::optional<std::string> senderEmail;
    std::optional<std::string> date;
    std::optional<std::int64_t> internalDate;
    std::optional<std::int64_t> sizeEstimate;
    std::vector<std::string> labelIds;
    bool hasAttachments = false;
    std::int64_t attachmentCount = 0;
    std::int64_t attachmentTotalBytes = 0;
    std::vector<MailboxGateway::GmailAttachmentModel> attachments;
    std::optional<std::string> listUnsubscribe;
    bool listUnsubscribePostOneClick = false;
    std::optional<std::string> listID;
    bool hasListIDInformation = false;
    std::optional<std::string> bodyPlain;
    std::optional<std::string> bodyHTML;
    std::optional<std::string> accountEmail;
    std::optional<std::string> to;

    // Const and without side effects on the fields, so one instance can build several messages:
    // change `id` between two calls and the rest stays the same.
    [[nodiscard]] MailboxGateway::GmailMessageModel make() const {
        // The arguments are positional, so their order must follow the library constructor. The
        // two std::nullopt arguments have no field here and stay absent in every message built.
        // The flag after the one-click argument is derived: it is true once either list header is
        // set, so a `listID` alone is enough, even an empty string. `hasListIDInformation` is not
        // derived and stays false until a test sets it.
        return MailboxGateway::GmailMessageModel(
            id, threadId, snippet, subject, from, senderEmail, std::nullopt, date, internalDate, sizeEstimate,
            std::nullopt, labelIds, hasAttachments, attachmentCount, attachmentTotalBytes, attachments, listUnsubscribe,
            listUnsubscribePostOneClick, listUnsubscribe.has_value() || listID.has_value(), listID,
            hasListIDInformation, bodyPlain, bodyHTML, accountEmail, to);
    }
};

} // namespace InboxSweepModule::Testing
