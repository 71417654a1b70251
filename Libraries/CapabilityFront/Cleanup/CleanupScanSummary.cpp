/*
 * Builds the plain-text report of one scan. `modelSummary` drives the rest: it collects the lines
 * on unavailable groups and unfound names, has `factLines` file facts under node identifiers, then
 * walks the tree and looks up each node's facts as it prints that node. Everything is gathered as
 * a list of lines and joined at the end, so an empty entry becomes a blank line. No state is kept
 * between calls.
 */
#include <CapabilityFront/Cleanup/CleanupScanSummary.hpp>

#include <CapabilityFront/Cleanup/CleanupSummaries.hpp>
#include <CapabilityFront/Cleanup/CleanupTexts.hpp>
#include <CapabilityFront/Cleanup/ResultSchemaMapper.hpp>

#include <AgentAbilitiesCore/Catalog/CleanupTreeCategory.hpp>
#include <AgentAbilitiesCore/Catalog/SparrowickCapabilityCatalog.hpp>
#include <AgentAbilitiesCore/Definitions/ScanAppLeftoversTool.hpp>
#include <AgentAbilitiesCore/Definitions/ScanApplicationsTool.hpp>
#include <AgentAbilitiesCore/Definitions/ScanDuplicatesTool.hpp>
#include <AgentAbilitiesCore/Definitions/ScanJunkTool.hpp>

#include <algorithm>

