/*
 * Builds the JSON the in-app chat's cleanup tools answer with, from scan, level, selection and
 * clean records. The small helpers turn one value or list into JSON, the chatJSON overloads turn
 * one record into an object, and the document builders near the end put those objects together.
 * Rows come from chatRow, which walks a node tree and joins each node to its row data by node ID.
 * A selection document starts as a scan document and then overwrites some of its keys, so the
 * order of insertions matters there. Nothing is kept between calls; all input arrives as
 * parameters.
 */
#include <CapabilityFront/Cleanup/ChatCleanupDocuments.hpp>

#include <AgentAbilitiesCore/Catalog/CleanupTreeKind.hpp>

#include <algorithm>
#include <set>

namespace CapabilityFront {

using AgentAbilitiesCore::CleanupTreeKind;
using AgentAbilitiesCore::ResultSchemaV2::PermissionNotice;
using Platform::Foundation::JSONArray;
using Platform::Foundation::JSONObject;
using Platform::Foundation::rawValue;

namespace {

CapabilityJSON text(std::string_view value) {
    return CapabilityJSON(value);
}

// Writes an enumerator as its raw value, so changing an enum's raw value changes what the
// documents say.
template <typename E> CapabilityJSON raw(E value) {
    return CapabilityJSON(rawValue(value));
}

// An empty list becomes an empty array, never null; callers that want the key left out must check
// before calling.
CapabilityJSON strings(const std::vector<std::string>& values) {
    JSONArray array;
    array.reserve(values.size());
    for (const auto& value : values) {
        array.emplace_back(value);
    }
    return CapabilityJSON(std::move(array));
}

// An absent string is written as null, so the key stays in the document.
CapabilityJSON optionalText(const std::optional<std::string>& value) {
    return value ? CapabilityJSON(*value) : CapabilityJSON();
}

CapabilityJSON dateTime(Platform::Foundation::Date date) {
    return CapabilityJSON(date.iso8601String());
}

/// The full-date form, "YYYY-MM-DD", in UTC.
CapabilityJSON dateOnly(Platform::Foundation::Date date) {
    auto full = date.iso8601String();
    // The time part is cut at the "T": "2024-05-03T10:20:30Z" becomes "2024-05-03". Text without a
    // "T" is passed on whole.
    const auto cut = full.find('T');
    return CapabilityJSON(cut == std::string::npos ? full : full.substr(0, cut));
}

CapabilityJSON toolOf(CleanupTreeKind tree) {
    return CapabilityJSON(AgentAbilitiesCore::tool(tree).rawValue());
}

// Meant for encodedJSON, which gives none when encoding or reading back fails. The key then still
// holds an array, so a failed encoding reads the same as an empty list.
CapabilityJSON encodedOrEmpty(const std::optional<CapabilityJSON>& encoded) {
    return encoded ? *encoded : CapabilityJSON(JSONArray{});
}

// Keeps the order of the values and calls make once for each; an empty vector gives an empty
// array.
template <typename T, typename F> CapabilityJSON arrayOf(const std::vector<T>& values, F&& make) {
    JSONArray array;
    array.reserve(values.size());
    for (const auto& value : values) {
        array.push_back(make(value));
    }
    return CapabilityJSON(std::move(array));
}

// Writes the fields that come from the node itself. A brief row stops after the six that identify
// it and tell its size and selection state; children are left to chatRow.
void addNodeFields(JSONObject& object, const CleanupTreeNode& node, bool brief) {
    object.insertOrAssign("node_id", CapabilityJSON(node.id));
    object.insertOrAssign("title", CapabilityJSON(node.title));
    object.insertOrAssign("selection", raw(node.mark));
    object.insertOrAssign("size_bytes", CapabilityJSON(node.size));
    object.insertOrAssign("can_be_selected", CapabilityJSON(node.canBeSelected));
    object.insertOrAssign("has_children", CapabilityJSON(node.hasChildren));
    if (brief) {
        return;
    }
    object.insertOrAssign("selected_size_bytes", CapabilityJSON(node.selectedSize));
    object.insertOrAssign("item_count", CapabilityJSON(node.itemCount));
    if (node.summary) {
        object.insertOrAssign("description", CapabilityJSON(*node.summary));
    }
    // Present only when the node carries a remainder; its count and sizes are written as given and
    // are not added to the node's own numbers here.
    if (node.more) {
        object.insertOrAssign("more", JSONObject{{"count", CapabilityJSON(node.more->count)},
                                                 {"size_bytes", CapabilityJSON(node.more->size)},
                                                 {"selected_size_bytes", CapabilityJSON(node.more->selectedSize)}});
    }
    if (node.app) {
        // An app row gets its facts even without a last-opened date; the object then holds just
        // the kind.
        JSONObject facts{{"kind", text("app")}};
        if (node.app->lastOpenedAt) {
            facts.insertOrAssign("last_opened", dateOnly(*node.app->lastOpenedAt));
        }
        object.insertOrAssign("facts", std::move(facts));
    }
}

// Adds what the row data knows beyond the node. The key and the app-data mark come before the
// brief check on purpose: chatRow looks for "key" in the finished brief row to decide whether the
// title can go.
void addRowDataFields(JSONObject& object, const CleanupRowData& row, bool brief) {
    if (row.key) {
        object.insertOrAssign("key", CapabilityJSON(*row.key));
    }
    // Written only when true, so a missing "app_data" means the row is not app data.
    if (row.isAppData) {
        object.insertOrAssign("app_data", CapabilityJSON(true));
    }
    if (brief) {
        return;
    }
    object.insertOrAssign("auto_applies", CapabilityJSON(row.autoApplies));
    // The split by source wins over the single removal: a row carries "removal_by_source" or
    // "removal", never both, and neither when the row data has neither.
    if (!row.removalBySource.empty()) {
        object.insertOrAssign("removal_by_source", arrayOf(row.removalBySource, [](const CleanupRemovalShare& share) {
                                  return CapabilityJSON(JSONObject{{"source", CapabilityJSON(share.source)},
                                                                   {"removal", raw(share.removal)},
                                                                   {"size_bytes", CapabilityJSON(share.bytes)},
                                                                   {"count", CapabilityJSON(share.count)}});
                              }));
    } else if (row.removal) {
        object.insertOrAssign("removal", raw(*row.removal));
        // A row whose single removal is systemReclaim is marked, so that its size is read as an
        // estimate and not as an exact amount.
        if (*row.removal == CleanupRemoval::systemReclaim) {
            object.insertOrAssign("amount_is_estimate", CapabilityJSON(true));
        }
    }
    if (!row.keptByStandard.empty()) {
        object.insertOrAssign("kept_by_standard",
                              arrayOf(row.keptByStandard, [](CleanupKeptByStandard reason) { return raw(reason); }));
    }
}

// Tells two kinds of absence apart: a null pointer means the node has no row data, an empty
// optional means it has row data without a key. The pointer leads into the map, so it is valid
// only while the map entry lives.
const std::optional<std::string>* keyOf(const CleanupTreeNode& node,
                                        const std::map<std::string, CleanupRowData>& rows) {
    const auto found = rows.find(node.id);
    return found == rows.end() ? nullptr : &found->second.key;
}

// Decides whether a scan document lists just the keyed children. A scan filtered by apps or files
// lists all children; otherwise one keyed category is enough to switch keyed-only on for the whole
// tree. Only the top categories are looked at, not their descendants.
bool keyedOnlyFor(const CleanupScanReport& report) {
    const auto& filters = report.scan.filters;
    if (!filters.apps.empty() || !filters.files.empty()) {
        return false;
    }
    return std::ranges::any_of(report.scan.categories, [&](const CleanupTreeNode& category) {
        const auto* key = keyOf(category, report.rows);
        return key != nullptr && key->has_value();
    });
}

CapabilityJSON alertsJSON(const std::vector<AgentAbilitiesCore::CleanupConfirmationCard::Alert>& alerts) {
    return arrayOf(alerts, [](const AgentAbilitiesCore::CleanupConfirmationCard::Alert& alert) {
        return CapabilityJSON(
            JSONObject{{"title", CapabilityJSON(alert.title)}, {"message", CapabilityJSON(alert.message)}});
    });
}

CapabilityJSON namedRowsJSON(const std::vector<CleanupTreeCleanResult::NamedRows::Row>& rows) {
    return arrayOf(rows, [](const CleanupTreeCleanResult::NamedRows::Row& row) {
        return CapabilityJSON(
            JSONObject{{"title", CapabilityJSON(row.title)}, {"size_bytes", CapabilityJSON(row.size)}});
    });
}

} // namespace

// The text is made from the same byte count that stands beside it, so the two cannot disagree.
CapabilityJSON chatJSON(const CleanupLeafTotals& totals, const SizeFormat& sizes) {
    return JSONObject{{"bytes", CapabilityJSON(totals.bytes)},
                      {"count", CapabilityJSON(totals.count)},
                      {"text", CapabilityJSON(sizes.text(totals.bytes))}};
}

CapabilityJSON chatJSON(const CleanupTreeTotals& totals, const SizeFormat& sizes) {
    return JSONObject{{"found", chatJSON(totals.found, sizes)},
                      {"auto_applicable", chatJSON(totals.autoApplicable, sizes)},
                      {"auto_selected", chatJSON(totals.autoSelected, sizes)},
                      {"standard", chatJSON(totals.standard, sizes)},
                      {"selected", chatJSON(totals.selected, sizes)},
                      {"explicitly_selected", chatJSON(totals.explicitlySelected, sizes)},
                      {"explicitly_deselected", chatJSON(totals.explicitlyDeselected, sizes)}};
}

CapabilityJSON chatJSON(const CleanupNotScanned& notScanned) {
    JSONObject object{{"because", CapabilityJSON(notScanned.because)}};
    if (notScanned.group) {
        object.insertOrAssign("group", raw(*notScanned.group));
    }
    if (notScanned.category) {
        object.insertOrAssign("category", raw(*notScanned.category));
    }
    return object;
}

CapabilityJSON chatJSON(const CleanupScanScopeValue& scope) {
    JSONObject object;
    // Presence of the list decides, not its length: a list that is set but empty is written as an
    // empty array, while an unset one leaves its key out.
    if (scope.categories) {
        object.insertOrAssign("categories", strings(*scope.categories));
    }
    if (scope.groups) {
        object.insertOrAssign("groups", strings(*scope.groups));
    }
    if (scope.apps) {
        object.insertOrAssign("apps", strings(*scope.apps));
    }
    if (scope.tasks) {
        object.insertOrAssign("tasks", strings(*scope.tasks));
    }
    if (scope.folder) {
        object.insertOrAssign("folder", CapabilityJSON(*scope.folder));
    }
    return object;
}

CapabilityJSON chatJSON(const CleanupFilterValue& value, const SizeFormat& sizes) {
    JSONObject object{{"filter", value.filter.json()}, {"available", CapabilityJSON(value.available)}};
    // An unavailable filter shows no numbers, so that a zero is not mistaken for a measured
    // result. The reason below does not depend on availability and is written whenever there is
    // one.
    if (value.available) {
        object.insertOrAssign("rows", CapabilityJSON(value.rows));
        object.insertOrAssign("size_bytes", CapabilityJSON(value.bytes));
        object.insertOrAssign("text", CapabilityJSON(sizes.text(value.bytes)));
    }
    if (value.because) {
        object.insertOrAssign("because", CapabilityJSON(*value.because));
    }
    return object;
}

CapabilityJSON chatJSON(const CleanupSkipped& skipped) {
    JSONObject object{
        {"scanning_settings", arrayOf(skipped.scanningSettings, [](const CleanupSkipped::Group& group) {
             return CapabilityJSON(JSONObject{{"group", raw(group.group)}, {"whole", CapabilityJSON(group.whole)}});
         })}};
    // Unlike "scanning_settings", which is present even when empty, this key appears only when the
    // ignore lists were given.
    if (skipped.ignoreLists) {
        object.insertOrAssign("ignore_lists", arrayOf(*skipped.ignoreLists, [](const CleanupSkipped::IgnoreList& list) {
                                  return CapabilityJSON(JSONObject{{"section", CapabilityJSON(list.section)},
                                                                   {"entries", CapabilityJSON(list.entries)}});
                              }));
    }
    return object;
}

CapabilityJSON chatJSON(const CleanupCardNow& card) {
    // A card without a filter says so with null instead of leaving the key out.
    return JSONObject{{"filter", card.filter ? card.filter->json() : CapabilityJSON()},
                      {"view", raw(card.view)},
                      {"buttons", arrayOf(card.buttons, [](CleanupCardNow::Button button) { return raw(button); })},
                      {"confirm", raw(card.confirm)}};
}

// Also the base of a kept offer candidate, so a key added here shows up in the offers as well.
CapabilityJSON chatJSON(const CleanupStoredScan& scan, const SizeFormat& sizes) {
    return JSONObject{{"scan_id", CapabilityJSON(scan.scanID)},
                      {"tool", toolOf(scan.tree)},
                      {"scanned_at", dateTime(scan.scannedAt)},
                      {"cleanable_until", dateTime(scan.cleanableUntil)},
                      {"found", chatJSON(scan.found, sizes)},
                      {"selected", chatJSON(scan.selected, sizes)},
                      {"removal", arrayOf(scan.removal, [](CleanupRemoval removal) { return raw(removal); })}};
}

CapabilityJSON chatJSON(const std::vector<CleanupStoredScan>& scans, const SizeFormat& sizes) {
    return arrayOf(scans, [&](const CleanupStoredScan& scan) { return chatJSON(scan, sizes); });
}

CapabilityJSON chatJSON(const CleanupOfferCandidate& candidate, const SizeFormat& sizes) {
    JSONObject object;
    if (const auto* kept = candidate.scan.keptScan()) {
        // Takes the object out of the temporary document, which lives until the end of this
        // statement. The dereference relies on the stored-scan overload returning an object, as it
        // does for every scan.
        object = std::move(*chatJSON(*kept, sizes).objectValue());
        if (candidate.standard) {
            object.insertOrAssign("standard", chatJSON(*candidate.standard, sizes));
        }
        object.insertOrAssign("kept", CapabilityJSON(true));
    } else {
        // A scan that is no longer kept has no amounts to show, so neither "found" nor "selected"
        // nor "standard" is written; "kept" tells the reader which of the two shapes this is.
        object.insertOrAssign("scan_id", CapabilityJSON(candidate.scan.scanID()));
        object.insertOrAssign("tool", toolOf(candidate.scan.tree()));
        object.insertOrAssign("scanned_at", dateTime(candidate.scan.scannedAt()));
        object.insertOrAssign("kept", CapabilityJSON(false));
    }
    object.insertOrAssign("scope", chatJSON(candidate.scope));
    object.insertOrAssign("offer", raw(candidate.offer));
    return object;
}

// Picks the code at compile time from the type the reason holds. A type not named in a branch,
// including one added later, falls to "unknown" without a compile error, so a new reason needs its
// own branch here.
CapabilityJSON chatJSON(const CleanupFailureReason& reason) {
    return std::visit(
        [](const auto& value) -> CapabilityJSON {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, CleanupFailureReason::AppsOpen>) {
                return JSONObject{{"code", text("apps_open")}, {"apps", strings(value.names)}};
            } else if constexpr (std::is_same_v<T, CleanupFailureReason::DisksNotConnected>) {
                return JSONObject{{"code", text("disks_not_connected")}, {"disks", strings(value.names)}};
            } else if constexpr (std::is_same_v<T, CleanupFailureReason::HelperNotAllowed>) {
                return JSONObject{{"code", text("helper_not_allowed")}};
            } else if constexpr (std::is_same_v<T, CleanupFailureReason::NoPermission>) {
                return JSONObject{{"code", text("no_permission")}};
            } else {
                return JSONObject{{"code", text("unknown")}};
            }
        },
        reason.value());
}

