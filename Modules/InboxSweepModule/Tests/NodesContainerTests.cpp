/*
 * Checks how EmailCleanupNodesContainer folds mailbox snapshots into a tree of category, row and
 * mail nodes, and how removal, refresh, hiding, cleaning and reset change that tree.
 * ContainerFixture wires a container to a fake storage, a recording log, a recording task provider
 * and a test scheduler. A typical test builds mails, appends them to the fixture's snapshot, folds
 * it, and compares the rows as text. The snapshot keeps its mails between appends, so a later fold
 * meets old mails again and must add only the new ones. In the texts of shape and rowIDs, rows and
 * mails stand in order of arrival.
 */
#include "CleanupTaskTestSupport.hpp"
#include "ResultsTreeTestSupport.hpp"

#include <InboxSweepModule/Common/Sources/Cleanup/MailCleanupTaskInfo.hpp>
#include <InboxSweepModule/Common/Sources/ResultsTree/EmailCleanupNodesContainer.hpp>

#include <InboxSweepModuleDomain/Subscriptions/MailSubscription.hpp>
#include <InboxSweepModuleDomain/Subscriptions/MailSubscriptionPolicy.hpp>

#include <Platform/Cleaning/CleanQueueResult.hpp>
#include <Platform/LogKit/Testing/RecordingLogKit.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

namespace {

using namespace InboxSweepModule;
using namespace InboxSweepModule::Testing;
using namespace InboxSweepModuleDomain;
using Fixtures::mail;
using Platform::TreeNodes::SelectionState;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

/// A task provider that records what it was asked for and makes real tasks over fakes.
class RecordingTaskProvider final : public MailCleanupTaskProviding {
public:
    std::shared_ptr<MailCleanupTask> makeTask(CleanupAction action, MailCategory category,
                                              const std::vector<std::shared_ptr<MailNode>>& nodes) override {
        // The request is noted before the factory runs, so it is on record whatever the factory
        // answers. Only the number of nodes is kept, which leaves the lifetime of the nodes
        // untouched.
        asked.push_back({action, category, nodes.size()});
        return MailCleanupTaskFactory(tasks.settings()).makeTask(action, category, nodes);
    }
    struct Ask {
        CleanupAction action;
        MailCategory category;
        std::size_t nodes;
    };
    std::vector<Ask> asked;
    CleanupTaskFixture tasks;
};

// Member order matters here: container is initialised by make(), which reads schedulers, storage,
// log and provider, so those four must stay declared above it.
struct ContainerFixture {
    SchedulerFixture schedulers;
    std::shared_ptr<InboxSweepModuleDomain::Testing::FakeMailStorage> storage =
        std::make_shared<InboxSweepModuleDomain::Testing::FakeMailStorage>();
    std::shared_ptr<Platform::LogKit::Testing::RecordingLogKit> log =
        std::make_shared<Platform::LogKit::Testing::RecordingLogKit>();
    std::shared_ptr<RecordingTaskProvider> provider = std::make_shared<RecordingTaskProvider>();
    std::shared_ptr<EmailCleanupNodesContainer> container = make();
    std::shared_ptr<MailboxSnapshot> snapshot = freshSnapshot();

