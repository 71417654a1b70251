/*
 * Builds the tool catalogs of the two hosts, the shared "filter" and "view" parameters and the
 * value lists, and checks list identifiers and scan steps. Lists that come from an enumeration
 * pass through rawTexts or a loop over rawValues and end up in function-local statics, so
 * concurrent first calls build each one once and the returned spans and references stay valid for
 * the rest of the process. Both catalogs come from hostCatalog, which walks the same tool table
 * and varies only with the host and version passed in. The argument checks keep no state.
 */
#include <AgentAbilitiesCore/Catalog/SparrowickCapabilityCatalog.hpp>

#include <AgentAbilitiesCore/Catalog/CleanupFilterVocabulary.hpp>
#include <AgentAbilitiesCore/Catalog/CleanupTreeCategory.hpp>
#include <AgentAbilitiesCore/Catalog/CleanupTreeView.hpp>
#include <AgentAbilitiesCore/Catalog/Precondition.hpp>
#include <AgentAbilitiesCore/Catalog/UninstallerFilters.hpp>
#include <AgentAbilitiesCore/Definitions/SparrowickToolDefinitions.hpp>
#include <AgentAbilitiesCore/ResultSchema/Performance.hpp>

#include <Platform/Foundation/Coding.hpp>

#include <map>

