#include <InboxSweepModule/Common/Sources/ResultsTree/BulkSelection.hpp>
#include <InboxSweepModule/Common/Sources/ResultsTree/EmailCleanupSelectionOptions.hpp>
#include <InboxSweepModule/Common/Sources/ResultsTree/SenderGroupNode.hpp>

#include <InboxSweepModuleDomain/Tests/MailFixtures.hpp>

#include <Platform/TreeNodes/Testing/SampleNodes.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace InboxSweepModule;
using namespace InboxSweepModuleDomain;
using Platform::ModuleKit::SelectableItem;
using Platform::TreeNodes::SelectionState;
using Category = Platform::TreeNodes::Testing::Group<SenderGroupNode>;

std::shared_ptr<MailNode> mailRow(std::string id, bool promoted = false) {
    const Mail mail = Fixtures::mail(std::move(id))
                          .from("ann@x.com")
                          .withKinds(promoted ? MailKindSet{MailKind::promotions} : MailKindSet{MailKind::inbox});
    return std::make_shared<MailNode>(mail, MailRowLayout::nestedUnderSender);
}

bool promoted(const Platform::TreeNodes::Node& node) {
    return static_cast<const MailNode&>(node).model().kinds().contains(MailKind::promotions);
}

/// A subscription row of two mails, a sender row under a filter showing one of its two mails, and a sender row
/// whose filter hides both.
struct Tree {
    std::shared_ptr<SenderGroupNode> subscription = std::make_shared<SenderGroupNode>(
        RowIdentity::subscription(MailSubscriptionKey::address("ann@x.com"), Sender("ann@x.com", "Ann")));
    std::shared_ptr<MailNode> subscribed = mailRow("s1");
    std::shared_ptr<MailNode> subscribedOther = mailRow("s2");
    std::shared_ptr<SenderGroupNode> sender =
        std::make_shared<SenderGroupNode>(RowIdentity::sender(Sender("ann@x.com", "Ann")));
    std::shared_ptr<MailNode> shown = mailRow("f1", true);
    std::shared_ptr<MailNode> hidden = mailRow("f2");
    std::shared_ptr<SenderGroupNode> blank =
        std::make_shared<SenderGroupNode>(RowIdentity::sender(Sender("bob@x.com", "Bob")));
    std::shared_ptr<MailNode> blankMail = mailRow("b1");

    Tree() {
        subscription->add({subscribed, subscribedOther});
        sender->add({shown, hidden});
        sender->applyActiveFilter(promoted, false);
        blank->add({blankMail});
        blank->applyActiveFilter([](const Platform::TreeNodes::Node&) { return false; }, false);
    }
};

template <typename N> SelectableItem item(const std::shared_ptr<N>& node) {
    return {node, node.get()};
}

std::vector<const Platform::TreeNodes::Node*> nodesOf(const SelectableItems& items) {
    std::vector<const Platform::TreeNodes::Node*> nodes;
    for (const auto& i : items) {
        nodes.push_back(i.node.get());
    }
    return nodes;
}