namespace CapabilityFront {

using namespace AgentAbilitiesCore;
using Platform::Foundation::rawValue;
namespace Categories = CleanupTreeCategories;

namespace {

bool contains(const std::vector<std::string>& list, const std::string& name) {
    return std::ranges::find(list, name) != list.end();
}

// Order and length count: the same categories in another sequence do not match.
bool scannedExactly(const CleanupTreeScan& scan, std::span<const CleanupTreeCategory> list) {
    return std::ranges::equal(scan.scanned, list);
}

std::string joinedQuoted(const std::vector<std::string>& names) {
    std::string joined;
    for (const auto& name : names) {
        if (!joined.empty()) {
            joined.append(", ");
        }
        joined.append(quotedName(name));
    }
    return joined;
}

} // namespace

// The pointer leads into `entries`, so a later `file` call may invalidate it. Finish filing before
// reading, as `modelSummary` does.
const std::vector<std::string>* CleanupFactLines::lines(const std::string& nodeID) const {
    const auto found = std::ranges::find(entries, nodeID, &std::pair<std::string, std::vector<std::string>>::first);
    return found == entries.end() ? nullptr : &found->second;
}

// Empty input creates no entry, so `lines` keeps returning null for that node instead of a pointer
// to an empty list.
void CleanupFactLines::file(const std::string& nodeID, const std::vector<std::string>& lines) {
    if (lines.empty()) {
        return;
    }
    auto found = std::ranges::find(entries, nodeID, &std::pair<std::string, std::vector<std::string>>::first);
    if (found == entries.end()) {
        entries.emplace_back(nodeID, lines);
    } else {
        found->second.insert(found->second.end(), lines.begin(), lines.end());
    }
}

// A category of size 0 that still has children counts as a finding, although `factLines` files
// nothing for it.
bool hasFindings(const CleanupTreeScan& scan) {
    return std::ranges::any_of(scan.categories, [](const CleanupTreeNode& category) {
        return category.size > 0 || !category.children.empty();
    });
}

// Works through each category of positive size in two passes: first the junk groups recognised
// from its rows' icons, then the category's own word or words. `isAsked` tells `facts` whether the
// scan's group filter named the word, which may affect the lines it returns.
CleanupFactLines factLines(const CleanupTreeScan& scan, const ScanTool::Facts& facts) {
    std::vector<std::string> asked;
    for (const auto group : scan.filters.groups) {
        asked.emplace_back(rawValue(group));
    }
    const auto isAsked = [&](std::string_view word) { return std::ranges::find(asked, word) != asked.end(); };
    CleanupFactLines filed;
    for (const auto& category : scan.categories) {
        if (category.size <= 0) {
            continue;
        }
        // A vector searched linearly, not a map, keeps groups in the order their first row
        // appears, and the facts filed under a category follow that order.
        std::vector<std::pair<CleanupTreeGroup, std::vector<const CleanupTreeNode*>>> groups;
        for (const auto& row : category.children) {
            // Rows with no size or no icon can't bring in a group, so a group whose rows are all
            // empty gets no facts.
            if (row.size <= 0 || !row.iconKey) {
                continue;
            }
            const auto group = ResultSchemaMapper::junkGroup(*row.iconKey);
            if (!group) {
                continue;
            }
            auto found = std::ranges::find(groups, *group, &decltype(groups)::value_type::first);
            if (found == groups.end()) {
                groups.emplace_back(*group, std::vector<const CleanupTreeNode*>{&row});
            } else {
                found->second.push_back(&row);
            }
        }
        for (const auto& [group, rows] : groups) {
            const auto word = rawValue(group);
            // A group with one row has its facts under that row. With two or more they go under
            // the category, so the same text isn't repeated at each row: three rows of one group
            // give one filing, at the category.
            filed.file(rows.size() == 1 ? rows.front()->id : category.id, facts.lines(word, isAsked(word)));
        }
        std::vector<std::string> words;
        // A category whose icon key parses as a category speaks for itself; otherwise the words of
        // all scanned categories stand in for it.
        const auto own = category.iconKey ? Platform::Foundation::fromRawValue<CleanupTreeCategory>(*category.iconKey)
                                          : std::nullopt;
        if (own) {
            words.emplace_back(rawValue(*own));
        } else {
            for (const auto scanned : scan.scanned) {
                words.emplace_back(rawValue(scanned));
            }
        }
        // The emptiness test must come first because `front` needs an element. The second test
        // avoids filing the same word twice when a group found above shares the first word's raw
        // value.
        if (words.empty() ||
            std::ranges::any_of(groups, [&](const auto& entry) { return rawValue(entry.first) == words.front(); })) {
            continue;
        }
        const auto first = facts.lines(words.front(), isAsked(words.front()));
        // Several words share one category node, so their facts are filed only if identical. With
        // words A, B and C, where C's lines differ, nothing is filed; a single word passes
        // trivially.
        const bool same = std::ranges::all_of(
            words, [&](const std::string& word) { return facts.lines(word, isAsked(word)) == first; });
        if (same) {
            filed.file(category.id, first);
        }
    }
    return filed;
}

std::vector<std::string> unavailableGroupLines(const CleanupTreeScan& scan) {
    std::vector<std::string> lines;
    for (const auto group : scan.unavailableGroups) {
        const auto category = CapabilityFront::category(group);
        // When group and category share a raw value, the category title stands alone; otherwise
        // the group title comes first with the category title in parentheses.
        std::string label =
            rawValue(group) == rawValue(category)
                ? std::string(AgentAbilitiesCore::title(category))
                : std::string(title(group)) + " (" + std::string(AgentAbilitiesCore::title(category)) + ")";
        lines.push_back(label + " \u2014 not part of this edition of Sparrowick");
    }
    return lines;
}

// Words the line by which filters kept the copies out. A specific title is used only when exactly
// one of folder, age and kinds is set: folder plus kinds gives "Other duplicates", with both
// parameter names joined by " and ".
std::string leftOutDuplicatesLine(std::int64_t size, std::int64_t groups, const CleanupTreeScan& scan,
                                  const SizeFormat& format) {
    const auto& filters = scan.filters;
    std::vector<std::string_view> set;
    if (filters.folder) {
        set.push_back(SparrowickCapabilityCatalog::parameterFolder);
    }
    if (filters.createdWithinDays) {
        set.push_back(SparrowickCapabilityCatalog::parameterCreatedWithinDays);
    }
    if (!filters.duplicateKinds.empty()) {
        set.push_back(SparrowickCapabilityCatalog::parameterKinds);
    }
    std::string_view title = "Other duplicates";
    if (set.size() == 1) {
        title = set.front() == SparrowickCapabilityCatalog::parameterFolder              ? "Duplicates in other folders"
                : set.front() == SparrowickCapabilityCatalog::parameterCreatedWithinDays ? "Older duplicates"
                                                                                         : "Duplicates of other kinds";
    }
    std::optional<std::string> all;
    // The combined total adds the left-out size to the scan's reclaimable size, so 300 left out
    // and 200 reclaimable give 500. It stays absent when a folder or since-last-scan filter is
    // set, or when the reclaimable size is unknown.
    if (!filters.folder && !filters.sinceLastScan && scan.reclaimableSize) {
        all = format.text(size + *scan.reclaimableSize);
    }
    std::string arguments;
    for (const auto name : set) {
        if (!arguments.empty()) {
            arguments.append(" and ");
        }
        arguments.append(name);
    }
    return ScanDuplicatesTool::Texts::leftOutDuplicatesLine(title, format.text(size), countText(groups, "group"), all,
                                                            arguments);
}

// Picks the wording by kind of scan, and the first matching branch returns: duplicates or a folder
// filter, then the uninstaller with app filters, then the plain uninstaller, then everything else.
// The order matters, as a folder filter takes the duplicates wording whatever was scanned.
std::vector<std::string> notFoundLines(const CleanupTreeScan& scan, const SizeFormat& format) {
    std::vector<std::string> lines;
    if (!scan.apps) {
        return lines;
    }
    const auto& apps = *scan.apps;
    const auto& filters = scan.filters;
    // Entries without rows are dropped here, so no branch reports a count of zero.
    const auto withRows = [&](auto&& make) {
        for (const auto& other : apps.others) {
            if (other.rowCount > 0) {
                lines.push_back(make(other));
            }
        }
    };
    if (scannedExactly(scan, Categories::duplicatesOnly()) || filters.folder) {
        for (const auto& name : apps.notFound) {
            lines.push_back(quotedName(name) + " \u2014 no duplicates have a copy in this folder.");
        }
        withRows([&](const CleanupTreeScan::Apps::Others& other) {
            return leftOutDuplicatesLine(other.size, other.rowCount, scan, format);
        });
        return lines;
    }
    const bool uninstaller = scannedExactly(scan, Categories::uninstallerOnly());
    // With app filters set, only the unmatched apps are summed up; names not found or in the Trash
    // get no lines.
    if (uninstaller && !filters.appFilters.isEmpty()) {
        withRows([&](const CleanupTreeScan::Apps::Others& other) {
            return ScanApplicationsTool::Texts::unmatchedAppsLine(format.text(other.size),
                                                                  countText(other.rowCount, "app"));
        });
        return lines;
    }
    if (uninstaller) {
        const auto verb = CapabilityFront::verb(filters.namedAppsAction);
        // Every action other than uninstall gets the reset reason.
        const std::string reason = filters.namedAppsAction == NamedAppsAction::uninstall
                                       ? ScanApplicationsTool::Texts::ownAppUninstallReason()
                                       : std::string(ScanApplicationsTool::Texts::ownAppResetReason);
        for (const auto& name : apps.inTrash) {
            lines.push_back(
                quotedName(name) +
                " \u2014 in the Trash, not installed; its row is in this scan. Uninstalling removes the app "
                "and its files (settings, caches, support files) for good.");
        }
        for (const auto& name : apps.notFound) {
            // Tested before `installed`, so a name on both lists gets the specific reason instead
            // of the general one about macOS apps.
            if (contains(apps.unsupported, name)) {
                lines.push_back(quotedName(name) + " \u2014 " + reason + " Nothing of it is in this scan.");
            } else if (contains(apps.installed, name)) {
                lines.push_back(quotedName(name) + " \u2014 installed, but not among the apps Sparrowick can " +
                                std::string(verb) + " (the apps of macOS are not); nothing of it is in this scan.");
            } else {
                lines.push_back(quotedName(name) +
                                " \u2014 no installed app goes by this name; nothing of it is in this scan.");
            }
        }
        return lines;
    }
    // A file filter marks an installers scan. It is tested first in the loop, so the unsupported
    // and installed lists don't affect the wording there.
    const bool installers = !filters.files.empty();
    for (const auto& name : apps.notFound) {
        if (installers) {
            lines.push_back(quotedName(name) + " \u2014 not among the installers Sparrowick found.");
        } else if (contains(apps.unsupported, name)) {
            // This case has to precede the plain installed one, which would otherwise tell a junk
            // scan's user that the app has no leftovers.
            lines.push_back(quotedName(name) + " \u2014 not an AI tool Sparrowick cleans; it cleans: " +
                            joinedQuoted(apps.supported) + ".");
        } else if (contains(apps.installed, name) && Categories::isJunkCleanup(scan.scanned)) {
            lines.push_back(ScanJunkTool::Texts::appWithNothingThere(quotedName(name)));
        } else if (contains(apps.installed, name)) {
            lines.push_back(
                quotedName(name) +
                " \u2014 still installed on this Mac, so it has no leftovers; nothing of it is in this scan.");
        } else {
            lines.push_back(quotedName(name) +
                            " \u2014 not found in the scanned groups: it has nothing there, or is not on this Mac.");
        }
    }
    // Separate from the not-found names: these lines warn that an installer may still be needed
    // because its app isn't installed.
    for (const auto& name : apps.withoutInstalledApp) {
        lines.push_back(quotedName(name) +
                        " \u2014 no installed app goes by its name: the user may still need this installer.");
    }
    withRows([&](const CleanupTreeScan::Apps::Others& other) {
        return installers ? ScanAppLeftoversTool::Texts::otherInstallersLine(format.text(other.size),
                                                                             countText(other.rowCount, "file"))
                          : ScanTool::Texts::otherAppsLine(quotedName(other.groupTitle), format.text(other.size),
                                                           countText(other.rowCount, "row"));
    });
    return lines;
}

// A null `facts` drops both the fact lines and the nothing-selected notice. `selectionVersion`
// matters only when the clean step is printed, that is, with steps on, no card offered and an
// action other than look-only.
std::string modelSummary(const CleanupTreeScan& scan, const SizeFormat& format, Platform::Foundation::Date now,
                         const CleanupToolNames& names, const std::optional<std::string>& selectionVersion,
                         const ScanTool::Facts* facts, bool offersCard, bool withSteps) {
    const auto header = "Scan " + scan.scanID + " (finished " + minutesAgoText(scan.scannedAt, now) + ")";
    // Both lists are computed up front because the empty and the non-empty report each append
    // them; only the latter sets them off with blank lines.
    const auto unavailable = unavailableGroupLines(scan);
    const auto notFound = notFoundLines(scan, format);
    std::vector<std::string> lines;
    const auto addAll = [&](const std::vector<std::string>& more) {
        lines.insert(lines.end(), more.begin(), more.end());
    };
    if (!hasFindings(scan)) {
        lines.push_back(header + " \u2014 nothing to clean was found.");
        addAll(unavailable);
        addAll(notFound);
        // With nothing found there is nothing to browse, select or clean, so this overrides the
        // caller's request for steps.
        withSteps = false;
    } else {
        std::string first = header + " \u2014 " + format.text(scan.totalSize()) + " found";
        if (scan.reclaimableSize) {
            first += " (" + format.text(*scan.reclaimableSize) + " of it in copies beyond the one kept per group)";
        }
        lines.push_back(first + ", " + format.text(scan.selectedSize()) + " selected");
        // Without facts an empty table is used, so `addFacts` finds nothing and the tree loop
        // needs no separate case. The table is complete before its first lookup, which keeps the
        // pointers from `lines` valid.
        const auto filed = facts ? factLines(scan, *facts) : CleanupFactLines{};
        const auto addFacts = [&](const std::string& id) {
            if (const auto* factsOf = filed.lines(id)) {
                for (const auto& line : *factsOf) {
                    lines.push_back("      " + line);
                }
            }
        };
        for (const auto& category : scan.categories) {
            lines.emplace_back();
            lines.push_back(modelLine(category, "", format));
            // Category facts go directly below the category line, ahead of its rows; a row's facts
            // follow its preview.
            addFacts(category.id);
            for (const auto& row : category.children) {
                lines.push_back(modelLine(row, "  ", format));
                if (auto preview = childrenPreview(row, format)) {
                    lines.push_back("      inside: " + *preview);
                }
                addFacts(row.id);
            }
            if (category.more) {
                lines.push_back(
                    "  " + moreLine(category.more->count, category.more->size, category.more->selectedSize, format));
            }
        }
        // The notice is limited to uninstall scans with no ticked item, and stands between the
        // tree and the lists of what is missing.
        if (facts && !hasTickedItems(scan) && scan.filters.namedAppsAction == NamedAppsAction::uninstall) {
            lines.emplace_back();
            lines.push_back(facts->nothingSelectedLine);
        }
        if (!unavailable.empty()) {
            lines.emplace_back();
            addAll(unavailable);
        }
        if (!notFound.empty()) {
            lines.emplace_back();
            addAll(notFound);
        }
    }
    if (withSteps) {
        lines.emplace_back();
        lines.push_back(ScanTool::Texts::browseStep(names));
        // A look-only scan ends at the browse step. Otherwise the select step is left out for
        // categories ticked only by the user, and the last step is either the card or the clean
        // call, never both.
        if (scan.filters.namedAppsAction != NamedAppsAction::lookOnly) {
            if (!Categories::isTickedOnlyByTheUser(scan.scanned)) {
                lines.push_back(ScanTool::Texts::selectStep(names));
            }
            lines.push_back(offersCard ? ScanTool::Texts::cardStep(names)
                                       : ScanTool::Texts::cleanStep(names, selectionVersion));
        }
    }
    std::string text;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        // Separators depend on the index, so blank entries keep their place and the text gets no
        // trailing newline: "a", "", "b" becomes a, an empty line, then b.
        if (index > 0) {
            text.push_back('\n');
        }
        text.append(lines[index]);
    }
    return text;
}

} // namespace CapabilityFront