CapabilityJSON chatNamesJSON(const CleanupTreeScan::Apps& apps) {
    // Maps each name to the list of names similar to it; without any, an empty object is written.
    JSONObject similar;
    for (const auto& [name, names] : apps.similar) {
        similar.insertOrAssign(name, strings(names));
    }
    return JSONObject{{"found", strings(apps.found)},
                      {"in_trash", strings(apps.inTrash)},
                      {"not_found", strings(apps.notFound)},
                      {"installed_without_results", strings(apps.installed)},
                      {"unsupported", strings(apps.unsupported)},
                      {"similar", std::move(similar)}};
}

// Calls itself with depth lowered by one. A category started at depth 2 is a full row, its
// children at depth 1 are full rows, and their children at depth 0 are brief and end the walk. The
// keyed-only choice is handed down unchanged; keyUnique is worked out anew for each child.
CapabilityJSON chatRow(const CleanupTreeNode& node, const std::map<std::string, CleanupRowData>& rows, int depth,
                       bool keyedOnly, bool keyUnique) {
    const bool brief = depth <= 0;
    JSONObject object;
    object.reserve(16);
    addNodeFields(object, node, brief);
    const auto entry = rows.find(node.id);
    // A node without row data is still written, just with its node fields.
    if (entry != rows.end()) {
        addRowDataFields(object, entry->second, brief);
    }
    if (!brief && !node.children.empty()) {
        std::vector<const CleanupTreeNode*> listed;
        // Runs in step with listed: the same index gives a child and its key, or null for a child
        // without one. Both hold pointers into the node and the row map, which outlive this call.
        std::vector<const std::string*> keys;
        listed.reserve(node.children.size());
        for (const auto& child : node.children) {
            const auto* key = keyOf(child, rows);
            const bool keyed = key != nullptr && key->has_value();
            if (!keyedOnly || keyed) {
                listed.push_back(&child);
                keys.push_back(keyed ? &**key : nullptr);
            }
        }
        if (!listed.empty()) {
            // Keys are counted in a sorted copy so that many siblings stay linear-logarithmic.
            std::vector<std::string_view> sorted;
            // Children without a key are left out of the count, so they cannot make each other
            // look like duplicates.
            for (const auto* key : keys) {
                if (key != nullptr) {
                    sorted.emplace_back(*key);
                }
            }
            // The equal_range lookup below needs sorted input; unsorted keys would give wrong
            // counts.
            std::ranges::sort(sorted);
            JSONArray children;
            children.reserve(listed.size());
            for (std::size_t index = 0; index < listed.size(); ++index) {
                bool unique = true;
                if (keys[index] != nullptr) {
                    // The length of the range is how often the key occurs among the siblings. With
                    // sorted keys "a", "a", "b", the range for "a" has length 2 and is not unique,
                    // while the one for "b" has length 1 and is.
                    const auto [first, last] = std::ranges::equal_range(sorted, std::string_view(*keys[index]));
                    unique = (last - first) < 2;
                }
                children.push_back(chatRow(*listed[index], rows, depth - 1, keyedOnly, unique));
            }
            object.insertOrAssign("children", std::move(children));
        }
        // Counts the children that keyed-only listing left out: 5 children with 3 keyed gives 2.
        // If none is keyed, "children" is missing and this number covers all of them. The node's
        // "more" remainder is not part of it.
        if (node.children.size() > listed.size()) {
            object.insertOrAssign("not_listed",
                                  CapabilityJSON(static_cast<std::int64_t>(node.children.size() - listed.size())));
        }
    }
    // In a brief row a key that no sibling shares is enough to name it, so the title is dropped to
    // keep the answer short. Siblings sharing a key keep their titles, as do rows without a key
    // and all full rows.
    if (brief && keyUnique && object.contains("key")) {
        JSONObject without;
        without.reserve(object.size());
        for (const auto& [name, value] : object) {
            if (name != "title") {
                without.insertOrAssign(name, value);
            }
        }
        object = std::move(without);
    }
    return object;
}

