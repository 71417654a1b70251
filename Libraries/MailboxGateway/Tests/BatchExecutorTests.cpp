#include "ProviderFixture.hpp"

#include <MailboxGateway/Executor/GmailBatchExecutor.hpp>

#include <Platform/Foundation/JSONReader.hpp>

namespace MailboxGateway {
namespace {

using namespace ProviderFixture;
using Platform::Foundation::JSONReader;
using WriteKind = GmailWriteOperation::Kind;

struct WriteHarness {
    explicit WriteHarness(QuotaPolicy::Overrides overrides = {},
                          std::shared_ptr<const Platform::Concurrency::Clock> pacing = nullptr)
        : c(gmail.base(), overrides, timings) {
        GmailWriteTransportEnvironment transportEnvironment{gmail.base(), pacing ? pacing : pauses};
        transport = std::make_shared<GmailWriteTransport>(c.policy, timings, c.requestExecutor,
                                                          std::move(transportEnvironment));
        GmailBatchExecutorEnvironment environment;
        environment.now = [] { return Date(500); };
        environment.execCategory = Platform::LogKit::LogCategory("gmail.exec", c.log);
        environment.storeCategory = Platform::LogKit::LogCategory("gmail.store", c.log);
        executor = GmailBatchExecutor::make(account, transport, c.coordinator, store, c.policy, redactedTag(email),
                                            std::move(environment));
    }

    [[nodiscard]] std::vector<std::string> lines(LogLevel level) const {
        std::vector<std::string> texts;
        const std::string prefix = "📧 Gmail exec [" + redactedTag(email) + "]: ";
        for (const auto& line : c.log->lines()) {
            if (line.level == level && line.message.starts_with(prefix)) {
                texts.push_back(line.message.substr(prefix.size()));
            }
        }
        return texts;
    }
    [[nodiscard]] std::vector<std::string> linesStarting(const std::string& start) const {
        std::vector<std::string> found;
        for (const auto& line : lines(LogLevel::info)) {
            if (line.starts_with(start)) {
                found.push_back(line);
            }
        }
        return found;
    }
    [[nodiscard]] std::vector<httplib::Request> requests(const std::string& method) const {
        std::vector<httplib::Request> found;
        for (const auto& request : gmail.requests()) {
            if (request.method == method) {
                found.push_back(request);
            }
        }
        return found;
    }

    struct Run {
        std::vector<GmailBatchProgress> values;
        Completion<std::exception_ptr> end = Completion<std::exception_ptr>::finished();
        [[nodiscard]] GmailBatchOutcome outcome() const {
            return values.empty() || !values.back().outcome ? GmailBatchOutcome{} : *values.back().outcome;
        }
    };
    Run execute(const GmailWriteOperation& operation, const std::vector<std::string>& ids) {
        Recorder<GmailBatchProgress> recorder(executor->execute(operation, ids));
        const auto end = recorder.completion();
        return {recorder.values(), end};
    }

