#pragma once

#include <AgentAbilitiesCore/Catalog/CapabilityCatalog.hpp>
#include <AgentAbilitiesCore/Catalog/CapabilityFailure.hpp>
#include <AgentAbilitiesCore/Catalog/CapabilityParameter.hpp>
#include <AgentAbilitiesCore/Catalog/ContractVersion.hpp>
#include <AgentAbilitiesCore/Outputs/FolderCard.hpp>
#include <AgentAbilitiesCore/ResultSchema/Scan.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// The host cleaner's capability vocabulary: contract versions, the names the in-app chat exposes, every argument's
/// JSON name, the shared "filter" and "view" parameters, value lists, limits and the two argument rules. Texts and
/// numbers are compile-time constants; whatever is derived from an enumeration is built once, on first use.
namespace AgentAbilitiesCore::SparrowickCapabilityCatalog {

namespace detail {

/// The concatenation of `Parts`, kept in static storage.
template <const std::string_view&... Parts> struct Joined {
    static constexpr auto storage = [] {
        std::array<char, (Parts.size() + ... + 0)> characters{};
        std::size_t at = 0;
        for (const std::string_view part : {Parts...}) {
            for (const char character : part) {
                characters[at++] = character;
            }
        }
        return characters;
    }();
    static constexpr std::string_view value{storage.data(), storage.size()};
};

inline constexpr std::string_view mcpPrefix = "mcp_";
inline constexpr std::string_view underscore = "_";

} // namespace detail

// The two hosts' catalogs: the descriptors the tool table gives for the host, in table order.

/// The skill host's catalog at `contractVersion`, built and validated anew on every call; a table that fails
/// validation stops the process.
[[nodiscard]] CapabilityCatalog v1();
/// The in-app chat's catalog at `chatContractVersion`, built once.
[[nodiscard]] const CapabilityCatalog& inAppChat();

// Versions and names.

/// The skill host's contract.
inline constexpr ContractVersion contractVersion{7, 5};
/// The in-app chat's contract.
inline constexpr ContractVersion chatContractVersion{8, 0};
/// The MCP projection's server name.
inline constexpr std::string_view mcpServerName = "sparrowick";
/// The in-app chat offers each capability under this prefix followed by its identifier.
inline constexpr std::string_view inAppToolPrefix =
    detail::Joined<detail::mcpPrefix, mcpServerName, detail::underscore>::value;

// Argument names.

inline constexpr std::string_view parameterScanID = "scan_id";
inline constexpr std::string_view parameterCategories = "categories";
inline constexpr std::string_view parameterGroups = "groups";
inline constexpr std::string_view parameterApps = "apps";
inline constexpr std::string_view parameterFolder = "folder";
inline constexpr std::string_view parameterUnusedForMonths = "unused_for_months";
inline constexpr std::string_view parameterSuspicious = "suspicious";
inline constexpr std::string_view parameterStore = "store";
inline constexpr std::string_view parameterVendor = "vendor";
inline constexpr std::string_view parameterPlugins = "plugins";
inline constexpr std::string_view parameterLargest = "largest";
inline constexpr std::string_view parameterReset = "reset";
inline constexpr std::string_view parameterLookOnly = "look_only";
inline constexpr std::string_view parameterFiles = "files";
inline constexpr std::string_view parameterItems = "items";
inline constexpr std::string_view parameterCreatedWithinDays = "created_within_days";
inline constexpr std::string_view parameterSinceLastScan = "since_last_scan";
inline constexpr std::string_view parameterKinds = "kinds";
inline constexpr std::string_view parameterNodeID = "node_id";
inline constexpr std::string_view parameterAsTable = "as_table";
inline constexpr std::string_view parameterSelectionVersion = "selection_version";
inline constexpr std::string_view parameterPermissionsAsked = "permissions_asked";
inline constexpr std::string_view parameterGuidedStep = "guided_step";
inline constexpr std::string_view parameterSelect = "select";
inline constexpr std::string_view parameterDeselect = "deselect";
inline constexpr std::string_view parameterRecommended = "recommended";
inline constexpr std::string_view parameterFolders = "folders";
inline constexpr std::string_view parameterIncludeChildren = "include_children";
inline constexpr std::string_view parameterMinSizeMB = "min_size_mb";
inline constexpr std::string_view parameterDays = "days";
inline constexpr std::string_view parameterPeriodHours = "period_hours";
inline constexpr std::string_view parameterCard = "card";
inline constexpr std::string_view parameterFolderID = "folder_id";
inline constexpr std::string_view parameterKind = "kind";
inline constexpr std::string_view parameterFileType = "file_type";
inline constexpr std::string_view parameterOwner = "owner";
inline constexpr std::string_view parameterQuietForDays = "quiet_for_days";
inline constexpr std::string_view parameterActiveWithinDays = "active_within_days";
inline constexpr std::string_view parameterTitle = "title";
inline constexpr std::string_view parameterSolutions = "solutions";
inline constexpr std::string_view parameterAction = "action";
inline constexpr std::string_view parameterRequest = "request";
inline constexpr std::string_view parameterReason = "reason";
inline constexpr std::string_view parameterFolderIDs = "folder_ids";
inline constexpr std::string_view parameterGroup = "group";
inline constexpr std::string_view parameterStep = "step";
inline constexpr std::string_view parameterSteps = "steps";
inline constexpr std::string_view parameterNodeIDs = "node_ids";
inline constexpr std::string_view parameterTo = "to";
inline constexpr std::string_view parameterScope = "scope";
inline constexpr std::string_view parameterQuery = "query";
inline constexpr std::string_view parameterListID = "list_id";
/// The performance tools' item identifiers travel under the same name as `parameterItems`.
inline constexpr std::string_view parameterItemIDs = "items";
inline constexpr std::string_view parameterScreen = "screen";
inline constexpr std::string_view parameterFilter = "filter";
inline constexpr std::string_view parameterView = "view";
inline constexpr std::string_view parameterSort = "sort";
inline constexpr std::string_view parameterOrder = "order";
inline constexpr std::string_view parameterOffset = "offset";
inline constexpr std::string_view parameterLimit = "limit";
inline constexpr std::string_view parameterResetTo = "reset_to";
inline constexpr std::string_view parameterRows = "rows";
inline constexpr std::string_view parameterNames = "names";
inline constexpr std::string_view parameterSelection = "selection";
inline constexpr std::string_view parameterUnder = "under";
inline constexpr std::string_view parameterPart = "part";
inline constexpr std::string_view parameterTasks = "tasks";

// Shared parameters.

/// "filter": one key of the cleanup filter vocabulary with its value; switch keys take a boolean, the others one of
/// the values any tree accepts for the key.
[[nodiscard]] const CapabilityParameter& filterParameter();
/// "view": which leaves are counted, one of the raw values of `CleanupTreeView`.
[[nodiscard]] const CapabilityParameter& viewParameter();

// Value lists, in order.

/// "categories" of the junk scans: the raw values of the junk cleanup's categories.
[[nodiscard]] std::span<const std::string_view> junkCategories();
/// "categories" of the leftovers scan.
inline constexpr std::array<std::string_view, 2> appLeftoversCategories{"app_leftovers", "installers"};
/// "categories" of the chat's applications scan.
inline constexpr std::array<std::string_view, 2> applicationsCategories{"uninstaller", "leftovers"};
/// "categories" of the Heap View scan.
inline constexpr std::array<std::string_view, 4> heapViewModuleCategories{"large_old_files", "duplicates",
                                                                          "similar_images", "downloads"};
/// "groups" of the junk scans.
inline constexpr std::array<std::string_view, 16> junkGroups{
    "user_caches",       "system_caches",      "user_logs",          "system_logs",
    "language_files",    "universal_binaries", "xcode_junk",         "ios_backups",
    "document_versions", "broken_login_items", "broken_preferences", "deleted_users",
    "mail_attachments",  "trash_bins",         "ai_junk_files",      "local_models"};
/// The junk groups with which "apps" may be given.
inline constexpr std::array<std::string_view, 4> junkGroupsTakingApps{"user_caches", "system_caches", "language_files",
                                                                      "ai_junk_files"};
/// "store" of the applications scan: the raw values of `UninstallerFilters::Store`.
[[nodiscard]] std::span<const std::string_view> appStores();
/// "vendor" of the applications scan: the raw values of `UninstallerFilters::Vendor`.
[[nodiscard]] std::span<const std::string_view> appVendors();
/// "kinds" of the leftovers scan.
inline constexpr std::array<std::string_view, 1> leftoverKinds{"settings"};
/// "items".
inline constexpr std::array<std::string_view, 2> itemsValues{"recommended", "all"};
/// "permissions_asked".
inline constexpr std::array<std::string_view, 1> permissionNames{"full_disk_access"};
/// "kind" of the Span View scan.
inline constexpr std::array<std::string_view, 6> spanViewKinds{"cleanup_churn", "config_store", "dormant_store",
                                                               "hot_workspace", "large_store",  "warm_regular"};
/// "file_type" of the Span View scan.
inline constexpr std::array<std::string_view, 10> spanViewFileTypes{"code", "document", "image",  "video", "audio",
                                                                    "text", "archive",  "system", "app",   "other"};
/// The actions a folder-card solution may carry ("action").
inline constexpr std::array solutionActions{FolderCard::Option::Action::cleanUp, FolderCard::Option::Action::remove,
                                            FolderCard::Option::Action::uninstall, FolderCard::Option::Action::run,
                                            FolderCard::Option::Action::scan};
/// "to".
inline constexpr std::array<std::string_view, 1> moveDestinations{"applications"};
/// "scope": the raw values of `ResultSchemaV2::Performance::Scope`.
[[nodiscard]] std::span<const std::string_view> performanceScopes();
/// "screen" of the tool that opens a host screen.
inline constexpr std::array<std::string_view, 2> openSparrowickScreens{"uninstall_sparrowick", "check_for_updates"};
/// "selection".
inline constexpr std::array<std::string_view, 2> selectionValues{"all", "none"};
/// "part".
inline constexpr std::array<std::string_view, 2> partValues{"app", "app_data"};

/// The prefixes of login and background item identifiers in performance lists.
inline constexpr std::string_view loginItemIDPrefix = "login.";
inline constexpr std::string_view backgroundItemIDPrefix = "background.";

/// A list as owned strings, as `CapabilityParameter` takes its allowed values.
[[nodiscard]] std::vector<std::string> strings(std::span<const std::string_view> values);

// Limits and defaults; ranges are closed.

/// Most app names in "apps" of a scan.
inline constexpr std::int64_t appsLimit = 10;
/// Most apps in "apps" of the quit tool.
inline constexpr std::int64_t quitAppsLimit = 5;
/// Most names in "names" of the selection tool.
inline constexpr std::int64_t namesLimit = 10;
/// Most names in "names" of the installed-apps listing.
inline constexpr std::int64_t appNamesLimit = 5;
/// Most names in "names" of the folder search.
inline constexpr std::int64_t folderNamesLimit = 5;
inline constexpr CapabilityParameter::IntegerRange unusedForMonthsRange{6, 240};
inline constexpr CapabilityParameter::IntegerRange largestRange{1, 20};
/// Most entries in "rows" of the selection tool.
inline constexpr std::int64_t maxSelectionTargets = 64;
/// Most folders in "folders".
inline constexpr std::int64_t maxDescribedFolders = 10;
inline constexpr std::int64_t defaultMinSizeMB = 500;
inline constexpr std::int64_t defaultRecentDays = 7;
inline constexpr CapabilityParameter::IntegerRange periodHoursRange{1, 168};
inline constexpr std::int64_t defaultPeriodHours = 24;
/// Most entries in "folder_ids" of the Span View scan.
inline constexpr std::int64_t maxSpanViewFolderIDs = 10;
/// Most indexed folders the Span View scan's filter picks (the largest ones).
inline constexpr std::int64_t maxSpanViewFolders = 200;
/// Most folder identifiers in "folder_ids" of one solution.
inline constexpr std::int64_t maxSolutionFolders = 10;
/// Most entries in "solutions".
inline constexpr std::int64_t maxFolderCardSolutions = 5;
/// Longest "reason" of a solution, in characters.
inline constexpr std::int64_t maxSolutionReasonLength = 160;
/// Longest "request" of a solution, in characters.
inline constexpr std::int64_t maxSolutionRequestLength = 80;
/// Longest "query", in characters.
inline constexpr std::int64_t maxQueryLength = 80;
/// Largest "steps".
inline constexpr std::int64_t maxSteps = 8;
/// Most entries in "node_ids" of a move.
inline constexpr std::int64_t maxMoveItems = 20;
/// Most entries in "items", "select" or "deselect" of the performance tools.
inline constexpr std::int64_t maxPerformanceItems = 50;
inline constexpr CapabilityParameter::IntegerRange offsetRange{0, 100000};
inline constexpr CapabilityParameter::IntegerRange limitRange{1, 100};
inline constexpr std::int64_t defaultLimit = 40;

// Rules.

/// The reason given when a "list_id" is refused.
inline constexpr std::string_view listIDRule = "1 to 64 letters, digits, '.', '_' or '-'";

/// True for 1 to 64 characters, each an ASCII letter, digit, '.', '_' or '-'.
[[nodiscard]] bool isListID(std::string_view text) noexcept;

/// The scan step of the "step" (`index`) and "steps" (`count`) arguments: none when both are absent, an
/// invalid-input failure when only one is given or `count` is below `index`. Bounds beyond that belong to the
/// input schemas.
[[nodiscard]] std::expected<std::optional<ResultSchemaV2::Scan::Step>, CapabilityFailure>
step(std::optional<std::int64_t> index, std::optional<std::int64_t> count);

} // namespace AgentAbilitiesCore::SparrowickCapabilityCatalog