// Both conditions must hold: one found item is enough to make this false, whatever the notices
// say.
bool accessMissing(const CleanupScanReport& report, const PermissionNotices& notices) {
    return report.totals.found.count == 0 && std::ranges::any_of(notices, [](const PermissionNotice& notice) {
               return notice.loss == PermissionNotice::Loss::nothingFound;
           });
}

std::vector<CleanupRemoval> removalKinds(const CleanupScanReport& report, const CleanupTreeCleanResult& cleaned) {
    // Outcomes are matched to categories by title, not by ID, so two categories with one title
    // both match. The views point into the outcomes' titles and need cleaned to stay alive during
    // the call.
    std::set<std::string_view> titles;
    for (const auto& outcome : cleaned.outcomes) {
        titles.insert(outcome.title);
    }
    std::vector<CleanupRemoval> kinds;
    // A linear search over the few kinds keeps the order in which they first appear, which a
    // sorted set would lose.
    const auto add = [&](CleanupRemoval kind) {
        if (std::ranges::find(kinds, kind) == kinds.end()) {
            kinds.push_back(kind);
        }
    };
    for (const auto& category : report.scan.categories) {
        if (!titles.contains(category.title)) {
            continue;
        }
        const auto entry = report.rows.find(category.id);
        if (entry == report.rows.end()) {
            continue;
        }
        const auto& row = entry->second;
        if (row.removalBySource.empty()) {
            if (row.removal) {
                add(*row.removal);
            }
            continue;
        }
        for (const auto& share : row.removalBySource) {
            // A source counts only if something from it was selected: shares with selected counts
            // 3 and 0 add just the first one's kind. The counts come from the report, so it must
            // still hold the selection that was cleaned; one read after the clean could show other
            // counts.
            if (share.selected.count > 0) {
                add(share.removal);
            }
        }
    }
    return kinds;
}

