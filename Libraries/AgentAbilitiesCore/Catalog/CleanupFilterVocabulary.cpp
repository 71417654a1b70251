/*
 * Holds the filter values each cleanup tree kind accepts and answers lookups by kind or by key.
 * The tables are built on first use and stay unchanged, and allowed hands out references into
 * them. The lists by key are derived from those tables, so an edit to a table reaches both
 * lookups.
 */
#include <AgentAbilitiesCore/Catalog/CleanupFilterVocabulary.hpp>

#include <algorithm>

namespace AgentAbilitiesCore::CleanupFilterVocabulary {

namespace {

using Table = std::map<Key, std::vector<std::string>>;

// Shared by the duplicates and heapView tables, so a change here applies to both.
const std::vector<std::string>& fileKinds() {
    static const std::vector<std::string> kinds{"applications", "archives", "audio", "documents",
                                                "pictures",     "videos",   "other"};
    return kinds;
}

const std::vector<std::string>& tiles() {
    static const std::vector<std::string> list{"fresh", "desktop", "documents"};
    return list;
}

// Serves as the category filter of applications and the group filter of uninstaller.
const std::vector<std::string>& appGroups() {
    static const std::vector<std::string> list{"app_leftovers", "installers"};
    return list;
}

// One table per tree kind, at the position of the kind's numeric value. A kind that gets no
// assignment below keeps an empty table, which means it accepts no filters.
const std::array<Table, allCleanupTreeKinds.size()>& tables() {
    static const std::array<Table, allCleanupTreeKinds.size()> all = [] {
        std::array<Table, allCleanupTreeKinds.size()> byKind;
        // The cast needs the kinds to be numbered from 0 without gaps, so that each value stays
        // below the array's size.
        const auto at = [&byKind](CleanupTreeKind kind) -> Table& { return byKind[static_cast<std::size_t>(kind)]; };
        at(CleanupTreeKind::junk) = {
            {Key::group,
             {"user_caches", "system_caches", "user_logs", "system_logs", "language_files", "universal_binaries",
              "xcode_junk", "ios_backups", "document_versions", "broken_login_items", "broken_preferences",
              "deleted_users", "mail_attachments", "trash_bins", "ai_junk_files", "local_models"}},
        };
        at(CleanupTreeKind::applications) = {{Key::category, appGroups()}};
        at(CleanupTreeKind::uninstaller) = {
            {Key::unused, {"true"}},
            {Key::suspicious, {"true"}},
            {Key::store, {"app_store", "quorvi", "steam", "battle_net", "other"}},
            {Key::vendor, {"apple", "adobe", "google", "dravix", "microsoft", "jetbrains", "other"}},
            {Key::plugins, {"true"}},
            {Key::tile, {"apps_32bit"}},
            {Key::group, appGroups()},
        };
        at(CleanupTreeKind::duplicates) = {{Key::kind, fileKinds()}, {Key::tile, tiles()}};
        at(CleanupTreeKind::heapView) = {
            {Key::category, {"large_old_files", "duplicates", "similar_images", "downloads"}},
            {Key::kind, fileKinds()},
            {Key::tile, tiles()},
            {Key::sizeClass, {"huge", "average", "small"}},
            {Key::accessDate, {"one_year_ago", "six_months_ago", "one_month_ago", "one_week_ago", "last_week"}},
            {Key::app, {"slack", "safari", "google_chrome"}},
        };
        return byKind;
    }();
    return all;
}

} // namespace

const std::map<Key, std::vector<std::string>>& allowed(CleanupTreeKind kind) {
    return tables()[static_cast<std::size_t>(kind)];
}

// Merges the tables of all kinds once for each key and keeps the result for the life of the
// process. For group this gives the sixteen junk values and the two app groups, eighteen in all,
// in an order set by allCleanupTreeKinds.
const std::vector<std::string>& values(Key key) {
    static const std::array<std::vector<std::string>, allKeys.size()> byKey = [] {
        std::array<std::vector<std::string>, allKeys.size()> all;
        for (const Key candidate : allKeys) {
            auto& list = all[static_cast<std::size_t>(candidate)];
            for (const CleanupTreeKind kind : allCleanupTreeKinds) {
                const auto& table = allowed(kind);
                const auto found = table.find(candidate);
                // Most keys belong to only some of the kinds, so a kind without the key adds
                // nothing.
                if (found == table.end()) {
                    continue;
                }
                for (const auto& value : found->second) {
                    // Skips values an earlier kind has already added: both tables with the kind
                    // key share seven file kinds, and the merged list has seven entries, not
                    // fourteen. The linear search keeps first-seen order, which a sorted set would
                    // lose.
                    if (std::ranges::find(list, value) == list.end()) {
                        list.push_back(value);
                    }
                }
            }
        }
        return all;
    }();
    return byKey[static_cast<std::size_t>(key)];
}

} // namespace AgentAbilitiesCore::CleanupFilterVocabulary