    const std::string account{email};
    FakeGmail gmail;
    std::shared_ptr<GmailWriteTimingCounters> timings = std::make_shared<GmailWriteTimingCounters>();
    Client c;
    std::shared_ptr<RecordingPauses> pauses = std::make_shared<RecordingPauses>();
    std::shared_ptr<Storage> store = std::make_shared<Storage>([] { return Date(100); });
    std::shared_ptr<GmailWriteTransport> transport;
    std::shared_ptr<GmailBatchExecutor> executor;
};

std::vector<std::string> jsonTexts(const Platform::Foundation::JSONValue& object, const std::string& key) {
    std::vector<std::string> texts;
    for (const auto& element : *object.objectValue()->find(key)->arrayValue()) {
        texts.push_back(*element.stringValue());
    }
    return texts;
}

std::vector<std::string> requestIDs(const httplib::Request& request) {
    return jsonTexts(JSONReader::read(request.body), "ids");
}

GmailExecutionCheckpoint checkpointOf(const std::string& id, std::set<std::string> processed) {
    return {id, std::string(email), "trash", std::move(processed), 9, Date(1), Date(2)};
}

// MARK: Write operations and transport

TEST(WriteOperations, KindsLabelChangesAndEquality) {
    EXPECT_EQ(GmailWriteOperation::archive(), GmailWriteOperation::modifyLabels({{}, {"INBOX"}}));
    EXPECT_NE(GmailWriteOperation::modifyLabels({{"A", "B"}, {}}), GmailWriteOperation::modifyLabels({{"B", "A"}, {}}));
    EXPECT_NE(GmailWriteOperation::trash(), GmailWriteOperation::deleteDrafts());
    EXPECT_EQ(GmailWriteOperation::trash().labelChange(), (GmailLabelChange{{"TRASH"}, {"INBOX", "SPAM"}}));
    EXPECT_EQ(GmailWriteOperation::deleteDrafts().labelChange(), std::nullopt);
    using P = GmailWriteOperation::Permanence;
    using G = GmailWriteOperation::Grouping;
    EXPECT_EQ(GmailWriteOperation::archive().permanence(), P::reversible);
    EXPECT_EQ(GmailWriteOperation::trash().permanence(), P::recoverable);
    EXPECT_EQ(GmailWriteOperation::deleteDrafts().permanence(), P::permanent);
    EXPECT_EQ(GmailWriteOperation::trash().grouping(), G::batched);
    EXPECT_EQ(GmailWriteOperation::deleteDrafts().grouping(), G::perItem);
    EXPECT_EQ(GmailWriteOperation::archive().kindIdentifier(), "modifyLabels");
}

TEST(WriteTransport, BatchModifySendsExactlyTheThreeListsEmptyOnesIncluded) {
    WriteHarness h;
    h.gmail.script({{200, "{}"}});
    EXPECT_EQ(thrown([&] { h.transport->batchModify({"a", "b"}, {}, {"INBOX"}); }), nullptr);
    const auto requests = h.gmail.requests();
    ASSERT_EQ(requests.size(), 1U);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].path, "/gmail/v1/users/me/messages/batchModify");
    EXPECT_EQ(requests[0].get_header_value("Content-Type"), "application/json");
    EXPECT_EQ(requests[0].get_header_value("Authorization"), "Bearer ya29.token");
    const auto body = JSONReader::read(requests[0].body);
    EXPECT_EQ(body.objectValue()->size(), 3U);
    EXPECT_EQ(jsonTexts(body, "ids"), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(jsonTexts(body, "addLabelIds").empty());
    EXPECT_EQ(jsonTexts(body, "removeLabelIds"), std::vector<std::string>{"INBOX"});
}

TEST(WriteTransport, DraftDeletionSendsTheIdAsGivenAndRefusesOthers) {
    WriteHarness h;
    h.gmail.script({{204, ""}});
    EXPECT_EQ(thrown([&] { h.transport->deleteDraft("r-123_X"); }), nullptr);
    for (const char* bad : {"../messages/1", "a/b", "", "a?b", "a b"}) {
        SCOPED_TRACE(bad);
        EXPECT_TRUE(isInvalidURL(thrown([&] { h.transport->deleteDraft(bad); })));
    }
    const auto requests = h.gmail.requests();
    ASSERT_EQ(requests.size(), 1U);
    EXPECT_EQ(requests[0].method, "DELETE");
    EXPECT_EQ(requests[0].path, "/gmail/v1/users/me/drafts/r-123_X");
    EXPECT_FALSE(requests[0].has_header("Content-Type"));
}

TEST(WriteTransport, DraftPagesAskWithTheirTokenOnly) {
    WriteHarness h;
    h.gmail.script({{200, R"({"drafts": [{"id": "d1", "message": {"id": "m1"}}], "nextPageToken": "n"})"},
                    {200, "{}"},
                    {200, "{}"}});
    EXPECT_EQ(h.transport->listDrafts(std::nullopt), (GmailDraftPage{{{"m1", "d1"}}, "n"}));
    (void)h.transport->listDrafts("");
    (void)h.transport->listDrafts("n");
    const auto requests = h.gmail.requests();
    ASSERT_EQ(requests.size(), 3U);
    EXPECT_EQ(requests[0].get_param_value("maxResults"), "500");
    EXPECT_EQ(requests[0].get_param_value("fields"), "drafts(id,message/id),nextPageToken");
    EXPECT_FALSE(requests[0].has_param("pageToken"));
    EXPECT_FALSE(requests[1].has_param("pageToken"));
    EXPECT_EQ(requests[2].get_param_value("pageToken"), "n");
}

TEST(WriteTransport, DraftPageParse) {
    struct Case {
        const char* body;
        std::map<std::string, std::string> drafts;
        std::optional<std::string> next;
    };
    const std::vector<Case> cases{
        {"{}", {}, std::nullopt},
        {R"({"drafts": 3, "nextPageToken": 4})", {}, std::nullopt},
        {R"({"drafts": [{"id": "d1", "message": {}}, {"id": "d2"}, 5, {"message": {"id": "m"}},
                        {"id": "d3", "message": {"id": "m3"}}, {"id": "d4", "message": {"id": "m3"}}]})",
         {{"m3", "d4"}},
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        EXPECT_EQ(GmailDraftPage::parse(c.body), (GmailDraftPage{c.drafts, c.next}));
    }
    const auto noData = thrown([] { (void)GmailDraftPage::parse("[1]"); });
    EXPECT_TRUE(Platform::Core::holds<GmailMessagesError>(noData));
    const auto malformed = thrown([] { (void)GmailDraftPage::parse("{\"drafts\""); });
    EXPECT_NE(malformed, nullptr);
    EXPECT_FALSE(Platform::Core::holds<GmailMessagesError>(malformed));
}