CapabilityJSON chatScanDocument(const CleanupScanReport& report, const PermissionNotices& notices, bool notScanned,
                                const SizeFormat& sizes) {
    const auto& scan = report.scan;
    const bool keyedOnly = keyedOnlyFor(report);
    // Goes by the item count, not by bytes, so a scan that found only items of zero size still has
    // results.
    const bool foundSomething = report.totals.found.count != 0;
    JSONArray categories;
    categories.reserve(scan.categories.size());
    for (const auto& category : scan.categories) {
        // Keyed-only never hides a category itself, just rows below it. The last argument has no
        // effect at depth 2, because only brief rows can lose their title.
        categories.push_back(chatRow(category, report.rows, 2, keyedOnly, true));
    }
    // Stays null unless the scan was filtered by apps, belongs to the uninstaller and has app
    // data; the key itself is always written.
    CapabilityJSON names;
    if (!scan.filters.apps.empty() && report.tree == CleanupTreeKind::uninstaller && scan.apps) {
        names = chatNamesJSON(*scan.apps);
    }
    JSONObject document;
    document.reserve(22);
    document.insertOrAssign("kind", text("cleanup_tree_scan"));
    document.insertOrAssign("tool", toolOf(report.tree));
    document.insertOrAssign("scan_id", CapabilityJSON(scan.scanID));
    document.insertOrAssign("scanned_at", dateTime(scan.scannedAt));
    document.insertOrAssign("cleanable_until", dateTime(report.cleanableUntil));
    document.insertOrAssign("scope", chatJSON(report.scope));
    document.insertOrAssign("state", text(foundSomething ? "results" : "nothing_found"));
    document.insertOrAssign("selection_version", optionalText(report.selectionVersion));
    document.insertOrAssign("totals", chatJSON(report.totals, sizes));
    document.insertOrAssign("categories", std::move(categories));
    document.insertOrAssign(
        "filters", arrayOf(report.filters, [&](const CleanupFilterValue& value) { return chatJSON(value, sizes); }));
    document.insertOrAssign("not_scanned",
                            arrayOf(report.notScanned, [](const CleanupNotScanned& entry) { return chatJSON(entry); }));
    document.insertOrAssign("skipped", report.skipped ? chatJSON(*report.skipped) : CapabilityJSON());
    document.insertOrAssign("names", std::move(names));
    document.insertOrAssign("permissions", encodedOrEmpty(encodedJSON(notices)));
    document.insertOrAssign("confirm_alerts", alertsJSON(report.confirmAlerts));
    document.insertOrAssign("card_now", chatJSON(report.cardNow));
    // The first matching reason wins: missing access, then not scanned, then nothing found.
    // "state" says "nothing_found" in all three cases, so the difference shows only here.
    if (!foundSomething) {
        document.insertOrAssign("empty", text(accessMissing(report, notices) ? "access_missing"
                                              : notScanned                   ? "not_scanned"
                                                                             : "nothing_found"));
    }
    if (report.listed) {
        document.insertOrAssign("listed", JSONObject{{"apps", CapabilityJSON(report.listed->apps)},
                                                     {"plugins", CapabilityJSON(report.listed->plugins)}});
    }
    if (scan.apps && scan.apps->similarImages) {
        document.insertOrAssign(
            "similar",
            JSONObject{{"set_count", CapabilityJSON(scan.apps->similarImages->sets)},
                       {"photos_library_readable", CapabilityJSON(scan.apps->similarImages->photosLibraryReadable)}});
    }
    return document;
}

