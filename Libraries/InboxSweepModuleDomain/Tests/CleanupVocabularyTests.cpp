/*
 * Checks the cleanup vocabulary: what an action does to a mail, to a category and to a whole run,
 * and how a plan or confirmation derives its outcome from stored figures. An action combined with
 * a category, a count of permanent removals and a count of mails yields a run consequence that is
 * uniform or mixed. Plans and confirmations arrive at the same consequences from their own data,
 * so the tables here fix the arithmetic that they have to agree with. Most expectations are plain
 * value comparisons, which makes equality of these types part of what is being checked.
 */
#include "MailFixtures.hpp"

#include <InboxSweepModuleDomain/Cleanup/CleanupAction.hpp>
#include <InboxSweepModuleDomain/Cleanup/CleanupPlan.hpp>

#include <gtest/gtest.h>

namespace InboxSweepModuleDomain {
namespace {

using Action = CleanupAction;
using Category = MailCategory;
using Fixtures::mail;
const auto recoverable30 = CleanupRunConsequence::uniform(CleanupConsequence::recoverable(30));
const auto permanent = CleanupRunConsequence::uniform(CleanupConsequence::permanent());

// The category is looked at before the counts: removing from drafts is permanent even with 0 of 10
// counted as permanent. Elsewhere the counts decide, and actions that only archive or unsubscribe
// ignore both.
TEST(CleanupAction, RunConsequence) {
    const struct {
        Action action;
        Category category;
        // The permanent count is held between 0 and the mail count. 3 of 10 splits into 3
        // permanent and 7 recoverable, 10 of 10 and 25 of 10 are wholly permanent, and -4 of 10 is
        // wholly recoverable. With no mails, or a negative mail count such as -3, the result stays
        // recoverable, not permanent.
        std::int64_t permanentCount, mailCount;
        CleanupRunConsequence expected;
    } cases[] = {
        {Action::remove, Category::drafts, 0, 10, permanent},
        {Action::unsubscribeAndRemove, Category::drafts, 0, 0, permanent},
        {Action::remove, Category::spam, 0, 0, recoverable30},
        {Action::unsubscribeAndRemove, Category::senders, 3, 10, CleanupRunConsequence::mixed(3, 7, 30)},
        {Action::unsubscribeAndRemove, Category::senders, 10, 10, permanent},
        {Action::unsubscribeAndRemove, Category::senders, 25, 10, permanent},
        {Action::unsubscribeAndRemove, Category::senders, -4, 10, recoverable30},
        {Action::remove, Category::smartCleanup, 5, -3, recoverable30},
        {Action::justArchive, Category::drafts, 5, 10,
         CleanupRunConsequence::uniform(CleanupConsequence::reversible())},
        {Action::unsubscribeAndArchive, Category::senders, 10, 10,
         CleanupRunConsequence::uniform(CleanupConsequence::reversible())},
        {Action::justUnsubscribe, Category::drafts, 3, 10,
         CleanupRunConsequence::uniform(CleanupConsequence::unchanged())},
    };
    for (const auto& c : cases) {
        // The failing row is identified by its raw action, category and counts, since the loop
        // reports the same source position for each case.
        EXPECT_EQ(c.action.runConsequence(c.category, c.permanentCount, c.mailCount), c.expected)
            << int(c.action) << " " << int(c.category) << " " << c.permanentCount << "/" << c.mailCount;
    }
}

// The two flags are independent: a uniform consequence sets at most one, a mixed one sets both,
// and unchanged or reversible runs set neither.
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
    // The number of days takes part in equality, so two recoverable consequences with different
    // periods are not interchangeable.
    EXPECT_NE(CleanupConsequence::recoverable(30), CleanupConsequence::recoverable(7));
}

// The rows stand in the order of the action's own case list and the columns in the order of the
// category's, so reordering either list means reordering this table as well.
TEST(CleanupAction, ClassesAndAvailability) {
    const struct {
        Action action;
        bool removes, archives, unsubscribes;
        std::array<bool, 6> available; // in MailCategory::allCases order
    } rows[] = {
        {Action::remove, true, false, false, {true, true, false, true, true, true}},
        {Action::justUnsubscribe, false, false, true, {true, true, true, false, false, true}},
        {Action::justArchive, false, true, false, {true, true, false, false, false, true}},
        {Action::unsubscribeAndRemove, true, false, true, {true, true, true, false, false, true}},
        {Action::unsubscribeAndArchive, false, true, true, {true, true, true, false, false, true}},
    };
    // Walks the action list in step with the rows; a row out of place fails here before its flags
    // are compared.
    std::size_t index = 0;
    for (const auto& row : rows) {
        EXPECT_EQ(Action::allCases()[index++], row.action);
        EXPECT_EQ(row.action.removesMail(), row.removes);
        EXPECT_EQ(row.action.archivesMail(), row.archives);
        EXPECT_EQ(row.action.involvesUnsubscribe(), row.unsubscribes);
        for (std::size_t c = 0; c < 6; ++c) {
            EXPECT_EQ(row.action.availability(Category::allCases()[c]), row.available[c])
                << int(row.action) << " " << c;
        }
    }
    // The default action has to suit the category: managing subscriptions starts with
    // unsubscribing, every other category with removal.
    for (const Category category : Category::allCases()) {
        EXPECT_EQ(Action::primaryAction(category),
                  category == Category::manageSubscriptions ? Action::justUnsubscribe : Action::remove);
    }
    EXPECT_EQ(Action::trashDays, 30);
}

// Drafts are the special case for single mails: archiving skips them and removal deletes them for
// good, while other mails stay recoverable for 30 days.
TEST(CleanupAction, PerMailEffects) {
    const Mail draft = mail("d1").withKinds({MailKind::draft});
    const Mail plain = mail("p");
    // The second draft is also spam, which shows that the draft kind decides even when another
    // kind is present.
    const std::vector<Mail> mails{draft, plain, mail("d2").withKinds({MailKind::draft, MailKind::spam})};
    // Of the three mails only the plain one can be archived. Unsubscribing alone filters nothing
    // and hands back the full list in its order.
    EXPECT_EQ(Action(Action::unsubscribeAndArchive).affectedMails(mails), std::vector<Mail>{plain});
    EXPECT_EQ(Action(Action::justUnsubscribe).affectedMails(mails), mails);
    EXPECT_EQ(Action(Action::remove).permanentlyRemovedMailIDs(mails),
              (std::unordered_set{MailID("d1"), MailID("d2")}));
    // An empty result has two separate causes: the action removes nothing, or it removes mails of
    // which none is a draft.
    EXPECT_TRUE(Action(Action::justArchive).permanentlyRemovedMailIDs(mails).empty());
    EXPECT_TRUE(Action(Action::remove).permanentlyRemovedMailIDs({plain}).empty());

    EXPECT_EQ(Action(Action::remove).consequence(draft), CleanupConsequence::permanent());
    EXPECT_EQ(Action(Action::unsubscribeAndRemove).consequence(plain), CleanupConsequence::recoverable(30));
    EXPECT_EQ(Action(Action::justArchive).consequence(draft), CleanupConsequence::reversible());
    EXPECT_EQ(Action(Action::justUnsubscribe).consequence(plain), CleanupConsequence::unchanged());
    EXPECT_FALSE(Action(Action::justArchive).affects(draft));
    EXPECT_TRUE(Action(Action::justArchive).affects(plain));
    EXPECT_TRUE(Action(Action::remove).affects(draft));
}

// The consequence follows from the sizes of the target list and the permanent set, not from the
// action alone.
TEST(CleanupPlan, ConsequenceIsComputedFromItsSets) {
    std::vector<MailID> targets;
    std::unordered_set<MailID> permanentIDs;
    // Builds five targets, t0 to t4, and eight permanent IDs, p0 to p7, with none in common. The
    // plan still comes out permanent, because 8 is capped at 5; matching the IDs against the
    // targets would have found 0 and given a recoverable run.
    for (int i = 0; i < 8; ++i) {
        if (i < 5) {
            targets.emplace_back("t" + std::to_string(i));
        }
        permanentIDs.emplace("p" + std::to_string(i));
    }
    const CleanupPlan plan("plan", Action::remove, targets, {}, Category::senders, permanentIDs);
    EXPECT_EQ(plan.consequence(), permanent);
    // One permanent ID against five targets leaves four recoverable mails.
    const CleanupPlan mixed("plan", Action::remove, targets, {}, Category::senders, {MailID("t0")});
    EXPECT_EQ(mixed.consequence(), CleanupRunConsequence::mixed(1, 4, 30));
    // The plans differ only in their permanent IDs, so that set has to take part in equality.
    EXPECT_NE(plan, mixed);
    EXPECT_EQ(plan, CleanupPlan("plan", Action::remove, targets, {}, Category::senders, permanentIDs));
}

TEST(CleanupConfirmation, ComparesStoredFieldsAndComputesItsConsequence) {
    // Of 10 mails 3 are permanent, which leaves 7. The value 2 has no influence on the
    // consequence, yet changing it to 4 below makes two confirmations unequal.
    const CleanupConfirmation confirmation(Action::remove, Category::senders, 10, 2, 3);
    EXPECT_EQ(confirmation.consequence(), CleanupRunConsequence::mixed(3, 7, 30));
    EXPECT_NE(confirmation, CleanupConfirmation(Action::remove, Category::senders, 10, 4, 3));
    EXPECT_EQ(confirmation, CleanupConfirmation(Action::remove, Category::senders, 10, 2, 3));
}

} // namespace
} // namespace InboxSweepModuleDomain