    // Builds a further container over the same storage, log and scheduler. A test can therefore
    // put something in the storage first and then build a container that starts with it. Passing
    // false hands over a null provider, which leaves the nodes without cleaners.
    [[nodiscard]] std::shared_ptr<EmailCleanupNodesContainer> make(bool withProvider = true) const {
        return EmailCleanupNodesContainer::make(cleanupAccount, withProvider ? provider : nullptr, storage,
                                                schedulers.any, referenceDate,
                                                Platform::LogKit::LogCategory("email.cleanup", log));
    }
    [[nodiscard]] static std::shared_ptr<MailboxSnapshot> freshSnapshot() {
        return std::make_shared<MailboxSnapshot>(cleanupAccount, ExcludedSenderDomains({}));
    }
    // Hands over the whole snapshot, not just the new mails, so each call also exercises the
    // container's own tracking of what it has already folded.
    void append(const std::vector<Mail>& mails) {
        snapshot->append(mails);
        container->fold(snapshot);
    }
    // Asks the container each time, so after a reset this answers the new root. A reference taken
    // from it before the reset still means the old tree.
    [[nodiscard]] EmailCleanupRootNode& root() const { return *container->moduleTypedNode(); }
};

std::string label(const SenderGroupNode& row) {
    const auto& sender = row.identity().sender();
    const std::string prefix = row.identity().kind() == RowIdentity::Case::subscription ? "sub " : "";
    return prefix + sender.address() + (sender.displayName() ? "/" + *sender.displayName() : "");
}

/// Each row as its label and its mail ids in child order.
std::vector<std::string> shape(const SenderRowsCategoryNode& node) {
    std::vector<std::string> rows;
    for (const auto& row : node.typedChildren()) {
        std::string text = label(*row) + ":";
        for (const auto& mail : row->typedChildren()) {
            text += " " + mail->model().id().rawValue();
        }
        rows.push_back(text);
    }
    return rows;
}

// Rows of this node carry the mail themselves, with no sender level between, so the id comes
// straight from the row.
std::vector<std::string> rowIDs(const MailRowsCategoryNode& node) {
    std::vector<std::string> texts;
    for (const auto& row : node.typedChildren()) {
        texts.push_back(row->model().id().rawValue());
    }
    return texts;
}

Fixtures::MailBuilder promo(const char* id, const char* from) {
    return mail(id).from(from).withKinds(MailKindSet{MailKind::inbox, MailKind::promotions});
}
// The id becomes part of the one-click address, so two mails of one list have different addresses
// and have only the list and perhaps the sender in common.
Fixtures::MailBuilder subscription(const char* id, const char* from, const char* list) {
    return mail(id).from(from).oneClick(std::string("https://u.example/") + id).onList(list);
}

// One mail may sit in several categories at once: p1 shows up under smart cleanup, newsletters and
// senders, while s1 appears under spam alone.
TEST(EmailCleanupNodesContainer, PlacesEachMailInEveryCategoryThatContainsIt) {
    ContainerFixture f;
    // The same address with and without a display name makes two sender rows, which is why p1 and
    // p2 never share one.
    auto named = promo("p1", "shop@example.com");
    named.displayName = "Shop";
    f.append({named, promo("p2", "shop@example.com"), mail("d1").withKinds(MailKindSet{MailKind::draft}),
              mail("s1").from("spam@example.com").withKinds(MailKindSet{MailKind::spam}),
              subscription("n1", "news@example.com", "news-list")});

    EXPECT_THAT(shape(*f.root().smartCleanupNode()),
                ElementsAre("shop@example.com/Shop: p1", "shop@example.com: p2", "news@example.com: n1"));
    EXPECT_THAT(shape(*f.root().newslettersNode()), ElementsAre("shop@example.com/Shop: p1", "shop@example.com: p2"));
    EXPECT_THAT(shape(*f.root().subscriptionsNode()), ElementsAre("sub news@example.com: n1"));
    EXPECT_THAT(shape(*f.root().spamNode()), ElementsAre("spam@example.com: s1"));
    EXPECT_THAT(rowIDs(*f.root().draftsNode()), ElementsAre("d1"));
    EXPECT_THAT(shape(*f.root().sendersNode()),
                ElementsAre("shop@example.com/Shop: p1", "shop@example.com: p2", "news@example.com: d1 n1"));
    // Drafts have no sender rows, so the lookup answers null, which is different from the empty
    // result of a grouped category without rows.
    EXPECT_EQ(f.container->rows(MailCategory::drafts), nullptr);
    // Five distinct mails were folded, and each counts once however many categories show it.
    EXPECT_EQ(f.container->knownMailIDs().size(), 5u);
}

TEST(EmailCleanupNodesContainer, RefoldingAddsOnlyNewMailsAndStillReportsCompleteness) {
    ContainerFixture f;
    // Must outlive the subscription below, whose callback writes to it by reference.
    std::vector<bool> completeness;
    auto subscription = f.root().smartCleanupNode()->scanCompletenessSubject().sink(
        [&](const bool& complete) { completeness.push_back(complete); });
    f.append({mail("m1")});
    // Nothing was appended since the last fold, so no row may change, yet the completeness is
    // still reported.
    f.container->fold(f.snapshot);
    // Marking the snapshot complete does not reach the node by itself; the fold after it carries
    // the news.
    f.snapshot->markComplete();
    f.container->fold(f.snapshot);
    // Four values for three folds: the first false comes with the subscription, then one value
    // follows per fold, and only the last fold sees a complete snapshot.
    EXPECT_THAT(completeness, ElementsAre(false, false, false, true));
    EXPECT_THAT(shape(*f.root().smartCleanupNode()), ElementsAre("news@example.com: m1"));
    EXPECT_EQ(f.root().smartCleanupNode()->accountAddress(), cleanupAccount.email());

    // Another snapshot object restarts the cursor; its mails already in the tree are skipped by id.
    const auto second = ContainerFixture::freshSnapshot();
    second->append({mail("m1"), mail("m2")});
    f.container->fold(second);
    EXPECT_THAT(shape(*f.root().smartCleanupNode()), ElementsAre("news@example.com: m1 m2"));
}

// While the body of holdingMailArrivals runs, folding leaves the tree alone, so code in it can
// rely on stable children. The waiting mails arrive once the body returns, m1 before m2.
TEST(EmailCleanupNodesContainer, SnapshotsFoldedDuringAHoldAreFoldedWhenItEnds) {
    ContainerFixture f;
    f.root().holdingMailArrivals([&] {
        f.append({mail("m1")});
        f.append({mail("m2")});
        EXPECT_TRUE(f.root().smartCleanupNode()->typedChildren().empty());
    });
    EXPECT_THAT(shape(*f.root().smartCleanupNode()), ElementsAre("news@example.com: m1 m2"));
}

TEST(EmailCleanupNodesContainer, SubscriptionRowsLeaveOutCoveredMailsAndNameTheLatestSender) {
    ContainerFixture f;
    // This mail is never folded. It only serves to derive the endpoint tokens that the storage
    // remembers.
    const std::vector<Mail> remembered{subscription("old", "old@example.com", "old-list")};
    f.storage->rememberUnsubscribedEndpoints(
        UnsubscribedEndpoints::tokens({Sender("old@example.com", std::nullopt)},
                                      MailSubscription::group(remembered, MailSubscriptionPolicy::standard())),
        cleanupAccount);
    // The fixture's first container was built before the storage knew these endpoints, so a new
    // one is needed to start with them.
    f.container = f.make();

    f.append({subscription("o2", "old@example.com", "old-list").at(5)});
    // The category is known but has no rows, hence a result that is not null but empty. The
    // assertion guards the dereference on the next line.
    ASSERT_NE(f.container->rows(MailCategory::manageSubscriptions), nullptr);
    EXPECT_TRUE(f.container->rows(MailCategory::manageSubscriptions)->empty());
    // Being covered by an earlier unsubscription takes a mail out of the subscription rows only;
    // o2 still counts for smart cleanup.
    EXPECT_THAT(shape(*f.root().smartCleanupNode()), ElementsAre("old@example.com: o2"));

    // Both b and a carry the latest date, 10, and the tie goes to the smaller id, so a's sender
    // names the row although b arrived first. The mail c is older and has no say, and plain offers
    // no way to unsubscribe and gets no subscription row.
    f.append({subscription("b", "second@example.com", "tie-list").at(10),
              subscription("a", "first@example.com", "tie-list").at(10),
              subscription("c", "early@example.com", "tie-list").at(3), mail("plain").from("plain@example.com")});
    EXPECT_THAT(shape(*f.root().subscriptionsNode()), ElementsAre("sub first@example.com: b a c"));
}

// A mail that joins an existing row takes on that row's selection, so a fold in the middle of a
// user's choice neither drops nor widens it.
TEST(EmailCleanupNodesContainer, AttachedRowsKeepTheirSelectionAndSignalTheFold) {
    ContainerFixture f;
    auto& node = *f.root().sendersNode();
    int folds = 0;
    auto subscription = node.mailsFoldedSubject().sink([&](const std::monostate&) { ++folds; });
    f.append({mail("a1").from("a@example.com"), mail("b1").from("b@example.com")});
    // The first fold only made new rows, and that does not count as mails being folded into
    // attached ones.
    EXPECT_EQ(folds, 0);
    node.typedChildren()[0]->select();

    // Two existing rows grow and a third appears in this one fold, yet the signal comes once, not
    // once per row or mail.
    f.append({mail("a2").from("a@example.com"), mail("b2").from("b@example.com"), mail("c1").from("c@example.com")});
    EXPECT_EQ(folds, 1);
    const auto& rows = node.typedChildren();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]->selection().state(), SelectionState::selected);
    // The second child is a2, which arrived after the row was selected and is selected with it. In
    // the other row b2 stays deselected like b1.
    EXPECT_EQ(rows[0]->typedChildren()[1]->selection().state(), SelectionState::selected);
    EXPECT_EQ(rows[1]->selection().state(), SelectionState::deselected);
    EXPECT_EQ(rows[1]->typedChildren()[1]->selection().state(), SelectionState::deselected);
}

