#include "ProviderFixture.hpp"

namespace MailboxGateway {
namespace {

using namespace ProviderFixture;

struct Progress {
    GmailMessagesProviderType::OnProgress callback() {
        return [this](std::int64_t count) {
            std::lock_guard lock(mutex);
            counts.push_back(count);
        };
    }
    std::vector<std::int64_t> taken() {
        std::lock_guard lock(mutex);
        return counts;
    }
    std::mutex mutex;
    std::vector<std::int64_t> counts;
};

std::vector<std::string> sorted(std::unordered_set<std::string> ids) {
    std::vector<std::string> list(ids.begin(), ids.end());
    std::ranges::sort(list);
    return list;
}

template <typename F> std::exception_ptr onTask(F&& call) {
    std::exception_ptr error;
    Platform::Concurrency::Task<void>([&] { error = thrown(call); }).value();
    return error;
}

bool isStoreDown(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::runtime_error& e) {
        return std::string(e.what()) == "store down";
    } catch (...) {
        return false;
    }
}

std::optional<std::int64_t> statusOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const GmailRequestFailure& failure) {
        if (const auto api = failure.apiError()) {
            return api->statusCode();
        }
    } catch (...) {
    }
    return std::nullopt;
}

TEST(ListingRoutes, FullListingWithoutHistoryWritesNoCheckpointButRunsTheDiff) {
    Harness h;
    h.store->persist({message("a"), message("stale1"), message("stale2")}, h.account);
    h.gmail.script({{200, listPage({"a", "b"}, "p2")}, {200, listPage({"c"})}});
    Progress progress;
    Recorder<std::vector<std::string>> listing(h.provider->fetchMessageList(progress.callback()));
    EXPECT_EQ(listing.finishedValues(), (std::vector<std::vector<std::string>>{{"a", "b", "c"}}));
    EXPECT_EQ(progress.taken(), (std::vector<std::int64_t>{2, 3}));
    EXPECT_EQ(h.store->loadListingCheckpoint(h.account), std::nullopt);
    EXPECT_EQ(sorted(h.store->storedMessageIDs(h.account)), std::vector<std::string>{"a"});
    EXPECT_EQ(h.lines(LogLevel::info), (std::vector<std::string>{"full listing", "cache diff removed 2 stale rows"}));
    const auto requests = h.gmail.requests();
    ASSERT_EQ(requests.size(), 2U);
    EXPECT_EQ(requests[0].get_param_value("q"), "-in:trash");
    EXPECT_FALSE(requests[0].has_param("pageToken"));
    EXPECT_EQ(requests[1].get_param_value("pageToken"), "p2");
    EXPECT_EQ(requests[1].get_param_value("q"), "-in:trash");
}

