/*
 * Produces the list of message ids for a sync run by one of three routes: the whole mailbox, a
 * saved listing checkpoint, or the history since the last sync position. runListing() picks the
 * route from stored state and falls back to the whole mailbox when the history has expired. While
 * listing, pages are saved as a checkpoint so that an interrupted run can go on later. The routes
 * also bring the local cache in line by removing vanished messages, and the incremental one
 * updates stored labels. Reading must be complete before the cache is compared, or messages not
 * yet listed would be deleted.
 */
#include <MailboxGateway/Sync/GmailMessagesProvider.hpp>

#include <MailboxGateway/Transport/GmailMessagesError.hpp>

#include <Platform/Concurrency/Cancellation.hpp>

#include <algorithm>
#include <unordered_set>

namespace MailboxGateway {

namespace {

/// The stored page token of a checkpoint was refused; caught inside the checkpoint route only.
struct StoredPageTokenRejected {};

// Both the full and the resumed listing send this same query, so a stored page token continues the
// listing it came from.
const std::string trashExcluded = "-in:trash";
// Upper limit of ids for one load and one label update. With 1200 changed messages the chunks hold
// 500, 500 and 200.
constexpr std::size_t labelChunkSize = 500;

bool isHistoryExpired(const GmailMessagesError& error) {
    return error.value() == GmailMessagesError::Case::historyExpired;
}

std::vector<std::string> idsOf(const GmailMessageListPage& page) {
    std::vector<std::string> ids;
    ids.reserve(page.messages.size());
    for (const auto& ref : page.messages) {
        ids.push_back(ref.id);
    }
    return ids;
}

std::int64_t count(std::size_t size) {
    return static_cast<std::int64_t>(size);
}

} // namespace

// The run state is read once after the run has started, so the plan and any fallback work with the
// same history id. An expired history is the one error handled here; everything else reaches the
// caller.
std::vector<std::string> GmailMessagesProvider::runListing(const OnProgress& onProgress) {
    ensureRunStarted();
    const GmailRunState run = runStateSnapshot();
    const auto position = storage_->loadHistoryID(accountEmail_);
    const auto checkpoint = storage_->loadListingCheckpoint(accountEmail_);
    const GmailListingPlan plan = GmailListingPlan::decide(position, checkpoint, run.historyID);
    info(plan.logText());
    if (const auto* full = std::get_if<GmailListingPlan::Full>(&plan.route)) {
        return listWholeMailbox(full->historyID, onProgress);
    }
    if (const auto* resume = std::get_if<GmailListingPlan::FromCheckpoint>(&plan.route)) {
        return resumeListing(resume->checkpoint, run.historyID, onProgress);
    }
    const auto& incremental = std::get<GmailListingPlan::Incremental>(plan.route);
    try {
        auto ids = listIncrementally(incremental.syncPosition, onProgress);
        // Reached only after the incremental listing has finished, so a run that falls back to the
        // whole mailbox is not marked.
        markListingAppliedDelta();
        return ids;
    } catch (const GmailMessagesError& error) {
        if (!isHistoryExpired(error)) {
            throw;
        }
    }
    // Placed after the handler, so the error is already dealt with and a failure of the full
    // listing is reported as its own.
    info("sync position expired, listing the whole mailbox");
    listingWorkDiscoveredSubject_.send(std::monostate{});
    return listWholeMailbox(run.historyID, onProgress);
}

// Follows page tokens until a page comes without one; the first request has no token. Without a
// history id no checkpoint is written, since there would be no point from which to replay later
// changes.
std::vector<std::string> GmailMessagesProvider::listWholeMailbox(const std::optional<std::string>& historyID,
                                                                 const OnProgress& onProgress) {
    std::vector<std::string> listed;
    std::optional<std::string> token;
    do {
        // Checked before each request, so stopping between pages leaves the pages already saved
        // for a later run to resume.
        Platform::Concurrency::checkCancellation();
        const GmailMessageListPage page = client_->listMessages(trashExcluded, token, GmailQuotaPriority::background);
        const auto ids = idsOf(page);
        listed.insert(listed.end(), ids.begin(), ids.end());
        if (historyID) {
            // Ids and next token are handed over in one call, so the checkpoint's token matches
            // the ids it holds. After the last page the token is null, which marks the listing as
            // complete.
            storage_->appendListingPage(ids, page.nextPageToken, *historyID, accountEmail_);
        }
        onProgress(count(listed.size()));
        token = page.nextPageToken;
    } while (token);
    // Must wait for the last page: an id from a page not yet read would look stale and lose its
    // row.
    cacheDiff(listed);
    return listed;
}

// Removes stored rows whose id is missing from the listing. With a, b and c stored and a and c
// listed, b is removed. An empty listing removes every stored row of the account, so the caller
// must pass a complete one.
void GmailMessagesProvider::cacheDiff(const std::vector<std::string>& listed) {
    const std::unordered_set<std::string> listedSet(listed.begin(), listed.end());
    std::vector<std::string> stale;
    for (const auto& id : storage_->storedMessageIDs(accountEmail_)) {
        if (!listedSet.contains(id)) {
            stale.push_back(id);
        }
    }
    if (stale.empty()) {
        return;
    }
    storage_->removeMessages(stale, accountEmail_);
    info("cache diff removed " + std::to_string(stale.size()) + " stale rows");
}

// Finishes the saved listing if it has a token left, then replays the history since the listing
// began, as messages may have come or gone meanwhile. The result is saved again under the run's
// history id. A refused stored token or an expired history discards the checkpoint and lists the
// whole mailbox.
std::vector<std::string> GmailMessagesProvider::resumeListing(const GmailListingCheckpoint& checkpoint,
                                                              const std::optional<std::string>& runHistoryID,
                                                              const OnProgress& onProgress) {
    info(std::string(checkpoint.nextPageToken ? "listing continued" : "listing reused") + " from its checkpoint (" +
         std::to_string(checkpoint.ids.size()) + " ids in hand)");
    onProgress(count(checkpoint.ids.size()));
    // Filled by the handlers and used after the try block, so errors of the full listing are not
    // caught by these same handlers.
    std::optional<std::string> fallback;
    try {
        std::vector<std::string> listed = checkpoint.ids;
        if (checkpoint.nextPageToken) {
            std::string token = *checkpoint.nextPageToken;
            while (true) {
                Platform::Concurrency::checkCancellation();
                GmailMessageListPage page;
                try {
                    page = client_->listMessages(trashExcluded, token, GmailQuotaPriority::background);
                } catch (const GmailRequestFailure& failure) {
                    // Limited to the token that came from storage. A refusal of a token received
                    // during this run is a real failure and is passed on.
                    if (token == *checkpoint.nextPageToken && isStoredPageTokenRejection(failure)) {
                        throw StoredPageTokenRejected{};
                    }
                    throw;
                }
                const auto ids = idsOf(page);
                listed.insert(listed.end(), ids.begin(), ids.end());
                // Saved under the checkpoint's old history id, not the run's, because the changes
                // since then are not replayed yet. With the newer id, a run stopped here would
                // later skip those changes.
                storage_->appendListingPage(ids, page.nextPageToken, checkpoint.historyID, accountEmail_);
                onProgress(count(listed.size()));
                if (!page.nextPageToken) {
                    break;
                }
                token = *page.nextPageToken;
            }
        }

        GmailHistoryDelta delta;
        std::optional<std::string> historyToken;
        Platform::Concurrency::checkCancellation();
        while (true) {
            // Starts at the checkpoint's history id, which covers everything that changed while
            // the pages were being read, possibly over several runs.
            const GmailHistoryPage page = client_->listHistory(checkpoint.historyID, GmailHistoryScope::messages,
                                                               historyToken, GmailQuotaPriority::background);
            absorbHistoryPage(page.labelChanges, page.addedMessageIDs, page.deletedMessageIDs, delta);
            if (!page.nextPageToken) {
                break;
            }
            Platform::Concurrency::checkCancellation();
            historyToken = page.nextPageToken;
        }
        if (!delta.deleted.empty()) {
            storage_->removeMessages(delta.deleted, accountEmail_);
        }
        auto merged = mergeHistoryDelta(listed, delta.added, delta.deleted, delta.labelChanges);
        onProgress(count(merged.size()));
        // The list now includes the replayed history, so the checkpoint can move to the run's id
        // and the next replay is shorter. Without such an id the checkpoint stays as it is and a
        // later run replays from the old point.
        if (runHistoryID) {
            if (merged == listed) {
                // The saved ids are already right, so an empty page with no next token is enough.
                storage_->appendListingPage({}, std::nullopt, *runHistoryID, accountEmail_);
            } else {
                // Appending cannot take out deleted ids or change the order, so the old ids are
                // cleared before the merged list is written.
                storage_->clearListingCheckpoint(accountEmail_);
                storage_->appendListingPage(merged, std::nullopt, *runHistoryID, accountEmail_);
            }
        }
        cacheDiff(merged);
        return merged;
    } catch (const StoredPageTokenRejected&) {
        fallback = "listing checkpoint's page token rejected, listing the whole mailbox";
    } catch (const GmailMessagesError& error) {
        if (!isHistoryExpired(error)) {
            throw;
        }
        fallback = "listing checkpoint expired, listing the whole mailbox";
    }
    info(*fallback);
    // The full listing appends its pages, so leftover ids would mix with the new ones. Without a
    // run history id it writes no checkpoint at all, and the refused one would be tried again.
    storage_->clearListingCheckpoint(accountEmail_);
    return listWholeMailbox(runHistoryID, onProgress);
}

bool GmailMessagesProvider::isStoredPageTokenRejection(const GmailRequestFailure& failure) {
    // Only a fatal failure carries a provider error.
    const auto error = failure.apiError();
    // Status 400 is taken as a refused token. A failure without a provider error gives false and
    // is rethrown by the caller.
    return error && error->statusCode() == 400;
}

// Reads all changes since the given position, applies them to the store, then returns owed mail
// followed by the remaining merged ids. It does not save a new position itself, so an error midway
// leaves the old one to start from again.
std::vector<std::string> GmailMessagesProvider::listIncrementally(const std::string& since,
                                                                  const OnProgress& onProgress) {
    GmailHistoryDelta delta;
    std::int64_t pages = 0;
    std::optional<std::string> token;
    do {
        Platform::Concurrency::checkCancellation();
        const GmailHistoryPage page =
            client_->listHistory(since, GmailHistoryScope::labelsAndMessages, token, GmailQuotaPriority::background);
        absorbHistoryPage(page.labelChanges, page.addedMessageIDs, page.deletedMessageIDs, delta);
        ++pages;
        // Reports changes read so far, while the last call below reports the length of the list,
        // so the number can jump in either direction.
        onProgress(delta.touchedCount);
        token = page.nextPageToken;
    } while (token);
    info("history read over " + std::to_string(pages) + " page(s) (added=" + std::to_string(delta.added.size()) +
         ", deleted=" + std::to_string(delta.deleted.size()) +
         ", labelChanges=" + std::to_string(delta.labelChanges.size()) + ")");
    // Done before stored and owed ids are read below, so neither list brings a deleted message
    // back.
    if (!delta.deleted.empty()) {
        storage_->removeMessages(delta.deleted, accountEmail_);
        storage_->clearOwedMail(delta.deleted, accountEmail_);
    }
    applyHistoryLabelChanges(delta.labelChanges);
    const auto stored = storage_->messageIDsNewestFirst(accountEmail_);
    const auto owed = storage_->loadOwedMail(accountEmail_);
    const std::unordered_set<std::string> owedSet(owed.begin(), owed.end());
    const auto merged = mergeHistoryDelta(stored, delta.added, delta.deleted, delta.labelChanges);
    std::vector<std::string> listed;
    std::unordered_set<std::string> seen;
    // Owed mail goes first and repeats are dropped. With c, a, c owed and a, b, c merged, this
    // loop gives c, a and the next one adds b, so the result is c, a, b.
    for (const auto& id : owed) {
        if (seen.insert(id).second) {
            listed.push_back(id);
        }
    }
    for (const auto& id : merged) {
        if (!owedSet.contains(id)) {
            listed.push_back(id);
        }
    }
    onProgress(count(listed.size()));
    info("incremental listing done (listed=" + std::to_string(listed.size()) + ")");
    return listed;
}

// Changes of one message keep their order, which matters because adding and then removing a label
// ends differently from the reverse. The order of the messages themselves is not fixed.
std::unordered_map<std::string, std::vector<GmailHistoryLabelChange>>
GmailMessagesProvider::groupLabelChangesByMessage(const std::vector<GmailHistoryLabelChange>& changes) {
    std::unordered_map<std::string, std::vector<GmailHistoryLabelChange>> grouped;
    for (const auto& change : changes) {
        grouped[change.messageID].push_back(change);
    }
    return grouped;
}

// Rewrites the labels of stored messages only. For each chunk it loads the current labels, applies
// the changes in memory and writes back the full resulting lists.
void GmailMessagesProvider::applyHistoryLabelChanges(const std::vector<GmailHistoryLabelChange>& changes) {
    if (changes.empty()) {
        return;
    }
    const auto grouped = groupLabelChangesByMessage(changes);
    std::vector<std::string> ids;
    ids.reserve(grouped.size());
    for (const auto& [id, _] : grouped) {
        ids.push_back(id);
    }
    for (std::size_t start = 0; start < ids.size(); start += labelChunkSize) {
        const std::vector<std::string> chunk(
            ids.begin() + static_cast<std::ptrdiff_t>(start),
            ids.begin() + static_cast<std::ptrdiff_t>(std::min(ids.size(), start + labelChunkSize)));
        GmailLabelSets labels;
        for (const auto& message : storage_->loadMessages(chunk, accountEmail_)) {
            // The index creates the entry even for a message without labels, so that message can
            // still receive its first one. Ids that are not stored get no entry here.
            labels[message.id()].insert(message.labelIds().begin(), message.labelIds().end());
        }
        // None of the chunk's messages is stored, so there is nothing to update; later chunks may
        // still have some.
        if (labels.empty()) {
            continue;
        }
        std::vector<GmailHistoryLabelChange> chunkChanges;
        for (const auto& id : chunk) {
            // Cannot miss, because the ids of the chunk are the keys of this map.
            const auto& forID = grouped.at(id);
            chunkChanges.insert(chunkChanges.end(), forID.begin(), forID.end());
        }
        labels = applyLabelChanges(chunkChanges, std::move(labels));
        std::unordered_map<std::string, std::vector<std::string>> sorted;
        for (auto& [id, set] : labels) {
            std::vector<std::string> list(set.begin(), set.end());
            // Gives the stored list a fixed order, so equal label sets are written as equal lists
            // however the set iterates.
            std::ranges::sort(list);
            sorted.emplace(id, std::move(list));
        }
        (void)storage_->updateLabels(sorted, accountEmail_);
    }
}

} // namespace MailboxGateway