TEST(WriteTransport, TimingsAreTakenOnceAndSummarised) {
    WriteHarness h;
    h.timings->recordRequest("x", 3);
    h.timings->recordRequest("x", 1);
    h.timings->recordQuotaWait("x", -2);
    h.timings->recordRateLimited("x", 4);
    h.timings->recordTransportRetry("x", 1.5);
    h.timings->recordServerErrorRetry("x", 503);
    EXPECT_EQ(h.transport->takeTimings().summary(),
              "requests=2 request=4.00s (avg 2.00s) quotaWait=0.00s token=0.00s backoff=4.00s (429s=1) "
              "pacing=0.00s networkWait=1.50s (resent=1)");
    const auto second = h.transport->takeTimings();
    EXPECT_EQ(second, GmailWriteTimings{});
    EXPECT_EQ(second.summary(), "requests=0 request=0.00s (avg 0.00s) quotaWait=0.00s token=0.00s backoff=0.00s "
                                "(429s=0) pacing=0.00s networkWait=0.00s (resent=0)");
}

TEST(WriteTransport, ACancelledPacingStillCountsTheTimeWaited) {
    auto clock = std::make_shared<Platform::Concurrency::ManualClock>();
    WriteHarness h({}, clock);
    Platform::Concurrency::Task<void> pacing([&] { h.transport->paceBetweenChunks(); });
    clock->waitForSleepers(1);
    clock->advance(Duration::milliseconds(400));
    pacing.cancel();
    EXPECT_TRUE(Platform::Core::holds<Platform::Concurrency::CancellationError>(pacing.result().error()));
    EXPECT_DOUBLE_EQ(h.transport->takeTimings().pacingSeconds, 0.4);
}

// MARK: Batch executor

TEST(BatchExecutor, NothingIsSentWithoutASubscription) {
    WriteHarness h;
    const auto publisher = h.executor->execute(GmailWriteOperation::trash(), {"a"});
    const auto drafts = h.executor->execute(GmailWriteOperation::deleteDrafts(), {"a"});
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(h.gmail.requests().empty());
    EXPECT_FALSE(h.executor->isRunning());
}

TEST(BatchExecutor, AnEmptyListCompletesAndClearsTheCheckpoint) {
    WriteHarness h;
    h.store->saveCheckpoint(checkpointOf("other", {"z"}), GmailCheckpointSlot::batchExecution);
    const auto run = h.execute(GmailWriteOperation::trash(), {});
    EXPECT_TRUE(run.end.isFinished());
    EXPECT_EQ(run.values, (std::vector<GmailBatchProgress>{{0, 0, 0, true, GmailBatchOutcome{}}}));
    EXPECT_EQ(h.executor->pendingCheckpoint(), std::nullopt);
    EXPECT_EQ(std::ranges::count(h.store->calls(), Op::removeMessages), 0);
    EXPECT_EQ(h.lines(LogLevel::info).front(),
              "trash starting — 0 of 0 ids to send (0 already processed), 0 chunk(s) of up to 250");
    EXPECT_TRUE(h.lines(LogLevel::info).back().starts_with("trash complete in "));
}

