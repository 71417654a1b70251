/*
 * Remembers, by scan identifier, what served results said about a scan, and turns that memory into
 * the questions a user sees before a clean or a move. Results go in through record, which must run
 * before the matching clean or move call, because the questions are written from stored data.
 * confirmClean looks up the block for the caller's exact selection version, asks, and hands back
 * the arguments to forward or none. The text builders are static and work on values passed to
 * them, so they need no lock; the three maps are read and written under lock_.
 */
#include <SparrowickRSkill/CleanupConfirmation.hpp>

#include <SparrowickRSkill/DocumentReading.hpp>
#include <SparrowickRSkill/ListPhrase.hpp>

#include <AgentAbilitiesCore/Catalog/SparrowickCapabilityCatalog.hpp>
#include <AgentAbilitiesCore/Definitions/CleanupPolicy.hpp>
#include <AgentAbilitiesCore/Outputs/NameText.hpp>
#include <AgentAbilitiesCore/Outputs/SizeText.hpp>
#include <AgentAbilitiesCore/ResultSchema/Failure.hpp>
#include <AgentAbilitiesCore/ResultSchema/Level.hpp>

#include <algorithm>

namespace SparrowickRSkill {

namespace {

namespace Schema = AgentAbilitiesCore::ResultSchemaV2;
namespace Catalog = AgentAbilitiesCore::SparrowickCapabilityCatalog;
using RowMap = std::unordered_map<std::string, CleanupConfirmation::Row>;

// Walks the tree parent first and flattens it into one map. If a node identifier occurs twice, the
// one visited last wins.
void collectRows(const Schema::TreeNode& node, RowMap& rows) {
    rows.insert_or_assign(node.nodeID, CleanupConfirmation::Row{node.title, node.sizeBytes});
    if (node.children) {
        for (const auto& child : *node.children) {
            collectRows(child, rows);
        }
    }
}

// Plural by a plain "s", so the noun has to take one: 1 and "item" give "1 item", 0 gives "0
// items", 3 and "more item" give "3 more items".
std::string counted(std::size_t count, std::string_view noun) {
    return std::to_string(count) + " " + std::string(noun) + (count == 1 ? "" : "s");
}

} // namespace

// The phrases are placed mid-sentence after "Sparrowick will delete", hence the lower case and the
// article where one is needed. The array size is part of the type, so a new key means changing the
// 16 here and in the class. A key without an entry makes groupPhrase give none, and the question
// then lists row titles instead.
const std::array<std::pair<std::string_view, std::string_view>, 16> CleanupConfirmation::groupPhrases{{
    {"user_caches", "the cache"},
    {"system_caches", "system cache files"},
    {"user_logs", "user log files"},
    {"system_logs", "system log files"},
    {"language_files", "unused language files"},
    {"universal_binaries", "universal binaries"},
    {"xcode_junk", "Xcode junk"},
    {"ios_backups", "iOS device backups"},
    {"document_versions", "document versions"},
    {"broken_login_items", "broken login items"},
    {"broken_preferences", "broken preferences"},
    {"deleted_users", "the data of deleted users"},
    {"mail_attachments", "mail attachments"},
    {"trash_bins", "Trash bins"},
    {"ai_junk_files", "AI junk files"},
    {"local_models", "local models"},
}};

// Decoding and collecting happen before the lock is taken, so other calls wait just for the merge.
// A failure document teaches its block but no rows or step.
void CleanupConfirmation::record(const JSONValue& structured) {
    RowMap collected;
    std::optional<std::string> rowsScanID;
    std::optional<Schema::Scan::Step> step;
    if (auto scan = readDocument<Schema::Scan>(structured)) {
        for (const auto& category : scan->categories) {
            collectRows(category, collected);
        }
        rowsScanID = scan->scanID;
        step = scan->step;
    } else if (auto level = readDocument<Schema::Level>(structured)) {
        collectRows(level->node, collected);
        rowsScanID = level->scanID;
    }
    auto found = blockFromBrowse(structured);

    auto guard = lock_.lock();
    // Rows are merged, not replaced, since a level covers one part of the tree. After a scan with
    // nodes a and b, a level for b with child c leaves a, b and c, with b's title and size
    // refreshed.
    if (rowsScanID) {
        auto& rows = rows_[*rowsScanID];
        for (auto& [id, row] : collected) {
            rows.insert_or_assign(id, std::move(row));
        }
        // A level sets no step, so one learned from an earlier scan document stays.
        if (step) {
            steps_.insert_or_assign(*rowsScanID, *step);
        }
    }
    // A result without a block leaves the stored one in place. The key is copied out first because
    // the block holding it is moved from in the same call.
    if (found) {
        auto scanID = found->scanID;
        blocks_.insert_or_assign(std::move(scanID), std::move(*found));
    }
}

// The caller must already hold lock_. The result is a copy, so it stays valid after the lock is
// released or the map changes. A stored block with another version counts as not found.
std::optional<CleanupConfirmation::Block> CleanupConfirmation::blockLocked(const JSONValue& arguments) const {
    const auto* scanID = stringMember(arguments, Catalog::parameterScanID);
    const auto* version = stringMember(arguments, Catalog::parameterSelectionVersion);
    if (!arguments.objectValue() || !scanID || !version) {
        return std::nullopt;
    }
    const auto stored = blocks_.find(*scanID);
    if (stored == blocks_.end() || stored->second.selectionVersion != *version) {
        return std::nullopt;
    }
    return stored->second;
}

std::optional<CleanupConfirmation::Block> CleanupConfirmation::block(const JSONValue& arguments) {
    auto guard = lock_.lock();
    return blockLocked(arguments);
}

std::optional<std::string> CleanupConfirmation::questionMessage(const Block& block) {
    std::vector<std::string> titles;
    for (const auto& row : block.rows) {
        // Titles come from top-level rows, and a selection state other than deselected counts as
        // selected.
        if (row.indent == 0 && row.selection != Schema::Selection::deselected) {
            titles.push_back(row.title);
        }
    }
    if (titles.empty()) {
        return std::nullopt;
    }
    // Apps to remove are tested before apps to update, and both before the general wording.
    // confirmClean picks its title in the same order; change both together or title and message
    // will disagree.
    if (block.uninstalledApps && !block.uninstalledApps->empty()) {
        return removalMessage(*block.uninstalledApps, block.totalSelectedBytes);
    }
    if (block.updatedApps && !block.updatedApps->empty()) {
        return updateMessage(*block.updatedApps);
    }
    const auto size = AgentAbilitiesCore::SizeText::bytes(block.totalSelectedBytes);
    std::optional<std::string> subject;
    if (block.filter) {
        subject = groupPhrase(block.filter->groups, block.filter->apps);
    }
    if (!subject) {
        subject = listPhrase(titles);
    }
    // This wording returns before the local models warning below, which is therefore added just to
    // the delete wording.
    if (block.movesToTrash.value_or(false)) {
        return "Sparrowick will move " + *subject + " (" + size + ") to the Trash.";
    }
    auto message = "Sparrowick will delete " + *subject + " (" + size + ") from your Mac.";
    if (block.localModels.value_or(false)) {
        message += " ";
        message += AgentAbilitiesCore::CleanupPolicy::localModelsWarning;
    }
    return message;
}

// One app gets its version inside the brackets when known, as in "Name (v2.1, size)"; several apps
// share one total size and show no versions.
std::string CleanupConfirmation::removalMessage(const std::vector<Schema::UninstalledApp>& apps,
                                                std::int64_t totalBytes) {
    const auto size = AgentAbilitiesCore::SizeText::bytes(totalBytes);
    if (apps.size() == 1) {
        const auto& app = apps.front();
        const auto details = app.version ? "v" + *app.version + ", " + size : size;
        return "Sparrowick will delete " + app.name + " (" + details + ") and its related files. This can't be undone.";
    }
    std::vector<std::string> names;
    names.reserve(apps.size());
    for (const auto& app : apps) {
        names.push_back(app.name);
    }
    return "Sparrowick will delete " + shortList(names) + " (" + size +
           ") with their related files. This can't be undone.";
}

std::string CleanupConfirmation::updateMessage(const std::vector<Schema::UpdatedApp>& apps) {
    std::vector<std::string> names;
    names.reserve(apps.size());
    for (const auto& app : apps) {
        // Both versions are needed for the arrow form, as in "Name (1.0 → 1.1)"; with one missing,
        // the name stands alone.
        if (app.version && app.updateVersion) {
            names.push_back(app.name + " (" + *app.version + " \u2192 " + *app.updateVersion + ")");
        } else {
            names.push_back(app.name);
        }
    }
    return "Sparrowick will update " + shortList(names) + ".";
}

std::optional<std::string> CleanupConfirmation::groupPhrase(const std::vector<std::string>& groups,
                                                            const std::vector<std::string>& apps) {
    if (groups.empty()) {
        return std::nullopt;
    }
    std::vector<std::string> phrases;
    phrases.reserve(groups.size());
    for (const auto& key : groups) {
        const auto entry = std::ranges::find(groupPhrases, std::string_view(key),
                                             &std::pair<std::string_view, std::string_view>::first);
        // One unknown key gives up the whole phrase, because a phrase built from the rest would
        // leave out a group the clean covers.
        if (entry == groupPhrases.end()) {
            return std::nullopt;
        }
        phrases.emplace_back(entry->second);
    }
    auto phrase = listPhrase(phrases);
    if (!apps.empty()) {
        phrase += " of " + listPhrase(apps);
    }
    return phrase;
}

// Gives none when the answer does not allow the clean. Otherwise it gives the arguments, unchanged
// except where no stored block matches them.
std::optional<CleanupConfirmation::JSONValue>
CleanupConfirmation::confirmClean(JSONValue arguments,
                                  const Platform::SkillServer::ToolCallContext::PromptFunction& prompt) {
    if (!arguments.objectValue()) {
        return arguments;
    }
    auto guard = lock_.lock();
    const auto found = blockLocked(arguments);
    // Without a matching block there is nothing to write a question from, so the call goes on
    // unasked, with the selection version left out and the other members copied as they are.
    if (!found) {
        const auto& members = *arguments.objectValue();
        JSONValue without{Platform::Foundation::JSONObject{}};
        auto& kept = *without.objectValue();
        kept.reserve(members.size());
        for (const auto& [key, value] : members) {
            if (key != Catalog::parameterSelectionVersion) {
                kept.insertOrAssign(key, value);
            }
        }
        return without;
    }
    const auto message = questionMessage(*found);
    if (!message) {
        return arguments;
    }
    std::string title = "Allow Ruvo to remove files?";
    if (found->uninstalledApps && !found->uninstalledApps->empty()) {
        title = "Allow Ruvo to remove applications?";
    } else if (found->updatedApps && !found->updatedApps->empty()) {
        title = "Allow Ruvo to update apps?";
    }
    // Other calls can use the maps while the user decides. The message, title and block are local
    // copies, so a result recorded meanwhile does not alter the question being shown.
    const auto answer = guard.await([&]() -> std::optional<Platform::SkillServer::ConfirmationAnswer> {
        if (!prompt) {
            return std::nullopt;
        }
        return prompt(Platform::SkillServer::ConfirmationPrompt{title, *message, std::nullopt, std::nullopt});
    });
    if (!Platform::SkillServer::allows(answer)) {
        return std::nullopt;
    }
    return arguments;
}

// Counts rows at every indent, unlike questionMessage: one selected category with one selected
// child makes 2 and gives true. App removals and updates give false whatever their rows.
bool CleanupConfirmation::suggestsSmallerSelection(const JSONValue& arguments) {
    auto guard = lock_.lock();
    const auto found = blockLocked(arguments);
    if (!found || (found->uninstalledApps && !found->uninstalledApps->empty()) ||
        (found->updatedApps && !found->updatedApps->empty())) {
        return false;
    }
    return std::ranges::count_if(found->rows,
                                 [](const auto& row) { return row.selection != Schema::Selection::deselected; }) > 1;
}

bool CleanupConfirmation::isCleanedInSteps(const JSONValue& arguments) {
    const auto* scanID = stringMember(arguments, Catalog::parameterScanID);
    if (!scanID) {
        return false;
    }
    auto guard = lock_.lock();
    return steps_.contains(*scanID);
}

// With three identifiers of which one is known, the list holds that item's quoted title and size,
// then "2 more items".
std::string CleanupConfirmation::moveQuestionMessage(const JSONValue& arguments) {
    const auto* scanID = stringMember(arguments, Catalog::parameterScanID);
    const auto* nodeIDs = RSkillContractCore::subscript(arguments, Catalog::parameterNodeIDs);
    if (!scanID || !nodeIDs || !nodeIDs->arrayValue()) {
        return "Sparrowick will move the selected items to Applications.";
    }
    std::vector<Row> found;
    std::size_t missing = 0;
    {
        // The lock covers just the lookup; rows are copied out so the text is built after it is
        // released.
        auto guard = lock_.lock();
        const auto scanRows = rows_.find(*scanID);
        for (const auto& element : *nodeIDs->arrayValue()) {
            // Elements that are not strings are skipped and not counted as missing.
            const auto* id = element.stringValue();
            if (!id) {
                continue;
            }
            if (scanRows != rows_.end()) {
                if (const auto row = scanRows->second.find(*id); row != scanRows->second.end()) {
                    found.push_back(row->second);
                    continue;
                }
            }
            ++missing;
        }
    }
    std::string destination = "Applications";
    if (const auto* to = stringMember(arguments, Catalog::parameterTo); to && *to != "applications") {
        destination = *to;
    }
    std::string listed;
    // With no known row the text is just a count; an empty array reads "0 items".
    if (found.empty()) {
        listed = counted(missing, "item");
    } else {
        std::vector<std::string> entries;
        entries.reserve(found.size() + 1);
        for (const auto& row : found) {
            entries.push_back("\"" + AgentAbilitiesCore::NameText::line(row.title, 80).value_or("") + "\" (" +
                              AgentAbilitiesCore::SizeText::bytes(row.sizeBytes) + ")");
        }
        if (missing > 0) {
            entries.push_back(counted(missing, "more item"));
        }
        listed = listPhrase(entries);
    }
    return "Sparrowick will move " + listed + " to " + destination + ".";
}

void CleanupConfirmation::storeBlock(const std::string& scanID, Block block) {
    auto guard = lock_.lock();
    blocks_.insert_or_assign(scanID, std::move(block));
}

// Rows and steps of the scan stay. A later confirmClean for this scan finds no block until another
// is stored.
void CleanupConfirmation::removeBlock(const std::string& scanID) {
    auto guard = lock_.lock();
    blocks_.erase(scanID);
}

// The document kinds exclude one another, so at most one branch decodes. A scan or level without a
// block gives none.
std::optional<CleanupConfirmation::Block> CleanupConfirmation::blockFromBrowse(const JSONValue& structured) {
    if (auto scan = readDocument<Schema::Scan>(structured)) {
        return std::move(scan->confirmation);
    }
    if (auto level = readDocument<Schema::Level>(structured)) {
        return std::move(level->confirmation);
    }
    if (auto failure = readDocument<Schema::Failure>(structured); failure && failure->current) {
        return std::move(failure->current->confirmation);
    }
    return std::nullopt;
}

} // namespace SparrowickRSkill