TEST(EmailCleanupNodesContainer, RemovingAndRefreshingMails) {
    ContainerFixture f;
    f.append({mail("a1").from("a@example.com"), mail("a2").from("a@example.com"), mail("b1").from("b@example.com")});
    // An id the container never saw is ignored and leaves rows and known ids as they were.
    f.container->removeMails({MailID("never-folded")});
    EXPECT_EQ(f.container->knownMailIDs().size(), 3u);
    EXPECT_EQ(f.container->rows(MailCategory::senders)->size(), 2u);

    f.container->removeMails({MailID("b1"), MailID("a1")});
    EXPECT_EQ(f.container->knownMailIDs(), (std::unordered_set<MailID>{MailID("a2")}));
    EXPECT_THAT(shape(*f.root().sendersNode()), ElementsAre("a@example.com: a2"));
    EXPECT_EQ(f.container->rows(MailCategory::senders)->size(), 1u);

    // Two versions of one mail in a single call: the later one wins, so the size ends at 7. A
    // refresh replaces the model in place and adds no mail.
    f.container->applyRefreshedMails(
        {mail("a2").from("a@example.com").sized(5), mail("a2").from("a@example.com").sized(7)});
    EXPECT_EQ(f.root().sendersNode()->typedChildren()[0]->typedChildren()[0]->model().size(), 7);
    EXPECT_EQ(f.container->knownMailIDs().size(), 1u);
}