TEST(BatchExecutor, SixHundredIdsGoInThreeChunksWithCheckpointsPausesAndBackgroundHeldBack) {
    WriteHarness h;
    const auto ids = numbered("m", 600);
    std::vector<GmailMessageModel> rows;
    for (const auto& id : ids) {
        rows.push_back(message(id));
    }
    h.store->persist(rows, h.account);
    std::atomic<bool> backgroundServed = false;
    std::optional<Platform::Concurrency::Task<void>> background;
    std::vector<bool> servedDuring;
    std::vector<std::size_t> checkpointsSeen;
    h.gmail.respondWith([&](const httplib::Request&) {
        servedDuring.push_back(backgroundServed.load());
        checkpointsSeen.push_back(h.store->loadCheckpoint(h.account, GmailCheckpointSlot::batchExecution)
                                      .value_or(GmailExecutionCheckpoint{})
                                      .processedIDs.size());
        if (!background) {
            background.emplace([&] {
                h.c.coordinator->acquire(1, GmailQuotaPriority::background);
                backgroundServed = true;
            });
        }
        return Answer{200, "{}"};
    });
    const auto run = h.execute(GmailWriteOperation::trash(), ids);
    EXPECT_TRUE(run.end.isFinished());
    const auto posts = h.requests("POST");
    ASSERT_EQ(posts.size(), 3U);
    EXPECT_EQ(requestIDs(posts[0]).size(), 250U);
    EXPECT_EQ(requestIDs(posts[1]).size(), 250U);
    EXPECT_EQ(requestIDs(posts[2]).size(), 100U);
    EXPECT_EQ(jsonTexts(JSONReader::read(posts[0].body), "addLabelIds"), std::vector<std::string>{"TRASH"});
    EXPECT_EQ(jsonTexts(JSONReader::read(posts[0].body), "removeLabelIds"),
              (std::vector<std::string>{"INBOX", "SPAM"}));
    EXPECT_EQ(checkpointsSeen, (std::vector<std::size_t>{0, 250, 500}));
    EXPECT_EQ(h.pauses->pauses(), (std::vector<double>{1.0, 1.0}));
    EXPECT_EQ(servedDuring, (std::vector<bool>{false, false, false}));
    eventually([&] { return backgroundServed.load(); });
    background->value();
    ASSERT_EQ(run.values.size(), 4U);
    EXPECT_EQ(run.values[1], (GmailBatchProgress{500, 0, 600, false, std::nullopt}));
    EXPECT_EQ(run.outcome().succeededIDs.size(), 600U);
    EXPECT_EQ(h.store->messageCount(h.account), 0);
    EXPECT_EQ(h.executor->pendingCheckpoint(), std::nullopt);
    const auto chunkLines = h.linesStarting("trash chunk ");
    ASSERT_EQ(chunkLines.size(), 3U);
    EXPECT_TRUE(chunkLines[2].starts_with("trash chunk 3/3 — 100 ids in "));
    EXPECT_TRUE(chunkLines[2].ends_with("; 600/600 processed"));
    EXPECT_EQ(h.lines(LogLevel::info).front(),
              "trash starting — 600 of 600 ids to send (0 already processed), 3 chunk(s) of up to 250");
    const auto summary = h.lines(LogLevel::info).back();
    EXPECT_TRUE(summary.starts_with("trash complete in ")) << summary;
    EXPECT_NE(summary.find(" — 600 succeeded, 0 failed, 0 skipped ("), std::string::npos) << summary;
    EXPECT_NE(summary.find(") | requests=3 request="), std::string::npos) << summary;
    EXPECT_NE(summary.find(" pacing=0.00s networkWait=0.00s (resent=0) checkpoint="), std::string::npos) << summary;
}

