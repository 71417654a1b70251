/*
 * Keeps mail counts up to date and answers filter queries from them without going back to the
 * mails. `add` and `remove` mirror each other over the total, kinds, size class and year, and
 * `count` reads whichever of these the filter asks for. Years are stored singly and grouped only
 * at query time, so one tally can serve different reference years. `SenderGroup` separately works
 * out one sender's figures once, at construction.
 */
#include <InboxSweepModuleDomain/Counting/MailTally.hpp>

#include <InboxSweepModuleDomain/Counting/YearBucket.hpp>
#include <InboxSweepModuleDomain/Filters/MailFilter.hpp>
#include <InboxSweepModuleDomain/Support/SaturatingArithmetic.hpp>

namespace InboxSweepModuleDomain {

namespace {

// The enumerator's value is the array position, so kinds have to number from 0 and stay below
// `MailKind::caseCount`.
std::size_t indexOf(MailKind kind) {
    return static_cast<std::size_t>(static_cast<MailKind::Case>(kind));
}

std::size_t indexOf(AttachmentSizeClass sizeClass) {
    return static_cast<std::size_t>(static_cast<AttachmentSizeClass::Case>(sizeClass));
}

void decrement(std::int64_t& count) {
    count = count > 1 ? count - 1 : 0;
}

} // namespace

MailTally::MailTally(const std::vector<Mail>& mails, Platform::Foundation::Calendar calendar)
    : calendar_(std::move(calendar)) {
    for (const Mail& mail : mails) {
        add(mail);
    }
}

void MailTally::add(const Mail& mail) {
    total_ = saturatingAdd(total_, 1);
    // One mail can carry several kinds, so the kind counts may add up to more than `total_`.
    for (const MailKind kind : MailKind::allCases()) {
        if (mail.kinds().contains(kind)) {
            kinds_[indexOf(kind)] = saturatingAdd(kinds_[indexOf(kind)], 1);
        }
    }
    auto& sizeClass = sizeClasses_[indexOf(mail.attachmentSizeClass())];
    sizeClass = saturatingAdd(sizeClass, 1);
    // A date the calendar cannot place counts in no year.
    if (const auto year = calendar_.year(mail.date())) {
        auto& count = years_[*year];
        count = saturatingAdd(count, 1);
    }
}

// The mail must have the same kinds, size class and date as when it was added; one added with the
// unread kind and removed without it leaves that count one too high.
void MailTally::remove(const Mail& mail) {
    if (total_ <= 0) {
        return;
    }
    --total_;
    for (const MailKind kind : MailKind::allCases()) {
        if (mail.kinds().contains(kind)) {
            decrement(kinds_[indexOf(kind)]);
        }
    }
    decrement(sizeClasses_[indexOf(mail.attachmentSizeClass())]);
    if (const auto year = calendar_.year(mail.date())) {
        if (const auto entry = years_.find(*year); entry != years_.end()) {
            if (entry->second > 1) {
                --entry->second;
            } else {
                // Dropping the key rather than keeping 0 lets this tally equal one that never saw
                // the year.
                years_.erase(entry);
            }
        }
    }
}

std::int64_t MailTally::count(const MailFilter& filter, const MailFilterContext& context) const {
    switch (filter.kind()) {
    case MailFilter::Case::kind:
        return count(*filter.mailKind());
    case MailFilter::Case::attachmentSize:
        return sizeClasses_[indexOf(*filter.attachmentSizeClass())];
    case MailFilter::Case::unread:
        return count(MailKind::unread);
    case MailFilter::Case::year: {
        const YearBucket bucket = *filter.yearBucket();
        std::int64_t sum = 0;
        for (const auto& [year, count] : years_) {
            // With reference year 2024 and counts of 2 for 2025, 3 for 2024 and 4 for 2021, the
            // 2024 bucket gives 5 and the older one 4.
            if (YearBucket::bucket(year, context.referenceYear()) == bucket) {
                sum = saturatingAdd(sum, count);
            }
        }
        return sum;
    }
    }
    return 0;
}

SenderGroup::SenderGroup(Sender sender, std::vector<Mail> mails)
    : sender_(std::move(sender)), mails_(std::move(mails)) {
    std::array<std::int64_t, MailKind::caseCount> carried{};
    for (const Mail& mail : mails_) {
        for (const MailKind kind : MailKind::shown()) {
            if (mail.kinds().contains(kind)) {
                ++carried[indexOf(kind)];
            }
        }
        size_ = saturatingAdd(size_, mail.size());
        unreadCount_ += mail.isUnread() ? 1 : 0;
    }
    std::int64_t best = 0;
    for (const MailKind kind : MailKind::shown()) {
        // Strictly greater, starting from 0: on a tie of 2 and 2 the earlier kind stays, and when
        // no mail carries a shown kind `dominantKind_` remains empty.
        if (carried[indexOf(kind)] > best) {
            best = carried[indexOf(kind)];
            dominantKind_ = kind;
        }
    }
}

} // namespace InboxSweepModuleDomain