TEST(BulkSelection, TargetsOfEachKindOfNode) {
    Tree tree;
    const auto plain = Platform::TreeNodes::Testing::Leaf::make();
    const auto unfiltered = std::make_shared<SenderGroupNode>(RowIdentity::sender(Sender("c@x.com", std::nullopt)));
    struct Case {
        const char* what;
        SelectableItem item;
        std::vector<const Platform::TreeNodes::Node*> targets;
    } cases[] = {
        {"a subscription row", item(tree.subscription), {tree.subscription.get()}},
        {"a mail of a subscription row", item(tree.subscribed), {tree.subscription.get()}},
        {"a filtered sender row", item(tree.sender), {tree.shown.get()}},
        {"a sender row without a filter", item(unfiltered), {unfiltered.get()}},
        {"a shown mail", item(tree.shown), {tree.shown.get()}},
        {"a hidden mail", item(tree.hidden), {}},
        {"a row whose filter hides all", item(tree.blank), {}},
        {"another node", item(plain), {plain.get()}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(nodesOf(selectionTargets(c.item)), c.targets) << c.what;
    }
    EXPECT_EQ(nodesOf(joinedSelectionTargets({item(tree.subscribed), item(tree.subscription)})),
              (std::vector<const Platform::TreeNodes::Node*>{tree.subscription.get(), tree.subscription.get()}))
        << "duplicates kept";
}

TEST(BulkSelection, StatesCountedOverMarkedNodes) {
    Tree tree;
    tree.shown->select();
    tree.subscribed->select(); // the subscription row reads mixed
    struct Case {
        const char* what;
        SelectableItems items;
        bool allSelected, anyUnselected, allDeselected, anyNotDeselected, ownDeselected;
    } cases[] = {
        {"no nodes", {}, false, false, false, false, true},
        {"a filtered sender row reads its visible mails", {item(tree.sender)}, true, false, false, true, false},
        {"a row whose filter hides all does not count", {item(tree.blank)}, false, false, false, false, true},
        {"a mail of a subscription counts with the row", {item(tree.subscribedOther)}, false, true, false, true, true},
        {"a hidden mail does not count", {item(tree.hidden)}, false, false, false, false, true},
        {"the hidden and the shown mail", {item(tree.hidden), item(tree.shown)}, true, false, false, true, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(allHaveSelectionState(c.items, SelectionState::selected), c.allSelected) << c.what;
        EXPECT_EQ(anyLacksSelectionState(c.items, SelectionState::selected), c.anyUnselected) << c.what;
        EXPECT_EQ(allHaveSelectionState(c.items, SelectionState::deselected), c.allDeselected) << c.what;
        EXPECT_EQ(anyLacksSelectionState(c.items, SelectionState::deselected), c.anyNotDeselected) << c.what;
        EXPECT_EQ(areAllDeselected(c.items), c.ownDeselected) << c.what;
    }
}

TEST(SelectionOptions, SelectAllActsOnWholeSubscriptionsAndVisibleMails) {
    Tree tree;
    EmailCleanupSelectAllOption selectAll;
    EmailCleanupDeselectAllOption deselectAll;
    EXPECT_EQ(selectAll.title(), "Select All");
    EXPECT_EQ(deselectAll.title(), "Deselect All");
    EXPECT_FALSE(selectAll.canPerform({}));
    EXPECT_FALSE(selectAll.isInEffect({}));
    EXPECT_FALSE(deselectAll.canPerform({}));
    EXPECT_FALSE(deselectAll.isInEffect({}));

    const SelectableItems marked{item(tree.subscribed), item(tree.sender), item(tree.blank)};
    EXPECT_TRUE(selectAll.canPerform(marked));
    EXPECT_TRUE(deselectAll.isInEffect(marked));
    selectAll.perform(marked);
    EXPECT_EQ(tree.subscription->selection().state(), SelectionState::selected) << "the whole row";
    EXPECT_EQ(tree.shown->selection().state(), SelectionState::selected);
    EXPECT_EQ(tree.hidden->selection().state(), SelectionState::deselected) << "hidden mails keep their state";
    EXPECT_EQ(tree.blankMail->selection().state(), SelectionState::deselected);
    EXPECT_EQ(tree.sender->visibleSelectionState(), SelectionState::selected);
    EXPECT_TRUE(selectAll.isInEffect(marked));
    EXPECT_FALSE(selectAll.canPerform(marked));

    deselectAll.perform(marked);
    EXPECT_EQ(tree.subscription->selection().state(), SelectionState::deselected);
    EXPECT_EQ(tree.shown->selection().state(), SelectionState::deselected);
    EXPECT_TRUE(deselectAll.isInEffect(marked));

    // Every counted node deselected, but a marked node's own state is not.
    tree.hidden->select();
    EXPECT_EQ(tree.sender->selection().state(), SelectionState::mixed);
    EXPECT_TRUE(allHaveSelectionState({item(tree.sender)}, SelectionState::deselected));
    EXPECT_FALSE(deselectAll.isInEffect({item(tree.sender)}));
    EXPECT_FALSE(deselectAll.canPerform({item(tree.sender)}));
}

TEST(SelectionOptions, SelectAllOverManyRowsRecomputesOnceAndReadsEachRowOnce) {
    constexpr int rows = 100;
    constexpr int mailsPerRow = 50;
    const auto category = Category::make("category");
    auto calls = std::make_shared<int>(0);
    const MailRowPredicate everyOther = [calls](const Platform::TreeNodes::Node& node) {
        ++*calls;
        return static_cast<const MailNode&>(node).model().id().rawValue().back() % 2 == 0;
    };
    SelectableItems marked;
    std::vector<std::shared_ptr<SenderGroupNode>> groups;
    for (int r = 0; r < rows; ++r) {
        auto group = std::make_shared<SenderGroupNode>(
            RowIdentity::sender(Sender("s" + std::to_string(r) + "@x.com", std::nullopt)));
        std::vector<std::shared_ptr<MailNode>> mails;
        for (int m = 0; m < mailsPerRow; ++m) {
            mails.push_back(mailRow(std::to_string(r) + "-" + std::to_string(m)));
        }
        group->add(mails);
        group->applyActiveFilter(everyOther, false);
        groups.push_back(group);
        marked.push_back(item(group));
    }
    category->add(groups);
    EmailCleanupSelectAllOption selectAll;
    ASSERT_TRUE(selectAll.canPerform(marked));
    for (const auto& group : groups) {
        EXPECT_EQ(group->visibleSelectionState(), SelectionState::deselected);
    }
    EXPECT_EQ(*calls, rows * mailsPerRow) << "one pass per row";
    const auto before = category->selection().recomputationCount();
    *calls = 0;
    selectAll.perform(marked);
    EXPECT_EQ(category->selection().recomputationCount(), before + 1) << "one batch";
    EXPECT_EQ(*calls, 0) << "the visible rows were cached by the first read";
    EXPECT_TRUE(selectAll.isInEffect(marked));
    EXPECT_EQ(*calls, 0);
    for (const auto& group : groups) {
        EXPECT_EQ(group->selection().state(), SelectionState::mixed);
        EXPECT_EQ(group->visibleSelectionState(), SelectionState::selected);
    }
}

} // namespace
