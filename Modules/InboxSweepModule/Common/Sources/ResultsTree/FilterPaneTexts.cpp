/*
 * Maps the filter pane's values to identifier strings and subscription filters to display titles.
 * Four overloads of `of` cover mail filters, subscription filters, suggestions and groups, each
 * with its own wording after the common "email-cleanup-" start, so an identifier tells which sort
 * of value it came from. The results are compared as plain strings elsewhere:
 * `MailCategoryNode::groupedInfo` finds the chosen suggestion by matching `of(suggestion)` against
 * the selected id. Changing a spelling here therefore changes what such comparisons match. The
 * functions keep no state, and a value outside the listed cases gives an empty string.
 */
#include <InboxSweepModule/Common/Sources/ResultsTree/FilterPaneTexts.hpp>

#include <InboxSweepModule/Resources/InboxSweepModuleStrings.hpp>

#include <array>

namespace InboxSweepModule {
namespace {

using namespace InboxSweepModuleDomain;
using Strings = InboxSweepModuleStrings;

/// In `MailKind` order.
constexpr std::array<const char*, 15> kindNames = {"primary",  "social", "promotions", "updates", "forums",
                                                   "no-reply", "inbox",  "sent",       "draft",   "spam",
                                                   "trash",    "chat",   "unread",     "starred", "important"};

} // namespace

std::string FilterPaneIDs::of(const MailFilter& filter) {
    switch (filter.kind()) {
    case MailFilter::Case::kind:
        // The kind's numeric value is the index into `kindNames`, so value 5 gives
        // "email-cleanup-kind-no-reply". A kind inserted in the enum needs its name at the same
        // position in the table, or later kinds take their neighbour's id; a value past 14 makes
        // `at` throw `std::out_of_range`.
        return std::string("email-cleanup-kind-") + kindNames.at(static_cast<std::size_t>(*filter.mailKind()));
    case MailFilter::Case::attachmentSize:
        switch (*filter.attachmentSizeClass()) {
        case AttachmentSizeClass::large:
            return "email-cleanup-attachment-large";
        case AttachmentSizeClass::average:
            return "email-cleanup-attachment-average";
        case AttachmentSizeClass::small:
            return "email-cleanup-attachment-small";
        case AttachmentSizeClass::withoutAttachments:
            return "email-cleanup-attachment-none";
        }
        // Reached when no size class matched. Without it control would run on into the year case,
        // which reads a year bucket this filter was not made with.
        break;
    case MailFilter::Case::year:
        // A bucket without a year value is the open-ended one and shares the "older" id; a bucket
        // for 2021 gives "email-cleanup-year-2021".
        if (const auto year = filter.yearBucket()->yearValue()) {
            return "email-cleanup-year-" + std::to_string(*year);
        }
        return "email-cleanup-year-older";
    // Differs from the mail kind of the same name, whose id is "email-cleanup-kind-unread", and
    // from the subscription filter's "email-cleanup-subscription-unread".
    case MailFilter::Case::unread:
        return "email-cleanup-unread";
    }
    return {};
}

std::string FilterPaneIDs::of(MailSubscriptionFilter filter) {
    switch (filter) {
    case MailSubscriptionFilter::unread:
        return "email-cleanup-subscription-unread";
    case MailSubscriptionFilter::inbox:
        return "email-cleanup-subscription-inbox";
    case MailSubscriptionFilter::allEmailsUnread:
        return "email-cleanup-subscription-all-unread";
    case MailSubscriptionFilter::activeIn30Days:
        return "email-cleanup-subscription-active-30-days";
    case MailSubscriptionFilter::sendsOften:
        return "email-cleanup-subscription-sends-often";
    case MailSubscriptionFilter::manyEmails:
        return "email-cleanup-subscription-many-emails";
    }
    return {};
}

std::string FilterPaneIDs::of(SmartSuggestion suggestion) {
    switch (suggestion) {
    case SmartSuggestion::oldPromotions:
        return "email-cleanup-suggestion-old-promotions";
    case SmartSuggestion::automatedEmails:
        return "email-cleanup-suggestion-automated-emails";
    case SmartSuggestion::forgottenEmails:
        return "email-cleanup-suggestion-forgotten-emails";
    case SmartSuggestion::archivedEmails:
        return "email-cleanup-suggestion-archived-emails";
    case SmartSuggestion::socialAndForums:
        return "email-cleanup-suggestion-social-and-forums";
    case SmartSuggestion::topSenders:
        return "email-cleanup-suggestion-top-senders";
    case SmartSuggestion::largeEmails:
        return "email-cleanup-suggestion-large-emails";
    case SmartSuggestion::notSentDirectlyToYou:
        return "email-cleanup-suggestion-not-sent-directly-to-you";
    }
    return {};
}

std::string FilterPaneIDs::of(const MailFilterGroup& group) {
    switch (group.kind()) {
    case MailFilterGroup::Case::top:
        return "email-cleanup-top";
    case MailFilterGroup::Case::bySubscriptionActivity:
        return "email-cleanup-by-subscription-activity";
    case MailFilterGroup::Case::smartSuggestions: {
        const auto suggestions = group.generatedSuggestions();
        // The first generated suggestion decides for the entire group, so a group's suggestions
        // are expected to share one `SmartSuggestionGroup`. The empty check comes first because
        // `front()` on an empty list is undefined; an empty group gets the inbox clutter id.
        const bool bulk = !suggestions.empty() && suggestions.front().group() == SmartSuggestionGroup::bulkReview;
        return bulk ? "email-cleanup-bulk-review" : "email-cleanup-inbox-clutter";
    }
    case MailFilterGroup::Case::byKind:
        return "email-cleanup-by-kind";
    case MailFilterGroup::Case::byAttachmentSize:
        return "email-cleanup-by-attachment-size";
    case MailFilterGroup::Case::byYear:
        return "email-cleanup-by-year";
    }
    return {};
}

std::string subscriptionFilterTitle(MailSubscriptionFilter filter) {
    switch (filter) {
    case MailSubscriptionFilter::unread:
        return Strings::text(Strings::emailCleanupManagerFilterUnread);
    case MailSubscriptionFilter::inbox:
        return Strings::text(Strings::emailCleanupManagerFilterInbox);
    case MailSubscriptionFilter::allEmailsUnread:
        return Strings::text(Strings::emailCleanupManagerFilterAllEmailsUnread);
    case MailSubscriptionFilter::activeIn30Days:
        return Strings::text(Strings::emailCleanupManagerFilterActiveIn30Days);
    case MailSubscriptionFilter::sendsOften:
        return Strings::text(Strings::emailCleanupManagerFilterSendsOften);
    case MailSubscriptionFilter::manyEmails:
        return Strings::text(Strings::emailCleanupManagerFilterManyEmails);
    }
    return {};
}

} // namespace InboxSweepModule
