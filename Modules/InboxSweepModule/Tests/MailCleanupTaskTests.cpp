/*
 * Exercises the cleanup task end to end against fakes. A test queues scripted answers on the
 * fixture's performer, builds a task from an action, a category and mails, runs it, and then
 * compares the result of each node with the calls made, log lines, reports, events and stored
 * checkpoint. Answers have to be queued before the run that consumes them, because execute()
 * returns only when the run is over. Two tests therefore run it on a second thread, so that they
 * can pause or cancel it midway.
 */
#include "CleanupTaskTestSupport.hpp"

#include <InboxSweepModule/Common/Sources/Cleanup/MailUnsubscribeUnanswered.hpp>
#include <InboxSweepModule/Common/Sources/Gmail/GmailMailStorage.hpp>

#include <MailboxGateway/Testing/FakeMessagesStorage.hpp>

#include <Platform/Cleaning/ControllableCancelledError.hpp>
#include <Platform/Concurrency/ContinuousClock.hpp>
#include <Platform/Publishers/AnyPublisher.hpp>
#include <Platform/Publishers/Empty.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

using namespace InboxSweepModule;
using namespace InboxSweepModuleDomain;
using InboxSweepModule::Testing::cleanupAccount;
using InboxSweepModule::Testing::CleanupTaskFixture;
using InboxSweepModuleDomain::Fixtures::mail;
using Platform::Cleaning::CleanQueueProgressValue;
using Platform::Cleaning::CleanTaskOutput;
using BatchAnswer = InboxSweepModuleDomain::Testing::ScriptedAnswer<BatchProgress, MailActionError>;
using UnsubscribeAnswer = InboxSweepModuleDomain::Testing::ScriptedAnswer<UnsubscribeOutcome, MailActionError>;
using Report = CleanupTaskFixture::Report;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

std::vector<MailID> ids(std::initializer_list<const char*> names) {
    std::vector<MailID> made;
    for (const char* name : names) {
        made.emplace_back(name);
    }
    return made;
}

BatchAnswer done(std::vector<MailID> processed, std::vector<MailID> rejected = {}) {
    // The total is taken before the vectors are moved into the progress, since a moved-from vector
    // no longer has a dependable size. Five processed and two rejected ids give a total of 7.
    const auto total = static_cast<std::int64_t>(processed.size() + rejected.size());
    return BatchAnswer::value(BatchProgress{std::move(processed), std::move(rejected), total});
}

Mail draftMail(const char* id) {
    return mail(id).withKinds(MailKindSet{MailKind::draft});
}

/// Each result as "ok <id>", "cancelled", "unanswered" or the mail action error's text.
std::vector<std::string> outcomes(const CleanTaskOutput& output) {
    // Results keep the order of the output, so a test can match texts to nodes by position. A
    // successful result has to hold a MailNode, because the cast is dereferenced unchecked.
    std::vector<std::string> texts;
    for (const auto& result : output) {
        if (result) {
            texts.push_back("ok " + std::dynamic_pointer_cast<MailNode>(*result)->model().id().rawValue());
            continue;
        }
        try {
            // Rethrowing is the way to get the concrete type back out of a stored exception
            // pointer. An error of a type not caught below leaves this function and fails the
            // calling test.
            std::rethrow_exception(result.error());
        } catch (const Platform::Cleaning::ControllableCancelledError&) {
            texts.emplace_back("cancelled");
        } catch (const MailUnsubscribeUnanswered&) {
            texts.emplace_back("unanswered");
        } catch (const MailActionError& error) {
            texts.push_back(error.description());
        }
    }
    return texts;
}

// The expected sizes agree with a tenth of the total rounded up, limited by the larger of the cap
// and a twentieth of the total, with a floor of 1. So 11 mails give 2, and 5,000 mails would give
// 500 but are held at 250. With a cap of 1, 39 mails stay at 1, 40 reach 2 and 1,000 reach 50.
// Zero and negative totals still give 1, so a batch is not empty.
TEST(CleanupBatchSizing, ProgressiveSizes) {
    struct Case {
        std::int64_t total;
        std::int64_t cap;
        std::int64_t size;
    };
    const Case cases[] = {{0, 250, 1}, {10, 250, 1}, {11, 250, 2}, {2'490, 250, 249}, {5'000, 250, 250},
                          {19, 1, 1},  {39, 1, 1},   {40, 1, 2},   {1'000, 1, 50},    {-3, 250, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(CleanupBatchSizing::progressiveSize(c.total, c.cap), c.size) << c.total << ", " << c.cap;
    }
}

// Batch sizes are asked for 100 mails. A fixed size ignores the consequence and is only raised to
// 1 when it is zero or negative. The progressive size is 10 for recoverable removal and 5 for
// permanent removal.
TEST(CleanupBatchSizing, BatchSizeByConsequence) {
    const auto recoverable = CleanupRunConsequence::uniform(CleanupConsequence::recoverable(30));
    const auto permanent = CleanupRunConsequence::uniform(CleanupConsequence::permanent());
    // Only 3 of the 100 mails are removed permanently here, yet the expected size is the 5 of a
    // fully permanent run, not a value between 5 and 10.
    const auto mixed = CleanupRunConsequence::mixed(3, 97, 30);
    struct Case {
        CleanupBatchSizing sizing;
        CleanupRunConsequence consequence;
        std::int64_t size;
    };
    const Case cases[] = {
        {CleanupBatchSizing::fixed(0), recoverable, 1},       {CleanupBatchSizing::fixed(1), recoverable, 1},
        {CleanupBatchSizing::fixed(-5), recoverable, 1},      {CleanupBatchSizing::fixed(30), permanent, 30},
        {CleanupBatchSizing::progressive(), recoverable, 10}, {CleanupBatchSizing::progressive(), permanent, 5},
        {CleanupBatchSizing::progressive(), mixed, 5},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.sizing.batchSize(100, c.consequence), c.size);
    }
    EXPECT_EQ(CleanupBatchSizing::fixed(3), CleanupBatchSizing::fixed(3));
    EXPECT_NE(CleanupBatchSizing::fixed(3), CleanupBatchSizing::fixed(4));
}

