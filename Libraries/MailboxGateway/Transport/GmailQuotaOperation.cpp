/*
 * Converts between request kinds and their text names through two parallel arrays. A kind's
 * enumerator value is its index in both, which rawValue and fromRawValue depend on, so a new kind
 * must take the same position in the enum and in each array.
 */
#include <MailboxGateway/Transport/GmailQuotaOperation.hpp>

#include <algorithm>

namespace MailboxGateway {

const std::array<GmailQuotaOperation, 12>& GmailQuotaOperation::allCases() {
    static constexpr std::array<GmailQuotaOperation, 12> cases{
        messagesList,    messagesGetBatch, messagesTrash,         messagesBatchModify, draftsDelete,   draftsList,
        usersGetProfile, historyList,      historyListForListing, messagesGet,         messagesModify, attachmentsGet,
    };
    return cases;
}

const std::array<std::string_view, 12>& GmailQuotaOperation::allNames() {
    static constexpr std::array<std::string_view, 12> names{
        "messages.list",        "messages.get batch", "messages.trash",   "messages.batchModify",
        "drafts.delete",        "drafts.list",        "users.getProfile", "history.list",
        "history.list listing", "messages.get",       "messages.modify",  "messages.attachments.get",
    };
    return names;
}

// Finds the name's index and returns the case at that index: "history.list" is at 7, which gives
// historyList. An unknown or empty name gives nothing.
std::optional<GmailQuotaOperation> GmailQuotaOperation::fromRawValue(std::string_view rawValue) {
    const auto names = allNames();
    const auto found = std::find(names.begin(), names.end(), rawValue);
    if (found == names.end()) {
        return std::nullopt;
    }
    return allCases()[static_cast<std::size_t>(found - names.begin())];
}

} // namespace MailboxGateway