TEST(BatchExecutor, AnExecutionCancelledDuringPacingResumesWhereItStopped) {
    auto clock = std::make_shared<Platform::Concurrency::ManualClock>();
    WriteHarness h({}, clock);
    h.gmail.respondWith([](const httplib::Request&) { return Answer{200, "{}"}; });
    const auto ids = numbered("m", 600);
    Recorder<GmailBatchProgress> first(h.executor->execute(GmailWriteOperation::trash(), ids));
    clock->waitForSleepers(1);
    first.cancel();
    eventually([&] { return !h.executor->isRunning(); });
    const auto stored = h.executor->pendingCheckpoint();
    ASSERT_NE(stored, std::nullopt);
    EXPECT_EQ(stored->processedIDs.size(), 250U);
    EXPECT_TRUE(h.lines(LogLevel::info).back().starts_with("trash cancelled, checkpoint kept in "));

    std::vector<std::string> reversed(ids.rbegin(), ids.rend());
    Recorder<GmailBatchProgress> second(h.executor->execute(GmailWriteOperation::trash(), reversed));
    clock->waitForSleepers(1);
    clock->advance(Duration::milliseconds(1000));
    const auto values = second.finishedValues();
    ASSERT_FALSE(values.empty());
    EXPECT_EQ(values.back().outcome->skippedAlreadyProcessed.size(), 250U);
    EXPECT_EQ(values.back().outcome->succeededIDs.size(), 350U);
    EXPECT_EQ(h.requests("POST").size(), 3U);
    EXPECT_EQ(h.linesStarting("resuming checkpoint"),
              std::vector<std::string>{"resuming checkpoint — 250/600 already processed"});
}

TEST(BatchExecutor, AnAllSkippedResumeSendsNothingAndRemovesNoRows) {
    WriteHarness h;
    h.store->persist({message("a"), message("b")}, h.account);
    const auto id = GmailBatchExecutor::executionIdentifier(GmailWriteOperation::trash(), {"a", "b"});
    h.store->saveCheckpoint(checkpointOf(id, {"a", "b"}), GmailCheckpointSlot::batchExecution);
    const auto run = h.execute(GmailWriteOperation::trash(), {"b", "a"});
    EXPECT_TRUE(h.gmail.requests().empty());
    EXPECT_EQ(run.outcome(), (GmailBatchOutcome{{}, {}, {"a", "b"}}));
    EXPECT_EQ(h.executor->pendingCheckpoint(), std::nullopt);
    EXPECT_EQ(h.store->messageCount(h.account), 2);
}

TEST(BatchExecutor, AForeignCheckpointIsIgnoredAndOverwritten) {
    WriteHarness h;
    h.gmail.respondWith([](const httplib::Request&) { return Answer{200, "{}"}; });
    h.store->saveCheckpoint(checkpointOf("someone-else", {"a"}), GmailCheckpointSlot::batchExecution);
    h.store->setFailure(Op::clearCheckpoint, storeFailure());
    const auto run = h.execute(GmailWriteOperation::trash(), {"a", "b"});
    EXPECT_EQ(run.outcome().succeededIDs, (std::set<std::string>{"a", "b"}));
    const auto stored = h.executor->pendingCheckpoint();
    ASSERT_NE(stored, std::nullopt);
    EXPECT_EQ(stored->executionID, GmailBatchExecutor::executionIdentifier(GmailWriteOperation::trash(), {"a", "b"}));
    EXPECT_EQ(stored->processedIDs, (std::set<std::string>{"a", "b"}));
    EXPECT_EQ(stored->createdAt, Date(500));
    EXPECT_EQ(h.lines(LogLevel::error),
              std::vector<std::string>{"completed, but the checkpoint was not cleared: store down"});
}

TEST(BatchExecutor, DuplicatesCountInTotalOnceInProcessedAndAreSentTwice) {
    WriteHarness h({}, nullptr);
    h.gmail.respondWith([](const httplib::Request&) { return Answer{200, "{}"}; });
    const auto run = h.execute(GmailWriteOperation::archive(), {"a", "b", "a"});
    EXPECT_EQ(run.values.back().total, 3);
    EXPECT_EQ(run.values.back().processed, 2);
    EXPECT_EQ(requestIDs(h.requests("POST")[0]), (std::vector<std::string>{"a", "b", "a"}));
    EXPECT_TRUE(jsonTexts(JSONReader::read(h.requests("POST")[0].body), "addLabelIds").empty());
}