// The name and the first progress are checked without calling execute(), so both have to be in
// place once the factory has returned the task.
TEST(MailCleanupTask, CreationNamesTheTaskAndSetsItsFirstProgress) {
    CleanupTaskFixture f;
    const auto task = f.task(CleanupAction::remove, MailCategory::senders,
                             {mail("a").sized(100), mail("b").sized(-40), draftMail("d")});
    // One draft and two other mails make the consequence mixed(1, 2, 30): the draft counts as the
    // permanent part, the others as recoverable. The expected name is built from the same title
    // function, so a changed wording does not break this test.
    EXPECT_EQ(task->name(),
              "MailCleanupTask<" +
                  MailCleanupTask::progressTitle(CleanupAction::remove, CleanupRunConsequence::mixed(1, 2, 30)) + ">");
    EXPECT_EQ(task->taskProgressValue(), CleanQueueProgressValue::items(0, 3, 0, 200));
    EXPECT_EQ(task->progressable().estimatedUnitsCount(), 3);

    // An unsubscribe-only task reports progress in senders instead of items and bytes. With no
    // mails at all its unit estimate is still 1, not 0.
    const auto unsubscribing = f.task(CleanupAction::justUnsubscribe, MailCategory::manageSubscriptions, {});
    EXPECT_EQ(unsubscribing->taskProgressValue(), CleanQueueProgressValue::senders(0));
    EXPECT_EQ(unsubscribing->progressable().estimatedUnitsCount(), 1);
}

// No sizing is passed, so the fixture's default decides, and three drafts have to go out as three
// calls with one id each. One answer is queued for each of those calls.
TEST(MailCleanupTask, DraftsOnlyRemoveDeletesOneDraftPerBatch) {
    CleanupTaskFixture f;
    for (const char* id : {"d1", "d2", "d3"}) {
        f.performer->deleteDraftsAnswers.enqueue(done(ids({id})));
    }
    const auto task =
        f.task(CleanupAction::remove, MailCategory::drafts, {draftMail("d1"), draftMail("d2"), draftMail("d3")});

    EXPECT_THAT(outcomes(task->execute()), ElementsAre("ok d1", "ok d2", "ok d3"));
    const auto calls = f.performer->calls();
    ASSERT_EQ(calls.size(), 3u);
    for (std::size_t index = 0; index < calls.size(); ++index) {
        EXPECT_EQ(calls[index].requirement, "deleteDrafts");
        EXPECT_EQ(calls[index].ids.size(), 1u);
    }
    // The callback for processed mails runs once per batch with that batch's ids, not once at the
    // end with all three.
    EXPECT_THAT(f.processedBatches, ElementsAre(ids({"d1"}), ids({"d2"}), ids({"d3"})));
    // A run that handled everything leaves no checkpoint behind, and its mails are dropped from
    // the storage.
    EXPECT_EQ(f.storage->storedCheckpoint(cleanupAccount.email()), std::nullopt);
    EXPECT_EQ(f.storage->droppedMails(cleanupAccount.email()).size(), 3u);
}

// Batches of 3 are cut in list order, giving d1, m1, m2 and then d2, m3. Each batch is split by
// kind, so two batches make four calls. Were drafts grouped over the whole run instead, d1 and d2
// would share one call and the first deleteDrafts answer would not match.
TEST(MailCleanupTask, MixedRemoveDeletesTheBatchsDraftsBeforeTrashingTheRest) {
    CleanupTaskFixture f;
    f.performer->deleteDraftsAnswers.enqueue(done(ids({"d1"})));
    f.performer->trashAnswers.enqueue(done(ids({"m1", "m2"})));
    f.performer->deleteDraftsAnswers.enqueue(done(ids({"d2"})));
    f.performer->trashAnswers.enqueue(done(ids({"m3"})));
    const auto task =
        f.task(CleanupAction::remove, MailCategory::senders,
               {draftMail("d1"), mail("m1"), mail("m2"), draftMail("d2"), mail("m3")}, CleanupBatchSizing::fixed(3));

    EXPECT_THAT(outcomes(task->execute()), ElementsAre("ok d1", "ok m1", "ok m2", "ok d2", "ok m3"));
    // The performer records calls of different kinds in one sequence. Keeping the name and ids
    // together checks the order across kinds as well as the contents of each call.
    std::vector<std::pair<std::string, std::vector<MailID>>> calls;
    for (const auto& call : f.performer->calls()) {
        calls.emplace_back(call.requirement, call.ids);
    }
    EXPECT_THAT(calls, ElementsAre(std::pair{std::string("deleteDrafts"), ids({"d1"})},
                                   std::pair{std::string("trash"), ids({"m1", "m2"})},
                                   std::pair{std::string("deleteDrafts"), ids({"d2"})},
                                   std::pair{std::string("trash"), ids({"m3"})}));
}

