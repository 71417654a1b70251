/*
 * Sorts mails into subscriptions by the key a policy gives them, and answers activity questions
 * about the result. Both factories ensure at least one mail and one shared key per subscription
 * before they reach the private constructor, which checks neither and derives the designated mail,
 * total size and sender addresses in a single pass. The filter works on those finished
 * subscriptions and a reference date passed in by the caller, so it reads no clock itself.
 */
#include <InboxSweepModuleDomain/Subscriptions/MailSubscription.hpp>

#include <InboxSweepModuleDomain/Support/SaturatingArithmetic.hpp>

#include <algorithm>
#include <unordered_map>

namespace InboxSweepModuleDomain {

MailSubscription::MailSubscription(MailSubscriptionKey key, std::vector<Mail> mails)
    : key_(std::move(key)), mails_(std::move(mails)) {
    for (std::size_t index = 0; index < mails_.size(); ++index) {
        const Mail& mail = mails_[index];
        if (index > 0) {
            const Mail& chosen = mails_[designated_];
            // Dates 5, 9, 9 with identifiers 7, 4, 2 move the index from 0 to 1 to 2: a later date
            // wins, and the tie at 9 goes to the smaller identifier rather than to whichever mail
            // came first.
            if (mail.date() > chosen.date() ||
                (mail.date() == chosen.date() && mail.id().rawValue() < chosen.id().rawValue())) {
                designated_ = index;
            }
        }
        size_ = saturatingAdd(size_, mail.size());
        addresses_.insert(mail.sender().address());
    }
}

std::optional<MailSubscription> MailSubscription::make(const MailSubscriptionKey& key, std::vector<Mail> mails,
                                                       const MailSubscriptionPolicy& policy) {
    if (mails.empty()) {
        return std::nullopt;
    }
    for (const Mail& mail : mails) {
        // A mail the policy leaves without a key compares unequal to `key`, so it rejects the
        // whole set just as a different key does.
        if (policy.key(mail) != key) {
            return std::nullopt;
        }
    }
    return MailSubscription(key, std::move(mails));
}

std::vector<MailSubscription> MailSubscription::group(const std::vector<Mail>& mails,
                                                      const MailSubscriptionPolicy& policy) {
    std::unordered_map<MailSubscriptionKey, std::size_t> slots;
    std::vector<std::pair<MailSubscriptionKey, std::vector<Mail>>> groups;
    for (const Mail& mail : mails) {
        auto key = policy.key(mail);
        if (!key) {
            continue;
        }
        // `groups.size()` is the index the new group is about to take, so it must be read before
        // the append. Keys A, B, A give slots 0, 1, 0. An index, unlike a pointer, stays usable
        // when `groups` reallocates.
        const auto [slot, inserted] = slots.try_emplace(*key, groups.size());
        if (inserted) {
            groups.emplace_back(std::move(*key), std::vector<Mail>{});
        }
        groups[slot->second].second.push_back(mail);
    }
    std::vector<MailSubscription> subscriptions;
    subscriptions.reserve(groups.size());
    for (auto& [key, members] : groups) {
        // Every mail was filed under its own key above, so the check of `make` would hold for each.
        subscriptions.push_back(MailSubscription(std::move(key), std::move(members)));
    }
    return subscriptions;
}

const std::array<MailSubscriptionFilter, 6>& MailSubscriptionFilter::allCases() {
    static constexpr std::array<MailSubscriptionFilter, 6> cases{unread,         inbox,      allEmailsUnread,
                                                                 activeIn30Days, sendsOften, manyEmails};
    return cases;
}

bool MailSubscriptionFilter::matches(const MailSubscription& subscription, Platform::Foundation::Date reference) const {
    const auto& mails = subscription.mails();
    switch (value_) {
    case unread:
        return std::ranges::any_of(mails, [](const Mail& mail) { return mail.isUnread(); });
    case inbox:
        return std::ranges::any_of(mails, [](const Mail& mail) { return mail.kinds().contains(MailKind::inbox); });
    case allEmailsUnread:
        return std::ranges::all_of(mails, [](const Mail& mail) { return mail.isUnread(); });
    case activeIn30Days: {
        // There is no upper limit: a mail dated after `reference` counts as well.
        const auto since = reference.addingTimeInterval(-activeWindowSeconds);
        return std::ranges::any_of(mails, [&](const Mail& mail) { return mail.date() >= since; });
    }
    case sendsOften: {
        const auto since = reference.addingTimeInterval(-oftenWindowSeconds);
        return std::ranges::count_if(mails, [&](const Mail& mail) { return mail.date() >= since; }) >=
               oftenMinimumMails;
    }
    case manyEmails:
        return subscription.count() >= manyMinimumMails;
    }
    return false;
}

} // namespace InboxSweepModuleDomain
