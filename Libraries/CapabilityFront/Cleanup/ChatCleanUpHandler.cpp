/*
 * Cleans a scan once its selection is confirmed on a card, and reports the outcome to the chat.
 * handle checks the arguments and claims the scan ID, prepare refuses what cannot be shown, and
 * run shows the card, checks the confirmed selection again and starts the clean with the confirmed
 * version. cleaned then informs the card and the ledger and builds the output. Once the card has
 * returned a version, each way out of run calls applyFinished, so the card learns that the attempt
 * is over. Progress reaches the card through a queue that can outlive the call.
 */
#include <CapabilityFront/Cleanup/ChatCleanUpHandler.hpp>

#include <CapabilityFront/Cleanup/ChatCleanupDocuments.hpp>
#include <CapabilityFront/Cleanup/ChatFailure.hpp>
#include <CapabilityFront/Cleanup/CleanupCleanStatus.hpp>
#include <CapabilityFront/Cleanup/CleanupHandlerSteps.hpp>
#include <CapabilityFront/Cleanup/CleanupPageTexts.hpp>
#include <CapabilityFront/Cleanup/PermissionWork.hpp>

#include <AgentAbilitiesCore/Catalog/SparrowickCapabilityCatalog.hpp>
#include <AgentAbilitiesCore/Outputs/CapabilityPayload.hpp>

#include <Platform/Concurrency/ActorLock.hpp>
#include <Platform/Concurrency/ConcurrentExecutor.hpp>
#include <Platform/Foundation/Coding.hpp>

#include <algorithm>
#include <cctype>
#include <deque>
#include <mutex>
#include <utility>

namespace CapabilityFront {

using namespace AgentAbilitiesCore;
namespace Catalog = SparrowickCapabilityCatalog;
using Date = Platform::Foundation::Date;

/// The normalised scan IDs of the cleans in progress. A claim keeps its key until the claim goes.
class ChatCleanUpHandler::RunningCleans : public std::enable_shared_from_this<RunningCleans> {
public:
    // Holds one key in the set and gives it back on destruction, so early returns free the scan as
    // well. It can be moved but not copied, which leaves one owner to release the key.
    class Claim {
    public:
        Claim(std::shared_ptr<RunningCleans> cleans, std::string key)
            : cleans_(std::move(cleans)), key_(std::move(key)) {}
        Claim(Claim&&) = default;
        Claim& operator=(Claim&&) = delete;
        Claim(const Claim&) = delete;
        Claim& operator=(const Claim&) = delete;
        ~Claim() {
            // A moved-from claim has a null pointer here and releases nothing.
            if (cleans_) {
                cleans_->release(key_);
            }
        }

    private:
        // Keeps the set alive until the key has been released.
        std::shared_ptr<RunningCleans> cleans_;
        std::string key_;
    };

    /// None when a clean of the key is running.
    [[nodiscard]] std::optional<Claim> claim(std::string key) {
        auto guard = lock_.lock();
        // Insert reports false for a key already present, so testing and claiming are one step
        // under the lock. Two calls racing for the same scan cannot both get a claim.
        if (!scanIDs_.insert(key).second) {
            return std::nullopt;
        }
        // The set holds its own copy of the key, so the original can move into the claim.
        // shared_from_this needs this object to be owned by a shared_ptr, as the handler's
        // constructor arranges.
        return std::optional<Claim>(std::in_place, shared_from_this(), std::move(key));
    }

private:
    void release(const std::string& key) {
        auto guard = lock_.lock();
        scanIDs_.erase(key);
    }

