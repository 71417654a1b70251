/*
 * Pins down the exact analytics events the tracker sends for scans, reviews, cleanups and account
 * connection. Each test drives a tracker from a fixture, and a recording provider keeps the
 * events, which are reduced to comparable `Sent` values. The tracker remembers things between
 * calls, such as whether a scan has run, which category is open and what is armed, so the order of
 * calls within a test matters. Host answers and the clock are under the test's control and may
 * change between two calls.
 */
#include <InboxSweepModule/Common/Sources/Analytics/EmailCleanupAnalyticsTracker.hpp>

#include <Platform/Analytics/CustomDimension.hpp>
#include <Platform/Analytics/CustomMetric.hpp>
#include <Platform/Analytics/ScreenName.hpp>
#include <Platform/Analytics/Testing/StubAnalyticsProvider.hpp>
#include <Platform/Concurrency/ManualClock.hpp>
#include <Platform/Publishers/PassthroughSubject.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace InboxSweepModule;
using namespace InboxSweepModuleDomain;
using Platform::Analytics::AnalyticsEvent;
using Platform::Analytics::CustomDimension;
using Platform::Analytics::CustomMetric;
using Platform::Analytics::GmailCleaningEntryPoint;
using Platform::Analytics::KeyValueType;
using Platform::Analytics::MailConnectEntryPoint;
using Platform::Analytics::ScreenName;
using Platform::Concurrency::Duration;
using Platform::TreeNodes::SelectionState;
using Entries = std::vector<KeyValueType>;
using Opt = std::optional<std::string>;

/// An event as the tests compare it: category, action, labels, value and the ordered entries.
struct Sent {
    std::string category;
    std::string action;
    Opt label;
    Opt label2;
    Opt value;
    Entries entries;

    friend bool operator==(const Sent&, const Sent&) = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// `Sent`. Without it a failed comparison would print raw bytes.
void PrintTo(const Sent& sent, std::ostream* out) {
    *out << sent.category << " / " << sent.action << " / " << sent.label.value_or("-") << " / "
         << sent.label2.value_or("-") << " / " << sent.value.value_or("-") << " [";
    for (const auto& entry : sent.entries) {
        *out << " " << entry.key << "=" << entry.value;
    }
    *out << " ]";
}

// The first entry in every full expectation below, ahead of any host entries.
const KeyValueType screen = ScreenName{"cd", "Email Cleanup"};
const KeyValueType toolID = CustomDimension::toolID("Email Cleanup");

// Stands for the category on screen. Size and count are fixed at construction, while `state` is
// public so that a test can change the selection while the category is open.
class FakeCategory final : public EmailCleanupOpenCategoryReporting {
public:
    FakeCategory(MailCategory category, std::int64_t size, std::int64_t count)
        : category_(category), size_(size), count_(count) {}
    MailCategory reportedMailCategory() const override { return category_; }
    std::int64_t reportedSize() const override { return size_; }
    std::int64_t reportedMailCount() const override { return count_; }
    SelectionState reportedSelectionState() const override { return state; }
    SelectionState state = SelectionState::mixed;

private:
    MailCategory category_;
    std::int64_t size_;
    std::int64_t count_;
};

// The tracker gets closures over `accounts`, `entry` and `connectEntry`, not their values, so a
// test may change these at any time. They and the provider and clock are declared before the
// tracker that uses them. The closures hold `this`, so the fixture must stay where it was created.
struct Fixture {
    std::shared_ptr<Platform::Analytics::Testing::StubAnalyticsProvider> host =
        std::make_shared<Platform::Analytics::Testing::StubAnalyticsProvider>();
    std::shared_ptr<Platform::Concurrency::ManualClock> clock = std::make_shared<Platform::Concurrency::ManualClock>();
    std::int64_t accounts = 1;
    GmailCleaningEntryPoint entry = GmailCleaningEntryPoint::driveTidyTile;
    MailConnectEntryPoint connectEntry = MailConnectEntryPoint::announcement;
    EmailCleanupAnalyticsTracker tracker{host, [this] { return accounts; }, [this] { return entry; },
                                         [this] { return connectEntry; }, clock};

