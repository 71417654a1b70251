#include <InboxSweepModule/Common/Sources/ResultsTree/EmailCleanupSelectionOptions.hpp>

#include <InboxSweepModule/Common/Sources/ResultsTree/BulkSelection.hpp>

#include <Platform/ModuleKit/Texts/PanelKitCoreStrings.hpp>
#include <Platform/TreeNodes/Selection.hpp>

namespace InboxSweepModule {
namespace {

using Platform::ModuleKit::PanelKitCoreStrings;
using Platform::TreeNodes::Node;
using Platform::TreeNodes::Selection;
using Platform::TreeNodes::SelectionState;

/// The module library's option titles.
constexpr std::size_t selectAllTitle = 20;
constexpr std::size_t deselectAllTitle = 21;

void inOneBatch(const SelectableItems& targets, const std::function<void()>& body) {
    std::vector<Node*> nodes;
    nodes.reserve(targets.size());
    for (const auto& target : targets) {
        nodes.push_back(target.node.get());
    }
    Selection::performBatchSelectionUpdate(nullptr, nodes, body);
}

} // namespace

std::string EmailCleanupSelectAllOption::title() const {
    return PanelKitCoreStrings::text(selectAllTitle);
}

bool EmailCleanupSelectAllOption::canPerform(const SelectableItems& items) const {
    return anyLacksSelectionState(items, SelectionState::selected);
}

bool EmailCleanupSelectAllOption::isInEffect(const SelectableItems& items) const {
    return allHaveSelectionState(items, SelectionState::selected);
}

void EmailCleanupSelectAllOption::perform(const SelectableItems& items) {
    const auto targets = joinedSelectionTargets(items);
    inOneBatch(targets, [&] { selectUnselected(targets); });
}

std::string EmailCleanupDeselectAllOption::title() const {
    return PanelKitCoreStrings::text(deselectAllTitle);
}

bool EmailCleanupDeselectAllOption::canPerform(const SelectableItems& items) const {
    return anyLacksSelectionState(items, SelectionState::deselected);
}

bool EmailCleanupDeselectAllOption::isInEffect(const SelectableItems& items) const {
    return allHaveSelectionState(items, SelectionState::deselected) && areAllDeselected(items);
}

void EmailCleanupDeselectAllOption::perform(const SelectableItems& items) {
    const auto targets = joinedSelectionTargets(items);
    inOneBatch(targets, [&] {
        for (const auto& target : targets) {
            auto& selection = target.selectable->selection();
            if (selection.state() != SelectionState::deselected) {
                selection.deselect();
            }
        }
    });
}

} // namespace InboxSweepModule
