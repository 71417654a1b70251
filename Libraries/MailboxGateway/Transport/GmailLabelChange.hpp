#pragma once

#include <string>
#include <vector>

namespace MailboxGateway {

/// Label ids to add to and remove from one message.
struct GmailLabelChange {
    std::vector<std::string> add;
    std::vector<std::string> remove;
    friend bool operator==(const GmailLabelChange&, const GmailLabelChange&) = default;

    /// Marks a message read.
    [[nodiscard]] static GmailLabelChange markRead() { return {{}, {"UNREAD"}}; }
    /// Moves a message to the trash.
    [[nodiscard]] static GmailLabelChange trash() { return {{"TRASH"}, {"INBOX", "SPAM"}}; }
};

} // namespace MailboxGateway