    std::vector<Sent> sent() const {
        std::vector<Sent> result;
        for (const auto& event : host->recorder->events()) {
            result.push_back({event.category, event.action, event.label, event.label2, event.value, event.info});
        }
        return result;
    }
    Sent last() const {
        const auto all = sent();
        // Without events this gives an empty `Sent`, so the comparison fails with a readable
        // message and nothing reads past an empty list.
        return all.empty() ? Sent{} : all.back();
    }
    std::size_t count() const { return host->recorder->events().size(); }
};

// The numbers come back in the expected events: 40 is the item count, and 12'345'678 bytes become
// "12.35", in units of a million bytes rounded to two decimals. `partial` shows up as the
// interrupted flag, and a non-empty `failures` as failed operations.
CleanupOutcome outcome(bool partial, SenderResults failures = {}) {
    return CleanupOutcome(CleanupAction::unsubscribeAndArchive, MailCategory::newslettersAndPromotions, 40, 0, 3,
                          12'345'678, partial, std::move(failures));
}

TEST(AnalyticsTracker, FirstScanOfAFlowIsInitialThenRestarted) {
    Fixture f;
    f.tracker.trackScanStart();
    // With no size provider set, the size is "0", and the clock has not moved, so the time is 0.
    // The connected flag is true because the fixture reports one account.
    EXPECT_EQ(f.last(),
              (Sent{"Tool Bench",
                    "Start Scan",
                    "Gmail",
                    "Initial",
                    std::nullopt,
                    {screen, CustomDimension::category("Email Cleanup"), toolID, CustomDimension::emailConnected(true),
                     CustomMetric::size("0"), CustomMetric::time(0)}}));
    f.tracker.trackScanStart();
    EXPECT_EQ(f.last().label2, "Restarted");
    // Clears the tracker's memory of earlier scans, which makes the next start count as "Initial"
    // again.
    f.tracker.setHasScanned(false);
    f.tracker.trackScanStart();
    EXPECT_EQ(f.last().label2, "Initial");
}

TEST(AnalyticsTracker, CompletedScanIsReportedOnceAndALaterStopAddsNothing) {
    Fixture f;
    // The found size, count and insight flag are asked for through closures. Here 2'500'000 bytes
    // become "2.5", used both as the event's value and as its size entry.
    f.tracker.setFoundSizeProvider([] { return 2'500'000; });
    f.tracker.setFoundCountProvider([] { return 321; });
    f.tracker.setInsightProvider([] { return true; });
    f.tracker.trackScanStart();
    // The clock moves between start and completion, so the expected time is 75 seconds.
    f.clock->advance(Duration::seconds(std::int64_t{75}));
    f.tracker.trackDomainEvent(EmailCleanupDomainEvent::scanCompleted(EmailAccount("a@b.c", {}), 321));
    EXPECT_EQ(f.last(),
              (Sent{"Tool Bench",
                    "Complete Scan",
                    "Gmail",
                    "Completed",
                    "2.5",
                    {screen, CustomDimension::category("Email Cleanup"), toolID, CustomDimension::hasInterrupted(false),
                     CustomDimension::hasFailedOperations(false), CustomDimension::insightShown(true),
                     CustomMetric::size("2.5"), CustomMetric::time(75), CustomMetric::foundOrCleanedItemsCount(321)}}));
    f.tracker.trackDomainEvent(EmailCleanupDomainEvent::scanStopped(EmailAccount("a@b.c", {})));
    // Two events in all, the start and the completion. The stop is not reported, yet the tracker
    // still takes note of it, as the next line checks.
    EXPECT_EQ(f.count(), 2u);
    EXPECT_TRUE(f.tracker.isScanInterrupted());
}

TEST(AnalyticsTracker, StopBeforeCompletionReportsFailedAndTheCompletionNothing) {
    Fixture f;
    f.tracker.trackScanStart();
    f.tracker.trackDomainEvent(EmailCleanupDomainEvent::scanStopped(EmailAccount("a@b.c", {})));
    const auto stopped = f.last();
    EXPECT_EQ(stopped.action, "Complete Scan");
    EXPECT_EQ(stopped.label2, "Failed");
    // Index 3 is the interrupted flag, after the screen, the category and the tool id. These fixed
    // positions hold only while no host or favourite entries are set, as those would shift the
    // list.
    EXPECT_EQ(stopped.entries[3], KeyValueType(CustomDimension::hasInterrupted(true)));
    // A scan's end is reported once, by whichever of stop and completion comes first. This late
    // completion therefore leaves the count at two.
    f.tracker.trackDomainEvent(EmailCleanupDomainEvent::scanCompleted(EmailAccount("a@b.c", {}), 0));
    EXPECT_EQ(f.count(), 2u);
    // The timer was reset with the report: a later end carries no time.
    f.tracker.trackScanEnd("Failed", true);
    for (const auto& entry : f.last().entries) {
        EXPECT_NE(entry.key, "time");
    }
}

TEST(AnalyticsTracker, CategoryIsFirstThenReturnedUntilTheNextScan) {
    Fixture f;
    // The category's own numbers fill the event: 1'230'000 bytes become "1.23", and 17 becomes the
    // item count. The label is the reporting text for newslettersAndPromotions.
    const auto spam = std::make_shared<FakeCategory>(MailCategory::newslettersAndPromotions, 1'230'000, 17);
    f.tracker.trackScanStart();
    f.tracker.trackCategoryOpened(spam);
    EXPECT_EQ(f.last(),
              (Sent{"Tool Bench",
                    "Review Details",
                    "Newsletter&Promotion",
                    "first",
                    "1.23",
                    {screen, CustomDimension::insightShown(false), CustomMetric::foundOrCleanedItemsCount(17)}}));
    f.tracker.trackCategoryOpened(spam);
    EXPECT_EQ(f.last().label2, "returned");
    // A new scan forgets which categories were opened, so the same object counts as "first" once
    // more.
    f.tracker.trackScanStart();
    f.tracker.trackCategoryOpened(spam);
    EXPECT_EQ(f.last().label2, "first");
}

TEST(AnalyticsTracker, GroupActionsFollowTheOpenCategoryWhileItLives) {
    Fixture f;
    // With no category open there is no label, and the category entry falls back to "Email
    // Cleanup". The size text and the count are passed on as given.
    f.tracker.trackGroupAction("Select Group", "3.4", 12);
    EXPECT_EQ(f.last(),
              (Sent{"Tool Bench",
                    "Select Group",
                    std::nullopt,
                    std::nullopt,
                    "3.4",
                    {screen, CustomDimension::category("Email Cleanup"), CustomMetric::foundOrCleanedItemsCount(12)}}));
    auto senders = std::make_shared<FakeCategory>(MailCategory::senders, 10, 1);
    // From here on the label and the category entry come from the open category.
    f.tracker.trackCategoryOpened(senders);
    struct Case {
        SelectionState state;
        const char* text;
    } cases[] = {
        {SelectionState::mixed, "Manual"}, {SelectionState::selected, "All"}, {SelectionState::deselected, "None"}};
    for (const auto& c : cases) {
        // Changed without opening the category again: the tracker has to read the selection state
        // at the moment of each action.
        senders->state = c.state;
        f.tracker.trackGroupAction("Deselect Group", "1", 2);
        EXPECT_EQ(f.last().label, "Senders");
        EXPECT_EQ(f.last().label2, c.text);
        // Index 1 is the category entry, right after the screen.
        EXPECT_EQ(f.last().entries[1], KeyValueType(CustomDimension::category("Senders")));
    }
    // Gives up the test's only reference while the category is still the open one. The name
    // "Senders" survives in the label and in the category entry, but the event carries no
    // selection text.
    senders.reset();
    // The first argument appears nowhere in the expected event; the size text becomes the value,
    // and the item count is 0.
    f.tracker.trackGroupCellSelected("ignored", "0.5");
    EXPECT_EQ(f.last(),
              (Sent{"Tool Bench",
                    "Select Group",
                    "Senders",
                    std::nullopt,
                    "0.5",
                    {screen, CustomDimension::category("Senders"), CustomMetric::foundOrCleanedItemsCount(0)}}));
}

TEST(AnalyticsTracker, SortOrderIsDescOnlyForDescending) {
    Fixture f;
    // The match is exact and case-sensitive. "Descending" with a capital letter and the empty
    // string both end up as "Size Asc", just like "ascending".
    for (const auto& [order, label] : {std::pair{"descending", "Size Desc"}, std::pair{"ascending", "Size Asc"},
                                       std::pair{"Descending", "Size Asc"}, std::pair{"", "Size Asc"}}) {
        f.tracker.trackSortBySelected(order, "Size");
        EXPECT_EQ(f.last(), (Sent{"Tool Bench", "Sort by", label, std::nullopt, std::nullopt, {screen}})) << order;
    }
}

TEST(AnalyticsTracker, CleanupStartWithNothingArmedReportsRemoveOfNothing) {
    Fixture f;
    f.tracker.trackCleanupStart();
    // With nothing armed and no category known, the removal type falls back to "Remove" and both
    // size and count are zero. The label and the value are left out, not sent as empty texts.
    EXPECT_EQ(f.last(),
              (Sent{"Tool Bench",
                    "Start Cleanup",
                    std::nullopt,
                    std::nullopt,
                    std::nullopt,
                    {screen, CustomDimension::category("Email Cleanup"), toolID, CustomDimension::removalType("Remove"),
                     CustomDimension::insightShown(false), CustomMetric::size("0"), CustomMetric::time(0),
                     CustomMetric::foundOrCleanedItemsCount(0)}}));
}

TEST(AnalyticsTracker, CleanupEndTakesTheOutcomesActionThenDisarms) {
    Fixture f;
    // Only remembers the tile name and size for later events and sends nothing itself. "Email
    // Spam" becomes the label "Spam", and "4.2" the value of the next cleanup start.
    f.tracker.trackSelectionValue("ignored", "Email Spam", "4.2");
    EXPECT_EQ(f.count(), 0u);
    f.tracker.arm(CleanupAction::justArchive, 9);
    f.tracker.trackCleanupStart();
    EXPECT_EQ(f.last().label, "Spam");
    EXPECT_EQ(f.last().value, "4.2");
    // Index 3 is the removal type and index 7 the item count, both taken from arm() above.
    EXPECT_EQ(f.last().entries[3], KeyValueType(CustomDimension::removalType("Just Archive")));
    EXPECT_EQ(f.last().entries[7], KeyValueType(CustomMetric::foundOrCleanedItemsCount(9)));
    f.clock->advance(Duration::seconds(std::int64_t{4}));
    // The outcome wins over what was armed: the removal type becomes "Unsubscribe and Archive" in
    // place of "Just Archive", the count 40 in place of 9, and the size "12.35" in place of "4.2".
    // The tile name "Spam" is kept from the selection. The outcome is partial, so the interrupted
    // flag is true, and the time is the 4 seconds since the start.
    f.tracker.trackCleanupEnd(outcome(true), false);
    EXPECT_EQ(f.last(), (Sent{"Tool Bench",
                              "Complete Cleanup",
                              "Spam",
                              "Completed",
                              "12.35",
                              {screen, CustomDimension::category("Spam"), toolID, CustomDimension::hasInterrupted(true),
                               CustomDimension::hasFailedOperations(false),
                               CustomDimension::removalType("Unsubscribe and Archive"), CustomMetric::size("12.35"),
                               CustomMetric::time(4), CustomMetric::foundOrCleanedItemsCount(40)}}));
    // Ending a cleanup clears the armed action and count, so a later start cannot pick them up by
    // mistake.
    EXPECT_EQ(f.tracker.armedRemovalType(), std::nullopt);
    EXPECT_EQ(f.tracker.armedMailCount(), std::nullopt);
    // An unknown identifier keeps the tile name.
    f.tracker.trackSelectionValue("ignored", "Email Elsewhere", "1");
    EXPECT_EQ(f.tracker.openCategoryTileName(), "Spam");
}

TEST(AnalyticsTracker, StalledCleanupFailsWithFailedOperationsAndNoBytes) {
    Fixture f;
    // No cleanup was started in this test, so the event has no time entry. The checkpoint's spam
    // category does not reach the event either: there is no label, and the category entry is the
    // general "Email Cleanup".
    f.tracker.trackDomainEvent(EmailCleanupDomainEvent::cleanupStalled(
        EmailAccount("a@b.c", {}),
        CleanupCheckpoint("p", CleanupAction::remove, MailCategory::spam, {}, 3, EmailAccount("a@b.c", {}))));
    EXPECT_EQ(f.last(),
              (Sent{"Tool Bench",
                    "Complete Cleanup",
                    std::nullopt,
                    "Failed",
                    "0",
                    {screen, CustomDimension::category("Email Cleanup"), toolID, CustomDimension::hasInterrupted(false),
                     CustomDimension::hasFailedOperations(true), CustomDimension::removalType("Remove"),
                     CustomMetric::size("0"), CustomMetric::foundOrCleanedItemsCount(0)}}));
}

TEST(AnalyticsTracker, DomainEventsDrivenThroughASubjectEndScansAndCleanups) {
    Fixture f;
    Platform::Publishers::PassthroughSubject<EmailCleanupDomainEvent, Platform::Publishers::Never> events;
    // Held until the test ends, because the tracker gets events only while this subscription
    // lives.
    const auto subscription = events.eraseToAnyPublisher().sink(
        [&](const EmailCleanupDomainEvent& event) { f.tracker.trackDomainEvent(event); });
    const EmailAccount account("a@b.c", {});
    SenderResults failures;
    // One sender that could not be unsubscribed is enough to raise the failed-operations flag.
    failures.emplace(Sender("x@y.z", std::nullopt), UnsubscribeResult::failed("network"));
    // `reported` is empty for an event that must send nothing; `failedOperations` is looked at
    // only when something is reported.
    struct Step {
        EmailCleanupDomainEvent event;
        std::optional<std::pair<std::string, std::string>> reported; // action, second label
        bool failedOperations;
    };
    // The steps share one tracker, so their order counts. The scan completion is reported even
    // without a start, and the later stop is silent because that scan's end has already been
    // reported. The two executed cleanups differ just in their failures: both are "Completed", but
    // only the second has failed operations. A stalled one is "Failed".
    const std::vector<Step> steps = {
        {EmailCleanupDomainEvent::accountConnected("a@b.c"), std::nullopt, false},
        {EmailCleanupDomainEvent::scanCompleted(account, 5), std::pair{"Complete Scan", "Completed"}, false},
        {EmailCleanupDomainEvent::cleanupExecuted(account, outcome(false)), std::pair{"Complete Cleanup", "Completed"},
         false},
        {EmailCleanupDomainEvent::cleanupExecuted(account, outcome(false, failures)),
         std::pair{"Complete Cleanup", "Completed"}, true},
        {EmailCleanupDomainEvent::cleanupStalled(
             account, CleanupCheckpoint("p", CleanupAction::remove, MailCategory::spam, {}, 1, account)),
         std::pair{"Complete Cleanup", "Failed"}, true},
        {EmailCleanupDomainEvent::scanStopped(account), std::nullopt, false},
        {EmailCleanupDomainEvent::onboardingCompleted(), std::nullopt, false},
    };
    for (const auto& step : steps) {
        const auto before = f.count();
        events.send(step.event);
        if (!step.reported) {
            EXPECT_EQ(f.count(), before);
            continue;
        }
        // Must stop the test when the count is wrong, since last() would then show an older event.
        ASSERT_EQ(f.count(), before + 1);
        const auto last = f.last();
        EXPECT_EQ(last.action, step.reported->first);
        EXPECT_EQ(last.label2, step.reported->second);
        const KeyValueType failed = CustomDimension::hasFailedOperations(step.failedOperations);
        // Looks for the flag among all the entries, so this check does not depend on its position
        // in the scan and cleanup events.
        EXPECT_NE(std::find(last.entries.begin(), last.entries.end(), failed), last.entries.end()) << last.action;
    }
}

/// Every event operation once, with every host entry present and a favourite context, then with none.
TEST(AnalyticsTracker, EveryOperationBuildsItsWholeEvent) {
    // Pairs one tracker call with the event it must produce. Expectations are functions because
    // the same case runs with and without host entries. An empty result means the operation must
    // send nothing.
    struct Case {
        const char* name;
        std::function<void(EmailCleanupAnalyticsTracker&)> run;
        // The expectation given the host entries (fda, root) and user-status entries (status, cd35) and whether a
        // favourite context is set.
        std::function<std::optional<Sent>(const Entries& host, const Entries& user, const Entries& favorite)> expected;
    };
    // Shortens the expectations that share the category "Tool Bench". Onboarding steps use a
    // different category and build their `Sent` directly.
    const auto tb = [](std::string action, Opt label, Opt label2, Opt value, Entries entries) {
        return std::optional<Sent>(Sent{"Tool Bench", std::move(action), std::move(label), std::move(label2),
                                        std::move(value), std::move(entries)});
    };
    // Joins the lists in the order given. Empty parts vanish, so one expectation serves both
    // passes over the cases.
    const auto join = [](std::initializer_list<Entries> parts) {
        Entries all;
        for (const auto& part : parts) {
            all.insert(all.end(), part.begin(), part.end());
        }
        return all;
    };
    // These match the fixture's defaults: one account, the announcement entry and the drive tidy
    // tile. The case closures refer to them by reference, which works because they run inside this
    // test.
    const KeyValueType connected = CustomDimension::emailConnected(true);
    const KeyValueType announcement = CustomDimension::connectEntry("announcement");
    const KeyValueType gmailEntry = CustomDimension::gmailEntry("drive_tidy_tile");
    const std::vector<Case> cases = {
        {"trackScanStart", [](auto& t) { t.trackScanStart(); },
         [&](auto& host, auto&, auto& fav) {
             // Shows where the optional entries belong: host entries directly after the screen,
             // the favourite flag after the tool id.
             return tb("Start Scan", "Gmail", "Initial", std::nullopt,
                       join({{screen},
                             host,
                             {CustomDimension::category("Email Cleanup"), toolID},
                             fav,
                             {connected, CustomMetric::size("0"), CustomMetric::time(0)}}));
         }},
        {"trackScanEnd", [](auto& t) { t.trackScanEnd("Completed", true); },
         [&](auto& host, auto&, auto& fav) {
             // No scan was started, so there is no time entry. The value is "0" here, while a scan
             // start has no value at all.
             return tb("Complete Scan", "Gmail", "Completed", "0",
                       join({{screen},
                             host,
                             {CustomDimension::category("Email Cleanup"), toolID},
                             fav,
                             {CustomDimension::hasInterrupted(false), CustomDimension::hasFailedOperations(true),
                              CustomDimension::insightShown(false), CustomMetric::size("0"),
                              CustomMetric::foundOrCleanedItemsCount(0)}}));
         }},
        {"trackReview", [](auto& t) { t.trackReview("first"); },
         [&](auto&, auto&, auto&) {
             // The argument becomes the second label unchanged. This event takes no host or
             // favourite entries, so its expectation is the same in both passes.
             return tb("Review Details", std::nullopt, "first", std::nullopt,
                       {screen, CustomDimension::insightShown(false), CustomMetric::foundOrCleanedItemsCount(0)});
         }},
        {"trackReviewRemainingItems", [](auto& t) { t.trackReviewRemainingItems(); },
         [&](auto&, auto&, auto&) {
             // Always the "returned" form, even though nothing was reviewed before.
             return tb("Review Details", std::nullopt, "returned", std::nullopt,
                       {screen, CustomDimension::insightShown(false), CustomMetric::foundOrCleanedItemsCount(0)});
         }},
        {"trackCategoryOpened",
         [](auto& t) { t.trackCategoryOpened(std::make_shared<FakeCategory>(MailCategory::drafts, 5'000'000, 2)); },
         [&](auto&, auto&, auto&) {
             // 5'000'000 bytes become "5", without trailing decimals. The category is a temporary
             // that dies with the call, so the event must be complete by then.
             return tb("Review Details", "Drafts", "first", "5",
                       {screen, CustomDimension::insightShown(false), CustomMetric::foundOrCleanedItemsCount(2)});
         }},
        {"trackGroupAction", [](auto& t) { t.trackGroupAction("Deselect Group", std::nullopt, 4); },
         [&](auto&, auto&, auto&) {
             // An absent size gives an absent value, not "0".
             return tb("Deselect Group", std::nullopt, std::nullopt, std::nullopt,
                       {screen, CustomDimension::category("Email Cleanup"), CustomMetric::foundOrCleanedItemsCount(4)});
         }},
        {"trackGroupCellSelected", [](auto& t) { t.trackGroupCellSelected("n", "0.1"); },
         [&](auto&, auto&, auto&) {
             return tb("Select Group", std::nullopt, std::nullopt, "0.1",
                       {screen, CustomDimension::category("Email Cleanup"), CustomMetric::foundOrCleanedItemsCount(0)});
         }},
        {"trackDropdownClicked", [](auto& t) { t.trackDropdownClicked(7); },
         [&](auto&, auto&, auto&) { return tb("Click Dropdown", std::nullopt, std::nullopt, "7", {screen}); }},
        {"track", [](auto& t) { t.track("Browser View", MailCategory::manageSubscriptions); },
         [&](auto&, auto&, auto&) {
             return tb("Browser View", "Subscriptions", std::nullopt, std::nullopt, {screen});
         }},
        {"track without category", [](auto& t) { t.track("Open Preview", std::nullopt); },
         [&](auto&, auto&, auto&) { return tb("Open Preview", std::nullopt, std::nullopt, std::nullopt, {screen}); }},
        {"trackSortBySelected", [](auto& t) { t.trackSortBySelected("descending", "Date"); },
         [&](auto&, auto&, auto&) { return tb("Sort by", "Date Desc", std::nullopt, std::nullopt, {screen}); }},
        {"trackSelectionValue", [](auto& t) { t.trackSelectionValue("n", "Email Drafts", "1"); },
         [&](auto&, auto&, auto&) { return std::optional<Sent>(); }},
        {"trackCleanupStart", [](auto& t) { t.trackCleanupStart(); },
         [&](auto& host, auto&, auto&) {
             // Host entries are included but the favourite flag is not, although the second pass
             // may leave a favourite context set on the tracker.
             return tb(
                 "Start Cleanup", std::nullopt, std::nullopt, std::nullopt,
                 join({{screen},
                       host,
                       {CustomDimension::category("Email Cleanup"), toolID, CustomDimension::removalType("Remove"),
                        CustomDimension::insightShown(false), CustomMetric::size("0"), CustomMetric::time(0),
                        CustomMetric::foundOrCleanedItemsCount(0)}}));
         }},
        {"trackCleanupEnd", [](auto& t) { t.trackCleanupEnd(outcome(false), false); },
         [&](auto& host, auto&, auto&) {
             // Nothing was armed or started here: size, count and removal type all come from the
             // outcome, and the time entry is missing.
             return tb("Complete Cleanup", std::nullopt, "Completed", "12.35",
                       join({{screen},
                             host,
                             {CustomDimension::category("Email Cleanup"), toolID,
                              CustomDimension::hasInterrupted(false), CustomDimension::hasFailedOperations(false),
                              CustomDimension::removalType("Unsubscribe and Archive"), CustomMetric::size("12.35"),
                              CustomMetric::foundOrCleanedItemsCount(40)}}));
         }},
        {"trackCancelClicked", [](auto& t) { t.trackCancelClicked(); },
         [&](auto&, auto&, auto&) { return tb("Click Cancel", std::nullopt, std::nullopt, std::nullopt, {screen}); }},
        {"trackDone", [](auto& t) { t.trackDone(); },
         [&](auto&, auto&, auto&) { return tb("Click Done", std::nullopt, std::nullopt, std::nullopt, {screen}); }},
        {"trackMoreClicked", [](auto& t) { t.trackMoreClicked(); },
         [&](auto&, auto&, auto&) { return tb("Click More", std::nullopt, std::nullopt, std::nullopt, {screen}); }},
        {"trackManageEmails", [](auto& t) { t.trackManageEmails(); },
         [&](auto&, auto&, auto&) {
             // The value "1" is the number of connected accounts, which the fixture sets to one.
             return tb("Manage Emails", std::nullopt, std::nullopt, "1", {screen, connected});
         }},
        {"trackConnectEmail", [](auto& t) { t.trackConnectEmail(); },
         [&](auto&, auto&, auto&) {
             return tb("Connect Email", std::nullopt, std::nullopt, "1", {screen, connected});
         }},
        {"trackStartConnect", [](auto& t) { t.trackStartConnect(ConnectProvider::gmail); },
         [&](auto&, auto&, auto&) {
             return tb("Start Connect", "Gmail", std::nullopt, "1", {screen, connected, announcement});
         }},
        {"trackContinueClicked", [](auto& t) { t.trackContinueClicked(ConnectProvider::gmail); },
         [&](auto&, auto&, auto&) { return tb("Click Continue", "Gmail", std::nullopt, std::nullopt, {screen}); }},
        {"trackCompleteConnect", [](auto& t) { t.trackCompleteConnect(ConnectProvider::gmail, false); },
         [&](auto&, auto&, auto&) {
             // The `false` argument means the connection did not succeed: it gives "Failed" and
             // raises failed operations, while the interrupted flag stays false.
             return tb("Complete Connect", "Gmail", "Failed", "1",
                       {screen, CustomDimension::hasInterrupted(false), CustomDimension::hasFailedOperations(true),
                        connected, announcement});
         }},
        {"trackNotifyClicked", [](auto& t) { t.trackNotifyClicked(ConnectProvider::iCloudMail); },
         [&](auto&, auto&, auto&) {
             return tb("Click Notify", "iCloud Mail", std::nullopt, std::nullopt, {screen, connected});
         }},
        {"trackOnboarding", [](auto& t) { t.trackOnboarding(OnboardingStep::next, 2); },
         [&](auto&, auto& user, auto&) {
             // Carries the user-status entries in place of the host entries. The number 2 becomes
             // the value "2".
             return std::optional<Sent>(
                 Sent{"Onboarding", "Next", "Gmail Cleanup", std::nullopt, "2", join({{screen}, user, {gmailEntry}})});
         }},
        {"trackOnboardingConnect", [](auto& t) { t.trackOnboardingConnect(3); },
         [&](auto&, auto& user, auto& fav) {
             // Here the value is the number passed in, 3, and not the account count that
             // trackConnectEmail() sends.
             return tb("Connect Email", std::nullopt, std::nullopt, "3",
                       join({{screen}, user, {toolID}, fav, {gmailEntry, announcement}}));
         }},
    };
    for (const bool withHostEntries : {true, false}) {
        for (const auto& c : cases) {
            // A new fixture for each case, because an operation leaves state behind: an earlier
            // scan start, for instance, would turn "Initial" into "Restarted".
            Fixture f;
            Entries host, user, favorite;
            if (withHostEntries) {
                f.host->fdaStatus = CustomDimension{"cd20", "granted"};
                f.host->rootAccess = CustomDimension{"cd21", "no"};
                f.host->userStatus = CustomDimension{"cd5", "trial"};
                // Only "cd35" is passed on, and just its first occurrence: "cd7" and the second
                // "cd35" must be missing from the event, as the expected `user` list below shows.
                f.host->userDimensions = {{"cd7", "x"}, {"cd35", "first"}, {"cd35", "second"}};
                // The `true` in the context is what makes the favourite entry appear in the events
                // that carry one.
                f.tracker.setToolboxContext(Platform::ModuleKit::ToolboxFlowContext{true});
                host = {*f.host->fdaStatus, *f.host->rootAccess};
                user = {*f.host->userStatus, CustomDimension{"cd35", "first"}};
                favorite = {CustomDimension::isFavorite(true)};
            }
            c.run(f.tracker);
            const auto expected = c.expected(host, user, favorite);
            if (!expected) {
                // Checks silence by the count, since last() on an empty recorder would give an
                // empty event.
                EXPECT_EQ(f.count(), 0u) << c.name;
                continue;
            }
            ASSERT_EQ(f.count(), 1u) << c.name;
            EXPECT_EQ(f.last(), *expected) << c.name << (withHostEntries ? " with host entries" : "");
        }
    }
}

TEST(AnalyticsTracker, ConnectEntryPrefersTheFlowsEntryAndAsksTheHostAtEventTime) {
    Fixture f;
    // Changed after the tracker was built, which works only because the tracker asks the closure
    // when the event is sent.
    f.connectEntry = MailConnectEntryPoint::notificationCentre;
    f.tracker.trackStartConnect(ConnectProvider::gmail);
    EXPECT_EQ(f.last().entries.back(), KeyValueType(CustomDimension::connectEntry("notification centre")));
    // An entry set on the flow takes precedence: the host still answers notificationCentre, but
    // the event now says "onboarding".
    f.tracker.setConnectEntryInFlow(MailConnectEntryPoint::onboarding);
    f.tracker.trackStartConnect(ConnectProvider::gmail);
    EXPECT_EQ(f.last().entries.back(), KeyValueType(CustomDimension::connectEntry("onboarding")));
    // Zero accounts give the value "0" and turn the connected flag to false.
    f.accounts = 0;
    f.tracker.trackManageEmails();
    EXPECT_EQ(f.last().value, "0");
    EXPECT_EQ(f.last().entries.back(), KeyValueType(CustomDimension::emailConnected(false)));
    for (const auto& [point, text] : {std::pair{GmailCleaningEntryPoint::toolBench, "tool_bench"},
                                      std::pair{GmailCleaningEntryPoint::cleanupCategory, "cleanup_cat"},
                                      std::pair{GmailCleaningEntryPoint::menuApp, "menu_app"}}) {
        // Each round changes the host's answer on the same tracker, so an entry point remembered
        // from an earlier event would fail here.
        f.entry = point;
        f.tracker.trackOnboarding(OnboardingStep::shown, std::nullopt);
        EXPECT_EQ(f.last().entries.back(), KeyValueType(CustomDimension::gmailEntry(text)));
        // A step without a number sends no value, not "0".
        EXPECT_EQ(f.last().value, std::nullopt);
    }
}

} // namespace