// Two mails fit into one batch of up to 5, so a single archive call carries both and no trash call
// follows.
TEST(MailCleanupTask, ArchivingSendsBothGroupsToArchive) {
    CleanupTaskFixture f;
    f.performer->archiveAnswers.enqueue(done(ids({"m1", "m2"})));
    const auto task =
        f.task(CleanupAction::justArchive, MailCategory::spam, {mail("m1"), mail("m2")}, CleanupBatchSizing::fixed(5));
    EXPECT_THAT(outcomes(task->execute()), ElementsAre("ok m1", "ok m2"));
    EXPECT_EQ(f.performer->requirements(), std::vector<std::string>{"archive"});
}

// One sender that was unsubscribed is enough for an empty output: the unanswered bob adds no
// error. Three mails from two senders lead to one unsubscribe call.
TEST(MailCleanupTask, JustUnsubscribeWithOneUnsubscribedSenderAnswersNothing) {
    CleanupTaskFixture f;
    const Sender alice("alice@news.example", std::string("Alice"));
    const Sender bob("bob@news.example", std::nullopt);
    f.performer->unsubscribeAnswers.enqueue(UnsubscribeAnswer::value(UnsubscribeOutcome{
        {{alice, UnsubscribeResult::unsubscribed()}, {bob, UnsubscribeResult::unanswered("none")}}}));
    auto first = mail("a1").from(alice.address()).oneClick("https://news.example/u/a");
    first.displayName = "Alice";
    // The second mail from the same address has another display name. The expected sender list
    // holds alice once, in first-seen order, with the name from her first mail.
    auto second = mail("a2").from(alice.address()).oneClick("https://news.example/u/a");
    second.displayName = "Other name";
    const auto task = f.task(CleanupAction::justUnsubscribe, MailCategory::manageSubscriptions,
                             {first, mail("b1").from(bob.address()), second});

    EXPECT_TRUE(task->execute().empty());
    EXPECT_EQ(f.performer->requirements(), std::vector<std::string>{"unsubscribe"});
    EXPECT_THAT(f.performer->calls().front().senders, ElementsAre(alice, bob));
    // The two counters differ in unit. The progress value counts the one sender that was
    // unsubscribed, while the completed units cover all 3 mails, including bob's.
    EXPECT_EQ(task->taskProgressValue(), CleanQueueProgressValue::senders(1));
    EXPECT_EQ(task->progressable().completedUnitsCount(), 3);
    EXPECT_FALSE(f.storage->storedTokens(cleanupAccount.email()).empty());
}

// With no sender unsubscribed, the answers are weighed together. Unanswered plus unavailable
// yields a single "unanswered" error for the whole run, not one per mail. If all are unavailable,
// if one failed, or if no outcome arrived, the output is empty.
TEST(MailCleanupTask, JustUnsubscribeResultsFollowTheSendersAnswers) {
    const Sender alice("alice@news.example", std::nullopt);
    const Sender bob("bob@news.example", std::nullopt);
    struct Case {
        std::optional<SenderResults> answer;
        std::vector<std::string> outcome;
    };
    const Case cases[] = {
        {SenderResults{{alice, UnsubscribeResult::unanswered("x")}, {bob, UnsubscribeResult::unavailable()}},
         {"unanswered"}},
        {SenderResults{{alice, UnsubscribeResult::unavailable()}, {bob, UnsubscribeResult::unavailable()}}, {}},
        {SenderResults{{alice, UnsubscribeResult::failed("x")}, {bob, UnsubscribeResult::unanswered("x")}}, {}},
        // The call finished without an outcome.
        {std::nullopt, {}},
    };
    for (const auto& c : cases) {
        // Each case needs its own fixture, because queued answers, stored data and log lines would
        // otherwise carry over into the next case.
        CleanupTaskFixture f;
        f.performer->unsubscribeAnswers.enqueue(c.answer ? UnsubscribeAnswer::value(UnsubscribeOutcome{*c.answer})
                                                         : UnsubscribeAnswer::values({}));
        const auto task = f.task(CleanupAction::justUnsubscribe, MailCategory::manageSubscriptions,
                                 {mail("a").from(alice.address()), mail("b").from(bob.address())});
        EXPECT_EQ(outcomes(task->execute()), c.outcome);
    }
}

