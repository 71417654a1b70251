/*
 * Reads a scan tool's loosely typed arguments into one checked request, or into an invalid-input
 * failure that names the offending field. Categories and the item choice are read first, since the
 * reader for each tool then checks its filters against them and may replace them. Text is trimmed
 * on the way in, and a name list with nothing left in it is refused rather than taken as no
 * filter. The first broken rule ends the reading, so the caller learns of one problem at a time.
 */
#include <CapabilityFront/Cleanup/ScanRequest.hpp>

#include <CapabilityFront/Cleanup/CleanupTreeGroup.hpp>

#include <AgentAbilitiesCore/Catalog/SparrowickCapabilityCatalog.hpp>
#include <AgentAbilitiesCore/Definitions/ScanAppLeftoversTool.hpp>
#include <AgentAbilitiesCore/Definitions/ScanApplicationsTool.hpp>
#include <AgentAbilitiesCore/Definitions/ScanJunkTool.hpp>

#include <Platform/Foundation/Coding.hpp>
#include <Platform/Foundation/Unicode.hpp>

#include <algorithm>
#include <optional>
#include <string>

namespace CapabilityFront {

using namespace AgentAbilitiesCore;
namespace Catalog = SparrowickCapabilityCatalog;
namespace Reasons = ScanRequestReasons;
using Platform::Foundation::fromRawValue;
using Platform::Foundation::rawValue;
using Platform::Foundation::Unicode::trimmingWhitespaceAndNewlines;

namespace {

using Failure = std::unexpected<CapabilityFailure>;

// Counted in graphemes, so a cut does not split a visible character. A longer title is shortened,
// not refused.
constexpr std::size_t maxSpanViewTitle = 40;

// The unexpected value converts to the result type of any reader here, whatever that reader yields
// on success.
Failure refuse(std::string_view field, std::string reason) {
    return Failure(CapabilityFailure::invalidInput(std::string(field), std::move(reason)));
}

/// The string argument trimmed; none when absent or blank.
std::optional<std::string> trimmedString(std::string_view name, const CapabilityArguments& arguments) {
    const auto value = arguments.string(name);
    if (!value) {
        return std::nullopt;
    }
    const auto trimmed = trimmingWhitespaceAndNewlines(*value);
    if (trimmed.empty()) {
        return std::nullopt;
    }
    return std::string(trimmed);
}

// Order and duplicates are kept and blank entries dropped: " Foo ", "" and "Foo" become "Foo" and
// "Foo".
std::vector<std::string> trimmedEntries(const std::vector<std::string>& entries) {
    std::vector<std::string> kept;
    kept.reserve(entries.size());
    for (const auto& entry : entries) {
        if (const auto trimmed = trimmingWhitespaceAndNewlines(entry); !trimmed.empty()) {
            kept.emplace_back(trimmed);
        }
    }
    return kept;
}

// A list that was given but holds only blanks is an error. If it came back empty, the readers
// would take it for a request without names and scan more than was asked for.
std::expected<std::vector<std::string>, CapabilityFailure> nameList(const std::vector<std::string>& entries,
                                                                    std::string_view parameter) {
    auto names = trimmedEntries(entries);
    if (names.empty()) {
        return refuse(parameter, std::string(Reasons::noName));
    }
    return names;
}

// Entries that are no raw value of E are skipped without an error, so a caller that needs at least
// one match has to test for an empty result itself.
template <typename E> std::vector<E> matched(const std::vector<std::string>& entries) {
    std::vector<E> values;
    values.reserve(entries.size());
    for (const auto& entry : entries) {
        if (const auto value = fromRawValue<E>(entry)) {
            values.push_back(*value);
        }
    }
    return values;
}

// True for exactly one category; a list that holds the category beside others does not count.
bool isOnly(const std::vector<CleanupTreeCategory>& categories, CleanupTreeCategory category) {
    return categories.size() == 1 && categories.front() == category;
}

// Joins the groups that accept app names as "a, b, c" for refusal texts, so the wording follows
// the group table.
std::string takingList() {
    std::string list;
    for (const auto group : CleanupTreeGroups::takingApps()) {
        if (!list.empty()) {
            list.append(", ");
        }
        list.append(rawValue(group));
    }
    return list;
}

// Groups are read before apps, because app names are allowed only beside groups that take them.
// Both parts are optional, and without them the request stays as it came in.
std::expected<void, CapabilityFailure> readJunk(ScanRequest& request, const CapabilityArguments& arguments,
                                                bool categoriesGiven) {
    if (const auto given = arguments.strings(Catalog::parameterGroups)) {
        const auto groups = matched<CleanupTreeGroup>(*given);
        if (groups.empty()) {
            return refuse(Catalog::parameterGroups, std::string(Reasons::noItem));
        }
        // Checked only when the caller named categories. Otherwise the request holds the tool's
        // whole list, and the groups alone narrow it.
        if (categoriesGiven) {
            for (const auto group : groups) {
                if (std::ranges::find(request.categories, category(group)) == request.categories.end()) {
                    return refuse(Catalog::parameterGroups,
                                  ScanJunkTool::Texts::groupOutsideCategoriesReason(rawValue(group)));
                }
            }
        }
        // From here the groups decide the categories, replacing the list read earlier; the check
        // above must therefore come first, while the caller's own list is still there.
        request.categories = CleanupTreeGroups::categories(groups);
        request.filters.groups = groups;
        // The group list is not empty here, so this is never true by default. If every group is
        // one the user picks from, "recommended" is turned into all items. If only some are,
        // "recommended" is refused with the first such group named, while a request for all items
        // passes.
        if (std::ranges::all_of(groups, isPickedByTheUser)) {
            request.items = CleanupTreeItems::all;
        } else if (request.items == CleanupTreeItems::recommended) {
            if (const auto picked = std::ranges::find_if(groups, isPickedByTheUser); picked != groups.end()) {
                return refuse(Catalog::parameterItems, ScanJunkTool::Texts::pickedGroupReason(rawValue(*picked)));
            }
        }
    }
    if (const auto given = arguments.strings(Catalog::parameterApps)) {
        auto apps = nameList(*given, Catalog::parameterApps);
        if (!apps) {
            return Failure(std::move(apps.error()));
        }
        const auto taking = takingList();
        if (request.filters.groups.empty()) {
            return refuse(Catalog::parameterApps, ScanJunkTool::Texts::appsNeedGroupsReason(taking));
        }
        // One group that takes no apps refuses the whole list, even when the others take them, so
        // a name filter is never applied to just part of the scan.
        for (const auto group : request.filters.groups) {
            if (!takesApps(group)) {
                return refuse(Catalog::parameterApps,
                              ScanJunkTool::Texts::groupWithoutRowsPerAppReason(rawValue(group), taking));
            }
        }
        request.filters.apps = std::move(*apps);
    }
    return {};
}

// App names and kinds need leftovers as the sole category, and file names need installers as the
// sole category. Names of apps and of files can therefore never stand in the same request.
std::expected<void, CapabilityFailure> readAppLeftovers(ScanRequest& request, const CapabilityArguments& arguments) {
    bool appsGiven = false;
    if (const auto given = arguments.strings(Catalog::parameterApps)) {
        auto apps = nameList(*given, Catalog::parameterApps);
        if (!apps) {
            return Failure(std::move(apps.error()));
        }
        if (!isOnly(request.categories, CleanupTreeCategory::appLeftovers)) {
            return refuse(Catalog::parameterApps, std::string(ScanAppLeftoversTool::Texts::leftoversAppsOnlyReason));
        }
        request.filters.apps = std::move(*apps);
        appsGiven = true;
    }
    // The list is checked for blanks before the category, so a blank list is reported as such even
    // when the category is wrong as well.
    if (const auto given = arguments.strings(Catalog::parameterFiles)) {
        auto files = nameList(*given, Catalog::parameterFiles);
        if (!files) {
            return Failure(std::move(files.error()));
        }
        if (!isOnly(request.categories, CleanupTreeCategory::installers) || appsGiven) {
            return refuse(Catalog::parameterFiles, std::string(ScanAppLeftoversTool::Texts::installerFilesOnlyReason));
        }
        request.filters.files = std::move(*files);
    }
    if (const auto given = arguments.strings(Catalog::parameterKinds)) {
        if (!isOnly(request.categories, CleanupTreeCategory::appLeftovers)) {
            return refuse(Catalog::parameterKinds, std::string(Reasons::kindsOnlyWithLeftovers));
        }
        request.filters.leftoverKinds = matched<LeftoverKind>(*given);
    }
    return {};
}

// The flags are optional booleans compared with true, so an absent flag and an explicit false both
// leave the filter off.
UninstallerFilters appFilters(const CapabilityArguments& arguments) {
    UninstallerFilters filters;
    filters.unusedForMonths = arguments.integer(Catalog::parameterUnusedForMonths);
    filters.suspicious = arguments.boolean(Catalog::parameterSuspicious) == true;
    if (const auto store = arguments.string(Catalog::parameterStore)) {
        filters.store = fromRawValue<UninstallerFilters::Store>(*store);
    }
    if (const auto vendor = arguments.string(Catalog::parameterVendor)) {
        filters.vendor = fromRawValue<UninstallerFilters::Vendor>(*vendor);
    }
    filters.plugins = arguments.boolean(Catalog::parameterPlugins) == true;
    filters.largest = arguments.integer(Catalog::parameterLargest);
    return filters;
}

// Apps are chosen either by name or by filters, never both. Reset and look-only are actions on
// named apps, so they are read last, when it is settled which of the two ways was used.
std::expected<void, CapabilityFailure> readApplications(ScanRequest& request, const CapabilityArguments& arguments) {
    if (const auto given = arguments.strings(Catalog::parameterApps)) {
        auto apps = nameList(*given, Catalog::parameterApps);
        if (!apps) {
            return Failure(std::move(apps.error()));
        }
        request.filters.apps = std::move(*apps);
    }
    const auto filters = appFilters(arguments);
    // Empty filters leave the request alone, so plain names, or no narrowing at all, pass through.
    if (!filters.isEmpty()) {
        if (!request.filters.apps.empty()) {
            return refuse(Catalog::parameterApps, std::string(ScanApplicationsTool::Texts::appsBesideFiltersReason));
        }
        // Plugins and an unused-for period exclude each other, and the refusal is reported on the
        // plugins field.
        if (filters.unusedForMonths && filters.plugins) {
            return refuse(Catalog::parameterPlugins,
                          std::string(ScanApplicationsTool::Texts::pluginsNeverUnusedReason));
        }
        request.filters.appFilters = filters;
    }
    const bool reset = arguments.boolean(Catalog::parameterReset) == true;
    const bool lookOnly = arguments.boolean(Catalog::parameterLookOnly) == true;
    if (reset && lookOnly) {
        return refuse(Catalog::parameterReset, std::string(ScanApplicationsTool::Texts::resetAndLookOnlyReason));
    }
    if (reset || lookOnly) {
        // Only one of the two flags can be set by now, so the refusal names the one the caller
        // really sent.
        const auto field = reset ? Catalog::parameterReset : Catalog::parameterLookOnly;
        if (request.filters.apps.empty() || !request.filters.appFilters.isEmpty()) {
            return refuse(field, std::string(ScanApplicationsTool::Texts::needsAppsReason));
        }
        // Replaces the whole filter set, not just the action. The right side is built from the
        // names before the assignment overwrites the filters that hold them.
        request.filters = CleanupTreeFilters::namedApps(request.filters.apps,
                                                        reset ? NamedAppsAction::reset : NamedAppsAction::lookOnly);
    }
    return {};
}

// A blank folder is refused here, unlike in the folder-map reader, where it counts as absent.
std::expected<void, CapabilityFailure> readDuplicates(ScanRequest& request, const CapabilityArguments& arguments) {
    if (const auto folder = arguments.string(Catalog::parameterFolder)) {
        const auto trimmed = trimmingWhitespaceAndNewlines(*folder);
        if (trimmed.empty()) {
            return refuse(Catalog::parameterFolder, std::string(Reasons::noFolder));
        }
        request.filters.folder = std::string(trimmed);
    }
    request.filters.createdWithinDays = arguments.integer(Catalog::parameterCreatedWithinDays);
    request.filters.sinceLastScan = arguments.boolean(Catalog::parameterSinceLastScan) == true;
    return {};
}

// Takes exactly one source: a folder to scan, or a selection made by folder identifiers or
// filters. Both together are refused, and so is neither. A folder of only spaces counts as absent,
// so with a kind beside it the selection is used.
std::expected<CleanupTreeFilters, CapabilityFailure> spanViewFilters(const CapabilityArguments& arguments) {
    SpanViewSelection selection;
    selection.folderIDs =
        trimmedEntries(arguments.strings(Catalog::parameterFolderIDs).value_or(std::vector<std::string>{}));
    selection.kind = trimmedString(Catalog::parameterKind, arguments);
    selection.fileType = trimmedString(Catalog::parameterFileType, arguments);
    selection.owner = trimmedString(Catalog::parameterOwner, arguments);
    selection.quietForDays = arguments.integer(Catalog::parameterQuietForDays);
    selection.activeWithinDays = arguments.integer(Catalog::parameterActiveWithinDays);
    if (auto title = trimmedString(Catalog::parameterTitle, arguments)) {
        selection.title = std::string(Platform::Foundation::Unicode::graphemePrefix(*title, maxSpanViewTitle));
    }
    const auto folder = trimmedString(Catalog::parameterFolder, arguments);
    // Worked out before the selection is moved into the filters below; blank folder identifiers
    // were already dropped, so a list of them selects nothing.
    const bool selects = !selection.folderIDs.empty() || selection.hasFilter();
    if (folder && selects) {
        return refuse(Catalog::parameterFolder, std::string(Reasons::folderAndSelection));
    }
    CleanupTreeFilters filters;
    if (folder) {
        filters.folder = *folder;
    } else if (selects) {
        filters.spanView = std::move(selection);
    } else {
        return refuse(Catalog::parameterFolder, std::string(Reasons::neitherFolderNorSelection));
    }
    return filters;
}

} // namespace

// The categories passed in are the tool's own list and the limit of what a caller may ask for.
std::expected<ScanRequest, CapabilityFailure> scanRequest(const CapabilityID& tool,
                                                          std::span<const CleanupTreeCategory> categories,
                                                          const CapabilityArguments& arguments) {
    ScanRequest request;
    const auto asked = arguments.strings(Catalog::parameterCategories);
    if (asked) {
        const auto named = matched<CleanupTreeCategory>(*asked);
        // Walks the tool's list, not the caller's, so the result keeps the tool's order, leaves
        // out foreign categories and adds nothing twice for a repeated name. For a tool with A, B
        // and C, asking for C, A, C and X gives A and C.
        for (const auto category : categories) {
            if (std::ranges::find(named, category) != named.end()) {
                request.categories.push_back(category);
            }
        }
        // Categories were named but none belongs to this tool. Refusing keeps that apart from an
        // absent argument, which means the whole list.
        if (request.categories.empty()) {
            return refuse(Catalog::parameterCategories, std::string(Reasons::noItem));
        }
    } else {
        request.categories.assign(categories.begin(), categories.end());
    }
    // Any other value, or none, means all items. This has to be set before the tool's reader runs,
    // since the junk reader tests it and may change it.
    request.items = arguments.string(Catalog::parameterItems) == "recommended" ? CleanupTreeItems::recommended
                                                                               : CleanupTreeItems::all;

    // Starts out as success, so a tool with no branch below, such as the 32-bit app scan, passes
    // with just its categories and items.
    std::expected<void, CapabilityFailure> read;
    if (tool == CapabilityID::scanJunk) {
        // The flag tells the junk reader whether the categories were named by the caller or filled
        // in from the tool's list, which the request itself no longer shows.
        read = readJunk(request, arguments, asked.has_value());
    } else if (tool == CapabilityID::scanAppLeftovers) {
        read = readAppLeftovers(request, arguments);
    } else if (tool == CapabilityID::scanAppUpdates) {
        if (const auto given = arguments.strings(Catalog::parameterApps)) {
            auto apps = nameList(*given, Catalog::parameterApps);
            if (!apps) {
                return Failure(std::move(apps.error()));
            }
            request.filters.apps = std::move(*apps);
        }
    } else if (tool == CapabilityID::scanApplications) {
        read = readApplications(request, arguments);
    } else if (tool == CapabilityID::scanDuplicates) {
        read = readDuplicates(request, arguments);
    } else if (tool == CapabilityID::scanSpanView) {
        auto filters = spanViewFilters(arguments);
        if (!filters) {
            return Failure(std::move(filters.error()));
        }
        request.filters = std::move(*filters);
    }
    // Carries the failure of the readers that return no value; the branches for app updates and
    // the folder map return theirs on the spot.
    if (!read) {
        return Failure(std::move(read.error()));
    }
    return request;
}

} // namespace CapabilityFront
