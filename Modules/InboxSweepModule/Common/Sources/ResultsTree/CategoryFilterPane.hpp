#pragma once

#include <InboxSweepModule/Common/Sources/Formatting/MailDisplayFormatters.hpp>
#include <InboxSweepModule/Common/Sources/Formatting/MailDisplayTexts.hpp>
#include <InboxSweepModule/Common/Sources/ResultsTree/FilterPaneTexts.hpp>
#include <InboxSweepModule/Common/Sources/ResultsTree/MailNode.hpp>
#include <InboxSweepModule/Common/Sources/ResultsTree/MailsRepresentingNode.hpp>
#include <InboxSweepModule/Common/Sources/ResultsTree/SenderGroupNode.hpp>
#include <InboxSweepModule/Resources/InboxSweepModuleStrings.hpp>

#include <InboxSweepModuleDomain/Filters/MailFilterPane.hpp>

#include <Platform/Foundation/Calendar.hpp>
#include <Platform/ModuleKit/Results/Filters.hpp>
#include <Platform/Publishers/Just.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace InboxSweepModule {

/// The category's suggestion context with the mail generation it belongs to.
struct SuggestionContextSnapshot {
    InboxSweepModuleDomain::SmartSuggestionContext context;
    std::int64_t generation = 0;
};

/// What the options of a pane take from their category node.
template <typename Category> struct FilterPaneSources {
    using Trigger =
        std::function<Platform::Publishers::AnyPublisher<bool, Platform::Publishers::Never>(const Category&)>;
    /// Size and mail-state changes, throttled, with one event at once.
    Trigger recountTrigger;
    /// The node's selection changes.
    Trigger selectionTrigger;
    /// The current suggestion context; none once the node is gone.
    std::function<std::optional<SuggestionContextSnapshot>()> suggestionSnapshot;
};

namespace detail {

inline std::string countText(std::int64_t count) {
    return formattedCount(integerFormatter(), count);
}

inline bool isDeselected(const Platform::TreeNodes::Selectable& node) {
    return node.selection().state() == Platform::TreeNodes::SelectionState::deselected;
}

inline const MailsRepresentingNode* representing(const Platform::TreeNodes::Node& node) {
    return dynamic_cast<const MailsRepresentingNode*>(&node);
}

} // namespace detail