// When the call itself fails, an unsubscribe-only run gives one error for two mails. The run is
// logged as stalled and delivers a single cleanupStalled event.
TEST(MailCleanupTask, FailedUnsubscribeCallOfJustUnsubscribeFailsWithItsError) {
    CleanupTaskFixture f;
    f.performer->unsubscribeAnswers.enqueue(UnsubscribeAnswer::failure(MailActionError::unauthorized()));
    const auto task = f.task(CleanupAction::justUnsubscribe, MailCategory::manageSubscriptions, {mail("a"), mail("b")});

    EXPECT_THAT(outcomes(task->execute()), ElementsAre("unauthorized"));
    // The whole line is compared, including its seconds. That works only because the fixture
    // supplies the clock; a change in how often the task reads the time could alter these figures.
    EXPECT_EQ(f.messages().back(),
              "🧹 Email cleanup [justUnsubscribe/manageSubscriptions]: stalled (unauthorized) in "
              "3.00s — 0 processed, 0 rejected, 0 left of 0 (n/a); unsubscribe step 1.00s");
    ASSERT_EQ(f.events.size(), 1u);
    EXPECT_EQ(f.events.front().kind(), EmailCleanupDomainEvent::Case::cleanupStalled);
    const auto reports = f.reports();
    // The size check guards the indexing below. Each report is a tuple of name, optional code and
    // count. An authorization error adds its own report after cleanup_finished, so the last report
    // is not the finish report here.
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(std::get<0>(reports[1]), "cleanup_finished");
    EXPECT_EQ(std::get<1>(reports[1]), 7067);
    EXPECT_EQ(std::get<0>(reports[2]), "mail_authorization_failed");
    EXPECT_EQ(f.hostTelemetry->events().back().label, "cleanup");
}

// When mails were also to be removed, a failed unsubscribe call stops the run before its first
// batch. Each mail then carries the error, so two mails give two results, unlike the
// unsubscribe-only run above. No trash answer is queued because no trash call may happen.
TEST(MailCleanupTask, UnsubscribeFailureOfUnsubscribeAndRemoveRunsNoBatch) {
    CleanupTaskFixture f;
    f.performer->unsubscribeAnswers.enqueue(UnsubscribeAnswer::failure(MailActionError::rateLimited()));
    const auto task =
        f.task(CleanupAction::unsubscribeAndRemove, MailCategory::newslettersAndPromotions, {mail("m1"), mail("m2")});
    EXPECT_THAT(outcomes(task->execute()), ElementsAre("rateLimited", "rateLimited"));
    EXPECT_EQ(f.performer->requirements(), std::vector<std::string>{"unsubscribe"});
    EXPECT_EQ(f.events.front().kind(), EmailCleanupDomainEvent::Case::cleanupStalled);
}

// The storage throws when the unsubscribed endpoints are to be remembered. This happens after the
// senders were unsubscribed, so the task logs the error and goes on to trash the mail, whose
// result stays a success.
TEST(MailCleanupTask, FailingRememberIsLoggedAndTheBatchesStillRun) {
    CleanupTaskFixture f;
    f.storage->setThrowing(InboxSweepModuleDomain::Testing::FakeMailStorage::Requirement::rememberUnsubscribedEndpoints,
                           std::make_exception_ptr(MailActionError::failed("disk")));
    const Sender news("news@example.com", std::nullopt);
    f.performer->unsubscribeAnswers.enqueue(
        UnsubscribeAnswer::value(UnsubscribeOutcome{{{news, UnsubscribeResult::unsubscribed()}}}));
    f.performer->trashAnswers.enqueue(done(ids({"n1"})));
    const auto task = f.task(CleanupAction::unsubscribeAndRemove, MailCategory::manageSubscriptions,
                             {mail("n1").oneClick().onList("news-list")}, CleanupBatchSizing::fixed(5));

    EXPECT_THAT(outcomes(task->execute()), ElementsAre("ok n1"));
    EXPECT_EQ(f.performer->requirements(), (std::vector<std::string>{"unsubscribe", "trash"}));
    const auto messages = f.messages();
    // Entries up to index 2 are read below, both from the messages and from the log lines, so the
    // test has to stop here if fewer were written.
    ASSERT_GE(messages.size(), 3u);
    EXPECT_EQ(messages[1], "🧹 Email cleanup [unsubscribeAndRemove/manageSubscriptions]: unsubscribe step — 1 of 1 "
                           "senders unsubscribed in 1.00s");
    // A single mail accounts for 2 tokens here; it was given both a one-click link and a list.
    EXPECT_EQ(messages[2], "🧹 Email cleanup [unsubscribeAndRemove/manageSubscriptions]: failed to remember 2 "
                           "unsubscribed tokens: failed(disk)");
    EXPECT_EQ(f.log->lines()[2].level, Platform::LogKit::LogLevel::error);
}

