#pragma once

#include <Platform/ModuleKit/Results/SelectionControl.hpp>
#include <Platform/TreeNodes/SelectionState.hpp>

#include <vector>

namespace InboxSweepModule {

/// What a bulk selection change really touches. A subscription row changes as a whole, also when only one of its
/// mails was marked; a sender row under an active mail filter stands for the mails the filter shows; a mail its
/// sender row's filter hides is left alone.
using SelectableItems = std::vector<Platform::ModuleKit::SelectableItem>;

/// The nodes a bulk change of `item` touches, in order; empty for a hidden mail.
[[nodiscard]] SelectableItems selectionTargets(const Platform::ModuleKit::SelectableItem& item);
/// Whether every node's own selection is deselected; true for no nodes.
[[nodiscard]] bool areAllDeselected(const SelectableItems& items);
/// Whether every counted node is in `state` and one counts. Rows without visible mails and hidden mails do not
/// count; a mail of a subscription row counts with the row's state.
[[nodiscard]] bool allHaveSelectionState(const SelectableItems& items, Platform::TreeNodes::SelectionState state);
/// Whether some counted node is not in `state`.
[[nodiscard]] bool anyLacksSelectionState(const SelectableItems& items, Platform::TreeNodes::SelectionState state);
/// Selects each node whose own selection is not selected (a node listed twice once).
void selectUnselected(const SelectableItems& items);

/// The targets of every item joined in order, duplicates kept.
[[nodiscard]] SelectableItems joinedSelectionTargets(const SelectableItems& items);

} // namespace InboxSweepModule
