/*
 * Checks the numbers a category offers for its cleanup control: selected mails, those removed
 * permanently, senders, and senders that can be unsubscribed. Each test fills a category node with
 * rows, selects some of them and reads the totals through MailCategoryCleanupControlling. The last
 * test follows the same selection into the confirmation for each cleanup action, where the action
 * decides which totals apply.
 */
#include "ResultsTreeTestSupport.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace InboxSweepModule;
using namespace InboxSweepModule::Testing;
using namespace InboxSweepModuleDomain;
using Fixtures::mail;

struct Counts {
    std::int64_t mails, permanent, senders, unsubscribable;
    bool allUnsubscribable;
    friend bool operator==(const Counts&, const Counts&) = default;
    // Lets a failed comparison print its numbers, such as 10/2/1/0/0, with the final flag as 0 or
    // 1.
    friend std::ostream& operator<<(std::ostream& out, const Counts& c) {
        return out << c.mails << "/" << c.permanent << "/" << c.senders << "/" << c.unsubscribable << "/"
                   << c.allUnsubscribable;
    }
};

// Takes the interface, so it serves sender rows and plain mail rows alike.
Counts countsOf(const MailCategoryCleanupControlling& node) {
    return {node.selectedMailCount(), node.selectedPermanentMailCount(), node.selectedSenderCount(),
            node.selectedUnsubscribableSenderCount(), node.allSelectedSendersUnsubscribable()};
}

Mail draft(const std::string& id, const std::string& address) {
    return mail(id).from(address).withKinds({MailKind::draft});
}

TEST(CategoryCleanupControl, SelectedCounts) {
    SchedulerFixture fixture;
    // Each inner vector in `rows` becomes one sender row; `select` then makes the selection on the
    // filled node.
    struct Case {
        const char* name;
        MailCategory category;
        std::vector<std::vector<Mail>> rows;
        std::function<void(SenderRowsCategoryNode&)> select;
        Counts expected;
    };
    // Eight ordinary mails and two drafts from one sender: ten mails in all, two of which count as
    // permanent outside spam.
    auto tenWithTwoDrafts = mailsFrom("a@x.com", 8);
    tenWithTwoDrafts.push_back(draft("d1", "a@x.com"));
    tenWithTwoDrafts.push_back(draft("d2", "a@x.com"));
    const auto selectAll = [](SenderRowsCategoryNode& node) { node.select(); };
    // Selects one mail in each row rather than the whole node; every row must hold at least one
    // mail.
    const auto firstMailOfEachRow = [](SenderRowsCategoryNode& node) {
        for (const auto& row : node.typedChildren()) {
            row->typedChildren()[0]->select();
        }
    };
    // With nothing selected, allUnsubscribable is false rather than true for an empty set. One
    // one-click mail is enough to make its sender unsubscribable, while a manual one does not
    // count: two senders with one unsubscribable give false. The last case spells the same
    // accented letter in two ways, and the two addresses must remain two senders.
    const Case cases[] = {
        {"nothing selected",
         MailCategory::senders,
         {mailsFrom("a@x.com", 3)},
         [](SenderRowsCategoryNode&) {},
         {0, 0, 0, 0, false}},
        {"spam does not count drafts", MailCategory::spam, {tenWithTwoDrafts}, selectAll, {10, 0, 1, 0, false}},
        {"senders count drafts", MailCategory::senders, {tenWithTwoDrafts}, selectAll, {10, 2, 1, 0, false}},
        {"a mixed group counts its selected mails",
         MailCategory::senders,
         {tenWithTwoDrafts},
         [](SenderRowsCategoryNode& node) {
             // One of the two picked mails is a draft, hence 2 mails and 1 permanent. The sender
             // counts as 1 though only part of its row is selected.
             const auto& mails = node.typedChildren()[0]->typedChildren();
             mails[0]->select();
             mails[9]->select();
         },
         {2, 1, 1, 0, false}},
        {"one of two mails of a sender is one-click",
         MailCategory::senders,
         {{mail("1").from("a@x.com").oneClick(), mail("2").from("a@x.com")}},
         selectAll,
         {2, 0, 1, 1, true}},
        {"a sender without one-click beside one with",
         MailCategory::newslettersAndPromotions,
         {{mail("1").from("a@x.com").oneClick()}, {mail("2").from("b@x.com").manual()}},
         selectAll,
         {2, 0, 2, 1, false}},
        {"addresses are compared exactly",
         MailCategory::senders,
         {{mail("1").from("\u00e9@x.com").oneClick()}, {mail("2").from("e\u0301@x.com").oneClick()}},
         firstMailOfEachRow,
         {2, 0, 2, 2, true}},
    };
    for (const auto& c : cases) {
        // A new node for each case, so no selection carries over from the one before.
        const auto node = fixture.senders(c.category);
        for (const auto& mails : c.rows) {
            node->add({senderRow(mails)});
        }
        c.select(*node);
        EXPECT_EQ(countsOf(*node), c.expected) << c.name;
    }
}