TEST(BatchExecutor, StopsAreHonouredBetweenChunksOnly) {
    {
        SCOPED_TRACE("stop before the first chunk");
        WriteHarness h;
        h.store->saveCheckpoint(checkpointOf("kept", {"x"}), GmailCheckpointSlot::batchExecution);
        h.executor->requestStop(); // while idle: cleared by the next start
        h.gmail.respondWith([&](const httplib::Request&) {
            h.executor->requestStop();
            return Answer{200, R"({"drafts": [{"id": "d1", "message": {"id": "a"}}]})"};
        });
        const auto run = h.execute(GmailWriteOperation::deleteDrafts(), {"a"});
        EXPECT_TRUE(run.end.isFinished());
        EXPECT_EQ(run.values.size(), 1U);
        EXPECT_TRUE(h.requests("DELETE").empty());
        EXPECT_EQ(h.executor->pendingCheckpoint(), checkpointOf("kept", {"x"}));
        EXPECT_TRUE(h.lines(LogLevel::info).back().starts_with("deleteDrafts stopped, checkpoint kept in "));
    }
    {
        SCOPED_TRACE("stop during the last chunk");
        WriteHarness h(overridesWith([](auto& o) { o.batchModifyChunkSize = 2; }));
        h.store->persist({message("a"), message("b"), message("c")}, h.account);
        std::atomic<int> posts = 0;
        h.gmail.respondWith([&](const httplib::Request&) {
            if (++posts == 2) {
                h.executor->requestStop();
            }
            return Answer{200, "{}"};
        });
        const auto run = h.execute(GmailWriteOperation::trash(), {"a", "b", "c"});
        EXPECT_EQ(run.outcome().succeededIDs.size(), 3U);
        EXPECT_EQ(h.executor->pendingCheckpoint()->processedIDs.size(), 3U);
        EXPECT_EQ(h.store->messageCount(h.account), 3);
        EXPECT_TRUE(h.lines(LogLevel::info).back().starts_with("trash stopped, checkpoint kept in "));
    }
}

TEST(BatchExecutor, AFailedChunkGivesEveryIdTheRequestsReasonAndTheExecutionGoesOn) {
    WriteHarness h(overridesWith([](auto& o) { o.batchModifyChunkSize = 2; }));
    std::atomic<int> posts = 0;
    h.gmail.respondWith([&](const httplib::Request&) { return ++posts == 1 ? apiError(403) : Answer{200, "{}"}; });
    const auto run = h.execute(GmailWriteOperation::trash(), {"a", "b", "c"});
    EXPECT_TRUE(run.end.isFinished());
    EXPECT_EQ(run.outcome().failedIDs, (std::map<std::string, std::string>{{"a", "http(403)"}, {"b", "http(403)"}}));
    EXPECT_EQ(run.outcome().succeededIDs, std::set<std::string>{"c"});
    EXPECT_EQ(h.executor->pendingCheckpoint(), std::nullopt);

    WriteHarness offline(overridesWith([](auto& o) { o.networkMaxRetries = 0; }));
    offline.gmail.stop();
    const auto failed = offline.execute(GmailWriteOperation::trash(), {"a"});
    ASSERT_EQ(failed.outcome().failedIDs.size(), 1U);
    const auto reason = failed.outcome().failedIDs.at("a");
    EXPECT_TRUE(reason.starts_with("network(") && reason.ends_with(")") && reason.find("url") == std::string::npos)
        << reason;
    EXPECT_TRUE(offline.lines(LogLevel::info).back().starts_with("trash complete in "));
}