    Platform::Concurrency::ActorLock lock_;
    // Read and changed only under lock_.
    std::set<std::string> scanIDs_;
};

namespace {

// Attaches empty failure data, for failures such as busy that have no details to give.
CapabilityFailure plain(CapabilityFailure failure) {
    return CapabilityFailure::withData(std::move(failure), CapabilityFailureData{});
}

CapabilityResult failed(CapabilityFailure failure) {
    return CapabilityResult::failure(std::move(failure));
}

CapabilityResult internalError() {
    return failed(plain(CapabilityFailure::internalError()));
}

std::vector<std::string> viewNames() {
    std::vector<std::string> names;
    for (const auto& [view, raw] : rawValues(CleanupTreeView{})) {
        names.emplace_back(raw);
    }
    return names;
}

/// Forwards one clean's progress to its card in the engine's order, one report at a time, on the shared pool:
/// the engine's thread only queues, and no thread is made per report. Reports still queued when the clean ends
/// reach the card afterwards.
class CardProgress {
public:
    CardProgress(std::shared_ptr<CleanupConfirmationPort> card, std::string scanID)
        : relay_(std::make_shared<Relay>(std::move(card), std::move(scanID))) {}

    // Queues the fraction and starts a drain only if none is active. If two more reports arrive
    // while the first is being delivered, they just join the queue and the running drain picks
    // them up in order.
    void report(double fraction) const {
        {
            const std::scoped_lock lock(relay_->mutex);
            relay_->fractions.push_back(fraction);
            if (relay_->draining) {
                return;
            }
            relay_->draining = true;
        }
        // The task holds its own pointer to the relay, so queued reports survive this
        // CardProgress. It is enqueued after the mutex is released.
        Platform::Concurrency::ConcurrentExecutor::shared().enqueue([relay = relay_] { relay->drain(); });
    }

private:
    struct Relay {
        Relay(std::shared_ptr<CleanupConfirmationPort> card, std::string scanID)
            : card(std::move(card)), scanID(std::move(scanID)) {}

        void drain() {
            for (;;) {
                double fraction = 0;
                {
                    const std::scoped_lock lock(mutex);
                    // The flag is cleared under the same lock that found the queue empty.
                    // Otherwise a report arriving in between would see an active drain, start
                    // none, and leave its fraction waiting.
                    if (fractions.empty()) {
                        draining = false;
                        return;
                    }
                    fraction = fractions.front();
                    fractions.pop_front();
                }
                // Called without the mutex, so a slow card does not hold up the engine's thread in
                // report.
                card->progress(scanID, fraction);
            }
        }

        const std::shared_ptr<CleanupConfirmationPort> card;
        const std::string scanID;
        std::mutex mutex;
        std::deque<double> fractions; // guarded by mutex
        bool draining = false;        // guarded by mutex
    };

    std::shared_ptr<Relay> relay_;
};

} // namespace

// The ledger may be null: clean results and refusals are then not recorded, and otherScans offers
// nothing.
ChatCleanUpHandler::ChatCleanUpHandler(std::shared_ptr<CleanupTreePort> port, CleanupHostProfile host,
                                       std::shared_ptr<CleanupScanLedger> ledger, Clock now)
    : id_(CapabilityID::cleanUp), port_(std::move(port)), host_(std::move(host)), ledger_(std::move(ledger)),
      now_(std::move(now)), running_(std::make_shared<RunningCleans>()) {}

std::expected<ChatCleanUpHandler::Arguments, CapabilityFailure>
ChatCleanUpHandler::arguments(const CapabilityArguments& arguments) {
    Arguments read;
    const auto object = arguments.object(Catalog::parameterFilter);
    auto filter = CleanupTreeFilter::parse(object ? std::optional(CapabilityJSON(*object)) : std::nullopt);
    if (!filter) {
        return std::unexpected(ChatFailure::badArgument("filter", std::nullopt, filter.error().message()));
    }
    read.filter = std::move(*filter);
    // Without a view argument the default from Arguments stays in place.
    if (const auto view = arguments.string(Catalog::parameterView)) {
        const auto named = cleanupViewNamed(*view);
        if (!named) {
            return std::unexpected(ChatFailure::badArgument("view", viewNames(), std::nullopt));
        }
        read.view = *named;
    }
    // An absent list counts as no permission asked, and repeated names collapse in the set.
    for (auto& name : arguments.strings(Catalog::parameterPermissionsAsked).value_or(std::vector<std::string>{})) {
        read.permissionsAsked.insert(std::move(name));
    }
    read.guidedStep = arguments.boolean(Catalog::parameterGuidedStep).value_or(false);
    return read;
}

// Spaces and tabs at the ends are dropped and letters lowered, so " AB12" and "ab12" share one key
// and cannot be cleaned at the same time. The key serves the claim only; the port gets the scan ID
// as it was given.
std::string ChatCleanUpHandler::runningKey(std::string_view scanID) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!scanID.empty() && blank(scanID.front())) {
        scanID.remove_prefix(1);
    }
    while (!scanID.empty() && blank(scanID.back())) {
        scanID.remove_suffix(1);
    }
    std::string key(scanID);
    // Taking unsigned char matters: tolower is undefined for negative values, which a plain char
    // can hold for non-ASCII bytes.
    std::ranges::transform(key, key.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return key;
}

