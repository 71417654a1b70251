/*
 * Folds mailbox history into a stored list of message ids. absorbHistoryPage gathers pages into
 * one delta in the order they are absorbed, and that order matters later: trashedIDs lets the last
 * TRASH change win, and mergeHistoryDelta reads the added ids backwards. The merge looks ids up
 * through views into its inputs and writes a fresh list.
 */
#include <MailboxGateway/Model/GmailListingCheckpoint.hpp>

#include <algorithm>
#include <string_view>

namespace MailboxGateway {

void absorbHistoryPage(const std::vector<GmailHistoryLabelChange>& labelChanges, const std::vector<std::string>& added,
                       const std::vector<std::string>& deleted, GmailHistoryDelta& delta) {
    delta.added.insert(delta.added.end(), added.begin(), added.end());
    delta.deleted.insert(delta.deleted.end(), deleted.begin(), deleted.end());
    delta.labelChanges.insert(delta.labelChanges.end(), labelChanges.begin(), labelChanges.end());
    delta.touched.insert(added.begin(), added.end());
    delta.touched.insert(deleted.begin(), deleted.end());
    for (const auto& change : labelChanges) {
        delta.touched.insert(change.messageID);
    }
    // Taken from the set, so an id added on one page and relabelled on another counts once.
    delta.touchedCount = static_cast<std::int64_t>(delta.touched.size());
}

std::unordered_set<std::string> trashedIDs(const std::vector<GmailHistoryLabelChange>& changes) {
    std::unordered_set<std::string> trashed;
    const auto names = [](const std::vector<std::string>& labels) {
        return std::ranges::find(labels, "TRASH") != labels.end();
    };
    for (const auto& change : changes) {
        // The added side is tested first, so a change naming TRASH on both sides counts as
        // trashed.
        if (names(change.added)) {
            trashed.insert(change.messageID);
        } else if (names(change.removed)) {
            trashed.erase(change.messageID);
        }
    }
    return trashed;
}

std::vector<std::string> mergeHistoryDelta(const std::vector<std::string>& stored,
                                           const std::vector<std::string>& added,
                                           const std::vector<std::string>& deleted,
                                           const std::vector<GmailHistoryLabelChange>& labelChanges) {
    const std::unordered_set<std::string_view> deletedSet(deleted.begin(), deleted.end());
    const auto trashedOwned = trashedIDs(labelChanges);
    // These views point into trashedOwned, which has to outlive the set.
    const std::unordered_set<std::string_view> trashed(trashedOwned.begin(), trashedOwned.end());
    const auto excluded = [&](std::string_view id) { return deletedSet.contains(id) || trashed.contains(id); };
    // New and changed ids are never stored ones, so repeats are dropped within each side on its own: the stored
    // side through its first occurrences, the other through a set of its own.
    std::unordered_set<std::string_view> storedSet;
    storedSet.reserve(stored.size());
    std::vector<bool> firstOccurrence(stored.size());
    for (std::size_t i = 0; i < stored.size(); ++i) {
        // For stored ids a, b, a the flags are true, true, false, so the second a is skipped
        // below.
        firstOccurrence[i] = storedSet.insert(stored[i]).second;
    }

    std::vector<std::string> merged;
    merged.reserve(stored.size() + added.size());
    std::unordered_set<std::string_view> taken;
    const auto takeNew = [&](const std::string& id) {
        if (!excluded(id) && !storedSet.contains(id) && taken.insert(id).second) {
            merged.push_back(id);
        }
    };
    // Additions come oldest first, so the backward walk puts the newest in front: x, y, x gives x,
    // y.
    for (auto id = added.rbegin(); id != added.rend(); ++id) {
        takeNew(*id);
    }
    // takeNew passes over ids already stored, so a label change never moves a stored message.
    for (const auto& change : labelChanges) {
        takeNew(change.messageID);
    }
    for (std::size_t i = 0; i < stored.size(); ++i) {
        if (firstOccurrence[i] && !excluded(stored[i])) {
            merged.push_back(stored[i]);
        }
    }
    return merged;
}

} // namespace MailboxGateway
