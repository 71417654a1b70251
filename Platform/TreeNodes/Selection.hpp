#pragma once

#include <Platform/Publishers/AnyPublisher.hpp>
#include <Platform/Publishers/CurrentValueSubject.hpp>
#include <Platform/TreeNodes/NodePropertyType.hpp>
#include <Platform/TreeNodes/SelectionState.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Platform::TreeNodes {

class Node;
class SizerType;
namespace detail {
class Batch;
}

/// The selection of one node. A node without children is selected or deselected by itself (deselected at first);
/// the selection of a node with children follows them: all selected gives selected, none selected deselected, some
/// mixed, and no child that can be selected empty. Each parent keeps counts of its children's states, so a change
/// updates the ancestors step by step without looking at siblings. Made with `std::make_shared`; main thread only.
class Selection final : public NodePropertyType {
public:
    Selection() = default;
    ~Selection() override;

    [[nodiscard]] SelectionState state() const { return state_; }
    /// The current state, then each change.
    [[nodiscard]] Publishers::AnyPublisher<SelectionState, Publishers::Never> onStateChange() const;

    /// Selects the node; a node with children selects every child, its own state then following theirs.
    void select();
    void deselect();
    /// Selects the node again, new children included, when it was selected before its children were rebuilt.
    void restoreSelectedStateAfterChildRebuild(bool wasSelected);

    /// Runs `body` once, then recomputes once the selection of `parent` (may be none), of `nodes` and of every node
    /// whose children changed in the body, deepest first. Batches nest; the outermost one recomputes.
    static void performBatchSelectionUpdate(Node* parent, const std::vector<Node*>& nodes,
                                            const std::function<void()>& body);
    /// As above, for any range of node pointers (`std::shared_ptr` of any node type, or raw pointers).
    template <typename Range>
    static void performBatchSelectionUpdate(Node* parent, const Range& nodes, const std::function<void()>& body) {
        std::vector<Node*> raw;
        for (const auto& node : nodes) {
            raw.push_back(&*node);
        }
        performBatchSelectionUpdate(parent, raw, body);
    }

    /// Whether the state follows children (the selection of a node that has or can have children).
    [[nodiscard]] bool followsChildren() const { return followsChildren_; }
    /// How often the state was derived from the children; lets tests and diagnostics see the batching.
    [[nodiscard]] std::size_t recomputationCount() const { return recomputations_; }

    /// The selection a node carries: its `Selectable` selection, else the first one it lists.
    [[nodiscard]] static Selection* of(const Node& node);

    /// Makes the state follow children from now on, before the first child comes (empty until then).
    void followChildren();

protected:
    void childrenAdded(const Node& owner, const std::vector<std::shared_ptr<Node>>& children) override;
    void childrenRemoved(const Node& owner, const std::vector<std::shared_ptr<Node>>& children) override;

private:
    friend class SizerType;
    friend class detail::Batch;

    void link(Selection& child);
    void addGatedSizer(std::weak_ptr<SizerType> sizer);
    /// Drops `sizer` and any sizer that is gone.
    void removeGatedSizer(const SizerType& sizer);
    void unlink(Selection& child);
    void childStateChanged(SelectionState from, SelectionState to);
    void requestRecompute();
    void recompute();
    void setState(SelectionState state);
    void selectAll(SelectionState target);
    [[nodiscard]] SelectionState derivedState() const;
    [[nodiscard]] std::size_t depth() const;

    // Laid out small: every row of a tree has one, and most are never observed.
    SelectionState state_ = SelectionState::deselected;
    bool followsChildren_ = false;
    bool pending_ = false;   // waits in the open batch for a recompute
    std::uint32_t slot_ = 0; // index in the parent's children_
    std::size_t recomputations_ = 0;
    Selection* parent_ = nullptr; // cleared by the parent's destructor
    std::vector<Selection*> children_;
    std::array<std::size_t, 4> counts_{}; // children by state, indexed by the raw value
    // Sizers that count only while this is selected, in the order linked: a row has one, kept in place so that
    // linking it allocates nothing; any further ones follow in the vector.
    std::weak_ptr<SizerType> gatedSizer_;
    std::vector<std::weak_ptr<SizerType>> moreGatedSizers_;
    mutable std::unique_ptr<Publishers::CurrentValueSubject<SelectionState, Publishers::Never>> subject_;
};

} // namespace Platform::TreeNodes
