#include <InboxSweepModule/Common/Sources/Formatting/MailDisplayTexts.hpp>

#include <InboxSweepModule/Resources/InboxSweepModuleStrings.hpp>

#include <Platform/ModuleKit/Texts/SizeFormatters.hpp>

#include <cmath>

namespace InboxSweepModule {
namespace {

using Strings = InboxSweepModuleStrings;
using InboxSweepModuleDomain::AttachmentSizeClass;
using InboxSweepModuleDomain::MailFilter;
using InboxSweepModuleDomain::MailFilterGroup;
using InboxSweepModuleDomain::MailKind;
using InboxSweepModuleDomain::SmartSuggestion;
using InboxSweepModuleDomain::SmartSuggestionGroup;

std::string text(const Strings& string) {
    return Strings::text(string);
}

std::string sizeText(std::int64_t bytes) {
    return Platform::ModuleKit::ByteSizeNodeFormatter::shared().string(bytes);
}

} // namespace

CounterText splitCounterText(std::string_view text) {
    const auto first = text.find('|');
    if (first == std::string_view::npos) {
        return {std::string(text), std::nullopt};
    }
    const auto rest = text.substr(first + 1);
    return {std::string(text.substr(0, first)), std::string(rest.substr(0, rest.find('|')))};
}

std::string dateLabel(Platform::Foundation::Date date, Platform::Foundation::Date reference,
                      const MailDisplayFormatters& formatters) {
    const auto year = formatters.dayMonthFormatter.year(date);
    const bool sameYear = year && year == formatters.dayMonthFormatter.year(reference);
    const auto& formatter = sameYear ? formatters.dayMonthFormatter : formatters.dayMonthYearFormatter;
    return formatter.string(date).value_or(std::string());
}

Platform::RichText::AttributedString sizeAndAttachmentsText(std::int64_t bytes, std::int64_t attachmentCount,
                                                            const MailDisplayFormatters& formatters) {
    Platform::RichText::AttributedString result(sizeText(bytes));
    if (attachmentCount <= 0) {
        return result;
    }
    result.append(" \u00B7 ", {});
    Platform::RichText::Attributes image;
    image.inlineImage = Platform::RichText::InlineImage{std::string(attachmentSymbolName),
                                                        text(Strings::emailCleanupPreviewAttachmentsTitle)};
    result.append("\uFFFC", image);
    result.append(" " + formattedCount(formatters.integerFormatter, attachmentCount), {});
    return result;
}

std::string compactCountText(std::int64_t count, const MailDisplayFormatters& formatters) {
    if (count <= 999) {
        return formattedCount(formatters.integerFormatter, count);
    }
    if (count > 10000) {
        return text(Strings::emailCleanupManagerUnreadBadgeOverflow);
    }
    const auto hundreds = count / 100;
    std::string figure;
    if (hundreds % 10 != 0) {
        const double thousands = static_cast<double>(hundreds) / 10.0;
        figure = formatters.oneDecimalFormatter.string(thousands).value_or(std::to_string(hundreds / 10) + "." +
                                                                           std::to_string(hundreds % 10));
    } else {
        figure = formattedCount(formatters.integerFormatter, count / 1000);
    }
    return text(Strings::emailCleanupManagerUnreadBadgeThousandsFormat(figure));
}

std::optional<std::string> mailFilterTitle(const MailFilter& filter) {
    switch (filter.kind()) {
    case MailFilter::Case::kind:
        return mailKindTitle(*filter.mailKind());
    case MailFilter::Case::attachmentSize:
        switch (*filter.attachmentSizeClass()) {
        case AttachmentSizeClass::large:
            return text(Strings::emailCleanupManagerAttachmentLarge);
        case AttachmentSizeClass::average:
            return text(Strings::emailCleanupManagerAttachmentAverage);
        case AttachmentSizeClass::small:
            return text(Strings::emailCleanupManagerAttachmentSmall);
        case AttachmentSizeClass::withoutAttachments:
            return text(Strings::emailCleanupManagerAttachmentNone);
        }
        return std::nullopt;
    case MailFilter::Case::year:
        if (const auto year = filter.yearBucket()->yearValue()) {
            return std::to_string(*year);
        }
        return text(Strings::emailCleanupManagerYearOlder);
    case MailFilter::Case::unread:
        return text(Strings::emailCleanupManagerFilterUnread);
    }
    return std::nullopt;
}

std::optional<std::string> mailKindTitle(MailKind kind) {
    switch (kind) {
    case MailKind::primary:
        return text(Strings::emailCleanupManagerKindPrimary);
    case MailKind::social:
        return text(Strings::emailCleanupManagerKindSocial);
    case MailKind::promotions:
        return text(Strings::emailCleanupManagerKindPromotions);
    case MailKind::updates:
        return text(Strings::emailCleanupManagerKindUpdates);
    case MailKind::forums:
        return text(Strings::emailCleanupManagerKindForums);
    case MailKind::noReply:
        return text(Strings::emailCleanupManagerKindNoReply);
    default:
        return std::nullopt;
    }
}

std::string filterGroupTitle(const MailFilterGroup& group) {
    switch (group.kind()) {
    case MailFilterGroup::Case::top:
        return {};
    case MailFilterGroup::Case::bySubscriptionActivity:
        return text(Strings::emailCleanupManagerFilterBySubscriptionActivity);
    case MailFilterGroup::Case::smartSuggestions: {
        // The group's suggestions all belong to the group it was made for.
        const auto suggestions = group.generatedSuggestions();
        const bool bulkReview = !suggestions.empty() && suggestions.front().group() == SmartSuggestionGroup::bulkReview;
        return text(bulkReview ? Strings::emailCleanupManagerSuggestionGroupBulkReview
                               : Strings::emailCleanupManagerSuggestionGroupInboxClutter);
    }
    case MailFilterGroup::Case::byKind:
        return text(Strings::emailCleanupManagerFilterByKind);
    case MailFilterGroup::Case::byAttachmentSize:
        return text(Strings::emailCleanupManagerFilterByAttachment);
    case MailFilterGroup::Case::byYear:
        return text(Strings::emailCleanupManagerFilterByYear);
    }
    return {};
}

std::string suggestionTitle(SmartSuggestion suggestion) {
    switch (suggestion) {
    case SmartSuggestion::oldPromotions:
        return text(Strings::emailCleanupManagerSuggestionOldPromotions);
    case SmartSuggestion::automatedEmails:
        return text(Strings::emailCleanupManagerSuggestionAutomatedEmails);
    case SmartSuggestion::forgottenEmails:
        return text(Strings::emailCleanupManagerSuggestionForgottenEmails);
    case SmartSuggestion::archivedEmails:
        return text(Strings::emailCleanupManagerSuggestionArchivedEmails);
    case SmartSuggestion::socialAndForums:
        return text(Strings::emailCleanupManagerSuggestionSocialAndForums);
    case SmartSuggestion::topSenders:
        return text(Strings::emailCleanupManagerSuggestionTopSenders);
    case SmartSuggestion::largeEmails:
        return text(Strings::emailCleanupManagerSuggestionLargeEmails);
    case SmartSuggestion::notSentDirectlyToYou:
        return text(Strings::emailCleanupManagerSuggestionNotSentDirectly);
    }
    return {};
}

std::string suggestionContextText(SmartSuggestion suggestion) {
    switch (suggestion) {
    case SmartSuggestion::oldPromotions:
        return text(Strings::emailCleanupManagerInsightContextOldPromotionsFormat(6));
    case SmartSuggestion::automatedEmails:
        return text(Strings::emailCleanupManagerInsightContextAutomatedEmailsFormat(1));
    case SmartSuggestion::forgottenEmails:
        return text(Strings::emailCleanupManagerInsightContextForgottenEmailsFormat(3));
    case SmartSuggestion::archivedEmails:
        return text(Strings::emailCleanupManagerInsightContextArchivedEmails);
    case SmartSuggestion::socialAndForums:
        return text(Strings::emailCleanupManagerInsightContextSocialAndForums);
    case SmartSuggestion::topSenders:
        return text(Strings::emailCleanupManagerInsightContextTopSenders);
    case SmartSuggestion::largeEmails:
        return text(Strings::emailCleanupManagerInsightContextLargeEmails);
    case SmartSuggestion::notSentDirectlyToYou:
        return text(Strings::emailCleanupManagerInsightContextNotSentDirectly);
    }
    return {};
}

std::string insightPercentText(const InboxSweepModuleDomain::InsightShare& share,
                               const MailDisplayFormatters& formatters) {
    const auto percent = share.roundedPercent().value_or(0);
    if (auto formatted = formatters.percentFormatter.string(percent)) {
        return *std::move(formatted);
    }
    return std::to_string(percent) + "%";
}

InsightFigures InsightFigures::of(const InboxSweepModuleDomain::SmartSuggestionInsight& insight) {
    return {insight.mailCount(), insight.storage().bytes(), insight.share(), insight.mostFrequentSenderAddress()};
}

InsightTexts suggestionInsightTexts(SmartSuggestion suggestion,
                                    const InboxSweepModuleDomain::SmartSuggestionInsight& insight,
                                    const MailDisplayFormatters& formatters) {
    return suggestionInsightTexts(suggestion, InsightFigures::of(insight), formatters);
}

InsightTexts suggestionInsightTexts(SmartSuggestion suggestion, const InsightFigures& figures,
                                    const MailDisplayFormatters& formatters) {
    if (figures.share.isBelowFallbackThreshold()) {
        return {text(Strings::emailCleanupManagerInsightVeryLittle), std::nullopt};
    }
    const auto p = insightPercentText(figures.share, formatters);
    const auto s = sizeText(figures.storageBytes);
    const auto c = formattedCount(formatters.integerFormatter, figures.mailCount);
    switch (suggestion) {
    case SmartSuggestion::oldPromotions:
        return {text(Strings::emailCleanupManagerInsightOldPromotionsLeadFormat(p)),
                text(Strings::emailCleanupManagerInsightOldPromotionsDetailFormat(s))};
    case SmartSuggestion::automatedEmails:
        return {text(Strings::emailCleanupManagerInsightAutomatedEmailsLeadFormat(p)),
                text(Strings::emailCleanupManagerInsightAutomatedEmailsDetailFormat(s))};
    case SmartSuggestion::forgottenEmails:
        return {text(Strings::emailCleanupManagerInsightForgottenEmailsLeadFormat(p, 3)), std::nullopt};
    case SmartSuggestion::archivedEmails:
        return {text(Strings::emailCleanupManagerInsightArchivedEmailsLeadFormat(p)),
                text(Strings::emailCleanupManagerInsightArchivedEmailsDetailFormat(c))};
    case SmartSuggestion::socialAndForums:
        return {text(Strings::emailCleanupManagerInsightSocialAndForumsLeadFormat(p)),
                text(Strings::emailCleanupManagerInsightSocialAndForumsDetail)};
    case SmartSuggestion::topSenders: {
        const auto& address = figures.mostFrequentSenderAddress;
        const auto sender = address ? *address : text(Strings::emailCleanupManagerSenderUnknown);
        return {text(Strings::emailCleanupManagerInsightTopSendersLeadFormat(p)),
                text(Strings::emailCleanupManagerInsightTopSendersDetailFormat(sender))};
    }
    case SmartSuggestion::largeEmails:
        return {text(Strings::emailCleanupManagerInsightLargeEmailsLeadFormat(c, s)), std::nullopt};
    case SmartSuggestion::notSentDirectlyToYou:
        return {text(Strings::emailCleanupManagerInsightNotSentDirectlyLeadFormat(p)), std::nullopt};
    }
    return {};
}

std::string previewSenderLine(const InboxSweepModuleDomain::Sender& sender) {
    const auto name = sender.identifiedName();
    const auto address = sender.identifiedAddress();
    if (name && address) {
        return text(Strings::emailCleanupPreviewSenderFormat(*name, *address));
    }
    if (name) {
        return *name;
    }
    if (address) {
        return *address;
    }
    return text(Strings::emailCleanupManagerSenderUnknown);
}

} // namespace InboxSweepModule