CapabilityJSON chatLevelDocument(const CleanupLevelReport& report, bool accessMissing, const SizeFormat& sizes) {
    const auto& level = report.level;
    const auto& reading = report.reading;
    CapabilityJSON node;
    // The top level has no row of its own, so "node" stays null there.
    if (!level.isTop) {
        // The children are cleared on a copy because they are written under "rows"; leaving them
        // in would list them twice. With no children left, chatRow adds neither "children" nor
        // "not_listed", while "has_children" still comes from the node's own flag.
        auto childless = level.node;
        childless.children.clear();
        node = chatRow(childless, report.rows, 1, false, true);
    }
    JSONArray rows;
    rows.reserve(level.node.children.size());
    for (const auto& child : level.node.children) {
        // Every child of the level is listed, keyed or not. At depth 1 each is a full row with
        // brief children of its own.
        rows.push_back(chatRow(child, report.rows, 1, false, true));
    }
    JSONObject document;
    document.reserve(16);
    document.insertOrAssign("kind", text("cleanup_tree_level"));
    document.insertOrAssign("scan_id", CapabilityJSON(level.scanID));
    document.insertOrAssign("filter", reading.filter ? reading.filter->json() : CapabilityJSON());
    document.insertOrAssign("view", raw(reading.view));
    document.insertOrAssign("sort", reading.sort ? raw(*reading.sort) : CapabilityJSON());
    document.insertOrAssign("order", reading.order ? raw(*reading.order) : CapabilityJSON());
    document.insertOrAssign("selection_version", optionalText(report.selectionVersion));
    document.insertOrAssign("node", std::move(node));
    document.insertOrAssign("rows", std::move(rows));
    document.insertOrAssign("page", JSONObject{{"offset", CapabilityJSON(report.page.offset)},
                                               {"returned", CapabilityJSON(report.page.returned)},
                                               {"total_in_view", CapabilityJSON(report.page.totalInView)},
                                               {"total_found", CapabilityJSON(report.page.totalFound)}});
    document.insertOrAssign("totals", chatJSON(report.totals, sizes));
    document.insertOrAssign("breadcrumb", encodedOrEmpty(encodedJSON(level.breadcrumb)));
    document.insertOrAssign("card_now", chatJSON(report.cardNow));
    if (report.empty) {
        // Missing access replaces the report's own reason, and the list of what was not scanned is
        // then left out too.
        if (accessMissing) {
            document.insertOrAssign("empty", text("access_missing"));
        } else {
            document.insertOrAssign("empty", raw(*report.empty));
            if (*report.empty == AgentAbilitiesCore::CleanupEmpty::notScanned && !report.notScanned.empty()) {
                document.insertOrAssign("not_scanned", arrayOf(report.notScanned, [](const CleanupNotScanned& entry) {
                                            return chatJSON(entry);
                                        }));
            }
        }
    }
    return document;
}

