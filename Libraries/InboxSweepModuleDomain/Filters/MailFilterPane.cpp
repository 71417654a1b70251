/*
 * Defines what each mail category offers in its filter pane and flattens that into plain lists.
 * standard() picks the groups and the counting mode, and the offered... methods walk the groups in
 * display order, asking each for its fixed options or for the entries it generates. Groups answer
 * with an empty list when a question does not apply to them, so the walks need no check of the
 * group kind.
 */
#include <InboxSweepModuleDomain/Filters/MailFilterPane.hpp>

namespace InboxSweepModuleDomain {

using Option = MailFilterPaneLayout::Option;

MailFilterPaneLayout::MailFilterPaneLayout(std::vector<MailFilterGroup> groups, MailPaneCounting counting)
    : groups_(std::move(groups)), counting_(counting) {}

MailFilterPaneLayout MailFilterPaneLayout::standard(MailCategory category) {
    switch (category) {
    case MailCategory::smartCleanup:
        // This pane has neither an unread nor a selected row; its other two groups are made up of
        // suggestions.
        return {{MailFilterGroup::top({Option::allRows()}),
                 MailFilterGroup::smartSuggestions(SmartSuggestionGroup::inboxClutter),
                 MailFilterGroup::smartSuggestions(SmartSuggestionGroup::bulkReview)},
                MailPaneCounting::mails};
    case MailCategory::manageSubscriptions:
        return {{MailFilterGroup::top({Option::allRows(), Option::subscription(MailSubscriptionFilter::unread),
                                       Option::subscription(MailSubscriptionFilter::inbox), Option::selected()}),
                 MailFilterGroup::bySubscriptionActivity(
                     {MailSubscriptionFilter::allEmailsUnread, MailSubscriptionFilter::activeIn30Days,
                      MailSubscriptionFilter::sendsOften, MailSubscriptionFilter::manyEmails})},
                MailPaneCounting::subscriptions};
    case MailCategory::drafts:
        // The same as the default layout below, but without the group by kind.
        return {{MailFilterGroup::top({Option::allRows(), Option::mail(MailFilter::unread()), Option::selected()}),
                 MailFilterGroup::byAttachmentSize(), MailFilterGroup::byYear()},
                MailPaneCounting::mails};
    // These categories share the layout after the switch. Naming them instead of using a default
    // label lets compiler switch warnings point out a category added later.
    case MailCategory::newslettersAndPromotions:
    case MailCategory::spam:
    case MailCategory::senders:
        break;
    }
    return {{MailFilterGroup::top({Option::allRows(), Option::mail(MailFilter::unread()), Option::selected()}),
             MailFilterGroup::byKind(), MailFilterGroup::byAttachmentSize(), MailFilterGroup::byYear()},
            MailPaneCounting::mails};
}

// For drafts this gives the unread filter, then one filter per size class, then the year buckets:
// with three known year starts, four of them including older. Duplicates are not removed.
std::vector<MailFilter> MailFilterPaneLayout::offeredMailFilters(const MailFilterContext& context) const {
    std::vector<MailFilter> filters;
    for (const MailFilterGroup& group : groups_) {
        for (const Option& option : group.listedOptions()) {
            // The allRows, selected and subscription options hold no mail filter and are skipped.
            if (const auto& filter = option.mailFilter()) {
                filters.push_back(*filter);
            }
        }
        // Kept in a local because begin and end must come from the same vector; two calls would
        // return two separate ones.
        const auto generated = group.generatedFilters(context);
        filters.insert(filters.end(), generated.begin(), generated.end());
    }
    return filters;
}

std::vector<SmartSuggestion> MailFilterPaneLayout::offeredSuggestions() const {
    std::vector<SmartSuggestion> suggestions;
    for (const MailFilterGroup& group : groups_) {
        const auto generated = group.generatedSuggestions();
        suggestions.insert(suggestions.end(), generated.begin(), generated.end());
    }
    return suggestions;
}

// For manageSubscriptions the result is unread and inbox from the top group, followed by the four
// activity filters.
std::vector<MailSubscriptionFilter> MailFilterPaneLayout::offeredSubscriptionFilters() const {
    std::vector<MailSubscriptionFilter> filters;
    for (const MailFilterGroup& group : groups_) {
        for (const Option& option : group.listedOptions()) {
            if (const auto& filter = option.subscriptionFilter()) {
                filters.push_back(*filter);
            }
        }
    }
    return filters;
}

// Group order matters, as vectors compare element by element. Defined here because the comparison
// needs the complete MailFilterGroup, which the header only forward-declares before the layout
// class.
bool operator==(const MailFilterPaneLayout& a, const MailFilterPaneLayout& b) {
    return a.groups_ == b.groups_ && a.counting_ == b.counting_;
}

std::vector<MailFilter> MailFilterGroup::generatedFilters(const MailFilterContext& context) const {
    std::vector<MailFilter> filters;
    switch (kind_) {
    case Case::byKind:
        for (const MailKind kind : MailKind::shown()) {
            filters.push_back(MailFilter::kind(kind));
        }
        break;
    case Case::byAttachmentSize:
        for (const AttachmentSizeClass sizeClass : AttachmentSizeClass::allCases()) {
            filters.push_back(MailFilter::attachmentSize(sizeClass));
        }
        break;
    // The one case that depends on the context; the other groups generate the same filters for
    // every context.
    case Case::byYear:
        for (const YearBucket bucket : context.offeredBuckets()) {
            filters.push_back(MailFilter::year(bucket));
        }
        break;
    case Case::top:
    case Case::bySubscriptionActivity:
    case Case::smartSuggestions:
        break;
    }
    return filters;
}

std::vector<SmartSuggestion> MailFilterGroup::generatedSuggestions() const {
    // Set by the smartSuggestions factory alone, so the other groups give an empty list.
    return suggestions_ ? SmartSuggestion::offered(*suggestions_) : std::vector<SmartSuggestion>{};
}

std::vector<Option> MailFilterGroup::listedOptions() const {
    if (kind_ == Case::top) {
        return options_;
    }
    // Stays empty for the generated and suggestion groups, whose factories leave
    // subscriptionFilters_ empty.
    std::vector<Option> options;
    for (const MailSubscriptionFilter filter : subscriptionFilters_) {
        options.push_back(Option::subscription(filter));
    }
    return options;
}

} // namespace InboxSweepModuleDomain
