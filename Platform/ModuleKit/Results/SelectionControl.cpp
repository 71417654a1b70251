#include <Platform/ModuleKit/Results/SelectionControl.hpp>

#include <algorithm>

namespace Platform::ModuleKit {

SelectionControl::SelectionControl(std::vector<SelectableItem> nodes,
                                   std::vector<std::shared_ptr<SelectionControlOptionType>> options,
                                   std::shared_ptr<SelectionControlOptionType> defaultOption)
    : nodes_(std::move(nodes)), options_(std::move(options)), current_(std::move(defaultOption)) {}

std::shared_ptr<SelectionControlOptionType>
SelectionControl::refresh(const std::shared_ptr<SelectionControlOptionType>& preferred) {
    if (preferred && preferred->isInEffect(nodes_)) {
        current_ = preferred;
        return current_;
    }
    const auto inEffect =
        std::ranges::find_if(options_, [this](const auto& option) { return option->isInEffect(nodes_); });
    current_ = inEffect == options_.end() ? nullptr : *inEffect;
    return current_;
}

void SelectionControl::perform(const std::shared_ptr<SelectionControlOptionType>& option) {
    if (option && option->canPerform(nodes_)) {
        option->perform(nodes_);
    }
    (void)refresh(option);
}

} // namespace Platform::ModuleKit
