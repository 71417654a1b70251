/*
 * Decides which review categories a mail falls into and what the rows of each category stand for.
 * Categories overlap: each test stands alone, so one mail can belong to several.
 */
#include <InboxSweepModuleDomain/Mail/MailCategory.hpp>

#include <vector>

namespace InboxSweepModuleDomain {

const std::array<MailCategory, 6>& MailCategory::allCases() {
    static constexpr std::array<MailCategory, 6> cases{
        smartCleanup, newslettersAndPromotions, manageSubscriptions, spam, drafts, senders};
    return cases;
}

std::span<const MailCategory> MailCategory::displayOrder() {
    // Copied once from `allCases`; being static, it keeps the returned span valid after the call.
    static const std::vector<MailCategory> order(allCases().begin(), allCases().end());
    return order;
}

bool MailCategory::contains(const Mail& mail) const {
    const bool spamMail = mail.isSpam();
    const bool draft = mail.isDraft();
    switch (value_) {
    case smartCleanup:
        return !spamMail && !draft && !mail.kinds().contains(MailKind::sent);
    case newslettersAndPromotions:
        return mail.isFiledUnderCategoryTab() && !spamMail && !draft;
    case manageSubscriptions:
        return mail.qualifiesAsSubscriptionMail();
    case spam:
        // Draft status outranks spam: a mail that is both is left out here but accepted by
        // `drafts` and `senders`.
        return spamMail && !draft;
    case drafts:
        return draft;
    case senders:
        return !spamMail || draft;
    }
    return false;
}

// Absent for `drafts` alone, which must stay in step with `isSenderGrouped`.
std::optional<MailCategory::RowGrouping> MailCategory::rowGrouping() const {
    switch (value_) {
    case drafts:
        return std::nullopt;
    case manageSubscriptions:
        return RowGrouping::subscription;
    default:
        return RowGrouping::sender;
    }
}

} // namespace InboxSweepModuleDomain