CapabilityJSON chatSelectionDocument(const CleanupSelectionReport& report, const PermissionNotices& notices,
                                     const SizeFormat& sizes) {
    // Passes false for notScanned because the report's own reason, if it has one, replaces "empty"
    // further down. The document keeps the kind "cleanup_tree_scan".
    auto document = chatScanDocument(report.report, notices, false, sizes);
    // A reference into the document, so the insertions below change what is returned.
    auto& object = *document.objectValue();
    JSONObject changed{{"version_before", optionalText(report.versionBefore)},
                       {"selected_before", chatJSON(report.selectedBefore, sizes)},
                       {"skipped_picked_by_user", CapabilityJSON(report.skippedPickedByUser)}};
    if (!report.smartTickedNothing.empty()) {
        changed.insertOrAssign("smart_ticked_nothing", strings(report.smartTickedNothing));
    }
    // Left out when no mode was applied. Each entry names its target and mode, and adds the reason
    // and the rule only where they are set.
    if (!report.applied.empty()) {
        changed.insertOrAssign(
            "applied", arrayOf(report.applied, [](const CleanupAppliedMode& applied) {
                JSONObject entry{{"target", CapabilityJSON(applied.target)}, {"mode", raw(applied.mode)}};
                if (applied.because) {
                    entry.insertOrAssign("because", CapabilityJSON(*applied.because));
                }
                if (applied.rule) {
                    entry.insertOrAssign("rule", CapabilityJSON(*applied.rule));
                }
                return CapabilityJSON(std::move(entry));
            }));
    }
    object.insertOrAssign("changed", std::move(changed));
    // Replaces the whole "names" value from the scan document, whether null or the six-key object,
    // with one that has just "found".
    if (!report.names.found.empty()) {
        object.insertOrAssign("names", JSONObject{{"found", strings(report.names.found)}});
    }
    // Overwrites the reason set by the scan document, and can also add one when the scan did find
    // something. Missing access still comes first.
    if (report.empty) {
        object.insertOrAssign("empty",
                              accessMissing(report.report, notices) ? text("access_missing") : raw(*report.empty));
    }
    return document;
}

