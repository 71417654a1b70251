#pragma once

#include <RuvoDesignKit/Dropdown/DecoratedDropdownOption.hpp>
#include <RuvoDesignKit/Dropdown/DropdownOption.hpp>
#include <RuvoDesignKit/Windows/KeyCode.hpp>

#include <algorithm>
#include <concepts>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace RuvoDesignKit {

template <typename Option>
concept DropdownOptionType = std::derived_from<Option, DropdownOption> && std::equality_comparable<Option>;

/// The behaviour of a dropdown list: which rows may be chosen, which row has the focus, and what the pointer and
/// the arrow and return keys do to it. The focus is set once, when the list is first shown, and afterwards moves
/// only with the pointer and the arrows; new options or a new selection keep it. Main thread only.
template <DropdownOptionType Option> class DropdownListModel {
public:
    DropdownListModel(std::vector<Option> options, std::optional<Option> selectedOption, bool shouldHandleUpDownArrows,
                      std::function<void(const Option&)> onSelect)
        : options_(std::move(options)), selectedOption_(std::move(selectedOption)),
          shouldHandleUpDownArrows_(shouldHandleUpDownArrows), onSelect_(std::move(onSelect)) {}

    [[nodiscard]] const std::vector<Option>& options() const { return options_; }
    [[nodiscard]] const std::optional<Option>& selectedOption() const { return selectedOption_; }
    [[nodiscard]] bool shouldHandleUpDownArrows() const { return shouldHandleUpDownArrows_; }
    [[nodiscard]] std::optional<int> focusedIndex() const { return focusedIndex_; }
    [[nodiscard]] bool hasInitialized() const { return hasInitialized_; }

    void setOptions(std::vector<Option> options) { options_ = std::move(options); }
    void setSelectedOption(std::optional<Option> selectedOption) { selectedOption_ = std::move(selectedOption); }

    /// Unavailable: the selected option (equal as a whole value), else an option that says it is disabled, else a
    /// decorated option whose own flag is set.
    [[nodiscard]] bool isAvailable(int index) const {
        const Option& option = options_.at(std::size_t(index));
        if (selectedOption_ && *selectedOption_ == option) {
            return false;
        }
        if (const auto disabled = option.isDisabled()) {
            return !*disabled;
        }
        if (const auto* decorated = dynamic_cast<const DecoratedDropdownOption*>(&option)) {
            return !decorated->isDisabledFlag();
        }
        return true;
    }
    /// The row holds the current choice: unavailable, yet drawn in the colours of an available row so that it
    /// reads as the choice rather than as a disabled command.
    [[nodiscard]] bool isCurrentChoice(int index) const {
        return selectedOption_ && *selectedOption_ == options_.at(std::size_t(index));
    }
    [[nodiscard]] bool isSelectable(int index) const {
        return !options_.at(std::size_t(index)).isSeparator() && isAvailable(index);
    }

    /// When first shown: the row of the selected option's id (even though it is unavailable), else the first
    /// selectable row, else none.
    void initializeFocus() {
        if (hasInitialized_) {
            return;
        }
        hasInitialized_ = true;
        if (selectedOption_) {
            for (int index = 0; index < count(); ++index) {
                if (options_[std::size_t(index)].id() == selectedOption_->id()) {
                    focusedIndex_ = index;
                    return;
                }
            }
        }
        for (int index = 0; index < count(); ++index) {
            if (isSelectable(index)) {
                focusedIndex_ = index;
                return;
            }
        }
    }

    /// The pointer entered a row that is not a separator; before the initial focus nothing changes.
    void hover(int index) {
        if (!hasInitialized_) {
            return;
        }
        focusedIndex_ = isAvailable(index) ? std::optional(index) : std::nullopt;
    }

    /// The next selectable row after the focus (from the top without one); no wrap-around.
    KeyPressResult downArrow() {
        if (!shouldHandleUpDownArrows_) {
            return KeyPressResult::ignored;
        }
        for (int index = focusedIndex_.value_or(-1) + 1; index < count(); ++index) {
            if (isSelectable(index)) {
                focusedIndex_ = index;
                break;
            }
        }
        return KeyPressResult::handled;
    }

    /// The previous selectable row before the focus (from the bottom without one); no wrap-around.
    KeyPressResult upArrow() {
        if (!shouldHandleUpDownArrows_) {
            return KeyPressResult::ignored;
        }
        for (int index = std::min(focusedIndex_.value_or(count()), count()) - 1; index >= 0; --index) {
            if (isSelectable(index)) {
                focusedIndex_ = index;
                break;
            }
        }
        return KeyPressResult::handled;
    }

    /// Chooses the focused row when it is available, whether or not the arrows are handled.
    KeyPressResult returnKey() {
        if (!focusedIndex_ || *focusedIndex_ >= count() || !isAvailable(*focusedIndex_)) {
            return KeyPressResult::ignored;
        }
        choose(*focusedIndex_);
        return KeyPressResult::handled;
    }

    /// A click on an available row chooses it; the focus stays where it is.
    void click(int index) {
        if (isAvailable(index)) {
            choose(index);
        }
    }

private:
    [[nodiscard]] int count() const { return int(options_.size()); }
    void choose(int index) {
        // A copy: the callback may hand the list new options.
        const Option chosen = options_[std::size_t(index)];
        if (const auto select = onSelect_) { // and the callback's own copy, for a host that drops the list
            select(chosen);
        }
    }

    std::vector<Option> options_;
    std::optional<Option> selectedOption_;
    bool shouldHandleUpDownArrows_;
    std::function<void(const Option&)> onSelect_;
    std::optional<int> focusedIndex_;
    bool hasInitialized_ = false;
};

} // namespace RuvoDesignKit