namespace AgentAbilitiesCore::SparrowickCapabilityCatalog {

namespace {

using Platform::Foundation::rawValue;
using Key = CleanupFilterVocabulary::Key;

// Gives the description shown beside one key of the "filter" object. The switch has no default
// label, so a compiler that warns about unhandled enumerators can point here when a key is added;
// until it gets a case, such a key has an empty summary.
std::string_view filterMemberSummary(Key key) {
    switch (key) {
    case Key::group:
        return "A group of the Cleanup module, or of Applications' Leftovers.";
    case Key::category:
        return "A category of the Applications module or of Heap View.";
    case Key::unused:
        return "The Uninstaller's Unused. Only true.";
    case Key::suspicious:
        return "The Uninstaller's Suspicious. Only true.";
    case Key::store:
        return "The Uninstaller's Stores.";
    case Key::vendor:
        return "The Uninstaller's Vendors.";
    case Key::plugins:
        return "The Uninstaller's Audio Plugins. Only true.";
    case Key::kind:
        return "The Show menu's By Kind of Duplicates and of Large & Old files.";
    case Key::tile:
        return "A tile of Duplicates, or apps_32bit: the Uninstaller's 32-bit apps.";
    case Key::sizeClass:
        return "The Show menu's By Size of Large & Old files.";
    case Key::accessDate:
        return "The Show menu's By Access Date of Large & Old files.";
    case Key::app:
        return "A tile of Downloads: the app that downloaded the files.";
    }
    return {};
}

constexpr std::string_view filterSummary =
    "Optional: one of the module's filters \u2014 a Show menu item, a tile, a category (Heap View, Applications) or "
    "a group (Cleanup, Applications' Leftovers) \u2014 choosing which rows of the level are shown. One key at a "
    "time; the key and its value must be ones the scan's tree takes.";

constexpr std::string_view viewSummary = "Optional: which leaves are counted: all (the default), auto_applicable, "
                                         "standard or selected. It never changes the selection or what a clean "
                                         "removes.";

/// The raw texts of `cases`, in order.
template <typename Cases> std::vector<std::string_view> rawTexts(const Cases& cases) {
    // The vector holds views, not copies, and callers keep it in statics, so the characters behind
    // rawValue must last as long as the process.
    std::vector<std::string_view> texts;
    texts.reserve(std::size(cases));
    for (const auto value : cases) {
        texts.push_back(rawValue(value));
    }
    return texts;
}

} // namespace

// Makes one member per vocabulary key and wraps them in an object that takes one key at a time. A
// new key in allKeys therefore appears here by itself, needing only its summary and, if it is no
// switch, its values. The map orders members by their text, not by the order of allKeys, and
// emplace keeps the first member if two keys ever had the same text.
const CapabilityParameter& filterParameter() {
    static const CapabilityParameter parameter = [] {
        std::map<std::string, CapabilityParameter> members;
        for (const Key key : CleanupFilterVocabulary::allKeys) {
            const std::string summary(filterMemberSummary(key));
            members.emplace(std::string(rawValue(key)),
                            CleanupFilterVocabulary::isSwitch(key)
                                ? CapabilityParameter(CapabilityParameter::Kind::Boolean{}, summary)
                                : CapabilityParameter::oneOf(CleanupFilterVocabulary::values(key), summary));
        }
        return CapabilityParameter::oneKeyObject(std::move(members), std::string(filterSummary));
    }();
    return parameter;
}

// The temporary vector from rawTexts lives until the end of the full expression, long enough for
// strings to copy every text out of it before the parameter is made.
const CapabilityParameter& viewParameter() {
    static const CapabilityParameter parameter =
        CapabilityParameter::oneOf(strings(rawTexts(allCleanupTreeViews)), std::string(viewSummary));
    return parameter;
}

std::span<const std::string_view> junkCategories() {
    static const std::vector<std::string_view> list = rawTexts(CleanupTreeCategories::junkCleanup());
    return list;
}

std::span<const std::string_view> appStores() {
    static const std::vector<std::string_view> list = rawTexts(allStores);
    return list;
}

std::span<const std::string_view> appVendors() {
    static const std::vector<std::string_view> list = rawTexts(allVendors);
    return list;
}

std::span<const std::string_view> performanceScopes() {
    static const std::vector<std::string_view> list = [] {
        std::vector<std::string_view> texts;
        // The Scope{} argument selects the rawValues overload by its type. The views are copied
        // out of the returned table, so the text they point to must outlive that table.
        for (const auto& [scope, text] : rawValues(ResultSchemaV2::Performance::Scope{})) {
            texts.push_back(text);
        }
        return texts;
    }();
    return list;
}

// The iterator pair makes the vector build one owned string from each view, so the result doesn't
// depend on the lifetime of the source list. An empty span gives an empty vector.
std::vector<std::string> strings(std::span<const std::string_view> values) {
    return {values.begin(), values.end()};
}

bool isListID(std::string_view text) noexcept {
    // Every accepted character is one ASCII byte, so counting and testing bytes is exact; a byte of any
    // multi-byte character fails the test.
    if (text.empty() || text.size() > 64) {
        return false;
    }
    for (const char byte : text) {
        // Explicit ranges keep the answer independent of the locale, which std::isalnum would not:
        // "scan-1.a" passes, while "scan 1" fails at the space.
        const bool accepted = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                              (byte >= '0' && byte <= '9') || byte == '.' || byte == '_' || byte == '-';
        if (!accepted) {
            return false;
        }
    }
    return true;
}

// An argument given alone is reported under the name of the absent one: step 3 without steps fails
// on "steps" with "goes with step". Step 3 of 2 fails on "step", and 2 of 2 passes.
std::expected<std::optional<ResultSchemaV2::Scan::Step>, CapabilityFailure> step(std::optional<std::int64_t> index,
                                                                                 std::optional<std::int64_t> count) {
    if (!index && !count) {
        return std::optional<ResultSchemaV2::Scan::Step>{};
    }
    if (!count) {
        return std::unexpected(CapabilityFailure::invalidInput(std::string(parameterSteps), "goes with step"));
    }
    if (!index) {
        return std::unexpected(CapabilityFailure::invalidInput(std::string(parameterStep), "goes with steps"));
    }
    // Both values are present from here on, so they can be dereferenced.
    if (*count < *index) {
        return std::unexpected(
            CapabilityFailure::invalidInput(std::string(parameterStep), "must not be greater than steps"));
    }
    return ResultSchemaV2::Scan::Step{.index = *index, .count = *count};
}

namespace {

// Collects the descriptors of the tools that the given host offers; a definition that yields none
// for the host is skipped, and the rest keep table order.
CapabilityCatalog hostCatalog(ToolHost host, ContractVersion version) {
    std::vector<CapabilityDescriptor> descriptors;
    for (const auto& definition : SparrowickToolDefinitions::all()) {
        if (auto descriptor = definition.descriptor(host)) {
            descriptors.push_back(std::move(*descriptor));
        }
    }
    try {
        return CapabilityCatalog(version, std::move(descriptors));
    } catch (const CapabilityCatalog::ValidationError& error) {
        // An invalid table is an error in the program rather than in a request, so it ends here
        // instead of reaching the caller. Nothing is returned after this call, so it must not come
        // back. Exceptions of other types pass through.
        AgentAbilitiesCore::detail::preconditionFailure("the tool table gives an invalid catalog: " +
                                                        error.description());
    }
}

} // namespace

// Walks the whole tool table on each call and hands the caller its own catalog, so code that needs
// it repeatedly should keep the result.
CapabilityCatalog v1() {
    return hostCatalog(ToolHost::rSkill, contractVersion);
}

const CapabilityCatalog& inAppChat() {
    static const CapabilityCatalog catalog = hostCatalog(ToolHost::chat, chatContractVersion);
    return catalog;
}

} // namespace AgentAbilitiesCore::SparrowickCapabilityCatalog