// The checkpoint holds 40 ids, p0 to p39, and none of them is among the five mails of this run.
// The 40 in the log and in the cleanup_resumed report therefore comes from the checkpoint, not
// from matching nodes.
TEST(MailCleanupTask, ResumedRunWritesItsLinesAndReportsTheEarlierMails) {
    CleanupTaskFixture f;
    std::unordered_set<MailID> earlier;
    for (int index = 0; index < 40; ++index) {
        earlier.insert(MailID("p" + std::to_string(index)));
    }
    // The action, category and account are the same as those of the run below. The checkpoint is
    // saved before the task is made, so it is there whenever the task looks for it.
    f.storage->saveCheckpoint(
        CleanupCheckpoint("earlier-plan", CleanupAction::remove, MailCategory::spam, earlier, 45, cleanupAccount));
    f.performer->trashAnswers.enqueue(done(ids({"m0", "m1", "m2", "m3", "m4"})));
    const auto task =
        f.task(CleanupAction::remove, MailCategory::spam, {mail("m0"), mail("m1"), mail("m2"), mail("m3"), mail("m4")},
               CleanupBatchSizing::fixed(5));

    EXPECT_THAT(outcomes(task->execute()), ElementsAre("ok m0", "ok m1", "ok m2", "ok m3", "ok m4"));
    // Processed counts include the earlier run, so they read 45 after a batch of 5. The batch rate
    // covers the batch alone: 5 mails in 1 second are 300 a minute. The final rate uses the full
    // count: 45 mails in 4 seconds are 675 a minute.
    EXPECT_THAT(
        f.messages(),
        ElementsAre("🧹 Email cleanup [remove/spam]: starting — 5 mails in batches of 5, 1 senders, 40 already "
                    "processed by an earlier run",
                    "🧹 Email cleanup [remove/spam]: batch 1 — 5 mails: 5 confirmed, 0 rejected in 1.00s "
                    "(300/min); 45/5 processed, elapsed 3.00s",
                    "🧹 Email cleanup [remove/spam]: finished in 4.00s — 45 processed, 0 rejected, 0 left of 5 "
                    "(675/min); unsubscribe step 0.00s"));
    EXPECT_THAT(f.reports(),
                ElementsAre(Report{"cleanup_started", std::nullopt, 5}, Report{"cleanup_resumed", std::nullopt, 40},
                            Report{"cleanup_finished", std::nullopt, 45}));
    for (const auto& line : f.log->lines()) {
        EXPECT_EQ(line.file, "InboxSweepModule/MailCleanupTask");
        EXPECT_EQ(line.category, "email.cleanup");
    }
    // The checkpoint planted above is gone once the resumed run has handled its mails.
    EXPECT_EQ(f.storage->storedCheckpoint(cleanupAccount.email()), std::nullopt);
}

