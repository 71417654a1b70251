// Folder name search and subtree totals.
#include <CapabilityFront/FolderIntelligenceIndexing/database/FolderIndexDatabase.hpp>

#include <CapabilityFront/FolderIntelligenceIndexing/database/FolderIndexSQL.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/database/FolderRecordMapper.hpp>

#include <unordered_set>

namespace CapabilityFront {

namespace {

using Platform::Foundation::Date;
using Platform::SQLite::Database;
using Platform::SQLite::DatabaseValue;
using Platform::SQLite::StatementArguments;

// Cap on the distinct names folderOwnNames reads. Names that the predicate turns down count too,
// so a search whose names are nearly all refused still ends.
constexpr std::size_t maximumOfferedNames = 20000;

void append(StatementArguments& values, const StatementArguments& more) {
    values.insert(values.end(), more.begin(), more.end());
}

} // namespace

// Finds folders strictly below `base` whose path ends in "/" plus one of `ownNames`, in path
// order. SQL narrows the rows and `accept` has the last word, so `limit` counts accepted paths and
// cannot be a LIMIT in the statement.
std::vector<std::string> FolderIndexDatabase::folderPaths(const std::string& base,
                                                          const std::vector<std::string>& ownNames,
                                                          const std::vector<std::string>& excludingSubtrees,
                                                          std::ptrdiff_t limit, const NamePredicate& accept) {
    std::string condition;
    // "0" is the character right after "/", so the half-open range holds just the strings that
    // start with base + "/". For "/a" it takes in "/a/b" but neither "/a" itself nor "/ab".
    StatementArguments values{DatabaseValue(base + "/"), DatabaseValue(base + "0")};
    for (const auto& name : ownNames) {
        if (name.empty()) {
            continue;
        }
        condition += (condition.empty() ? "" : " OR ") + std::string("path LIKE ? ESCAPE '\\'");
        values.emplace_back("%/" + FolderIndexSQL::likeEscaped(name));
    }
    // Without a usable name the statement would contain "AND ()", which is not valid SQL.
    if (condition.empty()) {
        return {};
    }
    const auto exclusion = FolderIndexSQL::subtreeExclusion(excludingSubtrees, "path");
    // Values bind by position: the two bounds, then one pattern per name, then the exclusions, as
    // their marks appear in the text.
    append(values, exclusion.values);
    const std::string sql = "SELECT path FROM folders WHERE path >= ? AND path < ? AND (" + condition + ")" +
                            exclusion.text + " ORDER BY path";
    return read([&](Database& db) {
        std::vector<std::string> paths;
        const auto query = db.makeStatement(sql);
        query->bind(values);
        if (limit <= 0) {
            return paths;
        }
        // The size is tested before stepping, so no row is fetched once the limit is reached.
        while (static_cast<std::ptrdiff_t>(paths.size()) < limit && query->step()) {
            const auto row = query->row();
            if (const std::string* path = row[0].text(); path && accept(*path)) {
                paths.push_back(*path);
            }
        }
        return paths;
    });
}

// Collects the distinct own names below `base` that are close to one of `words`. There is no ORDER
// BY, so names come in the order SQLite yields them, and which ones survive a small `limit`
// depends on that order.
std::vector<std::string> FolderIndexDatabase::folderOwnNames(const std::string& base,
                                                             const std::vector<std::string>& words,
                                                             const std::vector<std::string>& excludingSubtrees,
                                                             std::ptrdiff_t limit, const NamePredicate& accept) {
    std::string conditions;
    StatementArguments conditionValues;
    for (const auto& word : words) {
        // A word that yields no condition is skipped; if that leaves none, the result is empty and
        // the database is not read.
        if (auto condition = FolderIndexSQL::closenessCondition(word)) {
            conditions += (conditions.empty() ? "" : " OR ") + condition->text;
            append(conditionValues, condition->values);
        }
    }
    if (conditions.empty()) {
        return {};
    }
    const auto exclusion = FolderIndexSQL::subtreeExclusion(excludingSubtrees, "f.path");
    StatementArguments values{DatabaseValue(base + "/"), DatabaseValue(base + "0")};
    // The bounds and exclusions belong to the inner SELECT and the closeness conditions to the
    // outer one, so they must be bound in this order.
    append(values, exclusion.values);
    append(values, conditionValues);
    // The own name is what follows the parent's path, or else the text after the last slash. For
    // "/a/bc" without a parent row, rtrim strips the characters "a", "b" and "c" from the end,
    // leaving "/a/", and replace removes that to give "bc". LIMIT -1 drops no rows, but keeps
    // SQLite from merging the subquery into the outer query and repeating the CASE in each
    // condition.
    const std::string sql =
        "SELECT name FROM (\n    SELECT CASE\n"
        "        WHEN p.path IS NOT NULL AND substr(f.path, 1, length(p.path) + 1) = p.path || '/'\n"
        "            THEN substr(f.path, length(p.path) + 2)\n"
        "        ELSE replace(f.path, rtrim(f.path, replace(f.path, '/', '')), '')\n    END AS name\n"
        "    FROM folders AS f LEFT JOIN folders AS p ON p.id = f.parent_id\n    WHERE f.path >= ? AND f.path < ?" +
        exclusion.text + "\n    LIMIT -1\n) WHERE " + conditions;
    return read([&](Database& db) {
        std::vector<std::string> names;
        const auto query = db.makeStatement(sql);
        query->bind(values);
        if (limit <= 0) {
            return names;
        }
        std::unordered_set<std::string> seen;
        while (seen.size() < maximumOfferedNames && query->step()) {
            const auto row = query->row();
            const std::string* name = row[0].text();
            // The duplicate test comes before `accept`, so the predicate sees each distinct name
            // once, however many folders share it.
            if (!name || !seen.insert(*name).second || !accept(*name)) {
                continue;
            }
            names.push_back(*name);
            if (static_cast<std::ptrdiff_t>(names.size()) >= limit) {
                break;
            }
        }
        return names;
    });
}

// Sums sizes and finds the latest change over the rows that the subtree condition selects; nullopt
// means that no row matched.
std::optional<FolderSubtreeTotals> FolderIndexDatabase::subtreeTotals(const std::string& path) {
    static const std::string sql =
        "SELECT COUNT(*), SUM(COALESCE(on_disk_size_bytes, total_size_bytes)),\n"
        "       MAX(MAX(COALESCE(newest_child_modified_at, 0), COALESCE(modified_at, 0)))\nFROM folders WHERE " +
        std::string(FolderRecordMapper::subtreeCondition);
    return read([&](Database& db) -> std::optional<FolderSubtreeTotals> {
        const auto row = db.fetchOne(sql, FolderRecordMapper::subtreeValues(path));
        // An aggregate without GROUP BY returns a row even for an empty subtree, so the count has
        // to be tested, not just the row.
        if (!row || !(*row)[0].integer() || *(*row)[0].integer() <= 0) {
            return std::nullopt;
        }
        FolderSubtreeTotals totals;
        // SUM is NULL when no matched row has either size; that reads as 0 bytes.
        totals.sizeBytes = (*row)[1].integer() ? *(*row)[1].integer() : 0;
        const DatabaseValue& latest = (*row)[2];
        // The maximum arrives as an integer when the literal 0 of a COALESCE wins, so both number
        // types are accepted. Zero then means no known change, and lastChangedAt is not set.
        const double seconds = latest.real()      ? *latest.real()
                               : latest.integer() ? static_cast<double>(*latest.integer())
                                                  : 0.0;
        if (seconds > 0) {
            totals.lastChangedAt = Date::fromTimeIntervalSince1970(seconds);
        }
        return totals;
    });
}

} // namespace CapabilityFront
