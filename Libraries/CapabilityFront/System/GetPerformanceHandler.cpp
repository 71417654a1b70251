/*
 * Answers a performance listing request with one structured document and the text that describes
 * it. The argument checks that can refuse a request come before the first port call, so a refused
 * request reads nothing and records nothing. The filtered rows go into the document first, because
 * the selection is then worked out from views of those rows. The step is settled after that,
 * partly from what the shared ledger holds from earlier calls. The text is rendered from the
 * finished document just before the document is moved into the payload.
 */
#include <CapabilityFront/System/GetPerformanceHandler.hpp>

#include <CapabilityFront/System/PerformanceListingText.hpp>

#include <AgentAbilitiesCore/Catalog/SparrowickCapabilityCatalog.hpp>
#include <AgentAbilitiesCore/Definitions/GetPerformanceTool.hpp>
#include <AgentAbilitiesCore/Outputs/CapabilityPayload.hpp>

#include <Platform/Foundation/Unicode.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>

namespace CapabilityFront {

using namespace AgentAbilitiesCore;
namespace Catalog = SparrowickCapabilityCatalog;
namespace Unicode = Platform::Foundation::Unicode;
using Platform::Foundation::fromRawValue;
using Platform::Foundation::rawValue;
using Performance = ResultSchemaV2::Performance;
using Scope = Performance::Scope;

namespace {

CapabilityResult invalid(std::string_view field, std::string reason) {
    return CapabilityResult::failure(CapabilityFailure::invalidInput(std::string(field), std::move(reason)));
}

// Builds the rule from the catalog's own scope list, so the message follows the catalog; scopes
// "a" and "b" would give "one of a, b".
std::string scopeRule() {
    std::string rule = "one of ";
    const auto scopes = Catalog::performanceScopes();
    for (std::size_t index = 0; index < scopes.size(); ++index) {
        rule.append(index == 0 ? "" : ", ").append(scopes[index]);
    }
    return rule;
}

/// The comparison form of a text: composed, fully case-folded, composed again. ASCII text, by far the most common
/// in item names, folds by lower-casing its letters and is already composed.
std::string folded(std::string_view text) {
    // The cast matters where char is signed: a byte of 0x80 or more would be negative there, pass
    // the test and be treated as ASCII.
    if (std::ranges::all_of(text, [](char character) { return static_cast<unsigned char>(character) < 0x80; })) {
        std::string lowered(text);
        for (auto& character : lowered) {
            if (character >= 'A' && character <= 'Z') {
                character = static_cast<char>(character - 'A' + 'a');
            }
        }
        return lowered;
    }
    return Unicode::canonicalComposition(Unicode::caseFolded(Unicode::canonicalComposition(text)));
}

/// `Unicode::caseInsensitiveContains` with the query folded once for all the items it is tested against.
class ItemMatcher {
public:
    // The trailing slash limits the path tests to what lies inside the app: "/Apps/One.app/" is no
    // prefix of "/Apps/One.app2/tool".
    ItemMatcher(std::string_view query, const std::optional<PerformanceApp>& app) : query_(folded(query)), app_(app) {
        if (app_) {
            inside_ = app_->path + "/";
        }
    }

    [[nodiscard]] bool matches(const PerformanceItem& item) const {
        if (contains(item.name) || (item.identifier && contains(*item.identifier))) {
            return true;
        }
        // Without an app the path tests must not run, since inside_ is then empty and every string
        // starts with an empty one.
        if (!app_) {
            return false;
        }
        // An item whose own name doesn't match is still kept when its program or its file lies
        // inside the app, or when it carries the app's bundle id. That id is compared exactly,
        // without folding.
        return (item.programPath && item.programPath->starts_with(inside_)) || item.path.starts_with(inside_) ||
               (item.bundleID && *item.bundleID == app_->bundleID);
    }

private:
    [[nodiscard]] bool contains(std::string_view text) const {
        return query_.empty() || folded(text).find(query_) != std::string::npos;
    }

