#include "MailFixtures.hpp"

#include <InboxSweepModuleDomain/Cleanup/CleanupAction.hpp>
#include <InboxSweepModuleDomain/Cleanup/CleanupPlan.hpp>

#include <gtest/gtest.h>

namespace InboxSweepModuleDomain {
namespace {

using A = CleanupAction;
using C = MailCategory;
using Fixtures::mail;
const auto recoverable30 = CleanupRunConsequence::uniform(CleanupConsequence::recoverable(30));
const auto permanent = CleanupRunConsequence::uniform(CleanupConsequence::permanent());

TEST(CleanupAction, RunConsequence) {
    const struct {
        A action;
        C category;
        std::int64_t permanentCount, mailCount;
        CleanupRunConsequence expected;
    } cases[] = {
        {A::remove, C::drafts, 0, 10, permanent},
        {A::unsubscribeAndRemove, C::drafts, 0, 0, permanent},
        {A::remove, C::spam, 0, 0, recoverable30},
        {A::unsubscribeAndRemove, C::senders, 3, 10, CleanupRunConsequence::mixed(3, 7, 30)},
        {A::unsubscribeAndRemove, C::senders, 10, 10, permanent},
        {A::unsubscribeAndRemove, C::senders, 25, 10, permanent},
        {A::unsubscribeAndRemove, C::senders, -4, 10, recoverable30},
        {A::remove, C::smartCleanup, 5, -3, recoverable30},
        {A::justArchive, C::drafts, 5, 10, CleanupRunConsequence::uniform(CleanupConsequence::reversible())},
        {A::unsubscribeAndArchive, C::senders, 10, 10,
         CleanupRunConsequence::uniform(CleanupConsequence::reversible())},
        {A::justUnsubscribe, C::drafts, 3, 10, CleanupRunConsequence::uniform(CleanupConsequence::unchanged())},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.action.runConsequence(c.category, c.permanentCount, c.mailCount), c.expected)
            << int(c.action) << " " << int(c.category) << " " << c.permanentCount << "/" << c.mailCount;
    }
}

TEST(CleanupRunConsequence, Flags) {
    const struct {
        CleanupRunConsequence value;
        bool permanentDeletion, recoverableRemoval;
    } rows[] = {
        {recoverable30, false, true},
        {CleanupRunConsequence::uniform(CleanupConsequence::recoverable(7)), false, true},
        {permanent, true, false},
        {CleanupRunConsequence::uniform(CleanupConsequence::unchanged()), false, false},
        {CleanupRunConsequence::uniform(CleanupConsequence::reversible()), false, false},
        {CleanupRunConsequence::mixed(1, 1, 30), true, true},
        {CleanupRunConsequence::mixed(5, 2, 7), true, true},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.value.includesPermanentDeletion(), row.permanentDeletion);
        EXPECT_EQ(row.value.includesRecoverableRemoval(), row.recoverableRemoval);
    }
    EXPECT_NE(CleanupConsequence::recoverable(30), CleanupConsequence::recoverable(7));
}

TEST(CleanupAction, ClassesAndAvailability) {
    const struct {
        A action;
        bool removes, archives, unsubscribes;
        std::array<bool, 6> available; // in MailCategory::allCases order
    } rows[] = {
        {A::remove, true, false, false, {true, true, false, true, true, true}},
        {A::justUnsubscribe, false, false, true, {true, true, true, false, false, true}},
        {A::justArchive, false, true, false, {true, true, false, false, false, true}},
        {A::unsubscribeAndRemove, true, false, true, {true, true, true, false, false, true}},
        {A::unsubscribeAndArchive, false, true, true, {true, true, true, false, false, true}},
    };
    std::size_t index = 0;
    for (const auto& row : rows) {
        EXPECT_EQ(A::allCases()[index++], row.action);
        EXPECT_EQ(row.action.removesMail(), row.removes);
        EXPECT_EQ(row.action.archivesMail(), row.archives);
        EXPECT_EQ(row.action.involvesUnsubscribe(), row.unsubscribes);
        for (std::size_t c = 0; c < 6; ++c) {
            EXPECT_EQ(row.action.availability(C::allCases()[c]), row.available[c]) << int(row.action) << " " << c;
        }
    }
    for (const C category : C::allCases()) {
        EXPECT_EQ(A::primaryAction(category), category == C::manageSubscriptions ? A::justUnsubscribe : A::remove);
    }
    EXPECT_EQ(A::trashDays, 30);
}

TEST(CleanupAction, PerMailEffects) {
    const Mail draft = mail("d1").withKinds({MailKind::draft});
    const Mail plain = mail("p");
    const std::vector<Mail> mails{draft, plain, mail("d2").withKinds({MailKind::draft, MailKind::spam})};
    EXPECT_EQ(A(A::unsubscribeAndArchive).affectedMails(mails), std::vector<Mail>{plain});
    EXPECT_EQ(A(A::justUnsubscribe).affectedMails(mails), mails);
    EXPECT_EQ(A(A::remove).permanentlyRemovedMailIDs(mails), (std::unordered_set{MailID("d1"), MailID("d2")}));
    EXPECT_TRUE(A(A::justArchive).permanentlyRemovedMailIDs(mails).empty());
    EXPECT_TRUE(A(A::remove).permanentlyRemovedMailIDs({plain}).empty());

    EXPECT_EQ(A(A::remove).consequence(draft), CleanupConsequence::permanent());
    EXPECT_EQ(A(A::unsubscribeAndRemove).consequence(plain), CleanupConsequence::recoverable(30));
    EXPECT_EQ(A(A::justArchive).consequence(draft), CleanupConsequence::reversible());
    EXPECT_EQ(A(A::justUnsubscribe).consequence(plain), CleanupConsequence::unchanged());
    EXPECT_FALSE(A(A::justArchive).affects(draft));
    EXPECT_TRUE(A(A::justArchive).affects(plain));
    EXPECT_TRUE(A(A::remove).affects(draft));
}

TEST(CleanupPlan, ConsequenceIsComputedFromItsSets) {
    std::vector<MailID> targets;
    std::unordered_set<MailID> permanentIDs;
    for (int i = 0; i < 8; ++i) {
        if (i < 5) {
            targets.emplace_back("t" + std::to_string(i));
        }
        permanentIDs.emplace("p" + std::to_string(i));
    }
    const CleanupPlan plan("plan", A::remove, targets, {}, C::senders, permanentIDs);
    EXPECT_EQ(plan.consequence(), permanent);
    const CleanupPlan mixed("plan", A::remove, targets, {}, C::senders, {MailID("t0")});
    EXPECT_EQ(mixed.consequence(), CleanupRunConsequence::mixed(1, 4, 30));
    EXPECT_NE(plan, mixed);
    EXPECT_EQ(plan, CleanupPlan("plan", A::remove, targets, {}, C::senders, permanentIDs));
}

TEST(CleanupConfirmation, ComparesStoredFieldsAndComputesItsConsequence) {
    const CleanupConfirmation confirmation(A::remove, C::senders, 10, 2, 3);
    EXPECT_EQ(confirmation.consequence(), CleanupRunConsequence::mixed(3, 7, 30));
    EXPECT_NE(confirmation, CleanupConfirmation(A::remove, C::senders, 10, 4, 3));
    EXPECT_EQ(confirmation, CleanupConfirmation(A::remove, C::senders, 10, 2, 3));
}

} // namespace
} // namespace InboxSweepModuleDomain
