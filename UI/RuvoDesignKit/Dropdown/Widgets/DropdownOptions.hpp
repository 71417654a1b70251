#pragma once

#include <RuvoDesignKit/Dropdown/DropdownListModel.hpp>
#include <RuvoDesignKit/Dropdown/Widgets/DropdownOptionsView.hpp>

#include <QPointer>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace RuvoDesignKit {

/// The body of a dropdown menu: a scrollable, keyboard-navigable list of options of one type. The pointer and the
/// arrow keys move the focus, a click or return chooses an available option through `onSelect`; opening and
/// closing around it is the caller's business.
template <DropdownOptionType Option> class DropdownOptions final : public DropdownOptionsView {
public:
    using Display = std::function<std::string(const Option&)>;

    DropdownOptions(std::optional<std::string> prompt, std::vector<Option> options,
                    std::optional<Option> selectedOption, DropdownOptionsWidth optionsWidth,
                    std::optional<double> maxHeight, bool shouldHandleUpDownArrows,
                    std::optional<double> optionHorizontalPadding, std::function<void(const Option&)> onSelect,
                    Display onDisplay = {}, QWidget* parent = nullptr)
        : DropdownOptionsView(std::move(prompt), optionsWidth, maxHeight, optionHorizontalPadding, parent),
          model_(std::move(options), std::move(selectedOption), shouldHandleUpDownArrows, std::move(onSelect)),
          onDisplay_(std::move(onDisplay)) {
        refresh();
    }

    [[nodiscard]] const DropdownListModel<Option>& model() const { return model_; }

    /// New options or a new selection keep the focus where it is.
    void setOptions(std::vector<Option> options) {
        model_.setOptions(std::move(options));
        refresh();
    }
    void setSelectedOption(std::optional<Option> selectedOption) {
        model_.setSelectedOption(std::move(selectedOption));
        refresh();
    }

protected:
    void rowHovered(int index) override {
        model_.hover(index);
        refresh();
    }
    void rowClicked(int index) override { model_.click(index); }
    KeyPressResult keyPressed(ControlKey key) override {
        KeyPressResult result = KeyPressResult::ignored;
        switch (key) {
        case ControlKey::downArrow:
            result = model_.downArrow();
            break;
        case ControlKey::upArrow:
            result = model_.upArrow();
            break;
        case ControlKey::returnKey: {
            // The choice may close the list.
            const QPointer<DropdownOptions> self(this);
            result = model_.returnKey();
            if (!self) {
                return result;
            }
            break;
        }
        default:
            break;
        }
        refresh();
        return result;
    }
    void shown() override {
        model_.initializeFocus();
        refresh();
    }

private:
    void refresh() {
        const auto& options = model_.options();
        std::vector<Row> rows;
        rows.reserve(options.size());
        for (int index = 0; index < int(options.size()); ++index) {
            const Option& option = options[std::size_t(index)];
            Row row{option.isSeparator(), model_.isAvailable(index), option.label(), std::nullopt};
            if (!row.isSeparator) {
                row.row = DropdownRowModel::make(
                    option, row.isAvailable || model_.isCurrentChoice(index), model_.focusedIndex() == index,
                    onDisplay_ ? std::optional<std::string>(onDisplay_(option)) : std::nullopt);
            }
            rows.push_back(std::move(row));
        }
        showRows(rows, model_.focusedIndex());
    }

    DropdownListModel<Option> model_;
    Display onDisplay_;
};

} // namespace RuvoDesignKit
