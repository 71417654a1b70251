#pragma once

#include <Platform/ModuleKit/Tagged.hpp>
#include <Platform/Publishers/AnyPublisher.hpp>
#include <Platform/Publishers/CurrentValueSubject.hpp>
#include <Platform/TreeNodes/Node.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Platform::ModuleKit {

struct FilterOptionIDTag {};
using FilterOptionID = Tagged<FilterOptionIDTag, std::string>;

/// What one row adds to an option's count, and how a count is written.
struct ValueContribution {
    std::function<std::int64_t(const TreeNodes::Node&)> amount;
    std::function<std::string(std::int64_t)> format;
};

/// One option of a results pane's filters, over the category node type `Category` and its row type `Row`.
template <typename Category, typename Row> struct FilterOption {
    using CountPublisher = Publishers::AnyPublisher<std::pair<std::string, std::int64_t>, Publishers::Never>;

    FilterOptionID id{std::string()};
    std::string name;
    bool isAlwaysVisible = false;
    bool isEligibleAsDefault = false;
    /// The smallest count at which the option is offered.
    std::int64_t minimumVisibleValue = 0;
    std::optional<std::string> noData;
    std::optional<std::string> toolTip;
    /// Events that make the option recount.
    std::function<Publishers::AnyPublisher<bool, Publishers::Never>(const Category&)> additionalTrigger;
    /// The test the category hands to its rows' children while the option is selected; none filters no child.
    std::function<bool(const TreeNodes::Node&)> descendantFilter;
    bool narrowsBySelection = false;
    /// Given the rows it shows, one (count text, count) pair.
    std::function<CountPublisher(const std::vector<std::shared_ptr<Row>>&)> valuePresentable;
    ValueContribution valueContribution;
    /// Whether a row of the category shows under the option.
    std::function<bool(const Row&)> filter;
};

template <typename Category, typename Row> struct FilterGroup {
    std::string id;
    std::string title;
    std::vector<FilterOption<Category, Row>> options;
    bool isGroupTitleVisible = true;
};

/// A results pane's filter groups and the selected option's identifier, which the screen changes.
template <typename Category, typename Row> class FiltersInfo {
public:
    FiltersInfo(std::string selectedFilter, std::vector<FilterGroup<Category, Row>> groups)
        : groups_(std::move(groups)), selectedFilter_(std::move(selectedFilter)) {}

    [[nodiscard]] const std::vector<FilterGroup<Category, Row>>& groups() const { return groups_; }
    /// The current identifier first, then each change.
    [[nodiscard]] Publishers::AnyPublisher<std::string, Publishers::Never> selectedFilterPublisher() const {
        return selectedFilter_.eraseToAnyPublisher();
    }
    [[nodiscard]] std::string selectedFilter() const { return selectedFilter_.value(); }
    void setSelectedFilter(const std::string& id) { selectedFilter_.send(id); }
    /// The selected option, when a group holds it.
    [[nodiscard]] const FilterOption<Category, Row>* selectedOption() const {
        const auto id = selectedFilter();
        for (const auto& group : groups_) {
            for (const auto& option : group.options) {
                if (option.id.rawValue() == id) {
                    return &option;
                }
            }
        }
        return nullptr;
    }

private:
    std::vector<FilterGroup<Category, Row>> groups_;
    Publishers::CurrentValueSubject<std::string> selectedFilter_;
};

} // namespace Platform::ModuleKit
