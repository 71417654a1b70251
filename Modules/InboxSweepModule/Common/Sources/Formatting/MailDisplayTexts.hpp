#pragma once

#include <InboxSweepModule/Common/Sources/Formatting/MailDisplayFormatters.hpp>

#include <InboxSweepModuleDomain/Filters/MailFilter.hpp>
#include <InboxSweepModuleDomain/Filters/MailFilterPane.hpp>
#include <InboxSweepModuleDomain/Mail/MailKind.hpp>
#include <InboxSweepModuleDomain/Mail/Sender.hpp>
#include <InboxSweepModuleDomain/Suggestions/SmartSuggestion.hpp>

#include <Platform/Foundation/Date.hpp>
#include <Platform/RichText/AttributedString.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace InboxSweepModule {

/// A counter text split at "|": what stands before the first one and, when there is one, what follows up to the
/// next.
struct CounterText {
    std::string main;
    std::optional<std::string> secondary;

    friend bool operator==(const CounterText&, const CounterText&) = default;
};

/// Nothing is trimmed; parts after a second "|" are dropped.
[[nodiscard]] CounterText splitCounterText(std::string_view text);

/// "d MMM" when `date` falls in the year of `reference`, else "d MMM y".
[[nodiscard]] std::string dateLabel(Platform::Foundation::Date date, Platform::Foundation::Date reference,
                                    const MailDisplayFormatters& formatters = MailDisplayFormatters::shared());

/// The symbol drawn for attachments in `sizeAndAttachmentsText`.
inline constexpr std::string_view attachmentSymbolName = "paperclip";

/// The size text; with attachments, then " · ", the paperclip as an inline image (described by the attachments
/// title) and a space and the count. No other attributes: styling is the caller's.
[[nodiscard]] Platform::RichText::AttributedString
sizeAndAttachmentsText(std::int64_t bytes, std::int64_t attachmentCount,
                       const MailDisplayFormatters& formatters = MailDisplayFormatters::shared());

/// An unread badge: the count up to 999, thousands with one decimal rounded toward zero up to 10000, else the
/// overflow text.
[[nodiscard]] std::string compactCountText(std::int64_t count,
                                           const MailDisplayFormatters& formatters = MailDisplayFormatters::shared());

/// None for kinds without a title; a year as plain digits.
[[nodiscard]] std::optional<std::string> mailFilterTitle(const InboxSweepModuleDomain::MailFilter& filter);
/// None for every kind but the six shown ones.
[[nodiscard]] std::optional<std::string> mailKindTitle(InboxSweepModuleDomain::MailKind kind);
/// Empty for the untitled first group.
[[nodiscard]] std::string filterGroupTitle(const InboxSweepModuleDomain::MailFilterGroup& group);

[[nodiscard]] std::string suggestionTitle(InboxSweepModuleDomain::SmartSuggestion suggestion);
[[nodiscard]] std::string suggestionContextText(InboxSweepModuleDomain::SmartSuggestion suggestion);

/// The rounded percentage (0 without one) with the percent sign of the locale.
[[nodiscard]] std::string insightPercentText(const InboxSweepModuleDomain::InsightShare& share,
                                             const MailDisplayFormatters& formatters = MailDisplayFormatters::shared());

/// The lead and detail of a suggestion's insight.
struct InsightTexts {
    std::string lead;
    std::optional<std::string> detail;

    friend bool operator==(const InsightTexts&, const InsightTexts&) = default;
};

/// The figures of an insight that its texts state.
struct InsightFigures {
    std::int64_t mailCount = 0;
    std::int64_t storageBytes = 0;
    InboxSweepModuleDomain::InsightShare share;
    std::optional<std::string> mostFrequentSenderAddress;

    [[nodiscard]] static InsightFigures of(const InboxSweepModuleDomain::SmartSuggestionInsight& insight);
};

/// Only the very-little lead while the share is below the fallback threshold.
[[nodiscard]] InsightTexts
suggestionInsightTexts(InboxSweepModuleDomain::SmartSuggestion suggestion, const InsightFigures& figures,
                       const MailDisplayFormatters& formatters = MailDisplayFormatters::shared());
[[nodiscard]] InsightTexts
suggestionInsightTexts(InboxSweepModuleDomain::SmartSuggestion suggestion,
                       const InboxSweepModuleDomain::SmartSuggestionInsight& insight,
                       const MailDisplayFormatters& formatters = MailDisplayFormatters::shared());

/// Name and address through the sender format, else the name, else the address, else the unknown-sender text.
[[nodiscard]] std::string previewSenderLine(const InboxSweepModuleDomain::Sender& sender);

} // namespace InboxSweepModule
