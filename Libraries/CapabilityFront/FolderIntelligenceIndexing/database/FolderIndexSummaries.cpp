// Anchor summaries.
#include <CapabilityFront/FolderIntelligenceIndexing/database/FolderIndexDatabase.hpp>

#include <CapabilityFront/FolderIntelligenceIndexing/database/FolderRecordMapper.hpp>

#include <Platform/Foundation/JSONWriter.hpp>
#include <Platform/Foundation/Unicode.hpp>

#include <algorithm>
#include <unordered_map>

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

std::vector<ChildFolderSummary> childrenBySQL(Database& db, const std::string& root) {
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

/// The totals row, the largest parts and, when asked, the children of one subtree.
struct SubtreeFigures {
    Row totals;
    std::vector<AnchorPart> parts;
    std::optional<std::vector<ChildFolderSummary>> children;
};

/// The three grouped statements, each a pass over the subtree; no parts or children for an empty one.
SubtreeFigures figuresBySQL(Database& db, const std::string& root, const std::string& anchorPath,
                            bool includeChildren) {
    auto totals = db.fetchOne(totalsStatement(), Mapper::subtreeValues(root));
    SubtreeFigures figures{totals ? std::move(*totals)
                                  : Row(std::make_shared<const Platform::SQLite::ColumnNames>(), {}),
                           {},
                           std::nullopt};
    if (figures.totals.count() == 0 || integerAt(figures.totals, 0) <= 0) {
        return figures;
    }
    StatementArguments partValues = Mapper::subtreeValues(root);
    partValues.emplace_back(anchorPath);
    for (const auto& row : db.fetchAll(largestPartsStatement(), partValues)) {
        if (const std::string* anchor = row[0].text()) {
            figures.parts.emplace_back(integerAt(row, 3), *anchor, integerAt(row, 1));
        }
    }
    if (includeChildren) {
        figures.children = childrenBySQL(db, root);
    }
    return figures;
}

/// A value the one pass cannot fold exactly as the statements would (a kind of value the schema does not write,
/// a sum that overflows, a path that is not well-formed UTF-8): the statements then run instead.
struct Unfoldable {};

std::int64_t checkedSum(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) {
        throw Unfoldable{}; // the statements raise SQLite's "integer overflow"
    }
    return sum;
}

/// An integer column's value, none for NULL.
std::optional<std::int64_t> integerOrNull(const DatabaseValue& value) {
    if (value.isNull()) {
        return std::nullopt;
    }
    if (const auto* integer = value.integer()) {
        return *integer;
    }
    throw Unfoldable{};
}

/// A REAL column's value (SQLite reads every number stored there as a real), none for NULL.
std::optional<double> realOrNull(const DatabaseValue& value) {
    if (value.isNull()) {
        return std::nullopt;
    }
    if (const auto* real = value.real()) {
        return *real;
    }
    throw Unfoldable{};
}

const std::string& textOf(const DatabaseValue& value) {
    if (const std::string* text = value.text()) {
        return *text;
    }
    throw Unfoldable{};
}

/// SQL's SUM over integers: NULL until a value is added.
struct IntegerSum {
    std::int64_t sum = 0;
    bool any = false;
    void add(std::optional<std::int64_t> value) {
        if (value) {
            sum = checkedSum(sum, *value);
            any = true;
        }
    }
    [[nodiscard]] DatabaseValue value() const { return any ? DatabaseValue(sum) : DatabaseValue(); }
};

/// SQL's MIN or MAX over one kind of number, NULLs skipped.
template <typename T, bool isMinimum> struct Extreme {
    std::optional<T> extreme;
    void add(std::optional<T> value) {
        if (value && (!extreme || (isMinimum ? *value < *extreme : *value > *extreme))) {
            extreme = value;
        }
    }
    [[nodiscard]] DatabaseValue value() const { return extreme ? DatabaseValue(*extreme) : DatabaseValue(); }
};

/// Strict UTF-8 without NUL: text on which SQLite's character counting of substr and instr agrees with bytes cut
/// at a "/" and with `Unicode::scalars`.
bool isPlainUTF8(std::string_view text) {
    return text.find('\0') == std::string_view::npos && Platform::Foundation::isValidUTF8(text);
}

/// ASCII without NUL: plain UTF-8 at a glance.
bool isASCII(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte != 0 && byte < 0x80;
    });
}

