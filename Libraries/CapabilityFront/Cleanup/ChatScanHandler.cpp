/*
 * Carries one scan request from its arguments to a finished document. A factory ties a handler to
 * a Scope, a static table of accepted values and the categories they stand for. Scope::resolve
 * turns the arguments into categories and filters, handle stops if a permission notice has not
 * been acknowledged, and then the port scans and the report is read back by scan ID. Nothing is
 * scanned before arguments and permissions have passed. Port failures are returned as data, and a
 * missing folder may first gain search candidates.
 */
#include <CapabilityFront/Cleanup/ChatScanHandler.hpp>

#include <CapabilityFront/Cleanup/ChatCleanupDocuments.hpp>
#include <CapabilityFront/Cleanup/ChatFailure.hpp>
#include <CapabilityFront/Cleanup/CleanupHandlerSteps.hpp>
#include <CapabilityFront/Cleanup/CleanupPageTexts.hpp>
#include <CapabilityFront/Cleanup/PermissionWork.hpp>
#include <CapabilityFront/Folders/FolderSearch.hpp>

#include <AgentAbilitiesCore/Catalog/PerformanceTaskKey.hpp>
#include <AgentAbilitiesCore/Catalog/SparrowickCapabilityCatalog.hpp>
#include <AgentAbilitiesCore/Outputs/CapabilityPayload.hpp>

#include <Platform/Foundation/Coding.hpp>
#include <Platform/Foundation/Hasher.hpp>
#include <Platform/Foundation/Unicode.hpp>

#include <algorithm>
#include <set>
#include <utility>

namespace CapabilityFront {

using namespace AgentAbilitiesCore;
namespace Catalog = SparrowickCapabilityCatalog;
namespace Categories = CleanupTreeCategories;
using Platform::Foundation::rawValue;
using Scope = ChatScanHandler::Scope;

namespace {

// Each key is the raw value of the one category it selects, so changing a raw value also changes
// what callers may pass.
std::vector<Scope::Value> selfScanning(std::span<const CleanupTreeCategory> categories) {
    std::vector<Scope::Value> values;
    for (const auto category : categories) {
        values.push_back({std::string(rawValue(category)), {category}});
    }
    return values;
}

// Static because a handler keeps only a pointer to its scope. The two flags at the end are
// isApplicationsModule and takesFolder. This is the one scope here with groups, so the groups
// argument is read for it alone.
const Scope& cleanupScope() {
    static const Scope scope{std::string(Catalog::parameterCategories),
                             selfScanning(Categories::junkCleanup()),
                             {CleanupTreeGroups::allCases().begin(), CleanupTreeGroups::allCases().end()},
                             false,
                             false};
    return scope;
}

// Here a key stands for a whole list of categories, and resolve drops any that both lists contain.
// The first flag sends resolve down its apps branch, which returns before folder or groups are
// looked at.
const Scope& applicationsScope() {
    static const Scope scope{
        std::string(Catalog::parameterCategories),
        {{"uninstaller", {Categories::uninstallerOnly().begin(), Categories::uninstallerOnly().end()}},
         {"leftovers", {Categories::applications().begin(), Categories::applications().end()}}},
        {},
        true,
        false};
    return scope;
}

// The last flag turns on the folder argument, both in resolve and in the candidate search of
// withFolderCandidates.
const Scope& heapViewScope() {
    static const Scope scope{
        std::string(Catalog::parameterCategories), selfScanning(Categories::heapViewModule()), {}, false, true};
    return scope;
}

// All tasks map to the same category list, so naming one task or three resolves to the same
// categories. The keys still matter for rejecting an unknown task.
const Scope& performanceScope() {
    static const Scope scope = [] {
        Scope built{"tasks", {}, {}, false, false};
        for (const auto task : chatTasks()) {
            built.values.push_back(
                {std::string(rawValue(task)),
                 {Categories::purgeableSpaceOnly().begin(), Categories::purgeableSpaceOnly().end()}});
        }
        return built;
    }();
    return scope;
}

std::string trimmed(std::string_view text) {
    return std::string(Platform::Foundation::Unicode::trimmingWhitespaceAndNewlines(text));
}

// Trailing slashes are dropped first, so "/a/b/" gives "b" and not an empty text. A path without a
// slash comes back whole.
std::string lastPathComponent(std::string_view path) {
    while (path.size() > 1 && path.ends_with('/')) {
        path.remove_suffix(1);
    }
    // The size test covers the root: "/" is returned as it is, where taking the part after the
    // slash would leave nothing.
    const auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos || path.size() == 1 ? path : path.substr(slash + 1));
}

CapabilityFailure asPlainData(const CapabilityFailure& failure) {
    return failure.asData(std::nullopt, {});
}

/// The first entry a search for `name` found, if any.
std::optional<FolderSearch::Found> firstFound(const FolderSearch& search, const FolderName& name) {
    // One name goes in, so the front entry is its answer. Any other alternative of the result, or
    // an empty list, counts as no answer.
    auto answer = search.find({name});
    auto* found = std::get_if<std::vector<FolderSearch::Found>>(&answer);
    if (found == nullptr || found->empty()) {
        return std::nullopt;
    }
    return std::move(found->front());
}

} // namespace