// Each optional argument controls its own keys, so a clean that ended without a result answers
// with its kind, scan ID and status, plus whatever else was passed.
CapabilityJSON
chatCleanDocument(CleanupCleanStatus status, const std::string& scanID,
                  const std::optional<CleanupTreeCleanResult>& result, const std::vector<CleanupRemoval>& removal,
                  const std::optional<CleanupScanReport>& report, const std::optional<PermissionNotices>& notices,
                  const std::optional<std::vector<CleanupOfferCandidate>>& offers, const SizeFormat& sizes) {
    JSONObject document{
        {"kind", text("cleanup_tree_clean")}, {"scan_id", CapabilityJSON(scanID)}, {"status", raw(status)}};
    if (result) {
        document.insertOrAssign("freed", JSONObject{{"bytes", CapabilityJSON(result->freed)},
                                                    {"text", CapabilityJSON(sizes.text(result->freed))}});
        document.insertOrAssign("categories", encodedOrEmpty(encodedJSON(result->outcomes)));
        // The kinds are worked out by the caller, and without a result they are ignored.
        document.insertOrAssign("removal", arrayOf(removal, [](CleanupRemoval kind) { return raw(kind); }));
        if (result->namedRows) {
            document.insertOrAssign("removed", namedRowsJSON(result->namedRows->removed));
            document.insertOrAssign("left", namedRowsJSON(result->namedRows->left));
        }
        // A stopped clean gives no failure reasons even if some were recorded, so that stopping is
        // not presented as a failure.
        if (!result->reasons.empty() && !result->wasStopped) {
            document.insertOrAssign("reasons", arrayOf(result->reasons, [](const CleanupFailureReason& reason) {
                                        return chatJSON(reason);
                                    }));
        }
    }
    // What is left after the clean, taken from the report that was passed in, not calculated from
    // the freed amount.
    if (report) {
        document.insertOrAssign("rest", JSONObject{{"selection_version", optionalText(report->selectionVersion)},
                                                   {"selected", chatJSON(report->totals.selected, sizes)},
                                                   {"found", chatJSON(report->totals.found, sizes)},
                                                   {"cleanable_until", dateTime(report->cleanableUntil)}});
    }
    if (notices) {
        document.insertOrAssign("permissions", encodedOrEmpty(encodedJSON(*notices)));
    }
    // An empty list is written as an empty array, which tells "no other scans" apart from offers
    // that were not passed at all.
    if (offers) {
        document.insertOrAssign("other_scans", arrayOf(*offers, [&](const CleanupOfferCandidate& candidate) {
                                    return chatJSON(candidate, sizes);
                                }));
    }
    return document;
}

} // namespace CapabilityFront
