/*
 * Answers a chat request for one page of one level of a scan. reading turns the raw arguments into
 * a checked level reading, handle passes it to the port, and the resulting level becomes the chat
 * document. Bad arguments are refused before the port is called, with the allowed names listed for
 * view, sort and order. When the level comes back empty with nothing found, a second read of the
 * whole scan decides whether missing access is reported with it.
 */
#include <CapabilityFront/Cleanup/ChatBrowseScanHandler.hpp>

#include <CapabilityFront/Cleanup/ChatCleanupDocuments.hpp>
#include <CapabilityFront/Cleanup/ChatFailure.hpp>
#include <CapabilityFront/Cleanup/CleanupHandlerSteps.hpp>
#include <CapabilityFront/Cleanup/CleanupPageTexts.hpp>
#include <CapabilityFront/Cleanup/PermissionWork.hpp>

#include <AgentAbilitiesCore/Catalog/CleanupSortKey.hpp>
#include <AgentAbilitiesCore/Catalog/CleanupSortOrder.hpp>
#include <AgentAbilitiesCore/Catalog/SparrowickCapabilityCatalog.hpp>
#include <AgentAbilitiesCore/Outputs/CapabilityPayload.hpp>

#include <Platform/Foundation/Coding.hpp>

#include <string>
#include <vector>

namespace CapabilityFront {

using namespace AgentAbilitiesCore;
namespace Catalog = SparrowickCapabilityCatalog;

namespace {

constexpr std::int64_t defaultLimit = 40;

// Collects the raw names from the enum's own table, so the list in a refusal follows the enum.
// `E{}` serves to pick the rawValues overload by type.
template <typename E> std::vector<std::string> allowedValues() {
    std::vector<std::string> values;
    for (const auto& [value, raw] : rawValues(E{})) {
        values.emplace_back(raw);
    }
    return values;
}

/// The filter argument: absent or not an object is no filter.
std::expected<std::optional<CleanupTreeFilter>, CapabilityFailure>
filterArgument(const CapabilityArguments& arguments) {
    const auto object = arguments.object(Catalog::parameterFilter);
    auto parsed = CleanupTreeFilter::parse(object ? std::optional(CapabilityJSON(*object)) : std::nullopt);
    if (!parsed) {
        return std::unexpected(ChatFailure::badArgument("filter", std::nullopt, parsed.error().message()));
    }
    return *parsed;
}

} // namespace

ChatBrowseScanHandler::ChatBrowseScanHandler(std::shared_ptr<CleanupTreePort> port, CleanupHostProfile host)
    : id_(CapabilityID::browseScan), port_(std::move(port)), host_(std::move(host)) {}

// Checks the filter, view, sort and order in that order and reports the first bad one, so a call
// with several mistakes learns of them one at a time.
std::expected<CleanupLevelReading, CapabilityFailure>
ChatBrowseScanHandler::reading(const CapabilityArguments& arguments) {
    auto filter = filterArgument(arguments);
    if (!filter) {
        return std::unexpected(std::move(filter.error()));
    }
    using Platform::Foundation::fromRawValue;
    const auto viewText = arguments.string(Catalog::parameterView);
    const auto sortText = arguments.string(Catalog::parameterSort);
    const auto orderText = arguments.string(Catalog::parameterOrder);
    // An absent view becomes `all`, so an empty optional here can only mean an unknown name.
    const auto view = viewText ? cleanupViewNamed(*viewText) : std::optional(CleanupTreeView::all);
    // For sort and order an empty optional means either absent or unknown. The checks below
    // therefore also look at the text: absent is accepted and passed on as no choice, unknown is
    // refused.
    const auto sort = sortText ? fromRawValue<CleanupSortKey>(*sortText) : std::nullopt;
    const auto order = orderText ? fromRawValue<CleanupSortOrder>(*orderText) : std::nullopt;
    if (!view) {
        return std::unexpected(ChatFailure::badArgument("view", allowedValues<CleanupTreeView>(), std::nullopt));
    }
    if (sortText && !sort) {
        return std::unexpected(ChatFailure::badArgument("sort", allowedValues<CleanupSortKey>(), std::nullopt));
    }
    if (orderText && !order) {
        return std::unexpected(ChatFailure::badArgument("order", allowedValues<CleanupSortOrder>(), std::nullopt));
    }
    // An offset of 80 without a limit asks for the window of 40 rows starting at 80.
    return CleanupLevelReading(std::move(*filter), *view, sort, order,
                               arguments.integer(Catalog::parameterOffset).value_or(0),
                               arguments.integer(Catalog::parameterLimit).value_or(defaultLimit));
}

CapabilityResult ChatBrowseScanHandler::handle(const CapabilityInvocation&, const CapabilityArguments& arguments,
                                               const Progress&) const {
    const auto scanID = arguments.string(Catalog::parameterScanID);
    if (!scanID) {
        return CapabilityResult::failure(ChatFailure::badArgument("scan_id", std::nullopt, "required"));
    }
    auto levelReading = reading(arguments);
    if (!levelReading) {
        return CapabilityResult::failure(std::move(levelReading.error()));
    }
    auto level = port_->level(*scanID, arguments.string(Catalog::parameterNodeID), *levelReading);
    if (!level) {
        return CapabilityResult::failure(chatFinished(level.error(), *port_, host_.sizes()));
    }

    bool missing = false;
    // The extra report is read only if the level gives a reason for being empty and its total
    // found is 0. An empty page with a total above 0 skips it.
    if (level->empty && level->page.totalFound == 0) {
        // Read without the filter and with the `all` view, so the access check looks at the scan
        // as a whole. If the report cannot be read, `missing` stays false and the empty level is
        // still returned.
        if (const auto report = port_->scanReport(*scanID, std::nullopt, CleanupTreeView::all)) {
            const auto notices =
                PermissionWork(report->scan.scanned, report->scan.filters, false).notices(false, host_);
            missing = accessMissing(*report, notices);
        }
    }
    auto output = chatLevelOutput(*level, missing, host_.sizes());
    if (!output) {
        return CapabilityResult::failure(CapabilityFailure::internalError().asData(std::nullopt, {}));
    }
    return CapabilityResult::success(CapabilityPayload(std::move(*output)));
}

} // namespace CapabilityFront
