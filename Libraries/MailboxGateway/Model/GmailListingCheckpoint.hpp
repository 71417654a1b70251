#pragma once

#include <MailboxGateway/Transport/GmailHistoryPage.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace MailboxGateway {

/// The resumable state of one account's full listing: the history position recorded with it, the page token to go
/// on from, and the ids listed so far, newest first.
struct GmailListingCheckpoint {
    std::string historyID;
    /// Absent once the last page has been listed.
    std::optional<std::string> nextPageToken;
    std::vector<std::string> ids;

    [[nodiscard]] bool isComplete() const { return !nextPageToken.has_value(); }
    friend bool operator==(const GmailListingCheckpoint&, const GmailListingCheckpoint&) = default;
};

/// The changes of one history read, gathered page by page. Lists are not de-duplicated.
struct GmailHistoryDelta {
    /// Oldest change first.
    std::vector<std::string> added;
    std::vector<std::string> deleted;
    std::vector<GmailHistoryLabelChange> labelChanges;
    /// Distinct ids in `touched`.
    std::int64_t touchedCount = 0;
    /// Every id named by `added`, `deleted` or a label change.
    std::unordered_set<std::string> touched;
};

/// Appends one page's changes to `delta`.
void absorbHistoryPage(const std::vector<GmailHistoryLabelChange>& labelChanges, const std::vector<std::string>& added,
                       const std::vector<std::string>& deleted, GmailHistoryDelta& delta);

/// The messages whose last change naming "TRASH" adds it.
[[nodiscard]] std::unordered_set<std::string> trashedIDs(const std::vector<GmailHistoryLabelChange>& changes);

/// `stored` (newest first) brought up to date: new ids newest first, then ids that came back into view through a
/// label change, then the stored ids that are neither deleted nor trashed; later repeats dropped. Linear in the
/// inputs.
[[nodiscard]] std::vector<std::string> mergeHistoryDelta(const std::vector<std::string>& stored,
                                                         const std::vector<std::string>& added,
                                                         const std::vector<std::string>& deleted,
                                                         const std::vector<GmailHistoryLabelChange>& labelChanges);

} // namespace MailboxGateway