// Runs the checks that come before the card: readable report, expiry, permissions, something to
// confirm, and a selection within what was found. run calls it a second time when the card turns
// out to be unavailable, so it must stay free of lasting effects.
std::expected<CleanupScanReport, CapabilityFailure> ChatCleanUpHandler::prepare(const std::string& scanID,
                                                                                const Arguments& arguments) const {
    auto report = port_->scanReport(scanID, arguments.filter, arguments.view);
    if (!report) {
        return std::unexpected(chatFinished(report.error(), *port_, host_.sizes()));
    }
    // A clean at exactly cleanableUntil is still accepted.
    if (now_() > report->cleanableUntil) {
        return std::unexpected(ChatFailure::scanExpired(report->cleanableUntil));
    }
    const auto& scan = report->scan;
    PermissionNotices unasked;
    for (auto& notice : PermissionWork(scan.scanned, scan.filters, true).notices(true, host_)) {
        // A notice whose name the caller lists is let through even though it still applies. A
        // permission thus stops the clean until it has been asked for, not until it is granted.
        if (!arguments.permissionsAsked.contains(notice.name)) {
            unasked.push_back(std::move(notice));
        }
    }
    if (!unasked.empty()) {
        return std::unexpected(ChatFailure::permissionRequired(unasked));
    }
    // Without buttons the card offers nothing to confirm. The level is read with a limit of one
    // row because only its totals and its reason for being empty are used.
    if (report->cardNow.buttons.empty()) {
        const auto level =
            port_->level(scanID, std::nullopt,
                         CleanupLevelReading(arguments.filter, arguments.view, std::nullopt, std::nullopt, 0, 1));
        if (!level) {
            return std::unexpected(chatFinished(level.error(), *port_, host_.sizes()));
        }
        const auto notices = PermissionWork(scan.scanned, scan.filters, false).notices(false, host_);
        // Missing access takes precedence over the level's own reason, and nothingSelectable
        // stands in when the level gives none.
        const auto empty = accessMissing(*report, notices) ? CleanupEmpty::accessMissing
                                                           : level->empty.value_or(CleanupEmpty::nothingSelectable);
        return std::unexpected(ChatFailure::nothingToShow(empty, chatJSON(level->totals, host_.sizes())));
    }
    if (report->selectedOutsideFound.count > 0) {
        return std::unexpected(plain(CapabilityFailure::internalError()));
    }
    return report;
}

std::vector<CleanupOfferCandidate> ChatCleanUpHandler::otherScans(const std::vector<std::string>& excluding) const {
    if (!ledger_) {
        return {};
    }
    const auto stored = port_->storedScans();
    // Scans that were let go leave the ledger first, so the offers below are drawn from what
    // remains.
    ledger_->forgetLetGo([this](const std::string& scanID) { return port_->wasLetGo(scanID); });
    return ledger_->offers(now_(), stored, excluding);
}