TEST(EmailCleanupNodesContainer, ResetStartsOverWithTheStoredEndpoints) {
    ContainerFixture f;
    f.append({subscription("n1", "news@example.com", "news-list")});
    // Hiding makes the container remember the endpoints, but the storage is not written, which the
    // reset below relies on.
    f.container->hideSubscriptionRows({Sender("news@example.com", std::nullopt)});
    EXPECT_FALSE(f.container->unsubscribedEndpoints().isEmpty());
    // Holding the old root keeps its memory in use, so the new root cannot happen to get the same
    // address and spoil the comparison.
    const auto before = f.container->moduleTypedNode();

    f.container->reset();
    EXPECT_NE(f.container->moduleTypedNode(), before);
    // The endpoints are read again from the storage, which holds none here, so those remembered by
    // the hiding are gone.
    EXPECT_TRUE(f.container->unsubscribedEndpoints().isEmpty());
    EXPECT_TRUE(f.container->knownMailIDs().empty());
    EXPECT_EQ(f.container->referenceDate(), referenceDate);
    EXPECT_TRUE(f.root().spamNode()->cleaner().has_value());
    // The snapshot still contains n1 and the container has forgotten what it folded, so this fold
    // brings back n1 together with n2, in a row that is no longer hidden.
    f.append({subscription("n2", "news@example.com", "news-list")});
    EXPECT_THAT(shape(*f.root().subscriptionsNode()), ElementsAre("sub news@example.com: n1 n2"));
}