// Checks the arguments without touching the port and returns the first failure met. When the
// scope's own parameter is absent, all its values are taken.
std::expected<Scope::Resolved, CapabilityFailure> Scope::resolve(const CapabilityArguments& arguments) const {
    const auto keys = [&] {
        std::vector<std::string> all;
        for (const auto& value : values) {
            all.push_back(value.key);
        }
        return all;
    }();
    Resolved resolved{{}, CleanupTreeFilters::none()};
    const auto named = arguments.strings(parameter);
    // A list that is present but empty is refused, not read as "everything". One unknown key
    // refuses the whole list, and the failure carries the accepted keys.
    if (named && (named->empty() || std::ranges::any_of(*named, [&](const std::string& key) {
                      return std::ranges::find(keys, key) == keys.end();
                  }))) {
        return std::unexpected(ChatFailure::badArgument(parameter, keys, std::nullopt));
    }
    // Looping over the scope and not over the request gives scope order and ignores repeats:
    // leftovers, uninstaller, leftovers resolves just like uninstaller, leftovers.
    for (const auto& value : values) {
        if (named && std::ranges::find(*named, value.key) == named->end()) {
            continue;
        }
        for (const auto category : value.categories) {
            if (std::ranges::find(resolved.categories, category) == resolved.categories.end()) {
                resolved.categories.push_back(category);
            }
        }
    }

    if (isApplicationsModule) {
        std::vector<std::string> apps;
        // Names are trimmed before they are compared, so " Foo" and "Foo" count once. A blank name
        // fails the request instead of being skipped.
        for (const auto& name : arguments.strings(Catalog::parameterApps).value_or(std::vector<std::string>{})) {
            auto app = trimmed(name);
            if (app.empty()) {
                return std::unexpected(ChatFailure::badArgument("apps", std::nullopt, "a name is not blank"));
            }
            if (std::ranges::find(apps, app) == apps.end()) {
                apps.push_back(std::move(app));
            }
        }
        if (!apps.empty()) {
            // Apps without categories narrow the scan to the uninstaller alone. With categories
            // given, the uninstaller must be among the resolved ones, otherwise the apps would
            // have nothing to apply to.
            if (!named) {
                resolved.categories = {CleanupTreeCategory::uninstaller};
            } else if (std::ranges::find(resolved.categories, CleanupTreeCategory::uninstaller) ==
                       resolved.categories.end()) {
                return std::unexpected(ChatFailure::argumentCombination("apps", "apps go with the uninstaller"));
            }
        }
        // These filters are set even when no app was named; `apps` is then simply empty.
        resolved.filters.apps = std::move(apps);
        resolved.filters.namedAppsAction = NamedAppsAction::uninstall;
        resolved.filters.scansApplicationsModule = true;
        return resolved;
    }

    // Only the blank check uses the trimmed text; the folder is stored exactly as given, so spaces
    // at its ends survive. A scope that takes no folder ignores the argument.
    if (const auto folder = arguments.string(Catalog::parameterFolder); takesFolder && folder) {
        if (trimmed(*folder).empty()) {
            return std::unexpected(ChatFailure::badArgument("folder", std::nullopt, std::nullopt));
        }
        resolved.filters.folder = *folder;
        return resolved;
    }

    if (const auto asked = arguments.strings(Catalog::parameterGroups); !groups.empty() && asked) {
        std::vector<std::string> allowed;
        for (const auto group : groups) {
            allowed.emplace_back(rawValue(group));
        }
        // Same rule as for the scope's parameter: an empty list or one unknown group is refused,
        // with the accepted groups in the failure.
        if (asked->empty() || std::ranges::any_of(*asked, [&](const std::string& group) {
                return std::ranges::find(allowed, group) == allowed.end();
            })) {
            return std::unexpected(ChatFailure::badArgument("groups", allowed, std::nullopt));
        }
        std::vector<CleanupTreeGroup> chosen;
        for (const auto group : groups) {
            if (std::ranges::find(*asked, rawValue(group)) != asked->end()) {
                chosen.push_back(group);
            }
        }
        // Checked only when categories were named, since otherwise all the scope's categories are
        // in play and the groups alone decide.
        if (named && std::ranges::any_of(chosen, [&](CleanupTreeGroup group) {
                return std::ranges::find(resolved.categories, category(group)) == resolved.categories.end();
            })) {
            return std::unexpected(
                ChatFailure::argumentCombination("groups", "with categories each group must be one of theirs"));
        }
        // The groups now replace the categories. If A and B were named and the one chosen group
        // belongs to A, B is no longer scanned.
        resolved.categories = CleanupTreeGroups::categories(chosen);
        resolved.filters.groups = std::move(chosen);
    }
    return resolved;
}

