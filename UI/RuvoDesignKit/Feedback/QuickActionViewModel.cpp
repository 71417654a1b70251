#include <RuvoDesignKit/Feedback/QuickActionViewModel.hpp>

#include <utility>

namespace RuvoDesignKit {

QuickActionViewModel::QuickActionViewModel(QuickActionKind kind, bool isSelected, Action action)
    : kind_(kind), action_(std::move(action)) {
    if (isSelected) {
        select();
    }
}

void QuickActionViewModel::select() {
    // `Observed` treats every write as a change; only a real one is written.
    if (!isSelected_.get()) {
        isSelected_.set(true);
    }
}

void QuickActionViewModel::deselect() {
    if (isSelected_.get()) {
        isSelected_.set(false);
    }
}

} // namespace RuvoDesignKit
