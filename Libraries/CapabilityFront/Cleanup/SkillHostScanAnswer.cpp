/*
 * Words a scan's answer for the host's model and fills the structured document that goes with it.
 * scanAnswerText sets up one ScanAnswer and, when the host has a text budget, has it render copies
 * of the scan with fewer rows per category. A rendering joins a leading notice, if one applies,
 * the model summary and a tail; the notice depends on the filters, on whether the card is empty
 * and on who asks for confirmation. Only scanConfirmationBlock reads the port.
 */
#include <CapabilityFront/Cleanup/SkillHostScanAnswer.hpp>

#include <CapabilityFront/Cleanup/CleanupCategoryRules.hpp>
#include <CapabilityFront/Cleanup/CleanupScanSummary.hpp>
#include <CapabilityFront/Cleanup/CleanupSummaries.hpp>
#include <CapabilityFront/Cleanup/CleanupTexts.hpp>
#include <CapabilityFront/Cleanup/ResultSchemaMapper.hpp>
#include <CapabilityFront/Cleanup/SkillHostResultText.hpp>

#include <AgentAbilitiesCore/Definitions/BrowseScanTool.hpp>
#include <AgentAbilitiesCore/Definitions/ScanApplicationsTool.hpp>
#include <AgentAbilitiesCore/Definitions/ScanDuplicatesTool.hpp>
#include <AgentAbilitiesCore/Definitions/ScanJunkTool.hpp>
#include <AgentAbilitiesCore/Outputs/NameText.hpp>

#include <algorithm>
#include <variant>

namespace CapabilityFront {

using namespace AgentAbilitiesCore;
namespace Categories = CleanupTreeCategories;
using Platform::Foundation::Date;

namespace {

bool isScanTitle(const CleanupResultsCard& card) {
    return std::holds_alternative<CleanupResultsCard::ScanTitle>(card.title);
}

std::string joined(std::string_view first, const std::string& second) {
    std::string text;
    text.reserve(first.size() + 1 + second.size());
    text.append(first).push_back('\n');
    text.append(second);
    return text;
}

/// The scan without its categories, which each rendering fills with its own rows.
CleanupTreeScan shellOf(const CleanupTreeScan& scan) {
    // Fields are copied one by one to spare copying the category trees. A field added to
    // CleanupTreeScan must be added here too, or texts made under a budget lose it.
    CleanupTreeScan shell;
    shell.scanID = scan.scanID;
    shell.scannedAt = scan.scannedAt;
    shell.scanned = scan.scanned;
    shell.filters = scan.filters;
    shell.apps = scan.apps;
    shell.unavailableGroups = scan.unavailableGroups;
    shell.reclaimableSize = scan.reclaimableSize;
    shell.ticked = scan.ticked;
    shell.removal = scan.removal;
    return shell;
}

// Holds what stays the same while the number of rows varies, so text can be called repeatedly on
// one object. It keeps references to the scan, host and context, which must outlive it.
class ScanAnswer {
public:
    ScanAnswer(const CleanupTreeScan& scan, Date now, const CleanupHostProfile& host, const ScanAnswerContext& context)
        : scan_(scan), now_(now), host_(host), context_(context), rules_(host.response().rulesInSkills) {
        // Each tail line brings its own leading newline, so the tail can be appended to any text
        // that ends without one.
        if (context.note) {
            tail_.append("\n").append(*context.note);
        }
        if (host.confirmation().isHostAsks() && ResultSchemaMapper::selectsLocalModels(scan)) {
            tail_.append("\n").append(ScanJunkTool::Texts::localModelsNote());
        }
        if (!context.openApps.empty()) {
            tail_.append("\n").append(openAppsLine(context.openApps));
        }
        const auto action = scan.filters.namedAppsAction;
        // No card is offered when the host asks itself or the answer follows a selection change.
        // Otherwise a reset offers one only if something is selected, and every other action does.
        offersCard_ = host.confirmation().isHostAsks() || context.fromSelect ? false
                      : action == NamedAppsAction::reset                     ? scan.selectedSize() != 0
                                                                             : true;
    }

