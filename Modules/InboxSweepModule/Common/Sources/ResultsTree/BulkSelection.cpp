#include <InboxSweepModule/Common/Sources/ResultsTree/BulkSelection.hpp>

#include <InboxSweepModule/Common/Sources/ResultsTree/MailNode.hpp>
#include <InboxSweepModule/Common/Sources/ResultsTree/SenderGroupNode.hpp>

#include <optional>

namespace InboxSweepModule {
namespace {

using Platform::ModuleKit::SelectableItem;
using Platform::TreeNodes::SelectionState;

SelectableItem itemOf(const std::shared_ptr<SenderGroupNode>& row) {
    return {row, row.get()};
}

SelectableItem itemOf(const std::shared_ptr<MailNode>& mail) {
    return {mail, mail.get()};
}

/// The sender group row a mail row sits in, if it sits in one.
SenderGroupNode* parentRow(const MailNode& mail) {
    return dynamic_cast<SenderGroupNode*>(mail.parent());
}

/// The state a node counts with, or none when it does not count.
std::optional<SelectionState> consideredState(const SelectableItem& item) {
    if (const auto* row = dynamic_cast<const SenderGroupNode*>(item.node.get())) {
        const auto state = row->visibleSelectionState();
        return state == SelectionState::empty ? std::nullopt : std::optional(state);
    }
    if (const auto* mail = dynamic_cast<const MailNode*>(item.node.get())) {
        if (const auto* row = parentRow(*mail)) {
            if (row->identity().kind() == RowIdentity::Case::subscription) {
                return row->selection().state();
            }
            return row->containsChild(*mail) ? std::optional(mail->selection().state()) : std::nullopt;
        }
    }
    return item.selectable->selection().state();
}

} // namespace

SelectableItems selectionTargets(const SelectableItem& item) {
    if (const auto row = std::dynamic_pointer_cast<SenderGroupNode>(item.node)) {
        if (row->identity().kind() == RowIdentity::Case::subscription || !row->filteredSelectionTargets()) {
            return {itemOf(row)};
        }
        SelectableItems targets;
        for (const auto& mail : row->visibleChildren()) {
            targets.push_back(itemOf(mail));
        }
        return targets;
    }
    if (const auto mail = std::dynamic_pointer_cast<MailNode>(item.node)) {
        if (auto* row = parentRow(*mail)) {
            if (row->identity().kind() == RowIdentity::Case::subscription) {
                return {itemOf(row->shared_from_this())};
            }
            if (!row->containsChild(*mail)) {
                return {};
            }
        }
    }
    return {item};
}

bool areAllDeselected(const SelectableItems& items) {
    for (const auto& item : items) {
        if (item.selectable->selection().state() != SelectionState::deselected) {
            return false;
        }
    }
    return true;
}

bool allHaveSelectionState(const SelectableItems& items, SelectionState state) {
    bool considered = false;
    for (const auto& item : items) {
        const auto current = consideredState(item);
        if (!current) {
            continue;
        }
        if (*current != state) {
            return false;
        }
        considered = true;
    }
    return considered;
}

bool anyLacksSelectionState(const SelectableItems& items, SelectionState state) {
    for (const auto& item : items) {
        if (const auto current = consideredState(item); current && *current != state) {
            return true;
        }
    }
    return false;
}

void selectUnselected(const SelectableItems& items) {
    for (const auto& item : items) {
        auto& selection = item.selectable->selection();
        if (selection.state() != SelectionState::selected) {
            selection.select();
        }
    }
}

SelectableItems joinedSelectionTargets(const SelectableItems& items) {
    SelectableItems targets;
    for (const auto& item : items) {
        auto own = selectionTargets(item);
        targets.insert(targets.end(), own.begin(), own.end());
    }
    return targets;
}

} // namespace InboxSweepModule
