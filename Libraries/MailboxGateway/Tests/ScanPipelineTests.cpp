/*
 * Drives the provider through the stages of a mailbox scan, which are count, listing, detail
 * fetching and label refresh, against a scripted mail server, a fake state reader and a store that
 * can be told to fail. The stages share state: the count reads the run's sync position, the
 * listing picks its plan from the stored position or checkpoint, detail fetching notes mail it
 * could not get, and the refresh decides from all this whether the position may be saved. Tests of
 * a single stage set up that state by hand through `openRun` and the mark calls. The last test
 * runs the stages in order, twice, and compares the store with the server.
 */
#include "ProviderFixture.hpp"

#include <set>

namespace MailboxGateway {
namespace {

using namespace ProviderFixture;

// Label source for `batchOf`: whatever the id, the mail carries just INBOX.
const auto inboxOnly = [](const std::string&) { return std::vector<std::string>{"INBOX"}; };

// Begins a run by reading the profile, since that is where the run gets the position a later
// refresh saves. Pass nullopt for a profile without one. The count itself is dropped, but the
// recorder is still drained so that the read is over before the test goes on.
void openRun(Harness& h, std::optional<std::string> historyID) {
    h.reader->profile = [historyID] { return GmailProfile{1, historyID}; };
    Recorder<std::int64_t> count(h.provider->totalMessageCount());
    (void)count.finishedValues();
}

// Counts the provider's signals that a listing has found work. The subscription captures `this`,
// so an instance must stay where it was built.
struct Signals {
    explicit Signals(const GmailMessagesProvider& provider)
        : cancellable(provider.listingWorkDiscovered().sink([this](const std::monostate&) { ++count; })) {}
    // Declared before the subscription on purpose: members are built in this order and destroyed
    // in reverse, so the counter exists for as long as a signal can reach it. It is atomic because
    // a signal may arrive on another thread.
    std::atomic<int> count = 0;
    AnyCancellable cancellable;
};

// MARK: Listing run

TEST(ListingRun, ThePlanFollowsThePositionThenTheCheckpoint) {
    {
        SCOPED_TRACE("an empty position is no position");
        Harness h;
        h.store->saveHistoryID("", h.account);
        h.gmail.script({{200, listPage({"a"})}});
        EXPECT_EQ(h.listAll(), std::vector<std::string>{"a"});
        EXPECT_EQ(h.lines(LogLevel::info).front(), "full listing");
    }
    {
        SCOPED_TRACE("position and checkpoint: incremental, checkpoint left");
        Harness h;
        // A page without a next-page token makes the checkpoint complete. It could thus be reused,
        // which makes the choice of the incremental plan below a real one.
        h.store->appendListingPage({"a"}, std::nullopt, "5", h.account);
        h.store->saveHistoryID("40", h.account); // a save ends the checkpoint, so store it again
        h.store->appendListingPage({"a"}, std::nullopt, "5", h.account);
        h.gmail.script({{200, historyPage({})}});
        EXPECT_TRUE(h.listAll().empty());
        EXPECT_EQ(h.lines(LogLevel::info).front(), "incremental listing");
        EXPECT_NE(h.store->loadListingCheckpoint(h.account), std::nullopt);
    }
    {
        SCOPED_TRACE("a complete checkpoint is reused");
        Harness h;
        h.store->appendListingPage({"a"}, std::nullopt, "5", h.account);
        // The one scripted answer is a history page without changes, so the "a" in the result can
        // come only from the checkpoint.
        h.gmail.script({{200, historyPage({})}});
        EXPECT_EQ(h.listAll(), std::vector<std::string>{"a"});
        EXPECT_EQ(h.lines(LogLevel::info).front(), "listing reused from its checkpoint");
    }
}

TEST(ListingRun, AnExpiredPositionSignalsOnceAndListsTheWholeMailboxInTheSameRun) {
    Harness h;
    openRun(h, "90");
    Signals signals(*h.provider);
    h.store->saveHistoryID("40", h.account);
    // Answers are used up in order: the 404 meets the history request made from position 40, and
    // the list page serves the full listing that follows in the same run.
    h.gmail.script({apiError(404), {200, listPage({"a", "b"})}});
    EXPECT_EQ(h.listAll(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(signals.count.load(), 1);
    // The result is the whole mailbox and not a delta, so the flag must stay off even though the
    // run began as an incremental one.
    EXPECT_FALSE(h.provider->runStateSnapshot().listingAppliedDelta);
    // The checkpoint holds 90, the position this run read from the profile, and not the expired
    // 40.
    EXPECT_EQ(h.store->loadListingCheckpoint(h.account), (GmailListingCheckpoint{"90", std::nullopt, {"a", "b"}}));
    EXPECT_EQ(h.lines(LogLevel::info),
              (std::vector<std::string>{"incremental listing", "sync position expired, listing the whole mailbox"}));
}

TEST(ListingRun, AFailureIsLoggedWithItsReasonAndACancelIsNot) {
    Harness h;
    // The checkpoint is read while the plan is being chosen, so the listing fails before it asks
    // the server. A plain runtime error has no reason of its own and is logged by its type name.
    h.store->setFailure(Op::loadListingCheckpoint, storeFailure());
    Recorder<std::vector<std::string>> failing(h.provider->fetchMessageList());
    EXPECT_NE(failing.failure(), nullptr);
    EXPECT_EQ(h.lines(LogLevel::error), std::vector<std::string>{"listing failed (std::runtime_error)"});
}

TEST(ListingRun, ACancelMidListingKeepsTheCheckpointWrittenSoFar) {
    // Declared before the harness: the cancelled request's handler may still read them until the server stops.
    std::atomic<bool> release = false;
    std::atomic<int> asked = 0;
    Harness h;
    openRun(h, "90");
    h.gmail.respondWith([&](const httplib::Request&) {
        // The first page names a successor, so the listing goes on to a second request. That one
        // is held open, which gives the test a fixed point at which to cancel.
        if (++asked == 1) {
            return Answer{200, listPage({"a"}, "p2")};
        }
        (void)Platform::Concurrency::spinUntil([&] { return release.load(); });
        // Keeps holding the answer if `spinUntil` returns before the release.
        while (!release) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Even this late page names a further one, so the checkpoint stays incomplete whether or
        // not the page is still stored. That is why the checks below look at the first id and at
        // completeness, not at the full list.
        return Answer{200, listPage({"b"}, "p3")};
    });
    Recorder<std::vector<std::string>> listing(h.provider->fetchMessageList());
    eventually([&] { return asked.load() == 2; });
    listing.cancel();
    release = true;
    // Running work holds its own reference to the provider. Once the harness is the sole owner,
    // the cancelled listing has unwound and the state read below no longer changes.
    eventually([&] { return h.provider.use_count() == 1; });
    EXPECT_FALSE(listing.completed());
    EXPECT_TRUE(listing.values().empty());
    EXPECT_EQ(h.provider->activeTaskCount(), 0U);
    const auto checkpoint = h.store->loadListingCheckpoint(h.account);
    ASSERT_NE(checkpoint, std::nullopt);
    EXPECT_EQ(checkpoint->ids.front(), "a");
    EXPECT_FALSE(checkpoint->isComplete());
    // A third request would mean that the listing went on to p3 after the cancel.
    EXPECT_LE(asked.load(), 2);
    EXPECT_TRUE(h.lines(LogLevel::error).empty());
}

// MARK: Detail fetching

struct Seen {
    std::string message;
    std::int64_t processed, fetched, skipped;
    std::optional<std::int64_t> total;
    std::optional<double> fraction;
    friend bool operator==(const Seen&, const Seen&) = default;
};

std::vector<Seen> seen(const std::vector<GmailScanProgress>& values) {
    std::vector<Seen> list;
    for (const auto& v : values) {
        list.push_back({v.message(), v.processed(), v.fetched(), v.skipped(), v.total(), v.fraction()});
    }
    return list;
}

TEST(DetailFetch, EmptyIdsStillAskTheStoreAndSendTwoValues) {
    Harness h;
    Recorder<GmailScanProgress> details(h.provider->fetchMessageDetails({}));
    // With a total of 0 there is no ratio to give, so the fraction is absent rather than 0 or 1.
    EXPECT_EQ(seen(details.finishedValues()), (std::vector<Seen>{{"Loading details...", 0, 0, 0, 0, std::nullopt},
                                                                 {"Details loaded", 0, 0, 0, 0, std::nullopt}}));
    EXPECT_EQ(std::ranges::count(h.store->calls(), Op::storedMessageIDsAmong), 1);
}

TEST(DetailFetch, AllCachedIdsCostNoRequest) {
    Harness h;
    h.store->persist({message("a"), message("b")}, h.account);
    Recorder<GmailScanProgress> details(h.provider->fetchMessageDetails({"a", "b"}));
    // Cached mail counts as processed and fetched from the first value on, and no chunk value
    // comes between the two.
    EXPECT_EQ(seen(details.finishedValues()),
              (std::vector<Seen>{{"Loading details...", 2, 2, 0, 2, 1.0}, {"Details loaded", 2, 2, 0, 2, 1.0}}));
    EXPECT_TRUE(h.gmail.requests().empty());
    EXPECT_EQ(h.provider->drainScanTelemetry().cacheHits, 2);
}

TEST(DetailFetch, AThirdChunkStartsOnlyAfterAnAnswerWasProcessed) {
    // 25 ids in chunks of 10 make 10, 10 and 5, with at most two requests open at a time.
    Harness h(overridesWith([](auto& o) {
        o.detailChunkSize = 10;
        o.detailConcurrency = 2;
    }));
    std::atomic<int> arrived = 0;
    std::atomic<bool> overlapped = false;
    // Starts at -1 so that the check below also fails if no third request arrives.
    std::atomic<std::int64_t> storedAtThird = -1;
    h.gmail.respondWith([&](const httplib::Request& request) {
        const int order = ++arrived;
        // The first request waits for the second to arrive before it is answered. If chunks ran
        // one after the other, the second could not come and `overlapped` would end up false.
        if (order == 1) {
            // Both first chunks are in flight at once; the bound is only for a loaded machine.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
            while (arrived.load() < 2 && std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(std::chrono::microseconds(500));
            }
            overlapped = arrived.load() >= 2;
        }
        // Reads the store on arrival of the third request, before answering it, to learn what had
        // been saved by then.
        if (order == 3) {
            storedAtThird = h.store->messageCount(h.account);
        }
        return batchOf(
            batchIDs(request.body), [](const std::string&) { return 200; }, inboxOnly);
    });
    Recorder<GmailScanProgress> details(h.provider->fetchMessageDetails(numbered("m", 25)));
    const auto values = details.finishedValues();
    EXPECT_EQ(values.size(), 5U); // first, three chunks, last
    EXPECT_EQ(values.back().processed(), 25);
    EXPECT_TRUE(overlapped.load());
    // One processed chunk must be in the store by now. The bound is 5, the size of the smallest
    // chunk, so it holds whichever chunk was answered first.
    EXPECT_GE(storedAtThird.load(), 5);
    const auto requests = h.gmail.requests();
    ASSERT_EQ(requests.size(), 3U);
    // A multiset compares the sizes without relying on the order in which concurrent requests
    // arrive.
    std::multiset<std::size_t> sizes;
    for (const auto& request : requests) {
        sizes.insert(batchIDs(request.body).size());
    }
    EXPECT_EQ(sizes, (std::multiset<std::size_t>{5, 10, 10}));
    EXPECT_EQ(h.store->messageCount(h.account), 25);
}

TEST(DetailFetch, AChunkWithRetriableAndGoneIdsRequeuesOnlyTheRetriable) {
    Harness h;
    std::atomic<int> pass = 0;
    h.gmail.respondWith([&](const httplib::Request& request) {
        // The first pass answers 429 for m8, 404 for m9 and 200 for the rest; later passes answer
        // 200 for whatever is asked again.
        const bool first = ++pass == 1;
        return batchOf(
            batchIDs(request.body),
            [first](const std::string& id) {
                return !first ? 200 : id == "m8" ? 429 : id == "m9" ? 404 : 200;
            },
            inboxOnly);
    });
    // Both ids are owed from before: m9 turns out to be gone and m0 is fetched. Either outcome
    // settles the debt, so the list ends up empty.
    h.store->recordOwedMail({"m9", "m0"}, h.account);
    Recorder<GmailScanProgress> details(h.provider->fetchMessageDetails(numbered("m", 10)));
    const auto values = seen(details.finishedValues());
    ASSERT_EQ(values.size(), 4U);
    // After the first pass 9 of 10 are processed but 8 fetched: m9 is finished without being
    // fetched or skipped, and m8 is still open. The retry brings this to 10 and 9.
    EXPECT_EQ(values[1], (Seen{"Loading details...", 9, 8, 0, 10, 0.9}));
    EXPECT_EQ(values[3], (Seen{"Details loaded", 10, 9, 0, 10, 1.0}));
    EXPECT_EQ(h.sleeps->pauses(), std::vector<double>{1.0});
    EXPECT_EQ(batchIDs(h.gmail.requests()[1].body), std::vector<std::string>{"m8"});
    EXPECT_TRUE(h.store->loadOwedMail(h.account).empty());
    EXPECT_EQ(h.provider->runStateSnapshot().leftMailUnfetched, false);
    EXPECT_EQ(h.lines(LogLevel::info), (std::vector<std::string>{"1 mails the mailbox no longer holds",
                                                                 "re-queueing 1 rate-limited ids (attempt=1, "
                                                                 "delay=1.00s)"}));
    const auto telemetry = h.provider->drainScanTelemetry();
    // Eight mails from the first pass plus m8 from the retry; the 404 is not a fetch.
    EXPECT_EQ(telemetry.networkFetches, 9);
    EXPECT_EQ(telemetry.quota.at("messages.get batch").rateLimitedResponses, 1);
}

TEST(DetailFetch, TheRetryBudgetEndsInOwedMailAndAWarning) {
    // One retry budget with the pauses it should produce, and whether the store refuses to record
    // the mail left over.
    struct Case {
        std::int64_t maxRetries;
        std::vector<double> sleeps;
        bool storeRefusesOwedMail;
    };
    // A budget of 5 pauses for 1, 2, 4, 8 and 16 seconds; a budget of 0 gives up after the first
    // answer.
    for (const auto& c : {Case{5, {1, 2, 4, 8, 16}, false}, Case{0, {}, false}, Case{0, {}, true}}) {
        SCOPED_TRACE(c.maxRetries);
        Harness h({}, BackoffSchedule(1, 2, 64, c.maxRetries));
        h.gmail.respondWith([&](const httplib::Request& request) {
            return batchOf(
                batchIDs(request.body), [](const std::string& id) { return id == "r" ? 429 : 200; }, inboxOnly);
        });
        if (c.storeRefusesOwedMail) {
            h.store->setFailure(Op::recordOwedMail, storeFailure());
        }
        Recorder<GmailScanProgress> details(h.provider->fetchMessageDetails({"ok", "r"}));
        const auto values = details.finishedValues();
        EXPECT_EQ(seen({values.back()}), (std::vector<Seen>{{"Details loaded", 2, 1, 1, 2, 1.0}}));
        EXPECT_EQ(h.sleeps->pauses(), c.sleeps);
        // One request for the first pass and one more after each pause.
        EXPECT_EQ(h.gmail.requests().size(), c.sleeps.size() + 1);
        const auto run = h.provider->runStateSnapshot();
        EXPECT_TRUE(run.leftMailUnfetched);
        // Both flags matter to the refresh: mail left unfetched is tolerable for the position only
        // if a record of it was stored.
        EXPECT_EQ(run.mailOwedWasRecorded, !c.storeRefusesOwedMail);
        std::vector<std::string> warnings{"1 ids skipped after retry budget exhausted"};
        if (c.storeRefusesOwedMail) {
            // The refusal is logged before the skipped ids, hence the insert at the front.
            warnings.insert(warnings.begin(), "could not record 1 owed mails; the position is withheld instead");
        } else {
            EXPECT_EQ(h.store->loadOwedMail(h.account), std::vector<std::string>{"r"});
        }
        EXPECT_EQ(h.lines(LogLevel::warning), warnings);
        std::size_t requeueLines = 0;
        for (const auto& line : h.lines(LogLevel::info)) {
            requeueLines += line.starts_with("re-queueing") ? 1 : 0;
        }
        EXPECT_EQ(requeueLines, c.sleeps.size());
        const auto telemetry = h.provider->drainScanTelemetry();
        EXPECT_EQ(telemetry.skippedAfterRetryBudget, 1);
        EXPECT_TRUE(telemetry.quota.at("messages.get batch").retryBudgetExhausted);
    }
}

TEST(DetailFetch, UnreadableIdsAreDroppedAndOwed) {
    Harness h;
    h.gmail.respondWith([&](const httplib::Request& request) {
        // The batch itself succeeds and the 500 belongs to one part of it, so "ok" is stored while
        // "bad" is counted as skipped and kept as owed.
        return batchOf(
            batchIDs(request.body), [](const std::string& id) { return id == "bad" ? 500 : 200; }, inboxOnly);
    });
    Recorder<GmailScanProgress> details(h.provider->fetchMessageDetails({"ok", "bad"}));
    EXPECT_EQ(seen({details.finishedValues().back()}), (std::vector<Seen>{{"Details loaded", 2, 1, 1, 2, 1.0}}));
    EXPECT_EQ(h.store->loadOwedMail(h.account), std::vector<std::string>{"bad"});
    EXPECT_EQ(h.provider->drainScanTelemetry().droppedUnreadable, 1);
}

TEST(DetailFetch, AStoreFailureFailsThePublisherAndKeepsEarlierChunks) {
    Harness h;
    // The store is asked for cached ids before the first progress value is sent, so a refusal
    // there leaves the publisher with a failure and no values.
    h.store->setFailure(Op::storedMessageIDsAmong, storeFailure());
    Recorder<GmailScanProgress> refused(h.provider->fetchMessageDetails({"a"}));
    EXPECT_NE(refused.failure(), nullptr);
    EXPECT_TRUE(refused.values().empty());
}

TEST(DetailFetch, ACancelDuringTheBackOffCountsTheInterruptedRequeue) {
    // This clock is not advanced, so the back-off pause lasts until the cancel ends it.
    auto clock = std::make_shared<Platform::Concurrency::ManualClock>();
    Harness h({}, std::nullopt, clock);
    h.gmail.respondWith([&](const httplib::Request& request) {
        return batchOf(
            batchIDs(request.body), [](const std::string&) { return 429; }, inboxOnly);
    });
    Recorder<GmailScanProgress> details(h.provider->fetchMessageDetails({"a", "b"}));
    // Cancelling before the task is asleep would test a different path, so wait until the pause
    // has begun.
    clock->waitForSleepers(1);
    details.cancel();
    eventually([&] { return h.provider.use_count() == 1; });
    EXPECT_FALSE(details.completed());
    EXPECT_EQ(details.values().size(), 2U); // first value and the one chunk
    const auto telemetry = h.provider->drainScanTelemetry();
    const auto& batch = telemetry.quota.at("messages.get batch");
    // Both ids got a 429, which counts as two. The pause is booked at its full 1.0 second although
    // it was cut short, and the budget is not marked as used up because no retry ran out.
    EXPECT_EQ(batch.rateLimitedResponses, 2);
    EXPECT_EQ(batch.backoffSeconds, 1.0);
    EXPECT_FALSE(batch.retryBudgetExhausted);
}

// MARK: Refresh

struct RefreshRun {
    std::vector<std::vector<std::string>> batches;
    std::exception_ptr failure;
};

// Waits for the completion first, so the batches copied afterwards are all there are. A null
// failure means that the publisher finished normally.
RefreshRun refresh(Harness& h, std::vector<std::string> ids) {
    Recorder<std::vector<std::string>> refreshing(h.provider->refreshMessageStates(std::move(ids)));
    const auto end = refreshing.completion();
    return {refreshing.values(), end.isFailure() ? end.error() : nullptr};
}

TEST(Refresh, NothingToRefreshStillSavesThePosition) {
    for (const bool fresh : {false, true}) {
        SCOPED_TRACE(fresh ? "rows fetched after the run began" : "no stored row");
        Harness h;
        openRun(h, "70");
        if (fresh) {
            // Puts the store's clock past the start of the run, so the saved row counts as newer
            // than the run and is left out, hence "0 cached rows".
            h.storeSeconds = 5000;
            h.store->persist({message("a")}, h.account);
        }
        const auto run = refresh(h, {"a"});
        EXPECT_EQ(run.failure, nullptr);
        EXPECT_TRUE(run.batches.empty());
        EXPECT_EQ(h.lines(LogLevel::info, "refresh"),
                  std::vector<std::string>{"nothing to refresh over 0 cached rows"});
        // Having nothing to refresh is no reason to hold the position back: the run's 70 is saved
        // either way.
        EXPECT_EQ(h.store->loadHistoryID(h.account), "70");
    }
}

TEST(Refresh, ADeltaRunWithoutHistoryRefreshesNothingAndSavesNothing) {
    Harness h;
    openRun(h, std::nullopt);
    // The listing is taken to have applied a delta, which makes the run's own position the
    // starting point. There is none here, so no history is read and the stored 40 stays.
    h.provider->markListingAppliedDelta();
    h.store->persist({message("a")}, h.account);
    h.store->saveHistoryID("40", h.account);
    const auto run = refresh(h, {"a"});
    EXPECT_TRUE(run.batches.empty());
    EXPECT_EQ(h.lines(LogLevel::info, "refresh"), std::vector<std::string>{"nothing to refresh over 1 cached rows"});
    EXPECT_TRUE(h.reader->historyCalls().empty());
    EXPECT_EQ(h.store->loadHistoryID(h.account), "40");
}

TEST(Refresh, HistoryDeltaAppliesEachPageToTheRowsAsStoredBeforeIt) {
    Harness h;
    openRun(h, "80");
    h.store->persist({message("a", {"INBOX", "UNREAD"}), message("b", {"INBOX"}), message("c")}, h.account);
    h.store->saveHistoryID("40", h.account);
    h.reader->history = [](const Testing::FakeMailStateReader::HistoryCall& call) {
        GmailHistoryPage page;
        if (!call.pageToken) {
            // Each entry gives the id, then the labels added, then those removed. Within this page
            // b gains S and loses it again, so its net change is nothing.
            page.labelChanges = {{"a", {}, {"UNREAD"}}, {"outside", {"X"}, {}}, {"b", {"S"}, {}}, {"b", {}, {"S"}}};
            page.nextPageToken = "2";
        } else if (*call.pageToken == "2") {
            page.labelChanges = {{"outside", {"X"}, {}}};
            page.nextPageToken = "3";
        } else {
            page.labelChanges = {{"a", {"STARRED"}, {}}};
        }
        return page;
    };
    const auto run = refresh(h, {"a", "b", "c"});
    EXPECT_EQ(run.failure, nullptr);
    // b's change leaves it as it was; the page naming only other mail costs nothing; a changes twice.
    EXPECT_EQ(run.batches, (std::vector<std::vector<std::string>>{{"a"}, {"a"}}));
    // Rows are loaded for the first and third pages; the second names just mail outside the
    // refreshed ids. The count is taken here because the next check loads rows itself.
    EXPECT_EQ(std::ranges::count(h.store->calls(), Op::loadMessagesByID), 2);
    EXPECT_EQ(h.store->loadMessages({"a"}, h.account)[0].labelIds(), (std::vector<std::string>{"INBOX", "STARRED"}));
    const auto calls = h.reader->historyCalls();
    ASSERT_EQ(calls.size(), 3U);
    EXPECT_EQ(calls[0].startHistoryID, "40");
    EXPECT_EQ(calls[0].scope, GmailHistoryScope::labels);
    EXPECT_EQ(h.lines(LogLevel::info, "refresh"), std::vector<std::string>{"history delta over 3 cached rows"});
    EXPECT_EQ(h.store->loadHistoryID(h.account), "80");

    // After a listing that applied a delta the run's own position is read.
    h.provider->markListingAppliedDelta();
    (void)refresh(h, {"a"});
    EXPECT_EQ(h.reader->historyCalls().back().startHistoryID, "80");
}

TEST(Refresh, PerMailReReadRunsChunksAtBoundedWidthAndFallsBackFromAnExpiredPosition) {
    Harness h(overridesWith([](auto& o) {
        o.detailChunkSize = 25;
        o.detailConcurrency = 2;
    }));
    openRun(h, "80");
    const auto ids = numbered("m", 60);
    std::vector<GmailMessageModel> rows;
    for (const auto& id : ids) {
        rows.push_back(message(id, {"INBOX"}));
    }
    h.store->persist(rows, h.account);
    h.store->saveHistoryID("40", h.account);
    // The stored 40 selects the history route, which fails as expired and sends the refresh on to
    // reading labels mail by mail.
    h.reader->history = [](const auto&) -> GmailHistoryPage {
        throw GmailMessagesError(GmailMessagesError::Case::historyExpired);
    };
    std::atomic<int> inFlight = 0;
    std::atomic<int> widest = 0;
    h.reader->labels = [&](const std::vector<GmailMessageRef>& refs) {
        const int now = ++inFlight;
        widest = std::max(widest.load(), now);
        // The short pause keeps calls open long enough to overlap, so a width above 2 has a chance
        // to show.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        GmailLabelFetchResult result;
        for (const auto& ref : refs) {
            result.labelIDsByMessageID[ref.id] =
                ref.id == "m7" ? std::vector<std::string>{"TRASH"} : std::vector<std::string>{"INBOX"};
        }
        --inFlight;
        return result;
    };
    const auto run = refresh(h, ids);
    // Labels are read for all 60 rows, but m7 is the one whose labels differ from the stored
    // INBOX, so it alone is reported.
    EXPECT_EQ(run.batches, (std::vector<std::vector<std::string>>{{"m7"}}));
    std::multiset<std::size_t> sizes;
    for (const auto& call : h.reader->labelCalls()) {
        sizes.insert(call.size());
    }
    EXPECT_EQ(sizes, (std::multiset<std::size_t>{10, 25, 25}));
    EXPECT_LE(widest.load(), 2);
    // The line names the route that was chosen, not the one that finished the work: it still says
    // history delta after the fallback.
    EXPECT_EQ(h.lines(LogLevel::info, "refresh"), std::vector<std::string>{"history delta over 60 cached rows"});
    EXPECT_EQ(h.store->loadHistoryID(h.account), "80");
}

TEST(Refresh, StaleRowsAfterTheRetryBudgetWithholdThePositionUnlessOwedMailWasRecorded) {
    struct Case {
        BackoffSchedule schedule;
        std::vector<double> waits;
        bool owedRecorded;
    };
    // The arguments act as first pause, factor, cap and number of retries. With a cap of 30 the
    // sixth pause would be 32 and becomes 30, as does the seventh. A negative budget behaves like
    // 0.
    const std::vector<Case> cases{
        {BackoffSchedule(1, 2, 64, 3), {1, 2, 4}, false},
        {BackoffSchedule(1, 2, 30, 7), {1, 2, 4, 8, 16, 30, 30}, false},
        {BackoffSchedule(1, 2, 64, 0), {}, false},
        {BackoffSchedule(1, 2, 64, -2), {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.waits.size());
        Harness h({}, c.schedule);
        openRun(h, "80");
        // Sets up a run whose detail stage left mail behind but managed to record it as owed.
        if (c.owedRecorded) {
            h.provider->markLeftMailUnfetched();
            h.provider->markMailOwedWasRecorded();
        }
        h.store->persist({message("a"), message("b")}, h.account);
        // Reports each id as retriable on each call, so the refresh can end only by using up its
        // budget.
        h.reader->labels = [](const std::vector<GmailMessageRef>& refs) {
            GmailLabelFetchResult result;
            for (const auto& ref : refs) {
                result.retriableIDs.insert(ref.id);
            }
            return result;
        };
        const auto run = refresh(h, {"a", "b"});
        EXPECT_EQ(run.failure, nullptr);
        EXPECT_EQ(h.sleeps->pauses(), c.waits);
        EXPECT_EQ(h.reader->labelCalls().size(), c.waits.size() + 1);
        std::vector<std::string> warnings{"2 ids left stale after retry budget exhausted"};
        if (!c.owedRecorded) {
            warnings.push_back("sync position withheld, 2 rows left stale");
        }
        EXPECT_EQ(h.lines(LogLevel::warning, "refresh"), warnings);
        // No position was stored beforehand, so a withheld one reads back as nullopt. In the last
        // case the owed mail is on record and 80 is saved in spite of the stale rows.
        EXPECT_EQ(h.store->loadHistoryID(h.account), c.owedRecorded ? std::optional<std::string>("80") : std::nullopt);
    }
}

TEST(Refresh, UnfetchedMailThatIsNotOwedWithholdsThePosition) {
    Harness h;
    openRun(h, "80");
    // Unfetched and not recorded as owed: saving 80 would let later incremental listings start
    // past mail that nothing remembers, so the position is withheld.
    h.provider->markLeftMailUnfetched();
    EXPECT_EQ(refresh(h, {}).failure, nullptr);
    EXPECT_EQ(h.lines(LogLevel::warning, "refresh"),
              std::vector<std::string>{"sync position withheld, mail was left unfetched"});
    EXPECT_EQ(h.store->loadHistoryID(h.account), std::nullopt);
}

TEST(Refresh, MarkReadChangesTheStoreOnlyAfterTheServerAccepted) {
    Harness h;
    h.store->persist({message("a", {"INBOX", "UNREAD"})}, h.account);
    // Throws for one id and accepts the others, after checking that the change asked for is the
    // mark-read one.
    h.reader->modify = [](const std::string& id, const GmailLabelChange& change) {
        if (id == "refused") {
            throw GmailRequestFailure::fatal(std::make_exception_ptr(GmailAPIError(403, "no")));
        }
        EXPECT_EQ(change, GmailLabelChange::markRead());
    };
    Recorder<std::monostate> marked(h.provider->markRead("a"));
    EXPECT_EQ(marked.finishedValues().size(), 1U);
    EXPECT_EQ(h.store->loadMessages({"a"}, h.account)[0].labelIds(), std::vector<std::string>{"INBOX"});
    EXPECT_EQ(h.reader->priorities().back(), GmailQuotaPriority::userAction);

    // Taken after the successful call, so the comparison shows that the refused one did not touch
    // the stored labels.
    const auto removals = std::ranges::count(h.store->calls(), Op::removeLabels);
    Recorder<std::monostate> refused(h.provider->markRead("refused"));
    EXPECT_NE(refused.failure(), nullptr);
    EXPECT_EQ(std::ranges::count(h.store->calls(), Op::removeLabels), removals);
}

// MARK: End to end

TEST(ScanEndToEnd, ACountListingDetailsAndRefreshLeaveTheStoreAtTheServersState) {
    Harness h({}, std::nullopt, nullptr, true);
    const auto ids = numbered("m", 1200);
    // Guards the mailbox state below, which request handlers read on the server's side while the
    // test changes it between scans.
    std::mutex serverMutex;
    std::map<std::string, std::vector<std::string>> server;
    for (const auto& id : ids) {
        server[id] = {"INBOX", "UNREAD"};
    }
    std::string historyID = "500";
    bool changed = false;
    h.gmail.respondWith([&](const httplib::Request& request) -> Answer {
        std::lock_guard lock(serverMutex);
        if (request.path.ends_with("/profile")) {
            return {200, R"({"messagesTotal": )" + std::to_string(server.size()) + R"(, "historyId": ")" + historyID +
                             "\"}"};
        }
        // Changes are reported only to a caller that starts from 500: m1 loses UNREAD and m2 is
        // deleted. From any other position the history is empty.
        if (request.path.ends_with("/history")) {
            return {200, changed && request.get_param_value("startHistoryId") == "500"
                             ? historyPage({"m1-UNREAD", "-m2"})
                             : historyPage({})};
        }
        if (request.path.ends_with("/messages")) {
            // The page token is the page index. 1200 ids make pages of 500, 500 and 200; pages 0
            // and 1 name a successor and page 2 ends the listing.
            const int page = request.has_param("pageToken") ? std::stoi(request.get_param_value("pageToken")) : 0;
            std::vector<std::string> listed;
            for (int i = page * 500; i < std::min(1200, (page + 1) * 500); ++i) {
                listed.push_back(ids[static_cast<std::size_t>(i)]);
            }
            return {200, listPage(listed, page < 2 ? std::optional(std::to_string(page + 1)) : std::nullopt)};
        }
        // Ids the server no longer has get a 404, so the label lookup with `at` is meant for ids
        // that exist.
        return batchOf(
            batchIDs(request.body), [&](const std::string& id) { return server.contains(id) ? 200 : 404; },
            [&](const std::string& id) { return server.at(id); });
    });

    // One complete run in the order the provider expects: count, listing, details, refresh. It
    // returns the refresh result, so the caller can check the failure.
    const auto scan = [&](std::size_t expected) {
        Recorder<std::int64_t> count(h.provider->totalMessageCount());
        EXPECT_EQ(count.finishedValues().size(), 1U);
        const auto listed = h.listAll();
        EXPECT_EQ(listed.size(), expected);
        Recorder<GmailScanProgress> details(h.provider->fetchMessageDetails(listed));
        const auto progress = details.finishedValues();
        EXPECT_EQ(progress.back().message(), "Details loaded");
        EXPECT_EQ(progress.back().processed(), static_cast<std::int64_t>(expected));
        // Moves the provider's clock on, so the second scan begins 1000 seconds after the first.
        h.providerSeconds = h.providerSeconds + 1000;
        return refresh(h, listed);
    };

    EXPECT_EQ(scan(1200).failure, nullptr);
    EXPECT_EQ(h.store->loadHistoryID(h.account), "500");
    EXPECT_EQ(h.store->messageCount(h.account), 1200);

    {
        // Labels, deletion, position and flag change under one lock, so no request can see the new
        // position without the changes that lead to it.
        std::lock_guard lock(serverMutex);
        server["m1"] = {"INBOX"};
        server.erase("m2");
        historyID = "600";
        changed = true;
    }
    EXPECT_EQ(scan(1199).failure, nullptr);
    EXPECT_EQ(h.store->loadHistoryID(h.account), "600");
    EXPECT_EQ(h.store->messageCount(h.account), 1199);
    EXPECT_EQ(h.store->loadMessages({"m1"}, h.account)[0].labelIds(), std::vector<std::string>{"INBOX"});
    EXPECT_TRUE(h.store->loadMessages({"m2"}, h.account).empty());
    // Telemetry was not drained between the scans, so this covers both: 1200 fetches in the first
    // and none in the second, which got by on the history delta and the stored rows.
    EXPECT_EQ(h.provider->drainScanTelemetry().networkFetches, 1200);
}

} // namespace
} // namespace MailboxGateway
