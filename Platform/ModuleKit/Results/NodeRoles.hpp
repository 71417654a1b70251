#pragma once

#include <Platform/ModuleKit/Results/Filters.hpp>
#include <Platform/ModuleKit/Results/SelectionControl.hpp>
#include <Platform/ModuleKit/Results/SortingOptions.hpp>
#include <Platform/Publishers/AnyPublisher.hpp>

#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace Platform::ModuleKit {

/// A category whose rows the screen's filter pane narrows.
template <typename Category, typename Row> class FilterableNodeType {
public:
    virtual ~FilterableNodeType() = default;
    /// The pane; none when the category has no filters.
    [[nodiscard]] virtual std::shared_ptr<FiltersInfo<Category, Row>> filtersInfo() const = 0;
};

/// A node that offers the screen's sort keys.
class SortableType {
public:
    virtual ~SortableType() = default;
    [[nodiscard]] virtual std::shared_ptr<SortingOptions> sortingOptions() const = 0;
};

/// The primary action a node's footer offers.
struct FooterPrimaryAction {
    std::string title;
    friend bool operator==(const FooterPrimaryAction&, const FooterPrimaryAction&) = default;
};

/// What a node's own footer shows; every part is a publisher that never fails.
struct FooterInfoContainer {
    Publishers::AnyPublisher<std::string, Publishers::Never> mainText;
    Publishers::AnyPublisher<std::optional<std::string>, Publishers::Never> secondaryText;
    Publishers::AnyPublisher<bool, Publishers::Never> isEnabled;
    Publishers::AnyPublisher<FooterPrimaryAction, Publishers::Never> primaryAction;
};

class FooterRepresentable {
public:
    virtual ~FooterRepresentable() = default;
    /// The same container on every read.
    [[nodiscard]] virtual std::shared_ptr<FooterInfoContainer> footerInfo() = 0;
};

/// A node that tells the screen when something below it changed in place.
class DescendantChangesReporting {
public:
    virtual ~DescendantChangesReporting() = default;
    [[nodiscard]] virtual Publishers::AnyPublisher<std::monostate, Publishers::Never> descendantChanges() const = 0;
};

/// A category that opens a new section of the screen's category list.
class CategorySectionStartRepresentable {
public:
    virtual ~CategorySectionStartRepresentable() = default;
    [[nodiscard]] virtual bool isCategorySectionStart() const = 0;
};

/// A node that carries the select-all control of its rows.
class SelectionControlRepresentable {
public:
    virtual ~SelectionControlRepresentable() = default;
    [[nodiscard]] virtual std::shared_ptr<SelectionControlType> selectionControl() const = 0;
    virtual void setSelectionControl(std::shared_ptr<SelectionControlType> control) = 0;
};

} // namespace Platform::ModuleKit
