// Anchor summaries.
#include <CapabilityFront/FolderIntelligenceIndexing/database/FolderIndexDatabase.hpp>

#include <CapabilityFront/FolderIntelligenceIndexing/database/FolderRecordMapper.hpp>

#include <Platform/Foundation/Unicode.hpp>

namespace CapabilityFront {

namespace {

using Platform::Foundation::Date;
using Platform::SQLite::arguments;
using Platform::SQLite::Database;
using Platform::SQLite::DatabaseValue;
using Platform::SQLite::Row;
using Platform::SQLite::StatementArguments;
namespace Mapper = FolderRecordMapper;

constexpr std::string_view rowSize = "COALESCE(on_disk_size_bytes, total_size_bytes)";

using Mapper::integerAt;

using Mapper::dateAt;

const std::string& totalsStatement() {
    static const std::string sql = [] {
        const std::string size(rowSize);
        return "SELECT COUNT(*), SUM(" + size +
               "), SUM(direct_file_count),\n       MIN(MAX(largest_file_size_bytes), SUM(" + size +
               ")),\n       MIN(first_event_at), MAX(last_event_at), SUM(path <> ?1),\n"
               "       MIN(oldest_child_modified_at), MAX(newest_child_modified_at),\n"
               "       TOTAL(CASE WHEN path = ?1 THEN direct_file_count END),\n"
               "       TOTAL(CASE WHEN path = ?1 THEN " +
               size +
               " END),\n"
               "       SUM(ext_code), SUM(ext_document), SUM(ext_media_image), SUM(ext_media_video), "
               "SUM(ext_media_audio),\n"
               "       SUM(ext_text), SUM(ext_compressed), SUM(ext_system), SUM(ext_app), SUM(ext_other),\n"
               "       COUNT(bytes_code) = COUNT(*),\n"
               "       SUM(bytes_code), SUM(bytes_document), SUM(bytes_media_image), SUM(bytes_media_video), "
               "SUM(bytes_media_audio),\n"
               "       SUM(bytes_text), SUM(bytes_compressed), SUM(bytes_system), SUM(bytes_app), SUM(bytes_other)\n"
               "FROM folders WHERE " +
               std::string(Mapper::subtreeCondition);
    }();
    return sql;
}

const std::string& largestPartsStatement() {
    static const std::string sql =
        "SELECT f.anchor_path, SUM(COALESCE(f.on_disk_size_bytes, f.total_size_bytes)) AS size, MIN(f.path), f.id\n"
        "FROM folders AS f WHERE " +
        std::string(Mapper::subtreeCondition) +
        " AND f.anchor_path <> ?4\nGROUP BY f.anchor_path\nHAVING NOT EXISTS (\n"
        "    SELECT 1 FROM folders AS g WHERE g.anchor_path >= f.anchor_path || '/' AND g.anchor_path < "
        "f.anchor_path || '0'\n)\nORDER BY size DESC, f.anchor_path LIMIT 5";
    return sql;
}

/// Each child's totals over its whole subtree, and the id and anchor of the child's own row when it has one (the
/// row whose rest holds no "/"; paths are unique, so there is at most one per name).
const std::string& childTotalsStatement() {
    static const std::string sql =
        "SELECT name, SUM(row_size) AS size, SUM(direct_file_count), MAX(direct_id), MAX(direct_anchor)\nFROM (\n"
        "    SELECT CASE WHEN instr(rest, '/') > 0 THEN substr(rest, 1, instr(rest, '/') - 1) ELSE rest END AS name,\n"
        "           CASE WHEN instr(rest, '/') = 0 THEN id END AS direct_id,\n"
        "           CASE WHEN instr(rest, '/') = 0 THEN anchor_path END AS direct_anchor,\n"
        "           row_size, direct_file_count\n    FROM (\n        SELECT substr(path, ?4) AS rest, id, "
        "anchor_path, " +
        std::string(rowSize) +
        " AS row_size, direct_file_count\n        FROM folders WHERE path >= ?2 AND path < ?3\n    )\n)\n"
        "GROUP BY name ORDER BY size DESC, name";
    return sql;
}

std::vector<ChildFolderSummary> children(Database& db, const std::string& root) {
    StatementArguments values = Mapper::subtreeValues(root);
    // substr counts Unicode scalars of UTF-8 text: the child's name starts after R and its "/".
    values.emplace_back(static_cast<std::int64_t>(Platform::Foundation::Unicode::scalars(root).size()) + 2);
    std::vector<ChildFolderSummary> list;
    for (const auto& row : db.fetchAll(childTotalsStatement(), values)) {
        const std::string* name = row[0].text();
        if (!name) {
            continue;
        }
        // A child known only through deeper rows has neither id nor anchor.
        std::optional<std::int64_t> id;
        std::optional<std::string> anchor;
        if (!row[3].isNull()) {
            id = integerAt(row, 3);
            if (const std::string* text = row[4].text()) {
                anchor = *text;
            }
        }
        list.emplace_back(id, root + "/" + *name, std::move(anchor), integerAt(row, 1),
                          static_cast<std::ptrdiff_t>(integerAt(row, 2)));
    }
    return list;
}

} // namespace

std::optional<AnchorSummary> FolderIndexDatabase::anchorSummary(const std::string& anchorPath,
                                                                const std::optional<std::string>& rootPath,
                                                                bool includeChildren) {
    return read([&](Database& connection) {
        return readInSnapshot(connection, [&](Database& db) -> std::optional<AnchorSummary> {
            // The anchor's own row when it has one, otherwise the row of the smallest path: the same row as
            // "ORDER BY path = ?1 DESC, path LIMIT 1", without sorting every row of a large anchor.
            auto representative =
                db.fetchOne("SELECT id, path FROM folders WHERE path = ?1 AND anchor_path = ?1", arguments(anchorPath));
            if (!representative) {
                representative = db.fetchOne("SELECT id, MIN(path) AS path FROM folders WHERE anchor_path = ?1",
                                             arguments(anchorPath));
            }
            if (!representative || !representative->find("path") || representative->find("path")->isNull()) {
                return std::nullopt;
            }
            const std::int64_t representativeID = Mapper::integer(*representative, "id");
            const std::string representativePath = Mapper::text(*representative, "path");
            const std::string root = rootPath.value_or(representativePath);

            const auto totals = db.fetchOne(totalsStatement(), Mapper::subtreeValues(root));
            if (!totals || integerAt(*totals, 0) <= 0) {
                return std::nullopt;
            }
            const Row& t = *totals;
            ExtensionHistogram histogram;
            std::optional<std::map<ExtensionBucket, std::int64_t>> bytes;
            if (integerAt(t, 21) != 0) {
                bytes.emplace();
            }
            for (std::size_t i = 0; i < allExtensionBuckets.size(); ++i) {
                histogram[allExtensionBuckets[i]] = static_cast<std::ptrdiff_t>(integerAt(t, 11 + i));
                if (bytes) {
                    (*bytes)[allExtensionBuckets[i]] = integerAt(t, 22 + i);
                }
            }

            StatementArguments partValues = Mapper::subtreeValues(root);
            partValues.emplace_back(anchorPath);
            std::vector<AnchorPart> parts;
            for (const auto& row : db.fetchAll(largestPartsStatement(), partValues)) {
                if (const std::string* anchor = row[0].text()) {
                    parts.emplace_back(integerAt(row, 3), *anchor, integerAt(row, 1));
                }
            }
            std::optional<std::vector<ChildFolderSummary>> childList;
            if (includeChildren) {
                childList = children(db, root);
            }
            return AnchorSummary(
                anchorPath, representativeID, representativePath, static_cast<std::ptrdiff_t>(integerAt(t, 0)),
                static_cast<std::ptrdiff_t>(integerAt(t, 6)), integerAt(t, 1),
                static_cast<std::ptrdiff_t>(integerAt(t, 2)), integerAt(t, 3), histogram, std::move(bytes),
                dateAt(t, 7), dateAt(t, 8), static_cast<std::ptrdiff_t>(integerAt(t, 9)), integerAt(t, 10),
                dateAt(t, 4), dateAt(t, 5), std::move(parts), std::move(childList));
        });
    });
}

} // namespace CapabilityFront
