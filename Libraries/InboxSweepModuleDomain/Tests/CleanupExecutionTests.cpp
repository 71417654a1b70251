/*
 * Checks how one cleanup run tracks its plan: batches are read, outcomes are confirmed, and the
 * run is stalled, stopped or finished. Each confirm moves ids out of the remaining ones and merges
 * the senders' results; the outcome figures and the checkpoint follow from that state. Domain
 * events pile up inside the run until they are drained, so the tests drain to see what was queued
 * since the last time. Further tests cover resuming from a stored checkpoint, a seeded random
 * sequence of calls, and equality of the events themselves.
 */
#include "MailFixtures.hpp"

#include <InboxSweepModuleDomain/Cleanup/CleanupExecution.hpp>

#include <gtest/gtest.h>

#include <random>

namespace InboxSweepModuleDomain {
namespace {

using Platform::Foundation::Date;
using A = CleanupAction;
using C = MailCategory;
using E = EmailCleanupDomainEvent;

// The connection date takes part in matching a checkpoint, so tests vary it as well as the
// address.
const EmailAccount account("me@x.org", Date(100));
const Sender s("s@x.org", std::nullopt);
const Sender t("t@x.org", std::nullopt);
const Sender u("u@x.org", std::nullopt);

// Keeps order and repeats, both of which matter for plan targets.
std::vector<MailID> ids(std::initializer_list<const char*> names) {
    std::vector<MailID> result;
    for (const char* name : names) {
        result.emplace_back(name);
    }
    return result;
}

// For comparing processed and rejected ids, where order plays no part and repeats collapse.
std::unordered_set<MailID> idSet(std::initializer_list<const char*> names) {
    const auto list = ids(names);
    return {list.begin(), list.end()};
}

// The fixed id "plan-1" and the senders category are what the resume test looks for in a fresh
// checkpoint.
CleanupPlan plan(std::vector<MailID> targets, A action = A::remove, std::vector<Sender> senders = {},
                 std::unordered_set<MailID> permanent = {}) {
    return CleanupPlan("plan-1", action, std::move(targets), std::move(senders), C::senders, std::move(permanent));
}

std::vector<E::Case> kinds(const std::vector<E>& events) {
    std::vector<E::Case> result;
    for (const auto& event : events) {
        result.push_back(event.kind());
    }
    return result;
}

// Reading a batch is a peek: the same ids come back until they are confirmed. A limit of zero or
// less gives nothing, and one beyond the plan gives all that remain.
TEST(CleanupExecution, NextBatchChangesNothing) {
    const CleanupExecution execution(plan(ids({"a", "b", "c", "d"})), account, std::nullopt, {});
    EXPECT_TRUE(execution.nextBatch(0).empty());
    EXPECT_TRUE(execution.nextBatch(-3).empty());
    EXPECT_EQ(execution.nextBatch(10), ids({"a", "b", "c", "d"}));
    EXPECT_EQ(execution.nextBatch(10), ids({"a", "b", "c", "d"}));
    EXPECT_EQ(execution.nextBatch(2), ids({"a", "b"}));
}

TEST(CleanupExecution, ConfirmMovesIdsOutOfRemaining) {
    CleanupExecution execution(plan(ids({"a", "b", "c"})), account, std::nullopt, {});
    // The braces hold processed ids, rejected ids and sender results, in that order. Ids a and b
    // leave the remaining ones, c stays, and so stopping is partial.
    execution.confirm({ids({"a"}), ids({"b"}), {}});
    EXPECT_EQ(execution.nextBatch(10), ids({"c"}));
    EXPECT_EQ(execution.processedIds(), idSet({"a"}));
    EXPECT_EQ(execution.rejectedIds(), idSet({"b"}));
    EXPECT_TRUE(execution.stop().isPartial());
    // Nothing is queued by a confirm without senders.
}

TEST(CleanupExecution, IdsProcessedAndRejectedOrOutsideThePlan) {
    CleanupExecution execution(plan(ids({"a", "b"})), account, std::nullopt, {});
    // Id z is not in the plan but is still taken as processed, and a, reported both ways, ends up
    // in both sets.
    execution.confirm({ids({"a", "z"}), ids({"a"}), {}});
    EXPECT_EQ(execution.processedIds(), idSet({"a", "z"}));
    EXPECT_EQ(execution.rejectedIds(), idSet({"a"}));
    EXPECT_EQ(execution.nextBatch(5), ids({"b"}));
    execution.confirm({ids({"b"}), {}, {}});
    const auto outcome = execution.stop();
    // The count is the size of the processed set: a, z and b make 3, although the plan has two
    // targets. The outcome is partial even with no id left to hand out, while a is among the
    // rejected.
    EXPECT_EQ(outcome.mailsCleaned(), 3);
    EXPECT_TRUE(outcome.isPartial());
}

TEST(CleanupExecution, ARepeatedIdIsHandedOutTwiceAndRemovedOnce) {
    CleanupExecution execution(plan(ids({"a", "b", "a"})), account, std::nullopt, {});
    EXPECT_EQ(execution.nextBatch(3), ids({"a", "b", "a"}));
    // A single confirm of a clears both of its places, so the batch after it holds just b.
    execution.confirm({ids({"a"}), {}, {}});
    EXPECT_EQ(execution.nextBatch(3), ids({"b"}));
}

TEST(CleanupExecution, ResumesOnlyAFittingCheckpoint) {
    const auto processed = idSet({"p1", "p2", "p3", "p4"});
    const auto others = ids({"t1", "t2", "t3", "t4", "t5", "t6"});
    // The numbers have to add up: 4 processed ids and 6 targets in the new plan make the stored
    // total of 10.
    const CleanupCheckpoint stored("old-plan", A::remove, C::senders, processed, 10, account);
    CleanupExecution resumed(plan(others), account, stored, {});
    // The resumed run carries on the stored checkpoint unchanged, including its old plan id.
    EXPECT_EQ(resumed.checkpoint(), stored);
    EXPECT_EQ(resumed.checkpoint().planId(), "old-plan");
    EXPECT_EQ(resumed.nextBatch(10), others);
    resumed.confirm({ids({"t1"}), {}, {}});
    // The 4 ids from the checkpoint count too, plus t1 from this run.
    EXPECT_EQ(resumed.stop().mailsCleaned(), 5);

    auto overlapping = others;
    // Puts p2 in the place of t3. The total is still 4 + 6 = 10, so the overlap with the processed
    // ids is the one thing that rules the checkpoint out.
    overlapping[2] = MailID("p2");
    const struct {
        const char* name;
        CleanupCheckpoint checkpoint;
        std::vector<MailID> targets;
        EmailAccount account;
    } dropped[] = {
        {"target count 11", CleanupCheckpoint("old-plan", A::remove, C::senders, processed, 11, account), others,
         account},
        {"a processed target", stored, overlapping, account},
        {"another connection instant", stored, others, EmailAccount("me@x.org", Date(101))},
        {"another action", CleanupCheckpoint("old-plan", A::justArchive, C::senders, processed, 10, account), others,
         account},
        {"another category", CleanupCheckpoint("old-plan", A::remove, C::spam, processed, 10, account), others,
         account},
    };
    for (const auto& c : dropped) {
        const CleanupExecution fresh(plan(c.targets), c.account, c.checkpoint, {});
        // A checkpoint that does not fit is dropped as a whole: the run starts under its own plan
        // id, with nothing processed and 6 targets.
        EXPECT_EQ(fresh.checkpoint(), CleanupCheckpoint("plan-1", A::remove, C::senders, {}, 6, c.account)) << c.name;
        EXPECT_EQ(fresh.nextBatch(10), c.targets) << c.name;
    }
    // The plan id and the senders take no part.
    EXPECT_TRUE(stored.canResume(CleanupPlan("another", A::remove, others, {s}, C::senders, {}), account));
    // The address may differ in case as long as the connection date is the same.
    EXPECT_TRUE(stored.canResume(plan(others), EmailAccount("ME@x.org", Date(100))));
}

TEST(CleanupExecution, SenderResultsMerge) {
    {
        CleanupExecution execution(plan({}, A::justUnsubscribe, {s}), account, std::nullopt, {});
        // No event is queued for a result other than unsubscribed.
        execution.confirm({{}, {}, {{s, UnsubscribeResult::unanswered("no_outcome")}}});
        EXPECT_TRUE(execution.drainPendingEvents().empty());
        // A later success replaces the earlier result: the event is queued now, and the sender
        // leaves the failures.
        execution.confirm({{}, {}, {{s, UnsubscribeResult::unsubscribed()}}});
        EXPECT_EQ(execution.drainPendingEvents(), std::vector{E::sendersUnsubscribed(account, {s})});
        const auto outcome = execution.stop();
        EXPECT_EQ(outcome.sendersUnsubscribed(), 1);
        EXPECT_TRUE(outcome.unsubscribeFailures().empty());
    }
    {
        CleanupExecution execution(plan({}, A::justUnsubscribe, {s, t}), account, std::nullopt, {});
        execution.confirm({{}, {}, {{s, UnsubscribeResult::unsubscribed()}, {t, UnsubscribeResult::unavailable()}}});
        // The other direction does not hold: once s is unsubscribed, a later unavailable changes
        // nothing. One event remains, s counts as a success, and t is the lone failure.
        execution.confirm({{}, {}, {{s, UnsubscribeResult::unavailable()}}});
        const auto events = execution.drainPendingEvents();
        EXPECT_EQ(events, std::vector{E::sendersUnsubscribed(account, {s})});
        const auto outcome = execution.stop();
        EXPECT_EQ(outcome.sendersUnsubscribed(), 1);
        EXPECT_EQ(outcome.unsubscribeFailures(), (SenderResults{{t, UnsubscribeResult::unavailable()}}));
    }
}

TEST(CleanupExecution, UnsubscribePlanIsPartialUntilEverySenderIsAnswered) {
    CleanupExecution execution(plan({}, A::justUnsubscribe, {s, t, u}), account, std::nullopt, {});
    // A failure counts as an answer just as success does; the run is partial here because u has no
    // result yet.
    execution.confirm({{}, {}, {{s, UnsubscribeResult::failed("network")}, {t, UnsubscribeResult::unavailable()}}});
    EXPECT_TRUE(execution.stop().isPartial());
    // Even an unanswered result settles the sender. The outcome is worked out anew by each stop,
    // so this one is no longer partial.
    execution.confirm({{}, {}, {{u, UnsubscribeResult::unanswered("no_outcome")}}});
    EXPECT_FALSE(execution.stop().isPartial());
}

TEST(CleanupExecution, EndingQueuesOneExecutedEvent) {
    CleanupExecution execution(plan(ids({"a"})), account, std::nullopt, {});
    const auto first = execution.stop();
    // Stopping again gives an equal outcome but queues no second event, so callers may stop more
    // than once.
    const auto second = execution.stop();
    EXPECT_EQ(first, second);
    EXPECT_EQ(kinds(execution.drainPendingEvents()), std::vector{E::Case::cleanupExecuted});
    EXPECT_TRUE(execution.drainPendingEvents().empty());

    CleanupExecution stalled(plan(ids({"a", "b"})), account, std::nullopt, {});
    stalled.confirm({ids({"a"}), {}, {}});
    // Stalling queues its own event with the checkpoint and does not end the run; the stop after
    // it still adds the executed event, in that order.
    stalled.stall();
    const auto outcome = stalled.stop();
    const auto events = stalled.drainPendingEvents();
    ASSERT_EQ(kinds(events), (std::vector{E::Case::cleanupStalled, E::Case::cleanupExecuted}));
    EXPECT_EQ(events[0], E::cleanupStalled(account, stalled.checkpoint()));
    EXPECT_EQ(events[1], E::cleanupExecuted(account, outcome));
}

TEST(CleanupExecution, FinishIsNeverPartial) {
    CleanupExecution execution(plan(ids({"a", "b", "c"})), account, std::nullopt, {});
    // Leaves c untouched and b rejected. A stop would be partial in this state, while finish is
    // not; the cleaned count is still just a.
    execution.confirm({ids({"a"}), ids({"b"}), {}});
    const auto outcome = execution.finish();
    EXPECT_FALSE(outcome.isPartial());
    EXPECT_EQ(outcome.mailsCleaned(), 1);
}

TEST(CleanupExecution, OutcomeFigures) {
    // Ids a, b and f are marked for permanent deletion, and sizes are known for a, c and f. Since
    // f is not confirmed below, neither its mark nor its size may show up in the figures.
    CleanupExecution execution(plan(ids({"a", "b", "c", "d", "e", "f"}), A::remove, {}, idSet({"a", "b", "f"})),
                               account, std::nullopt, {{MailID("a"), 100}, {MailID("c"), 50}, {MailID("f"), 7}});
    execution.confirm({ids({"a", "b", "c", "d", "e"}), {}, {}});
    const auto outcome = execution.stop();
    // Five ids are processed. Of these a and b are permanent, which gives 2 and leaves 3 for the
    // other part of the mix. The bytes are 100 for a plus 50 for c, and ids without a known size
    // add nothing.
    EXPECT_EQ(outcome.mailsCleaned(), 5);
    EXPECT_EQ(outcome.mailsDeletedPermanently(), 2);
    EXPECT_EQ(outcome.bytesFreed(), 150);
    EXPECT_EQ(outcome.consequence(), CleanupRunConsequence::mixed(2, 3, 30));
    EXPECT_TRUE(outcome.isPartial());
}

TEST(CleanupExecution, RandomRunsKeepTheirInvariants) {
    // A fixed seed keeps the generator's sequence the same from run to run.
    std::mt19937 random(11);
    for (int run = 0; run < 200; ++run) {
        std::vector<MailID> targets;
        const int count = static_cast<int>(random() % 12);
        for (int i = 0; i < count; ++i) {
            // Up to 11 targets are drawn from ten names, so plans with repeated ids and empty
            // plans both occur.
            targets.emplace_back("m" + std::to_string(random() % 10));
        }
        const auto action = A::allCases()[random() % 5];
        CleanupExecution execution(CleanupPlan("p", action, targets, {s, t}, C::senders, {}), account, std::nullopt,
                                   {});
        int executed = 0;
        for (int step = 0; step < 12; ++step) {
            switch (random() % 5) {
            case 0:
            case 1: {
                // Reports a batch of up to 3 ids, with about a third of them rejected.
                BatchOutcome outcome;
                for (const auto& id : execution.nextBatch(static_cast<std::int64_t>(random() % 4))) {
                    (random() % 3 == 0 ? outcome.rejected : outcome.processed).push_back(id);
                }
                // Now and then adds an id the plan does not have, which must not disturb the
                // remaining ones.
                if (random() % 4 == 0) {
                    outcome.processed.emplace_back("outside");
                }
                if (random() % 3 == 0) {
                    outcome.perSenderUnsubscribe.emplace(random() % 2 ? s : t, random() % 2
                                                                                   ? UnsubscribeResult::unsubscribed()
                                                                                   : UnsubscribeResult::unavailable());
                }
                execution.confirm(outcome);
                break;
            }
            case 2:
                execution.stall();
                break;
            case 3:
                // Does not leave the loop: later steps go on confirming and stopping, which is how
                // a second executed event would come to light.
                execution.stop();
                break;
            default:
                break;
            }
            // Draining empties the queue, so the count has to be summed over all steps of the run.
            for (const auto& event : execution.drainPendingEvents()) {
                executed += event.kind() == E::Case::cleanupExecuted ? 1 : 0;
            }
            // The limit is far above the 11 possible targets, so this is everything still
            // remaining.
            const auto remaining = execution.nextBatch(1'000);
            // Walks the plan once alongside the remaining ids. With targets m3, m1, m5 and
            // remaining m3, m5, it matches at 0, skips m1, matches at 2 and ends at 3.
            std::size_t cursor = 0;
            for (const auto& id : remaining) {
                ASSERT_FALSE(execution.processedIds().contains(id));
                ASSERT_FALSE(execution.rejectedIds().contains(id));
                // Plan order: each remaining id is found at or after the previous one's place.
                while (cursor < targets.size() && !(targets[cursor] == id)) {
                    ++cursor;
                }
                // Reaching the end means the id does not occur in the rest of the plan, so the
                // order is broken or an id is surplus.
                ASSERT_LT(cursor, targets.size());
                // Moves past the match, so a repeated id needs a second place of its own in the
                // plan.
                ++cursor;
            }
        }
        // Ends runs that were not stopped on the way. For those already stopped it must add no
        // further event, hence the total of exactly one.
        execution.finish();
        for (const auto& event : execution.drainPendingEvents()) {
            executed += event.kind() == E::Case::cleanupExecuted ? 1 : 0;
        }
        EXPECT_EQ(executed, 1) << run;
    }
}

// The case counts as well as the payload: connecting and disconnecting the same address are
// different events.
TEST(EmailCleanupDomainEvent, EqualOverCaseAndPayload) {
    EXPECT_EQ(E::accountConnected("a@x.org"), E::accountConnected("a@x.org"));
    EXPECT_NE(E::accountConnected("a@x.org"), E::accountDisconnected("a@x.org"));
    EXPECT_NE(E::scanCompleted(account, 3), E::scanCompleted(account, 4));
    // The addresses match but the connection dates differ, so the accounts, and with them the
    // events, are unequal.
    EXPECT_NE(E::scanStopped(account), E::scanStopped(EmailAccount("me@x.org", Date(5))));
    // Without a payload the case alone decides.
    EXPECT_EQ(E::onboardingSkipped(), E::onboardingSkipped());
    EXPECT_NE(E::onboardingSkipped(), E::onboardingCompleted());
    EXPECT_EQ(E::sendersUnsubscribed(account, {s, t}).senders()->size(), 2u);
}

} // namespace
} // namespace InboxSweepModuleDomain