TEST(CategoryCleanupControl, DraftRowsCountThemselves) {
    SchedulerFixture fixture;
    // Holds mails directly, with no sender rows between, so the counts have to come from the mail
    // nodes themselves.
    const auto drafts = MailRowsCategoryNode::make(MailCategory::drafts, nullptr, referenceDate, fixture.any);
    const auto a = std::make_shared<MailNode>(draft("a", "me@x.com"), MailRowLayout::standalone);
    const auto b = std::make_shared<MailNode>(draft("b", "me@x.com"), MailRowLayout::standalone);
    drafts->add({a, b});
    EXPECT_EQ(countsOf(*drafts), (Counts{0, 0, 0, 0, false}));
    a->select();
    // Only `a` is selected: one mail, permanent because it is a draft, from one sender.
    EXPECT_EQ(countsOf(*drafts), (Counts{1, 1, 1, 0, false}));
}

TEST(CategoryCleanupControl, ConfirmationsPerAction) {
    SchedulerFixture fixture;
    const auto node = fixture.senders(MailCategory::senders);
    auto mails = mailsFrom("a@x.com", 8);
    mails.push_back(draft("d1", "a@x.com"));
    mails.push_back(draft("d2", "a@x.com"));
    // Swaps the first mail for a one-click one, keeping ten mails for this sender and making it
    // the only one of the two that can be unsubscribed.
    mails.front() = mail("a@x.com-0").from("a@x.com").oneClick();
    node->add({senderRow(mails), senderRow(mailsFrom("b@x.com", 2))});
    node->select();

    // Removal is the pending action until another is set.
    EXPECT_EQ(node->pendingAction(), CleanupAction::remove);
    struct Case {
        CleanupAction action;
        std::int64_t mails, senders, permanent;
    };
    // Twelve mails are selected, two of them drafts. Archiving leaves the drafts out, giving 10
    // mails and 0 permanent, while removing takes all 12 with 2 permanent. Actions that
    // unsubscribe count just the one sender that allows it, yet the combined ones still cover the
    // mails of both senders; unsubscribing alone touches no mail.
    const Case cases[] = {
        {CleanupAction::remove, 12, 2, 2},
        {CleanupAction::justUnsubscribe, 0, 1, 0},
        {CleanupAction::justArchive, 10, 2, 0},
        {CleanupAction::unsubscribeAndRemove, 12, 1, 2},
        {CleanupAction::unsubscribeAndArchive, 10, 1, 0},
    };
    for (const auto& c : cases) {
        // The action is passed in, so each confirmation can be checked without changing the
        // pending action.
        EXPECT_EQ(node->confirmation(c.action),
                  CleanupConfirmation(c.action, MailCategory::senders, c.mails, c.senders, c.permanent))
            << static_cast<int>(c.action);
    }
    node->setPendingAction(CleanupAction::justArchive);
    EXPECT_EQ(node->pendingAction(), CleanupAction::justArchive);
}

} // namespace
