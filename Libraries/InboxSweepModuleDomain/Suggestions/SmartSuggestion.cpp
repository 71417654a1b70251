/*
 * Evaluates cleanup suggestions against mails and computes the figures shown with them. A context
 * is built first and fixes the reference date, account address, top senders and month boundaries;
 * matching then reads it for each mail. An insight puts the received mail through the same
 * matching and derives count, storage and share from the result. Senders are ranked from
 * per-address counts, both to form the address set a context takes and to name the most frequent
 * sender among the matches.
 */
#include <InboxSweepModuleDomain/Suggestions/SmartSuggestion.hpp>

#include <InboxSweepModuleDomain/Support/SaturatingArithmetic.hpp>

#include <Platform/Foundation/Unicode.hpp>

#include <algorithm>
#include <cmath>

namespace InboxSweepModuleDomain {

std::vector<Mail> InsightDenominator::mails(const std::vector<Mail>& from) const {
    if (value_ == receivedMail) {
        return from;
    }
    std::vector<Mail> unread;
    std::ranges::copy_if(from, std::back_inserter(unread), [](const Mail& mail) { return mail.isUnread(); });
    return unread;
}

const std::array<SmartSuggestion, 8>& SmartSuggestion::allCases() {
    static constexpr std::array<SmartSuggestion, 8> cases{
        oldPromotions,   automatedEmails, forgottenEmails, archivedEmails,
        socialAndForums, topSenders,      largeEmails,     notSentDirectlyToYou,
    };
    return cases;
}

std::vector<SmartSuggestion> SmartSuggestion::offered(SmartSuggestionGroup group) {
    std::vector<SmartSuggestion> result;
    std::ranges::copy_if(allCases(), std::back_inserter(result),
                         [group](SmartSuggestion suggestion) { return suggestion.group() == group; });
    return result;
}

const std::set<std::int64_t>& SmartSuggestion::ageBoundaryMonths() {
    static const std::set<std::int64_t> months{1, 3, 6};
    return months;
}

SmartSuggestionGroup SmartSuggestion::group() const {
    // Depends on the declaration order of the enum: cases before `topSenders` are inbox clutter,
    // `topSenders` and those after it are bulk review. A new case lands in a group by its position
    // alone.
    return value_ < topSenders ? SmartSuggestionGroup::inboxClutter : SmartSuggestionGroup::bulkReview;
}

std::optional<std::int64_t> SmartSuggestion::ageInMonths() const {
    // An offset returned here should also be in `ageBoundaryMonths`; otherwise `date` still
    // answers, but repeats the calendar arithmetic for each mail.
    switch (value_) {
    case oldPromotions:
        return 6;
    case automatedEmails:
        return 1;
    case forgottenEmails:
        return 3;
    default:
        return std::nullopt;
    }
}

bool SmartSuggestion::matches(const Mail& mail, const SmartSuggestionContext& context) const {
    const MailKindSet kinds = mail.kinds();
    const auto olderThanBoundary = [&](MailKind required) {
        if (!kinds.contains(required)) {
            return false;
        }
        // The dereference is valid only because the three cases that call this lambda have a value
        // in `ageInMonths`; a new age-based case needs an entry there too.
        const auto boundary = context.date(*ageInMonths());
        return boundary && mail.date() < *boundary;
    };
    switch (value_) {
    case oldPromotions:
        return olderThanBoundary(MailKind::promotions);
    case automatedEmails:
        return olderThanBoundary(MailKind::updates);
    case forgottenEmails:
        return olderThanBoundary(MailKind::unread);
    case archivedEmails:
        return !kinds.contains(MailKind::inbox);
    case socialAndForums:
        return kinds.contains(MailKind::social) || kinds.contains(MailKind::forums);
    case topSenders:
        return context.topSenderAddresses().contains(mail.sender().address());
    case largeEmails:
        return mail.size() >= largeEmailBytes;
    case notSentDirectlyToYou:
        // With unknown recipients or an empty account address the question cannot be decided, so
        // the mail is not selected.
        return mail.recipients().isKnown() && !context.accountAddress().empty() &&
               !mail.recipients().contains(context.accountAddress());
    }
    return false;
}

std::function<bool(const Mail&)> SmartSuggestion::predicate(const SmartSuggestionContext& context) const {
    // Copying both lets the returned function outlive the suggestion and context it was made from.
    return [suggestion = *this, context](const Mail& mail) { return suggestion.matches(mail, context); };
}

SmartSuggestionContext::SmartSuggestionContext(Platform::Foundation::Date reference, std::string accountAddress,
                                               AddressSet topSenderAddresses, Platform::Foundation::Calendar calendar,
                                               const std::set<std::int64_t>& ageBoundaryMonths)
    : reference_(reference), accountAddress_(std::move(accountAddress)),
      topSenderAddresses_(std::move(topSenderAddresses)), calendar_(std::move(calendar)) {
    for (const std::int64_t months : ageBoundaryMonths) {
        // Reads the member because the `calendar` parameter has already been moved from. An offset
        // the calendar cannot resolve is not stored, so `date` asks the calendar again.
        if (const auto boundary = calendar_.dateByAddingMonths(-months, reference_)) {
            boundariesByMonths_.emplace(months, *boundary);
        }
    }
}

std::optional<Platform::Foundation::Date> SmartSuggestionContext::date(std::int64_t monthsBeforeReference) const {
    if (const auto stored = boundariesByMonths_.find(monthsBeforeReference); stored != boundariesByMonths_.end()) {
        return stored->second;
    }
    return calendar_.dateByAddingMonths(-monthsBeforeReference, reference_);
}

SmartSuggestionContext SmartSuggestionContext::with(AddressSet topSenderAddresses) const {
    SmartSuggestionContext copy = *this;
    copy.topSenderAddresses_ = std::move(topSenderAddresses);
    return copy;
}

InsightShare InsightShare::of(std::int64_t part, std::int64_t whole) {
    if (whole <= 0) {
        return {};
    }
    // Converting before dividing keeps the fraction: 1 of 8 gives 12.5, which `roundedPercent`
    // turns into 13.
    return {static_cast<double>(part) / static_cast<double>(whole) * 100.0};
}

std::optional<std::int64_t> InsightShare::roundedPercent() const {
    // The finite check must precede the cast, since converting infinity or NaN to an integer is
    // undefined.
    if (!percent || !std::isfinite(*percent)) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(std::round(*percent));
}

// The unit is fixed at construction: 1'073'741'823 bytes still counts as megabytes, one byte more
// as gigabytes with a value of 1.0. A negative count ends as 0 megabytes.
StorageFigure::StorageFigure(std::int64_t bytes)
    : bytes_(std::max<std::int64_t>(bytes, 0)), unit_(bytes >= 1'073'741'824 ? Unit::gigabytes : Unit::megabytes) {}

StorageFigure StorageFigure::summing(const std::vector<Mail>& mails) {
    std::int64_t sum = 0;
    for (const Mail& mail : mails) {
        sum = saturatingAdd(sum, mail.size());
    }
    return StorageFigure(sum);
}

double StorageFigure::value() const {
    constexpr double perMegabyte = 1.0 / 1'048'576.0;
    constexpr double perGigabyte = 1.0 / 1'073'741'824.0;
    return static_cast<double>(bytes_) * (unit_ == Unit::gigabytes ? perGigabyte : perMegabyte);
}

SmartSuggestionInsight::SmartSuggestionInsight(SmartSuggestion suggestion, const std::vector<Mail>& receivedMail,
                                               const SmartSuggestionContext& context)
    : storage_(0) {
    std::vector<Mail> matching;
    std::ranges::copy_if(receivedMail, std::back_inserter(matching),
                         [&](const Mail& mail) { return suggestion.matches(mail, context); });
    mailCount_ = static_cast<std::int64_t>(matching.size());
    storage_ = StorageFigure::summing(matching);
    // The whole is taken from all received mail, not from the matches: 30 forgotten mails among
    // 120 unread ones make 25 percent, however many read mails there are.
    const auto whole = suggestion.insightDenominator() == InsightDenominator::receivedMail
                           ? static_cast<std::int64_t>(receivedMail.size())
                           : std::ranges::count_if(receivedMail, [](const Mail& mail) { return mail.isUnread(); });
    share_ = InsightShare::of(mailCount_, whole);
    if (suggestion.namesItsTopSender()) {
        std::unordered_map<std::string, std::int64_t> counts;
        for (const Mail& mail : matching) {
            ++counts[mail.sender().address()];
        }
        if (const auto top = TopSenders::ranked(counts, 1); !top.empty()) {
            mostFrequentSenderAddress_ = top.front();
        }
    }
}

std::vector<std::string> TopSenders::ranked(const std::unordered_map<std::string, std::int64_t>& counts,
                                            std::int64_t limit) {
    if (limit <= 0) {
        return {};
    }
    // The composed form serves only for comparing. The pointer leads back to the key in `counts`,
    // which outlives the entries, so callers get the original spelling; matching `topSenders`
    // relies on that, as the context's address set compares exact strings.
    struct Entry {
        std::string composed;
        const std::string* address;
        std::int64_t count;
    };
    std::vector<Entry> entries;
    for (const auto& [address, count] : counts) {
        if (count > 0) {
            entries.push_back({Platform::Foundation::Unicode::canonicalComposition(address), &address, count});
        }
    }
    // UTF-8 byte order is scalar order.
    std::ranges::sort(entries, [](const Entry& a, const Entry& b) {
        // Counts of b 5, a 5 and c 9 rank as c, a, b. Without the tie rule, equal counts would
        // follow the map's unspecified iteration order.
        return a.count != b.count ? a.count > b.count : a.composed < b.composed;
    });
    std::vector<std::string> result;
    for (const Entry& entry : entries) {
        if (static_cast<std::int64_t>(result.size()) >= limit) {
            break;
        }
        result.push_back(*entry.address);
    }
    return result;
}

SmartSuggestionContext::AddressSet TopSenders::addresses(const std::unordered_map<std::string, std::int64_t>& counts,
                                                         std::int64_t limit) {
    // The ranking decides who falls within the limit; its order is lost in the set.
    const auto ranked = TopSenders::ranked(counts, limit);
    return {ranked.begin(), ranked.end()};
}

} // namespace InboxSweepModuleDomain
