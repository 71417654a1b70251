#pragma once

#include <Platform/TreeNodes/Node.hpp>
#include <Platform/TreeNodes/Selectable.hpp>
#include <Platform/TreeNodes/Selection.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Platform::ModuleKit {

/// A node the selection options act on: a tree node that can be selected.
struct SelectableItem {
    std::shared_ptr<TreeNodes::Node> node;
    TreeNodes::Selectable* selectable = nullptr;
};

/// One select-all style option of a results screen.
class SelectionControlOptionType {
public:
    virtual ~SelectionControlOptionType() = default;

    [[nodiscard]] virtual std::string title() const = 0;
    /// Whether the option can change anything for `items`.
    [[nodiscard]] virtual bool canPerform(const std::vector<SelectableItem>& items) const = 0;
    /// Whether its effect already holds for `items`.
    [[nodiscard]] virtual bool isInEffect(const std::vector<SelectableItem>& items) const = 0;
    /// Changes the selection of `items` in one batch.
    virtual void perform(const std::vector<SelectableItem>& items) = 0;
};

class SelectionControlType {
public:
    virtual ~SelectionControlType() = default;

    [[nodiscard]] virtual const std::vector<std::shared_ptr<SelectionControlOptionType>>& options() const = 0;
    /// Re-reads the options' state for the current nodes; answers the option in effect, preferring `preferred`.
    virtual std::shared_ptr<SelectionControlOptionType>
    refresh(const std::shared_ptr<SelectionControlOptionType>& preferred) = 0;
    virtual void setNodes(std::vector<SelectableItem> nodes) = 0;
    /// Performs `option` on the current nodes.
    virtual void perform(const std::shared_ptr<SelectionControlOptionType>& option) = 0;
};

/// The standard selection control: the nodes the user looks at and the options offered for them.
class SelectionControl final : public SelectionControlType {
public:
    SelectionControl(std::vector<SelectableItem> nodes,
                     std::vector<std::shared_ptr<SelectionControlOptionType>> options,
                     std::shared_ptr<SelectionControlOptionType> defaultOption);

    [[nodiscard]] const std::vector<std::shared_ptr<SelectionControlOptionType>>& options() const override {
        return options_;
    }
    std::shared_ptr<SelectionControlOptionType>
    refresh(const std::shared_ptr<SelectionControlOptionType>& preferred) override;
    void setNodes(std::vector<SelectableItem> nodes) override { nodes_ = std::move(nodes); }
    void perform(const std::shared_ptr<SelectionControlOptionType>& option) override;

    [[nodiscard]] const std::shared_ptr<SelectionControlOptionType>& current() const { return current_; }

private:
    std::vector<SelectableItem> nodes_;
    std::vector<std::shared_ptr<SelectionControlOptionType>> options_;
    std::shared_ptr<SelectionControlOptionType> current_;
};

} // namespace Platform::ModuleKit
