/*
 * Answers a request for one level of a scan with two forms of the same data: a text for the model
 * and a JSON document. handle reads the level once through the port, outline settles how many rows
 * the text may carry, and browseText renders the text for one row limit. Only the text is cut to a
 * budget; the row count in the summary and the document come from the full level. The confirmation
 * block is built once and used by both forms, so the text has to be rendered before the block is
 * moved into the document.
 */
#include <CapabilityFront/Cleanup/BrowseScanHandler.hpp>

#include <CapabilityFront/Cleanup/CleanupCategoryRules.hpp>
#include <CapabilityFront/Cleanup/CleanupHandlerSteps.hpp>
#include <CapabilityFront/Cleanup/CleanupTexts.hpp>
#include <CapabilityFront/Cleanup/ResultSchemaMapper.hpp>
#include <CapabilityFront/Cleanup/SkillHostResultText.hpp>
#include <CapabilityFront/Cleanup/SkillHostScanAnswer.hpp>

#include <AgentAbilitiesCore/Catalog/SparrowickCapabilityCatalog.hpp>
#include <AgentAbilitiesCore/Definitions/BrowseScanTool.hpp>
#include <AgentAbilitiesCore/Definitions/ScanJunkTool.hpp>
#include <AgentAbilitiesCore/Definitions/ScanTool.hpp>
#include <AgentAbilitiesCore/Outputs/CapabilityPayload.hpp>
#include <AgentAbilitiesCore/ResultSchema/Level.hpp>
#include <AgentAbilitiesCore/ResultSchema/ResultSchemaV2.hpp>

#include <Platform/Foundation/Unicode.hpp>

#include <algorithm>
#include <variant>