/// The filter pane of a category over `Row` rows: the layout's groups in order (empty ones left out), each with its
/// listed options, then the options of its generated filters and suggestions, "email-cleanup-all-mails" selected.
/// Counts are never kept: each recount asks the rows again.
template <typename Category, typename Row>
[[nodiscard]] Platform::ModuleKit::FiltersInfo<Category, Row>
makeCategoryFiltersInfo(Platform::Foundation::Date referenceDate,
                        const InboxSweepModuleDomain::MailFilterPaneLayout& layout,
                        FilterPaneSources<Category> sources) {
    using namespace InboxSweepModuleDomain;
    using Option = Platform::ModuleKit::FilterOption<Category, Row>;
    using Rows = std::vector<std::shared_ptr<Row>>;
    using Platform::ModuleKit::FilterOptionID;
    using Platform::Publishers::Just;
    using Strings = InboxSweepModuleStrings;
    using Pair = std::pair<std::string, std::int64_t>;

    const MailFilterContext context(referenceDate, Platform::Foundation::Calendar::current());
    const bool countsMails = layout.counting() == MailPaneCounting::mails;
    const auto amountOf = [](std::function<std::int64_t(const MailsRepresentingNode&)> amount) {
        return Platform::ModuleKit::ValueContribution{[amount](const Platform::TreeNodes::Node& node) -> std::int64_t {
                                                          const auto* row = detail::representing(node);
                                                          return row ? amount(*row) : 0;
                                                      },
                                                      &detail::countText};
    };
    const auto summing = [](std::function<std::int64_t(const Row&)> amount) {
        return [amount](const Rows& rows) {
            std::int64_t total = 0;
            for (const auto& row : rows) {
                total += amount(*row);
            }
            return Just(Pair{detail::countText(total), total}).eraseToAnyPublisher();
        };
    };
    const auto base = [&](std::string id, std::string name) {
        Option option;
        option.id = FilterOptionID(std::move(id));
        option.name = std::move(name);
        option.isEligibleAsDefault = true;
        option.additionalTrigger = sources.recountTrigger;
        return option;
    };

    const auto allOption = [&] {
        auto option = base(FilterPaneIDs::allMails, Strings::text(Strings::emailCleanupManagerFilterAll));
        option.isAlwaysVisible = true;
        if (countsMails) {
            option.valuePresentable = summing([](const Row& row) { return row.mailCount(); });
            option.valueContribution = amountOf([](const MailsRepresentingNode& row) { return row.mailCount(); });
        } else {
            option.valuePresentable = summing([](const Row&) { return std::int64_t{1}; });
            option.valueContribution = amountOf([](const MailsRepresentingNode&) { return std::int64_t{1}; });
        }
        option.filter = [](const Row&) { return true; };
        return option;
    };
    const auto selectedOption = [&] {
        auto option = base(FilterPaneIDs::selected, Strings::text(Strings::emailCleanupManagerFilterSelected));
        option.isEligibleAsDefault = false;
        option.additionalTrigger = sources.selectionTrigger;
        option.narrowsBySelection = countsMails;
        if (countsMails) {
            option.valuePresentable = summing([](const Row& row) { return row.selectedMailCount(); });
            option.valueContribution =
                amountOf([](const MailsRepresentingNode& row) { return row.selectedMailCount(); });
            option.descendantFilter = [](const Platform::TreeNodes::Node& node) {
                const auto* selectable = dynamic_cast<const Platform::TreeNodes::Selectable*>(&node);
                return !selectable || !detail::isDeselected(*selectable);
            };
        } else {
            option.valuePresentable =
                summing([](const Row& row) { return std::int64_t{detail::isDeselected(row) ? 0 : 1}; });
            option.valueContribution = amountOf([](const MailsRepresentingNode&) { return std::int64_t{1}; });
        }
        option.filter = [](const Row& row) { return !detail::isDeselected(row); };
        return option;
    };
    const auto mailOption = [&](const MailFilter& filter) -> std::optional<Option> {
        auto title = mailFilterTitle(filter);
        if (!title) {
            return std::nullopt;
        }
        auto option = base(FilterPaneIDs::of(filter), std::move(*title));
        option.valuePresentable = summing([filter, context](const Row& row) { return row.mailCount(filter, context); });
        option.valueContribution =
            amountOf([filter, context](const MailsRepresentingNode& row) { return row.mailCount(filter, context); });
        option.filter = [filter, context](const Row& row) { return row.hasMails(filter, context); };
        option.descendantFilter = [filter, context](const Platform::TreeNodes::Node& node) {
            const auto* row = detail::representing(node);
            return !row || row->hasMails(filter, context);
        };
        return option;
    };
    const auto subscriptionOption = [&](MailSubscriptionFilter filter) {
        auto option = base(FilterPaneIDs::of(filter), subscriptionFilterTitle(filter));
        const auto reference = context.reference();
        const auto accepts = [filter, reference](const MailsRepresentingNode& row) {
            const auto subscription = row.subscription();
            return subscription && filter.matches(*subscription, reference);
        };
        option.valuePresentable = summing([accepts](const Row& row) { return std::int64_t{accepts(row) ? 1 : 0}; });
        option.valueContribution = amountOf([](const MailsRepresentingNode&) { return std::int64_t{1}; });
        option.filter = [accepts](const Row& row) { return accepts(row); };
        return option;
    };
    const auto suggestionOption = [&](SmartSuggestion suggestion) {
        auto option = base(FilterPaneIDs::of(suggestion), suggestionTitle(suggestion));
        option.minimumVisibleValue = SmartSuggestionThreshold::standard().matchingMails;
        const auto snapshot = sources.suggestionSnapshot;
        option.valuePresentable = [suggestion, snapshot](const Rows& rows) {
            std::int64_t total = 0;
            if (const auto current = snapshot()) {
                for (const auto& row : rows) {
                    total += row->suggestionMatchCount(suggestion, current->context, current->generation);
                }
            }
            return Just(Pair{detail::countText(total), total}).eraseToAnyPublisher();
        };
        option.valueContribution = amountOf([suggestion, snapshot](const MailsRepresentingNode& row) -> std::int64_t {
            const auto current = snapshot();
            return current ? row.suggestionMatchCount(suggestion, current->context, current->generation) : 0;
        });
        option.filter = [suggestion, snapshot](const Row& row) {
            const auto current = snapshot();
            return current && row.hasSuggestionMatches(suggestion, current->context, current->generation);
        };
        option.descendantFilter = [suggestion, snapshot](const Platform::TreeNodes::Node& node) {
            const auto* mail = dynamic_cast<const MailNode*>(&node);
            if (!mail) {
                return true;
            }
            const auto current = snapshot();
            if (!current) {
                return false;
            }
            if (const auto* group = dynamic_cast<const SenderGroupNode*>(mail->parent())) {
                return group->suggestionMatches(suggestion, current->context, current->generation).ids.contains(mail);
            }
            return suggestion.matches(mail->model(), current->context);
        };
        return option;
    };

    std::vector<Platform::ModuleKit::FilterGroup<Category, Row>> groups;
    for (const auto& group : layout.groups()) {
        std::vector<Option> options;
        for (const auto& listed : group.listedOptions()) {
            switch (listed.kind()) {
            case MailFilterPaneLayout::Option::Case::mail:
                if (auto option = mailOption(*listed.mailFilter())) {
                    options.push_back(std::move(*option));
                }
                break;
            case MailFilterPaneLayout::Option::Case::subscription:
                options.push_back(subscriptionOption(*listed.subscriptionFilter()));
                break;
            case MailFilterPaneLayout::Option::Case::allRows:
                options.push_back(allOption());
                break;
            case MailFilterPaneLayout::Option::Case::selected:
                options.push_back(selectedOption());
                break;
            }
        }
        for (const auto& filter : group.generatedFilters(context)) {
            if (auto option = mailOption(filter)) {
                options.push_back(std::move(*option));
            }
        }
        for (const auto suggestion : group.generatedSuggestions()) {
            options.push_back(suggestionOption(suggestion));
        }
        if (options.empty()) {
            continue;
        }
        groups.push_back({FilterPaneIDs::of(group), filterGroupTitle(group), std::move(options),
                          group.kind() != MailFilterGroup::Case::top});
    }
    return Platform::ModuleKit::FiltersInfo<Category, Row>(FilterPaneIDs::allMails, std::move(groups));
}

} // namespace InboxSweepModule