CapabilityResult ChatCleanUpHandler::handle(const CapabilityInvocation&, const CapabilityArguments& arguments,
                                            const Progress& progress) const {
    const auto scanID = arguments.string(Catalog::parameterScanID);
    if (!scanID) {
        return failed(ChatFailure::badArgument("scan_id", std::nullopt, "required"));
    }
    const auto read = ChatCleanUpHandler::arguments(arguments);
    if (!read) {
        return failed(read.error());
    }
    // Both a profile without a card port and an empty pointer end here, since a clean cannot go
    // ahead without a confirmation.
    const auto* card = host_.confirmation().cardPort();
    if (card == nullptr || !*card) {
        return internalError();
    }
    // The claim has to be a named local that lives until run returns; a temporary would free the
    // key at once. It is taken before the card is shown, so a second call for the same scan gets
    // busy while the first is still waiting for an answer.
    const auto claim = running_->claim(runningKey(*scanID));
    if (!claim) {
        return failed(plain(CapabilityFailure::busy()));
    }
    // The reference serves direct calls during run, while the shared pointer goes to the progress
    // relay, which may still deliver after run has returned.
    return run(*scanID, *read, **card, *card, progress);
}

CapabilityResult ChatCleanUpHandler::run(const std::string& scanID, const Arguments& arguments,
                                         CleanupConfirmationPort& card,
                                         const std::shared_ptr<CleanupConfirmationPort>& cardOwner,
                                         const Progress& progress) const {
    const auto& sizes = host_.sizes();
    const auto prepared = prepare(scanID, arguments);
    if (!prepared) {
        return failed(prepared.error());
    }

    const auto answer = card.showCard(scanID, arguments.filter, arguments.view, arguments.guidedStep);
    // Null unless the answer carries a confirmed version; it is tested after the other answers are
    // handled.
    const auto* version = answer.confirmedVersion();
    if (std::holds_alternative<CleanupConfirmation::Declined>(answer.value())) {
        if (ledger_) {
            ledger_->declined(scanID);
        }
        // Both the ID as given and the report's own ID are excluded, because they may be spelt
        // differently and this scan must not be offered as another one.
        auto output = chatCleanOutput(CleanupCleanStatus::cancelled, scanID, std::nullopt, {}, std::nullopt,
                                      std::nullopt, otherScans({scanID, prepared->scan.scanID}), sizes);
        return output ? CapabilityResult::success(CapabilityPayload(std::move(*output))) : internalError();
    }
    if (std::holds_alternative<CleanupConfirmation::Replaced>(answer.value())) {
        // A replaced card is not recorded as declined, and no other scans are offered.
        auto output = chatCleanOutput(CleanupCleanStatus::replaced, scanID, std::nullopt, {}, std::nullopt,
                                      std::nullopt, std::nullopt, sizes);
        return output ? CapabilityResult::success(CapabilityPayload(std::move(*output))) : internalError();
    }
    if (std::holds_alternative<CleanupConfirmation::Unavailable>(answer.value())) {
        // Preparing again finds the reason. If a check now fails, its failure is returned; if all
        // pass, the caller gets a changed selection with the current version.
        const auto again = prepare(scanID, arguments);
        return failed(again ? ChatFailure::selectionChanged(again->selectionVersion) : again.error());
    }
    if (version == nullptr) {
        return internalError();
    }

    // The refusals a confirmed selection can still meet, in order.
    const auto refusal = [](const CleanupScanReport& report) -> std::optional<CapabilityFailure> {
        // A report with both problems is refused for the copy groups. The same check is used again
        // when the clean itself reports a changed selection.
        if (!report.copyGroupsAllTicked.empty()) {
            return ChatFailure::lastCopyOfGroup(report.copyGroupsAllTicked);
        }
        if (!report.similarSetsAllTicked.empty()) {
            return ChatFailure::emptiesSet(report.similarSetsAllTicked);
        }
        return std::nullopt;
    };
    // Read anew because the selection may have changed while the card was open. No filter and the
    // `all` view are used, so the checks are not narrowed to what the card was asked to show.
    const auto confirmed = port_->scanReport(scanID, std::nullopt, CleanupTreeView::all);
    if (!confirmed) {
        card.applyFinished(scanID, std::nullopt);
        return failed(chatFinished(confirmed.error(), *port_, sizes));
    }
    if (auto refused = refusal(*confirmed)) {
        card.applyFinished(scanID, std::nullopt);
        return failed(std::move(*refused));
    }
    if (confirmed->selectedOutsideFound.count >= 1) {
        card.applyFinished(scanID, std::nullopt);
        return internalError();
    }

    const CardProgress onCard(cardOwner, scanID);
    // The version ties the clean to the selection that was confirmed. The callback captures locals
    // by reference, so it is valid only while this call runs.
    const auto clean = port_->clean(scanID, *version, true, [&progress, &onCard](const CapabilityProgress& value) {
        if (progress) {
            progress(value);
        }
        onCard.report(value.fraction());
    });
    if (clean) {
        return cleaned(*clean, *confirmed, card);
    }

    card.applyFinished(scanID, std::nullopt);
    const auto& base = clean.error().base();
    if (base == CapabilityFailure::selectionChanged() || base == CapabilityFailure::nothingSelected()) {
        // A fresh report explains the refusal: a copy group or similar set that is now fully
        // ticked comes first, otherwise the new selection version is returned.
        const auto fresh = port_->scanReport(scanID, std::nullopt, CleanupTreeView::all);
        if (!fresh) {
            return failed(chatFinished(fresh.error(), *port_, sizes));
        }
        return failed(refusal(*fresh).value_or(ChatFailure::selectionChanged(fresh->selectionVersion)));
    }
    if (base == CapabilityFailure::scanExpired()) {
        // The earlier of the two times keeps the reported expiry out of the future. With a limit
        // of 12:00, a refusal at 11:58 reports 11:58 and one at 12:05 reports 12:00.
        return failed(ChatFailure::scanExpired(std::min(now_(), confirmed->cleanableUntil)));
    }
    return failed(chatFinished(clean.error(), *port_, sizes));
}

