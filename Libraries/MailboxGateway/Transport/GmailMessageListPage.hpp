#pragma once

#include <MailboxGateway/Transport/GmailMessageRef.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace MailboxGateway {

/// One page of the message listing.
struct GmailMessageListPage {
    std::vector<GmailMessageRef> messages;
    /// Absent on the last page.
    std::optional<std::string> nextPageToken;
    std::optional<std::int64_t> resultSizeEstimate;
    friend bool operator==(const GmailMessageListPage&, const GmailMessageListPage&) = default;
};

} // namespace MailboxGateway
