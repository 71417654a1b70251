/*
 * Converts messages to store rows and back. Labels travel inside the message row as JSON text,
 * while attachments become rows of their own, tied to the message by its id and account. Reading
 * back needs both the message row and its attachment rows.
 */
#include <MailboxGateway/Store/GmailStoreMapping.hpp>

#include <Platform/Foundation/JSONDecoder.hpp>
#include <Platform/Foundation/JSONEncoder.hpp>

namespace MailboxGateway::StoreRows {

std::string labelsJSON(const std::vector<std::string>& labels) {
    return Platform::Foundation::JSONEncoder().encode(labels);
}

std::vector<std::string> decodeLabels(const std::string& json) {
    return Platform::Foundation::JSONDecoder().decode<std::vector<std::string>>(json);
}

// Values are given by position, in the order MessageRow::decode uses. Many neighbours share a
// type, so swapping two, such as subject and sender, would still compile.
MessageRow messageRow(const GmailMessageModel& message, const std::string& account, double fetchedAt) {
    return {message.id(),
            account,
            message.threadId(),
            message.snippet(),
            message.subject(),
            message.from(),
            message.senderEmail(),
            message.senderDomain(),
            message.date(),
            message.internalDate(),
            message.sizeEstimate(),
            message.mimeType(),
            labelsJSON(message.labelIds()),
            message.hasAttachments(),
            message.attachmentCount(),
            message.attachmentTotalBytes(),
            message.listUnsubscribe(),
            message.listUnsubscribePostOneClick(),
            message.isMailingList(),
            message.listID(),
            message.hasListIDInformation(),
            fetchedAt,
            message.to()};
}

std::vector<AttachmentRow> attachmentRows(const GmailMessageModel& message, const std::string& account) {
    std::vector<AttachmentRow> rows;
    rows.reserve(message.attachments().size());
    // Three attachments get positions 0, 1 and 2, which keeps the message's order recoverable from
    // the rows.
    std::int64_t position = 0;
    for (const auto& attachment : message.attachments()) {
        rows.push_back({message.id(), account, position++, attachment.partId(), attachment.filename(),
                        attachment.mimeType(), attachment.sizeBytes(), attachment.attachmentId()});
    }
    return rows;
}

// Attachments are taken in the order given and not matched against the row, so the caller passes
// this message's rows, already sorted by position. Label text that does not decode makes the whole
// conversion throw.
GmailMessageModel messageModel(const MessageRow& row, const std::vector<AttachmentRow>& attachments) {
    std::vector<GmailAttachmentModel> models;
    models.reserve(attachments.size());
    for (const auto& attachment : attachments) {
        models.emplace_back(attachment.partID, attachment.filename, attachment.mimeType, attachment.sizeBytes,
                            attachment.attachmentID, std::nullopt, std::nullopt);
    }
    // The list id is passed on only when listIDKnown is set. This keeps "not known" (no id, false)
    // apart from "known to have none" (no id, true).
    return GmailMessageModel(
        row.id, row.threadID, row.snippet, row.subject, row.sender, row.senderEmail, row.senderDomain, row.dateRaw,
        row.internalDate, row.sizeEstimate, row.mimeType, decodeLabels(row.labelIDsJSON), row.hasAttachments,
        row.attachmentCount, row.attachmentTotalBytes, std::move(models), row.listUnsubscribe,
        row.listUnsubscribePostOneClick, row.isMailingList, row.listIDKnown ? row.listID : std::nullopt,
        row.listIDKnown, std::nullopt, std::nullopt, row.accountEmail, row.recipient);
}

} // namespace MailboxGateway::StoreRows