// Finishes a successful clean. The card is informed first, then the ledger, and the ledger entry
// has to precede otherScans so that the offers take this clean into account.
CapabilityResult ChatCleanUpHandler::cleaned(const CleanupTreeCleanResult& result, const CleanupScanReport& confirmed,
                                             CleanupConfirmationPort& card) const {
    card.applyFinished(result.scanID, result.freed, result.failedNodeIDs, result.failureDetails, result.wasStopped,
                       result.freedRows);
    if (ledger_) {
        ledger_->cleaned(result.scanID, now_());
    }
    // Titles are changed on a copy; `result` keeps the engine's titles, which removalKinds needs
    // below.
    auto outcomes = result.outcomes;
    for (auto& outcome : outcomes) {
        outcome.title = port_->moduleTitle(outcome.title);
    }
    const auto retitled = result.replacingOutcomes(std::move(outcomes));
    // If the scan can no longer be read, the output goes without an after state and the clean
    // still counts as a success.
    auto after = port_->scanReport(retitled.scanID, std::nullopt, CleanupTreeView::all);
    const auto offers = otherScans({confirmed.scan.scanID, retitled.scanID});
    const auto& scan = confirmed.scan;
    const auto notices = PermissionWork(scan.scanned, scan.filters, true).notices(true, host_);
    // Removal kinds match outcomes to the report's categories by title, so they read the engine's own titles.
    auto output =
        chatCleanOutput(cleanStatus(retitled), retitled.scanID, retitled, removalKinds(confirmed, result),
                        after ? std::optional(std::move(*after)) : std::nullopt, notices, offers, host_.sizes());
    // The card and the ledger have already been informed by now, so this failure concerns building
    // the output, not the clean.
    if (!output) {
        return internalError();
    }
    return CapabilityResult::success(CapabilityPayload(std::move(*output)));
}

} // namespace CapabilityFront