namespace CapabilityFront {

using namespace AgentAbilitiesCore;
namespace Catalog = SparrowickCapabilityCatalog;
namespace Categories = CleanupTreeCategories;
using Platform::Foundation::Unicode::graphemeCount;
using Platform::Foundation::Unicode::graphemePrefix;

namespace {

/// Longer breadcrumb row titles are cut in renderings with a row limit.
constexpr std::size_t maxCrumbTitle = 80;

/// Whether a card with the scan totals as its title has a row worth showing.
bool hasSomethingToShow(const CleanupResultsCard& card) {
    // Only a card titled with scan totals is judged by its rows; one with a level title counts
    // even when it has none.
    if (std::holds_alternative<CleanupResultsCard::LevelTitle>(card.title)) {
        return true;
    }
    // An empty row list gives false. A node of size 0 without children does not count, while a row
    // that is not a Node counts by itself.
    return std::ranges::any_of(card.rows, [](const CleanupResultsCard::Row& row) {
        const auto* node = std::get_if<CleanupResultsCard::Node>(&row);
        return node == nullptr || node->size != 0 || node->hasChildren;
    });
}

} // namespace

BrowseScanHandler::BrowseScanHandler(std::shared_ptr<CleanupTreePort> port, CleanupHostProfile host,
                                     std::shared_ptr<RunLedger> runLedger)
    : id_(CapabilityID::browseScan), port_(std::move(port)), host_(std::move(host)), runLedger_(std::move(runLedger)) {}

// Returns one of three shapes: the look-only notice with the outline, the host-card notice with
// the outline, or the results card as text. Only the last one carries the confirmation lines.
std::string BrowseScanHandler::browseText(const CleanupTreeLevel& level, std::optional<std::size_t> rowLimit,
                                          bool asTable,
                                          const std::optional<ResultSchemaV2::ConfirmationBlock>& confirmation) const {
    std::optional<CleanupTreeLevel> limited;
    if (rowLimit) {
        // The copy is filled field by field. A field left out here would show its default value in
        // limited renderings and its real value in unlimited ones.
        limited.emplace();
        limited->scanID = level.scanID;
        limited->node = limitedToRows(level.node, *rowLimit);
        limited->breadcrumb = level.breadcrumb;
        for (auto& crumb : limited->breadcrumb) {
            // Exactly 80 graphemes stay whole, while 81 become 79 plus the ellipsis, which is 80
            // again. Counting graphemes instead of bytes keeps the cut from splitting a character.
            // Category titles are not cut.
            if (crumb.level == CleanupTreeNode::Level::row && graphemeCount(crumb.title) > maxCrumbTitle) {
                crumb.title = std::string(graphemePrefix(crumb.title, maxCrumbTitle - 1)) + "\u2026";
            }
        }
        limited->isTop = level.isTop;
        limited->scanned = level.scanned;
        limited->isLookOnly = level.isLookOnly;
        limited->appFilters = level.appFilters;
        limited->uninstallsNamedApps = level.uninstallsNamedApps;
    }
    // Rendering below has to read `shown`; reading `level` would bypass the row limit.
    const auto& shown = limited ? *limited : level;
    const auto& names = host_.toolNames();
    auto outline = modelText(shown, host_.sizes(), names);
    if (shown.isLookOnly) {
        return BrowseScanTool::Texts::lookOnlyLevelNotice(names) + "\n" + outline;
    }
    const auto card = levelCard(shown);
    // A junk cleanup qualifies at its top level or at a node with an icon key. Other scans are
    // judged by what was scanned and by their app filters.
    const bool candidate = Categories::isJunkCleanup(shown.scanned)
                               ? shown.isTop || shown.node.iconKey.has_value()
                               : isShownAsHostCard(shown.scanned, shown.appFilters, shown.uninstallsNamedApps);
    // A table request, a host without cards or a card with nothing to show falls through to the
    // text card below.
    if (candidate && host_.showsHostCards() && !asTable && hasSomethingToShow(card)) {
        std::string text(host_.response().rulesInSkills ? ScanTool::Texts::hostCardFactNotice
                                                        : ScanTool::Texts::hostCardNotice);
        return text.append("\n").append(outline);
    }
    auto text = displayCardText(card, outline, host_.sizes());
    if (confirmation) {
        text.append("\n").append(ScanTool::Texts::cleanStep(names, confirmation->selectionVersion));
        // An unset value and false both add no note.
        if (confirmation->localModels == true) {
            text.append("\n").append(ScanJunkTool::Texts::localModelsNote());
        }
        if (confirmation->openApps && !confirmation->openApps->empty()) {
            text.append("\n").append(openAppsLine(*confirmation->openApps));
        }
    }
    return text;
}

std::string BrowseScanHandler::outline(const CleanupTreeLevel& level, bool asTable,
                                       const std::optional<ResultSchemaV2::ConfirmationBlock>& confirmation) const {
    const auto budget = host_.textBudget();
    if (!budget) {
        return browseText(level, std::nullopt, asTable, confirmation);
    }
    // The row figure handed over is the smaller of a sixteenth of the budget and the number of
    // children. With 100 children, a budget of 800 gives 50 and a budget of 4000 gives 100, not
    // 250. The callback renders the whole text again for each limit it is called with.
    return textWithinBudget(*budget, std::min(*budget / 16, level.node.children.size()),
                            [&](std::size_t limit) { return browseText(level, limit, asTable, confirmation); });
}

CapabilityResult BrowseScanHandler::handle(const CapabilityInvocation&, const CapabilityArguments& arguments,
                                           const Progress&) const {
    const auto scanID = arguments.string(Catalog::parameterScanID);
    if (!scanID) {
        return CapabilityResult::failure(CapabilityFailure::invalidInput("scan_id", "required"));
    }
    const auto nodeID = arguments.string(Catalog::parameterNodeID);
    const bool asTable = arguments.boolean(Catalog::parameterAsTable) == true;
    auto read = port_->level(*scanID, nodeID);
    if (!read) {
        return CapabilityResult::failure(std::move(read.error()));
    }
    const auto& level = *read;
    // Rows folded into `more` are counted too: 40 children and a `more` count of 12 make 52 rows.
    const auto rows =
        static_cast<std::int64_t>(level.node.children.size()) + (level.node.more ? level.node.more->count : 0);
    auto summary = level.node.title + ": " + std::to_string(rows) + " rows.";

    std::optional<ResultSchemaV2::ConfirmationBlock> confirmation;
    if (host_.confirmation().isHostAsks()) {
        // A scan that cannot be read here leaves the confirmation out; the level is still
        // answered.
        if (const auto scan = port_->scan(*scanID)) {
            confirmation = scanConfirmationBlock(*scan, *port_, host_);
        }
    }
    // Must come before the confirmation is moved into the document below.
    auto text = outline(level, asTable, confirmation);
    const auto step = runLedger_ ? runLedger_->step(*scanID) : std::nullopt;

    ResultSchemaV2::Level document;
    document.scanID = level.scanID;
    document.node = ResultSchemaMapper::treeNode(level.node);
    document.breadcrumb.reserve(level.breadcrumb.size());
    for (const auto& crumb : level.breadcrumb) {
        // Any crumb level other than row is written as category.
        document.breadcrumb.push_back({crumb.id, crumb.title,
                                       crumb.level == CleanupTreeNode::Level::row
                                           ? ResultSchemaV2::NodeLevel::row
                                           : ResultSchemaV2::NodeLevel::category});
    }
    document.isTop = level.isTop;
    document.confirmation = std::move(confirmation);
    if (asTable) {
        document.presentation = ResultSchemaV2::Level::Presentation::table;
    }
    document.module = ResultSchemaMapper::module(level.scanned);
    // Both conditions are needed: the scanned categories equal the uninstaller-only list, element
    // by element in the same order, and the level uninstalls named apps.
    const bool namedApps =
        std::ranges::equal(level.scanned, Categories::uninstallerOnly()) && level.uninstallsNamedApps;
    document.appFilters = ResultSchemaMapper::appFilters(level.appFilters, namedApps);
    document.step = step;

    auto output = makeCleanupToolOutput(level, std::move(summary), std::move(text), ResultSchemaV2::json(document));
    if (!output) {
        return CapabilityResult::failure(CapabilityFailure::internalError());
    }
    return CapabilityResult::success(CapabilityPayload(std::move(*output)));
}

} // namespace CapabilityFront
