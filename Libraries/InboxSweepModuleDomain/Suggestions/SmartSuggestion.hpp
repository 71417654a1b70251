#pragma once

#include <InboxSweepModuleDomain/Mail/Mail.hpp>

#include <Platform/Foundation/Calendar.hpp>
#include <Platform/Foundation/Date.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace InboxSweepModuleDomain {

enum class SmartSuggestionGroup { inboxClutter, bulkReview };

/// Which mails a suggestion's share is measured against.
class InsightDenominator {
public:
    enum Case : std::uint8_t { receivedMail, unreadMail };

    constexpr InsightDenominator(Case value) : value_(value) {}
    constexpr operator Case() const { return value_; }

    /// All mails, or the unread ones in order.
    [[nodiscard]] std::vector<Mail> mails(const std::vector<Mail>& from) const;

private:
    Case value_;
};

class SmartSuggestionContext;

/// A ready-made selection of mail offered by smart cleanup.
class SmartSuggestion {
public:
    enum Case : std::uint8_t {
        oldPromotions,
        automatedEmails,
        forgottenEmails,
        archivedEmails,
        socialAndForums,
        topSenders,
        largeEmails,
        notSentDirectlyToYou,
    };

    static constexpr std::int64_t largeEmailBytes = 2'097'152;

    constexpr SmartSuggestion(Case value) : value_(value) {}
    constexpr operator Case() const { return value_; }

    [[nodiscard]] static const std::array<SmartSuggestion, 8>& allCases();
    /// The cases of `group` in `allCases` order.
    [[nodiscard]] static std::vector<SmartSuggestion> offered(SmartSuggestionGroup group);
    /// The month offsets whose boundaries a context works out in advance: 1, 3 and 6.
    [[nodiscard]] static const std::set<std::int64_t>& ageBoundaryMonths();

    [[nodiscard]] SmartSuggestionGroup group() const;
    [[nodiscard]] std::optional<std::int64_t> ageInMonths() const;
    [[nodiscard]] InsightDenominator insightDenominator() const {
        return value_ == forgottenEmails ? InsightDenominator::unreadMail : InsightDenominator::receivedMail;
    }
    [[nodiscard]] bool namesItsTopSender() const { return value_ == topSenders; }
    [[nodiscard]] bool needsTopSenderRanking() const { return value_ == topSenders; }

    /// Age rules match only mails strictly earlier than their boundary, and nothing without one.
    [[nodiscard]] bool matches(const Mail& mail, const SmartSuggestionContext& context) const;
    /// Holds the suggestion and its own copy of the context.
    [[nodiscard]] std::function<bool(const Mail&)> predicate(const SmartSuggestionContext& context) const;

private:
    Case value_;
};

/// What suggestions are evaluated against: the present moment, the account and its top senders, with the month
/// boundaries worked out once.
class SmartSuggestionContext {
public:
    using AddressSet = std::unordered_set<std::string>;

    /// Works out the boundary of every month offset in `ageBoundaryMonths`; callers pass
    /// `SmartSuggestion::ageBoundaryMonths()`.
    SmartSuggestionContext(Platform::Foundation::Date reference, std::string accountAddress,
                           AddressSet topSenderAddresses, Platform::Foundation::Calendar calendar,
                           const std::set<std::int64_t>& ageBoundaryMonths);

    [[nodiscard]] Platform::Foundation::Date reference() const { return reference_; }
    [[nodiscard]] const std::string& accountAddress() const { return accountAddress_; }
    [[nodiscard]] const AddressSet& topSenderAddresses() const { return topSenderAddresses_; }
    [[nodiscard]] const Platform::Foundation::Calendar& calendar() const { return calendar_; }

    /// `reference` moved back `months` months without wrapping; worked out on the spot for an offset not given
    /// at construction.
    [[nodiscard]] std::optional<Platform::Foundation::Date> date(std::int64_t monthsBeforeReference) const;
    /// A copy with other top senders; the boundaries carry over.
    [[nodiscard]] SmartSuggestionContext with(AddressSet topSenderAddresses) const;

    friend bool operator==(const SmartSuggestionContext&, const SmartSuggestionContext&) = default;

private:
    Platform::Foundation::Date reference_;
    std::string accountAddress_;
    AddressSet topSenderAddresses_;
    std::map<std::int64_t, Platform::Foundation::Date> boundariesByMonths_;
    Platform::Foundation::Calendar calendar_;
};