// `scope` is kept as a pointer, so it must outlive the handler; the factories pass function-local
// statics. `ledger` may be null, which handle checks, but `port` is used unchecked.
ChatScanHandler::ChatScanHandler(CapabilityID id, const Scope& scope, std::shared_ptr<CleanupTreePort> port,
                                 CleanupHostProfile host, CleanupScanSettings settings,
                                 std::shared_ptr<CleanupScanLedger> ledger, Clock now)
    : id_(std::move(id)), scope_(&scope), port_(std::move(port)), host_(std::move(host)), settings_(settings),
      ledger_(std::move(ledger)), now_(std::move(now)) {}

// The ID, scope and settings belong together, and each factory fixes one such set. A new kind of
// scan needs all three to match.
ChatScanHandler ChatScanHandler::cleanup(std::shared_ptr<CleanupTreePort> port, CleanupHostProfile host,
                                         std::shared_ptr<CleanupScanLedger> ledger, Clock now) {
    return {CapabilityID::scanCleanup,
            cleanupScope(),
            std::move(port),
            std::move(host),
            CleanupScanSettings::cleanupModule(),
            std::move(ledger),
            std::move(now)};
}

ChatScanHandler ChatScanHandler::applications(std::shared_ptr<CleanupTreePort> port, CleanupHostProfile host,
                                              std::shared_ptr<CleanupScanLedger> ledger, Clock now) {
    return {CapabilityID::scanApplications,
            applicationsScope(),
            std::move(port),
            std::move(host),
            CleanupScanSettings::applicationsModule(),
            std::move(ledger),
            std::move(now)};
}

ChatScanHandler ChatScanHandler::heapView(std::shared_ptr<CleanupTreePort> port, CleanupHostProfile host,
                                          std::shared_ptr<CleanupScanLedger> ledger, Clock now) {
    return {CapabilityID::scanHeapView,
            heapViewScope(),
            std::move(port),
            std::move(host),
            CleanupScanSettings::heapViewModule(),
            std::move(ledger),
            std::move(now)};
}

ChatScanHandler ChatScanHandler::performance(std::shared_ptr<CleanupTreePort> port, CleanupHostProfile host,
                                             std::shared_ptr<CleanupScanLedger> ledger, Clock now) {
    return {CapabilityID::scanPerformance,
            performanceScope(),
            std::move(port),
            std::move(host),
            CleanupScanSettings::performanceModule(),
            std::move(ledger),
            std::move(now)};
}

// Adds search results to a folder_not_found failure. Whenever a piece is missing, such as the
// folder search, the reason, the folder text or an answer, the failure goes back unchanged, so
// this step cannot hide the original problem.
CapabilityFailure ChatScanHandler::withFolderCandidates(CapabilityFailure failure) const {
    const auto& search = host_.folderSearch();
    const auto* withData = std::get_if<CapabilityFailure::WithData>(&failure.value());
    if (!scope_->takesFolder || !search || withData == nullptr ||
        withData->data.reason != ChatFailure::folderNotFound()) {
        return failure;
    }
    const auto folderValue = withData->data.data.find("folder");
    // This points into `failure`, which therefore has to stay intact until the new failure is
    // built at the end.
    const auto* folder = folderValue == withData->data.data.end() ? nullptr : folderValue->second.stringValue();
    if (folder == nullptr) {
        return failure;
    }
    const auto name = search->name(*folder);
    if (!name) {
        return failure;
    }
    auto found = firstFound(*search, *name);
    if (!found) {
        return failure;
    }
    // When the full name finds nothing and has at least two folded parts, its last component is
    // tried: for "Work/Photos" that is "Photos". The second answer replaces the first, even if it
    // is empty too.
    if (found->total == 0 && name->folded.size() >= 2) {
        if (const auto last = search->name(lastPathComponent(name->text))) {
            found = firstFound(*search, *last);
            if (!found) {
                return failure;
            }
        }
    }
    Platform::Foundation::JSONArray candidates;
    candidates.reserve(found->folders.size());
    for (const auto& candidate : found->folders) {
        candidates.push_back(candidate->json(host_.sizes(), false));
    }
    // The folder text stays the one from the failure, even when the candidates came from the
    // shorter name.
    return ChatFailure::folderNotFound(*folder, candidates, found->total);
}

