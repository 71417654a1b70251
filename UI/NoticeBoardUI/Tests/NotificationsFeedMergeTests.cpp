#include "NotificationsCoreHarness.hpp"

#include <Platform/Concurrency/SerialExecutor.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace NoticeBoardUI {
namespace {

using namespace TestSupport;
using Platform::LogKit::LogLevel;

/// A core whose feed answers at once with `feed`, after a first local refresh over `storedRecords`.
class Merge {
public:
    explicit Merge(std::vector<StorageRecord> storedRecords = {}) {
        // Must come before start(): the first local refresh works on these records, and the marks
        // a later merge carries over come from them.
        harness.storage->setRecords(std::move(storedRecords));
        harness.start();
    }
    void fetch(std::vector<DXNotification> feed) { fetch(NotificationServiceType::FeedResult(std::move(feed))); }
    void fetch(NotificationServiceType::FeedResult result) {
        // The answer is set before the refresh asks for it, and the drain afterwards runs the
        // merge, the save and the publication to their end. An error goes in as std::unexpected
        // through this overload.
        harness.service->answerImmediately(std::move(result));
        harness.core->refresh(Mode::remote);
        harness.queue->drain();
    }
    CoreHarness harness;
};

TEST(NotificationsFeedMerge, KeepsTheFirstRecordOfADoubledId) {
    Merge merge;
    auto second = wire("a", 2000);
    second.title = english("Second");
    merge.fetch({wire("a", 1000), wire("b", 1500), second});

    const auto published = merge.harness.published();
    // The published list is newest first. The kept "a" has time 1000 and "b" 1500, which gives b,
    // a; had the record of time 2000 won, "a" would lead with the title "Second".
    EXPECT_EQ(ids(published), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(published[1].title, "Title a");
    // The file keeps the order of the feed, not of the times, and holds the doubled id once.
    EXPECT_EQ(recordIDs(merge.harness.storage->records()), (std::vector<std::string>{"a", "b"}));
}

TEST(NotificationsFeedMerge, AFailedOrEmptyFetchLeavesListAndFileAsTheyWere) {
    struct Row {
        const char* name;
        NotificationServiceType::FeedResult result;
        std::vector<std::string> lines;
    };
    // A failure logs two warnings, one for the error itself and one for the missing list, while an
    // empty feed logs just the second kind with a different ending. An empty feed therefore counts
    // as no answer and does not clear the list.
    const std::vector<Row> rows{
        {"failure",
         std::unexpected(DXNotificationError(ErrorKind::fetchFailed)),
         {std::string(coreFile) + "Failed to fetch notifications from backend",
          std::string(coreFile) + "Received no notifications from backend. Due to error."}},
        {"empty feed",
         std::vector<DXNotification>{},
         {std::string(coreFile) + "Received no notifications from backend. Without error."}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<StorageRecord> file{stored(wire("kept"), true)};
        Merge merge(file);
        // Taken after the constructor, so the sends of the first local refresh do not count
        // against the fetch.
        const auto sends = merge.harness.sendCount();
        merge.fetch(row.result);

        EXPECT_EQ(merge.harness.storage->records(), file);
        EXPECT_EQ(merge.harness.sendCount(), sends);
        EXPECT_EQ(ids(merge.harness.published()), std::vector<std::string>{"kept"});
        EXPECT_EQ(merge.harness.lines(LogLevel::warning), row.lines);
    }
}

TEST(NotificationsFeedMerge, CarriesStoredMarksToKeptIdsAndDropsVanishedOnes) {
    // The flags after the record are read, dismissed and auto-presented, in that order, and
    // default to false.
    Merge merge(
        {stored(wire("read"), true, false, true), stored(wire("dismissed"), false, true), stored(wire("vanished"))});
    merge.fetch({wire("new", 3000), wire("read", 2000), wire("dismissed", 1000)});

    const auto published = merge.harness.published();
    // "dismissed" is in the feed but not in the list, since its stored mark still hides it; "new"
    // has no stored record and starts with its marks unset.
    ASSERT_EQ(ids(published), (std::vector<std::string>{"new", "read"}));
    EXPECT_FALSE(published[0].isRead);
    EXPECT_FALSE(published[0].wasAutoPresented);
    EXPECT_TRUE(published[1].isRead);
    EXPECT_TRUE(published[1].wasAutoPresented);
    // Content comes from the feed and marks from the file: "read" is saved with the new time 2000
    // and its two old marks. The dismissed record has to stay in the file although it is not
    // shown, or its mark would be lost by the next fetch.
    EXPECT_EQ(merge.harness.storage->records(),
              (std::vector<StorageRecord>{stored(wire("new", 3000)), stored(wire("read", 2000), true, false, true),
                                          stored(wire("dismissed", 1000), false, true)}));
}

TEST(NotificationsFeedMerge, SavesAndPublishesExpiredRecordsOnlyWhileTheyAreShown) {
    configurePreferences(true);
    for (const bool showExpired : {false, true}) {
        SCOPED_TRACE(showExpired ? "shown" : "hidden");
        Merge merge;
        ASSERT_TRUE(merge.harness.console);
        // Switched before the fetch, so the merge already runs under the setting of this row.
        merge.harness.console->context.showExpiredChanged(showExpired);
        auto expired = wire("expired", 2000);
        expired.expiration = Date::fromTimeIntervalSince1970(4000);
        auto untranslated = wire("untranslated", 1500);
        // No translations, just the plain text. Such a message is held back and let through by the
        // same switch as the expired record.
        untranslated.message = DXNotificationLocalizedString{{}, "Plain"};
        merge.fetch({expired, untranslated, wire("live", 1000)});

        // With the switch off the two records are missing from the file as well, not merely from
        // the list, so the saved ids and the published ids must match in both rows.
        const std::vector<std::string> expected = showExpired
                                                      ? std::vector<std::string>{"expired", "untranslated", "live"}
                                                      : std::vector<std::string>{"live"};
        EXPECT_EQ(recordIDs(merge.harness.storage->records()), expected);
        EXPECT_EQ(ids(merge.harness.published()), expected);
    }
}

TEST(NotificationsFeedMerge, LogsTargetingVerdictsAndPublishesOnlyEligibleRecords) {
    Merge merge;
    auto hidden = wire("hidden", 3000);
    // The first set names included apps and the second excluded ones. "com.x" is not installed
    // below, so this record finds none of its included apps.
    hidden.appTargeting =
        NotificationAppTargeting::restricted(NotificationAppRules{std::set<std::string>{"com.x"}, {}});
    auto everyExcluded = wire("everyExcluded", 2500);
    everyExcluded.appTargeting =
        NotificationAppTargeting::restricted(NotificationAppRules{std::nullopt, std::set<std::string>{"com.y"}});
    // One installed app serves both rules: it is not the included "com.x", and it is the whole
    // excluded set {"com.y"}. It is set before the fetch because the verdicts fall during it.
    merge.harness.installedApps = {"com.y"};
    auto ignored = wire("ignored", 2000);
    const auto malformation =
        NotificationAppTargeting::Malformation::emptyList(NotificationAppTargeting::Key::excludedApps);
    ignored.appTargeting = NotificationAppTargeting::malformed(malformation);
    merge.fetch({hidden, everyExcluded, ignored, wire("shown", 1000)});

    EXPECT_EQ(ids(merge.harness.published()), std::vector<std::string>{"shown"});
    // Targeting filters the published list and leaves the file alone: all four records are saved
    // although one is shown. Records dropped for expiry are treated differently and do not reach
    // the file.
    EXPECT_EQ(recordIDs(merge.harness.storage->records()),
              (std::vector<std::string>{"hidden", "everyExcluded", "ignored", "shown"}));
    // Read without a level, so this is the complete log of the test: one line per withheld record,
    // in feed order, and none for "shown".
    EXPECT_EQ(merge.harness.lines(),
              (std::vector<std::string>{
                  std::string(coreFile) + "Hiding 'hidden' on this Mac: none of the included apps is installed",
                  std::string(coreFile) + "Hiding 'everyExcluded' on this Mac: every excluded app is installed",
                  std::string(coreFile) + "Ignoring 'ignored': " + malformation.description(),
              }));
}

TEST(NotificationsFeedMerge, RenewsTheModalOfAStoredIdOnceWhenItsVersionChanges) {
    struct Row {
        const char* name;
        std::optional<std::int64_t> storedVersion;
        std::optional<std::int64_t> fetchedVersion;
        bool stored;
        std::vector<std::string> created;
    };
    // Versions are compared as optionals, so gaining or losing a number is a change just like 1 to
    // 2, while two absent ones are equal. An id with no stored record has nothing to differ from
    // and is not renewed.
    const std::vector<Row> rows{
        {"new number", 1, 2, true, {"m cached", "m fresh"}},
        {"number to absent", 1, std::nullopt, true, {"m cached", "m fresh"}},
        {"absent to number", std::nullopt, 1, true, {"m cached", "m fresh"}},
        {"same number", 3, 3, true, {"m cached"}},
        {"both absent", std::nullopt, std::nullopt, true, {"m cached"}},
        {"not stored", std::nullopt, 2, false, {"m cached"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // "other" stays stored throughout, so an unstored "m" still meets a file that has versions.
        std::vector<StorageRecord> file{stored(wire("other", 10))};
        if (row.stored) {
            file.push_back(stored(withVersion(withModal(wire("m")), row.storedVersion)));
        }
        Merge merge(file);
        merge.fetch({withVersion(withModal(wire("m")), row.fetchedVersion), wire("other", 10)});
        // The same feed again: a renewal repeated for an unchanged version would add a second "m
        // fresh" to the created list.
        merge.fetch({withVersion(withModal(wire("m")), row.fetchedVersion), wire("other", 10)});

        EXPECT_EQ(merge.harness.created, row.created);
        // Two created modals mean a renewal, and the other traces must agree: the cached modal is
        // discarded and one info line names the id. With a single modal both lists stay empty.
        const bool renewed = row.created.size() == 2;
        EXPECT_EQ(merge.harness.discarded, renewed ? std::vector<std::string>{"m cached"} : std::vector<std::string>{});
        EXPECT_EQ(merge.harness.lines(LogLevel::info),
                  renewed ? std::vector<std::string>{std::string(coreFile) +
                                                     "Notifications re-published under a new version: m"}
                          : std::vector<std::string>{});
    }
}

TEST(NotificationsFeedMerge, RenewsOncePerVersionWhileTheFileKeepsTheOldOne) {
    // The saves fail, so the file keeps version 1 whatever the feed says.
    Merge merge({stored(wire("other")), stored(withVersion(withModal(wire("m")), 1))});
    // Set after the constructor, so just the saves of the later fetches fail.
    merge.harness.storage->setFailure(StorageOperation::save, ErrorKind::writeFailed);
    const auto version = [](std::int64_t number) { return withVersion(withModal(wire("m")), number); };
    merge.fetch({version(2), wire("other")});
    // File 1 and feed 2 still differ here, as in the fetch before, yet nothing is created. The
    // core must therefore remember which version it has already renewed for and cannot rely on the
    // file alone.
    merge.fetch({version(2), wire("other")});
    EXPECT_EQ(merge.harness.created, (std::vector<std::string>{"m cached", "m fresh"}));

    merge.fetch({version(3), wire("other")});
    EXPECT_EQ(merge.harness.created, (std::vector<std::string>{"m cached", "m fresh", "m fresh"}));

    // An id that leaves the feed loses its history, so the same change counts again when it returns.
    merge.fetch({wire("other")});
    merge.fetch({version(3), wire("other")});
    EXPECT_EQ(merge.harness.created, (std::vector<std::string>{"m cached", "m fresh", "m fresh", "m fresh"}));
    // Each of the three fresh modals took the place of an earlier one, so three are discarded and
    // the last one made is not among them.
    EXPECT_EQ(merge.harness.discarded, (std::vector<std::string>{"m cached", "m fresh", "m fresh"}));
}

TEST(NotificationsFeedMerge, SummarisesTwelveRenewedIdsInSortedOrder) {
    const std::vector<std::string> names{"lima",  "alpha", "kilo",  "bravo", "juliet", "charlie",
                                         "india", "delta", "hotel", "echo",  "golf",   "foxtrot"};
    std::vector<StorageRecord> file;
    std::vector<DXNotification> feed;
    for (const std::string& name : names) {
        // Built without withModal(), so the log line depends on the change of version and not on a
        // modal being replaced.
        file.push_back(stored(withVersion(wire(name), 1)));
        feed.push_back(withVersion(wire(name), 2));
    }
    Merge merge(file);
    merge.fetch(feed);

    // The line names at most ten ids. Of the twelve, sorted, "kilo" and "lima" come last and are
    // counted as (+2 more).
    EXPECT_EQ(merge.harness.lines(LogLevel::info),
              std::vector<std::string>{"Notifications/NotificationsCore|Notifications re-published under a new "
                                       "version: alpha, bravo, charlie, delta, echo, foxtrot, golf, hotel, india, "
                                       "juliet (+2 more)"});
}

TEST(NotificationsFeedMerge, AFailedSaveStillPublishesWithTheOldFilesMarks) {
    Merge merge({stored(wire("a"), true), stored(wire("gone"), false, false, true)});
    merge.harness.storage->setFailure(StorageOperation::save, ErrorKind::writeFailed);
    merge.fetch({wire("a", 2000), wire("b", 1000)});

    // The list follows the feed even though the file could not: "gone" disappears, "b" appears
    // unread, and "a" keeps its read mark from the records still in the file.
    const auto published = merge.harness.published();
    ASSERT_EQ(ids(published), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(published[0].isRead);
    EXPECT_FALSE(published[1].isRead);
    EXPECT_EQ(merge.harness.lines(LogLevel::error),
              std::vector<std::string>{std::string(coreFile) + "Failed to write notifications to storage"});
}

TEST(NotificationsFeedMerge, MergesTheMarksOfADoubledStoredId) {
    Merge merge({stored(wire("a"), true), stored(wire("a"), false, true, false)});
    // With the save failing, the file keeps both records of "a", so the marks have to be gathered
    // from the doubled id.
    merge.harness.storage->setFailure(StorageOperation::save, ErrorKind::writeFailed);
    merge.fetch({wire("a"), wire("b")});
    // The first record says read and the second dismissed. Taking the first alone would leave "a"
    // in the list.
    EXPECT_EQ(ids(merge.harness.published()), std::vector<std::string>{"b"}) << "dismissed by the second record";
}

TEST(NotificationsFeedMerge, AMarkWrittenWhileTheFetchRunsIsStoredBeforeTheMerge) {
    Merge merge({stored(wire("a"))});
    auto notification = merge.harness.published()[0];
    // No immediate answer was set, so the request stays pending in the service and leaves a gap in
    // which the mark can be written.
    merge.harness.core->refresh(Mode::remote);
    merge.harness.queue->drain();
    ASSERT_EQ(merge.harness.service->pendingCount(), 1U);

    notification.setReadState(true);
    // The answer arrives after the mark was set and before the queue is drained, so both pieces of
    // work are waiting together and their order decides the outcome.
    merge.harness.service->deliver(std::vector<DXNotification>{wire("a"), wire("b")});
    merge.harness.queue->drain();

    const auto calls = merge.harness.storage->calls();
    const auto update = std::ranges::find(calls, "update");
    const auto save = std::ranges::find(calls, "save");
    ASSERT_NE(update, calls.end());
    // The merge takes its marks from storage. If the update came after the save, the merged list
    // would be built from a record that is still unread.
    EXPECT_LT(update, save);
    const auto published = merge.harness.published();
    ASSERT_EQ(ids(published), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(published[0].isRead);
    EXPECT_TRUE(merge.harness.storage->records()[0].isRead);
}

// The work queue sends new lists while the main thread reads the current one.
TEST(NotificationsFeedMerge, ReadsOfTheCurrentListRaceNoSend) {
    CoreHarness harness;
    harness.storage->setRecords({stored(wire("a"))});
    auto environment = harness.environment();
    const auto queue = std::make_shared<Platform::Concurrency::SerialExecutor>("test.notifications");
    // Replaced before make(), since the core queues its first refresh there.
    environment.operationQueue = queue;
    harness.service->answerImmediately(std::vector<DXNotification>{wire("a", 2000), wire("b", 1000)});
    harness.core = NotificationsCoreImpl::make(std::move(environment));
    // The core's own first local refresh is queued by make(); wait for it so the subscription's first value is
    // always its list rather than sometimes the empty one before it.
    std::promise<void> started;
    // A serial executor runs its work in order, so once this marker has run the earlier refresh is
    // finished.
    queue->enqueue([&started] { started.set_value(); });
    started.get_future().wait();

    // Atomic because the sink runs on the work queue while this thread reads the count. Declared
    // before the subscription, so it is destroyed after it.
    std::atomic<int> sends{0};
    auto subscription = harness.core->notificationsPublisher().sink([&](const auto&) { ++sends; });
    for (int i = 0; i < 20; ++i) {
        harness.core->refresh(i % 2 == 0 ? Mode::remote : Mode::local);
    }
    // A limit, so that a missing send ends in a failed expectation instead of an endless loop.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    std::size_t reads = 0;
    while (sends.load() < 21 && std::chrono::steady_clock::now() < deadline) {
        reads += harness.core->currentNotifications().size();
        (void)harness.core->autoModalCandidateID();
        std::this_thread::yield();
    }
    // Subscribing delivers the current list at once, which makes 1, and the 20 refreshes,
    // alternately remote and local, add one each: 21. Local refreshes count even when the list has
    // not changed.
    EXPECT_EQ(sends.load(), 21) << "the stored list and one per refresh";
    EXPECT_EQ(ids(harness.core->currentNotifications()), (std::vector<std::string>{"a", "b"}));
    (void)reads;
}

} // namespace
} // namespace NoticeBoardUI
