/*
 * Works out what missing Full Disk Access costs a scan or clean, and words that for the caller.
 * The constructor turns categories and filters into named parts, each a list of engine subtasks.
 * Part::loss looks those subtasks up in one fixed table of needs, and notices groups the parts by
 * loss when the host reports no access. The static text functions then turn the notices, plus a
 * list of parts that supplies titles, into a sentence or a full instruction. The tables are
 * function-local statics, built on first use and constant afterwards.
 */
#include <CapabilityFront/Cleanup/PermissionWork.hpp>

#include <CapabilityFront/Cleanup/CleanupHostProfile.hpp>
#include <CapabilityFront/Cleanup/CleanupTreeGroup.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <initializer_list>
#include <span>
#include <string_view>

namespace CapabilityFront {

namespace {

using AgentAbilitiesCore::CleanupTreeCategory;
using Access = SubtaskNeeds::Access;
using Helper = SubtaskNeeds::CleanHelper;
using S = ScanSubtask;
using Part = PermissionWork::Part;

// The enumerators carry no explicit values, so they count up from 0 and can serve as array
// positions. The table size comes from the last enumerator, so one added after
// applicationPermissions would index past the end unless scanSubtaskCount changes too.
std::size_t index(ScanSubtask subtask) {
    return static_cast<std::size_t>(subtask);
}

// Built once by the lambda, then only read. Each row gives scan access, clean access and helper
// use, in that order.
const std::array<SubtaskNeeds, scanSubtaskCount>& needsTable() {
    static const auto table = [] {
        std::array<SubtaskNeeds, scanSubtaskCount> needs{};
        // The default for subtasks not named below, such as userLogs or gradleCache: no access
        // needed, helper as a fallback. A new enumerator gets this row silently, so one that does
        // need access must be added to a list here.
        needs.fill({Access::none, Access::none, Helper::fallback});
        // Overwrites whole rows, so a subtask listed twice would keep the value of the later call.
        const auto set = [&](SubtaskNeeds value, std::initializer_list<S> subtasks) {
            for (S subtask : subtasks) {
                needs[index(subtask)] = value;
            }
        };
        set({Access::partial, Access::none, Helper::fallback}, {S::userCaches, S::appLibraryFiles});
        set({Access::partial, Access::partial, Helper::fallback},
            {S::containerCaches, S::hardcodedAppCaches, S::electronAppCaches, S::containerLogs, S::mailAttachments,
             S::knowledgeBaseFiles, S::leftovers, S::malware});
        set({Access::partial, Access::required, Helper::fallback}, {S::appContainers});
        set({Access::partial, Access::none, Helper::never}, {S::homeDuplicates, S::similarImages, S::largeOldFiles});
        set({Access::required, Access::required, Helper::fallback},
            {S::iosBackups, S::startupTrash, S::mailTrash, S::installersInDownloads});
        set({Access::required, Access::required, Helper::never},
            {S::safariDownloads, S::safariPrivacy, S::chromePrivacy, S::firefoxPrivacy, S::applicationPermissions});
        set({Access::required, Access::none, Helper::never}, {S::appDataProbe});
        set({Access::none, Access::required, Helper::fallback}, {S::cookies});
        set({Access::none, Access::required, Helper::never}, {S::speedUpMail});
        set({Access::none, Access::none, Helper::always},
            {S::aslLogs, S::unifiedLogs, S::packageReceipts, S::maintenanceScripts, S::flushDNSCache,
             S::repairDiskPermissions, S::reindexSpotlight});
        set({Access::none, Access::none, Helper::never},
            {S::brokenLoginItems, S::documentVersions, S::xcodeSimulators, S::xcodeSimulatorRuntimes, S::apps32Bit,
             S::loginItems, S::dockIcon, S::sparkleUpdates, S::appStoreUpdates, S::macOSUpdate, S::photosDuplicates,
             S::chromeAndSlackDownloads, S::freeUpRAM, S::thinLocalSnapshots, S::freeUpPurgeableSpace,
             S::performanceLoginItems, S::recentItems, S::wifiNetworks});
        return needs;
    }();
    return table;
}

// The views point at string literals, which live as long as the program; the constructor copies
// them into strings.
struct GroupPart {
    std::string_view name;
    std::string_view title;
    std::vector<S> subtasks;
};

// Indexed by `CleanupTreeGroup`.
const std::array<GroupPart, 16>& groupParts() {
    // A row is found by the group's numeric value alone, so the order here must follow the
    // enumeration. The compiler checks neither a swapped row nor a short list, which would leave
    // empty rows at the end.
    static const std::array<GroupPart, 16> parts{{
        {"user_caches",
         "User Cache Files",
         {S::userCaches, S::darwinUserCache, S::containerCaches, S::gradleCache, S::hardcodedAppCaches,
          S::electronAppCaches, S::dropboxCache, S::appStoreDownloadsCache, S::spotifyCache}},
        {"system_caches", "System Cache Files", {S::systemCaches, S::coreSymbolicationdCache}},
        {"user_logs", "User Log Files", {S::userLogs, S::containerLogs, S::quarantineEvents}},
        {"system_logs", "System Log Files", {S::systemLogs, S::aslLogs, S::privateVarLog}},
        {"language_files", "Language Files", {S::languageFiles}},
        {"universal_binaries", "Universal Binaries", {S::universalBinaries}},
        {"xcode_junk", "Xcode Junk", {S::xcodeJunk, S::xcodeSimulators, S::xcodeSimulatorRuntimes}},
        {"ios_backups", "iOS Device Backups", {S::iosBackups}},
        {"document_versions", "Document Versions", {S::documentVersions}},
        {"broken_login_items", "Broken Login Items", {S::brokenLoginItems, S::brokenLaunchAgents}},
        {"broken_preferences", "Broken Preferences", {S::brokenPreferences}},
        {"deleted_users", "Deleted Users", {S::deletedUsers}},
        {"mail_attachments", "Mail Attachments", {S::mailAttachments}},
        {"trash_bins", "Trash Bins", {S::startupTrash, S::mountedDiskTrash, S::mailTrash}},
        {"ai_junk_files", "AI Junk Files", {S::aiJunkFiles}},
        {"local_models", "Local Models", {S::localModels}},
    }};
    return parts;
}

// The parts that make up one app's files, shared by the uninstaller and 32-bit app cases. The
// names are also keys: isAppData and appendMerged match on them.
const std::vector<Part>& perAppParts() {
    static const std::vector<Part> parts{
        {"app_files", "Support files, caches and logs", {S::appLibraryFiles}, true},
        {"app_containers", "App containers", {S::appContainers}, true},
        {"cookies", "Cookies", {S::cookies}, true},
        {"known_app_files", "Files Sparrowick knows the app keeps", {S::knowledgeBaseFiles}, true},
        {"installers_in_downloads", "Installers in Downloads", {S::installersInDownloads}, true},
        {"preferences", "Preferences", {S::preferences}, true},
        {"launch_agents", "Launch agents and daemons", {S::launchAgents}, true},
        {"login_items", "Login items", {S::loginItems}, true},
        {"plugin_resources", "Plugin resources", {S::pluginResources}, true},
        {"package_receipts", "Package receipts", {S::packageReceipts}, true},
        {"dock_icon", "Dock icon", {S::dockIcon}, true},
    };
    return parts;
}

// Picks the per-app parts that a reset touches. The names must match perAppParts letter for
// letter; a part renamed only there would drop out of a reset without an error.
bool isAppData(std::string_view name) {
    static constexpr std::array<std::string_view, 5> names{"app_files", "app_containers", "cookies", "known_app_files",
                                                           "preferences"};
    return std::ranges::find(names, name) != names.end();
}

// For a category that forms a single part: its raw value becomes the name and its title the title.
Part categoryPart(CleanupTreeCategory category, std::vector<S> subtasks, bool usesHelper) {
    return {std::string(Platform::Foundation::rawValue(category)), std::string(title(category)), std::move(subtasks),
            usesHelper};
}

std::string lowered(std::string_view text) {
    std::string result(text);
    // The parameter is unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for non-ASCII bytes.
    std::ranges::transform(result, result.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

// Narrows the downloads scan by app name, matching any part of the name without regard to case.
// "Safari" gives only the Safari subtask and "Google Chrome" only the other one.
std::vector<S> downloadSubtasks(const std::vector<std::string>& apps) {
    bool safari = false;
    bool chromeOrSlack = false;
    for (const auto& app : apps) {
        const auto name = lowered(app);
        safari = safari || name.contains("safari");
        chromeOrSlack = chromeOrSlack || name.contains("chrome") || name.contains("slack");
    }
    if (safari && !chromeOrSlack) {
        return {S::safariDownloads};
    }
    if (chromeOrSlack && !safari) {
        return {S::chromeAndSlackDownloads};
    }
    // Reached when both kinds are named, when no app is given, and when no name is recognised, so
    // an unknown app widens the work to both subtasks instead of leaving it empty.
    return {S::safariDownloads, S::chromeAndSlackDownloads};
}

// Keeps part names unique, which the lookups by name rely on. The first part with a name fixes its
// title and its place in the order.
void appendMerged(std::vector<Part>& parts, Part part) {
    auto same = std::ranges::find(parts, part.name, &Part::name);
    if (same == parts.end()) {
        parts.push_back(std::move(part));
        return;
    }
    for (S subtask : part.subtasks) {
        // Adds only subtasks not yet present, so merging the same part twice changes nothing.
        if (std::ranges::find(same->subtasks, subtask) == same->subtasks.end()) {
            same->subtasks.push_back(subtask);
        }
    }
    // The stricter side wins: if one category cannot use the helper for this part, the merged part
    // cannot either, whichever came first.
    same->usesHelper = same->usesHelper && part.usesHelper;
}

// Falls back to the raw name when the list has no such part, so a notice can be worded even with
// titles from other work.
std::string titleOf(const std::string& name, const std::vector<Part>& parts) {
    const auto part = std::ranges::find(parts, name, &Part::name);
    return part == parts.end() ? name : part->title;
}

// Words one notice as a clause that fits after "Without it". Names become titles first, so
// "trash_bins" with lessFound reads "a scan of Trash Bins finds less than is there".
std::string lossClause(const PermissionWork::Notice& notice, const std::vector<Part>& parts) {
    std::vector<std::string> titles;
    titles.reserve(notice.categories.size());
    for (const auto& name : notice.categories) {
        titles.push_back(titleOf(name, parts));
    }
    const auto list = PermissionWork::englishList(titles);
    switch (notice.loss) {
    case PermissionWork::Loss::nothingFound:
        return "a scan of " + list + " finds nothing";
    case PermissionWork::Loss::lessFound:
        return "a scan of " + list + " finds less than is there";
    case PermissionWork::Loss::notRemoved:
        return "some of " + list + " may stay where it is";
    }
    return {};
}

// In the in-app chat a tool shows the card and waits, so the model is told to call it. Any other
// host gets a plain request with the path through System Settings.
std::string askSentence(const CleanupHostProfile& host) {
    if (host.response() == AgentAbilitiesCore::CapabilityHost::inAppChat) {
        return "In one sentence tell the user what Full Disk Access would add, then call " +
               host.toolNames().name(AgentAbilitiesCore::CapabilityID::openFullDiskAccessSettings) +
               ": it shows the Full Disk Access card and waits for the user's answer.";
    }
    const auto& access = host.fullDiskAccess();
    return "Ask the user to allow " + (access ? access->app : std::string("this app")) +
           " in System Settings › Privacy & Security › Full Disk Access.";
}

} // namespace

SubtaskNeeds SubtaskNeeds::of(ScanSubtask subtask) noexcept {
    // There is no range check: the value must be one of the declared enumerators.
    return needsTable()[index(subtask)];
}

std::optional<PermissionWork::Loss> Part::loss(bool cleaning) const {
    if (cleaning) {
        // One subtask is enough. It counts when removal needs access, even partly, and the helper
        // cannot step in, either because the subtask never uses it or because the part may not.
        // Cookies need access but allow the helper, so they cost nothing with usesHelper true and
        // give notRemoved with it false.
        const bool stays = std::ranges::any_of(subtasks, [&](S subtask) {
            const auto needs = SubtaskNeeds::of(subtask);
            return needs.cleanAccess != Access::none && (needs.cleanHelper == Helper::never || !usesHelper);
        });
        return stays ? std::optional(Loss::notRemoved) : std::nullopt;
    }
    // Must come before the all_of test, which is true for an empty list and would report
    // nothingFound for a part with no work.
    if (subtasks.empty()) {
        return std::nullopt;
    }
    const auto scan = [](S subtask) { return SubtaskNeeds::of(subtask).scanAccess; };
    // Only when every subtask requires access does the scan come back empty. iOS backups have one
    // such subtask, so they give nothingFound.
    if (std::ranges::all_of(subtasks, [&](S subtask) { return scan(subtask) == Access::required; })) {
        return Loss::nothingFound;
    }
    // A mix lands here. Trash bins hold two subtasks that require access and mountedDiskTrash,
    // which needs none, so the scan still finds something and the loss is lessFound.
    if (std::ranges::any_of(subtasks, [&](S subtask) { return scan(subtask) != Access::none; })) {
        return Loss::lessFound;
    }
    return std::nullopt;
}

PermissionWork::PermissionWork(const std::vector<CleanupTreeCategory>& categories, const CleanupTreeFilters& filters,
                               bool cleaning) {
    // No group filter means all groups. Otherwise the span only refers to filters.groups, which
    // outlives it because the caller holds filters during the call.
    const std::span<const CleanupTreeGroup> groups =
        filters.groups.empty() ? CleanupTreeGroups::allCases() : std::span<const CleanupTreeGroup>(filters.groups);
    std::vector<CleanupTreeGroup> relevant;
    // Walking all groups, not the filter, puts the result in the fixed group order and drops
    // repeats. A group also needs its own category among the requested ones: naming the user
    // caches group without system junk adds nothing.
    for (CleanupTreeGroup group : CleanupTreeGroups::allCases()) {
        if (std::ranges::find(groups, group) != groups.end() &&
            std::ranges::find(categories, category(group)) != categories.end()) {
            relevant.push_back(group);
        }
    }
    std::vector<Part> parts;
    const auto append = [&](Part part) { appendMerged(parts, std::move(part)); };
    // Parts follow the order of the requested categories. A category given twice is harmless,
    // since appendMerged folds its parts into the first ones.
    for (CleanupTreeCategory each : categories) {
        switch (each) {
        case CleanupTreeCategory::systemJunk:
        case CleanupTreeCategory::aiClutter:
        case CleanupTreeCategory::mailAttachments:
        case CleanupTreeCategory::trashBins:
            for (CleanupTreeGroup group : relevant) {
                // These four categories split into one part per group, so each group can have its
                // own loss.
                if (category(group) == each) {
                    const auto& row = groupParts()[static_cast<std::size_t>(group)];
                    append({std::string(row.name), std::string(row.title), row.subtasks, true});
                }
            }
            break;
        case CleanupTreeCategory::appLeftovers:
            append(categoryPart(each, {S::leftovers}, true));
            break;
        case CleanupTreeCategory::installers:
            append(categoryPart(each, {S::diskImageInstallers}, true));
            break;
        case CleanupTreeCategory::apps32Bit:
            append(categoryPart(each, {S::apps32Bit, S::systemApps, S::launcherApps, S::audioPlugins}, false));
            // Takes each part by value because the list is a shared constant and the flag must
            // change. Without the helper, a part such as app_containers, whose removal needs
            // access, gives notRemoved on a clean. If the uninstaller is requested as well, the
            // merge keeps the flag false.
            for (Part part : perAppParts()) {
                part.usesHelper = false;
                append(std::move(part));
            }
            break;
        case CleanupTreeCategory::duplicates:
            append(categoryPart(each, {S::homeDuplicates, S::photosDuplicates}, true));
            break;
        case CleanupTreeCategory::purgeableSpace:
            append(categoryPart(each, {S::freeUpPurgeableSpace}, true));
            break;
        case CleanupTreeCategory::largeOldFiles:
            append(categoryPart(each, {S::largeOldFiles}, true));
            break;
        case CleanupTreeCategory::downloads:
            append(categoryPart(each, downloadSubtasks(filters.apps), true));
            break;
        case CleanupTreeCategory::similarImages:
            append(categoryPart(each, {S::similarImages}, true));
            break;
        case CleanupTreeCategory::uninstaller:
            // A reset keeps the app and clears its data, so the "apps" part and the parts outside
            // isAppData are left out. A scan with the same filter still lists everything, because
            // nothing is being removed yet.
            if (cleaning && filters.namedAppsAction == NamedAppsAction::reset) {
                for (const Part& part : perAppParts()) {
                    if (isAppData(part.name)) {
                        append(part);
                    }
                }
                break;
            }
            // Named apps are looked up among the user's apps only; without names the wider set of
            // app kinds is included.
            append({"apps", "Apps",
                    filters.apps.empty()
                        ? std::vector<S>{S::userApps, S::systemApps, S::launcherApps, S::iosApps, S::audioPlugins}
                        : std::vector<S>{S::userApps},
                    true});
            for (const Part& part : perAppParts()) {
                append(part);
            }
            break;
        case CleanupTreeCategory::appUpdates:
            append(categoryPart(each, {S::sparkleUpdates, S::appStoreUpdates}, false));
            break;
        case CleanupTreeCategory::spanView:
            // Borrows the needs of largeOldFiles, so its scan gives lessFound without access.
            append(categoryPart(each, {S::largeOldFiles}, true));
            break;
        }
    }
    parts_ = std::move(parts);
}

std::vector<PermissionWork::Notice> PermissionWork::notices(bool cleaning, const CleanupHostProfile& host) const {
    // The access test runs here, on each call, so a grant made since the last call is picked up
    // and no notices come back.
    const auto& access = host.fullDiskAccess();
    if (!access || access->granted()) {
        return {};
    }
    // One entry per part, at the same position as in parts_; an empty entry means the part loses
    // nothing.
    std::vector<std::optional<Loss>> losses;
    losses.reserve(parts_.size());
    for (const Part& part : parts_) {
        losses.push_back(part.loss(cleaning));
    }
    std::vector<Notice> notices;
    // The order of this list fixes the order of the notices. A clean can only produce notRemoved
    // and a scan only the first two, so a single call returns at most two notices.
    for (Loss loss : {Loss::nothingFound, Loss::lessFound, Loss::notRemoved}) {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < parts_.size(); ++i) {
            // An empty optional never equals a loss, so unaffected parts are skipped. A part has
            // one loss and therefore appears in one notice at most.
            if (losses[i] == loss) {
                names.push_back(parts_[i].name);
            }
        }
        if (!names.empty()) {
            notices.push_back({std::string(Notice::fullDiskAccessName), access->app, std::move(names), loss});
        }
    }
    return notices;
}

std::string PermissionWork::englishList(const std::vector<std::string>& items) {
    if (items.empty()) {
        return {};
    }
    std::string result = items.front();
    for (std::size_t i = 1; i < items.size(); ++i) {
        // The last item gets " and " and the ones between get a comma. For three items, i = 1
        // gives ", " and i = 2 gives " and ": "a, b and c".
        result += (i + 1 == items.size() ? " and " : ", ");
        result += items[i];
    }
    return result;
}

// Joins one clause per notice, so a scan that hits both losses reads "Without it a scan of iOS
// Device Backups finds nothing and a scan of Trash Bins finds less than is there."
std::string PermissionWork::noAccessSentence(const std::vector<Notice>& notices, const std::vector<Part>& titles) {
    std::vector<std::string> clauses;
    clauses.reserve(notices.size());
    for (const auto& notice : notices) {
        clauses.push_back(lossClause(notice, titles));
    }
    // Notices from one call of notices share the same app, so the first one speaks for all.
    const std::string app = notices.empty() ? std::string("Sparrowick") : notices.front().app;
    return app + " has no Full Disk Access. Without it " + englishList(clauses) + ".";
}

std::string PermissionWork::askForAccessText(const std::vector<Notice>& notices, const std::vector<Part>& titles,
                                             const AgentAbilitiesCore::CapabilityID& tool,
                                             const CleanupHostProfile& host) {
    // The quoted permission name is the same constant that notices puts into each notice, so the
    // value sent back in permissions_asked matches it. The retry is asked for whatever the user
    // answers, so a refusal does not end the task.
    return noAccessSentence(notices, titles) + " " +
           (tool == AgentAbilitiesCore::CapabilityID::cleanUp ? "Nothing was removed." : "Nothing ran.") + " " +
           askSentence(host) + " Then, whatever the user answers, call " + host.toolNames().name(tool) +
           " again with the same arguments and permissions_asked [\"" + std::string(Notice::fullDiskAccessName) +
           "\"]; do not ask about Full Disk Access again in this chat.";
}

} // namespace CapabilityFront

namespace {
// Mixes a value into the seed so that order matters: the same values in another order normally
// give another hash. It sits outside the namespace above because the std::hash members below are
// defined at global scope.
void combine(std::size_t& seed, std::size_t value) {
    seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}
} // namespace

std::size_t
std::hash<CapabilityFront::SubtaskNeeds>::operator()(const CapabilityFront::SubtaskNeeds& needs) const noexcept {
    // Covers all three fields that equality compares; a field added to the struct belongs here
    // too.
    std::size_t seed = 0;
    combine(seed, static_cast<std::size_t>(needs.scanAccess));
    combine(seed, static_cast<std::size_t>(needs.cleanAccess));
    combine(seed, static_cast<std::size_t>(needs.cleanHelper));
    return seed;
}

std::size_t std::hash<CapabilityFront::PermissionWork::Part>::operator()(
    const CapabilityFront::PermissionWork::Part& part) const noexcept {
    std::size_t seed = 0;
    combine(seed, std::hash<std::string>{}(part.name));
    combine(seed, std::hash<std::string>{}(part.title));
    // Subtask order counts, as it does in equality, so two parts with the same subtasks in
    // different order are different.
    combine(seed, part.subtasks.size());
    for (auto subtask : part.subtasks) {
        combine(seed, static_cast<std::size_t>(subtask));
    }
    combine(seed, part.usesHelper ? 1 : 0);
    return seed;
}

std::size_t
std::hash<CapabilityFront::PermissionWork>::operator()(const CapabilityFront::PermissionWork& work) const noexcept {
    // Starts from the number of parts, then mixes each part's hash in order, matching the
    // comparison of the part lists.
    std::size_t seed = work.parts().size();
    for (const auto& part : work.parts()) {
        combine(seed, std::hash<CapabilityFront::PermissionWork::Part>{}(part));
    }
    return seed;
}