CapabilityResult ChatScanHandler::handle(const CapabilityInvocation&, const CapabilityArguments& arguments,
                                         const Progress& progress) const {
    auto resolved = scope_->resolve(arguments);
    if (!resolved) {
        return CapabilityResult::failure(std::move(resolved.error()));
    }
    const auto notices = PermissionWork(resolved->categories, resolved->filters, false).notices(false, host_);
    const auto asked = arguments.strings(Catalog::parameterPermissionsAsked).value_or(std::vector<std::string>{});
    // Only notices whose names the caller has not listed as asked block the scan. With notices A
    // and B and A listed, the failure carries B alone; once both are listed the scan runs, whether
    // or not access was granted.
    PermissionNotices unasked;
    for (const auto& notice : notices) {
        if (std::ranges::find(asked, notice.name) == asked.end()) {
            unasked.push_back(notice);
        }
    }
    if (!unasked.empty()) {
        return CapabilityResult::failure(ChatFailure::permissionRequired(unasked));
    }

    auto scan = port_->scan(resolved->categories, CleanupTreeItems::all, resolved->filters, settings_, progress);
    if (!scan) {
        return CapabilityResult::failure(withFolderCandidates(asPlainData(scan.error())));
    }
    // The time is read after the scan has finished and before the report is fetched.
    const auto at = now_();
    auto report = port_->scanReport(scan->scanID, std::nullopt, CleanupTreeView::all);
    // Recorded before the report is checked, so a scan that ran is in the ledger even if its
    // report cannot be read.
    if (ledger_) {
        ledger_->record(*scan, at);
    }
    if (!report) {
        return CapabilityResult::failure(asPlainData(report.error()));
    }

    // True only if the report names something left out and none of the requested categories was
    // scanned. Asked for A and B with only B scanned, it is false. With nothing scanned and
    // nothing reported as left out, it is false too.
    const bool didNotScan =
        (!report->notScanned.empty() || (report->skipped && !report->skipped->scanningSettings.empty())) &&
        std::ranges::none_of(report->scan.scanned, [&](CleanupTreeCategory category) {
            return std::ranges::find(resolved->categories, category) != resolved->categories.end();
        });
    const auto& sizes = host_.sizes();
    // The document gets the full list of notices, including those the caller has already asked
    // about.
    auto output = makeCleanupToolOutput(chatScanDocument(*report, notices, didNotScan, sizes),
                                        chatSummary(*report, sizes), chatPage(*report, sizes));
    if (!output) {
        return CapabilityResult::failure(asPlainData(CapabilityFailure::internalError()));
    }
    return CapabilityResult::success(CapabilityPayload(std::move(*output)));
}

} // namespace CapabilityFront

// Equal values must hash equally, so a field that equality ignores must not be combined here. The
// same holds for the two hashes below.
std::size_t std::hash<CapabilityFront::ChatScanHandler::Scope::Value>::operator()(
    const CapabilityFront::ChatScanHandler::Scope::Value& value) const {
    return Platform::Foundation::BasicHasher<Platform::Foundation::TextEquality::exact>()
        .combine(value.key)
        .combine(value.categories)
        .finalize();
}

std::size_t std::hash<CapabilityFront::ChatScanHandler::Scope::Resolved>::operator()(
    const CapabilityFront::ChatScanHandler::Scope::Resolved& resolved) const {
    return Platform::Foundation::BasicHasher<Platform::Foundation::TextEquality::exact>()
        .combine(resolved.categories)
        .combine(resolved.filters)
        .finalize();
}

// Both flags take part, so scopes that differ only in how resolve treats them can hash
// differently.
std::size_t std::hash<CapabilityFront::ChatScanHandler::Scope>::operator()(
    const CapabilityFront::ChatScanHandler::Scope& scope) const {
    return Platform::Foundation::BasicHasher<Platform::Foundation::TextEquality::exact>()
        .combine(scope.parameter)
        .combine(scope.values)
        .combine(scope.groups)
        .combine(scope.isApplicationsModule)
        .combine(scope.takesFolder)
        .finalize();
}
