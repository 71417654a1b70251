#pragma once

#include <InboxSweepModuleDomain/Mail/Mail.hpp>
#include <InboxSweepModuleDomain/Mail/MailSubscriptionKey.hpp>

#include <array>
#include <optional>
#include <vector>

namespace InboxSweepModuleDomain {

/// Which mails may belong to a subscription and how they are grouped.
class MailSubscriptionPolicy {
public:
    enum class AdmissionRule { offersOneClickUnsubscribe, isNotSpam, isNotDraft };
    enum class GroupingRule { mailingList, senderAddress };

    [[nodiscard]] static const std::array<AdmissionRule, 3>& allAdmissionRules();
    [[nodiscard]] static const std::array<GroupingRule, 2>& allGroupingRules();
    [[nodiscard]] static bool admits(AdmissionRule rule, const Mail& mail);
    [[nodiscard]] static std::optional<MailSubscriptionKey> key(GroupingRule rule, const Mail& mail);

    MailSubscriptionPolicy(std::vector<AdmissionRule> admission, std::vector<GroupingRule> groupingPriority)
        : admission_(std::move(admission)), groupingPriority_(std::move(groupingPriority)) {}

    /// One-click, not spam, not a draft; a known list before the sender address.
    [[nodiscard]] static const MailSubscriptionPolicy& standard();

    [[nodiscard]] const std::vector<AdmissionRule>& admission() const { return admission_; }
    [[nodiscard]] const std::vector<GroupingRule>& groupingPriority() const { return groupingPriority_; }

    /// Absent unless every admission rule admits the mail; then the first grouping rule's key.
    [[nodiscard]] std::optional<MailSubscriptionKey> key(const Mail& mail) const;
    [[nodiscard]] bool admits(const Mail& mail) const { return key(mail).has_value(); }

    friend bool operator==(const MailSubscriptionPolicy&, const MailSubscriptionPolicy&) = default;

private:
    std::vector<AdmissionRule> admission_;
    std::vector<GroupingRule> groupingPriority_;
};

} // namespace InboxSweepModuleDomain