/// The columns every figure is folded from, read in one pass over the subtree.
const std::string& subtreeRowsStatement() {
    static const std::string sql = [] {
        std::string text = "SELECT path, id, anchor_path, " + std::string(rowSize) +
                           ", direct_file_count, largest_file_size_bytes, first_event_at, last_event_at,\n"
                           "       oldest_child_modified_at, newest_child_modified_at";
        for (const auto& column : extensionCountColumns()) {
            text += ", " + column;
        }
        for (const auto& column : extensionBytesColumns()) {
            text += ", " + column;
        }
        return text + "\nFROM folders WHERE " + std::string(Mapper::subtreeCondition);
    }();
    return sql;
}

/// The folding of the three statements over one read of the subtree's rows, since each statement pays for
/// looking every row up from the path index again. Folds exactly as SQLite does: SUM over integers, MIN and MAX
/// skipping NULLs, a part's id from its smallest path; throws `Unfoldable` where that cannot hold.
SubtreeFigures figuresInOnePass(Database& db, const std::string& root, const std::string& anchorPath,
                                bool includeChildren) {
    constexpr std::size_t buckets = allExtensionBuckets.size();
    const bool rootIsASCII = isASCII(root);
    if (!rootIsASCII && !isPlainUTF8(root)) {
        throw Unfoldable{};
    }
    std::int64_t count = 0;
    IntegerSum size;
    IntegerSum files;
    Extreme<std::int64_t, false> largest;
    Extreme<std::int64_t, true> firstEvent;
    Extreme<std::int64_t, false> lastEvent;
    std::int64_t others = 0;
    Extreme<double, true> oldest;
    Extreme<double, false> newest;
    double ownFiles = 0;
    double ownSize = 0;
    std::array<IntegerSum, buckets> extensionCounts{};
    std::array<IntegerSum, buckets> extensionBytes{};
    std::int64_t rowsWithBytes = 0;

    struct Part {
        IntegerSum size;
        std::optional<std::string> smallestPath;
        std::int64_t id = 0;
    };
    std::unordered_map<std::string, Part> partsByAnchor;
    struct Child {
        IntegerSum size;
        IntegerSum files;
        Extreme<std::int64_t, false> id;
        std::optional<std::string> anchor;
    };
    std::unordered_map<std::string, Child> childrenByName;

    // Its own statement, finalised on every way out, so that a pass left for the statements holds no read.
    const auto statement = db.makeStatement(subtreeRowsStatement());
    statement->bind(Mapper::subtreeValues(root));
    while (statement->step()) {
        const Row row = statement->row();
        const std::string& path = textOf(row[0]);
        const std::optional<std::int64_t> id = integerOrNull(row[1]);
        const std::string& anchor = textOf(row[2]);
        const std::optional<std::int64_t> rowSize = integerOrNull(row[3]);
        if (!rowSize) {
            throw Unfoldable{}; // the schema keeps total_size_bytes; a NULL size would sort apart
        }
        const std::optional<std::int64_t> rowFiles = integerOrNull(row[4]);
        const bool isRoot = path == root;

        ++count;
        size.add(rowSize);
        files.add(rowFiles);
        largest.add(integerOrNull(row[5]));
        firstEvent.add(integerOrNull(row[6]));
        lastEvent.add(integerOrNull(row[7]));
        oldest.add(realOrNull(row[8]));
        newest.add(realOrNull(row[9]));
        if (isRoot) {
            ownFiles += rowFiles ? static_cast<double>(*rowFiles) : 0.0;
            ownSize += rowSize ? static_cast<double>(*rowSize) : 0.0;
        } else {
            ++others;
        }
        for (std::size_t i = 0; i < buckets; ++i) {
            extensionCounts[i].add(integerOrNull(row[10 + i]));
            const std::optional<std::int64_t> bytes = integerOrNull(row[10 + buckets + i]);
            extensionBytes[i].add(bytes);
            if (i == 0 && bytes) {
                ++rowsWithBytes;
            }
        }

        if (anchor != anchorPath) {
            Part& part = partsByAnchor[anchor];
            part.size.add(rowSize);
            if (!part.smallestPath || path < *part.smallestPath) {
                part.smallestPath = path;
                part.id = id.value_or(0);
            }
        }

        if (includeChildren && !isRoot) {
            if (!(rootIsASCII && isASCII(path)) && !isPlainUTF8(path)) {
                throw Unfoldable{};
            }
            // Every other subtree row starts with the root and "/"; the child's name runs to the next "/".
            const std::string_view rest = std::string_view(path).substr(root.size() + 1);
            const std::size_t slash = rest.find('/');
            Child& child = childrenByName[std::string(rest.substr(0, slash))];
            child.size.add(rowSize);
            child.files.add(rowFiles);
            if (slash == std::string_view::npos) {
                child.id.add(id);
                if (!child.anchor || anchor > *child.anchor) {
                    child.anchor = anchor;
                }
            }
        }
    }

    std::vector<DatabaseValue> totals;
    totals.reserve(12 + 2 * buckets);
    totals.emplace_back(count);
    totals.push_back(size.value());
    totals.push_back(files.value());
    totals.push_back(largest.extreme && size.any ? DatabaseValue(std::min(*largest.extreme, size.sum))
                                                 : DatabaseValue());
    totals.push_back(firstEvent.value());
    totals.push_back(lastEvent.value());
    totals.push_back(count > 0 ? DatabaseValue(others) : DatabaseValue());
    totals.push_back(oldest.value());
    totals.push_back(newest.value());
    totals.emplace_back(ownFiles);
    totals.emplace_back(ownSize);
    for (const auto& sum : extensionCounts) {
        totals.push_back(sum.value());
    }
    totals.emplace_back(static_cast<std::int64_t>(rowsWithBytes == count ? 1 : 0));
    for (const auto& sum : extensionBytes) {
        totals.push_back(sum.value());
    }
    SubtreeFigures figures{
        Row(std::make_shared<const Platform::SQLite::ColumnNames>(totals.size()), std::move(totals)), {}, std::nullopt};
    if (count == 0) {
        return figures;
    }

    // Largest first, then by anchor; an anchor with another anchor below it anywhere in the index is no part.
    struct Ranked {
        const std::string* anchor;
        const Part* part;
    };
    std::vector<Ranked> ranked;
    ranked.reserve(partsByAnchor.size());
    for (const auto& [anchor, part] : partsByAnchor) {
        ranked.push_back({&anchor, &part});
    }
    std::sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
        return a.part->size.sum != b.part->size.sum ? a.part->size.sum > b.part->size.sum : *a.anchor < *b.anchor;
    });
    Platform::SQLite::Statement& nested =
        db.cachedStatement("SELECT 1 FROM folders WHERE anchor_path >= ?1 AND anchor_path < ?2 LIMIT 1");
    for (const Ranked& entry : ranked) {
        if (figures.parts.size() == 5) {
            break;
        }
        if (nested.fetchOne(arguments(*entry.anchor + "/", *entry.anchor + "0"))) {
            continue;
        }
        figures.parts.emplace_back(entry.part->id, *entry.anchor, entry.part->size.sum);
    }

    if (includeChildren) {
        std::vector<std::pair<const std::string*, const Child*>> sorted;
        sorted.reserve(childrenByName.size());
        for (const auto& [name, child] : childrenByName) {
            sorted.emplace_back(&name, &child);
        }
        std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
            return a.second->size.sum != b.second->size.sum ? a.second->size.sum > b.second->size.sum
                                                            : *a.first < *b.first;
        });
        auto& list = figures.children.emplace();
        list.reserve(sorted.size());
        for (const auto& [name, child] : sorted) {
            // A child known only through deeper rows has neither id nor anchor.
            std::optional<std::string> anchor;
            if (child->id.extreme) {
                anchor = child->anchor;
            }
            list.emplace_back(child->id.extreme, root + "/" + *name, std::move(anchor), child->size.sum,
                              static_cast<std::ptrdiff_t>(child->files.sum));
        }
    }
    return figures;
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

            SubtreeFigures figures = [&] {
                try {
                    return figuresInOnePass(db, root, anchorPath, includeChildren);
                } catch (const Unfoldable&) {
                    return figuresBySQL(db, root, anchorPath, includeChildren);
                }
            }();
            if (figures.totals.count() == 0 || integerAt(figures.totals, 0) <= 0) {
                return std::nullopt;
            }
            const Row& t = figures.totals;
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
            return AnchorSummary(
                anchorPath, representativeID, representativePath, static_cast<std::ptrdiff_t>(integerAt(t, 0)),
                static_cast<std::ptrdiff_t>(integerAt(t, 6)), integerAt(t, 1),
                static_cast<std::ptrdiff_t>(integerAt(t, 2)), integerAt(t, 3), histogram, std::move(bytes),
                dateAt(t, 7), dateAt(t, 8), static_cast<std::ptrdiff_t>(integerAt(t, 9)), integerAt(t, 10),
                dateAt(t, 4), dateAt(t, 5), std::move(figures.parts), std::move(figures.children));
        });
    });
}

} // namespace CapabilityFront
