#pragma once

// Between the library's records and the store's rows; shared by the store and its in-memory fake.

#include <MailboxGateway/Model/GmailMessageModel.hpp>
#include <MailboxGateway/Store/GmailStoreRows.hpp>

#include <string>
#include <vector>

namespace MailboxGateway::StoreRows {

/// Ids at most per statement.
inline constexpr std::size_t chunkSize = 500;

/// The texts as a compact JSON array, in order.
[[nodiscard]] std::string labelsJSON(const std::vector<std::string>& labels);
/// A JSON array of texts; anything else fails with the decoder's error.
[[nodiscard]] std::vector<std::string> decodeLabels(const std::string& json);

/// The row of `message` under `account` (the message's own account is not stored).
[[nodiscard]] MessageRow messageRow(const GmailMessageModel& message, const std::string& account, double fetchedAt);
/// One row per attachment, positions counting from 0.
[[nodiscard]] std::vector<AttachmentRow> attachmentRows(const GmailMessageModel& message, const std::string& account);
/// The message again, its derived fields made by the model's own constructor; no bodies, no inline data.
[[nodiscard]] GmailMessageModel messageModel(const MessageRow& row, const std::vector<AttachmentRow>& attachments);

} // namespace MailboxGateway::StoreRows