/// Every grouped category's rows by key, each with its mail ids in order; drafts by id.
std::map<std::string, std::set<std::string>> keyedShape(const EmailCleanupNodesContainer& container) {
    std::map<std::string, std::set<std::string>> categories;
    const auto& root = *container.moduleTypedNode();
    const std::pair<MailCategory, std::shared_ptr<SenderRowsCategoryNode>> grouped[] = {
        {MailCategory::smartCleanup, root.smartCleanupNode()},
        {MailCategory::newslettersAndPromotions, root.newslettersNode()},
        {MailCategory::manageSubscriptions, root.subscriptionsNode()},
        {MailCategory::spam, root.spamNode()},
        {MailCategory::senders, root.sendersNode()}};
    for (const auto& [category, node] : grouped) {
        // Naming the entry before the loop creates it even for a category without rows, so an
        // empty category still takes part in the comparison.
        auto& rows = categories[std::to_string(static_cast<int>(category))];
        for (const auto& row : node->typedChildren()) {
            // Subscription rows go by their key instead of their label, so the sender named in
            // such a row plays no part in the comparison.
            std::string text =
                row->identity().subscriptionKey() ? row->identity().subscriptionKey()->storageToken() : label(*row);
            for (const auto& mail : row->typedChildren()) {
                text += " " + mail->model().id().rawValue();
            }
            // A set drops the order of the rows, while the order of mails within a row stays part
            // of the text and must match.
            rows.insert(text);
        }
    }
    for (const auto& id : rowIDs(*root.draftsNode())) {
        categories["drafts"].insert(id);
    }
    return categories;
}

// Compares a tree grown over eight folds, with removals in between, with a tree built in one fold
// from the mails that remain.
TEST(EmailCleanupNodesContainer, FoldingBatchByBatchGivesTheTreeOfOneFold) {
    // A fixed seed makes each run produce the same mails, so the round named in a failure can be
    // repeated.
    std::mt19937 random(20260101);
    for (int round = 0; round < 20; ++round) {
        ContainerFixture incremental;
        std::vector<Mail> all;
        const char* senders[] = {"a@example.com", "b@example.com", "c@example.com"};
        for (int batch = 0; batch < 8; ++batch) {
            std::vector<Mail> mails;
            for (int index = 0; index < 6; ++index) {
                // Index stays below 6, so batch * 10 + index never repeats within a round: batch
                // 3, index 2 gives 32, and batch 4 starts at 40.
                const auto id = "r" + std::to_string(round) + "-" + std::to_string(batch * 10 + index);
                const auto kind = random() % 4;
                // Three senders and five dates for up to 48 mails force shared rows and equal
                // dates, where an order-dependent fold would show.
                auto builder = mail(id).from(senders[random() % 3]).at(static_cast<double>(random() % 5));
                if (kind == 0) {
                    builder = builder.withKinds(MailKindSet{MailKind::draft});
                } else if (kind == 1) {
                    builder = builder.withKinds(MailKindSet{MailKind::inbox, MailKind::promotions}).oneClick();
                } else if (kind == 2) {
                    builder = builder.withKinds(MailKindSet{MailKind::spam});
                }
                // A third of the mails on average get a display name, which splits one address
                // over two sender rows.
                if (random() % 3 == 0) {
                    builder.displayName = "Name";
                }
                mails.push_back(builder);
            }
            incremental.append(mails);
            // Read after the append, so a mail of the current batch can be dropped as well as an
            // older one.
            all = incremental.snapshot->mails();
            if (random() % 2 == 0 && !all.empty()) {
                const auto dropped = all[random() % all.size()].id();
                // The mail has to leave both the snapshot and the tree. If it stayed in the
                // snapshot, the single fold below would contain it and the trees would differ.
                incremental.snapshot->dropMails({dropped});
                incremental.container->removeMails({dropped});
            }
        }
        ContainerFixture once;
        once.append(incremental.snapshot->mails());
        EXPECT_EQ(keyedShape(*incremental.container), keyedShape(*once.container)) << "round " << round;
    }
}

