/*
 * Sorts mails into year buckets and tests them against a single filter. A MailFilterContext works
 * out its year starts once, at construction, so later lookups need no calendar.
 * MailFilter::matches hands the mail's date to the context for year filters and reads the mail
 * alone for the other kinds.
 */
#include <InboxSweepModuleDomain/Filters/MailFilter.hpp>

#include <Platform/Foundation/Hasher.hpp>

namespace InboxSweepModuleDomain {

MailFilterContext::MailFilterContext(Platform::Foundation::Date reference,
                                     const Platform::Foundation::Calendar& calendar)
    : reference_(reference) {
    const auto year = calendar.year(reference);
    const auto era = calendar.era(reference);
    if (!year) {
        return;
    }
    // Set before the era is checked: with a year but no era the list of starts stays empty, yet
    // bucket() can still answer with this year.
    referenceYear_ = *year;
    if (!era) {
        return;
    }
    for (const std::int64_t recent : YearBucket::recentYears(referenceYear_)) {
        if (const auto start = calendar.startOfYear(*era, recent)) {
            recentYearStarts_.push_back({recent, *start});
        }
    }
}

YearBucket MailFilterContext::bucket(Platform::Foundation::Date date) const {
    // Relies on the newest-first order. With starts for 2024, 2023 and 2022, a date in June 2023
    // fails the first test and stops at 2023, while one in 2021 passes none and becomes older.
    // There is no upper bound, so a date after 2024 also lands in 2024.
    for (const YearStart& entry : recentYearStarts_) {
        if (entry.start <= date) {
            return YearBucket::year(entry.year);
        }
    }
    return recentYearStarts_.empty() ? YearBucket::year(referenceYear_) : YearBucket::older();
}

std::vector<YearBucket> MailFilterContext::offeredBuckets() const {
    std::vector<YearBucket> buckets;
    for (const YearStart& entry : recentYearStarts_) {
        buckets.push_back(YearBucket::year(entry.year));
    }
    buckets.push_back(YearBucket::older());
    return buckets;
}

std::optional<MailKind> MailFilter::mailKind() const {
    if (const auto* kind = std::get_if<MailKind>(&payload_)) {
        return *kind;
    }
    return std::nullopt;
}

std::optional<AttachmentSizeClass> MailFilter::attachmentSizeClass() const {
    if (const auto* sizeClass = std::get_if<AttachmentSizeClass>(&payload_)) {
        return *sizeClass;
    }
    return std::nullopt;
}

std::optional<YearBucket> MailFilter::yearBucket() const {
    if (const auto* bucket = std::get_if<YearBucket>(&payload_)) {
        return *bucket;
    }
    return std::nullopt;
}

// std::get throws when the payload has another type; the factories in the header pair each kind
// with its payload type, which keeps these calls valid.
bool MailFilter::matches(const Mail& mail, const MailFilterContext& context) const {
    switch (kind_) {
    case Case::kind:
        return mail.kinds().contains(std::get<MailKind>(payload_));
    case Case::attachmentSize:
        return mail.attachmentSizeClass() == std::get<AttachmentSizeClass>(payload_);
    case Case::year:
        return context.bucket(mail.date()) == std::get<YearBucket>(payload_);
    case Case::unread:
        return mail.isUnread();
    }
    return false;
}

std::function<bool(const Mail&)> MailFilter::predicate(const MailFilterContext& context) const {
    return [filter = *this, context](const Mail& mail) { return filter.matches(mail, context); };
}

} // namespace InboxSweepModuleDomain

std::size_t
std::hash<InboxSweepModuleDomain::MailFilter>::operator()(const InboxSweepModuleDomain::MailFilter& filter) const {
    using InboxSweepModuleDomain::MailFilter;
    Platform::Foundation::Hasher hasher;
    // The kind always goes in, followed by at most one payload. An unread filter has none, so its
    // hash rests on the kind alone.
    hasher.combine(filter.kind());
    if (const auto kind = filter.mailKind()) {
        hasher.combine(std::hash<InboxSweepModuleDomain::MailKind>{}(*kind));
    } else if (const auto sizeClass = filter.attachmentSizeClass()) {
        hasher.combine(std::hash<InboxSweepModuleDomain::AttachmentSizeClass>{}(*sizeClass));
    } else if (const auto bucket = filter.yearBucket()) {
        hasher.combine(std::hash<InboxSweepModuleDomain::YearBucket>{}(*bucket));
    }
    return hasher.finalize();
}