    std::string query_;
    // Held by reference, so the caller's optional must outlive the matcher; handle declares it
    // first.
    const std::optional<PerformanceApp>& app_;
    std::string inside_;
};

/// The items a query keeps, in order; the whole list, uncopied, without a query.
const std::vector<PerformanceItem>& listed(const std::vector<PerformanceItem>& all,
                                           const std::optional<ItemMatcher>& matcher,
                                           std::vector<PerformanceItem>& kept) {
    // The result refers either to the caller's list or to the caller's buffer, never to a local,
    // so both must stay alive while it is used.
    if (!matcher) {
        return all;
    }
    for (const auto& item : all) {
        if (matcher->matches(item)) {
            kept.push_back(item);
        }
    }
    return kept;
}

// Turns NaN and the infinities into "no figure".
std::optional<double> finite(std::optional<double> value) {
    return value && std::isfinite(*value) ? value : std::nullopt;
}

// A missing value leaves the sum alone, and the sum stays empty until a first value arrives, so
// "unknown" is not reported as zero.
void addSaturating(std::optional<std::int64_t>& sum, const std::optional<std::int64_t>& value) {
    if (!value) {
        return;
    }
    if (!sum) {
        sum = *value;
        return;
    }
    std::int64_t result = 0;
    // Two numbers overflow only when their signs agree, so the sign of the value tells which limit
    // was passed: the maximum plus 1 stays at the maximum, the minimum plus -1 at the minimum.
    if (__builtin_add_overflow(*sum, *value, &result)) {
        result = *value > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    }
    sum = result;
}

void add(std::optional<double>& sum, const std::optional<double>& value) {
    if (value) {
        sum = sum.value_or(0) + *value;
    }
}

/// The ids in first appearance, each once.
void appendOnce(std::vector<std::string>& ids, std::unordered_set<std::string>& seen, const std::string& id) {
    if (seen.insert(id).second) {
        ids.push_back(id);
    }
}

} // namespace

GetPerformanceHandler::GetPerformanceHandler(std::shared_ptr<PerformancePort> port,
                                             std::shared_ptr<BackgroundItemUsagePort> usage, CleanupHostProfile host,
                                             std::shared_ptr<RunLedger> runLedger, Clock now,
                                             std::function<std::string()> makeListID)
    : id_(CapabilityID::getPerformance), port_(std::move(port)), usage_(std::move(usage)), host_(std::move(host)),
      runLedger_(std::move(runLedger)), now_(std::move(now)), makeListID_(std::move(makeListID)) {}

// Works on a copy, so only the two floating-point figures can change; the byte counts are integers
// and need no such check. A usage with just a NaN CPU figure comes back as none, while one that
// also has memory keeps the memory.
std::optional<Performance::Usage> GetPerformanceHandler::finiteUsage(const Performance::Usage& usage) {
    Performance::Usage kept = usage;
    kept.cpuPercent = finite(usage.cpuPercent);
    kept.energyImpact = finite(usage.energyImpact);
    if (!kept.cpuPercent && !kept.memoryBytes && !kept.energyImpact && !kept.diskBytes && !kept.networkBytes) {
        return std::nullopt;
    }
    return kept;
}

std::optional<Performance::Usage> GetPerformanceHandler::summedUsage(const std::vector<Performance::Item>& items) {
    Performance::Usage sum;
    bool any = false;
    for (const auto& item : items) {
        if (!item.usage) {
            continue;
        }
        any = true;
        add(sum.cpuPercent, item.usage->cpuPercent);
        addSaturating(sum.memoryBytes, item.usage->memoryBytes);
        add(sum.energyImpact, item.usage->energyImpact);
        addSaturating(sum.diskBytes, item.usage->diskBytes);
        addSaturating(sum.networkBytes, item.usage->networkBytes);
    }
    // The sum is filtered again because finite figures can still add up to infinity. The result
    // can thus be none even when some item had usage.
    return any ? finiteUsage(sum) : std::nullopt;
}

Performance::Item GetPerformanceHandler::resultItem(const PerformanceItem& item, const BackgroundItemUsage* usage) {
    Performance::Item result;
    result.id = item.id;
    result.name = item.name;
    result.identifier = item.identifier;
    result.bundleID = item.bundleID;
    result.path = item.path;
    if (item.needsHelper) {
        result.needs = std::vector{Performance::Need::helper};
    }
    if (usage != nullptr) {
        // The label is given only when it adds something: it is dropped when equal to the
        // identifier and kept when the item has no identifier.
        if (usage->label && usage->label != item.identifier) {
            result.label = usage->label;
        }
        result.state = usage->state;
        if (usage->usage) {
            result.usage = finiteUsage(*usage->usage);
        }
        // Process details are passed on only for the running state, even if the usage record holds
        // some for another state.
        if (usage->state == Performance::Item::State::running) {
            result.process = usage->process;
        }
        result.launch = usage->launch;
    }
    return result;
}

CapabilityResult GetPerformanceHandler::handle(const CapabilityInvocation&, const CapabilityArguments& arguments,
                                               const Progress&) const {
    const auto scopeText = arguments.string(Catalog::parameterScope);
    // A missing scope and an unknown one both end as an empty optional and get the same failure.
    const auto scope = scopeText ? fromRawValue<Scope>(*scopeText) : std::nullopt;
    if (!scope) {
        return invalid("scope", scopeRule());
    }
    const auto query = arguments.string(Catalog::parameterQuery);
    if (query) {
        // Counts graphemes rather than bytes, so a letter with a combining accent is one
        // character. An absent query is fine, but an empty one is refused.
        const auto length = Unicode::graphemeCount(*query);
        if (length < 1 || length > static_cast<std::size_t>(Catalog::maxQueryLength)) {
            return invalid("query", "1 to " + std::to_string(Catalog::maxQueryLength) + " characters");
        }
    }
    const auto listID = arguments.string(Catalog::parameterListID);
    if (listID && !Catalog::isListID(*listID)) {
        return invalid("list_id", std::string(Catalog::listIDRule));
    }
    const bool asTable = arguments.boolean(Catalog::parameterAsTable).value_or(false);
    auto step = Catalog::step(arguments.integer(Catalog::parameterStep), arguments.integer(Catalog::parameterSteps));
    if (!step) {
        return CapabilityResult::failure(std::move(step.error()));
    }
    // The outer result says whether the step arguments were valid; the inner optional says whether
    // a step was asked for at all.
    const auto& askedStep = *step;
    if (askedStep && *scope == Scope::all) {
        return invalid("step", "not with scope all");
    }
    const auto select = arguments.strings(Catalog::parameterSelect).value_or(std::vector<std::string>{});
    const auto deselect = arguments.strings(Catalog::parameterDeselect).value_or(std::vector<std::string>{});

    // The three lists are read whatever the scope, because the summary counts tasks, login items
    // and background items even when the document doesn't list them.
    auto tasks = port_->maintenanceTasks();
    const auto loginItems = port_->loginItems();
    const auto backgroundItems = port_->backgroundItems();
    const auto app = query ? port_->app(*query) : std::nullopt;

    const bool listsTasks = *scope == Scope::maintenanceTasks || *scope == Scope::all;
    const bool listsLogin = *scope == Scope::loginItems || *scope == Scope::all;
    const bool listsBackground = *scope == Scope::backgroundItems || *scope == Scope::all;
    std::optional<ItemMatcher> matcher;
    if (query) {
        matcher.emplace(*query, app);
    }

    Performance document;
    // Must be counted before the tasks are moved into the document. The summary counts cover the
    // full lists and ignore the query.
    document.summary.recommendedTaskCount =
        std::ranges::count_if(tasks, [](const Performance::Task& task) { return task.recommended; });
    document.summary.loginItemCount = static_cast<std::int64_t>(loginItems.size());
    document.summary.backgroundItemCount = static_cast<std::int64_t>(backgroundItems.size());

    if (listsLogin) {
        std::vector<PerformanceItem> kept;
        const auto& shown = listed(loginItems, matcher, kept);
        // The list is created even when no row is kept, which tells "listed but empty" from "not
        // in this scope".
        auto& items = document.loginItems.emplace();
        items.reserve(shown.size());
        for (const auto& item : shown) {
            items.push_back(resultItem(item, nullptr));
        }
    }
    if (listsBackground) {
        std::vector<PerformanceItem> kept;
        const auto& shown = listed(backgroundItems, matcher, kept);
        std::optional<BackgroundItemUsagePort::UsageMap> usage;
        // Usage is requested for the kept rows alone, and not at all when there are none, so an
        // empty listing doesn't wait for an observation.
        if (usage_ && !shown.empty()) {
            usage = usage_->usage(shown, usageSeconds);
        }
        auto& items = document.backgroundItems.emplace();
        items.reserve(shown.size());
        for (const auto& item : shown) {
            // A row the usage map doesn't know stays in the list, just without live figures.
            const BackgroundItemUsage* found = nullptr;
            if (usage) {
                if (const auto entry = usage->find(item.id); entry != usage->end()) {
                    found = &entry->second;
                }
            }
            items.push_back(resultItem(item, found));
        }
        // Sums the listed rows, so with a query the memory in the summary covers only the matches,
        // while the item counts beside it still cover everything.
        document.backgroundUsage = summedUsage(items);
        if (document.backgroundUsage) {
            document.summary.backgroundMemoryBytes = document.backgroundUsage->memoryBytes;
        }
    }
    if (listsTasks) {
        document.maintenanceTasks = std::move(tasks);
    }

    // Row ids, the selectable set and the selection, as views into the document's lists.
    std::vector<std::string_view> rowIDs;
    // The item ids are viewed, not copied, so the document's lists must not grow or be moved until
    // the selected ids have been written out.
    std::unordered_set<std::string_view> selectable;
    std::unordered_set<std::string_view> selection;
    if (document.maintenanceTasks) {
        for (const auto& task : *document.maintenanceTasks) {
            const auto key = rawValue(task.key);
            rowIDs.push_back(key);
            // A task that doesn't apply still has a row but can't be selected; one that applies
            // starts selected when it is recommended, with or without a query.
            if (task.applies) {
                selectable.insert(key);
                if (task.recommended) {
                    selection.insert(key);
                }
            }
        }
    }
    for (const auto* items : {&document.loginItems, &document.backgroundItems}) {
        if (!*items) {
            continue;
        }
        for (const auto& item : **items) {
            rowIDs.push_back(item.id);
            selectable.insert(item.id);
            // A query names what the user is after, so its matches start selected; without one,
            // login and background items start unselected.
            if (query) {
                selection.insert(item.id);
            }
        }
    }
    std::vector<std::string> ignored;
    std::unordered_set<std::string> seenIgnored;
    // Ids that can't be selected are collected for the text instead of failing the request.
    for (const auto& id : select) {
        if (const auto found = selectable.find(id); found != selectable.end()) {
            selection.insert(*found);
        } else {
            appendOnce(ignored, seenIgnored, id);
        }
    }
    // Runs after the additions, so an id in both lists ends up unselected. An unknown id in both
    // is reported once, and deselecting a selectable id that wasn't selected changes nothing.
    for (const auto& id : deselect) {
        selection.erase(id);
        if (!selectable.contains(id)) {
            appendOnce(ignored, seenIgnored, id);
        }
    }
    // Walks the rows rather than the set, whose order is unspecified, so the selected ids come out
    // in listing order.
    for (const auto id : rowIDs) {
        if (selection.contains(id)) {
            document.selectedIDs.emplace_back(id);
        }
    }

    std::optional<ResultSchemaV2::Scan::Step> documentStep = askedStep;
    if (runLedger_) {
        const auto key = std::string(RunLedger::performancePrefix) + std::string(rawValue(*scope));
        const auto stored = runLedger_->step(key);
        // A step together with a list id means an existing list is being rebuilt, which must not
        // count as a new step. If 2 of 3 is asked for and 2 of 3 is stored, the stored step is
        // reused; if 1 of 3 is stored, the new one is recorded.
        const bool keepsCard = askedStep && listID;
        if (keepsCard && stored && stored->index == askedStep->index && stored->count == askedStep->count) {
            documentStep = stored;
        } else if (keepsCard && !stored && runLedger_->runIsOpen()) {
            // Nothing is stored for this scope although a run is open, so the rebuilt list carries
            // no step and the ledger is left as it is.
            documentStep = std::nullopt;
        } else {
            // Also reached when no step was asked for; the ledger then gets the empty optional and
            // its answer is used. Without a ledger, the asked step goes into the document
            // unchanged.
            documentStep = runLedger_->record(key, askedStep, ResultSchemaV2::Module::performance);
        }
    }

    document.listID = listID ? *listID : makeListID_();
    document.listedAt = now_();
    document.scope = *scope;
    document.query = query;
    if (app) {
        document.subject = Performance::Subject{app->name, app->shortName, app->bundleID};
    }
    if (asTable) {
        document.presentation = ResultSchemaV2::Level::Presentation::table;
    }
    document.step = documentStep;

    // A card needs a single scope, no table request and at least one row that can be selected.
    const bool asCard = *scope != Scope::all && !asTable && !selectable.empty();
    std::optional<std::string_view> note;
    // The order of these branches decides the note: a rebuilt list gets its own even when it would
    // qualify as a card. The last branch is reached only by a new step with nothing to select, and
    // if that step had a query, no note is added.
    if (!asTable && listID) {
        note = GetPerformanceTool::Texts::rebuiltListFact;
    } else if (asCard) {
        note = GetPerformanceTool::Texts::cardFact;
    } else if (!askedStep || asTable) {
        note = GetPerformanceTool::Texts::noCardNotice;
    } else if (!query) {
        note = GetPerformanceTool::Texts::emptyStepFact;
    }

    // Has to run before the return statement, which moves the document away.
    auto text = PerformanceListingText(host_.sizes()).listingLines(document, asCard, selectable.size(), ignored);
    if (note) {
        text.append("\n").append(*note);
    }
    return CapabilityResult::success(CapabilityPayload(PerformanceToolOutput{std::move(text), std::move(document)}));
}

} // namespace CapabilityFront