// Two tasks from one factory share a GmailMailStorage. The first stalls halfway and leaves a
// checkpoint there, and the second picks it up, which tests saving and loading through that
// storage and not through the fake one.
TEST(MailCleanupTask, StalledRunIsResumedThroughTheStoredCheckpoint) {
    CleanupTaskFixture f;
    f.storage = nullptr;
    auto settings = f.settings(CleanupBatchSizing::fixed(2));
    settings.storage = std::make_shared<GmailMailStorage>(
        std::make_shared<MailboxGateway::Testing::FakeMessagesStorage>(),
        [] { return Platform::Foundation::Date(5'000); }, Platform::LogKit::LogCategory("email.cleanup", f.log));
    MailCleanupTaskFactory factory(settings);
    // With batches of 2, the first answer settles m1 and m2 and the second fails the batch of m3
    // and m4. Both are used up by the first run, so the second run needs its own answer, queued
    // later.
    f.performer->trashAnswers.enqueue(done(ids({"m1", "m2"})));
    f.performer->trashAnswers.enqueue(BatchAnswer::failure(MailActionError::rateLimited()));
    const auto first = factory.makeTask(CleanupAction::remove, MailCategory::spam,
                                        CleanupTaskFixture::nodes({mail("m1"), mail("m2"), mail("m3"), mail("m4")}));
    EXPECT_THAT(outcomes(first->execute()), ElementsAre("ok m1", "ok m2", "rateLimited", "rateLimited"));
    const auto stored = settings.storage->loadCheckpoint(cleanupAccount);
    ASSERT_TRUE(stored.has_value());
    // Only confirmed mails enter the checkpoint. The two from the failed batch stay out, so they
    // are still to be done.
    EXPECT_EQ(stored->processedIds(), (std::unordered_set<MailID>{MailID("m1"), MailID("m2")}));

    f.performer->trashAnswers.enqueue(done(ids({"m3", "m4"})));
    const auto second = factory.makeTask(CleanupAction::remove, MailCategory::spam,
                                         CleanupTaskFixture::nodes({mail("m3"), mail("m4")}));
    EXPECT_THAT(outcomes(second->execute()), ElementsAre("ok m3", "ok m4"));
    // Both runs write to the same log. The first run took the entries 0 to 3, which makes index 4
    // the starting line of the second.
    EXPECT_EQ(f.messages()[4], "🧹 Email cleanup [remove/spam]: starting — 2 mails in batches of 2, 1 senders, 2 "
                               "already processed by an earlier run");
    // The final count joins both runs: 2 mails from the checkpoint and 2 handled now.
    EXPECT_EQ(std::get<2>(f.reports().back()), 4);
    EXPECT_EQ(settings.storage->loadCheckpoint(cleanupAccount), std::nullopt);
}

// The mails have sizes from 10 to 70. The service confirms the first five and rejects the last
// two, all in one batch.
TEST(MailCleanupTask, RejectedMailsCountAsHandledButFreeNoBytes) {
    CleanupTaskFixture f;
    std::vector<Mail> mails;
    for (int index = 1; index <= 7; ++index) {
        mails.push_back(mail(("m" + std::to_string(index)).c_str()).sized(index * 10));
    }
    f.performer->trashAnswers.enqueue(done(ids({"m1", "m2", "m3", "m4", "m5"}), ids({"m6", "m7"})));
    const auto task = f.task(CleanupAction::remove, MailCategory::spam, mails, CleanupBatchSizing::fixed(10));

    const auto results = outcomes(task->execute());
    EXPECT_EQ(task->processedMailsCount(), 7);
    EXPECT_EQ(task->progressable().completedUnitsCount(), 7);
    EXPECT_EQ(task->freedBytes(), 150);
    // All 7 mails count as handled, but only the confirmed ones free space: 10 + 20 + 30 + 40 + 50
    // = 150 of the 280 bytes planned. A rejected mail moves the progress on and still ends as a
    // failed result.
    EXPECT_EQ(task->taskProgressValue(), CleanQueueProgressValue::items(7, 7, 150, 280));
    EXPECT_THAT(results, ElementsAre("ok m1", "ok m2", "ok m3", "ok m4", "ok m5",
                                     "failed(mail was not confirmed by the mail service)",
                                     "failed(mail was not confirmed by the mail service)"));
    // Rejected mails are not sent again within the same run.
    EXPECT_EQ(f.performer->requirements().size(), 1u);
    const auto end = f.messages().back();
    // The text is cut at the first " in ", because elapsed times follow it. If a line lacked that
    // part, find() would return npos and the whole line would be compared.
    EXPECT_EQ(end.substr(0, end.find(" in ")), "🧹 Email cleanup [remove/spam]: ended partial");
}

// Two batches of one mail lead to two failed saves. Each is logged as an error, and neither
// changes the results of the mails, since the checkpoint only serves a later run.
TEST(MailCleanupTask, FailingCheckpointSaveIsLoggedAndTheRunGoesOn) {
    CleanupTaskFixture f;
    f.storage->setThrowing(InboxSweepModuleDomain::Testing::FakeMailStorage::Requirement::saveCheckpoint,
                           std::make_exception_ptr(MailActionError::failed("disk")));
    f.performer->trashAnswers.enqueue(done(ids({"m1"})));
    f.performer->trashAnswers.enqueue(done(ids({"m2"})));
    const auto task =
        f.task(CleanupAction::remove, MailCategory::spam, {mail("m1"), mail("m2")}, CleanupBatchSizing::fixed(1));

    EXPECT_THAT(outcomes(task->execute()), ElementsAre("ok m1", "ok m2"));
    std::vector<std::string> errors;
    for (const auto& line : f.log->lines()) {
        if (line.level == Platform::LogKit::LogLevel::error) {
            errors.push_back(line.message);
        }
    }
    EXPECT_THAT(errors, ElementsAre("Failed to save the cleanup checkpoint: failed(disk)",
                                    "Failed to save the cleanup checkpoint: failed(disk)"));
}

TEST(MailCleanupTask, EndOfRunByWhatTheServiceReported) {
    // Describes one batch of m1 and m2: the scripted answers, the result text of each mail, the
    // log line's ending up to its time, the code of the last report, the event, and whether a
    // checkpoint remains.
    struct Case {
        const char* name;
        std::vector<BatchAnswer> answers;
        std::vector<std::string> outcome;
        std::string reason;
        std::optional<std::int64_t> finishCode;
        EmailCleanupDomainEvent::Case event;
        bool checkpointKept;
    };
    // A failure answer can carry progress that is sent before the error. If it confirms only m1,
    // then m1 succeeds, m2 gets the error and the checkpoint stays. If it confirms both mails, the
    // run counts as finished, yet the report still carries the error's code. Of these four cases,
    // only the stalled one keeps its checkpoint.
    const Case cases[] = {
        {"everything processed",
         {done(ids({"m1", "m2"}))},
         {"ok m1", "ok m2"},
         "finished",
         std::nullopt,
         EmailCleanupDomainEvent::Case::cleanupExecuted,
         false},
        // Nothing processed at all: work remains.
        {"service reported nothing",
         {BatchAnswer::values({})},
         {"failed(mail was not confirmed by the mail service)", "failed(mail was not confirmed by the mail service)"},
         "ended partial",
         7066,
         EmailCleanupDomainEvent::Case::cleanupExecuted,
         false},
        {"failure after one mail",
         {BatchAnswer::failure(MailActionError::rateLimited(), {BatchProgress{ids({"m1"}), {}, 2}})},
         {"ok m1", "rateLimited"},
         "stalled (rateLimited)",
         7021,
         EmailCleanupDomainEvent::Case::cleanupStalled,
         true},
        // Nothing remains and something was processed: the failure does not stall the run.
        {"failure after both",
         {BatchAnswer::failure(MailActionError::rateLimited(), {BatchProgress{ids({"m1", "m2"}), {}, 2}})},
         {"ok m1", "ok m2"},
         "finished",
         7021,
         EmailCleanupDomainEvent::Case::cleanupExecuted,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CleanupTaskFixture f;
        for (const auto& answer : c.answers) {
            f.performer->trashAnswers.enqueue(answer);
        }
        const auto task =
            f.task(CleanupAction::remove, MailCategory::spam, {mail("m1"), mail("m2")}, CleanupBatchSizing::fixed(2));
        EXPECT_EQ(outcomes(task->execute()), c.outcome);
        const auto end = f.messages().back();
        EXPECT_EQ(end.substr(0, end.find(" in ")), "🧹 Email cleanup [remove/spam]: " + c.reason);
        EXPECT_EQ(std::get<1>(f.reports().back()), c.finishCode);
        // Exactly one event has to be delivered per run. The check is an ASSERT because back() on
        // an empty list would be undefined behaviour.
        ASSERT_EQ(f.eventDeliveries, 1);
        EXPECT_EQ(f.events.back().kind(), c.event);
        EXPECT_EQ(f.storage->storedCheckpoint(cleanupAccount.email()).has_value(), c.checkpointKept);
    }
}

// Two nodes share one id. The call carries the id twice, and one confirmation settles both nodes.
// The size is counted once and taken from the first mail, so 100 bytes are freed, not 999 or
// 1,099.
TEST(MailCleanupTask, RepeatedIDIsPlannedTwiceAndKeepsItsFirstSize) {
    CleanupTaskFixture f;
    f.performer->trashAnswers.enqueue(done(ids({"m1"})));
    const auto task = f.task(CleanupAction::remove, MailCategory::spam, {mail("m1").sized(100), mail("m1").sized(999)},
                             CleanupBatchSizing::fixed(5));
    EXPECT_THAT(outcomes(task->execute()), ElementsAre("ok m1", "ok m1"));
    EXPECT_EQ(f.performer->calls().front().ids, ids({"m1", "m1"}));
    EXPECT_EQ(task->freedBytes(), 100);
}

// The task is cancelled before it is executed, so no answer is queued and no call may be made. The
// log says "ended partial" here; the wording "cancelled by the user" belongs to a cancel that
// interrupts a running call.
TEST(MailCleanupTask, CancelBeforeTheFirstBatchEndsTheLoopWithoutError) {
    CleanupTaskFixture f;
    const auto task = f.task(CleanupAction::remove, MailCategory::spam, {mail("m1"), mail("m2")});
    task->cancel();
    EXPECT_THAT(outcomes(task->execute()), ElementsAre("cancelled", "cancelled"));
    EXPECT_TRUE(f.performer->calls().empty());
    const auto end = f.messages().back();
    EXPECT_EQ(end.substr(0, end.find(" in ")), "🧹 Email cleanup [remove/spam]: ended partial");
}

TEST(MailCleanupTask, CancelDuringABatchCallEndsTheWaitAtOnce) {
    CleanupTaskFixture f;
    // This answer does not complete by itself, so only the cancel can end the wait. That is why
    // execute() needs a thread of its own.
    f.performer->trashAnswers.enqueue(BatchAnswer::never());
    const auto task =
        f.task(CleanupAction::remove, MailCategory::spam, {mail("m1"), mail("m2")}, CleanupBatchSizing::fixed(2));
    CleanTaskOutput output;
    std::thread run([&] { output = task->execute(); });
    // The cancel has to come after the call was made, or this would repeat the previous test. The
    // deadline keeps the loop from spinning forever if no call arrives.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (f.performer->calls().empty() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::yield();
    }
    task->cancel();
    // The other thread writes the output. Joining it first makes the output complete and free of a
    // data race when it is read below.
    run.join();

    EXPECT_THAT(outcomes(output), ElementsAre("cancelled", "cancelled"));
    // The cancel reaches the performer's pending call as well, instead of only ending the task's
    // wait. No mail was processed, so no checkpoint is left.
    EXPECT_EQ(f.performer->cancellations(), 1);
    const auto end = f.messages().back();
    EXPECT_EQ(end.substr(0, end.find(" in ")), "🧹 Email cleanup [remove/spam]: cancelled by the user");
    EXPECT_EQ(std::get<1>(f.reports().back()), 1);
    EXPECT_EQ(f.storage->storedCheckpoint(cleanupAccount.email()), std::nullopt);
}

/// A performer that answers every batch on a thread of its own, acting on every id it is given.
class ThreadedPerformer final : public MailActionPerformerType {
public:
    ~ThreadedPerformer() override {
        // A std::thread that is still joinable when destroyed terminates the program, so each
        // started thread is joined here.
        std::lock_guard lock(mutex_);
        for (auto& thread : threads_) {
            thread.join();
        }
    }
    MailPublisher<BatchProgress, MailActionError> trash(const std::vector<MailID>& ids, const EmailAccount&) override {
        // The ids are captured by value, because the answering thread can outlive the reference
        // passed in. The lock covers the thread list only; sending happens on the new thread
        // without it.
        return MailPublisher<BatchProgress, MailActionError>::create([this, ids](auto subscriber) {
            std::lock_guard lock(mutex_);
            threads_.emplace_back([subscriber, ids]() mutable {
                subscriber.send(BatchProgress{ids, {}, static_cast<std::int64_t>(ids.size())});
                subscriber.send(Platform::Publishers::Completion<MailActionError>::finished());
            });
            // An empty cancellable has nothing to stop, so the thread still sends its progress and
            // completion after a cancel. The task therefore has to cope with an answer that
            // arrives late.
            return Platform::Publishers::AnyCancellable();
        });
    }
    MailPublisher<BatchProgress, MailActionError> archive(const std::vector<MailID>& ids,
                                                          const EmailAccount& account) override {
        return trash(ids, account);
    }
    MailPublisher<BatchProgress, MailActionError> deleteDrafts(const std::vector<MailID>& ids,
                                                               const EmailAccount& account) override {
        return trash(ids, account);
    }
    // Marking as read and unsubscribing are not part of the removal run below, so these two give
    // no value.
    MailPublisher<std::optional<Mail>, MailActionError> markAsRead(const MailID&, const EmailAccount&) override {
        return Platform::Publishers::Empty<std::optional<Mail>, MailActionError>();
    }
    MailPublisher<UnsubscribeOutcome, MailActionError> unsubscribe(const std::vector<Sender>&,
                                                                   const EmailAccount&) override {
        return Platform::Publishers::Empty<UnsubscribeOutcome, MailActionError>();
    }

private:
    std::mutex mutex_;
    std::vector<std::thread> threads_; // Guarded by mutex_.
};

// Batches of 3 would take 100 calls for the 300 mails, which leaves room to pause, resume and
// cancel midway. How many mails get cleaned depends on timing, so the checks cover only what holds
// for any interleaving.
TEST(MailCleanupTask, PauseAndCancelFromAnotherThreadLeaveOneResultPerNode) {
    CleanupTaskFixture f;
    std::vector<Mail> mails;
    for (int index = 0; index < 300; ++index) {
        mails.push_back(mail(("m" + std::to_string(index)).c_str()));
    }
    auto settings = f.settings(CleanupBatchSizing::fixed(3));
    auto performer = std::make_shared<ThreadedPerformer>();
    settings.performer = performer;
    // The fixture's clock is replaced by the continuous one, and the scripted performer by the
    // threaded one. All settings are changed before the factory receives them.
    settings.clock = Platform::Concurrency::ContinuousClock::shared();
    std::mutex mutex;
    std::condition_variable batchesSeen;
    std::size_t processedBatches = 0; // Guarded by mutex.
    // The callback captures locals by reference and may run on another thread. The counter is
    // therefore changed under the mutex, and the run has to be joined before these locals go out
    // of scope.
    settings.onMailsProcessed = [&](const std::vector<MailID>&) {
        std::lock_guard lock(mutex);
        ++processedBatches;
        batchesSeen.notify_all();
    };
    const auto task = MailCleanupTaskFactory(settings).makeTask(CleanupAction::remove, MailCategory::spam,
                                                                CleanupTaskFixture::nodes(mails));
    CleanTaskOutput output;
    std::thread run([&] { output = task->execute(); });
    const auto waitFor = [&](std::size_t count) {
        std::unique_lock lock(mutex);
        // The predicate is tested before waiting, so batches that were already counted are not
        // missed. After 30 seconds the wait gives up without failing, and the check on the cleaned
        // count at the end catches that.
        batchesSeen.wait_for(lock, std::chrono::seconds(30), [&] { return processedBatches >= count; });
    };
    waitFor(2);
    task->pause();
    task->resume();
    waitFor(4);
    task->pause();
    // The task is cancelled while paused. The cancel has to release the paused run too, or the
    // join below would not return.
    task->cancel();
    run.join();

    // Every node needs exactly one result, either cleaned or cancelled, even though the run was
    // cut short.
    ASSERT_EQ(output.size(), mails.size());
    std::size_t cleaned = 0;
    for (const auto& text : outcomes(output)) {
        if (text == "cancelled") {
            continue;
        }
        EXPECT_EQ(text.substr(0, 3), "ok ");
        ++cleaned;
    }
    EXPECT_EQ(static_cast<std::int64_t>(cleaned), task->processedMailsCount());
    // Four batches of 3 were seen before the cancel, so at least 12 mails have to be cleaned. More
    // may be, since batches can finish before the pause takes hold.
    EXPECT_GE(cleaned, 12u);
}

} // namespace