    /// The text of `shown`, the scan itself or the scan with fewer rows.
    [[nodiscard]] std::string text(const CleanupTreeScan& shown) const {
        auto outline = modelSummary(shown, host_.sizes(), now_, host_.toolNames(), context_.selectionVersion,
                                    context_.facts, offersCard_, true);
        if (context_.lead) {
            outline = joined(*context_.lead, outline);
        }
        // The card and its emptiness come from the rows shown; filters, selected size and found
        // parts below come from the whole scan, so cutting rows does not alter them.
        const auto card = scanCard(shown);
        const bool empty = showsNothing(card);
        const auto& filters = scan_.filters;
        const auto& names = host_.toolNames();
        // The note leads here, and the tail is not appended, since it holds the same note.
        if (context_.note && empty) {
            return joined(*context_.note, outline);
        }
        if (empty && leftOutDuplicates()) {
            return joined(ScanDuplicatesTool::Texts::leftOutDuplicatesNotice(names), outline) + tail_;
        }
        if (filters.namedAppsAction == NamedAppsAction::lookOnly) {
            return joined(ScanApplicationsTool::Texts::lookOnlyNotice(names, host_.textHost()), outline) + tail_;
        }
        if (filters.namedAppsAction == NamedAppsAction::reset && scan_.selectedSize() == 0 && !context_.fromSelect &&
            !empty) {
            return joined(ScanApplicationsTool::Texts::nothingToResetNotice(names), outline) + tail_;
        }
        // For an updates-only scan the second bracket is true by itself, so an empty scan or one
        // without update versions ends here. Any other scan must be empty and have stepGiven set,
        // because lacksUpdateVersions is false for it. The outline then goes out without a notice.
        if (rules_ && !context_.fromSelect && (empty || lacksUpdateVersions(scan_)) &&
            (context_.stepGiven || std::ranges::equal(scan_.scanned, Categories::appUpdatesOnly()))) {
            return outline + tail_;
        }
        const bool onCard = isShownAsHostCard(scan_.scanned, filters.appFilters, filters.uninstallsNamedApps());
        auto text = host_.confirmation().isHostAsks() ? hostCardText(card, outline, onCard, host_)
                                                      : onCardText(card, outline, names);
        text.append(tail_);
        if (host_.showsHostCards() && onCard && rules_ && !context_.fromSelect && !context_.stepGiven && !empty &&
            Categories::isJunkCleanup(scan_.scanned)) {
            text.append("\n").append(ScanJunkTool::Texts::partsFoundLine(foundPartsCount(scan_)));
        }
        return text;
    }

private:
    // True only for a scan of duplicates alone, without a folder filter, whose apps report rows
    // under others. The size test keeps front() off an empty list.
    [[nodiscard]] bool leftOutDuplicates() const {
        const auto& apps = scan_.apps;
        return apps && std::ranges::any_of(apps->others, [](const auto& others) { return others.rowCount > 0; }) &&
               scan_.scanned.size() == 1 && scan_.scanned.front() == CleanupTreeCategory::duplicates &&
               !scan_.filters.folder;
    }

