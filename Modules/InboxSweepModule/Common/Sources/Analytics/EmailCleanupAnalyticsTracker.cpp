/*
 * Turns user actions and domain events of the mail cleanup into analytics events. The tracking
 * methods gather labels and entries and end in `send`, which adds the screen name and passes the
 * event to the host's service. State is carried between calls: the open category and its tile
 * name, the categories reviewed since the last scan start, the scan flags, and the removal type
 * and mail count armed for a cleanup. A scan or cleanup start must come before its end, because
 * the start sets the timer going and, for scans, clears the flags that `trackDomainEvent` uses to
 * keep a stopped scan from being reported twice.
 */
#include <InboxSweepModule/Common/Sources/Analytics/EmailCleanupAnalyticsTracker.hpp>

#include <Platform/Analytics/AnalyticsType.hpp>
#include <Platform/Analytics/CustomDimension.hpp>
#include <Platform/Analytics/CustomMetric.hpp>
#include <Platform/Analytics/ScreenName.hpp>
#include <Platform/ModuleKit/Texts/SizeFormatters.hpp>

#include <string>
#include <unordered_map>

namespace InboxSweepModule {
namespace {

using InboxSweepModuleDomain::CleanupAction;
using InboxSweepModuleDomain::EmailCleanupDomainEvent;
using InboxSweepModuleDomain::MailCategory;
using Platform::Analytics::CustomDimension;
using Platform::Analytics::CustomMetric;
using Platform::Analytics::GmailCleaningEntryPoint;
using Platform::Analytics::MailConnectEntryPoint;

std::string formattedSize(std::int64_t bytes) {
    return Platform::ModuleKit::AnalyticsSizeFormatter::string(bytes, true);
}

/// The raw texts of the result categories' identifiers, to their tile names; made once.
const std::unordered_map<std::string, std::string>& tileNamesByIdentifier() {
    // The values repeat the texts of `tileName`, so a tile named through an identifier and one
    // named through its category agree in reports. Change both together.
    static const std::unordered_map<std::string, std::string> names{
        {"Email Newsletters & Promotions", "Newsletter&Promotion"},
        {"Email Spam", "Spam"},
        {"Email Drafts", "Drafts"},
        {"Email Senders", "Senders"},
        {"Email Subscriptions", "Subscriptions"},
        {"Email Smart Cleanup", "Smart Cleanup"},
    };
    return names;
}

} // namespace

// Without a default branch, a compiler with switch warnings on points here when an entry point is
// added. A value outside the enum gives an empty text.
std::string_view entryText(GmailCleaningEntryPoint entry) {
    switch (entry) {
    case GmailCleaningEntryPoint::toolBench:
        return "tool_bench";
    case GmailCleaningEntryPoint::cleanupCategory:
        return "cleanup_cat";
    case GmailCleaningEntryPoint::driveTidyTile:
        return "drive_tidy_tile";
    case GmailCleaningEntryPoint::menuApp:
        return "menu_app";
    }
    return {};
}

std::string_view entryText(MailConnectEntryPoint entry) {
    switch (entry) {
    case MailConnectEntryPoint::toolBench:
        return "tool_bench";
    case MailConnectEntryPoint::announcement:
        return "announcement";
    case MailConnectEntryPoint::notificationCentre:
        return "notification centre";
    case MailConnectEntryPoint::onboarding:
        return "onboarding";
    }
    return {};
}

std::string_view tileName(MailCategory category) {
    switch (category) {
    case MailCategory::smartCleanup:
        return "Smart Cleanup";
    case MailCategory::newslettersAndPromotions:
        return "Newsletter&Promotion";
    case MailCategory::manageSubscriptions:
        return "Subscriptions";
    case MailCategory::spam:
        return "Spam";
    case MailCategory::drafts:
        return "Drafts";
    case MailCategory::senders:
        return "Senders";
    }
    return {};
}

// No action reads as a plain removal, which is what a cleanup started without an armed removal
// type reports.
std::string_view removalTypeText(std::optional<CleanupAction> action) {
    if (!action) {
        return "Remove";
    }
    switch (*action) {
    case CleanupAction::remove:
        return "Remove";
    case CleanupAction::justUnsubscribe:
        return "Just Unsubscribe";
    case CleanupAction::justArchive:
        return "Just Archive";
    case CleanupAction::unsubscribeAndRemove:
        return "Unsubscribe and Remove";
    case CleanupAction::unsubscribeAndArchive:
        return "Unsubscribe and Archive";
    }
    return "Remove";
}

// Both timers get the same clock, which is why it is copied and not moved: a move into the first
// could leave the second with an empty one.
EmailCleanupAnalyticsTracker::EmailCleanupAnalyticsTracker(Host host,
                                                           std::function<std::int64_t()> connectedAccountsCount,
                                                           std::function<GmailCleaningEntryPoint()> entryPoint,
                                                           std::function<MailConnectEntryPoint()> connectEntryPoint,
                                                           Clock clock)
    : analytics_(std::move(host)), connectedAccountsCount_(std::move(connectedAccountsCount)),
      entryPoint_(std::move(entryPoint)), connectEntryPoint_(std::move(connectEntryPoint)),
      scanTimeTracker_("Gmail cleaning scan", clock), cleanupTimeTracker_("Gmail cleaning cleanup", clock) {}

// The one way out for events. `Event` is filled by position (action, label, label2, value,
// entries, category), and the three in the middle take the same argument types, so swapping them
// still compiles. The screen name is put first, hence the extra slot reserved, and an event
// without a category takes `category_`. If the host has no analytics service at that moment, the
// event is dropped, not queued.
void EmailCleanupAnalyticsTracker::send(Event event) const {
    Entries info;
    info.reserve(event.entries.size() + 1);
    info.push_back(Platform::Analytics::ScreenName{"cd", screenName_});
    info.insert(info.end(), std::make_move_iterator(event.entries.begin()),
                std::make_move_iterator(event.entries.end()));
    const auto built = Platform::Analytics::AnalyticsEvent::buildEvent(
        std::string(event.category.value_or(category_)), std::string(event.action), std::nullopt,
        std::move(event.label), std::move(event.label2), std::move(event.value), std::move(info), {}, {});
    if (const auto service = analytics_.provider->analytics()) {
        service->send(built);
    }
}

// Either dimension is left out when the host has no value for it, so readers of the entries cannot
// rely on their position or number.
void EmailCleanupAnalyticsTracker::addHostEntries(Entries& entries) const {
    if (auto fda = analytics_.fdaStatus->fdaStatusDimension()) {
        entries.push_back(*fda);
    }
    if (auto root = analytics_.rootAccess->rootAccessDimension()) {
        entries.push_back(*root);
    }
}

void EmailCleanupAnalyticsTracker::addCommonEntries(Entries& entries, bool withFavorite) const {
    entries.push_back(CustomDimension::toolID(toolID_));
    // The favourite flag needs a toolbox context; without one it is omitted, not sent as false.
    if (withFavorite && toolboxContext_) {
        entries.push_back(CustomDimension::isFavorite(toolboxContext_->isFavorite));
    }
}

void EmailCleanupAnalyticsTracker::addUserStatusEntries(Entries& entries) const {
    if (auto status = analytics_.userStatus->userStatusDimension()) {
        entries.push_back(*status);
    }
    // Of the host's custom dimensions only the first with this key is taken, so at most one is
    // added and the others are not sent.
    for (const auto& dimension : analytics_.userStatus->customDimensions()) {
        if (dimension.key == "cd35") {
            entries.push_back(dimension);
            break;
        }
    }
}

std::string EmailCleanupAnalyticsTracker::openCategoryName() const {
    return openCategoryTileName_.value_or(screenName_);
}

// `value_or` evaluates its argument in any case, so `connectEntryPoint_` is called even when the
// flow has its own entry, and it must hold a callable.
std::string EmailCleanupAnalyticsTracker::connectEntryText() const {
    return std::string(entryText(connectEntryInFlow_.value_or(connectEntryPoint_())));
}

// The category is held weakly: once it is gone there is no selection text, though its tile name
// stays in `openCategoryTileName_`. A partial selection reads "Manual", a full one "All", and both
// an empty category and one with nothing selected read "None".
std::optional<std::string> EmailCleanupAnalyticsTracker::openCategorySelectionText() const {
    const auto category = openCategory_.lock();
    if (!category) {
        return std::nullopt;
    }
    switch (category->reportedSelectionState()) {
    case Platform::TreeNodes::SelectionState::mixed:
        return "Manual";
    case Platform::TreeNodes::SelectionState::selected:
        return "All";
    case Platform::TreeNodes::SelectionState::deselected:
    case Platform::TreeNodes::SelectionState::empty:
        return "None";
    }
    return std::nullopt;
}

// Clears what the previous scan left behind: without this a scan after a stopped one would have
// its completion ignored, and categories opened before would still count as "returned".
void EmailCleanupAnalyticsTracker::trackScanStart() {
    isScanInterrupted_ = false;
    hasReportedScanEnd_ = false;
    reviewedCategories_.clear();
    scanTimeTracker_.startTracking();
    Entries entries;
    addHostEntries(entries);
    entries.push_back(CustomDimension::category(screenName_));
    addCommonEntries(entries, true);
    entries.push_back(CustomDimension::emailConnected(emailConnected()));
    entries.push_back(CustomMetric::size(formattedSize(0)));
    entries.push_back(CustomMetric::time(0));
    send({"Start Scan", "Gmail", hasScanned_ ? "Restarted" : "Initial", std::nullopt, std::move(entries), {}});
    // Set after sending, so the first scan of this tracker is "Initial" and later ones are
    // "Restarted".
    hasScanned_ = true;
}

// Marks the end as reported before anything else, so a later stop does not report it again. The
// found size is 0 when no provider is set, and it goes out twice, as the event's value and as a
// metric. The time entry is left out when the timer returns none.
void EmailCleanupAnalyticsTracker::trackScanEnd(std::string_view result, bool hasFailedOperations) {
    hasReportedScanEnd_ = true;
    const auto size = formattedSize(foundSizeProvider_ ? foundSizeProvider_() : 0);
    Entries entries;
    addHostEntries(entries);
    entries.push_back(CustomDimension::category(screenName_));
    addCommonEntries(entries, true);
    entries.push_back(CustomDimension::hasInterrupted(isScanInterrupted_));
    entries.push_back(CustomDimension::hasFailedOperations(hasFailedOperations));
    entries.push_back(CustomDimension::insightShown(insightShown()));
    entries.push_back(CustomMetric::size(size));
    if (auto time = scanTimeTracker_.stopTracking()) {
        entries.push_back(*time);
    }
    entries.push_back(CustomMetric::foundOrCleanedItemsCount(foundCount()));
    send({"Complete Scan", "Gmail", std::string(result), size, std::move(entries), {}});
    scanTimeTracker_.reset();
}

// Reports a visit to the results as a whole, so there is no tile label, unlike
// `trackCategoryOpened`, which uses the same action for a single category.
void EmailCleanupAnalyticsTracker::trackReview(std::string_view visit) {
    send({"Review Details",
          std::nullopt,
          std::string(visit),
          std::nullopt,
          {CustomDimension::insightShown(insightShown()), CustomMetric::foundOrCleanedItemsCount(foundCount())},
          {}});
}

void EmailCleanupAnalyticsTracker::trackReviewRemainingItems() {
    trackReview("returned");
}

void EmailCleanupAnalyticsTracker::trackCategoryOpened(
    const std::shared_ptr<EmailCleanupOpenCategoryReporting>& category) {
    openCategory_ = category;
    const auto mailCategory = category->reportedMailCategory();
    const std::string tile(tileName(mailCategory));
    openCategoryTileName_ = tile;
    // `insert` reports false for a category already in the set. Opening spam, drafts and spam
    // again gives "first", "first", "returned"; after the next scan start spam is "first" again.
    const bool returned = !reviewedCategories_.insert(mailCategory).second;
    send({"Review Details",
          tile,
          returned ? "returned" : "first",
          formattedSize(category->reportedSize()),
          {CustomDimension::insightShown(insightShown()),
           CustomMetric::foundOrCleanedItemsCount(category->reportedMailCount())},
          {}});
}

// Describes an action on a group inside the open category. The selection text is read at the time
// of the call, so it shows the category's state at that moment.
void EmailCleanupAnalyticsTracker::trackGroupAction(std::string_view action, std::optional<std::string> value,
                                                    std::int64_t count) {
    send({action,
          openCategoryTileName_,
          openCategorySelectionText(),
          std::move(value),
          {CustomDimension::category(openCategoryName()), CustomMetric::foundOrCleanedItemsCount(count)},
          {}});
}

// The first argument is not reported; the size goes out as the caller formatted it.
void EmailCleanupAnalyticsTracker::trackGroupCellSelected(const std::string&, const std::string& size) {
    trackGroupAction("Select Group", size, 0);
}

void EmailCleanupAnalyticsTracker::trackDropdownClicked(std::int64_t count) {
    send({"Click Dropdown", std::nullopt, std::nullopt, std::to_string(count), {}, {}});
}

// Without a category the event has no label at all, which differs from an empty one.
void EmailCleanupAnalyticsTracker::track(std::string_view action, std::optional<MailCategory> category) {
    std::optional<std::string> label;
    if (category) {
        label = std::string(tileName(*category));
    }
    send({action, std::move(label), std::nullopt, std::nullopt, {}, {}});
}

void EmailCleanupAnalyticsTracker::trackSortBySelected(const std::string& order, const std::string& key) {
    // Only the exact text "descending" gives "Desc"; any other order counts as ascending. For
    // example, key "Size" with "descending" is sent as "Size Desc".
    send({"Sort by", key + " " + (order == "descending" ? "Desc" : "Asc"), std::nullopt, std::nullopt, {}, {}});
}

// Sends nothing itself: it keeps the value for `trackCleanupStart`, which reports it as the size
// to be cleaned. An identifier missing from the table leaves the tile name as it was, so the name
// of the category opened last stays in use.
void EmailCleanupAnalyticsTracker::trackSelectionValue(const std::string&, const std::optional<std::string>& category,
                                                       const std::string& value) {
    openCategorySelectionValue_ = value;
    if (category) {
        if (const auto found = tileNamesByIdentifier().find(*category); found != tileNamesByIdentifier().end()) {
            openCategoryTileName_ = found->second;
        }
    }
}

// Reports what was armed and selected beforehand. With nothing armed the removal type is "Remove"
// and the count 0. A missing selection value becomes "0" in the size metric, but leaves the
// event's own value unset.
void EmailCleanupAnalyticsTracker::trackCleanupStart() {
    cleanupTimeTracker_.startTracking();
    Entries entries;
    addHostEntries(entries);
    entries.push_back(CustomDimension::category(openCategoryName()));
    entries.push_back(CustomDimension::toolID(toolID_));
    entries.push_back(CustomDimension::removalType(std::string(removalTypeText(armedRemovalType_))));
    entries.push_back(CustomDimension::insightShown(insightShown()));
    entries.push_back(CustomMetric::size(openCategorySelectionValue_.value_or("0")));
    entries.push_back(CustomMetric::time(0));
    entries.push_back(CustomMetric::foundOrCleanedItemsCount(armedMailCount_.value_or(0)));
    send({"Start Cleanup", openCategoryTileName_, std::nullopt, openCategorySelectionValue_, std::move(entries), {}});
}

// A missing outcome means the cleanup failed: size and count are 0, and the removal type is the
// one armed at the start. With an outcome the action really carried out replaces the armed one.
void EmailCleanupAnalyticsTracker::trackCleanupEnd(const std::optional<InboxSweepModuleDomain::CleanupOutcome>& outcome,
                                                   bool hasFailedOperations) {
    if (outcome) {
        armedRemovalType_ = outcome->action();
    }
    const auto size = formattedSize(outcome ? outcome->bytesFreed() : 0);
    Entries entries;
    addHostEntries(entries);
    entries.push_back(CustomDimension::category(openCategoryName()));
    entries.push_back(CustomDimension::toolID(toolID_));
    // A partial outcome is marked as interrupted here yet still labelled "Completed" below, so the
    // label alone does not show that everything was cleaned.
    entries.push_back(CustomDimension::hasInterrupted(outcome && outcome->isPartial()));
    entries.push_back(CustomDimension::hasFailedOperations(hasFailedOperations));
    entries.push_back(CustomDimension::removalType(std::string(removalTypeText(armedRemovalType_))));
    entries.push_back(CustomMetric::size(size));
    if (auto time = cleanupTimeTracker_.stopTracking()) {
        entries.push_back(*time);
    }
    entries.push_back(CustomMetric::foundOrCleanedItemsCount(outcome ? outcome->mailsCleaned() : 0));
    send({"Complete Cleanup", openCategoryTileName_, outcome ? "Completed" : "Failed", size, std::move(entries), {}});
    cleanupTimeTracker_.reset();
    // Cleared only after sending, since the event reads the type; otherwise the next cleanup could
    // report this one's type and count.
    armedRemovalType_.reset();
    armedMailCount_.reset();
}

void EmailCleanupAnalyticsTracker::trackCancelClicked() {
    send({"Click Cancel", openCategoryTileName_, std::nullopt, std::nullopt, {}, {}});
}

void EmailCleanupAnalyticsTracker::trackDone() {
    send({"Click Done", std::nullopt, std::nullopt, std::nullopt, {}, {}});
}

void EmailCleanupAnalyticsTracker::trackMoreClicked() {
    send({"Click More", std::nullopt, std::nullopt, std::nullopt, {}, {}});
}

void EmailCleanupAnalyticsTracker::trackManageEmails() {
    // Read once so that the value and the flag agree: 2 accounts give "2" and true, none gives "0"
    // and false.
    const auto count = connectedAccountsCount_();
    send({"Manage Emails",
          std::nullopt,
          std::nullopt,
          std::to_string(count),
          {CustomDimension::emailConnected(count > 0)},
          {}});
}

void EmailCleanupAnalyticsTracker::trackConnectEmail() {
    const auto count = connectedAccountsCount_();
    send({"Connect Email",
          std::nullopt,
          std::nullopt,
          std::to_string(count),
          {CustomDimension::emailConnected(count > 0)},
          {}});
}

void EmailCleanupAnalyticsTracker::trackStartConnect(ConnectProvider provider) {
    const auto count = connectedAccountsCount_();
    send({"Start Connect",
          std::string(label(provider)),
          std::nullopt,
          std::to_string(count),
          {CustomDimension::emailConnected(count > 0), CustomDimension::connectEntry(connectEntryText())},
          {}});
}

void EmailCleanupAnalyticsTracker::trackContinueClicked(ConnectProvider provider) {
    send({"Click Continue", std::string(label(provider)), std::nullopt, std::nullopt, {}, {}});
}

// The count is read at the time of the call. `ConnectOrchestrator` calls this after registering
// the account, so a count taken from the registry already includes a first account and the flag is
// then true.
void EmailCleanupAnalyticsTracker::trackCompleteConnect(ConnectProvider provider, bool succeeded) {
    const auto count = connectedAccountsCount_();
    send({"Complete Connect",
          std::string(label(provider)),
          succeeded ? "Completed" : "Failed",
          std::to_string(count),
          {CustomDimension::hasInterrupted(false), CustomDimension::hasFailedOperations(!succeeded),
           CustomDimension::emailConnected(count > 0), CustomDimension::connectEntry(connectEntryText())},
          {}});
}

void EmailCleanupAnalyticsTracker::trackNotifyClicked(ConnectProvider provider) {
    send({"Click Notify",
          std::string(label(provider)),
          std::nullopt,
          std::nullopt,
          {CustomDimension::emailConnected(emailConnected())},
          {}});
}

// The only event here that replaces the default category. A step without a page is sent without a
// value.
void EmailCleanupAnalyticsTracker::trackOnboarding(OnboardingStep step, std::optional<std::int64_t> page) {
    Entries entries;
    addUserStatusEntries(entries);
    entries.push_back(CustomDimension::gmailEntry(std::string(entryText(entryPoint_()))));
    std::optional<std::string> value;
    if (page) {
        value = std::to_string(*page);
    }
    send({action(step), "Gmail Cleanup", std::nullopt, std::move(value), std::move(entries), "Onboarding"});
}

// Unlike `trackOnboarding`, this keeps the default category, needs a page, and adds the tool
// entries and the connect entry.
void EmailCleanupAnalyticsTracker::trackOnboardingConnect(std::int64_t page) {
    Entries entries;
    addUserStatusEntries(entries);
    addCommonEntries(entries, true);
    entries.push_back(CustomDimension::gmailEntry(std::string(entryText(entryPoint_()))));
    entries.push_back(CustomDimension::connectEntry(connectEntryText()));
    send({"Connect Email", std::nullopt, std::nullopt, std::to_string(page), std::move(entries), {}});
}

// Maps domain events to scan and cleanup ends; the kinds not named here are ignored.
void EmailCleanupAnalyticsTracker::trackDomainEvent(const EmailCleanupDomainEvent& event) {
    switch (event.kind()) {
    case EmailCleanupDomainEvent::Case::scanCompleted:
        // A completion that arrives after a stop is ignored until `trackScanStart` clears the
        // flag.
        if (!isScanInterrupted_) {
            trackScanEnd("Completed", false);
        }
        return;
    case EmailCleanupDomainEvent::Case::scanStopped:
        // Set before `trackScanEnd`, which reads it for the interrupted entry. Stop then
        // completion gives one "Failed" event marked as interrupted; completion then stop gives
        // one "Completed" event.
        isScanInterrupted_ = true;
        if (!hasReportedScanEnd_) {
            trackScanEnd("Failed", false);
        }
        return;
    case EmailCleanupDomainEvent::Case::cleanupExecuted:
        // Any failed unsubscribe marks the cleanup as having failed operations, while an existing
        // outcome keeps the label "Completed".
        trackCleanupEnd(event.outcome(), event.outcome() && !event.outcome()->unsubscribeFailures().empty());
        return;
    case EmailCleanupDomainEvent::Case::cleanupStalled:
        // A stalled cleanup has no outcome to report, so it ends as "Failed" with failed
        // operations.
        trackCleanupEnd(std::nullopt, true);
        return;
    default:
        return;
    }
}

} // namespace InboxSweepModule