/// How many matching mails make a suggestion worth offering.
struct SmartSuggestionThreshold {
    std::int64_t matchingMails = 0;

    [[nodiscard]] static constexpr SmartSuggestionThreshold standard() { return {20}; }
    [[nodiscard]] constexpr bool admits(std::int64_t matching) const { return matching >= matchingMails; }

    friend constexpr bool operator==(const SmartSuggestionThreshold&, const SmartSuggestionThreshold&) = default;
};

/// The summary state of the smart cleanup pane.
class SmartCleanupState {
public:
    enum Case : std::uint8_t { gettingReady, partial, complete, nothingToSuggest };

    constexpr SmartCleanupState(Case value) : value_(value) {}
    constexpr SmartCleanupState(bool isScanComplete, bool hasOfferedSuggestion)
        : value_(isScanComplete ? (hasOfferedSuggestion ? complete : nothingToSuggest)
                                : (hasOfferedSuggestion ? partial : gettingReady)) {}
    constexpr operator Case() const { return value_; }

    [[nodiscard]] constexpr bool showsSuggestions() const { return value_ == partial || value_ == complete; }
    [[nodiscard]] constexpr bool showsInsights() const { return value_ == complete; }

private:
    Case value_;
};

/// A part of a whole as a percentage; absent when the whole is 0 or less.
struct InsightShare {
    std::optional<double> percent;

    [[nodiscard]] static InsightShare of(std::int64_t part, std::int64_t whole);

    /// Halves round away from zero.
    [[nodiscard]] std::optional<std::int64_t> roundedPercent() const;
    [[nodiscard]] bool isBelowFallbackThreshold() const { return !percent || *percent < 1.0; }

    friend bool operator==(const InsightShare&, const InsightShare&) = default;
};

/// A byte count shown in megabytes, or gigabytes from 1 GiB.
class StorageFigure {
public:
    enum class Unit { megabytes, gigabytes };

    /// Negative counts become 0.
    explicit StorageFigure(std::int64_t bytes);
    /// The sum of the mails' sizes (saturating).
    [[nodiscard]] static StorageFigure summing(const std::vector<Mail>& mails);

    [[nodiscard]] std::int64_t bytes() const { return bytes_; }
    [[nodiscard]] Unit unit() const { return unit_; }
    [[nodiscard]] double value() const;

    friend bool operator==(const StorageFigure&, const StorageFigure&) = default;

private:
    std::int64_t bytes_;
    Unit unit_;
};

/// The figures beside a suggestion.
class SmartSuggestionInsight {
public:
    SmartSuggestionInsight(SmartSuggestion suggestion, const std::vector<Mail>& receivedMail,
                           const SmartSuggestionContext& context);

    [[nodiscard]] std::int64_t mailCount() const { return mailCount_; }
    [[nodiscard]] const StorageFigure& storage() const { return storage_; }
    [[nodiscard]] const InsightShare& share() const { return share_; }
    /// For `topSenders` only.
    [[nodiscard]] const std::optional<std::string>& mostFrequentSenderAddress() const {
        return mostFrequentSenderAddress_;
    }
    /// Whether the figures are to be stated: the share is present and at least 1 %.
    [[nodiscard]] bool statesFigures() const { return !share_.isBelowFallbackThreshold(); }

    friend bool operator==(const SmartSuggestionInsight&, const SmartSuggestionInsight&) = default;

private:
    std::int64_t mailCount_ = 0;
    StorageFigure storage_;
    InsightShare share_;
    std::optional<std::string> mostFrequentSenderAddress_;
};

/// The senders with most mails.
struct TopSenders {
    static constexpr std::int64_t standardLimit = 20;

    /// Highest count first, equal counts by address (canonically composed, in scalar order); counts of 0 or less
    /// are left out, and a limit of 0 or less gives nothing.
    [[nodiscard]] static std::vector<std::string> ranked(const std::unordered_map<std::string, std::int64_t>& counts,
                                                         std::int64_t limit);
    [[nodiscard]] static SmartSuggestionContext::AddressSet
    addresses(const std::unordered_map<std::string, std::int64_t>& counts, std::int64_t limit);
};

} // namespace InboxSweepModuleDomain

template <> struct std::hash<InboxSweepModuleDomain::SmartSuggestion> {
    std::size_t operator()(InboxSweepModuleDomain::SmartSuggestion suggestion) const noexcept {
        return static_cast<std::size_t>(static_cast<InboxSweepModuleDomain::SmartSuggestion::Case>(suggestion));
    }
};
