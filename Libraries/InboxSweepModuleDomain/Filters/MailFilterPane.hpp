/*
 * Models a filter pane as a layout holding an ordered list of groups. A group either carries fixed
 * options or subscription filters, names a suggestion group, or stands for filters that are
 * generated on request from a MailFilterContext. Layouts, groups and options are plain values with
 * equality, so callers can build their own layout through the public constructor or take the
 * standard one for a category.
 */
#pragma once

#include <InboxSweepModuleDomain/Filters/MailFilter.hpp>
#include <InboxSweepModuleDomain/Mail/MailCategory.hpp>
#include <InboxSweepModuleDomain/Subscriptions/MailSubscription.hpp>
#include <InboxSweepModuleDomain/Suggestions/SmartSuggestion.hpp>

#include <optional>
#include <vector>

namespace InboxSweepModuleDomain {

// The two classes refer to each other: a layout holds a vector of groups, and a group holds a
// vector of the layout's nested Option. Option can only be named once the layout is defined, so
// the layout comes first and makes do with this declaration; std::vector accepts an incomplete
// element type as long as it is complete before its members are used.
class MailFilterGroup;

/// Whether a pane counts mails or subscriptions.
enum class MailPaneCounting { mails, subscriptions };

/// The groups of the filter pane of one category, in display order.
class MailFilterPaneLayout {
public:
    /// A fixed row of the pane's first group.
    class Option {
    public:
        // Only mail and subscription carry a filter. For allRows and selected the kind is the
        // whole content, and the user of the pane has to act on it.
        enum class Case { mail, subscription, allRows, selected };

        [[nodiscard]] static Option mail(MailFilter filter) { return Option(Case::mail, filter, std::nullopt); }
        [[nodiscard]] static Option subscription(MailSubscriptionFilter filter) {
            return Option(Case::subscription, std::nullopt, filter);
        }
        [[nodiscard]] static Option allRows() { return Option(Case::allRows, std::nullopt, std::nullopt); }
        [[nodiscard]] static Option selected() { return Option(Case::selected, std::nullopt, std::nullopt); }

        [[nodiscard]] Case kind() const { return kind_; }
        [[nodiscard]] const std::optional<MailFilter>& mailFilter() const { return mailFilter_; }
        [[nodiscard]] const std::optional<MailSubscriptionFilter>& subscriptionFilter() const {
            return subscriptionFilter_;
        }

        friend bool operator==(const Option&, const Option&) = default;

    private:
        // Private, so the factories above keep the kind and the two optionals in step: at most one
        // of them is set.
        Option(Case kind, std::optional<MailFilter> mailFilter, std::optional<MailSubscriptionFilter> subscription)
            : kind_(kind), mailFilter_(std::move(mailFilter)), subscriptionFilter_(subscription) {}

        Case kind_;
        std::optional<MailFilter> mailFilter_;
        std::optional<MailSubscriptionFilter> subscriptionFilter_;
    };

    MailFilterPaneLayout(std::vector<MailFilterGroup> groups, MailPaneCounting counting);

    // Builds a new layout on each call; a category without a layout of its own gets the general
    // one with kind, size and year groups.
    [[nodiscard]] static MailFilterPaneLayout standard(MailCategory category);

    [[nodiscard]] const std::vector<MailFilterGroup>& groups() const { return groups_; }
    [[nodiscard]] MailPaneCounting counting() const { return counting_; }

    /// Per group, the mail filters of its listed options and then its generated filters.
    [[nodiscard]] std::vector<MailFilter> offeredMailFilters(const MailFilterContext& context) const;
    // Suggestions of all groups in display order, empty for a layout without suggestion groups.
    [[nodiscard]] std::vector<SmartSuggestion> offeredSuggestions() const;
    // Collected from the listed options, so it covers both the top rows and the activity group.
    [[nodiscard]] std::vector<MailSubscriptionFilter> offeredSubscriptionFilters() const;

    friend bool operator==(const MailFilterPaneLayout& a, const MailFilterPaneLayout& b);

private:
    std::vector<MailFilterGroup> groups_;
    // Set independently of the groups; nothing checks that the two fit together.
    MailPaneCounting counting_;
};

/// One group of the filter pane.
class MailFilterGroup {
public:
    // The kind tells where the entries come from: top and bySubscriptionActivity list them,
    // smartSuggestions looks them up by its group, and the last three generate mail filters. A new
    // kind must be handled in generatedFilters and, if it lists options, in listedOptions.
    enum class Case { top, bySubscriptionActivity, smartSuggestions, byKind, byAttachmentSize, byYear };

    /// The untitled first group of fixed options.
    [[nodiscard]] static MailFilterGroup top(std::vector<MailFilterPaneLayout::Option> options) {
        return MailFilterGroup(Case::top, std::move(options), {}, std::nullopt);
    }
    [[nodiscard]] static MailFilterGroup bySubscriptionActivity(std::vector<MailSubscriptionFilter> filters) {
        return MailFilterGroup(Case::bySubscriptionActivity, {}, std::move(filters), std::nullopt);
    }
    [[nodiscard]] static MailFilterGroup smartSuggestions(SmartSuggestionGroup group) {
        return MailFilterGroup(Case::smartSuggestions, {}, {}, group);
    }
    [[nodiscard]] static MailFilterGroup byKind() { return MailFilterGroup(Case::byKind, {}, {}, std::nullopt); }
    [[nodiscard]] static MailFilterGroup byAttachmentSize() {
        return MailFilterGroup(Case::byAttachmentSize, {}, {}, std::nullopt);
    }
    [[nodiscard]] static MailFilterGroup byYear() { return MailFilterGroup(Case::byYear, {}, {}, std::nullopt); }

    [[nodiscard]] Case kind() const { return kind_; }

    /// One filter per shown kind, per size class or per offered year bucket; none for the other groups.
    [[nodiscard]] std::vector<MailFilter> generatedFilters(const MailFilterContext& context) const;
    [[nodiscard]] std::vector<SmartSuggestion> generatedSuggestions() const;
    /// The options of `top`; the subscription filters of `bySubscriptionActivity` as options.
    [[nodiscard]] std::vector<MailFilterPaneLayout::Option> listedOptions() const;
    [[nodiscard]] bool isTitled() const { return kind_ != Case::top; }

    friend bool operator==(const MailFilterGroup&, const MailFilterGroup&) = default;

private:
    // Each factory passes at most one non-empty source and leaves the others empty or absent.
    // listedOptions and generatedSuggestions depend on that, since they look at the stored data
    // rather than at each kind.
    MailFilterGroup(Case kind, std::vector<MailFilterPaneLayout::Option> options,
                    std::vector<MailSubscriptionFilter> subscriptionFilters,
                    std::optional<SmartSuggestionGroup> suggestions)
        : kind_(kind), options_(std::move(options)), subscriptionFilters_(std::move(subscriptionFilters)),
          suggestions_(suggestions) {}

    Case kind_;
    std::vector<MailFilterPaneLayout::Option> options_;
    std::vector<MailSubscriptionFilter> subscriptionFilters_;
    std::optional<SmartSuggestionGroup> suggestions_;
};

} // namespace InboxSweepModuleDomain
