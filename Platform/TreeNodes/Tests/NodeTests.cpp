/*
 * Checks how nodes take, drop and move children, and how sizes follow through the tree. The tests
 * build small trees from the sample nodes, change them step by step, and compare what subscribers
 * received or what the sizers hold. Many steps start from the state the step before left, so their
 * order matters. Leaf sizes are often chosen with different digits, so that a sum shows which
 * leaves are in it.
 */
#include <Platform/TreeNodes/Testing/SampleNodes.hpp>

#include <Platform/Publishers/CancellableSet.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Platform::TreeNodes {
namespace {

using Testing::Category;
using Testing::Group;
using Testing::Leaf;
using Testing::Root;
using Testing::Row;

// Keeps the order of the nodes, so a comparison of names checks order as well as membership.
std::vector<std::string> names(const Node::Nodes& nodes) {
    std::vector<std::string> out;
    for (const auto& node : nodes) {
        out.push_back(node->name());
    }
    return out;
}

TEST(Node, ChildrenKeepTheGivenOrderAndEachBatchIsPublishedOnce) {
    auto row = Row::make();
    std::vector<std::vector<std::string>> added;
    std::vector<std::vector<std::string>> removed;
    std::vector<std::size_t> counts;
    // Declared after the vectors its sinks write to, so it is destroyed before them.
    Publishers::CancellableSet bag;
    row->onChildAdded().sink([&](const Node::Nodes& nodes) { added.push_back(names(nodes)); }).store(bag);
    row->onChildRemoved().sink([&](const Node::Nodes& nodes) { removed.push_back(names(nodes)); }).store(bag);
    row->childrenCountDidChange().sink([&](std::size_t n) { counts.push_back(n); }).store(bag);

    auto c = Leaf::make(0, "c");
    auto a = Leaf::make(0, "a");
    auto b = Leaf::make(0, "b");
    row->add({c, a});
    row->add({b, a}); // a is already a child
    row->add({});
    EXPECT_EQ(names(row->children()), (std::vector<std::string>{"c", "a", "b"}));
    EXPECT_EQ(row->typedChildren().front(), c);
    // The request names b before c although the children stand as c, a, b. The removed batch
    // follows the request, and the stranger, being no child, is left out of it.
    row->remove({b, c, Leaf::make(0, "stranger")});
    EXPECT_EQ(names(row->children()), std::vector<std::string>{"a"});

    EXPECT_EQ(added, (std::vector<std::vector<std::string>>{{"c", "a"}, {"b"}}));
    EXPECT_EQ(removed, (std::vector<std::vector<std::string>>{{"b", "c"}}));
    // 2 after c and a, 3 after b, 1 once b and c are gone. Neither subscribing nor the empty add
    // sends a count.
    EXPECT_EQ(counts, (std::vector<std::size_t>{2, 3, 1}));
}

TEST(Node, RepeatsAndNullsInABatchAreAddedOnceWhateverTheBatchSize) {
    // Few children are checked for repeats one by one, many through a set: both give the same batch.
    for (const std::size_t count : {std::size_t{3}, std::size_t{40}}) {
        auto row = Row::make();
        std::vector<std::size_t> batches;
        Publishers::CancellableSet bag;
        row->onChildAdded().sink([&](const Node::Nodes& nodes) { batches.push_back(nodes.size()); }).store(bag);
        std::vector<std::shared_ptr<Leaf>> leaves;
        for (std::size_t i = 0; i < count; ++i) {
            leaves.push_back(Leaf::make(1, "leaf" + std::to_string(i)));
        }
        std::vector<std::shared_ptr<Leaf>> batch;
        for (const auto& leaf : leaves) {
            batch.push_back(leaf);
            batch.push_back(nullptr);
        }
        // The leaves follow again in reverse, so three leaves make nine entries: 0, null, 1, null,
        // 2, null, 2, 1, 0. The result must be 0, 1, 2, since the first occurrence of a leaf sets
        // its place.
        batch.insert(batch.end(), leaves.rbegin(), leaves.rend());
        row->add(batch);
        EXPECT_EQ(row->typedChildren(), leaves) << count;
        EXPECT_EQ(batches, std::vector<std::size_t>{count}) << count;
        // With a size of 1 per leaf, the total equals the count only if no repeat was counted
        // twice.
        EXPECT_EQ(row->totalSizer()->size(), static_cast<std::int64_t>(count)) << count;
    }
}

TEST(Node, ANodesOwnHooksHearOfEachBatchAfterItsPropertiesAndBeforeItsSubscribers) {
    // Writes the state of its own selection into the log from inside the hooks. That shows whether
    // the selection has already taken in the batch when the hook runs.
    struct Tracking final : SelectableTypedChildrenNode<Leaf> {
        using SelectableTypedChildrenNode<Leaf>::SelectableTypedChildrenNode;
        // The hooks use this without a check, so it has to be set before the first add.
        std::vector<std::string>* log = nullptr;
        std::string stateText() const { return selection().state() == SelectionState::selected ? "selected" : "not"; }
        void childrenDidJoin(const Nodes& added) override {
            log->push_back("hook joined " + std::to_string(added.size()) + " " + stateText());
        }
        void childrenDidLeave(const Nodes& removed) override {
            log->push_back("hook left " + std::to_string(removed.size()) + " " + stateText());
        }
        void childrenCountChanged(std::size_t count) override { log->push_back("hook count " + std::to_string(count)); }
    };
    std::vector<std::string> log;
    auto node = std::make_shared<Tracking>("tracking");
    node->log = &log;
    Publishers::CancellableSet bag;
    node->onChildAdded().sink([&](const Node::Nodes&) { log.push_back("joined"); }).store(bag);
    node->onChildRemoved().sink([&](const Node::Nodes&) { log.push_back("left"); }).store(bag);
    node->childrenCountDidChange().sink([&](std::size_t) { log.push_back("count"); }).store(bag);

    auto selected = Leaf::make();
    selected->select();
    auto other = Leaf::make();
    node->add({selected});
    node->add({selected}); // already a child: no batch
    // A deselected leaf next to the selected one makes the node mixed, which the log shows as
    // "not".
    node->add({other});
    // Only the selected leaf remains, so the leave hook must read "selected" again. A hook running
    // ahead of the selection would still see the mixed state.
    node->remove({other});
    // A batch gives four entries: the hook for the nodes, their subscriber, the hook for the
    // count, its subscriber. The repeated add gives none.
    EXPECT_EQ(log, (std::vector<std::string>{"hook joined 1 selected", "joined", "hook count 1", "count",
                                             "hook joined 1 not", "joined", "hook count 2", "count",
                                             "hook left 1 selected", "left", "hook count 1", "count"}));
}

TEST(Node, PropertiesAreReadForEveryBatchUnlessTheNodeSaysTheyAreFixed) {
    // A sizer swapped in after the first batch is told of later batches only when the list is read again.
    struct Swapping final : TypedChildrenNode<Leaf> {
        explicit Swapping(bool fixed) : TypedChildrenNode<Leaf>("swapping"), fixed(fixed) {}
        std::vector<std::shared_ptr<NodePropertyType>> nodeProperties() const override {
            // Counts the reads from a const method, hence the mutable counter.
            ++reads;
            return {sizer};
        }
        bool nodePropertiesAreFixed() const override { return fixed; }
        const bool fixed;
        mutable int reads = 0;
        std::shared_ptr<SimpleSizer> sizer = std::make_shared<SimpleSizer>(&TotalSizeable::totalSizerOf);
    };
    for (const bool fixed : {false, true}) {
        auto node = std::make_shared<Swapping>(fixed);
        auto first = node->sizer;
        auto a = Leaf::make(1);
        auto b = Leaf::make(20);
        node->add({a});
        // The first sizer stays alive through the local pointer, so both sums can be compared at
        // the end.
        node->sizer = std::make_shared<SimpleSizer>(&TotalSizeable::totalSizerOf);
        node->add({b});
        node->remove({a});
        // Read anew, the list is asked for at both adds and at the remove, three times. The first
        // sizer then keeps the 1 of leaf a, because the remove is told only to the new one, which
        // does not hold a. With a fixed list the first sizer hears everything: 1, then 21, then
        // 20, and the new one stays at 0.
        EXPECT_EQ(node->reads, fixed ? 1 : 3) << fixed;
        EXPECT_EQ(first->size(), fixed ? 20 : 1) << fixed;
        EXPECT_EQ(node->sizer->size(), fixed ? 0 : 20) << fixed;
    }
}

TEST(Node, ParentIsWeakAndNoneOnceRemovedOrReleased) {
    auto row = Row::make();
    auto leaf = Leaf::make();
    EXPECT_EQ(leaf->parent(), nullptr);
    row->add({leaf});
    EXPECT_EQ(leaf->parent(), row.get());
    row->remove({leaf});
    EXPECT_EQ(leaf->parent(), nullptr);

    row->add({leaf});
    // Does not own the row, so the reset below drops the last owner and the row is destroyed while
    // its child lives on.
    std::weak_ptr<Row> weakRow = row;
    row.reset(); // the child does not keep its parent alive
    EXPECT_TRUE(weakRow.expired());
    EXPECT_EQ(leaf->parent(), nullptr);
    leaf->select(); // no stale link to the released parent
    EXPECT_EQ(leaf->selection().state(), SelectionState::selected);
}

TEST(Node, AChildAddedElsewhereLeavesItsFormerParent) {
    auto first = Row::make();
    auto second = Row::make();
    auto leaf = Leaf::make(10);
    // The second leaf stays behind when the first one moves, so the row ends up deselected with a
    // total of 1 instead of empty.
    first->add({leaf, Leaf::make(1)});
    leaf->select();
    // Added without being removed from the first row: the add itself has to undo the old parent,
    // the old selection link and both old size links.
    second->add({leaf});
    EXPECT_EQ(leaf->parent(), second.get());
    EXPECT_EQ(first->children().size(), 1u);
    EXPECT_EQ(first->selection().state(), SelectionState::deselected);
    EXPECT_EQ(first->sizer()->size(), 0);
    EXPECT_EQ(first->totalSizer()->size(), 1);
    EXPECT_EQ(second->selection().state(), SelectionState::selected);
    EXPECT_EQ(second->sizer()->size(), 10);
}

TEST(Node, SearchableDescriptionAndPropertiesDefaultToTheBase) {
    Node node("Name");
    EXPECT_EQ(node.searchableDescription(), "Name");
    EXPECT_TRUE(node.nodeProperties().empty());
    EXPECT_TRUE(node.children().empty());
    auto row = Row::make();
    // Compares addresses: the lookup must find the row's own selection object, not one with an
    // equal state.
    EXPECT_EQ(Selection::of(*row), &row->selection());
    EXPECT_TRUE(row->isSelectable());
}

TEST(Sizers, SelectedAndTotalSizesSumOverTheTree) {
    auto root = Root::make();
    auto category = Category::make();
    auto row = Row::make();
    auto a = Leaf::make(100);
    // With 100, 20 and 3 a sum names its leaves: 120 is a and b, 103 would be a and c.
    auto b = Leaf::make(20);
    auto c = Leaf::make(3);
    row->add({a, b});
    auto other = Row::make();
    other->add({c});
    category->add({row, other});
    root->add({category});

    // What to change, then the sizes expected after it. The selected sizes are given per level,
    // because a removed row keeps its own sum while the levels above lose it.
    struct Case {
        const char* step;
        std::function<void()> change;
        std::int64_t rowSelected, categorySelected, rootSelected, rootTotal;
    };
    // The steps run on one tree and build on each other. When the row is removed it still holds
    // the 1000 of leaf a, while category and root fall from 1003 to the 3 of leaf c. Added back,
    // it brings its 1000 of selected size and its 1020 of total size along.
    const Case cases[] = {
        {"nothing selected", [] {}, 0, 0, 0, 123},
        {"one leaf", [&] { a->select(); }, 100, 100, 100, 123},
        {"whole row", [&] { row->select(); }, 120, 120, 120, 123},
        {"whole root", [&] { root->select(); }, 120, 123, 123, 123},
        {"a leaf grows",
         [&] {
             // The two sizers of a leaf are separate numbers; setting one of them leaves the other
             // sum at the old size.
             a->sizer()->setSize(1000);
             a->totalSizer()->setSize(1000);
         },
         1020, 1023, 1023, 1023},
        {"a leaf off", [&] { b->deselect(); }, 1000, 1003, 1003, 1023},
        {"row removed", [&] { category->remove({row}); }, 1000, 3, 3, 3},
        {"row back", [&] { category->add({row}); }, 1000, 1003, 1003, 1023},
        {"all off", [&] { root->deselect(); }, 0, 0, 0, 1023},
    };
    for (const auto& c : cases) {
        c.change();
        EXPECT_EQ(row->sizer()->size(), c.rowSelected) << c.step;
        EXPECT_EQ(category->sizer()->size(), c.categorySelected) << c.step;
        EXPECT_EQ(root->sizer()->size(), c.rootSelected) << c.step;
        EXPECT_EQ(root->totalSizer()->size(), c.rootTotal) << c.step;
    }
}

TEST(Sizers, PublishTheCurrentSizeFirstAndOncePerBatch) {
    auto row = Row::make();
    std::vector<std::shared_ptr<Leaf>> leaves;
    for (int i = 0; i < 100; ++i) {
        leaves.push_back(Leaf::make(2));
    }
    row->add(leaves);
    std::vector<std::int64_t> selected;
    std::vector<std::int64_t> total;
    Publishers::CancellableSet bag;
    // Subscribed while nothing is selected, so the first value is 0; the total below starts at 100
    // times 2.
    row->sizer()->sizePublisher().sink([&](std::int64_t v) { selected.push_back(v); }).store(bag);
    row->totalSizer()->sizePublisher().sink([&](std::int64_t v) { total.push_back(v); }).store(bag);
    // A hundred leaves change here, yet subscribers must see one step from 0 to 200, without the
    // sums in between.
    row->select();
    leaves[0]->deselect();
    // The new leaf comes deselected, so the selected size stays at 198 and sends nothing, while
    // the total goes from 200 to 205.
    row->add({Leaf::make(5)});
    EXPECT_EQ(selected, (std::vector<std::int64_t>{0, 200, 198}));
    EXPECT_EQ(total, (std::vector<std::int64_t>{200, 205}));
}

TEST(Sizers, ALeafCountsOnlyInTheRowItIsInAndOnlyWhileSelectedAfterMoves) {
    auto a = Leaf::make(100);
    auto first = Row::make();
    auto second = Row::make();
    struct Case {
        const char* step;
        std::function<void()> change;
        std::int64_t firstSelected, secondSelected;
    };
    // The steps share one leaf and two rows. A link left over from an earlier row would show up as
    // 100 in the wrong column.
    const Case cases[] = {
        {"selected in the first",
         [&] {
             first->add({a});
             a->select();
         },
         100, 0},
        {"moved", [&] { second->add({a}); }, 0, 100},
        {"deselected after the move", [&] { a->deselect(); }, 0, 0},
        {"moved back and selected",
         [&] {
             first->add({a});
             a->select();
         },
         100, 0},
        {"removed", [&] { first->remove({a}); }, 0, 0},
        {"selected while out",
         [&] {
             // The leaf has no row here. Selecting it again must not bring its 100 back into the
             // row it was last in.
             a->deselect();
             a->select();
         },
         0, 0},
        {"added again", [&] { second->add({a}); }, 0, 100},
    };
    for (const auto& c : cases) {
        c.change();
        EXPECT_EQ(first->sizer()->size(), c.firstSelected) << c.step;
        EXPECT_EQ(second->sizer()->size(), c.secondSelected) << c.step;
    }
}

TEST(Sizers, OneSelectionGatesEverySizerThatCountsByIt) {
    // Rows sharing one selection: each one's size counts while it is selected, whichever rows are gone.
    struct Shared final : Node, Selectable, Sizeable {
        Shared(std::shared_ptr<Selection> s, std::int64_t size) : Node("shared"), selection_(std::move(s)) {
            sizer_->setSize(size);
        }
        Selection& selection() const override { return *selection_; }
        std::shared_ptr<SizerType> sizer() const override { return sizer_; }
        std::shared_ptr<Selection> selection_;
        std::shared_ptr<SizerType> sizer_ = std::make_shared<SelectableSizer>();
    };
    auto selection = std::make_shared<Selection>();
    std::vector<std::shared_ptr<Shared>> nodes;
    std::vector<std::shared_ptr<Group<Shared>>> groups;
    // Each node gets a group of its own, so that one selection gates three sizers counting towards
    // three different sums.
    for (std::int64_t size : {1, 20, 300}) {
        nodes.push_back(std::make_shared<Shared>(selection, size));
        groups.push_back(Group<Shared>::make());
        groups.back()->add({nodes.back()});
    }
    const auto sizes = [&] {
        std::vector<std::int64_t> out;
        for (const auto& group : groups) {
            out.push_back(group->sizer()->size());
        }
        return out;
    };
    selection->select();
    EXPECT_EQ(sizes(), (std::vector<std::int64_t>{1, 20, 300}));
    groups[0]->remove({nodes[0]});
    nodes[1].reset(); // still held by its group
    // Leaving and joining again has to end the old gating and set it up anew; the 300 must count
    // once afterwards.
    groups[2]->remove({nodes[2]});
    groups[2]->add({nodes[2]});
    // The first group is empty and shows 0, although the selection its former node uses is still
    // selected.
    EXPECT_EQ(sizes(), (std::vector<std::int64_t>{0, 20, 300}));
    selection->deselect();
    EXPECT_EQ(sizes(), (std::vector<std::int64_t>{0, 0, 0}));
    // The group held the test's last reference to this node, since the entry in nodes was reset
    // above. The next select then runs with one gated sizer fewer.
    groups[1]->remove(groups[1]->typedChildren());
    selection->select();
    EXPECT_EQ(sizes(), (std::vector<std::int64_t>{0, 0, 300}));
}

TEST(Sizers, SimpleSizerSumsOnlyWhatItsAccessorReads) {
    auto counted = Leaf::make(7);
    // Recognises the one leaf by its address. For the other leaf it returns null, so its 1000 is
    // left out.
    auto sizer = std::make_shared<SimpleSizer>([&](const Node& node) -> std::shared_ptr<SizerType> {
        return &node == counted.get() ? counted->totalSizer() : nullptr;
    });
    // A bare typed node carrying just this sizer.
    struct Holder final : TypedChildrenNode<Leaf> {
        Holder(std::shared_ptr<SizerType> s) : TypedChildrenNode<Leaf>("holder"), sizer(std::move(s)) {}
        std::vector<std::shared_ptr<NodePropertyType>> nodeProperties() const override { return {sizer}; }
        std::shared_ptr<SizerType> sizer;
    };
    auto holder = std::make_shared<Holder>(sizer);
    holder->add({counted, Leaf::make(1000)});
    EXPECT_EQ(sizer->size(), 7);
    // The link goes on working after the add: the change from 7 to 8 reaches the sum as a
    // difference of 1, without another call of the accessor.
    counted->totalSizer()->setSize(8);
    EXPECT_EQ(sizer->size(), 8);
}

} // namespace
} // namespace Platform::TreeNodes
