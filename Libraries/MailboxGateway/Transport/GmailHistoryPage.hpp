#pragma once

#include <MailboxGateway/Transport/GmailHistoryScope.hpp>

#include <Platform/Foundation/Data.hpp>
#include <Platform/Foundation/JSONValue.hpp>

#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace MailboxGateway {

/// The label change of one message as one history record reports it: one list filled, the other empty.
struct GmailHistoryLabelChange {
    std::string messageID;
    std::vector<std::string> added;
    std::vector<std::string> removed;
    friend bool operator==(const GmailHistoryLabelChange&, const GmailHistoryLabelChange&) = default;
};

/// One parsed page of mailbox history. Lists keep page order and duplicates.
struct GmailHistoryPage {
    GmailHistoryScope scope = GmailHistoryScope::labels;
    /// Empty for scope `messages`.
    std::vector<GmailHistoryLabelChange> labelChanges;
    /// Empty for scope `labels`.
    std::vector<std::string> addedMessageIDs;
    std::vector<std::string> deletedMessageIDs;
    /// Absent on the last page.
    std::optional<std::string> nextPageToken;
    friend bool operator==(const GmailHistoryPage&, const GmailHistoryPage&) = default;

    /// The page of a history.list answer, or nothing when the body is not a JSON object. Every other deviation
    /// is skipped; never throws.
    [[nodiscard]] static std::optional<GmailHistoryPage> parse(const Platform::Foundation::Data& body,
                                                               GmailHistoryScope scope);
    /// The message ids of a "messagesAdded" or "messagesDeleted" value (null when absent): empty unless it is an
    /// array of objects; elements without a text "message"."id" are skipped.
    [[nodiscard]] static std::vector<std::string> messageIDs(const Platform::Foundation::JSONValue* value);
};

/// The labels read for a batch of messages, and the ids that got no answer in a rate-limited chunk.
struct GmailLabelFetchResult {
    std::unordered_map<std::string, std::vector<std::string>> labelIDsByMessageID;
    std::unordered_set<std::string> retriableIDs;
    friend bool operator==(const GmailLabelFetchResult&, const GmailLabelFetchResult&) = default;
};

using GmailLabelSets = std::unordered_map<std::string, std::unordered_set<std::string>>;

/// `labels` with `changes` applied in order; a change for an id the map does not hold is skipped.
[[nodiscard]] GmailLabelSets applyLabelChanges(const std::vector<GmailHistoryLabelChange>& changes,
                                               GmailLabelSets labels);

} // namespace MailboxGateway
