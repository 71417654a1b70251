/*
 * Decides whether a mail may belong to a subscription and under which key. The per-rule functions
 * are stateless; a policy object runs its admission rules through them first and only then tries
 * its grouping rules in priority order. An absent key therefore means either that a rule refused
 * the mail or that no grouping rule produced one.
 */
#include <InboxSweepModuleDomain/Subscriptions/MailSubscriptionPolicy.hpp>

namespace InboxSweepModuleDomain {

const std::array<MailSubscriptionPolicy::AdmissionRule, 3>& MailSubscriptionPolicy::allAdmissionRules() {
    static constexpr std::array<AdmissionRule, 3> rules{AdmissionRule::offersOneClickUnsubscribe,
                                                        AdmissionRule::isNotSpam, AdmissionRule::isNotDraft};
    return rules;
}

const std::array<MailSubscriptionPolicy::GroupingRule, 2>& MailSubscriptionPolicy::allGroupingRules() {
    static constexpr std::array<GroupingRule, 2> rules{GroupingRule::mailingList, GroupingRule::senderAddress};
    return rules;
}

bool MailSubscriptionPolicy::admits(AdmissionRule rule, const Mail& mail) {
    switch (rule) {
    case AdmissionRule::offersOneClickUnsubscribe:
        return mail.unsubscribeCapability().isOneClick();
    case AdmissionRule::isNotSpam:
        return !mail.isSpam();
    case AdmissionRule::isNotDraft:
        return !mail.isDraft();
    }
    // Reached only for a value outside the enumerators; such a rule refuses the mail.
    return false;
}

std::optional<MailSubscriptionKey> MailSubscriptionPolicy::key(GroupingRule rule, const Mail& mail) {
    switch (rule) {
    case GroupingRule::mailingList:
        if (const auto& token = mail.listIdentity().token()) {
            return MailSubscriptionKey::list(*token);
        }
        return std::nullopt;
    case GroupingRule::senderAddress:
        return MailSubscriptionKey::address(mail.sender().address());
    }
    return std::nullopt;
}

const MailSubscriptionPolicy& MailSubscriptionPolicy::standard() {
    static const MailSubscriptionPolicy policy(
        {AdmissionRule::offersOneClickUnsubscribe, AdmissionRule::isNotSpam, AdmissionRule::isNotDraft},
        {GroupingRule::mailingList, GroupingRule::senderAddress});
    return policy;
}

std::optional<MailSubscriptionKey> MailSubscriptionPolicy::key(const Mail& mail) const {
    // An empty admission list lets every mail through, while an empty grouping list leaves every
    // mail without a key.
    for (const AdmissionRule rule : admission_) {
        if (!admits(rule, mail)) {
            return std::nullopt;
        }
    }
    // Under the standard order, a mail without a list token falls through to its sender address.
    for (const GroupingRule rule : groupingPriority_) {
        if (auto found = key(rule, mail)) {
            return found;
        }
    }
    return std::nullopt;
}

} // namespace InboxSweepModuleDomain