    const CleanupTreeScan& scan_;
    Date now_;
    const CleanupHostProfile& host_;
    const ScanAnswerContext& context_;
    bool rules_;
    bool offersCard_ = true;
    std::string tail_;
};

} // namespace

// Gives a block only if the host asks for confirmation itself, the scan has ticked items and the
// port returns a non-empty selection. Version and entries come from one read of the selection, so
// they belong together.
std::optional<ResultSchemaV2::ConfirmationBlock>
scanConfirmationBlock(const CleanupTreeScan& scan, CleanupTreePort& port, const CleanupHostProfile& host) {
    if (!host.confirmation().isHostAsks() || !hasTickedItems(scan)) {
        return std::nullopt;
    }
    auto selection = port.selection(scan.scanID);
    if (!selection || selection->entries.empty()) {
        return std::nullopt;
    }
    const auto openApps = NameText::lines(port.openApps(scan.scanID), NameText::maxLength);
    return ResultSchemaMapper::confirmation(scan, selection->version, openApps, *selection);
}

std::string scanSummaryLine(const CleanupTreeScan& scan, const SizeFormat& sizes) {
    return "Scan " + scan.scanID + ": " + sizes.text(scan.totalSize()) + " found, " + sizes.text(scan.selectedSize()) +
           " selected.";
}

ResultSchemaV2::Scan scanDocument(const CleanupTreeScan& scan, Date now,
                                  std::vector<ResultSchemaV2::PermissionNotice> permissions,
                                  std::optional<ResultSchemaV2::ConfirmationBlock> confirmation,
                                  std::optional<ResultSchemaV2::Scan::Step> step) {
    ResultSchemaV2::Scan document;
    document.scanID = scan.scanID;
    document.scannedAt = scan.scannedAt;
    document.scannedMinutesAgo = ResultSchemaV2::Scan::minutesAgo(scan.scannedAt, now);
    document.totalSizeBytes = scan.totalSize();
    document.selectedSizeBytes = scan.selectedSize();
    document.categories.reserve(scan.categories.size());
    for (const auto& category : scan.categories) {
        document.itemCount += static_cast<std::ptrdiff_t>(category.itemCount);
        document.categories.push_back(ResultSchemaMapper::treeNode(category));
    }
    document.permissions = std::move(permissions);
    document.confirmation = std::move(confirmation);
    document.module = ResultSchemaMapper::module(scan.scanned);
    const bool namedApps =
        std::ranges::equal(scan.scanned, Categories::uninstallerOnly()) && scan.filters.uninstallsNamedApps();
    document.appFilters = ResultSchemaMapper::appFilters(scan.filters.appFilters, namedApps);
    document.step = std::move(step);
    return document;
}

std::string scanAnswerText(const CleanupTreeScan& scan, Date now, const CleanupHostProfile& host,
                           const ScanAnswerContext& context) {
    const ScanAnswer answer(scan, now, host, context);
    const auto budget = host.textBudget();
    if (!budget) {
        return answer.text(scan);
    }
    auto shown = shellOf(scan);
    // Each call refills the shared shell from the full scan, so the result depends only on rows
    // and the calls can come in any order.
    const auto render = [&](std::size_t rows) {
        shown.categories.clear();
        shown.categories.reserve(scan.categories.size());
        for (const auto& category : scan.categories) {
            shown.categories.push_back(limitedToRows(category, rows));
        }
        return answer.text(shown);
    };
    // A budget of 4000 allows at most 250 rows per category; if the largest category has 40
    // children, the limit is 40, since limitedToRows has nothing to cut beyond that.
    return textWithinBudget(*budget, std::min(*budget / 16, largestCategoryChildCount(scan)), render);
}

std::string displayCardText(const CleanupResultsCard& card, const std::string& outline, const SizeFormat& sizes) {
    // A scan card counts as empty even with rows if all of them are empty rows; a level card only
    // if it has no rows.
    if (isScanTitle(card) ? showsNothing(card) : card.rows.empty()) {
        return joined(isScanTitle(card) ? ScanTool::Texts::nothingFoundNotice
                                        : BrowseScanTool::Texts::nothingInsideNotice,
                      outline);
    }
    std::string text(ScanTool::Texts::noCardNotice);
    text.append("\n<display>\n").append(cardTable(card, sizes)).append("\n</display>\n").append(outline);
    return text;
}

std::string hostCardText(const CleanupResultsCard& card, const std::string& outline, bool onCard,
                         const CleanupHostProfile& host) {
    if (!onCard || !host.showsHostCards() || (isScanTitle(card) && showsNothing(card))) {
        return displayCardText(card, outline, host.sizes());
    }
    return joined(host.response().rulesInSkills ? ScanTool::Texts::hostCardFactNotice : ScanTool::Texts::hostCardNotice,
                  outline);
}

std::string onCardText(const CleanupResultsCard& card, const std::string& outline, const CleanupToolNames& names) {
    if (isScanTitle(card) && showsNothing(card)) {
        return joined(ScanTool::Texts::nothingFoundNotice, outline);
    }
    return joined(ScanTool::Texts::onCardNotice(names), outline);
}

// An empty list would leave only the label and the full stop; ScanAnswer calls this only with at
// least one app.
std::string openAppsLine(const std::vector<std::string>& apps) {
    std::string line(ScanTool::Texts::openAppsLabel);
    line.push_back(' ');
    for (std::size_t index = 0; index < apps.size(); ++index) {
        if (index > 0) {
            line.append(", ");
        }
        line.append(quotedName(apps[index]));
    }
    line.push_back('.');
    return line;
}

// Counts the categories with a size, or the rows inside if just one has a size. Two such
// categories give 2; a single one with 3 sized rows and a rest of 4 gives 7.
std::int64_t foundPartsCount(const CleanupTreeScan& scan) {
    const CleanupTreeNode* only = nullptr;
    std::int64_t found = 0;
    for (const auto& category : scan.categories) {
        if (category.size >= 1) {
            ++found;
            only = &category;
        }
    }
    if (found != 1) {
        return found;
    }
    const auto rows = std::ranges::count_if(only->children, [](const auto& row) { return row.size >= 1; });
    return static_cast<std::int64_t>(rows) + (only->more ? only->more->count : 0);
}

// Walks the tree with its own stack instead of recursion, parents before children. The pointers
// lead into the given node and hold only while it is alive and unchanged.
std::vector<const CleanupTreeNode*> flattened(const CleanupTreeNode& node) {
    std::vector<const CleanupTreeNode*> nodes;
    std::vector<const CleanupTreeNode*> pending{&node};
    while (!pending.empty()) {
        const auto* next = pending.back();
        pending.pop_back();
        nodes.push_back(next);
        // Pushed last to first, so the first child is popped first: A with children B and C, and D
        // under B, gives A, B, D, C.
        for (auto child = next->children.rbegin(); child != next->children.rend(); ++child) {
            pending.push_back(&*child);
        }
    }
    return nodes;
}

// An updates-only scan with no categories also gives true, as none_of holds for an empty list.
bool lacksUpdateVersions(const CleanupTreeScan& scan) {
    if (!std::ranges::equal(scan.scanned, Categories::appUpdatesOnly())) {
        return false;
    }
    return std::ranges::none_of(scan.categories, [](const CleanupTreeNode& category) {
        return std::ranges::any_of(flattened(category),
                                   [](const CleanupTreeNode* node) { return node->app && node->app->updateVersion; });
    });
}

CleanupTreeNode limitedToRows(const CleanupTreeNode& node, std::size_t rows) {
    const auto kept = std::min(rows, node.children.size());
    // Built with an empty child list so that only the kept children are copied. The arguments are
    // positional and must follow the constructor's order.
    CleanupTreeNode shell(node.id, node.title, node.summary, node.level, node.mark, node.size, node.selectedSize,
                          node.itemCount, node.canBeSelected, node.hasChildren, {}, node.more, node.selectedItemCount,
                          node.iconKey, node.bundleID, node.isPlugin, node.goesWhole, node.path, node.app,
                          node.appInstalled);
    shell.children.assign(node.children.begin(), node.children.begin() + static_cast<std::ptrdiff_t>(kept));
    if (kept < node.children.size()) {
        // Cut rows add to a rest the node already had: 30 children, 10 rows and a rest of 5 give a
        // rest of 25.
        auto rest = node.more.value_or(CleanupTreeNode::Rest{});
        for (auto child = node.children.begin() + static_cast<std::ptrdiff_t>(kept); child != node.children.end();
             ++child) {
            rest.count += 1;
            rest.size += child->size;
            rest.selectedSize += child->selectedSize;
        }
        shell.more = rest;
    }
    return trimmed(shell, kept);
}

} // namespace CapabilityFront
