/*
 * Turns a request to change the ticked rows of a scan into one change value, hands it to the port
 * and answers with the resulting selection. Static `change()` does the argument checks without
 * touching the port, so a refused argument leaves the scan as it was. `handle()` runs it after
 * finding the scan ID, then passes the report the port returns to the ledger, the permission
 * notices and the output in turn.
 */
#include <CapabilityFront/Cleanup/ChatSelectItemsHandler.hpp>

#include <CapabilityFront/Cleanup/ChatFailure.hpp>
#include <CapabilityFront/Cleanup/CleanupHandlerSteps.hpp>
#include <CapabilityFront/Cleanup/CleanupPageTexts.hpp>
#include <CapabilityFront/Cleanup/PermissionWork.hpp>

#include <AgentAbilitiesCore/Catalog/SparrowickCapabilityCatalog.hpp>
#include <AgentAbilitiesCore/Outputs/CapabilityPayload.hpp>

#include <Platform/Foundation/Coding.hpp>
#include <Platform/Foundation/Unicode.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace CapabilityFront {

using namespace AgentAbilitiesCore;
namespace Catalog = SparrowickCapabilityCatalog;

namespace {

// Keeps the order of the `rawValues` table, which is the order the failure message lists the
// values in.
template <typename E> std::vector<std::string> allowedValues() {
    std::vector<std::string> values;
    for (const auto& [value, raw] : rawValues(E{})) {
        values.emplace_back(raw);
    }
    return values;
}

/// The value of an optional vocabulary argument: absent, matched exactly, or the failure listing the values.
template <typename E>
std::expected<std::optional<E>, CapabilityFailure> vocabulary(const CapabilityArguments& arguments,
                                                              std::string_view name) {
    // The result has three states: an error for text that matches no value, an empty optional for
    // an absent argument, and a filled one for a match. Callers therefore test `!x` for refusal
    // and `!*x` for absence.
    const auto text = arguments.string(name);
    if (!text) {
        return std::optional<E>();
    }
    if (const auto value = Platform::Foundation::fromRawValue<E>(*text)) {
        return value;
    }
    return std::unexpected(ChatFailure::badArgument(std::string(name), allowedValues<E>(), std::nullopt));
}

} // namespace

ChatSelectItemsHandler::ChatSelectItemsHandler(std::shared_ptr<CleanupTreePort> port, CleanupHostProfile host,
                                               std::shared_ptr<CleanupScanLedger> ledger)
    : id_(CapabilityID::selectItems), port_(std::move(port)), host_(std::move(host)), ledger_(std::move(ledger)) {}

// Checks run in a fixed order and the first failure is returned, so a request with several
// mistakes reports one of them.
std::expected<CleanupSelectionChange, CapabilityFailure>
ChatSelectItemsHandler::change(const CapabilityArguments& arguments) {
    const auto resetTo = vocabulary<CleanupSelectionReset>(arguments, Catalog::parameterResetTo);
    if (!resetTo) {
        return std::unexpected(resetTo.error());
    }
    const auto selection = vocabulary<CleanupRowSelection>(arguments, Catalog::parameterSelection);
    if (!selection) {
        return std::unexpected(selection.error());
    }
    const auto part = vocabulary<CleanupAppPart>(arguments, Catalog::parameterPart);
    if (!part) {
        return std::unexpected(part.error());
    }
    // Trimming serves only the blank check: " Foo " passes and keeps its spaces, while a name of
    // spaces alone refuses the whole request.
    auto names = arguments.strings(Catalog::parameterNames).value_or(std::vector<std::string>{});
    if (std::ranges::any_of(names, [](const std::string& name) {
            return Platform::Foundation::Unicode::trimmingWhitespaceAndNewlines(name).empty();
        })) {
        return std::unexpected(ChatFailure::badArgument("names", std::nullopt, "items must not be blank"));
    }
    const auto object = arguments.object(Catalog::parameterFilter);
    // An absent filter goes through the parser as well, so one error path covers both cases.
    auto filter = CleanupTreeFilter::parse(object ? std::optional(CapabilityJSON(*object)) : std::nullopt);
    if (!filter) {
        return std::unexpected(ChatFailure::badArgument("filter", std::nullopt, filter.error().message()));
    }
    auto under = arguments.string(Catalog::parameterUnder);
    // Rows alone do not satisfy `under`: rows ["a"] with under "b" is refused, while names ["a"]
    // with under "b" passes.
    if (under && names.empty() && !*resetTo) {
        return std::unexpected(ChatFailure::argumentCombination("under", "under goes with names or reset_to"));
    }
    auto rows = arguments.strings(Catalog::parameterRows).value_or(std::vector<std::string>{});
    if (*part && rows.empty() && names.empty()) {
        return std::unexpected(ChatFailure::argumentCombination("part", "part goes with rows or names"));
    }
    // `selection` by itself names nothing to change and ends here. A lone `under` or `part` has
    // already been refused above with its own message.
    if (!*resetTo && names.empty() && rows.empty() && !*filter) {
        return std::unexpected(ChatFailure::nothingNamed());
    }
    return CleanupSelectionChange(*resetTo, std::move(rows), std::move(names), *selection, std::move(under),
                                  std::move(*filter), *part);
}

CapabilityResult ChatSelectItemsHandler::handle(const CapabilityInvocation&, const CapabilityArguments& arguments,
                                                const Progress&) const {
    const auto scanID = arguments.string(Catalog::parameterScanID);
    if (!scanID) {
        return CapabilityResult::failure(ChatFailure::badArgument("scan_id", std::nullopt, "required"));
    }
    auto asked = change(arguments);
    if (!asked) {
        return CapabilityResult::failure(std::move(asked.error()));
    }
    // First contact with the port; everything before it only reads arguments.
    auto report = port_->changeSelection(*scanID, *asked);
    if (!report) {
        return CapabilityResult::failure(chatFinished(report.error(), *port_, host_.sizes()));
    }
    // Refers into `report`, which must stay alive and unmoved until the output is built.
    const auto& scan = report->report.scan;
    if (ledger_) {
        ledger_->refresh(scan);
    }
    const auto notices = PermissionWork(scan.scanned, scan.filters, false).notices(false, host_);
    auto output = chatSelectionOutput(*report, notices, host_.sizes());
    if (!output) {
        return CapabilityResult::failure(CapabilityFailure::internalError().asData(std::nullopt, {}));
    }
    return CapabilityResult::success(CapabilityPayload(std::move(*output)));
}

} // namespace CapabilityFront
