/*
 * Checks how selection states move through a tree: down from a selected node to its descendants,
 * and up as each ancestor's state is worked out from its children. Some tests compare states
 * alone; others record what subscribers receive or count the recomputations, which shows that a
 * batch puts the upward work off until it closes. The last ones change the tree from callbacks,
 * release nodes inside a batch or throw from its body.
 */
#include <Platform/TreeNodes/Testing/SampleNodes.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Platform::TreeNodes {
namespace {

using Testing::Category;
using Testing::Leaf;
using Testing::Root;
using Testing::Row;

// Collects the states a selection sends. The sink holds a pointer to this object, so it has to
// stay where it was made for as long as the subscription lives.
struct StateRecorder {
    explicit StateRecorder(const Selection& selection)
        : subscription(selection.onStateChange().sink([this](SelectionState s) { states.push_back(s); })) {}
    // Has to stay above the subscription. Members are built in this order, and the current state
    // arrives while the subscription is still being made, so the vector must exist by then. On
    // destruction the subscription goes first.
    std::vector<SelectionState> states;
    Publishers::AnyCancellable subscription;
};

// A child of a given state: a leaf selected or not, a row with one selected and one deselected leaf, or a row
// without children.
enum class Kind { selected, deselected, mixed, empty };

// The leaves are added before anything is selected, as a row without children stays empty when it
// is selected.
std::shared_ptr<Row> makeChild(Kind kind) {
    auto row = Row::make();
    switch (kind) {
    case Kind::selected:
        row->add({Leaf::make()});
        row->select();
        break;
    case Kind::deselected:
        // A new leaf is deselected, so adding it is enough.
        row->add({Leaf::make()});
        break;
    case Kind::mixed: {
        auto on = Leaf::make();
        row->add({on, Leaf::make()});
        on->select();
        break;
    }
    case Kind::empty:
        break;
    }
    return row;
}

// The mix of child states is reached in two ways: by adding children that already have their
// states, and by changing children that are already in place. Both must give the same parent
// state.
TEST(Selection, ParentStateFollowsEveryMixOfChildStates) {
    using S = SelectionState;
    struct Case {
        std::vector<Kind> children;
        SelectionState expected;
    };
    // Empty children have no say: selected with empty is selected, and the parent is empty only
    // when no child has anything to select. One mixed child, or a selected one beside a deselected
    // one, makes the parent mixed.
    const Case cases[] = {
        {{}, S::empty},
        {{Kind::empty}, S::empty},
        {{Kind::empty, Kind::empty}, S::empty},
        {{Kind::selected}, S::selected},
        {{Kind::selected, Kind::selected}, S::selected},
        {{Kind::selected, Kind::empty}, S::selected},
        {{Kind::deselected}, S::deselected},
        {{Kind::deselected, Kind::empty, Kind::deselected}, S::deselected},
        {{Kind::mixed}, S::mixed},
        {{Kind::selected, Kind::deselected}, S::mixed},
        {{Kind::selected, Kind::mixed}, S::mixed},
        {{Kind::deselected, Kind::mixed}, S::mixed},
        {{Kind::empty, Kind::selected, Kind::deselected, Kind::mixed}, S::mixed},
    };
    for (const auto& c : cases) {
        auto category = Category::make();
        std::vector<std::shared_ptr<Row>> rows;
        for (Kind kind : c.children) {
            rows.push_back(makeChild(kind));
        }
        category->add(rows);
        EXPECT_EQ(category->selection().state(), c.expected) << "children: " << c.children.size();

        // The same mix reached by changes after the children were added.
        auto later = Category::make();
        std::vector<std::shared_ptr<Row>> plain;
        for (Kind kind : c.children) {
            // Apart from the empty ones, the rows start with one deselected leaf, so the loop
            // below has to bring about the wanted states by itself.
            plain.push_back(makeChild(kind == Kind::empty ? Kind::empty : Kind::deselected));
        }
        later->add(plain);
        for (std::size_t i = 0; i < c.children.size(); ++i) {
            if (c.children[i] == Kind::selected) {
                plain[i]->select();
            } else if (c.children[i] == Kind::mixed) {
                plain[i]->add({Leaf::make()});
                // The front child is the leaf from makeChild, since later children go behind it.
                // Selecting it leaves the new one deselected, which makes the row mixed.
                std::static_pointer_cast<Leaf>(plain[i]->typedChildren().front())->select();
            }
        }
        EXPECT_EQ(later->selection().state(), c.expected) << "children: " << c.children.size();
    }
}

// Putting the enumerators in another order, or a new one between them, fails here.
TEST(Selection, RawValuesAreFixed) {
    EXPECT_EQ(static_cast<int>(SelectionState::mixed), 0);
    EXPECT_EQ(static_cast<int>(SelectionState::selected), 1);
    EXPECT_EQ(static_cast<int>(SelectionState::deselected), 2);
    EXPECT_EQ(static_cast<int>(SelectionState::empty), 3);
}

TEST(Selection, SelectingAParentSelectsEveryDescendantAndTheAncestorsFollow) {
    auto root = Root::make();
    auto category = Category::make();
    auto other = Category::make();
    auto row = Row::make();
    auto a = Leaf::make();
    auto b = Leaf::make();
    row->add({a, b});
    auto otherRow = Row::make();
    otherRow->add({Leaf::make()});
    category->add({row, Row::make()}); // the second row has nothing to select
    other->add({otherRow});
    root->add({category, other});
    EXPECT_EQ(root->selection().state(), SelectionState::deselected);

    // The category becomes selected although its second row stays empty. The root is only mixed,
    // because the other category is still deselected.
    category->select();
    EXPECT_EQ(a->selection().state(), SelectionState::selected);
    EXPECT_EQ(b->selection().state(), SelectionState::selected);
    EXPECT_EQ(category->selection().state(), SelectionState::selected);
    EXPECT_EQ(root->selection().state(), SelectionState::mixed);

    // One leaf turns both levels above it from selected to mixed.
    b->deselect();
    EXPECT_EQ(row->selection().state(), SelectionState::mixed);
    EXPECT_EQ(category->selection().state(), SelectionState::mixed);

    root->select();
    EXPECT_EQ(root->selection().state(), SelectionState::selected);
    // Three levels below the root, in the branch that was not touched until now.
    EXPECT_EQ(otherRow->typedChildren().front()->selection().state(), SelectionState::selected);
    root->deselect();
    EXPECT_EQ(root->selection().state(), SelectionState::deselected);
    EXPECT_EQ(a->selection().state(), SelectionState::deselected);

    auto empty = Row::make();
    // There is no leaf to take the selection, so the state stays empty instead of turning
    // selected.
    empty->select();
    EXPECT_EQ(empty->selection().state(), SelectionState::empty);
}

TEST(Selection, RemovingAndAddingChildrenRecomputesTheParent) {
    auto row = Row::make();
    auto on = Leaf::make();
    auto off = Leaf::make();
    row->add({on, off});
    on->select();
    EXPECT_EQ(row->selection().state(), SelectionState::mixed);
    // With the deselected leaf gone, the selected one alone decides, and mixed becomes selected
    // without any selection call.
    row->remove({off});
    EXPECT_EQ(row->selection().state(), SelectionState::selected);
    row->add({Leaf::make()}); // a new child comes deselected
    EXPECT_EQ(row->selection().state(), SelectionState::mixed);
    // With true the row is selected as a whole, including the leaf that has just joined.
    row->selection().restoreSelectedStateAfterChildRebuild(true);
    EXPECT_EQ(row->selection().state(), SelectionState::selected);
    row->add({Leaf::make()});
    // With false nothing is changed: the earlier leaves stay selected and the new one deselected,
    // so the row is mixed, not deselected.
    row->selection().restoreSelectedStateAfterChildRebuild(false);
    EXPECT_EQ(row->selection().state(), SelectionState::mixed);
    row->remove(row->typedChildren());
    EXPECT_EQ(row->selection().state(), SelectionState::empty);
}

TEST(Selection, OnStateChangeSendsTheCurrentStateFirstThenEachChange) {
    auto row = Row::make();
    auto a = Leaf::make();
    auto b = Leaf::make();
    row->add({a, b});
    a->select();
    // One of two leaves is selected at this point, so the first recorded state is mixed.
    StateRecorder recorder(row->selection());
    b->select();
    b->select(); // no change, nothing sent
    row->deselect();
    EXPECT_EQ(recorder.states,
              (std::vector{SelectionState::mixed, SelectionState::selected, SelectionState::deselected}));
    // Deselecting the row above reached this leaf too, so a late subscriber gets deselected as its
    // first and only state.
    StateRecorder leaf(a->selection());
    EXPECT_EQ(leaf.states, std::vector{SelectionState::deselected});
}

TEST(Selection, SelectingAParentRecomputesEachAncestorOnce) {
    auto root = Root::make();
    auto category = Category::make();
    root->add({category});
    std::vector<std::shared_ptr<Row>> rows;
    for (int i = 0; i < 50; ++i) {
        auto row = Row::make();
        row->add({Leaf::make(), Leaf::make()});
        rows.push_back(row);
    }
    category->add(rows);
    StateRecorder recorder(category->selection());
    // Building the tree has recomputed these nodes already, so the test compares differences and
    // not the counts themselves.
    const auto rootBefore = root->selection().recomputationCount();
    const auto categoryBefore = category->selection().recomputationCount();
    // A hundred leaves in fifty rows change below the category. Passed up one at a time, they
    // would recompute it again and again and send mixed on the way.
    category->select();
    EXPECT_EQ(category->selection().recomputationCount() - categoryBefore, 1u);
    EXPECT_EQ(root->selection().recomputationCount() - rootBefore, 1u);
    EXPECT_EQ(recorder.states, (std::vector{SelectionState::deselected, SelectionState::selected}));
}

TEST(Selection, BatchUpdateRunsTheBodyOnceAndRecomputesOnceAfterIt) {
    auto root = Root::make();
    auto category = Category::make();
    root->add({category});
    std::vector<std::shared_ptr<Leaf>> leaves;
    for (int i = 0; i < 2000; ++i) {
        leaves.push_back(Leaf::make());
    }
    auto row = Row::make();
    row->add(leaves);
    category->add({row});

    StateRecorder categoryStates(category->selection());
    const auto rowBefore = row->selection().recomputationCount();
    const auto categoryBefore = category->selection().recomputationCount();
    const auto rootBefore = root->selection().recomputationCount();
    int bodyRuns = 0;
    // The leaves are two levels below the category given here; the row between them is not named,
    // yet it must be recomputed as well.
    Selection::performBatchSelectionUpdate(nullptr, std::vector{category}, [&] {
        ++bodyRuns;
        for (auto& leaf : leaves) {
            leaf->select();
        }
        // Nothing is recomputed inside the body.
        EXPECT_EQ(row->selection().state(), SelectionState::deselected);
        // The leaves are selected by now, but the nodes above still show the state from before the
        // batch. Code in a body cannot rely on a parent's state.
        EXPECT_EQ(category->selection().recomputationCount(), categoryBefore);
    });
    EXPECT_EQ(bodyRuns, 1);
    EXPECT_EQ(row->selection().recomputationCount() - rowBefore, 1u);
    EXPECT_EQ(category->selection().recomputationCount() - categoryBefore, 1u);
    EXPECT_EQ(root->selection().recomputationCount() - rootBefore, 1u);
    EXPECT_EQ(root->selection().state(), SelectionState::selected);
    // The recorder sees a single step from deselected to selected, with no mixed in between,
    // although 2000 leaves changed one after another.
    EXPECT_EQ(categoryStates.states, (std::vector{SelectionState::deselected, SelectionState::selected}));

    // Without a batch each change recomputes the row: that is what the batch saves.
    const auto unbatched = row->selection().recomputationCount();
    // Here the row is recomputed 2000 times, against once for the same number of changes above.
    for (auto& leaf : leaves) {
        leaf->deselect();
    }
    EXPECT_EQ(row->selection().recomputationCount() - unbatched, leaves.size());
}

TEST(Selection, BatchesNestAndTheOutermostRecomputes) {
    auto row = Row::make();
    auto leaf = Leaf::make();
    row->add({leaf});
    const auto before = row->selection().recomputationCount();
    // The outer batch names the row by pointer and passes an empty list, the inner one the
    // reverse. The element type is written out because an empty list gives nothing to deduce it
    // from.
    Selection::performBatchSelectionUpdate(row.get(), std::vector<Node*>{}, [&] {
        Selection::performBatchSelectionUpdate(nullptr, std::vector{row}, [&] { leaf->select(); });
        // The inner batch has closed, but the outer one is still open, so the row has not taken in
        // the leaf yet.
        EXPECT_EQ(row->selection().state(), SelectionState::deselected);
    });
    EXPECT_EQ(row->selection().state(), SelectionState::selected);
    EXPECT_EQ(row->selection().recomputationCount() - before, 1u);
}

TEST(Selection, BatchThatBuildsRowsBeforeAttachingThemRecomputesEachOnce) {
    // As a fold does: new mail rows go into new rows, then the new rows into the category, then a restore.
    auto category = Category::make();
    auto kept = Row::make();
    kept->add({Leaf::make()});
    category->add({kept});
    kept->select();
    // Taken after the setup, so that the add and the select above are not counted.
    const auto before = category->selection().recomputationCount();
    auto fresh = Row::make();
    Selection::performBatchSelectionUpdate(nullptr, std::vector{category}, [&] {
        // The row has no parent yet, so its own changes concern the category only once it is added
        // below.
        fresh->add({Leaf::make(), Leaf::make()});
        kept->add({Leaf::make()});
        category->add({fresh});
        // The leaf added just above comes deselected; the restore selects it, still inside the
        // batch.
        kept->selection().restoreSelectedStateAfterChildRebuild(true);
    });
    EXPECT_EQ(category->selection().recomputationCount() - before, 1u);
    EXPECT_EQ(fresh->selection().state(), SelectionState::deselected);
    EXPECT_EQ(kept->selection().state(), SelectionState::selected);
    // One selected row and one deselected row. Had the restore reached beyond its own row, the
    // category would be selected.
    EXPECT_EQ(category->selection().state(), SelectionState::mixed);
}

TEST(Selection, NodesRemovedAndReleasedInsideABatchAreSafe) {
    auto category = Category::make();
    auto row = Row::make();
    auto leaf = Leaf::make();
    row->add({leaf});
    auto other = Row::make();
    other->add({Leaf::make()});
    category->add({row, other});
    // The body first changes the row and its leaf, so that there is work waiting for them, and
    // then drops their last references. Closing the batch must get by without them.
    Selection::performBatchSelectionUpdate(nullptr, std::vector{category}, [&] {
        leaf->select();
        row->deselect();
        category->remove({row});
        row.reset();
        leaf.reset();
    });
    // Only the other row is left, and its leaf was never selected.
    EXPECT_EQ(category->selection().state(), SelectionState::deselected);
}

TEST(Selection, AChildsCallbackMayChangeTheRowWhileTheRowSelects) {
    // A row of three mails, ticked; the first mail's callback, on being selected, does something to the row.
    struct Case {
        const char* name;
        std::function<void(Row& row, std::vector<std::shared_ptr<Leaf>>& mails)> onFirstSelected;
        // Dropped mails are skipped when this is compared, so the first case lists two values
        // where the others list three.
        std::vector<bool> selected; // of the mails, once the row is ticked
        SelectionState row;
    };
    // In the first case the last reference to a mail goes while the row is still working through
    // its children. In the third the callback's deselect must stand: the other two mails are still
    // selected, so the row ends as mixed.
    const Case cases[] = {
        {"removes and drops a later mail",
         [](Row& row, auto& mails) {
             row.remove({mails[2]});
             mails[2].reset();
         },
         {true, true},
         SelectionState::selected},
        {"removes a later mail and keeps it",
         [](Row& row, auto& mails) { row.remove({mails[2]}); },
         {true, true, false},
         SelectionState::selected},
        {"deselects its own mail",
         [](Row&, auto& mails) { mails[0]->deselect(); },
         {false, true, true},
         SelectionState::mixed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto row = Row::make();
        std::vector<std::shared_ptr<Leaf>> mails{Leaf::make(), Leaf::make(), Leaf::make()};
        row->add({mails[0], mails[1], mails[2]});
        bool ran = false;
        // The sink is also called on subscribing, with deselected, which the check for selected
        // lets pass without effect.
        auto subscription = mails[0]->selection().onStateChange().sink([&](SelectionState state) {
            // The exchange sets ran before the change is made, so a further selected state
            // arriving during or after it does not run the change again.
            if (state == SelectionState::selected && !std::exchange(ran, true)) {
                c.onFirstSelected(*row, mails);
            }
        });
        row->select();
        EXPECT_TRUE(ran);
        std::vector<bool> selected;
        for (const auto& mail : mails) {
            // The first case resets the third pointer, so there may be a null here.
            if (mail) {
                selected.push_back(mail->selection().state() == SelectionState::selected);
            }
        }
        EXPECT_EQ(selected, c.selected);
        EXPECT_EQ(row->selection().state(), c.row);
    }
}

TEST(Selection, AnExceptionInTheBodyStillClosesTheBatch) {
    auto row = Row::make();
    auto leaf = Leaf::make();
    row->add({leaf});
    EXPECT_THROW(Selection::performBatchSelectionUpdate(nullptr, std::vector{row},
                                                        [&] {
                                                            // Selected before the throw: the exception does not
                                                            // undo it, and the batch, closing on the way out,
                                                            // must still bring the row up to date.
                                                            leaf->select();
                                                            throw std::runtime_error("body");
                                                        }),
                 std::runtime_error);
    EXPECT_EQ(row->selection().state(), SelectionState::selected);
    leaf->deselect(); // no batch is left open
    EXPECT_EQ(row->selection().state(), SelectionState::deselected);
}

} // namespace
} // namespace Platform::TreeNodes
