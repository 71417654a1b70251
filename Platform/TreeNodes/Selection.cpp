/*
 * Derives a parent's selection state from counts of its children's states and passes each change
 * upwards. A change enters through setState, which adjusts the parent's counts and asks it to
 * recompute, and that may in turn change the parent's own state. With no batch open this climbs
 * the tree at once; inside a batch each affected selection is queued and recomputed when the
 * outermost batch closes. Links between selections are raw pointers, so linking, unlinking and
 * destruction must keep parent_, slot_, children_ and counts_ in agreement.
 */
#include <Platform/TreeNodes/Selection.hpp>

#include <Platform/TreeNodes/Detail/Batch.hpp>
#include <Platform/TreeNodes/Node.hpp>
#include <Platform/TreeNodes/Selectable.hpp>
#include <Platform/TreeNodes/SizerType.hpp>

#include <algorithm>

namespace Platform::TreeNodes {

namespace {
// The raw value is used as an index into counts_, which has four entries, so a state's raw value
// must lie between 0 and 3.
std::size_t index(SelectionState state) {
    return static_cast<std::size_t>(state);
}
} // namespace

// Both directions are cut, since neither the parent's list nor the children's parent_ owns what it
// points to and would otherwise dangle.
Selection::~Selection() {
    if (parent_) {
        parent_->unlink(*this);
    }
    for (auto* child : children_) {
        child->parent_ = nullptr;
    }
}

Publishers::AnyPublisher<SelectionState, Publishers::Never> Selection::onStateChange() const {
    if (!subject_) {
        // Seeded with the present state, because setState sends only to a subject that already
        // exists.
        subject_ = std::make_unique<Publishers::CurrentValueSubject<SelectionState, Publishers::Never>>(state_);
    }
    return subject_->eraseToAnyPublisher();
}

void Selection::select() {
    selectAll(SelectionState::selected);
}

void Selection::deselect() {
    selectAll(SelectionState::deselected);
}

void Selection::restoreSelectedStateAfterChildRebuild(bool wasSelected) {
    if (wasSelected) {
        select();
    }
}

// Recurses down to the selections that do not follow children and sets those; the ones above
// change only through their counts. With three deselected children, selecting the parent moves its
// counts from 3 deselected to 3 selected and recomputes it once. A followed node without children
// stays empty.
void Selection::selectAll(SelectionState target) {
    if (!followsChildren_) {
        setState(target);
        return;
    }
    // One batch, so this node and its ancestors are recomputed once however many children change.
    detail::Batch::run([&] {
        // A subscriber may change the children meanwhile: the copy keeps each alive, and one that left the row by
        // the time the loop reaches it is not this row's to change.
        std::vector<std::shared_ptr<Selection>> children;
        children.reserve(children_.size());
        for (auto* child : children_) {
            if (auto kept = std::static_pointer_cast<Selection>(child->weak_from_this().lock())) {
                children.push_back(std::move(kept));
            }
        }
        for (const auto& child : children) {
            if (child->parent_ == this) {
                child->selectAll(target);
            }
        }
    });
}

// The named nodes are looked up after the body has run, so their pointers must still be valid
// then. If the body throws, they are not queued here, but changes already queued are still
// recomputed as the batch closes.
void Selection::performBatchSelectionUpdate(Node* parent, const std::vector<Node*>& nodes,
                                            const std::function<void()>& body) {
    detail::Batch::run([&] {
        body();
        auto recomputeLater = [](Node* node) {
            if (auto* selection = node ? of(*node) : nullptr; selection && !selection->pending_) {
                selection->pending_ = true;
                detail::Batch::defer(std::static_pointer_cast<Selection>(selection->shared_from_this()));
            }
        };
        for (auto* node : nodes) {
            recomputeLater(node);
        }
        recomputeLater(parent);
    });
}

Selection* Selection::of(const Node& node) {
    if (const auto* selectable = node.asSelectable()) {
        return &selectable->selection();
    }
    return findProperty<Selection>(node).get();
}

void Selection::followChildren() {
    if (!followsChildren_) {
        followsChildren_ = true;
        requestRecompute();
    }
}

void Selection::childrenAdded(const Node&, const std::vector<std::shared_ptr<Node>>& children) {
    followsChildren_ = true;
    for (const auto& child : children) {
        if (auto* selection = of(*child); selection && selection != this) {
            link(*selection);
        }
    }
    requestRecompute();
}

void Selection::childrenRemoved(const Node&, const std::vector<std::shared_ptr<Node>>& children) {
    for (const auto& child : children) {
        // A child may already have been linked under another parent; its slot_ then refers to that
        // parent's list and must not be used here.
        if (auto* selection = of(*child); selection && selection->parent_ == this) {
            unlink(*selection);
        }
    }
    requestRecompute();
}

// Linking the same child again is a no-op, so it is not counted twice. This node is not recomputed
// here: the caller does that once after linking the whole batch.
void Selection::link(Selection& child) {
    if (child.parent_ == this) {
        return;
    }
    if (auto* previous = child.parent_) {
        previous->unlink(child);
        previous->requestRecompute();
    }
    child.parent_ = this;
    child.slot_ = static_cast<std::uint32_t>(children_.size());
    children_.push_back(&child);
    ++counts_[index(child.state_)];
}

void Selection::addGatedSizer(std::weak_ptr<SizerType> sizer) {
    // The in-place slot is refilled only when the vector is empty too; otherwise a newer sizer
    // would come before older ones.
    if (gatedSizer_.expired() && moreGatedSizers_.empty()) {
        gatedSizer_ = std::move(sizer);
    } else {
        moreGatedSizers_.push_back(std::move(sizer));
    }
}

void Selection::removeGatedSizer(const SizerType& sizer) {
    const auto gone = [&](const std::weak_ptr<SizerType>& gated) {
        auto locked = gated.lock();
        return !locked || locked.get() == &sizer;
    };
    if (gone(gatedSizer_)) {
        gatedSizer_.reset();
    }
    std::erase_if(moreGatedSizers_, gone);
}

// The child must be linked to this node, as its slot_ is trusted as an index. Removing A from A,
// B, C puts C in slot 0 and leaves C, B; removing the last one merely overwrites it with itself
// before the pop.
void Selection::unlink(Selection& child) {
    // Swap-remove: the order of children_ carries no meaning, and this keeps a removal constant-time.
    Selection* last = children_.back();
    children_[child.slot_] = last;
    last->slot_ = child.slot_;
    children_.pop_back();
    --counts_[index(child.state_)];
    child.parent_ = nullptr;
}

void Selection::childStateChanged(SelectionState from, SelectionState to) {
    --counts_[index(from)];
    ++counts_[index(to)];
    requestRecompute();
}

// In a batch, pending_ keeps a selection from being queued twice, and the queue's shared pointer
// keeps it alive until the batch closes.
void Selection::requestRecompute() {
    if (!detail::Batch::isOpen()) {
        recompute();
    } else if (!pending_) {
        pending_ = true;
        detail::Batch::defer(std::static_pointer_cast<Selection>(shared_from_this()));
    }
}

void Selection::recompute() {
    // A batch update may name a node without children, whose state is its own and must not be
    // derived from zero counts.
    if (!followsChildren_) {
        return;
    }
    ++recomputations_;
    setState(derivedState());
}

// Empty children are left out of the total: two selected and one empty give selected, since 2
// equals 2. One selected and one deselected give mixed, as does a single mixed child, because
// neither count reaches the total.
SelectionState Selection::derivedState() const {
    const std::size_t selectable = counts_[index(SelectionState::mixed)] + counts_[index(SelectionState::selected)] +
                                   counts_[index(SelectionState::deselected)];
    if (selectable == 0) {
        return SelectionState::empty;
    }
    if (counts_[index(SelectionState::selected)] == selectable) {
        return SelectionState::selected;
    }
    if (counts_[index(SelectionState::deselected)] == selectable) {
        return SelectionState::deselected;
    }
    return SelectionState::mixed;
}

// The early return stops a change from climbing past the first ancestor whose state stays the
// same. The new state is stored before anyone is told, so gated sizers read it. Subscribers come
// last: with no batch open, the ancestors are already up to date when they hear.
void Selection::setState(SelectionState state) {
    if (state == state_) {
        return;
    }
    const SelectionState previous = state_;
    state_ = state;
    if (auto sizer = gatedSizer_.lock()) {
        sizer->refreshContribution();
    }
    for (const auto& weakSizer : moreGatedSizers_) {
        if (auto sizer = weakSizer.lock()) {
            sizer->refreshContribution();
        }
    }
    if (parent_) {
        parent_->childStateChanged(previous, state);
    }
    if (subject_) {
        subject_->send(state);
    }
}

// Counts linked selections above this one, 0 for a root. Batch::close sorts by it so that children
// settle before their parents.
std::size_t Selection::depth() const {
    std::size_t depth = 0;
    for (const Selection* s = parent_; s; s = s->parent_) {
        ++depth;
    }
    return depth;
}

} // namespace Platform::TreeNodes