TEST(EmailCleanupNodesContainer, HidesSubscriptionRowsHeldEntirelyByTheReportedSenders) {
    ContainerFixture f;
    f.append({subscription("j1", "joint1@example.com", "joint-list"),
              subscription("j2", "joint2@example.com", "joint-list"),
              subscription("s1", "solo@example.com", "solo-list")});
    auto& subscriptions = *f.root().subscriptionsNode();
    ASSERT_EQ(subscriptions.typedChildren().size(), 2u);
    // Selects the solo row, the one about to be hidden, to check that its selection does not
    // linger in the category.
    subscriptions.typedChildren()[1]->select();

    // The joint row also holds a mail of joint2, who was not reported, so it stays. The solo row
    // has no other sender and goes.
    f.container->hideSubscriptionRows(
        {Sender("joint1@example.com", std::nullopt), Sender("solo@example.com", std::nullopt)});
    EXPECT_THAT(shape(subscriptions), ElementsAre("sub joint1@example.com: j1 j2"));
    EXPECT_EQ(subscriptions.selection().state(), SelectionState::deselected);
    EXPECT_EQ(f.container->rows(MailCategory::manageSubscriptions)->size(), 1u);
    // Hiding concerns the subscription category alone; the three senders keep their rows.
    EXPECT_EQ(shape(*f.root().sendersNode()).size(), 3u);

    // No row belongs to this sender, so nothing is hidden, but the call still logs a line of its
    // own.
    f.container->hideSubscriptionRows({Sender("nobody@example.com", std::nullopt)});
    const auto lines = f.log->lines();
    ASSERT_EQ(lines.size(), 2u);
    // The "of" numbers count the rows before each call: 2 the first time, and 1 the second time
    // since one is hidden by then.
    EXPECT_EQ(lines[0].message,
              "🧹 Email cleanup: 1 of 2 subscription rows hidden, 2 tokens remembered — a row that "
              "returns carries an endpoint not among them");
    EXPECT_EQ(lines[1].message, "🧹 Email cleanup: 1 senders reported unsubscribed, but no subscription row of 1 is "
                                "held entirely by them — every row stays");
    EXPECT_EQ(lines[0].file, "InboxSweepModule/EmailCleanupNodesContainer");
    EXPECT_EQ(lines[0].level, Platform::LogKit::LogLevel::info);

    // The list decides, not the sender: s2 has a new one-click address but stays hidden because
    // solo-list is remembered, while s3 from the same sender comes in on other-list and gets a
    // row.
    f.append(
        {subscription("s2", "solo@example.com", "solo-list"), subscription("s3", "solo@example.com", "other-list")});
    EXPECT_THAT(shape(subscriptions), ElementsAre("sub joint1@example.com: j1 j2", "sub solo@example.com: s3"));
}

