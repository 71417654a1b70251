/*
 * Builds the plain text that accompanies the chat's cleanup documents. Level and scan reports each
 * get a one-line summary, which is also the first line of their page, while a clean gets a summary
 * alone. The output functions at the end hand the document and these texts to
 * `makeCleanupToolOutput`. Sizes are worded by the `SizeFormat` passed in, so one call uses the
 * same format throughout.
 */
#include <CapabilityFront/Cleanup/CleanupPageTexts.hpp>

#include <CapabilityFront/Cleanup/CleanupHandlerSteps.hpp>
#include <CapabilityFront/Cleanup/CleanupTexts.hpp>

#include <AgentAbilitiesCore/Catalog/CapabilityID.hpp>
#include <AgentAbilitiesCore/Catalog/CleanupTreeKind.hpp>

#include <Platform/Foundation/Coding.hpp>

#include <cstdint>
#include <limits>

namespace CapabilityFront {

namespace {

using Level = CleanupTreeNode::Level;

std::string titled(const std::string& title, Level level) {
    return level == Level::row ? quotedName(title) : title;
}

// A node without facts in the map counts as having no key, the same as one whose facts lack it.
bool hasKey(const std::map<std::string, CleanupRowData>& rows, const std::string& id) {
    const auto row = rows.find(id);
    return row != rows.end() && row->second.key.has_value();
}

// Sizes are summed in 64 bits; a sum beyond the range stays at the largest value.
std::int64_t saturatedSum(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    // Overflow needs two operands of the same sign, so the sign of `b` alone tells which limit was
    // passed: the largest value plus 1 stays at the largest value.
    if (__builtin_add_overflow(a, b, &sum)) {
        return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    }
    return sum;
}

} // namespace

std::string chatSummary(const CleanupLevelReport& report) {
    std::string path;
    if (report.level.isTop) {
        path = "categories";
    } else {
        // Each crumb brings its own trailing separator, so the node's title can follow directly. A
        // crumb A above a node B, neither of them a row, gives "A › B", and an empty breadcrumb
        // leaves just the node.
        for (const auto& crumb : report.level.breadcrumb) {
            path += titled(crumb.title, crumb.level) + " › ";
        }
        path += titled(report.level.node.title, report.level.node.level);
    }
    return tool(report.tree).rawValue() + " " + report.level.scanID + ", " + path + ": " +
           std::to_string(report.page.returned) + " of " + std::to_string(report.page.totalInView) + " rows.";
}

std::string chatPage(const CleanupLevelReport& report, const SizeFormat& sizes) {
    std::string text = chatSummary(report);
    for (const auto& child : report.level.node.children) {
        text += "\n" + modelLine(child, "", sizes);
    }
    return text;
}

std::string chatSummary(const CleanupScanReport& report, const SizeFormat& sizes) {
    return tool(report.tree).rawValue() + " " + report.scan.scanID + ": " + sizes.text(report.totals.found.bytes) +
           " found, " + sizes.text(report.totals.selected.bytes) + " selected.";
}

std::string chatPage(const CleanupScanReport& report, const SizeFormat& sizes) {
    std::string text = chatSummary(report, sizes);
    const auto& categories = report.scan.categories;
    // Looks at the category nodes only, and decides for the whole page. If no category has a key,
    // every child is listed, even when some children have keys.
    const bool keyed = std::ranges::any_of(categories, [&](const auto& node) { return hasKey(report.rows, node.id); });
    for (const auto& category : categories) {
        text += "\n" + modelLine(category, "", sizes);
        // Both counters start afresh for each category, so its not-listed line covers its own
        // children only.
        std::int64_t unlisted = 0;
        std::int64_t unlistedSize = 0;
        for (const auto& child : category.children) {
            if (!keyed || hasKey(report.rows, child.id)) {
                text += "\n" + modelLine(child, "  ", sizes);
            } else {
                ++unlisted;
                // The child is left out of the text but its size is kept, so the page still
                // accounts for it.
                unlistedSize = saturatedSum(unlistedSize, child.size);
            }
        }
        // Three unkeyed children of 10, 20 and 30 bytes give "3 rows not listed — " and the text
        // for 60 bytes. With none left out, the line is dropped.
        if (unlisted > 0) {
            text += "\n  " + std::to_string(unlisted) + (unlisted == 1 ? " row" : " rows") + " not listed — " +
                    sizes.text(unlistedSize);
        }
    }
    return text;
}

std::string chatCleanSummary(CleanupCleanStatus status, const std::string& scanID,
                             const std::optional<CleanupTreeCleanResult>& result, const SizeFormat& sizes) {
    std::string line = AgentAbilitiesCore::CapabilityID::cleanUp.rawValue() + " " + scanID + ": " +
                       std::string(Platform::Foundation::rawValue(status));
    if (result) {
        line += ", " + sizes.text(result->freed) + " freed";
    }
    return line + ".";
}

std::optional<AgentAbilitiesCore::CleanupToolOutput> chatLevelOutput(const CleanupLevelReport& report,
                                                                     bool accessMissing, const SizeFormat& sizes) {
    // `accessMissing` reaches the document only; the summary and page read the same with or
    // without it.
    return makeCleanupToolOutput(chatLevelDocument(report, accessMissing, sizes), chatSummary(report),
                                 chatPage(report, sizes));
}

std::optional<AgentAbilitiesCore::CleanupToolOutput>
chatSelectionOutput(const CleanupSelectionReport& report, const PermissionNotices& notices, const SizeFormat& sizes) {
    // The texts come from the scan report nested in the selection report, so the notices appear in
    // the document alone.
    return makeCleanupToolOutput(chatSelectionDocument(report, notices, sizes), chatSummary(report.report, sizes),
                                 chatPage(report.report, sizes));
}

std::optional<AgentAbilitiesCore::CleanupToolOutput>
chatCleanOutput(CleanupCleanStatus status, const std::string& scanID,
                const std::optional<CleanupTreeCleanResult>& result, const std::vector<CleanupRemoval>& removal,
                const std::optional<CleanupScanReport>& report, const std::optional<PermissionNotices>& notices,
                const std::optional<std::vector<CleanupOfferCandidate>>& offers, const SizeFormat& sizes) {
    // Removals, the report, notices and offers go into the document only; the summary tells just
    // the status, the scan and the freed size.
    return makeCleanupToolOutput(chatCleanDocument(status, scanID, result, removal, report, notices, offers, sizes),
                                 chatCleanSummary(status, scanID, result, sizes));
}

} // namespace CapabilityFront