TEST(ListingRoutes, FullListingAppendsAfterAStoredCheckpointAndAnswersOnlyItsOwnIds) {
    Harness h;
    h.store->appendListingPage({"old"}, "stale-token", "5", h.account);
    h.gmail.script({{200, listPage({"a"}, "p2")}, {200, listPage({"b"})}});
    std::vector<std::string> listed;
    EXPECT_EQ(onTask([&] { listed = h.provider->listWholeMailbox("9", [](std::int64_t) {}); }), nullptr);
    EXPECT_EQ(listed, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(h.store->loadListingCheckpoint(h.account),
              (GmailListingCheckpoint{"9", std::nullopt, {"old", "a", "b"}}));
}

TEST(ListingRoutes, EmptyMailboxWithHistoryStoresACompleteEmptyCheckpointAndDropsEveryRow) {
    Harness h;
    h.reader->profile = [] { return GmailProfile{0, "12"}; };
    Recorder<std::int64_t> count(h.provider->totalMessageCount());
    (void)count.finishedValues();
    h.store->persist({message("x"), message("y")}, h.account);
    h.gmail.script({{200, R"({})"}});
    EXPECT_TRUE(h.listAll().empty());
    EXPECT_EQ(h.store->loadListingCheckpoint(h.account), (GmailListingCheckpoint{"12", std::nullopt, {}}));
    EXPECT_TRUE(h.store->storedMessageIDs(h.account).empty());
}

TEST(ListingRoutes, ContinuedCheckpointReportsItsIdsFirstAndAppendsUnderItsOwnHistory) {
    Harness h;
    h.store->appendListingPage({}, "tok", "5", h.account);
    h.gmail.script({{200, listPage({"a"}, "t2")}, {200, listPage({"b"})}, {200, historyPage({})}});
    Progress progress;
    std::vector<std::string> listed;
    EXPECT_EQ(onTask([&] {
                  listed = h.provider->resumeListing(*h.store->loadListingCheckpoint(h.account), std::nullopt,
                                                     progress.callback());
              }),
              nullptr);
    EXPECT_EQ(listed, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(progress.taken(), (std::vector<std::int64_t>{0, 1, 2, 2}));
    // Without a run history id the checkpoint keeps the continuation's appends only.
    EXPECT_EQ(h.store->loadListingCheckpoint(h.account), (GmailListingCheckpoint{"5", std::nullopt, {"a", "b"}}));
    const auto requests = h.gmail.requests();
    ASSERT_EQ(requests.size(), 3U);
    EXPECT_EQ(requests[0].get_param_value("pageToken"), "tok");
    EXPECT_EQ(requests[2].get_param_value("startHistoryId"), "5");
    EXPECT_EQ(h.lines(LogLevel::info),
              std::vector<std::string>{"listing continued from its checkpoint (0 ids in hand)"});
}

TEST(ListingRoutes, OnlyA400OnTheStoredTokenFallsBackToTheWholeMailbox) {
    struct Case {
        const char* name;
        std::vector<Answer> answers;
        std::optional<std::int64_t> propagated;
        std::vector<std::string> checkpointIDs;
    };
    const std::vector<Case> cases{
        {"400 on the stored token", {apiError(400), {200, listPage({"n"})}}, std::nullopt, {"n"}},
        {"404 on the stored token", {apiError(404)}, 404, {"a"}},
        {"400 on a later page", {{200, listPage({"b"}, "t2")}, apiError(400)}, 400, {"a", "b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        h.store->appendListingPage({"a"}, "tok", "5", h.account);
        h.gmail.script(c.answers);
        std::vector<std::string> listed;
        const auto error = onTask([&] {
            listed = h.provider->resumeListing(*h.store->loadListingCheckpoint(h.account), "9", [](std::int64_t) {});
        });
        if (c.propagated) {
            EXPECT_EQ(statusOf(error), c.propagated);
            EXPECT_EQ(h.store->loadListingCheckpoint(h.account)->ids, c.checkpointIDs);
        } else {
            EXPECT_EQ(error, nullptr);
            EXPECT_EQ(listed, c.checkpointIDs);
            EXPECT_EQ(h.store->loadListingCheckpoint(h.account), (GmailListingCheckpoint{"9", std::nullopt, {"n"}}));
            EXPECT_EQ(
                h.lines(LogLevel::info),
                (std::vector<std::string>{"listing continued from its checkpoint (1 ids in hand)",
                                          "listing checkpoint's page token rejected, listing the whole mailbox"}));
        }
    }
}

TEST(ListingRoutes, ExpiredCheckpointHistoryListsTheWholeMailbox) {
    Harness h;
    h.store->appendListingPage({"a", "b"}, std::nullopt, "5", h.account);
    h.gmail.script({apiError(404), {200, listPage({"c"})}});
    std::vector<std::string> listed;
    EXPECT_EQ(onTask([&] {
                  listed =
                      h.provider->resumeListing(*h.store->loadListingCheckpoint(h.account), "9", [](std::int64_t) {});
              }),
              nullptr);
    EXPECT_EQ(listed, std::vector<std::string>{"c"});
    EXPECT_EQ(h.store->loadListingCheckpoint(h.account), (GmailListingCheckpoint{"9", std::nullopt, {"c"}}));
    EXPECT_EQ(h.lines(LogLevel::info),
              (std::vector<std::string>{"listing reused from its checkpoint (2 ids in hand)",
                                        "listing checkpoint expired, listing the whole mailbox"}));
}

TEST(ListingRoutes, AFallbackWhoseClearFailsPropagatesAndListsNothing) {
    Harness h;
    h.store->appendListingPage({"a"}, std::nullopt, "5", h.account);
    h.gmail.script({apiError(404), {200, listPage({"c"})}});
    h.store->setFailure(Op::clearListingCheckpoint, storeFailure());
    const auto checkpoint = *h.store->loadListingCheckpoint(h.account);
    EXPECT_TRUE(isStoreDown(onTask([&] { (void)h.provider->resumeListing(checkpoint, "9", [](std::int64_t) {}); })));
    EXPECT_EQ(h.gmail.requests().size(), 1U);
}

TEST(ListingRoutes, ReuseWithoutChangeMovesTheHistoryForwardAndKeepsTheIds) {
    for (const std::optional<std::string>& runHistory :
         {std::optional<std::string>("9"), std::optional<std::string>()}) {
        SCOPED_TRACE(runHistory.value_or("no run history"));
        Harness h;
        h.store->appendListingPage({"a", "b"}, std::nullopt, "5", h.account);
        h.gmail.script({{200, historyPage({})}});
        std::vector<std::string> listed;
        EXPECT_EQ(onTask([&] {
                      listed = h.provider->resumeListing(*h.store->loadListingCheckpoint(h.account), runHistory,
                                                         [](std::int64_t) {});
                  }),
                  nullptr);
        EXPECT_EQ(listed, (std::vector<std::string>{"a", "b"}));
        EXPECT_EQ(h.store->loadListingCheckpoint(h.account),
                  (GmailListingCheckpoint{runHistory.value_or("5"), std::nullopt, {"a", "b"}}));
        const auto calls = h.store->calls();
        EXPECT_EQ(std::ranges::count(calls, Op::clearListingCheckpoint), 0);
        EXPECT_EQ(std::ranges::count(calls, Op::appendListingPage), runHistory ? 2 : 1);
    }
}

TEST(ListingRoutes, ReuseWithDeletionsRemovesRowsAndRewritesTheCheckpoint) {
    Harness h;
    h.store->persist({message("a"), message("b"), message("c")}, h.account);
    h.store->appendListingPage({"a", "b", "c"}, std::nullopt, "5", h.account);
    h.gmail.script({{200, historyPage({"-b", "+n"}, "h2")}, {200, historyPage({})}});
    Progress progress;
    std::vector<std::string> listed;
    EXPECT_EQ(onTask([&] {
                  listed =
                      h.provider->resumeListing(*h.store->loadListingCheckpoint(h.account), "9", progress.callback());
              }),
              nullptr);
    EXPECT_EQ(listed, (std::vector<std::string>{"n", "a", "c"}));
    EXPECT_EQ(progress.taken(), (std::vector<std::int64_t>{3, 3}));
    EXPECT_EQ(h.store->loadListingCheckpoint(h.account), (GmailListingCheckpoint{"9", std::nullopt, {"n", "a", "c"}}));
    EXPECT_EQ(sorted(h.store->storedMessageIDs(h.account)), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(h.gmail.requests()[1].get_param_value("pageToken"), "h2");
    // The diff found nothing left to remove.
    EXPECT_EQ(std::ranges::count(h.store->calls(), Op::removeMessages), 1);
}

TEST(ListingRoutes, IncrementalListingPutsOwedIdsFirstAndForgetsDeletedOnes) {
    Harness h;
    h.store->persist(
        {message("s1", {"INBOX"}, 3), message("s2", {"UNREAD", "INBOX"}, 2), message("gone", {"INBOX"}, 1)}, h.account);
    h.store->recordOwedMail({"owed", "gone"}, h.account);
    h.store->saveHistoryID("40", h.account);
    h.gmail.script({{200, historyPage({"+owed", "+new", "-gone", "s2-UNREAD", "unknown+STARRED"}, "h2")},
                    {200, historyPage({"s2+STARRED", "s2+A_LABEL"})}});
    const auto listed = h.listAll();
    // A label change of an unstored id brings it into view after the added ones.
    EXPECT_EQ(listed, (std::vector<std::string>{"owed", "new", "unknown", "s1", "s2"}));
    EXPECT_EQ(h.store->loadOwedMail(h.account), std::vector<std::string>{"owed"});
    EXPECT_EQ(sorted(h.store->storedMessageIDs(h.account)), (std::vector<std::string>{"s1", "s2"}));
    const auto s2 = h.store->loadMessages({"s2"}, h.account);
    ASSERT_EQ(s2.size(), 1U);
    EXPECT_EQ(s2[0].labelIds(), (std::vector<std::string>{"A_LABEL", "INBOX", "STARRED"}));
    EXPECT_EQ(h.store->loadListingCheckpoint(h.account), std::nullopt);
    EXPECT_TRUE(h.provider->runStateSnapshot().listingAppliedDelta);
    EXPECT_EQ(h.lines(LogLevel::info),
              (std::vector<std::string>{"incremental listing",
                                        "history read over 2 page(s) (added=2, deleted=1, labelChanges=4)",
                                        "incremental listing done (listed=5)"}));
    EXPECT_EQ(h.gmail.requests()[0].get_param_value("startHistoryId"), "40");
}

TEST(ListingRoutes, LabelChangesOfUnstoredIdsAreSkippedAndAStoreFailureStopsTheStep) {
    Harness h;
    h.store->persist({message("a", {"INBOX"})}, h.account);
    const std::vector<GmailHistoryLabelChange> changes{{"nobody", {"X"}, {}}, {"a", {"B"}, {}}, {"a", {}, {"INBOX"}}};
    EXPECT_EQ(GmailMessagesProvider::groupLabelChangesByMessage(changes).at("a").size(), 2U);
    h.provider->applyHistoryLabelChanges(changes);
    EXPECT_EQ(h.store->loadMessages({"a"}, h.account)[0].labelIds(), std::vector<std::string>{"B"});
    EXPECT_EQ(h.store->loadMessages({"nobody"}, h.account).size(), 0U);

    h.store->setFailure(Op::updateLabels, storeFailure());
    EXPECT_TRUE(isStoreDown(thrown([&] { h.provider->applyHistoryLabelChanges({{"a", {"C"}, {}}}); })));
    h.provider->applyHistoryLabelChanges({}); // nothing to do touches nothing
}

TEST(ListingRoutes, StoredPageTokenRejectionIsAFatal400Only) {
    const auto api = [](int status) {
        return GmailRequestFailure::fatal(std::make_exception_ptr(GmailAPIError(status, "no")));
    };
    EXPECT_TRUE(GmailMessagesProvider::isStoredPageTokenRejection(api(400)));
    EXPECT_FALSE(GmailMessagesProvider::isStoredPageTokenRejection(api(404)));
    EXPECT_FALSE(GmailMessagesProvider::isStoredPageTokenRejection(
        GmailRequestFailure::fatal(std::make_exception_ptr(std::runtime_error("x")))));
    EXPECT_FALSE(GmailMessagesProvider::isStoredPageTokenRejection(GmailRequestFailure::rateLimited(std::nullopt)));
    EXPECT_FALSE(GmailMessagesProvider::isStoredPageTokenRejection(GmailRequestFailure::parsing()));
}

} // namespace
} // namespace MailboxGateway