TEST(EmailCleanupNodesContainer, CleanResultTakesTheCleanedRowsOut) {
    ContainerFixture f;
    f.append({mail("a1").from("a@example.com"), mail("a2").from("a@example.com"), mail("b1").from("b@example.com")});
    const auto& senders = *f.root().sendersNode();
    // Owning copies of the mail nodes, because the result has to hold them while the container
    // takes them out of the tree.
    const auto a1 = senders.typedChildren()[0]->typedChildren()[0];
    const auto b1 = senders.typedChildren()[1]->typedChildren()[0];
    Platform::Cleaning::CleanQueueResult result;
    result.outcome = Platform::Cleaning::CleanQueueResult::Outcome::partiallyFinished;
    // Two nodes succeeded and the third entry is an error. The error entry is passed over, and the
    // partial outcome does not keep the successes from being applied.
    result.operationResults.push_back(
        {nullptr, Platform::Cleaning::CleanTaskOutput{
                      a1, b1, std::unexpected(std::make_exception_ptr(MailActionError::cancelled()))}});
    f.container->applyCleanResult(result);
    EXPECT_THAT(shape(senders), ElementsAre("a@example.com: a2"));
    // The nodes came from the senders category, yet the mails leave smart cleanup too, because a
    // cleaned mail is gone from the whole tree.
    EXPECT_THAT(shape(*f.root().smartCleanupNode()), ElementsAre("a@example.com: a2"));
    EXPECT_EQ(f.container->knownMailIDs(), (std::unordered_set<MailID>{MailID("a2")}));
}

TEST(EmailCleanupNodesContainer, CleanersFollowTheNodesPendingAction) {
    {
        ContainerFixture f;
        // Without a task provider there is nothing to make tasks with, so the nodes offer no
        // cleaner.
        const auto bare = f.make(false);
        EXPECT_FALSE(bare->moduleTypedNode()->sendersNode()->cleaner().has_value());
        EXPECT_FALSE(bare->moduleTypedNode()->draftsNode()->cleaner().has_value());
    }
    ContainerFixture f;
    f.append({mail("m1").from("a@example.com").oneClick(),
              mail("d1").from("a@example.com").withKinds(MailKindSet{MailKind::draft}),
              mail("m2").from("b@example.com")});
    auto& senders = *f.root().sendersNode();
    senders.select();
    // Taken once and asked again after each change of action below, which checks that the cleaner
    // looks up the pending action when asked.
    const auto& cleaner = *senders.cleaner();
    EXPECT_EQ(cleaner.info()->taskIdentifier(), "Email Cleanup Senders");

    struct Case {
        CleanupAction action;
        std::size_t candidates;
        CleanupRunConsequence consequence;
    };
    // With everything selected, removal covers all three mails and archiving two. The consequence
    // is worked out from matching numbers, 1 and 3 against 0 and 2, and the title has to agree
    // with it.
    const Case cases[] = {
        {CleanupAction::remove, 3, CleanupAction(CleanupAction::remove).runConsequence(MailCategory::senders, 1, 3)},
        {CleanupAction::justArchive, 2,
         CleanupAction(CleanupAction::justArchive).runConsequence(MailCategory::senders, 0, 2)},
        {CleanupAction::justUnsubscribe, 3,
         CleanupAction(CleanupAction::justUnsubscribe).runConsequence(MailCategory::senders, 0, 0)},
    };
    for (const auto& c : cases) {
        senders.setPendingAction(c.action);
        EXPECT_EQ(cleaner.candidates(senders).size(), c.candidates);
        // The cast to a reference throws if the info has another type, so a wrong type fails the
        // test without a null check.
        EXPECT_EQ(dynamic_cast<MailCleanupTaskInfo&>(*cleaner.info()).title(),
                  MailCleanupTask::progressTitle(c.action, c.consequence));
    }
    senders.setPendingAction(CleanupAction::remove);
    senders.typedChildren()[1]->deselect();
    const auto task = cleaner.makeTask(senders);
    ASSERT_TRUE(task.has_value());
    // One request in total: asking for candidates and titles above made no task, only makeTask
    // reached the provider.
    ASSERT_EQ(f.provider->asked.size(), 1u);
    EXPECT_EQ(f.provider->asked[0].category, MailCategory::senders);
    EXPECT_EQ(f.provider->asked[0].nodes, 2u);

    // A node that is gone answers the defaults.
    const auto info = senders.cleaner()->info();
    f.container->reset();
    f.container.reset();
    EXPECT_EQ(info->title(),
              MailCleanupTask::progressTitle(CleanupAction::remove,
                                             CleanupRunConsequence::uniform(CleanupConsequence::recoverable(30))));
}

} // namespace
