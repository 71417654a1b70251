#pragma once

#include <MailboxGateway/Model/GmailMessageModel.hpp>

#include <string>
#include <unordered_set>
#include <vector>

namespace MailboxGateway {

/// What a detail fetch gave: the messages in arrival order, the ids worth asking for again (their batch was rate
/// limited) and the ids the provider no longer has.
struct GmailDetailFetchResult {
    std::vector<GmailMessageModel> messages;
    std::unordered_set<std::string> retriableIDs;
    std::unordered_set<std::string> goneIDs;
};

} // namespace MailboxGateway
