/*
 * Answers which cleanup actions fit a category and what they do to one mail or a whole run. The
 * rules rest on two questions, whether the action removes or archives and whether the mail is a
 * draft. Per-mail answers look at the mail itself, while the run answer works from counts alone.
 */
#include <InboxSweepModuleDomain/Cleanup/CleanupAction.hpp>

#include <algorithm>

namespace InboxSweepModuleDomain {

const std::array<CleanupAction, 5>& CleanupAction::allCases() {
    static constexpr std::array<CleanupAction, 5> cases{remove, justUnsubscribe, justArchive, unsubscribeAndRemove,
                                                        unsubscribeAndArchive};
    return cases;
}

// Subscriptions admit the three unsubscribing actions, spam and drafts only plain removal.
// primaryAction must stay within these limits, as it does now.
bool CleanupAction::availability(MailCategory category) const {
    switch (category) {
    case MailCategory::smartCleanup:
    case MailCategory::newslettersAndPromotions:
    case MailCategory::senders:
        return true;
    case MailCategory::manageSubscriptions:
        return involvesUnsubscribe();
    case MailCategory::spam:
    case MailCategory::drafts:
        return value_ == remove;
    }
    return false;
}

CleanupAction CleanupAction::primaryAction(MailCategory category) {
    return category == MailCategory::manageSubscriptions ? justUnsubscribe : remove;
}

CleanupConsequence CleanupAction::consequence(const Mail& mail) const {
    if (value_ == justUnsubscribe) {
        return CleanupConsequence::unchanged();
    }
    if (archivesMail()) {
        return CleanupConsequence::reversible();
    }
    // Only the two removing actions get this far, so being a draft decides the outcome.
    return mail.isDraft() ? CleanupConsequence::permanent() : CleanupConsequence::recoverable(trashDays);
}

bool CleanupAction::affects(const Mail& mail) const {
    return !archivesMail() || !mail.isDraft();
}

std::vector<Mail> CleanupAction::affectedMails(const std::vector<Mail>& mails) const {
    std::vector<Mail> result;
    std::ranges::copy_if(mails, std::back_inserter(result), [this](const Mail& mail) { return affects(mail); });
    return result;
}

// Being a set, the result counts a draft listed twice once.
std::unordered_set<MailID> CleanupAction::permanentlyRemovedMailIDs(const std::vector<Mail>& mails) const {
    std::unordered_set<MailID> ids;
    if (!removesMail()) {
        return ids;
    }
    for (const Mail& mail : mails) {
        if (mail.isDraft()) {
            ids.insert(mail.id());
        }
    }
    return ids;
}

CleanupRunConsequence CleanupAction::runConsequence(MailCategory category, std::int64_t permanentMailCount,
                                                    std::int64_t mailCount) const {
    if (value_ == justUnsubscribe) {
        return CleanupRunConsequence::uniform(CleanupConsequence::unchanged());
    }
    if (archivesMail()) {
        return CleanupRunConsequence::uniform(CleanupConsequence::reversible());
    }
    if (category == MailCategory::drafts) {
        return CleanupRunConsequence::uniform(CleanupConsequence::permanent());
    }
    const std::int64_t mails = std::max<std::int64_t>(mailCount, 0);
    // Clamped to 0 through mails: 12 permanent of 10 becomes 10, hence uniformly permanent, while
    // 3 of 10 gives mixed with 3 and 7.
    const std::int64_t permanent = std::min(std::max<std::int64_t>(permanentMailCount, 0), mails);
    // Must precede the next test: with no mails both counts are 0, and the answer is recoverable,
    // not permanent.
    if (permanent == 0) {
        return CleanupRunConsequence::uniform(CleanupConsequence::recoverable(trashDays));
    }
    if (permanent == mails) {
        return CleanupRunConsequence::uniform(CleanupConsequence::permanent());
    }
    return CleanupRunConsequence::mixed(permanent, mails - permanent, trashDays);
}

} // namespace InboxSweepModuleDomain