TEST(BatchExecutor, FailureReasonTable) {
    const auto api = [](int status) {
        return GmailRequestFailure::fatal(std::make_exception_ptr(GmailAPIError(status, "no")));
    };
    EXPECT_EQ(GmailBatchExecutor::failureReason(api(404)), "http(404)");
    EXPECT_EQ(
        GmailBatchExecutor::failureReason(GmailRequestFailure::fatal(std::make_exception_ptr(std::runtime_error("x")))),
        "fatal");
    EXPECT_EQ(GmailBatchExecutor::failureReason(GmailRequestFailure::rateLimited(2)), "rateLimited");
    EXPECT_EQ(GmailBatchExecutor::failureReason(GmailRequestFailure::authInvalid()), "authInvalid");
    EXPECT_EQ(GmailBatchExecutor::failureReason(GmailRequestFailure::parsing()), "parsing");
    EXPECT_EQ(GmailBatchExecutor::failureReason(GmailRequestFailure::network(
                  std::make_exception_ptr(std::system_error(ENOSPC, std::generic_category())))),
              "network(" + std::to_string(ENOSPC) + ")");
}

TEST(BatchExecutor, DraftsReloadTheIndexOnceAndTreatAGoneDraftAsDeleted) {
    WriteHarness h;
    std::atomic<int> listings = 0;
    h.gmail.respondWith([&](const httplib::Request& request) {
        if (request.method == "GET") {
            return ++listings == 1
                       ? Answer{200, R"({"drafts": [{"id": "d1", "message": {"id": "a"}}], "nextPageToken": "2"})"}
                   : listings == 2 ? Answer{200, R"({"drafts": [{"id": "d9", "message": {"id": "gone"}}]})"}
                                   : Answer{200, R"({"drafts": [{"id": "d2", "message": {"id": "late"}}]})"};
        }
        return request.path.ends_with("d9") ? apiError(404) : Answer{204, ""};
    });
    const auto first = h.execute(GmailWriteOperation::deleteDrafts(), {});
    EXPECT_EQ(listings.load(), 2); // loaded even for no ids
    EXPECT_EQ(h.linesStarting("draft index loaded"),
              std::vector<std::string>{h.linesStarting("draft index loaded").front()});
    EXPECT_TRUE(h.linesStarting("draft index loaded")
                    .front()
                    .starts_with("draft index loaded — 2 drafts across 2 page(s) in "));

    const auto run = h.execute(GmailWriteOperation::deleteDrafts(), {"a", "gone", "late", "missing"});
    EXPECT_EQ(listings.load(), 3); // one reload for "late", none for "missing"
    EXPECT_EQ(run.outcome().succeededIDs, (std::set<std::string>{"a", "gone", "late"}));
    EXPECT_EQ(run.outcome().failedIDs, (std::map<std::string, std::string>{{"missing", "draftNotFound"}}));
    std::vector<std::string> deleted;
    for (const auto& request : h.requests("DELETE")) {
        deleted.push_back(request.path.substr(request.path.rfind('/') + 1));
    }
    EXPECT_EQ(deleted, (std::vector<std::string>{"d1", "d9", "d2"}));
    EXPECT_EQ(h.linesStarting("deleteDrafts item ").size(), 1U); // the last item only
}

TEST(BatchExecutor, ExecutionIdentifiers) {
    const auto trash = GmailBatchExecutor::executionIdentifier(GmailWriteOperation::trash(), {"b", "a"});
    EXPECT_EQ(trash, "1a9de09e0e1de9fe");
    EXPECT_EQ(GmailBatchExecutor::executionIdentifier(GmailWriteOperation::trash(), {"a", "b"}), trash);
    EXPECT_EQ(GmailBatchExecutor::executionIdentifier(GmailWriteOperation::deleteDrafts(), {}), "290e30fdade5521e");
    EXPECT_EQ(
        GmailBatchExecutor::executionIdentifier(GmailWriteOperation::modifyLabels({{"STARRED"}, {"INBOX"}}), {"a"}),
        "a30f3deb79dc80ce");
    EXPECT_NE(GmailBatchExecutor::executionIdentifier(GmailWriteOperation::archive(), {"a"}),
              GmailBatchExecutor::executionIdentifier(GmailWriteOperation::modifyLabels({{}, {"UNREAD"}}), {"a"}));
}

} // namespace
} // namespace MailboxGateway
